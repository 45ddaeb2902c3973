/*
 * Exercises GdipDibSurface, a 32-bit DIB with its own DC, through creation, clearing, the
 * visibility test for one pixel, resize and delete, encoding to image bytes, blits from another
 * DC, and showing the pixels in a layered window. Pixels are read three ways: as a GDI COLORREF
 * through GetPixel, through IsPixelVisible, and as stored ARGB through the fixture's ArgbOf. Each
 * test builds its own surfaces. DibBlits gives each of its tests a fresh patterned source and a
 * blank 4 x 3 target. Until Create succeeds, calls report failure or return empty or null values.
 */
#include "graphics/GdipDibSurface.h"

#include <gtest/gtest.h>

#include <functional>

#include "graphics/GdipBitmap.h"
#include "tests/graphics/CanvasFixture.h"

namespace lumbrix {
namespace {

using testing::ArgbOf;
using testing::kOpaqueBlack;
using testing::kOpaqueBlue;
using testing::kOpaqueRed;
using testing::SolidBrush;

TEST(DibSurface, ANewSurfaceIsA32BitDibOfTransparentBlackPixels) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(10, 10));
  EXPECT_TRUE(surface.IsValid());
  EXPECT_EQ(surface.GetWidth(), 10);
  EXPECT_EQ(surface.GetHeight(), 10);
  EXPECT_EQ(surface.GetHandle(), surface.DrawingGraphics());
  win::BITMAP dib{};
  // GetObjectA returns the number of bytes it filled, so a full-sized BITMAP back shows the handle
  // is a bitmap object.
  ASSERT_EQ(win::GetObjectA(surface.GetBitmap(), sizeof dib, &dib), int(sizeof dib));
  EXPECT_EQ(dib.bmWidth, 10);
  EXPECT_EQ(dib.bmHeight, 10);
  EXPECT_EQ(dib.bmBitsPixel, 32);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Every pixel of a new surface is zero in all three readings: colour, visibility and stored
      // ARGB.
      EXPECT_EQ(surface.GetPixel(x, y), 0u) << x << "," << y;
      EXPECT_FALSE(surface.IsPixelVisible(x, y)) << x << "," << y;
      EXPECT_EQ(ArgbOf(surface.GetBitmap(), x, y), 0u) << x << "," << y;
    }
  }
}

// What a pixel holds, and whether it counts as visible. GDI reads no alpha,
// so the black ones need the blend onto white to be told apart.
struct VisibilityCase {
  const char* name;
  std::function<void(GdipDibSurface&)> paint;
  bool visible;
};

std::ostream& operator<<(std::ostream& out, const VisibilityCase& c) { return out << c.name; }

class DibVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(DibVisibility, OfThePixelAtTwoTwo) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(4, 4));
  GetParam().paint(surface);
  EXPECT_EQ(surface.IsPixelVisible(2, 2), GetParam().visible);
}

