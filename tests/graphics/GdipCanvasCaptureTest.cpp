// Captures read what a window, a device context or the screen shows: a
// window at (100, 80) whose 40 x 30 client area is red on the left half and
// blue on the right.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/GdipCanvas.h"
#include "graphics/GdipDibSurface.h"
#include "tests/graphics/CanvasFixture.h"

namespace lumbrix {
namespace {

using testing::kOpaqueBlue;
using testing::kOpaqueRed;
using testing::PaintedWindow;

// A position in the captured canvas, not in the window or on the screen.
struct ExpectedPixel {
  int x, y;
  win::ARGB color;
};

struct CaptureCase {
  const char* name;
  // Receives the painted window's handle; the device-context and screen cases ignore it.
  std::function<bool(GdipCanvas&, win::HWND)> capture;
  std::uint32_t width, height;
  std::vector<ExpectedPixel> pixels;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const CaptureCase& c) { return out << c.name; }

class Capture : public ::testing::TestWithParam<CaptureCase> {
 protected:
  // A fresh painted window for each test, with its client area placed at screen (100, 80).
  PaintedWindow window_{100, 80};
};

TEST_P(Capture, HoldsWhatTheSourceShowsOpaque) {
  const CaptureCase& c = GetParam();
  GdipCanvas canvas;
  ASSERT_TRUE(c.capture(canvas, window_.Get()));
  EXPECT_TRUE(canvas.IsValid());
  EXPECT_EQ(canvas.GetWidth(), c.width);
  EXPECT_EQ(canvas.GetHeight(), c.height);
  // Streams the coordinates so a failing pixel names itself.
  for (const ExpectedPixel& p : c.pixels) EXPECT_EQ(canvas.GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

// A DIB surface showing the window's picture, for the device-context case.
bool CaptureOfAMemoryDC(GdipCanvas& canvas, int x, int y, int width, int height, std::optional<int> toWidth,
                        std::optional<int> toHeight) {
  // Paints the window's picture into a 40 x 30 surface: red on x 0..19 and blue on x 20..39. The
  // surface's DC is then captured with the given source rectangle and optional target size.
  GdipDibSurface surface;
  EXPECT_TRUE(surface.Create(40, 30));
  const testing::SolidBrush red(kOpaqueRed);
  const testing::SolidBrush blue(kOpaqueBlue);
  EXPECT_TRUE(surface.FillRectangleI(red.brush, 0, 0, 20, 30));
  EXPECT_TRUE(surface.FillRectangleI(blue.brush, 20, 0, 20, 30));
  const bool captured = canvas.CaptureDC(surface.GetDC(), x, y, width, height, toWidth, toHeight);
  EXPECT_TRUE(surface.IsValid());  // the DC stays the caller's
  return captured;
}

// Worked cases: a 10 x 10 part from (15, 5) has source x 19 at canvas x 4, which is red, and
// source x 20 at canvas x 5, which is blue. A width of nullopt from x 30 keeps the client width of
// 40, so canvas x 0..9 show source 30..39, which are blue, and canvas x 10 onward lies past the
// client area. A width of 80 doubles across but keeps a height of 30, so red ends at canvas x 39.
INSTANTIATE_TEST_SUITE_P(
    Sources, Capture,
    ::testing::Values(
        CaptureCase{"ClientAreaAtItsOwnSize",
                    [](GdipCanvas& c, win::HWND w) { return c.CaptureWindow(w, 0, 0); },
                    40,
                    30,
                    {{0, 0, kOpaqueRed}, {19, 29, kOpaqueRed}, {20, 0, kOpaqueBlue}, {39, 29, kOpaqueBlue}}},
        CaptureCase{"PartOfTheClientArea",
                    [](GdipCanvas& c, win::HWND w) { return c.CaptureWindow(w, 15, 5, 10, 10); },
                    10,
                    10,
                    {{4, 0, kOpaqueRed}, {5, 9, kOpaqueBlue}}},
        // Beyond the client area there is nothing to copy: black.
        CaptureCase{"AMissingWidthIsTheClientWidthFromAnyOffset",
                    [](GdipCanvas& c, win::HWND w) { return c.CaptureWindow(w, 30, 0, std::nullopt, 5); },
                    40,
                    5,
                    {{0, 0, kOpaqueBlue}, {9, 4, kOpaqueBlue}, {10, 0, testing::kOpaqueBlack}}},
        CaptureCase{"ScaledToHalf",
                    [](GdipCanvas& c, win::HWND w) {
                      // nullopt takes the client size; false captures the client area only; 20 x
                      // 15 halves both axes, so red covers canvas x 0..9.
                      return c.CaptureWindow(w, 0, 0, std::nullopt, std::nullopt, false, 20, 15);
                    },
                    20,
                    15,
                    {{0, 0, kOpaqueRed}, {9, 14, kOpaqueRed}, {10, 0, kOpaqueBlue}, {19, 14, kOpaqueBlue}}},
        CaptureCase{
            "ScaledUpAcrossOnly",
            [](GdipCanvas& c, win::HWND w) { return c.CaptureWindow(w, 0, 0, std::nullopt, std::nullopt, false, 80); },
            80,
            30,
            {{39, 29, kOpaqueRed}, {40, 0, kOpaqueBlue}}},
        CaptureCase{"DestinationSizesZeroGiveOnePixel",
                    [](GdipCanvas& c, win::HWND w) {
                      // A target size of zero or less is raised to 1 x 1.
                      return c.CaptureWindow(w, 0, 0, std::nullopt, std::nullopt, false, 0, 0);
                    },
                    1,
                    1,
                    {}},
        CaptureCase{"NegativeDestinationSizesGiveOnePixel",
                    [](GdipCanvas& c, win::HWND w) { return c.CaptureWindow(w, 30, 0, 10, 10, false, -4, -1); },
                    1,
                    1,
                    {{0, 0, kOpaqueBlue}}},
        CaptureCase{
            "WholeWindowOfAFramelessWindow",
            [](GdipCanvas& c, win::HWND w) { return c.CaptureWindow(w, 0, 0, std::nullopt, std::nullopt, true); },
            40,
            30,
            {{0, 0, kOpaqueRed}, {39, 29, kOpaqueBlue}}},
        CaptureCase{
            "MemoryDC",
            [](GdipCanvas& c, win::HWND) { return CaptureOfAMemoryDC(c, 10, 0, 20, 30, std::nullopt, std::nullopt); },
            20,
            30,
            {{9, 0, kOpaqueRed}, {10, 29, kOpaqueBlue}}},
        CaptureCase{"MemoryDCScaled",
                    [](GdipCanvas& c, win::HWND) { return CaptureOfAMemoryDC(c, 0, 0, 40, 30, 4, 3); },
                    4,
                    3,
                    {{1, 2, kOpaqueRed}, {2, 0, kOpaqueBlue}}},
        CaptureCase{"ScreenRectangleOverTheWindow",
                    [](GdipCanvas& c, win::HWND) { return c.CaptureScreen(100, 80, 40, 30); },
                    40,
                    30,
                    {{0, 0, kOpaqueRed}, {19, 29, kOpaqueRed}, {20, 0, kOpaqueBlue}, {39, 29, kOpaqueBlue}}},
        CaptureCase{"ScreenRectangleScaled",
                    [](GdipCanvas& c, win::HWND) { return c.CaptureScreen(100, 80, 40, 30, 4, 3); },
                    4,
                    3,
                    {{0, 0, kOpaqueRed}, {1, 2, kOpaqueRed}, {2, 0, kOpaqueBlue}, {3, 2, kOpaqueBlue}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CaptureScreen, WithoutSizesTakesTheWholeScreen) {
  const PaintedWindow window(100, 80);
  GdipCanvas canvas;
  // With no sizes given, the canvas matches the screen metrics.
  ASSERT_TRUE(canvas.CaptureScreen());
  EXPECT_EQ(canvas.GetWidth(), std::uint32_t(win::GetSystemMetrics(win::SM_CXSCREEN)));
  EXPECT_EQ(canvas.GetHeight(), std::uint32_t(win::GetSystemMetrics(win::SM_CYSCREEN)));
  // Screen (105, 85) is client (5, 5), which is red, and screen (135, 105) is client (35, 25),
  // which is blue.
  EXPECT_EQ(canvas.GetPixel(105, 85), kOpaqueRed);
  EXPECT_EQ(canvas.GetPixel(135, 105), kOpaqueBlue);
  // Outside the window the desktop shows, opaque.
  EXPECT_EQ(canvas.GetPixel(50, 50) >> 24, 0xFFu);
}

TEST(CaptureScreen, ShowsTheWindowOnTop) {
  const PaintedWindow below(100, 80);
  // Its red half covers the blue half of the window below.
  const PaintedWindow above(120, 80);
  GdipCanvas canvas;
  // Canvas x is screen x minus 100: x 19 is the lower window's red, x 20..39 are the upper
  // window's red, and x 40 is its blue.
  ASSERT_TRUE(canvas.CaptureScreen(100, 80, 60, 30));
  EXPECT_EQ(canvas.GetPixel(19, 10), kOpaqueRed);
  EXPECT_EQ(canvas.GetPixel(20, 10), kOpaqueRed);
  EXPECT_EQ(canvas.GetPixel(39, 10), kOpaqueRed);
  EXPECT_EQ(canvas.GetPixel(40, 10), kOpaqueBlue);
}

TEST(CaptureWindow, TheWholeWindowHasItsOuterSize) {
  // An overlapped window has a frame, so its outer size exceeds the 40 x 30 client area.
  const PaintedWindow window(100, 80, win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE);
  win::RECT outer{};
  ASSERT_TRUE(win::GetWindowRect(window.Get(), &outer));
  GdipCanvas canvas;
  // true captures the whole window, frame included, at the outer size from GetWindowRect.
  ASSERT_TRUE(canvas.CaptureWindow(window.Get(), 0, 0, std::nullopt, std::nullopt, true));
  EXPECT_EQ(canvas.GetWidth(), std::uint32_t(outer.right - outer.left));
  EXPECT_EQ(canvas.GetHeight(), std::uint32_t(outer.bottom - outer.top));
  EXPECT_GT(canvas.GetWidth(), 40u);
}

TEST(CaptureWindow, ANoLongerExistingWindowCapturesNothing) {
  win::HWND gone = nullptr;
  {
    // The window is destroyed at the end of this block, so `gone` names a window that no longer
    // exists.
    const PaintedWindow window(100, 80);
    gone = window.Get();
  }
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(2, 2));
  EXPECT_FALSE(canvas.CaptureWindow(gone, 0, 0));
  // The form with a given size fails the same way, with GenericError.
  EXPECT_FALSE(canvas.CaptureWindow(gone, 0, 0, 10, 10));
  EXPECT_EQ(LastStatus(), win::GenericError);
  // A failed capture leaves the canvas as it was.
  EXPECT_TRUE(canvas.IsValid());
  EXPECT_EQ(canvas.GetWidth(), 2u);
}

}  // namespace
}  // namespace lumbrix
