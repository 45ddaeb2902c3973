// How bitmaps are made and their pixel-level work, on real bitmaps.
#include "graphics/GdipBitmap.h"

#include <gtest/gtest.h>

#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/user/ResourceTable.h"
#include "tests/graphics/Pictures.h"
#include "tests/support/Dib.h"

namespace lumbrix {
namespace {

using testing::Paint;

// A bitmap that shows whether it still holds its source memory.
class ObservedBitmap : public GdipBitmap {
 public:
  // True while the bitmap still holds the stream it was decoded from.
  bool HoldsSourceMemory() { return SourceStream().GetStream() != nullptr; }
};

// Gives CreateFromBytes real encoded image bytes, so that the wrapper ends up holding source
// memory.
std::vector<std::uint8_t> PngOf(int w, int h, win::ARGB color) {
  GdipBitmap bitmap;
  Paint(bitmap, w, h, [color](int, int) { return color; });
  return bitmap.SaveToBytes();
}

TEST(BitmapCreate, BlankDefaultsTo32BitArgbAndScan0UsesTheCallersPixels) {
  GdipBitmap blank;
  ASSERT_TRUE(blank.Create(5, 4));
  EXPECT_EQ(blank.GetPixelFormat(), std::uint32_t(win::PixelFormat32bppARGB));
  // A new blank bitmap starts as 0, which is transparent black.
  EXPECT_EQ(blank.GetPixel(4, 3), 0u);

  // Stride 8 is 2 pixels × 4 bytes. Row 2 is {0x80FFFFFF, 0xFF0A0B0C}, so pixel (1, 2) is the
  // sixth value.
  std::uint32_t pixels[2 * 3] = {0xFF010203u, 0xFF040506u, 0, 0, 0x80FFFFFFu, 0xFF0A0B0Cu};
  GdipBitmap scan;
  ASSERT_TRUE(scan.CreateFromScan0(2, 3, 8, win::PixelFormat32bppARGB, reinterpret_cast<std::uint8_t*>(pixels)));
  EXPECT_EQ(scan.GetPixel(1, 0), 0xFF040506u);
  EXPECT_EQ(scan.GetPixel(1, 2), 0xFF0A0B0Cu);
}

TEST(BitmapCreate, FortyEightBitPixelsAreNotOfferedHere) {
  GdipBitmap bitmap;
  // 48-bit pixels fail with NotImplemented while 24-bit ones work.
  EXPECT_FALSE(bitmap.Create(2, 2, win::PixelFormat48bppRGB));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  EXPECT_TRUE(bitmap.Create(2, 2, win::PixelFormat24bppRGB));
}

TEST(BitmapCreate, ACreateOnAFullWrapperReleasesTheOldImageEvenWhenItFails) {
  ObservedBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateFromBytes(PngOf(3, 3, 0xFF112233u)));
  ASSERT_TRUE(bitmap.HoldsSourceMemory());
  // A zero width fails, but the old image and its source memory are released first, which leaves
  // the wrapper empty.
  EXPECT_FALSE(bitmap.Create(0, 5));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(bitmap.IsValid());
  EXPECT_FALSE(bitmap.HoldsSourceMemory());
}

TEST(BitmapCreate, BytesThatAreNoImageLeaveNothingHeld) {
  ObservedBitmap bitmap;
  const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_FALSE(bitmap.CreateFromBytes(junk));
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(bitmap.IsValid());
  EXPECT_FALSE(bitmap.HoldsSourceMemory());
  // Empty input fails too.
  EXPECT_FALSE(bitmap.CreateFromBytes({}));
  EXPECT_FALSE(bitmap.IsValid());
}

TEST(BitmapCreate, AMissingFileFails) {
  GdipBitmap bitmap;
  EXPECT_FALSE(bitmap.CreateFromFile("/nonexistent/picture.png"));
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(bitmap.IsValid());
}

TEST(BitmapCreate, FromGdiObjectsKeepsTheirPixels) {
  lumbrix::testing::Dib dib(3, 2);
  dib.Fill(0xFF204060u);
  GdipBitmap fromHbitmap;
  ASSERT_TRUE(fromHbitmap.CreateFromHBITMAP(dib.bitmap));
  EXPECT_EQ(fromHbitmap.GetWidth(), 3u);
  // Alpha is masked off, so only the colour channels are compared.
  EXPECT_EQ(fromHbitmap.GetPixel(2, 1) & 0xFFFFFFu, 0x204060u);

  win::BITMAPINFO info{};
  // A positive height makes a bottom-up DIB: the first row in memory is the bottom row. So red
  // shows at y = 1 and green at y = 0.
  info.bmiHeader = {sizeof(win::BITMAPINFOHEADER), 2, 2, 1, 32, win::BI_RGB, 0, 0, 0, 0, 0};
  std::uint32_t bits[4] = {0x00FF0000u, 0x00FF0000u, 0x0000FF00u, 0x0000FF00u};  // bottom row first
  GdipBitmap fromDib;
  ASSERT_TRUE(fromDib.CreateFromGdiDib(&info, bits));
  EXPECT_EQ(fromDib.GetPixel(0, 1) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(fromDib.GetPixel(0, 0) & 0xFFFFFFu, 0x00FF00u);

  // And back: the caller owns the bitmap handle it is given.
  win::HBITMAP back = fromHbitmap.GetHBITMAP();
  ASSERT_NE(back, nullptr);
  GdipBitmap again;
  ASSERT_TRUE(again.CreateFromHBITMAP(back));
  EXPECT_EQ(again.GetPixel(0, 0) & 0xFFFFFFu, 0x204060u);
  win::DeleteObject(back);
}

TEST(BitmapCreate, FromAGraphicsContextTakesItsSize) {
  GdipBitmap canvas;
  ASSERT_TRUE(canvas.Create(4, 4));
  win::UniqueGpGraphics graphics;
  ASSERT_EQ(win::GdipGetImageGraphicsContext(static_cast<win::GpImage*>(canvas.GetHandle()), graphics.put()), win::Ok);
  GdipObject surface;  // stands for a drawing-surface wrapper over the context
  surface.Attach(graphics.get());
  GdipBitmap bitmap;
  // The new bitmap is 7 × 3, whatever size the context's own 4 × 4 image has. Once the context is
  // detached, creating fails with InvalidParameter.
  ASSERT_TRUE(bitmap.CreateFromGraphics(7, 3, surface));
  EXPECT_EQ(bitmap.GetWidth(), 7u);
  surface.Attach(nullptr);
  EXPECT_FALSE(bitmap.CreateFromGraphics(7, 3, surface));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

TEST(BitmapCreate, IconsAndResourcesAnswerWhatThePlatformHas) {
  GdipBitmap bitmap;
  // Only the status is checked here, not the return value.
  bitmap.CreateFromHICON(nullptr);
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(bitmap.CreateFromResource(nullptr, "PICTURE"));
  EXPECT_FALSE(bitmap.CreateFromResource(nullptr, std::uint16_t(129)));
  EXPECT_FALSE(bitmap.IsValid());
  EXPECT_EQ(bitmap.GetHICON(), nullptr);
  // GetHICON on an empty bitmap returns null and sets InvalidParameter.
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  // An icon handle is given only with Ok, and is then the caller's.
  ASSERT_TRUE(bitmap.Create(2, 2));
  const win::HICON icon = bitmap.GetHICON();
  // The icon is non-null exactly when the status is Ok, and it is destroyed here because it
  // belongs to the caller.
  EXPECT_EQ(icon != nullptr, LastStatus() == win::Ok);
  if (icon != nullptr) win::DestroyIcon(icon);
}

TEST(BitmapCreate, AnIconAndAResourceBecomeBitmapsOfTheirPicture) {
  GdipBitmap source;
  ASSERT_TRUE(source.Create(5, 3));
  ASSERT_TRUE(source.SetPixel(4, 2, 0xFF204080u));
  const win::HICON icon = source.GetHICON();
  ASSERT_NE(icon, nullptr);
  GdipBitmap fromIcon;
  ASSERT_TRUE(fromIcon.CreateFromHICON(icon));
  win::DestroyIcon(icon);
  EXPECT_EQ(fromIcon.GetWidth(), 5u);
  EXPECT_EQ(fromIcon.GetHeight(), 3u);
  EXPECT_EQ(fromIcon.GetPixel(4, 2), 0xFF204080u);

  std::vector<std::uint8_t> png = source.SaveToBytes();
  ASSERT_FALSE(png.empty());
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  // Both entries carry the encoded picture, one under the number 12 and one under the name
  // "PICTURE". The lookup by "picture" in lower case must find the named entry.
  const win::ResourceEntry table[] = {{win::MAKEINTRESOURCEA(12), win::IMAGE_ICON, bytes},
                                      {"PICTURE", win::IMAGE_ICON, bytes}};
  ASSERT_TRUE(win::SetModuleResources(table));
  GdipBitmap byName, byNumber;
  EXPECT_TRUE(byName.CreateFromResource(win::GetModuleHandleA(nullptr), "picture"));
  EXPECT_TRUE(byNumber.CreateFromResource(win::GetModuleHandleA(nullptr), std::uint16_t(12)));
  EXPECT_EQ(byName.GetPixel(4, 2), 0xFF204080u);
  EXPECT_EQ(byNumber.GetWidth(), 5u);
  // Empties the table so that later tests find no resources.
  win::SetModuleResources({});
}

TEST(BitmapDispose, IsFalseWhenEmptyAndReadsAfterItFail) {
  GdipBitmap bitmap;
  // Dispose reports whether there was an image to release. After it, reads return 0 with
  // InvalidParameter.
  EXPECT_FALSE(bitmap.Dispose());
  ASSERT_TRUE(bitmap.Create(2, 2));
  EXPECT_TRUE(bitmap.Dispose());
  EXPECT_EQ(bitmap.GetWidth(), 0u);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(bitmap.Dispose());
}

TEST(BitmapPixels, ReadAndWriteWithTheirStatuses) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(3, 3));
  EXPECT_TRUE(bitmap.SetPixel(2, 1, 0x80336699u));
  EXPECT_EQ(bitmap.GetPixel(2, 1), 0x80336699u);
  // Column 3 is just past the right edge of a 3-wide bitmap, so the read returns 0 with
  // InvalidParameter. A negative x fails to write.
  EXPECT_EQ(bitmap.GetPixel(3, 0), 0u);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(bitmap.SetPixel(-1, 0, 0xFFFFFFFFu));
}

TEST(BitmapPixels, LockedBitsWriteThroughToTheImage) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(4, 2));
  win::BitmapData data{};
  // Locks the whole 4 × 2 area for writing. Scan0 points at row 0, so row[2] is pixel (2, 0), and
  // the write shows only after UnlockBits.
  ASSERT_TRUE(bitmap.LockBits({0, 0, 4, 2}, win::ImageLockModeWrite, win::PixelFormat32bppARGB, data));
  EXPECT_EQ(data.Width, 4u);
  auto* row = static_cast<std::uint32_t*>(data.Scan0);
  row[2] = 0xFF00FF00u;
  ASSERT_TRUE(bitmap.UnlockBits(data));
  EXPECT_EQ(bitmap.GetPixel(2, 0), 0xFF00FF00u);
  // An area starting at x = 3 with width 2 runs past the 4-pixel width, so the lock fails.
  EXPECT_FALSE(bitmap.LockBits({3, 0, 2, 2}, win::ImageLockModeRead, win::PixelFormat32bppARGB, data));
}