// ASSERT_TRUE in a void helper ends only the helper; the failure is still recorded against the
// test.
void FillWith(GdipDibSurface& surface, win::ARGB color) {
  const SolidBrush brush(color);
  ASSERT_TRUE(surface.FillRectangleI(brush.brush, 0, 0, 4, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, DibVisibility,
    ::testing::Values(
        VisibilityCase{"Untouched", [](GdipDibSurface&) {}, false},
        VisibilityCase{"ClearedOpaqueRed", [](GdipDibSurface& s) { ASSERT_TRUE(s.Clear(kOpaqueRed)); }, true},
        VisibilityCase{"ClearRectAfterRed",
                       [](GdipDibSurface& s) {
                         ASSERT_TRUE(s.Clear(kOpaqueRed));
                         ASSERT_TRUE(s.ClearRect(0, 0, 4, 4));
                       },
                       false},
        VisibilityCase{"ClearRectElsewhere",
                       [](GdipDibSurface& s) {
                         ASSERT_TRUE(s.Clear(kOpaqueRed));
                         // Clears columns 0 and 1 only, so the checked pixel at x 2 stays red.
                         ASSERT_TRUE(s.ClearRect(0, 0, 2, 4));
                       },
                       true},
        VisibilityCase{"OpaqueBlack", [](GdipDibSurface& s) { FillWith(s, kOpaqueBlack); }, true},
        VisibilityCase{"NearlyTransparentBlack", [](GdipDibSurface& s) { FillWith(s, 0x10000000); }, true},
        VisibilityCase{"TransparentBlackDrawn", [](GdipDibSurface& s) { FillWith(s, 0x00000000); }, false},
        // GDI writes colour with alpha 0; the colour alone makes it visible.
        VisibilityCase{"GdiRed", [](GdipDibSurface& s) { ASSERT_TRUE(s.SetPixel(2, 2, win::RGB(255, 0, 0))); }, true},
        VisibilityCase{"GdiClearAfterRed",
                       [](GdipDibSurface& s) {
                         ASSERT_TRUE(s.Clear(kOpaqueRed));
                         ASSERT_TRUE(s.GdiClear(win::PS_SOLID));
                       },
                       false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DibSurface, PointsOffTheSurfaceAreNeverVisible) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(4, 3));
  ASSERT_TRUE(surface.Clear(kOpaqueRed));
  // x 4 and y 3 are one past the 4 x 3 surface; (3, 2) below is the last pixel inside it.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {5, 5}})
    EXPECT_FALSE(surface.IsPixelVisible(x, y)) << x << "," << y;
  EXPECT_TRUE(surface.IsPixelVisible(3, 2));
}

// Before Create every call reports failure or returns an empty or null value instead of acting.
TEST(DibSurface, ASurfaceNeverCreatedDoesNothing) {
  GdipDibSurface surface;
  EXPECT_FALSE(surface.IsValid());
  EXPECT_FALSE(surface.Resize(4, 4));
  EXPECT_FALSE(surface.Delete());
  EXPECT_FALSE(surface.GdiClear(win::PS_SOLID));
  EXPECT_FALSE(surface.ClearRect(0, 0, 1, 1));
  EXPECT_FALSE(surface.IsPixelVisible(0, 0));
  EXPECT_TRUE(surface.SaveToBytes().empty());
  EXPECT_EQ(surface.GetDC(), nullptr);
  EXPECT_EQ(surface.GetBitmap(), nullptr);
  EXPECT_FALSE(surface.SetPixel(0, 0, 0));
}

TEST(DibSurface, ASizeWithoutPixelsMakesNoSurface) {
  GdipDibSurface surface;
  // A zero width leaves the surface uncreated and its width at 0.
  EXPECT_FALSE(surface.Create(0, 5));
  EXPECT_FALSE(surface.IsValid());
  EXPECT_EQ(surface.GetWidth(), 0);
}

TEST(DibSurface, ResizeRemakesTheDibInTheSameDC) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(4, 4));
  ASSERT_TRUE(surface.Clear(kOpaqueRed));
  const win::HDC dc = surface.GetDC();
  // The DC handle stays the same; only the bitmap inside it is rebuilt.
  ASSERT_TRUE(surface.Resize(6, 3));
  EXPECT_EQ(surface.GetDC(), dc);
  EXPECT_EQ(surface.GetWidth(), 6);
  EXPECT_EQ(surface.GetHeight(), 3);
  EXPECT_TRUE(surface.IsValid());
  // The new bitmap starts transparent black: the red from before is gone, and (5, 2), outside the
  // old width, is neither visible nor coloured.
  EXPECT_FALSE(surface.IsPixelVisible(1, 1));
  EXPECT_FALSE(surface.IsPixelVisible(5, 2) || surface.GetPixel(5, 2) != 0);
  ASSERT_TRUE(surface.Clear(kOpaqueBlue));
  EXPECT_EQ(ArgbOf(surface.GetBitmap(), 5, 2), kOpaqueBlue);
}

TEST(DibSurface, DeleteFreesEverythingOnce) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(4, 4));
  EXPECT_TRUE(surface.Delete());
  EXPECT_FALSE(surface.IsValid());
  EXPECT_EQ(surface.GetDC(), nullptr);
  EXPECT_EQ(surface.GetBitmap(), nullptr);
  EXPECT_EQ(surface.GetWidth(), 0);
  // A second Delete finds nothing to free and returns false, yet the surface can still be created
  // again.
  EXPECT_FALSE(surface.Delete());
  ASSERT_TRUE(surface.Create(2, 2));
  EXPECT_TRUE(surface.Clear(kOpaqueRed));
}

TEST(DibSurface, AFailedClearRectRecordsGenericError) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(4, 4));
  // A negative width fails and leaves GenericError as the last status.
  EXPECT_FALSE(surface.ClearRect(0, 0, -2, 4));
  EXPECT_EQ(LastStatus(), win::GenericError);
}

