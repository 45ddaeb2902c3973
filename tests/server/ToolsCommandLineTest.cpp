// Every tool answers --help on standard output with exit 0, and refuses a
// bad command line with a message and exit 2, never an exception.
#include <gtest/gtest.h>

#include "tests/support/ReferenceService.h"

namespace lumbrix {
namespace {

using testing::CapturedRun;
using testing::RunCaptured;

// A tool's binary path and the text its usage output must begin with.
struct Tool {
  const char* program;
  const char* usage;  // the start of its usage text
};

// The tools checked by both tests below.
const Tool kTools[] = {
    {LUMBRIX_SERVICE_BINARY, "usage: lumbrix-service"},
    {LUMBRIX_SNAPSHOT_BINARY, "usage: lumbrix-snapshot"},
    {MAKE_BANNER_BINARY, "usage: make-banner"},
    {MAKE_ICON_BINARY, "usage: make-icon"},
};

// Each --help run is limited to 10000 ms. Its standard output must start with the usage text, and
// standard error must be empty.
TEST(ToolsCommandLine, HelpGoesToStandardOutputWithExitZero) {
  for (const Tool& tool : kTools) {
    const CapturedRun run = RunCaptured(tool.program, {"--help"}, 10000);
    EXPECT_EQ(run.status, 0) << tool.program;
    EXPECT_TRUE(run.out.starts_with(tool.usage)) << tool.program << ": " << run.out;
    EXPECT_EQ(run.err, "") << tool.program;
  }
}

// Each snapshot command line must exit 2 with the given text on standard error. The cases cover a
// non-number, a negative, a value too large to hold, a trailing letter, --press without @MS or
// with a letter, a missing value, an unknown option and no --ms at all. Both generators must also
// exit 2 with no arguments and with --verbose.
TEST(ToolsCommandLine, BadNumbersAndOptionsAreErrorsWithAMessage) {
  testing::TempDir dir;
  const std::string out = (dir.Path() / "out").string();
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--out", out, "--ms", "abc"}, "--ms needs a whole number of milliseconds (got \"abc\")"},
      {{"--out", out, "--ms", "-5"}, "--ms needs a whole number"},
      {{"--out", out, "--ms", "99999999999999999999999"}, "--ms needs a whole number"},
      {{"--out", out, "--ms", "10", "--every", "1x"}, "--every needs a whole number"},
      {{"--out", out, "--ms", "10", "--press", "1,2"}, "--press needs X,Y@MS"},
      {{"--out", out, "--ms", "10", "--press", "a,2@3"}, "--press needs X,Y@MS"},
      {{"--out", out, "--ms"}, "option --ms needs a value"},
      {{"--out", out, "--msec", "10"}, "unknown option --msec"},
      {{"--out", out}, "--ms is needed"},
  };
  for (const auto& [arguments, message] : cases) {
    const CapturedRun run = RunCaptured(LUMBRIX_SNAPSHOT_BINARY, arguments, 10000);
    EXPECT_EQ(run.status, 2) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  for (const char* generator : {MAKE_BANNER_BINARY, MAKE_ICON_BINARY}) {
    EXPECT_EQ(RunCaptured(generator, {}).status, 2) << generator;
    EXPECT_EQ(RunCaptured(generator, {"--verbose"}).status, 2) << generator;
  }
}

}  // namespace
}  // namespace lumbrix
