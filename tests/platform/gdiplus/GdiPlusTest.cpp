/*
 * Drives the GDI+ flat calls against the platform's own GDI objects: drawing through a clipped DC
 * into a DIB, a PNG round trip through HGLOBAL-backed streams, HBITMAP and HRGN conversions in
 * both directions, the libgdiplus differences kept as expectations, and the owning handle
 * wrappers. The GdiPlusTest fixture starts GDI+ once for the suite. The tests use the test-support
 * Dib as a pixel target and read its pixels back with At or GetPixel. Most objects a test makes
 * are released in it, through their matching delete, dispose or release call or by a handle
 * wrapper leaving scope.
 */
#include "platform/gdiplus/GdiPlus.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/GlobalMemory.h"
#include "tests/support/Dib.h"

namespace win {
namespace {

class GdiPlusTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so every test finds GDI+ started.
  static void SetUpTestSuite() {
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
  }
  static inline ULONG_PTR token_ = 0;
};

using Dib = lumbrix::testing::Dib;

// ASSERT_EQ inside a void helper returns from Fill only, so a failed brush creation skips the fill
// but not the rest of the test.
void Fill(GpGraphics* g, ARGB color, REAL x, REAL y, REAL w, REAL h) {
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(color, &brush), Ok);
  EXPECT_EQ(GdipFillRectangle(g, reinterpret_cast<GpBrush*>(brush), x, y, w, h), Ok);
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
}

TEST_F(GdiPlusTest, DrawingThroughADcLandsInItsPixelsPremultipliedAndClipped) {
  Dib dib(8, 8);
  // The clip covers columns 0 to 3 of the 8-pixel-wide DIB; x = 4 lies outside since the right
  // edge is exclusive.
  HRGN left = CreateRectRgn(0, 0, 4, 8);
  SelectClipRgn(dib.dc, left);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, &g), Ok);
  Fill(g, 0x80FF0000u, 0, 0, 8, 8);  // half-transparent red
  HDC back = nullptr;
  // GdipGetDC must give back the DC the graphics was made from, and it is released before the
  // graphics is deleted.
  EXPECT_EQ(GdipGetDC(g, &back), Ok);
  EXPECT_EQ(back, dib.dc);
  EXPECT_EQ(GdipReleaseDC(g, back), Ok);
  ASSERT_EQ(GdipDeleteGraphics(g), Ok);
  // Premultiplying red 0xFF by alpha 0x80 gives 0xFF * 0x80 / 0xFF = 0x80, so the stored pixel is
  // 0x80800000.
  EXPECT_EQ(dib.At(0, 0), 0x80800000u);  // premultiplied: 0x80 of red
  EXPECT_EQ(dib.At(3, 7), 0x80800000u);
  EXPECT_EQ(dib.At(4, 0), 0u);  // outside the DC's clip
  // GetPixel reports the stored, premultiplied red component 0x80, which is 128.
  EXPECT_EQ(GetPixel(dib.dc, 1, 1), RGB(128, 0, 0));
  DeleteObject(left);
  // A handle value that is not a DC is refused.
  EXPECT_EQ(GdipCreateFromHDC(reinterpret_cast<HDC>(0x999), &g), InvalidParameter);
}