TEST(BitmapPixels, ResolutionIsSetAndRead) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(2, 2));
  ASSERT_TRUE(bitmap.SetResolution(150, 72));
  EXPECT_FLOAT_EQ(bitmap.GetHorizontalResolution(), 150);
  EXPECT_FLOAT_EQ(bitmap.GetVerticalResolution(), 72);
  // A zero resolution is refused.
  EXPECT_FALSE(bitmap.SetResolution(0, 72));
}

// A 4 × 4 picture whose pixel (x, y) names its place.
win::ARGB Place(int x, int y) { return 0xFF000000u | win::ARGB(x) << 16 | win::ARGB(y) << 8; }

TEST(BitmapCloneArea, CopiesTheAreaIntoTheTargetReleasingItsImage) {
  GdipBitmap source;
  Paint(source, 4, 4, Place);
  ObservedBitmap target;
  ASSERT_TRUE(target.CreateFromBytes(PngOf(2, 2, 0xFFFFFFFFu)));

  // The area {x 1, y 2, width 2, height 2} maps target (0, 0) to source (1, 2) and target (1, 1)
  // to source (2, 3). The target's decoded image and its source memory are let go.
  ASSERT_TRUE(source.CloneAreaI({1, 2, 2, 2}, win::PixelFormat32bppARGB, target));
  EXPECT_FALSE(target.HoldsSourceMemory());
  EXPECT_EQ(target.GetWidth(), 2u);
  EXPECT_EQ(target.GetPixel(0, 0), Place(1, 2));
  EXPECT_EQ(target.GetPixel(1, 1), Place(2, 3));

  // The float form works the same way: with area x 2, y 0, width 2, height 1, target (1, 0) is
  // source (3, 0).
  ASSERT_TRUE(source.CloneArea({2, 0, 2, 1}, win::PixelFormat32bppARGB, target));
  EXPECT_EQ(target.GetPixel(1, 0), Place(3, 0));
}

