// A notice far wider than any drawing surface, through the whole launcher:
// the reference service holds 100,000 Chinese characters, the launcher
// shows them scrolling, and its memory stays bounded.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>

#include "tests/launcher/HeadlessLauncher.h"

namespace lumbrix {
namespace {

constexpr int kCharacters = 100000;
// The launcher's own run needs some tens of MiB; a notice drawn whole
// would need a picture of its full width.
constexpr long kMemoryBoundKiB = 100 * 1024;

// The label's row `y` of a frame (main-window coordinates), as BGRA words.
std::vector<std::uint32_t> LabelRow(const std::filesystem::path& png, int y) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  std::vector<std::uint32_t> row;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    row.assign(pixels + 5, pixels + 5 + 372);  // the page clips the label's last column
  }
  cairo_surface_destroy(image);
  return row;
}

bool Reddish(std::uint32_t pixel) {
  const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF);
  return r - g > 60;
}

TEST(LongNotice, AHundredThousandCharacterNoticeScrollsWithBoundedMemory) {
  testing::TempDir dir;
  testing::ReferenceService service(dir.Path());
  std::string notice;
  const char* const characters[] = {"公", "告", "服", "务", "器", "维", "护", "通", "知", "。"};
  for (int i = 0; i < kCharacters; ++i) notice += characters[i % 10];
  ASSERT_TRUE(service.StoreUnchecked("3", "notice", notice));
  ASSERT_TRUE(service.Start());

  const std::filesystem::path out = dir.Path() / "run";
  const testing::CapturedRun run = testing::RunHeadless(out, service.BaseAddress(), 600, {"--every", "300"});
  ASSERT_EQ(run.status, 0) << run.err;
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, kMemoryBoundKiB);

  const std::string tree = testing::ReadText(out / "tree.json");
  EXPECT_NE(tree.find("\"id\":1003,\"text\":\"" + notice + "\""), std::string::npos);
  // The label (at (5, 236), 20 pixels high) shows red text that moves 5
  // pixels to the left every 300 ms.
  bool inked = false;
  for (int y = 236; y < 256; ++y) {
    const auto before = LabelRow(out / "frame-00300.png", y);
    const auto after = LabelRow(out / "frame-00600.png", y);
    ASSERT_EQ(before.size(), 372u);
    inked = inked || std::any_of(before.begin(), before.end(), Reddish);
    EXPECT_TRUE(std::equal(after.begin(), after.end() - 5, before.begin() + 5)) << "row " << y;
  }
  EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace lumbrix