TEST_F(GdiPlusTest, PngRoundTripsThroughGlobalMemoryStreams) {
  GpBitmap* original = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(5, 3, 0, PixelFormat32bppARGB, nullptr, &original), Ok);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) GdipBitmapSetPixel(original, x, y, 0xFF000000u | ARGB(x * 40) << 16 | ARGB(y * 80));

  IStream* out = nullptr;
  // With a null HGLOBAL and TRUE the stream allocates its own block and frees it on Release.
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &out), S_OK);
  ASSERT_EQ(GdipSaveImageToStream(reinterpret_cast<GpImage*>(original), out, &PngEncoderClsid, nullptr), Ok);
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(out, &block);
  ASSERT_GT(GlobalSize(block), 8u);
  EXPECT_EQ(std::memcmp(GlobalLock(block), "\x89PNG", 4), 0);
  GlobalUnlock(block);

  // A fresh stream over a copy of the bytes, which does not free them.
  const SIZE_T size = GlobalSize(block);
  // The bytes are copied before out->Release(), since that Release frees block; the copy is freed
  // by hand after in is released, because in was made with FALSE.
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(copy), GlobalLock(block), size);
  GlobalUnlock(copy);
  GlobalUnlock(block);
  out->Release();
  IStream* in = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(copy, FALSE, &in), S_OK);
  GpBitmap* loaded = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromStream(in, &loaded), Ok);
  UINT w = 0, h = 0;
  GdipGetImageWidth(reinterpret_cast<GpImage*>(loaded), &w);
  GdipGetImageHeight(reinterpret_cast<GpImage*>(loaded), &h);
  EXPECT_EQ(w, 5u);
  EXPECT_EQ(h, 3u);
  ARGB pixel = 0;
  GdipBitmapGetPixel(loaded, 4, 2, &pixel);
  EXPECT_EQ(pixel, 0xFFA000A0u);
  GdipDisposeImage(reinterpret_cast<GpImage*>(loaded));
  GdipDisposeImage(reinterpret_cast<GpImage*>(original));
  in->Release();
  GlobalFree(copy);

  IStream* junk = nullptr;
  // 16 bytes from a fresh block form no picture; TRUE hands the block to the stream, which frees
  // it on Release.
  HGLOBAL junkBlock = GlobalAlloc(GMEM_MOVEABLE, 16);
  CreateStreamOnHGlobal(junkBlock, TRUE, &junk);
  GpBitmap* none = nullptr;
  EXPECT_NE(GdipCreateBitmapFromStream(junk, &none), Ok);
  junk->Release();
}

TEST_F(GdiPlusTest, BitmapHandlesConvertBothWaysKeepingPixels) {
  Dib dib(4, 2);
  // Indices 0 and 7 are the first and last of the 4 x 2 = 8 pixels; 0x80402010 has no component
  // above its alpha, so it is a valid premultiplied value that must come back unchanged.
  dib.bits[0] = 0xFF112233u;
  dib.bits[7] = 0x80402010u;
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(dib.bitmap, nullptr, &bitmap), Ok);
  PixelFormat format = 0;
  GdipGetImagePixelFormat(bitmap, &format);
  EXPECT_EQ(format, PixelFormat32bppPARGB);  // the alpha kept, premultiplied
  HBITMAP back = nullptr;
  // The last argument is the background colour, here 0.
  ASSERT_EQ(GdipCreateHBITMAPFromBitmap(bitmap, &back, 0), Ok);
  BITMAP record{};
  // The pixel checks read through bmBits, which GetObject fills only for a DIB section, so they
  // need the returned HBITMAP to be one.
  GetObjectA(back, sizeof record, &record);
  EXPECT_EQ(record.bmWidth, 4);
  const auto* pixels = static_cast<const std::uint32_t*>(record.bmBits);
  EXPECT_EQ(pixels[0], 0xFF112233u);
  EXPECT_EQ(pixels[7], 0x80402010u);
  DeleteObject(back);
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
}

TEST_F(GdiPlusTest, RegionsConvertBothWays) {
  HRGN source = CreateRectRgn(0, 0, 10, 5);
  HRGN second = CreateRectRgn(20, 20, 30, 25);
  // ORing two disjoint rectangles gives a region that GetRgnBox reports as COMPLEXREGION.
  CombineRgn(source, source, second, RGN_OR);
  GpRegion* region = nullptr;
  ASSERT_EQ(GdipCreateRegionHrgn(source, &region), Ok);
  HRGN back = nullptr;
  ASSERT_EQ(GdipGetRegionHRgn(region, nullptr, &back), Ok);
  RECT box;
  EXPECT_EQ(GetRgnBox(back, &box), COMPLEXREGION);
  // The box spans both rectangles; (25, 22) lies in the second and (15, 10) in the gap between
  // them.
  EXPECT_EQ(box, (RECT{0, 0, 30, 25}));
  EXPECT_TRUE(PtInRegion(back, 25, 22));
  EXPECT_FALSE(PtInRegion(back, 15, 10));
  GdipDeleteRegion(region);
  for (HRGN r : {source, second, back}) DeleteObject(r);
}