TEST(BitmapCloneArea, AnAreaOutsideTheImageLeavesTheTargetAlone) {
  GdipBitmap source;
  Paint(source, 4, 4, Place);
  GdipBitmap target;
  ASSERT_TRUE(target.Create(1, 1));
  const GdipHandle old = target.GetHandle();
  // The area {3, 3, 2, 2} reaches past the 4-pixel edges, so the call fails and the target keeps
  // its old handle.
  EXPECT_FALSE(source.CloneAreaI({3, 3, 2, 2}, win::PixelFormat32bppARGB, target));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(target.GetHandle(), old);
}

struct Visibility {
  const char* name;
  int x, y;
  bool visible;
};

class PixelVisibility : public ::testing::TestWithParam<Visibility> {};

TEST_P(PixelVisibility, FollowsAlphaInsideAndIsFalseOutside) {
  GdipBitmap bitmap;
  // Left column clear, middle half-transparent, right opaque.
  Paint(bitmap, 3, 2, [](int x, int) { return x == 0 ? 0x00FFFFFFu : x == 1 ? 0x01000000u : 0xFF000000u; });
  EXPECT_EQ(bitmap.IsPixelVisible(GetParam().x, GetParam().y), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(Points, PixelVisibility,
                         ::testing::Values(Visibility{"Transparent", 0, 1, false},
                                           Visibility{"AlmostTransparent", 1, 0, true},
                                           Visibility{"Opaque", 2, 1, true}, Visibility{"LeftOf", -1, 0, false},
                                           Visibility{"Above", 0, -1, false}, Visibility{"OnTheRightEdge", 3, 0, false},
                                           Visibility{"OnTheBottomEdge", 2, 2, false},
                                           Visibility{"FarRight", 50, 0, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A bitmap with no image has no visible pixel.
TEST(PixelVisibilityOfNothing, IsFalse) { EXPECT_FALSE(GdipBitmap().IsPixelVisible(0, 0)); }

TEST(BitmapEffects, ThePlatformHasNoneAndSaysSo) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(2, 2));
  // useAuxData is set, but no effect pointer is given.
  GdipEffectUse effect;
  effect.useAuxData = true;
  EXPECT_FALSE(bitmap.ApplyEffect(effect));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);  // no effect given
  // No effect can be made here; the platform never looks into this one.
  alignas(16) std::byte standIn[64] = {};
  effect.effect = reinterpret_cast<win::CGpEffect*>(standIn);
  EXPECT_FALSE(bitmap.ApplyEffect(effect));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  EXPECT_FALSE(bitmap.ApplyEffect(effect, win::RECT{0, 0, 1, 1}));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  // Even with useAuxData set, no aux data is handed back: the pointer stays unset and the size
  // stays 0.
  EXPECT_FALSE(effect.auxData);
  EXPECT_EQ(effect.auxDataSize, 0);
}

}  // namespace
}  // namespace lumbrix
