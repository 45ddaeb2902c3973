/*
 * Checks that a canvas, a bitmap holding an open drawing context on itself, can be drawn on at
 * once after each way of creating it. A failed creation leaves nothing held; a refused context
 * leaves the image but no drawing. The context follows the image through attach, clone, detach and
 * dispose. The tests also cover resolution, a borrowed device context, an encode and decode round
 * trip between canvases, and OpenGL row export. Results are checked with GetPixel and, for
 * resolution, against the platform's own DPI calls on the context.
 */
#include "graphics/GdipCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "graphics/GdipDibSurface.h"
#include "graphics/GdipPen.h"
#include "tests/graphics/CanvasFixture.h"

namespace lumbrix {
namespace {

using testing::kOpaqueBlue;
using testing::kOpaqueRed;
using testing::SolidBrush;

TEST(Canvas, ACreatedCanvasIsABitmapToDrawOn) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(200, 100));
  EXPECT_EQ(canvas.GetWidth(), 200u);
  EXPECT_EQ(canvas.GetHeight(), 100u);
  EXPECT_TRUE(canvas.IsValid());
  EXPECT_NE(canvas.GetGraphicsHandle(), nullptr);
  EXPECT_EQ(canvas.DrawingGraphics(), canvas.GetGraphicsHandle());
  // A new canvas starts fully transparent.
  EXPECT_EQ(canvas.GetPixel(50, 20), 0u);
  GdipPen pen;
  ASSERT_TRUE(pen.Create(kOpaqueRed, 1));
  // A 1-pixel line along y = 20.5 lies exactly on row 20, so rows such as 40 stay untouched.
  ASSERT_TRUE(canvas.DrawLine(pen, 0, 20.5f, 200, 20.5f));
  EXPECT_EQ(canvas.GetPixel(50, 20), kOpaqueRed);
  EXPECT_EQ(canvas.GetPixel(150, 20), kOpaqueRed);
  EXPECT_EQ(canvas.GetPixel(50, 40), 0u);
}

// Every way of making the bitmap opens the context: the canvas can be drawn
// on at once.
struct CreationCase {
  const char* name;
  std::function<bool(GdipCanvas&)> create;
};

std::ostream& operator<<(std::ostream& out, const CreationCase& c) { return out << c.name; }

class CanvasCreation : public ::testing::TestWithParam<CreationCase> {};

TEST_P(CanvasCreation, OpensTheContext) {
  GdipCanvas canvas;
  ASSERT_TRUE(GetParam().create(canvas));
  // The status is Ok straight after a successful creation.
  EXPECT_EQ(LastStatus(), win::Ok);
  EXPECT_TRUE(canvas.IsValid());
  const SolidBrush blue(kOpaqueBlue);
  ASSERT_TRUE(canvas.FillRectangleI(blue.brush, 0, 0, 1, 1));
  EXPECT_EQ(canvas.GetPixel(0, 0), kOpaqueBlue);
  // A second creation replaces image and context.
  ASSERT_TRUE(canvas.Create(3, 3));
  EXPECT_TRUE(canvas.IsValid());
  EXPECT_EQ(canvas.GetPixel(0, 0), 0u);
  EXPECT_TRUE(canvas.FillRectangleI(blue.brush, 2, 2, 1, 1));
}

std::vector<std::uint8_t> RedPng() {
  GdipCanvas source;
  EXPECT_TRUE(source.Create(2, 2));
  EXPECT_TRUE(source.Clear(kOpaqueRed));
  // A 2 x 2 red canvas encoded to bytes. The FromBytes, FromFile and Dispose tests decode it.
  return source.SaveToBytes();
}