// A region of 1024 squares and a cross over them (rectangles of several
// bands that touch) comes over point for point.
TEST_F(GdiPlusTest, ARegionOfManyRectanglesConvertsPointForPoint) {
  HRGN source = CreateRectRgn(0, 0, 0, 0);
  for (int i = 0; i < 1024; ++i) {
    // 32 squares per row, 3 pixels apart and 2 wide, so i = 33 gives the square at (3, 3); the
    // grid covers 0 to 95 on both axes with one-pixel gaps.
    const int x = (i % 32) * 3, y = (i / 32) * 3;
    HRGN square = CreateRectRgn(x, y, x + 2, y + 2);
    CombineRgn(source, source, square, RGN_OR);
    DeleteObject(square);
  }
  HRGN across = CreateRectRgn(10, 40, 90, 43), down = CreateRectRgn(40, 10, 44, 90);
  // Xor with the horizontal band flips squares and gaps along rows 40 to 42, then the vertical
  // band is added with Or.
  CombineRgn(source, source, across, RGN_XOR);
  CombineRgn(source, source, down, RGN_OR);
  GpRegion* region = nullptr;
  ASSERT_EQ(GdipCreateRegionHrgn(source, &region), Ok);
  int wrong = 0;
  // Sampling runs from -1 to 97 so the row and column outside the grid are checked too; the GDI+
  // point is the pixel centre (x + 0.5, y + 0.5), compared with GDI's integer pixel test.
  for (int y = -1; y < 98; ++y)
    for (int x = -1; x < 98; ++x) {
      BOOL visible = FALSE;
      ASSERT_EQ(GdipIsVisibleRegionPoint(region, x + 0.5f, y + 0.5f, nullptr, &visible), Ok);
      wrong += (visible != FALSE) != (PtInRegion(source, x, y) != FALSE) ? 1 : 0;
    }
  EXPECT_EQ(wrong, 0);
  GdipDeleteRegion(region);
  for (HRGN r : {source, across, down}) DeleteObject(r);
}

// Where libgdiplus answers differently from Windows; each is listed in
// docs/platform-gaps.md.
TEST_F(GdiPlusTest, PlatformGapsArePinnedDown) {
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(reinterpret_cast<GpImage*>(bitmap), &g), Ok);
  HDC dc = reinterpret_cast<HDC>(0x1);
  EXPECT_EQ(GdipGetDC(g, &dc), Ok);
  EXPECT_EQ(GetObjectType(dc), 0u);  // not a DC of the platform; Windows gives one on the bitmap
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  GdipDeleteGraphics(g);
  UINT frames = 99;
  EXPECT_EQ(GdipImageGetFrameCount(reinterpret_cast<GpImage*>(bitmap), &FrameDimensionTime, &frames), Win32Error);
  EXPECT_EQ(frames, 99u);  // left as it was
  GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
}

TEST_F(GdiPlusTest, OwningHandlesTakeOutParametersAndReleaseWithTheirDeleteCall) {
  Dib dib(4, 4);
  {
    // The inner scope ends the graphics and brush handles, releasing them through their delete
    // calls before the DIB is read.
    UniqueGpGraphics graphics;
    ASSERT_EQ(GdipCreateFromHDC(dib.dc, graphics.put()), Ok);
    UniqueGpSolidFill brush;
    ASSERT_EQ(GdipCreateSolidFill(0xFF0000FFu, brush.put()), Ok);
    EXPECT_EQ(GdipFillRectangle(graphics.get(), reinterpret_cast<GpBrush*>(brush.get()), 0, 0, 4, 4), Ok);
  }  // the graphics went, so the drawing reached the DC
  EXPECT_EQ(dib.At(1, 1), 0xFF0000FFu);
  UniqueGpImage image;
  // put_as lets the bitmap create write into a handle of the image type.
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppPARGB, nullptr, image.put_as<GpBitmap*>()), Ok);
  UINT width = 0;
  EXPECT_EQ(GdipGetImageWidth(image.get(), &width), Ok);
  EXPECT_EQ(width, 2u);
  // The slot is handed out again only after the first image went.
  ASSERT_EQ(GdipCreateBitmapFromScan0(3, 3, 0, PixelFormat32bppPARGB, nullptr, image.put_as<GpBitmap*>()), Ok);
  EXPECT_EQ(GdipGetImageWidth(image.get(), &width), Ok);
  EXPECT_EQ(width, 3u);
}

}  // namespace
}  // namespace win