TEST(DibSurface, SaveToBytesEncodesThePixelsAsPngByDefault) {
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(3, 2));
  const SolidBrush red(kOpaqueRed);
  ASSERT_TRUE(surface.FillRectangleI(red.brush, 0, 0, 1, 2));
  // An empty format name picks PNG; the red fill covers column 0 only, so (2, 1) decodes with
  // alpha 0.
  const std::vector<std::uint8_t> png = surface.SaveToBytes("");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 4), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
  GdipBitmap decoded;
  ASSERT_TRUE(decoded.CreateFromBytes(png));
  EXPECT_EQ(decoded.GetWidth(), 3u);
  EXPECT_EQ(decoded.GetPixel(0, 1), kOpaqueRed);
  EXPECT_EQ(decoded.GetPixel(2, 1) >> 24, 0u);
  const std::vector<std::uint8_t> bmp = surface.SaveToBytes(kBmpFormat);
  ASSERT_GT(bmp.size(), 2u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
}

// A 6 x 5 source whose every pixel differs, and which blit fills a 4 x 3
// surface when no size is given.
class DibBlits : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(source_.Create(6, 5));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_TRUE(source_.SetPixel(x, y, Color(x, y)));
    ASSERT_TRUE(surface_.Create(4, 3));
  }
  // Red grows 40 per column and green 40 per row, so every pixel differs; the largest values, 210
  // at x 5 and 180 at y 4, still fit a byte.
  static win::COLORREF Color(int x, int y) { return win::RGB(std::uint8_t(10 + x * 40), std::uint8_t(20 + y * 40), 7); }
  // Every surface pixel holds the source pixel at (x + dx, y + dy).
  void ExpectShifted(int dx, int dy) {
    // Walks the whole 4 x 3 surface, so callers must keep x + dx below 6 and y + dy below 5.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(surface_.GetPixel(x, y), Color(x + dx, y + dy)) << x << "," << y;
  }
  GdipDibSurface source_;
  GdipDibSurface surface_;
};

TEST_F(DibBlits, CopyWithoutSizesCopiesTheSurfacesSize) {
  // Arguments are source x, y then destination x, y; the size defaults to the surface's 4 x 3, so
  // source columns 2 to 5 and rows 1 to 3 arrive.
  ASSERT_TRUE(surface_.CopyFromDC(source_.GetDC(), 2, 1, 0, 0));
  ExpectShifted(2, 1);
}

TEST_F(DibBlits, CopyWithASizeCopiesThatMuch) {
  // The trailing 1, 1 limits the copy to a single pixel, so its neighbours stay zero.
  ASSERT_TRUE(surface_.CopyFromDC(source_.GetDC(), 0, 0, 0, 0, 1, 1));
  EXPECT_EQ(surface_.GetPixel(0, 0), Color(0, 0));
  EXPECT_EQ(surface_.GetPixel(1, 0), 0u);
  EXPECT_EQ(surface_.GetPixel(0, 1), 0u);
}

TEST_F(DibBlits, StretchWithoutSizesCopiesOneToOne) {
  // With no source width and height, one source pixel goes to each surface pixel, starting at
  // source (1, 2).
  ASSERT_TRUE(surface_.StretchFromDC(source_.GetDC(), 1, 2, std::nullopt, std::nullopt, 0, 0));
  ExpectShifted(1, 2);
}

TEST_F(DibBlits, StretchScalesTheSourceRectangleOntoTheSurface) {
  // Two source pixels across, one down, onto all of the 4 x 3 surface.
  ASSERT_TRUE(surface_.StretchFromDC(source_.GetDC(), 0, 0, 2, 1, 0, 0));
  // A 2 x 1 source stretched to 4 x 3 makes each source pixel two columns wide and three rows
  // high: columns 0 and 1 come from source (0, 0), columns 2 and 3 from (1, 0).
  EXPECT_EQ(surface_.GetPixel(0, 2), Color(0, 0));
  EXPECT_EQ(surface_.GetPixel(1, 0), Color(0, 0));
  EXPECT_EQ(surface_.GetPixel(2, 1), Color(1, 0));
  EXPECT_EQ(surface_.GetPixel(3, 2), Color(1, 0));
}

TEST_F(DibBlits, AlphaBlendAtFullStrengthCopies) {
  ASSERT_TRUE(surface_.AlphaBlendFromDC(source_.GetDC(), 2, 2, std::nullopt, std::nullopt, std::nullopt, 0, 0));
  ExpectShifted(2, 2);
}

