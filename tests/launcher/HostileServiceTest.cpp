// A broken or hostile service cannot hold the launcher: an answer that
// never ends, or that declares a huge body, ends in the one error box
// within the exchange's time limit and with bounded memory; a download
// address that is not a web address is never handed on.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "launcher/Launcher.h"
#include "platform/inet/Internet.h"
#include "platform/kernel/Clock.h"
#include "platform/user/User.h"
#include "platform/user/WindowSystem.h"
#include "tests/launcher/HeadlessLauncher.h"
#include "tests/support/MemoryBounds.h"

namespace lumbrix {
namespace {

constexpr long kMemoryBoundKiB = 100 * 1024 * testing::kMemoryBoundFactor;
// Exit codes of a run that went wrong, told apart from the launcher's own 0.
constexpr int kNoBoxShown = 3, kTooMuchMemory = 4, kNoFailurePath = 5;

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool AMessageBoxIsOpen() {
  for (win::HWND window : win::user::TopLevelWindows()) {
    char name[32] = {};
    win::GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770") return true;
  }
  return false;
}

// Runs the launcher in this process against `baseAddress`, with the whole
// exchange limited to `exchangeLimitMs`, on virtual time so that the box's
// eight seconds pass at once; ends the process the launcher's way, or with
// one of the codes above.
[[noreturn]] void RunLauncherAgainst(const std::string& baseAddress, win::DWORD exchangeLimitMs) {
  win::InternetSetOptionA(nullptr, win::INTERNET_OPTION_EXCHANGE_TIMEOUT, &exchangeLimitMs, sizeof exchangeLimitMs);
  win::ScopedVirtualClock virtualTime;
  bool boxShown = false;
  win::user::SetIdleHandler([&] {
    boxShown = boxShown || AMessageBoxIsOpen();
    const auto due = win::user::NextDue();
    if (!due) return false;
    const std::uint64_t now = win::GetTickCount64();
    if (*due > now) virtualTime.clock().Advance(*due - now);
    return true;
  });
  LauncherOptions options;
  options.useX11 = false;
  options.settings.baseAddress = baseAddress;
  options.endProcess = [&](int code) {
    std::fprintf(stderr, "peak resident: %ld KiB\n", PeakResidentKiB());
    if (!boxShown) std::_Exit(kNoBoxShown);
    if (PeakResidentKiB() > kMemoryBoundKiB) std::_Exit(kTooMuchMemory);
    std::exit(code);
  };
  RunLauncher(options);
  std::_Exit(kNoFailurePath);
}

class HostileService : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // The launcher's run against `server` ends with code 0 after the box, its
  // standard error naming `cause`, within `withinMs` of real time.
  template <typename Server>
  void ExpectFailurePath(const Server& server, win::DWORD exchangeLimitMs, const std::string& cause, long withinMs) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EXIT(RunLauncherAgainst(server.BaseUrl() + "/", exchangeLimitMs), ::testing::ExitedWithCode(0),
                "service request failed: .*getInfo: " + cause);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), withinMs);
  }
};

TEST_F(HostileService, ATricklingBodyEndsAtTheExchangeLimit) {
  testing::StreamingServer trickle(8, 2000);  // 8 bytes every 2 s, never the end
  ExpectFailurePath(trickle, 3000, "timed out", 3000 + 5000);
}

TEST_F(HostileService, AnEndlessFastBodyEndsAtTheSizeLimit) {
  testing::StreamingServer endless(64 * 1024, 0);
  ExpectFailurePath(endless, 3000, "answer larger than the size limit", 3000 + 5000);
}

TEST_F(HostileService, AOneGibibyteBodyIsRefusedAtTheSizeLimit) {
  testing::StreamingServer huge(64 * 1024, 0, 1ull << 30);
  ExpectFailurePath(huge, 60000, "answer larger than the size limit", 10000);
}

// The download link hands only web addresses to the shell, in any letter
// case; anything else is refused with one line on standard error.
TEST(HostileDownloadAddress, OnlyWebAddressesReachTheShell) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"-x", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"HTTP://example.invalid/dl", true},
  };
  testing::TempDir dir;
  testing::RecordingServer fake;
  int runs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    testing::AnswerGetInfo(fake,
                           std::string(R"({"code":1,"data":{"version":"2.0","update_data":")") + c.address + R"("}})");
    const auto out = dir.Path() / ("run" + std::to_string(runs++));
    // The link: page at (55, 286) on the screen, the link at (296, 104) on it.
    const testing::CapturedRun run = testing::RunHeadless(out, fake.BaseUrl() + "/", 1000, {"--press", "361,395@500"});
    EXPECT_EQ(run.status, 0);
    const std::string refusal =
        "shell open: not an http or https address, not opened: " + std::string(c.address) + "\n";
    if (c.opened) {
      EXPECT_EQ(testing::ReadText(out / "shell.log"), std::string(c.address) + "\n");
      EXPECT_EQ(run.err.find("shell open:"), std::string::npos) << run.err;
    } else {
      EXPECT_FALSE(std::filesystem::exists(out / "shell.log"));
      EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace lumbrix
