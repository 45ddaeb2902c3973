// lumbrix-service: the reference software-information service and its
// admin command (see UsageText for the command line).
#include <cstdio>
#include <string>
#include <vector>

#include "server/AdminCommands.h"
#include "server/AppDatabase.h"
#include "server/CommandLine.h"
#include "server/ServeOptions.h"
#include "server/ServiceRun.h"
#include "server/ServiceSetup.h"

namespace {

using namespace lumbrix::server;

int Fail(const std::string& message) {
  std::fprintf(stderr, "lumbrix-service: %s\n", message.c_str());
  return 1;
}

int Serve(const CommandLine& line) {
  std::string error;
  const auto options = ParseServeOptions(line, error);
  if (!options) {
    std::fprintf(stderr, "lumbrix-service: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  // Before any thread starts, so that every thread inherits the mask.
  BlockStopSignals();
  PrepareDatabaseLibraryForServing();
  auto setup = SetUpService(*options, error);
  if (!setup) return Fail(error);
  return RunService(*options, *setup);
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!line.error.empty()) {
    std::fprintf(stderr, "lumbrix-service: %s\n%s", line.error.c_str(), UsageText());
    return 2;
  }
  return line.words[0] == "serve" ? Serve(line) : RunAdminCommand(line);
}