TEST_F(DibBlits, AlphaBlendWithAConstantAlphaMixes) {
  // Arguments are source x, y, width, height, constant alpha, then destination x, y, width,
  // height; alpha 0 leaves the zero pixel as it was.
  ASSERT_TRUE(surface_.AlphaBlendFromDC(source_.GetDC(), 0, 0, 1, 1, 0, 0, 0, 1, 1));
  EXPECT_EQ(surface_.GetPixel(0, 0), 0u);
  ASSERT_TRUE(surface_.AlphaBlendFromDC(source_.GetDC(), 5, 4, 1, 1, 128, 0, 0, 1, 1));
  const win::COLORREF mixed = surface_.GetPixel(0, 0);
  // Color(5, 4) is RGB(210, 180, 7); blending it at 128 onto the zero pixel gives about half, 105
  // red and 90 green, within one.
  EXPECT_NEAR(win::GetRValue(mixed), win::GetRValue(Color(5, 4)) / 2, 1);
  EXPECT_NEAR(win::GetGValue(mixed), win::GetGValue(Color(5, 4)) / 2, 1);
}

TEST_F(DibBlits, TransparentBlitLeavesTheKeyColourOut) {
  // The plain pattern goes in first at no offset, so a pixel the keyed blit skips keeps a known
  // value.
  ASSERT_TRUE(surface_.CopyFromDC(source_.GetDC(), 0, 0, 0, 0));
  ASSERT_TRUE(source_.SetPixel(1, 1, win::RGB(1, 2, 3)));
  // Source (1, 1) now holds the key and maps to surface (0, 0); every other surface pixel comes
  // from source (x + 1, y + 1).
  ASSERT_TRUE(
      surface_.TransparentBlitFromDC(source_.GetDC(), 1, 1, std::nullopt, std::nullopt, win::RGB(1, 2, 3), 0, 0));
  EXPECT_EQ(surface_.GetPixel(0, 0), Color(0, 0));  // kept: the source pixel was the key
  EXPECT_EQ(surface_.GetPixel(1, 0), Color(2, 1));
  EXPECT_EQ(surface_.GetPixel(3, 2), Color(4, 3));
}

TEST(DibSurface, UpdateLayeredWindowShowsThePerPixelAlpha) {
  const testing::PaintedWindow layered(0, 0, win::WS_POPUP | win::WS_VISIBLE, win::WS_EX_LAYERED);
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(6, 4));
  const SolidBrush halfRed(0x80FF0000);
  const SolidBrush blue(kOpaqueBlue);
  ASSERT_TRUE(surface.FillRectangleI(halfRed.brush, 0, 0, 3, 4));
  ASSERT_TRUE(surface.FillRectangleI(blue.brush, 3, 0, 3, 4));
  // Places a 4 x 4 window at (300, 200) with full constant alpha, read from source (2, 0): window
  // column 0 is the last half-red column, columns 1 to 3 the blue ones.
  ASSERT_TRUE(surface.UpdateLayeredWindow(layered.Get(), 300, 200, 4, 4, 255, 2, 0));
  win::RECT placed{};
  win::GetWindowRect(layered.Get(), &placed);
  EXPECT_EQ(placed, (win::RECT{300, 200, 304, 204}));
  const win::UniqueHbitmap shown(win::display::ComposeWindow(layered.Get()));
  // From source x 2: one half-transparent red column, then blue.
  const win::ARGB translucent = ArgbOf(shown.get(), 0, 1);
  // Alpha lands within one of 0x80, with the colour channels read back as full red.
  EXPECT_NEAR(int(translucent >> 24), 0x80, 1);
  EXPECT_EQ(translucent & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(ArgbOf(shown.get(), 1, 1), kOpaqueBlue);
  EXPECT_EQ(ArgbOf(shown.get(), 3, 3), kOpaqueBlue);
}

TEST(DibSurface, UpdateLayeredWindowScalesByTheConstantAlpha) {
  const testing::PaintedWindow layered(0, 0, win::WS_POPUP | win::WS_VISIBLE, win::WS_EX_LAYERED);
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(2, 2));
  ASSERT_TRUE(surface.Clear(kOpaqueBlue));
  ASSERT_TRUE(surface.UpdateLayeredWindow(layered.Get(), 10, 10, 2, 2, 64));
  const win::UniqueHbitmap shown(win::display::ComposeWindow(layered.Get()));
  // Opaque blue under constant alpha 64 shows alpha 64, within one.
  EXPECT_NEAR(int(ArgbOf(shown.get(), 1, 1) >> 24), 64, 1);
}

TEST(DibSurface, UpdateLayeredWindowRefusesAnOrdinaryWindow) {
  const testing::PaintedWindow ordinary(0, 0);
  GdipDibSurface surface;
  ASSERT_TRUE(surface.Create(2, 2));
  EXPECT_FALSE(surface.UpdateLayeredWindow(ordinary.Get(), 0, 0, 2, 2));
}

}  // namespace
}  // namespace lumbrix
