// lumbrix-skin as a skin author runs it: each command on a fixture picture
// and on each kind of bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/GdipBitmap.h"
#include "tests/skin/SkinPictures.h"

extern char** environ;

namespace lumbrix {
namespace {

namespace fs = std::filesystem;

// Outcome of one tool run; status stays -1 when the tool could not be started or did not exit
// normally, e.g. when killed by a signal.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Reads a whole file as bytes; a file that cannot be opened gives an empty string rather than an
// error.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SkinToolTest : public ::testing::Test {
 protected:
  // Each test gets its own directory named after the process id and the test, so parallel runs and
  // different tests do not share files. Parameterized names contain '/', replaced so the name
  // stays one path component: NamesTheProblemAndLeavesTheOutputAlone/NoCommand becomes
  // NamesTheProblemAndLeavesTheOutputAlone-NoCommand.
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("lumbrix-skin-tool-" + std::to_string(::getpid()) + "-" + name);
    fs::create_directories(dir_);
  }
  // Removes the fixtures, the captured output and whatever the tool wrote.
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the full path so it can be handed straight to the tool as an argument.
  std::string Write(const std::string& name, const SkinBytes& bytes) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs lumbrix-skin with `arguments`, its output caught in files.
  ToolRun Skin(const std::vector<std::string>& arguments) const {
    // argv points into `all`, which must stay alive until posix_spawn has used it. posix_spawn
    // does no PATH search, so the first entry must be a path to the binary.
    std::vector<std::string> all{LUMBRIX_SKIN_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Both files are truncated on every run, so a test that runs the tool twice sees only the
    // second run's output.
    const std::string out = Path("stdout.txt"), err = Path("stderr.txt");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ToolRun run;
    // The files are read only after waitpid, once the tool has finished writing them.
    if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      ::waitpid(child, &status, 0);
      if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
  }

  // The PNG at `path`, decoded.
  static void Decode(const std::string& path, GdipBitmap& picture) {
    ASSERT_TRUE(picture.CreateFromFile(path)) << path;
  }

  fs::path dir_;
};

// Checked as the exact JSON line the command prints, key order and spacing included.
TEST_F(SkinToolTest, SlicesPrintsTheGuidesAndTheNineSlices) {
  const ToolRun run = Skin({"slices", Write("thirteen.png", testing::ThirteenWide())});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "{\"width\": 13, \"height\": 5, \"guides\": {\"left\": 5, \"right\": 7, \"top\": 5, \"bottom\": 5}, "
            "\"noGuides\": false, \"slices\": [[0, 0, 4, 5], [0, 0, 0, 0], [8, 0, 5, 5], [0, 0, 0, 0], [0, 0, 0, 0], "
            "[6, 0, 1, 5], [0, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, 0]]}\n");
}

// A picture of one opaque colour reports guides equal to its full size, 6 and 4, with noGuides
// set.
TEST_F(SkinToolTest, SlicesOfAPictureWithoutGuides) {
  const ToolRun run = Skin({"slices", Write("plain.png", testing::PngOf(6, 4, [](int, int) { return 0xFF123456u; }))});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"guides\": {\"left\": 6, \"right\": 6, \"top\": 4, \"bottom\": 4}, \"noGuides\": true"),
            std::string::npos)
      << run.out;
}

// The 20x16 output is sampled at its four corners, (0,0), (19,0), (0,15) and (19,15), and at
// (10,8), each expected to show the matching fixture colour.
TEST_F(SkinToolTest, RenderDrawsStateZeroIntoATransparentPicture) {
  const std::string out = Path("out.png");
  const ToolRun run = Skin({"render", Write("nine.png", testing::NineByNine()), "--size", "20x16", "--out", out});
  ASSERT_EQ(run.status, 0) << run.err;
  GdipBitmap picture;
  Decode(out, picture);
  EXPECT_EQ(picture.GetWidth(), 20u);
  EXPECT_EQ(picture.GetHeight(), 16u);
  EXPECT_EQ(picture.GetPixel(0, 0), testing::kTopLeft);
  EXPECT_EQ(picture.GetPixel(19, 0), testing::kTopRight);
  EXPECT_EQ(picture.GetPixel(0, 15), testing::kBottomLeft);
  EXPECT_EQ(picture.GetPixel(19, 15), testing::kBottomRight);
  EXPECT_EQ(picture.GetPixel(10, 8), testing::kMiddle);
}