// FromScan0 passes no pixel buffer, and the platform provides the pixels.
INSTANTIATE_TEST_SUITE_P(
    EveryWay, CanvasCreation,
    ::testing::Values(
        CreationCase{"Create", [](GdipCanvas& c) { return c.Create(4, 4); }},
        CreationCase{"CreateRgb24", [](GdipCanvas& c) { return c.Create(4, 4, win::PixelFormat24bppRGB); }},
        CreationCase{"FromScan0",
                     [](GdipCanvas& c) { return c.CreateFromScan0(4, 4, 0, win::PixelFormat32bppARGB, nullptr); }},
        CreationCase{"FromBytes", [](GdipCanvas& c) { return c.CreateFromBytes(RedPng()); }},
        CreationCase{"FromFile",
                     [](GdipCanvas& c) {
                       // The process id in the file name keeps runs that share the temp directory
                       // apart.
                       const auto path =
                           std::filesystem::temp_directory_path() / ("canvas-" + std::to_string(::getpid()) + ".png");
                       const std::vector<std::uint8_t> png = RedPng();
                       GdipBitmap bitmap;
                       EXPECT_TRUE(bitmap.CreateFromBytes(png));
                       EXPECT_TRUE(bitmap.SaveToFile(path.string()));
                       const bool made = c.CreateFromFile(path.string());
                       // The file is removed before the result is returned, whether or not
                       // creation succeeded.
                       std::filesystem::remove(path);
                       return made;
                     }},
        CreationCase{"FromHBITMAP",
                     [](GdipCanvas& c) {
                       GdipDibSurface surface;
                       EXPECT_TRUE(surface.Create(4, 4));
                       // The surface is destroyed when this lambda returns, yet the canvas is
                       // drawn on afterwards, so it does not rely on the surface.
                       return c.CreateFromHBITMAP(surface.GetBitmap());
                     }},
        CreationCase{"FromGdiDib",
                     [](GdipCanvas& c) {
                       win::BITMAPINFO dib{};
                       // Width 2 and height 2 at 32 bits per pixel, uncompressed. The positive
                       // height makes the rows bottom-up.
                       dib.bmiHeader = {sizeof(win::BITMAPINFOHEADER), 2, 2, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
                       std::uint32_t bits[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
                       return c.CreateFromGdiDib(&dib, bits);
                     }},
        CreationCase{"FromGraphics",
                     [](GdipCanvas& c) {
                       GdipDibSurface surface;
                       EXPECT_TRUE(surface.Create(4, 4));
                       return c.CreateFromGraphics(4, 4, surface);
                     }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Canvas, AFailedCreationHoldsNeitherImageNorContext) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  const std::vector<std::uint8_t> garbage{1, 2, 3, 4, 5};
  // Five bytes of no known image format fail to decode. The previous 4 x 4 image and its context
  // are gone too.
  EXPECT_FALSE(canvas.CreateFromBytes(garbage));
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(canvas.IsValid());
  EXPECT_EQ(canvas.GetHandle(), nullptr);
  EXPECT_EQ(canvas.GetGraphicsHandle(), nullptr);
  GdipPen pen;
  ASSERT_TRUE(pen.Create(kOpaqueRed, 1));
  // With no context held, drawing fails.
  EXPECT_FALSE(canvas.DrawLine(pen, 0, 0, 3, 3));
}

TEST(Canvas, AContextThePlatformRefusesLeavesTheImageAndTheCreationsStatus) {
  GdipCanvas canvas;
  // The platform opens no context on an indexed bitmap.
  ASSERT_TRUE(canvas.Create(4, 4, win::PixelFormat8bppIndexed));
  EXPECT_EQ(LastStatus(), win::Ok);
  EXPECT_NE(canvas.GetHandle(), nullptr);
  EXPECT_EQ(canvas.GetGraphicsHandle(), nullptr);
  EXPECT_FALSE(canvas.IsValid());
  EXPECT_EQ(canvas.GetWidth(), 4u);
  const SolidBrush blue(kOpaqueBlue);
  EXPECT_FALSE(canvas.FillRectangleI(blue.brush, 0, 0, 1, 1));
}

TEST(Canvas, BytesRoundTripBetweenTwoCanvases) {
  GdipCanvas first;
  ASSERT_TRUE(first.Create(5, 3));
  const SolidBrush red(kOpaqueRed);
  const SolidBrush translucentBlue(0x800000FF);
  ASSERT_TRUE(first.FillRectangleI(red.brush, 0, 0, 2, 3));
  // Half-transparent blue on x 2..3, red on x 0..1, and x 4 left transparent.
  ASSERT_TRUE(first.FillRectangleI(translucentBlue.brush, 2, 0, 2, 3));
  const std::vector<std::uint8_t> bytes = first.SaveToBytes();
  ASSERT_FALSE(bytes.empty());
  GdipCanvas second;
  ASSERT_TRUE(second.CreateFromBytes(bytes));
  ASSERT_TRUE(second.IsValid());
  EXPECT_EQ(second.GetWidth(), 5u);
  EXPECT_EQ(second.GetHeight(), 3u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(second.GetPixel(x, y), first.GetPixel(x, y)) << x << "," << y;
  // The decoded canvas draws too.
  ASSERT_TRUE(second.FillRectangleI(red.brush, 4, 0, 1, 1));
  EXPECT_EQ(second.GetPixel(4, 0), kOpaqueRed);
}

TEST(Canvas, AttachingTheHeldImageKeepsTheContextOpen) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  const win::GpGraphics* context = canvas.GetGraphicsHandle();
  // Attaching the handle the canvas already holds keeps the same context.
  canvas.Attach(canvas.GetHandle());
  EXPECT_EQ(canvas.GetGraphicsHandle(), context);
  const SolidBrush red(kOpaqueRed);
  EXPECT_TRUE(canvas.FillRectangleI(red.brush, 0, 0, 4, 4));
  EXPECT_EQ(canvas.GetPixel(3, 3), kOpaqueRed);
}

TEST(Canvas, ANewImageFromAReplaceOpensAContextOnIt) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  GdipBitmap other;
  ASSERT_TRUE(other.Create(6, 2));
  // The clone replaces the canvas's image: the old one and its context go.
  ASSERT_TRUE(other.Clone(canvas));
  EXPECT_TRUE(canvas.IsValid());
  EXPECT_EQ(canvas.GetWidth(), 6u);
  const SolidBrush red(kOpaqueRed);
  ASSERT_TRUE(canvas.FillRectangleI(red.brush, 5, 1, 1, 1));
  EXPECT_EQ(canvas.GetPixel(5, 1), kOpaqueRed);
  EXPECT_EQ(other.GetPixel(5, 1), 0u);
}

TEST(Canvas, DetachingClosesTheContext) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  GdipBitmap keeper;
  // Hand the image to a bitmap; the canvas no longer draws.
  win::GpImage* image = canvas.HandleAs<win::GpImage>();
  canvas.Attach(nullptr);
  EXPECT_EQ(canvas.GetGraphicsHandle(), nullptr);
  EXPECT_FALSE(canvas.IsValid());
  keeper.Attach(image);
  EXPECT_EQ(keeper.GetWidth(), 4u);
}

TEST(Canvas, DisposeFreesImageAndContextOnce) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.CreateFromBytes(RedPng()));
  // The first Dispose frees both and returns true. A second finds nothing held and returns false.
  EXPECT_TRUE(canvas.Dispose());
  EXPECT_EQ(canvas.GetHandle(), nullptr);
  EXPECT_EQ(canvas.GetGraphicsHandle(), nullptr);
  EXPECT_FALSE(canvas.Dispose());
  EXPECT_FALSE(canvas.IsValid());
}

