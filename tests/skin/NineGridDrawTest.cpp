// Drawing a state of the nine-grid skin, checked on pixels and on the
// rectangles the surface is handed.
#include <gtest/gtest.h>

#include <set>

#include "platform/user/User.h"
#include "skin/NineGridSkin.h"
#include "tests/skin/SkinPictures.h"

namespace lumbrix {
namespace {

using testing::ColumnColor;
using testing::kTransparent;
using testing::PngOf;
using testing::RecordingSurface;
using testing::Values;

using Rect4 = std::array<float, 4>;

// Load must return 1 for the picture to count as loaded; the skin is returned by value for the
// test to draw.
NineGridSkin Loaded(const SkinBytes& bytes, const SkinLoadOptions& options = {}) {
  NineGridSkin skin;
  EXPECT_EQ(skin.Load(bytes, options), 1);
  return skin;
}

// ThirteenWide's guides give columns 0 to 3 kept on the left, column 6 repeated across the middle
// and columns 8 to 12 kept on the right; column 4 and the magenta guide pixels never reach the
// surface.
TEST(NineGridDraw, TheThirteenPixelPictureRepeatsColumnSixAndNeverDrawsColumnFour) {
  NineGridSkin skin = Loaded(testing::ThirteenWide());
  RecordingSurface surface(40, 5);
  skin.SetDestination(0, 0, 40, 5);
  skin.DrawState0(surface);
  std::set<win::ARGB> seen;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 40; ++x) seen.insert(surface.Pixel(x, y));
  EXPECT_FALSE(seen.contains(ColumnColor(4)));
  EXPECT_FALSE(seen.contains(testing::kMagenta));
  for (int y : {0, 2, 4}) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(surface.Pixel(x, y), ColumnColor(x)) << x << "," << y;
    for (int x = 4; x < 35; ++x) EXPECT_EQ(surface.Pixel(x, y), ColumnColor(6)) << x << "," << y;
    // x - 27 maps the last five destination columns, 35 to 39, onto source columns 8 to 12.
    for (int x = 35; x < 40; ++x) EXPECT_EQ(surface.Pixel(x, y), ColumnColor(x - 27)) << x << "," << y;
  }
}

// A 12 x 12 picture whose pixel tells where it came from, with guides at 3
// and 7 both ways: corners of 2 and 4 pixels, a middle of 3 x 3.
win::ARGB Origin(int x, int y) { return 0xFF000000u | win::ARGB(x * 20) << 16 | win::ARGB(y * 20) << 8 | 0x40; }
SkinBytes TwelveSquare() {
  return PngOf(12, 12, [](int x, int y) {
    // Every pixel but the guides carries Origin, so a drawn colour names the source pixel it came
    // from.
    return (y == 1 && (x == 3 || x == 7)) || (x == 1 && (y == 3 || y == 7)) ? testing::kMagenta : Origin(x, y);
  });
}

// Where a destination pixel's colour comes from along one axis: the near
// corner as it is, the far corner against the far end, the middle repeated
// from the start of its area.
int SourceAlong(int at, int length) {
  // Near corner 0 to 1, middle 4 to 6, far corner 8 to 11; with length 30, at 1 gives 1, at 25
  // gives 4 + 23 % 3 = 6, and at 29 gives 8 + 29 - 26 = 11.
  constexpr int kNear = 2, kFar = 4, kMiddleStart = 4, kMiddle = 3, kFarStart = 8;
  if (at < kNear) return at;
  // The far test comes before the middle one, so positions within four of the end always map into
  // the far corner.
  if (at >= length - kFar) return kFarStart + at - (length - kFar);
  return kMiddleStart + (at - kNear) % kMiddle;
}

struct Destination {
  int x, y, width, height;
};

class NineGridTiling : public ::testing::TestWithParam<Destination> {};

TEST_P(NineGridTiling, CornersStayAndTheMiddleRepeatsFromTheAreasCorner) {
  const Destination d = GetParam();
  NineGridSkin skin = Loaded(TwelveSquare());
  // The surface is 3 pixels larger than the destination each way, so the border beyond it must
  // stay transparent.
  RecordingSurface surface(d.x + d.width + 3, d.y + d.height + 3);
  skin.SetDestination(d.x, d.y, d.width, d.height);
  skin.DrawState0(surface);
  for (int y = 0; y < d.y + d.height + 3; ++y)
    for (int x = 0; x < d.x + d.width + 3; ++x) {
      const bool inside = x >= d.x && y >= d.y && x < d.x + d.width && y < d.y + d.height;
      const win::ARGB expected =
          inside ? Origin(SourceAlong(x - d.x, d.width), SourceAlong(y - d.y, d.height)) : kTransparent;
      ASSERT_EQ(surface.Pixel(x, y), expected) << x << "," << y;
    }
}

