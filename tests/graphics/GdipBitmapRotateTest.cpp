// Rotation into a new bitmap: its size, where the pixels land, and that a
// failure leaves the target as it was.
#include <gtest/gtest.h>

#include "graphics/GdipBitmap.h"
#include "tests/graphics/Pictures.h"

namespace lumbrix {
namespace {

using testing::Paint;

// w × h is the source size and angle is in degrees; width × height is the expected result.
struct TurnedSize {
  float w, h;
  int angle;
  float width, height;
};

class RotatedSize : public ::testing::TestWithParam<TurnedSize> {};

TEST_P(RotatedSize, SpansTheTurnedCornersOfTheCentredPixelGrid) {
  // A w × h picture spans (w-1) × (h-1) between its outer pixel centres, and that box is what
  // turns. At 30°, 99·cos 30° + 49·sin 30° = 110.2365 and 99·sin 30° + 49·cos 30° = 91.9352. A 1 ×
  // 1 picture spans nothing at any angle.
  const SizeF size = GdipBitmap::GetRotatedSize(GetParam().w, GetParam().h, GetParam().angle);
  EXPECT_NEAR(size.width, GetParam().width, 1e-3);
  EXPECT_NEAR(size.height, GetParam().height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotatedSize,
                         ::testing::Values(TurnedSize{100, 50, 0, 99, 49}, TurnedSize{100, 50, 90, 49, 99},
                                           TurnedSize{100, 50, 180, 99, 49}, TurnedSize{100, 50, -90, 49, 99},
                                           // 99·cos 45° + 49·sin 45°, and the other way
                                           TurnedSize{100, 50, 45, 104.6518f, 104.6518f},
                                           TurnedSize{100, 50, 30, 110.2365f, 91.9352f}, TurnedSize{1, 1, 30, 0, 0}));

// A 100 × 50 picture: blue, with a red 10 × 10 block in the top-left corner.
class Rotation : public ::testing::Test {
 protected:
  void SetUp() override {
    Paint(source, 100, 50, [](int x, int y) { return x < 10 && y < 10 ? kRed : kBlue; });
  }
  static constexpr win::ARGB kRed = 0xFFFF0000u;
  static constexpr win::ARGB kBlue = 0xFF0000FFu;
  GdipBitmap source;
  GdipBitmap target;
};

TEST_F(Rotation, ByZeroWithoutSizeLosesOnePixelEachWay) {
  // With no size given, the target takes GetRotatedSize's result, so 100 × 50 becomes 99 × 49.
  ASSERT_TRUE(source.Rotate(0, target));
  EXPECT_EQ(target.GetWidth(), 99u);
  EXPECT_EQ(target.GetHeight(), 49u);
  EXPECT_EQ(target.GetPixelFormat(), std::uint32_t(win::PixelFormat32bppARGB));
}

TEST_F(Rotation, ByZeroAtTheSourceSizeCopiesEveryPixel) {
  // Giving the source size keeps every pixel in place at 0°. The points checked are the corners
  // and both sides of the red block's edge.
  ASSERT_TRUE(source.Rotate(0, target, std::nullopt, win::InterpolationModeNearestNeighbor, SizeF{100, 50}));
  for (const auto& [x, y] : {std::pair{0, 0}, {9, 9}, {10, 0}, {99, 49}})
    EXPECT_EQ(target.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
}

TEST_F(Rotation, By90TurnsClockwiseIntoA49By99Bitmap) {
  // The result is 49 × 99. The red block in the source's top-left 10 × 10 ends up in the top-right
  // corner, around columns 39 to 48 and rows 0 to 9.
  ASSERT_TRUE(source.Rotate(90, target, std::nullopt, win::InterpolationModeNearestNeighbor));
  EXPECT_EQ(target.GetWidth(), 49u);
  EXPECT_EQ(target.GetHeight(), 99u);
  // The top-left corner went to the top right.
  EXPECT_EQ(target.GetPixel(44, 4), kRed);
  EXPECT_EQ(target.GetPixel(4, 4), kBlue);
  EXPECT_EQ(target.GetPixel(44, 94), kBlue);
}

TEST_F(Rotation, TheBackgroundFillsTheCornersLeftOpen) {
  constexpr win::ARGB kGreen = 0xFF00FF00u;
  // The source's resolution is expected to carry over to the target.
  ASSERT_TRUE(source.SetResolution(120, 60));
  ASSERT_TRUE(source.Rotate(30, target, kGreen));
  // 110.2365 × 91.9352 becomes 110 × 91.
  EXPECT_EQ(target.GetWidth(), 110u);
  EXPECT_EQ(target.GetHeight(), 91u);
  // The corner (0, 0) lies outside the turned picture and gets the background colour; the centre
  // (55, 45) lies inside the blue.
  EXPECT_EQ(target.GetPixel(0, 0), kGreen);
  EXPECT_EQ(target.GetPixel(55, 45), kBlue);
  EXPECT_FLOAT_EQ(target.GetHorizontalResolution(), 120);
  EXPECT_FLOAT_EQ(target.GetVerticalResolution(), 60);
  // Without one they stay clear.
  ASSERT_TRUE(source.Rotate(30, target));
  // Rotating again into the same target replaces its image; with no background the corners stay at
  // 0.
  EXPECT_EQ(target.GetPixel(0, 0), 0u);
}

TEST_F(Rotation, IntoItselfReplacesItsOwnImage) {
  // The result replaces the source's own image, at the 50 × 100 size given.
  ASSERT_TRUE(source.Rotate(90, source, std::nullopt, std::nullopt, SizeF{50, 100}));
  EXPECT_EQ(source.GetWidth(), 50u);
  EXPECT_EQ(source.GetHeight(), 100u);
}

TEST_F(Rotation, AFailureLeavesTheTargetAsItWas) {
  ASSERT_TRUE(target.Create(3, 3));
  const GdipHandle old = target.GetHandle();
  GdipBitmap dot;
  ASSERT_TRUE(dot.Create(1, 1));
  // A 1 × 1 source rotates to 0 × 0, which fails with InvalidParameter. An empty bitmap fails the
  // same way.
  EXPECT_FALSE(dot.Rotate(0, target));  // a 0 × 0 result
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(GdipBitmap().Rotate(0, target));  // nothing to draw
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  // An unchanged handle and size mean the failures neither released nor replaced the target's
  // image.
  EXPECT_EQ(target.GetHandle(), old);
  EXPECT_EQ(target.GetWidth(), 3u);
}

}  // namespace
}  // namespace lumbrix
