// A notice far wider than any drawing surface, through the whole launcher:
// the reference service holds 100,000 Chinese characters, the launcher
// shows them scrolling, and its memory stays bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>

#include "tests/launcher/FramePixels.h"
#include "tests/launcher/HeadlessLauncher.h"
#include "tests/support/MemoryBounds.h"

namespace lumbrix {
namespace {

constexpr int kCharacters = 100000;
// The launcher's own run needs some tens of MiB; a notice drawn whole
// would need a picture of its full width.
constexpr long kMemoryBoundKiB = 100 * 1024 * testing::kMemoryBoundFactor;

using testing::LabelRow;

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