// 12 x 12 is the picture's own size; 30 x 20, 31 x 17 and 7 x 9 give middles of 24 x 14, 25 x 11
// and 1 x 3, and non-zero offsets check that repetition starts from the area's corner, not the
// surface's.
INSTANTIATE_TEST_SUITE_P(Destinations, NineGridTiling,
                         ::testing::Values(Destination{0, 0, 12, 12}, Destination{0, 0, 30, 20},
                                           Destination{5, 3, 31, 17}, Destination{1, 7, 7, 9}));

TEST(NineGridDraw, APictureWithoutGuidesIsDrawnWholeAtItsNaturalSize) {
  const auto color = [](int x, int y) { return 0xFF000000u | win::ARGB(x * 40) << 8 | win::ARGB(y * 60); };
  NineGridSkin skin = Loaded(PngOf(6, 4, color));
  // A picture with no magenta guides is flagged noGuides and drawn with one call at its 6 x 4 size
  // from the destination's corner, whatever the destination size.
  ASSERT_TRUE(skin.State(0).noGuides);
  RecordingSurface surface(220, 130);
  skin.SetDestination(10, 20, 200, 100);
  skin.DrawState0(surface);
  ASSERT_EQ(surface.calls.size(), 1u);
  EXPECT_EQ(Values(surface.calls[0].destination), (Rect4{10, 20, 6, 4}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(surface.Pixel(10 + x, 20 + y), color(x, y)) << x << "," << y;
  // The pixels just right of and below the picture, and the destination's last pixel, stay
  // transparent.
  EXPECT_EQ(surface.Pixel(16, 20), kTransparent);
  EXPECT_EQ(surface.Pixel(10, 24), kTransparent);
  EXPECT_EQ(surface.Pixel(209, 119), kTransparent);
}

TEST(NineGridDraw, ADestinationSmallerThanTheCornersPassesNegativeAreasOn) {
  NineGridSkin skin = Loaded(testing::NineByNine());
  RecordingSurface surface(10, 10);
  // Only the five areas between the corners are checked; their sizes reach the surface as
  // computed, with no clamping to zero.
  skin.SetDestination(0, 0, 4, 3);
  skin.DrawState0(surface);
  // Corners 2 x 2, 2 x 3, 3 x 2, 3 x 3 overlap; the five areas between them
  // have zero or negative sizes.
  EXPECT_EQ(Values(surface.Fills()), (std::vector<Rect4>{{0, 2, 2, -2},      // left edge
                                                         {2, 0, -1, 2},      // top edge
                                                         {1, 2, 3, -2},      // right edge
                                                         {2, 0, -1, 3},      // bottom edge
                                                         {2, 2, -1, -2}}));  // centre
}

TEST(NineGridDraw, LeavesTheSmoothingModeAtNoneEvenWhenThereIsNothingToDraw) {
  NineGridSkin empty;
  RecordingSurface surface(4, 4);
  // Setting anti-aliasing first shows DrawState0 sets the mode to None itself, even for a skin
  // with nothing loaded.
  surface.SetSmoothingMode(win::SmoothingModeAntiAlias);
  empty.DrawState0(surface);
  EXPECT_EQ(surface.GetSmoothingMode(), win::SmoothingModeNone);
  EXPECT_TRUE(surface.calls.empty());
}

TEST(NineGridDraw, AnIndexOutsideZeroToThreeDrawsNothing) {
  NineGridSkin skin = Loaded(testing::NineByNine());
  RecordingSurface surface(9, 9);
  skin.SetDestination(0, 0, 9, 9);
  // Only state indexes 0 to 3 exist; 4 and -1 make no calls and leave the surface transparent.
  skin.DrawState(4, surface);
  skin.DrawState(-1, surface);
  EXPECT_TRUE(surface.calls.empty());
  EXPECT_EQ(surface.Pixel(0, 0), kTransparent);
}

// Frame mode takes its size from targetRect, or from window when one is given, instead of from
// SetDestination; borderWidth is 3 for every frame test.
SkinLoadOptions FrameOptions(RectF target, win::HWND window = nullptr, std::int32_t sizeCallbackIndex = 0) {
  SkinLoadOptions options;
  options.borderWidth = 3;
  options.settings.mode = kFrameMode;
  options.settings.targetRect = target;
  options.settings.window = window;
  options.settings.sizeCallbackIndex = sizeCallbackIndex;
  return options;
}

TEST(NineGridFrame, ShowsTheBottomLeftAndTopRightCornersExchanged) {
  // A 20 x 20 target puts the 3 x 3 bottom-right piece at 17 to 19 both ways.
  NineGridSkin skin = Loaded(testing::NineByNine(), FrameOptions(RectF{0, 0, 20, 20}));
  RecordingSurface surface(20, 20);
  skin.SetDestination(50, 50, 1, 1);  // not used in frame mode
  skin.DrawState0(surface);
  EXPECT_EQ(surface.Pixel(0, 0), testing::kTopLeft);
  EXPECT_EQ(surface.Pixel(1, 1), testing::kTopLeft);
  // Entry 1 (the bottom-left piece, 2 x 3) at the top right.
  EXPECT_EQ(surface.Pixel(17, 0), testing::kBottomLeft);
  EXPECT_EQ(surface.Pixel(18, 2), testing::kBottomLeft);
  // Entry 2 (the top-right piece, 3 x 2) at the bottom left.
  EXPECT_EQ(surface.Pixel(0, 17), testing::kTopRight);
  EXPECT_EQ(surface.Pixel(2, 18), testing::kTopRight);
  EXPECT_EQ(surface.Pixel(17, 17), testing::kBottomRight);
  EXPECT_EQ(surface.Pixel(19, 19), testing::kBottomRight);
  // The centre is stretched from the middle piece.
  EXPECT_EQ(surface.Pixel(10, 10), testing::kMiddle);
}

class FrameTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static lambda registers the window class once per process, however many tests use the
    // fixture.
    static const bool registered = [] {
      win::WNDCLASSEXA windowClass;
      windowClass.lpfnWndProc = win::DefWindowProcA;
      windowClass.lpszClassName = "SkinFrameTarget";
      return win::RegisterClassExA(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    // A 30 x 25 popup; its size becomes the frame target.
    window_ = win::CreateWindowExA(0, "SkinFrameTarget", "", win::WS_POPUP, 10, 10, 30, 25, nullptr, nullptr, nullptr,
                                   nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { win::DestroyWindow(window_); }
  win::HWND window_ = nullptr;
};

TEST_F(FrameTarget, TheWindowsSizeBecomesTheTarget) {
  NineGridSkin skin = Loaded(testing::NineByNine(), FrameOptions(RectF{0, 0, 5, 5}, window_));
  RecordingSurface surface(40, 40);
  skin.DrawState0(surface);
  // The window's 30 x 25 replaces the 5 x 5 given in the options, so the bottom-right piece covers
  // x 27 to 29 and y 22 to 24.
  EXPECT_EQ(Values(skin.StateTargetSize(0)), (Rect4{0, 0, 30, 25}));
  EXPECT_EQ(surface.Pixel(27, 22), testing::kBottomRight);
  EXPECT_EQ(surface.Pixel(30, 25), kTransparent);
}

TEST_F(FrameTarget, ASizeCallbackMakesTheTargetEmpty) {
  NineGridSkin skin = Loaded(testing::NineByNine(), FrameOptions(RectF{0, 0, 5, 5}, window_, 1));
  RecordingSurface surface(40, 40);
  skin.DrawState0(surface);
  // With sizeCallbackIndex 1 the target comes back all zero instead of taking the window's size.
  EXPECT_EQ(Values(skin.StateTargetSize(0)), (Rect4{}));
}

TEST_F(FrameTarget, AWindowThatIsGoneLeavesTheTargetAsItWas) {
  // The handle still passed in the options no longer names a window, so the 5 x 6 from targetRect
  // stays.
  win::DestroyWindow(window_);
  NineGridSkin skin = Loaded(testing::NineByNine(), FrameOptions(RectF{0, 0, 5, 6}, window_));
  RecordingSurface surface(10, 10);
  skin.DrawState0(surface);
  EXPECT_EQ(Values(skin.StateTargetSize(0)), (Rect4{0, 0, 5, 6}));
}

}  // namespace
}  // namespace lumbrix
