// The launcher run headless (lumbrix-snapshot) against a real reference
// service holding the data each test chooses.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/launcher/FramePixels.h"
#include "tests/support/ReferenceService.h"

namespace lumbrix {
namespace {

using testing::LabelRow;
using testing::RunProgram;

const std::string kSnapshot = LUMBRIX_SNAPSHOT_BINARY;

// Reads the whole file as bytes; a file that cannot be opened comes back as empty text, so a
// missing output shows up as a failed comparison rather than a crash.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each Run writes into a fresh directory (run0, run1, …), and Tree and Read look only at the
// latest one through out_.
class LauncherRun : public ::testing::Test {
 protected:
  // Run's default address uses port_, so this must come before any Run that does not pass its own
  // service address.
  void StartService() {
    ASSERT_TRUE(service_.Start());
    port_ = service_.Port();
  }
  void SetApp(const std::vector<std::string>& fields) {
    std::vector<std::string> args{"set-app", "--id", "3"};
    args.insert(args.end(), fields.begin(), fields.end());
    ASSERT_EQ(service_.Admin(args).status, 0);
  }
  // Runs the launcher for `ms` of virtual time; returns its exit code.
  int Run(int ms, std::vector<std::string> extra = {}, std::string service = "") {
    if (service.empty()) service = "http://127.0.0.1:" + std::to_string(port_) + "/";
    // A new directory per run keeps the frames and trees of earlier cases from being read as this
    // run's.
    out_ = dir_.Path() / ("run" + std::to_string(runs_++));
    // Snapshots every 100 ms of virtual time: a 300 ms run writes frame-00200.png and
    // frame-00300.png, which the announcement test compares.
    std::vector<std::string> args{"--out",   out_.string(), "--ms",      std::to_string(ms),
                                  "--every", "100",         "--service", service};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(kSnapshot, args);
  }
  std::string Tree(const std::string& stem = "tree") const { return Read(out_ / (stem + ".json")); }
  // Matches the status bar's two parts, whose right edges are 140 and 375; part 0 is the first
  // capture group, part 1 the second. The placeholder text makes a missing bar fail the comparison
  // visibly.
  static std::string StatusPart(const std::string& tree, int part) {
    std::smatch m;
    const std::regex parts(R"re("parts":\[\{"right":140,"text":"([^"]*)"\},\{"right":375,"text":"([^"]*)"\}\])re");
    return std::regex_search(tree, m, parts) ? m[part + 1].str() : "<no status bar>";
  }
  // Finds the control with this id; `field` "text" yields its text, and any other value yields its
  // visibility as "true" or "false".
  static std::string Field(const std::string& tree, int id, const char* field) {
    std::smatch m;
    const std::regex control("\"id\":" + std::to_string(id) +
                             R"re(,"text":"([^"]*)","rect":\[[^\]]*\],"visible":(true|false))re");
    if (!std::regex_search(tree, m, control)) return "<no control>";
    return std::string(field) == "text" ? m[1].str() : m[2].str();
  }

  testing::TempDir dir_;
  testing::ReferenceService service_{dir_.Path()};
  int port_ = 0;
  int runs_ = 0;
  std::filesystem::path out_;
};

TEST_F(LauncherRun, VersionsDecideTheStatusTextAndTheLink) {
  StartService();
  struct Case {
    const char* version;
    const char* part1;
    const char* linkVisible;
  };
  const Case cases[] = {
      {"1.0", "当前版本：1.0  已是最新版本", "false"},
      {"0.9", "当前版本：1.0  最新版本：0.9", "true"},  // lower still counts as different
      {"", "当前版本：1.0  最新版本：", "true"},
      {"2.0", "当前版本：1.0  最新版本：2.0", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The service keeps running across cases, so each case's version has to reach the launcher
    // without a restart.
    SetApp({"--version", c.version});
    // Zero milliseconds of virtual time still leaves tree.json to read.
    ASSERT_EQ(Run(0), 0);
    const std::string tree = Tree();
    EXPECT_EQ(StatusPart(tree, 1), c.part1);
    EXPECT_EQ(Field(tree, 1004, "visible"), c.linkVisible);
    EXPECT_NE(tree.find("\"text\":\"LumbrixV1.0\""), std::string::npos);  // whatever the service says
  }
}

TEST_F(LauncherRun, StatesSelectTheOperatingText) {
  StartService();
  const std::pair<const char*, const char*> cases[] = {
      {"1", "运营状态：正常运营中"},
      {"2", "运营状态：已停止运营"},
      {"3", "运营状态：免费运营中"},
      {"4", "运营状态:"},
      {"", "运营状态:"},
  };
  for (const auto& [state, text] : cases) {
    SCOPED_TRACE(state);
    // "4" is refused by the admin command; the launcher must still cope with it.
    ASSERT_TRUE(service_.StoreUnchecked("3", "software_state", state));
    ASSERT_EQ(Run(0), 0);
    EXPECT_EQ(StatusPart(Tree(), 0), text);
  }
}

TEST_F(LauncherRun, ChineseNoticeAndStaticDataReachTheirLabels) {
  SetApp({"--notice", "今日公告：服务器维护", "--static-data", "客服：周一至周五"});
  StartService();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(0), 0);
  const auto ended = std::chrono::steady_clock::now();
  const std::string tree = Tree();
  EXPECT_EQ(Field(tree, 1003, "text"), "今日公告：服务器维护");
  EXPECT_EQ(Field(tree, 1005, "text"), "客服：周一至周五");

  // The first frame's moment on the monotonic clock, which the start-up
  // benchmark times: within the run.
  const std::string timing = Read(out_ / "timing.json");
  ASSERT_TRUE(timing.starts_with("{\"firstFrameSteadyNs\":")) << timing;
  // Offset 22 is the length of {"firstFrameSteadyNs": so atoll starts at the digits and stops at
  // the closing brace.
  const std::chrono::steady_clock::time_point frame{std::chrono::nanoseconds(std::atoll(timing.c_str() + 22))};
  EXPECT_GT(frame, started);
  EXPECT_LT(frame, ended);
}

TEST_F(LauncherRun, TheAnnouncementMovesAfter300ms) {
  SetApp({"--notice", "MOVING MOVING MOVING MOVING"});
  StartService();
  ASSERT_EQ(Run(300), 0);
  // The label sits at (5, 236) in the main window, 20 pixels high.
  bool moved = false;
  // Rows 236 to 255 cover the label's 20-pixel height.
  for (int y = 236; y < 256; ++y) {
    const auto before = LabelRow(out_ / "frame-00200.png", y);
    const auto after = LabelRow(out_ / "frame-00300.png", y);
    ASSERT_EQ(before.size(), 372u);
    if (before != after) moved = true;
    // Each row of the later frame equals the earlier row shifted 5 pixels left: after[i] ==
    // before[i + 5] for the first 367 words.
    EXPECT_TRUE(std::equal(after.begin(), after.end() - 5, before.begin() + 5)) << "row " << y;
  }
  EXPECT_TRUE(moved);
}

TEST_F(LauncherRun, APressOnTheLinkOpensTheAddressOncePerPress) {
  SetApp({"--version", "2.0", "--update-data", "http://127.0.0.1/lumbrix-2.0.zip"});
  StartService();
  // The link: page at (55, 286) on the screen, the link at (296, 104) on it.
  ASSERT_EQ(Run(2000, {"--press", "361,395@500", "--press", "361,395@1500", "--press", "100,100@1800"}), 0);
  EXPECT_EQ(Read(out_ / "shell.log"), "http://127.0.0.1/lumbrix-2.0.zip\nhttp://127.0.0.1/lumbrix-2.0.zip\n");
}

TEST_F(LauncherRun, AnUnreachableServiceShowsTheErrorBoxThatClosesAfterEightSeconds) {
  // The run is allowed 20 seconds, yet exit.json must show the launcher ending at 8000 ms, when
  // the box closes itself.
  ASSERT_EQ(Run(20000, {}, "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/"), 0);
  EXPECT_EQ(Read(out_ / "exit.json"), "{\"ms\":8000,\"code\":0}\n");
  const std::string during = Tree("tree-01000");
  EXPECT_NE(during.find("\"class\":\"#32770\",\"id\":0,\"text\":\"错误\""), std::string::npos) << during;
  // While the box is open at 1000 ms, no visible main window may appear in the tree.
  EXPECT_EQ(
      during.find("LumbrixMainWindow\",\"id\":0,\"text\":\"LumbrixV1.0\",\"rect\":[50,50,430,435],\"visible\":true"),
      std::string::npos);
}

// A key that differs from the launcher's own leaves the answer undeciphered, which must end the
// same way as an unreachable service.
TEST_F(LauncherRun, AnAnswerUnderAnotherKeyCountsAsFailure) {
  SetApp({"--key", "AnotherKeyAnotherKeyAnotherKeyAnotherKey"});
  StartService();
  ASSERT_EQ(Run(9000), 0);
  EXPECT_EQ(Read(out_ / "exit.json"), "{\"ms\":8000,\"code\":0}\n");
}

}  // namespace
}  // namespace lumbrix