// 17 is 20 minus the border of 3, so (17,0) falls in the top-right corner area and (0,17) in the
// bottom-left one.
TEST_F(SkinToolTest, RenderInFrameModeExchangesTwoCorners) {
  const std::string out = Path("frame.png");
  const ToolRun run = Skin({"render", Write("nine.png", testing::NineByNine()), "--size", "20x20", "--mode", "frame",
                            "--border", "3", "--out", out});
  ASSERT_EQ(run.status, 0) << run.err;
  GdipBitmap picture;
  Decode(out, picture);
  EXPECT_EQ(picture.GetPixel(17, 0), testing::kBottomLeft);
  EXPECT_EQ(picture.GetPixel(0, 17), testing::kTopRight);
}

TEST_F(SkinToolTest, RenderWritesStraightAlpha) {
  const std::string out = Path("half.png");
  // Every source pixel is red at alpha 0x80.
  const SkinBytes half = testing::PngOf(6, 4, [](int, int) { return 0x80FF0000u; });
  ASSERT_EQ(Skin({"render", Write("half.png", half), "--size", "10x10", "--out", out}).status, 0);
  GdipBitmap picture;
  Decode(out, picture);
  // (2,2) lies inside the 6x4 source, (8,8) outside it.
  const win::ARGB pixel = picture.GetPixel(2, 2);
  EXPECT_NEAR(int(pixel >> 24), 0x80, 1);
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u) << "colour not premultiplied";
  EXPECT_EQ(picture.GetPixel(8, 8), 0u) << "beyond the picture's natural size";
}

// The output is the owner plus the shadow width on each side: 40 + 2*6 = 52 by 30 + 2*6 = 42. The
// owner rectangle, x 6..45 and y 6..35, must be fully transparent and everything around it fully
// opaque.
TEST_F(SkinToolTest, ShadowWritesWhatTheLayeredWindowShows) {
  const std::string out = Path("shadow.png");
  const ToolRun run = Skin({"shadow", Write("nine.png", testing::NineByNine()), "--owner", "40x30", "--shadow", "6",
                            "--corner", "0", "--out", out});
  ASSERT_EQ(run.status, 0) << run.err;
  GdipBitmap picture;
  Decode(out, picture);
  ASSERT_EQ(picture.GetWidth(), 52u);
  ASSERT_EQ(picture.GetHeight(), 42u);
  EXPECT_EQ(picture.GetPixel(0, 0), testing::kTopLeft);
  EXPECT_EQ(picture.GetPixel(51, 41), testing::kBottomRight);
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 52; ++x) {
      const bool owner = x >= 6 && y >= 6 && x < 46 && y < 36;
      ASSERT_EQ(picture.GetPixel(x, y) >> 24, owner ? 0u : 255u) << x << "," << y;
    }
}

// One failing invocation, the exit status expected and text stderr must contain; the table expects
// 2 for argument errors and 1 where a file cannot be read, decoded or written.
struct BadInput {
  const char* name;
  std::vector<std::string> arguments;  // IMAGE stands for a good picture, JUNK for bytes that do not decode
  int status;
  const char* message;
};

// gtest calls this to print a parameter, so failures show the case name.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class SkinToolBadInput : public SkinToolTest, public ::testing::WithParamInterface<BadInput> {};

// out.png is given known content first, so the test can check that a failing run leaves it
// untouched and prints nothing on stdout.
TEST_P(SkinToolBadInput, NamesTheProblemAndLeavesTheOutputAlone) {
  const std::string image = Write("good.png", testing::NineByNine());
  const std::string junk = Write("junk.png", SkinBytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
  const std::string out = Path("out.png");
  std::ofstream(out) << "keep";
  std::vector<std::string> arguments;
  // MISSING becomes a path in the test directory that is never written, OUT the pre-filled output
  // file; other arguments pass through unchanged.
  for (const std::string& a : GetParam().arguments)
    arguments.push_back(a == "IMAGE"     ? image
                        : a == "JUNK"    ? junk
                        : a == "MISSING" ? Path("missing.png")
                        : a == "OUT"     ? out
                                         : a);
  const ToolRun run = Skin(arguments);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadText(out), "keep");
}

