// lumbrix: the launcher. It shows its window on the X display that DISPLAY
// names; without one it says so and ends, pointing at the headless runner.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/Launcher.h"
#include "platform/display/Display.h"

namespace {

constexpr const char* kUsage = "usage: lumbrix [--help]\n";
constexpr const char* kHeadless = "to run without a screen use lumbrix-snapshot --out DIR --ms N";

// The reason there is no screen to show the window on; empty when there is one.
std::string NoScreen() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name)
    return std::string("DISPLAY is not set, so there is no screen to show the window on; ") + kHeadless;
  win::display::Initialize(true);
  if (win::display::X11Active()) return "";
  return std::string("cannot open the X display \"") + name + "\"; " + kHeadless;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs("Shows the launcher window on the X display named by DISPLAY.\n", stdout);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "lumbrix: unknown argument \"%s\"\n%s", argv[1], kUsage);
    return 2;
  }
  if (const std::string problem = NoScreen(); !problem.empty()) {
    std::fprintf(stderr, "lumbrix: %s\n", problem.c_str());
    return 1;
  }
  lumbrix::EndLauncherProcess(lumbrix::RunLauncher(lumbrix::LauncherOptions{}));
}
