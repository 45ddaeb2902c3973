// lumbrix-gallery end to end: the sheet it writes has every cell, each with
// its label and the marks its drawing is sure to leave; a path it cannot
// write is named and fails.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/GdipBitmap.h"
#include "platform/kernel/CodePage.h"
#include "tools/gallery/GalleryLayout.h"

// Handed to posix_spawn so the gallery runs with the test's own environment.
extern char** environ;

namespace lumbrix {
namespace {

namespace fs = std::filesystem;
using namespace lumbrix::gallery;

// exitCode stays -1 when the pipe or the spawn failed, or when the child did not exit normally.
struct Finished {
  int exitCode = -1;
  std::string err;
};

// Runs the gallery with `arguments`, its standard error captured.
Finished RunGallery(const std::vector<std::string>& arguments) {
  // argv[0] is the built gallery's path. posix_spawn takes non-const pointers, but the strings are
  // only read.
  std::vector<char*> argv{const_cast<char*>(LUMBRIX_GALLERY_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int err[2];
  // Without a pipe the result stays at its defaults: exit code -1 and no text.
  if (pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard error (descriptor 2) becomes the pipe's write end. Standard output is not
  // captured.
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its own write end, or read would never see end of file while that writer
  // stays open.
  close(err[1]);
  Finished result;
  char buffer[4096];
  // Reads until end of file (0) or an error (below 0). Draining before waitpid keeps a child that
  // fills the pipe from blocking forever.
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) result.err.append(buffer, std::size_t(n));
  close(err[0]);
  int status = 0;
  // Only a normal exit sets exitCode; a child killed by a signal leaves it at -1.
  if (spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// A private folder for one test's files, removed afterwards.
struct ScratchFolder {
  ScratchFolder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so after the call pattern holds the folder
    // that was actually made. On failure path stays empty.
    std::string pattern = (fs::temp_directory_path() / "lumbrix-gallery-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~ScratchFolder() { fs::remove_all(path); }
  fs::path path;
};

// Compares each 8-bit channel separately (shifts 0, 8, 16, 24) and allows a difference of at most
// 10. For example, 0xFF80808A is near 0xFF808080, but 0xFF80808B is not.
bool Near(win::ARGB actual, std::uint32_t expected) {
  for (int shift = 0; shift <= 24; shift += 8) {
    const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
    if (std::abs(a - e) > 10) return false;
  }
  return true;
}

class GallerySheet : public ::testing::Test {
 protected:
  // The gallery runs once for the whole suite, and its exit code, error text and loaded sheet are
  // kept in static members. A failed run is reported by the test that reads them, not here.
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder;
    const fs::path out = folder_->path / "gallery.png";
    run_ = RunGallery({out.string()});
    sheet_ = new GdipBitmap;
    // The output path is turned from UTF-8 into wide text for loading. loaded_ records whether the
    // file could be read as a bitmap.
    loaded_ = sheet_->CreateFromFileW(win::WideFromMultiByte(win::CP_UTF8, out.string()));
  }
  static void TearDownTestSuite() {
    delete sheet_;
    delete folder_;
  }
  // Whether `color` lies within 4 pixels of the mark in cell `index`.
  static bool MarkFound(std::size_t index, const Mark& mark) {
    // Cells are laid out row by row, kColumns to a row, each with kGap before it. Cell i sits in
    // column i % kColumns and row i / kColumns, below the title band.
    const int left = kGap + int(index) % kColumns * (kCellWidth + kGap);
    const int top = kTitleHeight + kGap + int(index) / kColumns * (kCellHeight + kGap);
    // Searches a 9 × 9 square around the mark's spot within the cell, so small shifts in where the
    // drawing lands still pass.
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        if (Near(sheet_->GetPixel(left + mark.x + dx, top + mark.y + dy), mark.color)) return true;
    return false;
  }
  // Pixels of the label text (near the text colour) in the band of cell `index`.
  static int LabelPixels(std::size_t index) {
    const int left = kGap + int(index) % kColumns * (kCellWidth + kGap);
    // The label band is the bottom kLabelHeight rows of the cell.
    const int top = kTitleHeight + kGap + int(index) / kColumns * (kCellHeight + kGap) + kCellHeight - kLabelHeight;
    int count = 0;
    for (int y = top; y < top + kLabelHeight; ++y)
      for (int x = left; x < left + kCellWidth; ++x) count += Near(sheet_->GetPixel(x, y), kLabelText);
    return count;
  }

  static inline ScratchFolder* folder_ = nullptr;
  static inline Finished run_;
  static inline GdipBitmap* sheet_ = nullptr;
  static inline bool loaded_ = false;
};

TEST_F(GallerySheet, EveryCellHasItsLabelAndItsMarks) {
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  ASSERT_TRUE(loaded_);
  EXPECT_EQ(sheet_->GetWidth(), std::uint32_t(kSheetWidth));
  EXPECT_EQ(sheet_->GetHeight(), std::uint32_t(kSheetHeight));
  // A pixel two in from the bottom-left corner must show the page colour.
  EXPECT_TRUE(Near(sheet_->GetPixel(2, kSheetHeight - 2), kPage));
  for (std::size_t index = 0; index < kCells.size(); ++index) {
    const CellSpec& cell = kCells[index];
    // More than 40 pixels near the label colour counts as the label having been drawn.
    EXPECT_GT(LabelPixels(index), 40) << cell.label;
    EXPECT_TRUE(MarkFound(index, cell.mark)) << cell.label;
    // A second mark whose colour is 0 means the cell has no second mark.
    if (cell.secondMark.color != 0) {
      EXPECT_TRUE(MarkFound(index, cell.secondMark)) << cell.label << " (second mark)";
    }
  }
}

struct BadOutput {
  const char* name;
  std::vector<std::string> arguments;  // "{}" stands for the scratch folder
  int exitCode;
  const char* message;
};

class GalleryArguments : public ::testing::TestWithParam<BadOutput> {};

TEST_P(GalleryArguments, AreNamedAndFailWithoutWriting) {
  ScratchFolder folder;
  std::vector<std::string> arguments;
  for (std::string argument : GetParam().arguments) {
    // Only the first "{}" in each argument is replaced; no row has more than one.
    if (const auto at = argument.find("{}"); at != std::string::npos) argument.replace(at, 2, folder.path.string());
    arguments.push_back(argument);
  }
  const Finished run = RunGallery(arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  // The folder must still be empty, so no output was written, not even part of a file.
  EXPECT_TRUE(fs::is_empty(folder.path));
}

// Usage errors exit with 2, and an output path that cannot be written exits with 1.
INSTANTIATE_TEST_SUITE_P(
    Bad, GalleryArguments,
    ::testing::Values(BadOutput{"MissingFolder", {"{}/no/such/folder/gallery.png"}, 1, "does not exist"},
                      BadOutput{"NoArgument", {}, 2, "usage: lumbrix-gallery OUT.png"},
                      BadOutput{"TwoArguments", {"{}/a.png", "{}/b.png"}, 2, "usage:"},
                      BadOutput{"AnOption", {"--colour"}, 2, "usage:"}),
    [](const ::testing::TestParamInfo<BadOutput>& param) { return std::string(param.param.name); });

TEST(GalleryOutput, AFolderAsTheOutputIsRefused) {
  ScratchFolder folder;
  const Finished run = RunGallery({folder.path.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  // Refusing the folder as output leaves it in place as a folder.
  EXPECT_TRUE(fs::is_directory(folder.path));
}

}  // namespace
}  // namespace lumbrix