// Each case's name becomes the test-name suffix, so names must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, SkinToolBadInput,
    ::testing::Values(
        BadInput{"NoCommand", {}, 2, "a command is needed"},
        BadInput{"UnknownCommand", {"paint", "IMAGE"}, 2, "unknown command \"paint\""},
        BadInput{"SlicesWithoutImage", {"slices"}, 2, "slices needs an IMAGE"},
        BadInput{"SlicesOfAMissingFile", {"slices", "MISSING"}, 1, "cannot read"},
        BadInput{"SlicesOfJunk", {"slices", "JUNK"}, 1, "is not a picture the decoder reads"},
        BadInput{"RenderOfAMissingFile", {"render", "MISSING", "--size", "9x9", "--out", "OUT"}, 1, "cannot read"},
        BadInput{"RenderOfJunk", {"render", "JUNK", "--size", "9x9", "--out", "OUT"}, 1, "is not a picture"},
        BadInput{"RenderIntoAMissingDirectory",
                 {"render", "IMAGE", "--size", "9x9", "--out", "/nonexistent-lumbrix-dir/out.png"},
                 1,
                 "cannot write /nonexistent-lumbrix-dir/out.png"},
        BadInput{"RenderWithoutSize", {"render", "IMAGE", "--out", "OUT"}, 2, "--size is needed"},
        BadInput{"RenderWithoutOut", {"render", "IMAGE", "--size", "9x9"}, 2, "--out is needed"},
        BadInput{"SizeWithoutHeight", {"render", "IMAGE", "--size", "20", "--out", "OUT"}, 2, "--size needs WxH"},
        BadInput{"SizeOfZero", {"render", "IMAGE", "--size", "0x5", "--out", "OUT"}, 2, "--size needs WxH"},
        BadInput{"SizeNotANumber", {"render", "IMAGE", "--size", "ax5", "--out", "OUT"}, 2, "--size needs WxH"},
        BadInput{"SizeNegative", {"render", "IMAGE", "--size", "-3x4", "--out", "OUT"}, 2, "--size needs WxH"},
        BadInput{"SizeTooLarge", {"render", "IMAGE", "--size", "9000x10", "--out", "OUT"}, 2, "--size needs WxH"},
        BadInput{"SizeWithThreeParts", {"render", "IMAGE", "--size", "2x2x2", "--out", "OUT"}, 2, "--size needs WxH"},
        BadInput{"UnknownMode", {"render", "IMAGE", "--size", "9x9", "--mode", "tiles", "--out", "OUT"}, 2, "--mode"},
        BadInput{"OptionTwice", {"render", "IMAGE", "--size", "9x9", "--size", "9x9", "--out", "OUT"}, 2, "twice"},
        BadInput{"OptionOfAnotherCommand",
                 {"render", "IMAGE", "--shadow", "3", "--out", "OUT"},
                 2,
                 "unknown option --shadow"},
        BadInput{"ShadowOfJunk",
                 {"shadow", "JUNK", "--owner", "9x9", "--shadow", "3", "--out", "OUT"},
                 1,
                 "is not a picture"},
        BadInput{"ShadowWithBadOwner",
                 {"shadow", "IMAGE", "--owner", "9by9", "--shadow", "3", "--out", "OUT"},
                 2,
                 "--owner needs WxH"},
        BadInput{"ShadowWithBadWidth",
                 {"shadow", "IMAGE", "--owner", "9x9", "--shadow", "x", "--out", "OUT"},
                 2,
                 "--shadow needs a whole number"},
        BadInput{"ShadowWithoutWidth", {"shadow", "IMAGE", "--owner", "9x9", "--out", "OUT"}, 2, "--shadow is needed"}),
    [](const auto& each) { return std::string(each.param.name); });

// Unlike an empty argument list, --help exits 0 and prints the usage to stdout.
TEST_F(SkinToolTest, HelpPrintsTheUsage) {
  const ToolRun run = Skin({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("usage: lumbrix-skin slices IMAGE"), std::string::npos);
}

}  // namespace
}  // namespace lumbrix