TEST(Canvas, ResolutionIsTheContexts) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  float dpiX = 0, dpiY = 0;
  ASSERT_EQ(win::GdipGetDpiX(canvas.GetGraphicsHandle(), &dpiX), win::Ok);
  ASSERT_EQ(win::GdipGetDpiY(canvas.GetGraphicsHandle(), &dpiY), win::Ok);
  EXPECT_GT(dpiX, 0.0f);
  // The canvas reports its context's resolution, and 0 when it holds none.
  EXPECT_EQ(canvas.GetHorizontalResolution(), dpiX);
  EXPECT_EQ(canvas.GetVerticalResolution(), dpiY);
  GdipCanvas empty;
  EXPECT_EQ(empty.GetHorizontalResolution(), 0.0f);
}

TEST(Canvas, TheContextLendsADeviceContext) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  // A device context borrowed from the drawing context, handed back by ReleaseDC.
  const win::HDC dc = canvas.GetDC();
  EXPECT_EQ(LastStatus(), win::Ok);
  EXPECT_TRUE(canvas.ReleaseDC(dc));
  GdipCanvas empty;
  // An empty canvas lends nothing, and has nothing to take back.
  EXPECT_EQ(empty.GetDC(), nullptr);
  EXPECT_FALSE(empty.ReleaseDC(nullptr));
}

TEST(Canvas, OpenGlRowsComeFromAnyPixelFormat) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(2, 1));
  ASSERT_TRUE(canvas.SetPixel(0, 0, 0xFF102030));
  ASSERT_TRUE(canvas.SetPixel(1, 0, 0xFF405060));
  // 0xFF102030 becomes the bytes 10 20 30 and 0xFF405060 becomes 40 50 60, with the alpha dropped.
  // The 6 bytes of the row are padded to 8.
  const std::vector<std::uint8_t> rows = canvas.GetPixelBytes("OpenGL");
  // Red, green, blue; the row padded to four bytes.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(rows.begin(), rows.begin() + 6),
            (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
  // The canvas keeps its own image and context.
  EXPECT_TRUE(canvas.IsValid());
  EXPECT_EQ(canvas.GetPixel(1, 0), 0xFF405060u);
}

}  // namespace
}  // namespace lumbrix
