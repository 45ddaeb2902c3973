// The calls with code of their own: icons, resources, device-independent
// bitmaps, files, cached bitmaps and the calls libgdiplus lacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/ResourceTable.h"
#include "tests/support/Dib.h"

namespace win {
namespace {

// Fixture for the tests that only need GDI+ started, and the base that the DIB and file fixtures
// build on.
class GdiPlusBridge : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, so every test can create bitmaps and graphics without
  // starting GDI+ itself.
  static void SetUpTestSuite() {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  }
};

// A 3 x 2 bitmap: opaque colours on the top row, transparent and opaque
// below.
constexpr ARGB kPixels[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0x00000000u, 0xFF102030u, 0xFFFFFFFFu}};

// Lets the library allocate the pixels (stride 0, no buffer), then writes each of the six kPixels
// colours, including the fully transparent one at (0,1).
UniqueGpBitmap Sample() {
  UniqueGpBitmap bitmap;
  GdipCreateBitmapFromScan0(3, 2, 0, PixelFormat32bppARGB, nullptr, bitmap.put());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) GdipBitmapSetPixel(bitmap.get(), x, y, kPixels[y][x]);
  return bitmap;
}

// Checks the size first: with ASSERT the pixel loop is skipped when the size is wrong, so it never
// reads outside a smaller bitmap.
void ExpectSamplePixels(GpBitmap* bitmap) {
  UINT w = 0, h = 0;
  GdipGetImageWidth(bitmap, &w);
  GdipGetImageHeight(bitmap, &h);
  ASSERT_EQ(w, 3u);
  ASSERT_EQ(h, 2u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // Preset to a colour that is not in kPixels, so a call that returns Ok without writing the
      // pixel still fails the comparison.
      ARGB pixel = 0x12345678u;
      EXPECT_EQ(GdipBitmapGetPixel(bitmap, x, y, &pixel), Ok);
      EXPECT_EQ(pixel, kPixels[y][x]) << x << "," << y;
    }
}

// Encodes the bitmap as PNG into a memory stream and returns the encoded bytes; the resource and
// file tests compare against or embed these bytes.
std::string PngOf(GpBitmap* bitmap) {
  IStream* stream = nullptr;
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  EXPECT_EQ(GdipSaveImageToStream(bitmap, stream, &PngEncoderClsid, nullptr), Ok);
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream, &block);
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  // The length comes from Stat, the bytes the stream actually holds, not from the HGLOBAL; the
  // copy must be made before Release, since the stream was created to free the block when
  // released.
  std::string bytes(static_cast<const char*>(GlobalLock(block)), stat.cbSize.QuadPart);
  GlobalUnlock(block);
  stream->Release();
  return bytes;
}

TEST_F(GdiPlusBridge, IconsRoundTripEveryPixel) {
  const UniqueGpBitmap sample = Sample();
  // Starts non-null, so a call that fails to write a real handle leaves an icon that the later
  // calls reject.
  HICON icon = reinterpret_cast<HICON>(0x1);
  ASSERT_EQ(GdipCreateHICONFromBitmap(sample.get(), &icon), Ok);
  ASSERT_NE(icon, nullptr);
  UniqueGpBitmap back;
  ASSERT_EQ(GdipCreateBitmapFromHICON(icon, back.put()), Ok);
  PixelFormat format = 0;
  GdipGetImagePixelFormat(back.get(), &format);
  EXPECT_EQ(format, PixelFormat32bppARGB);
  ExpectSamplePixels(back.get());
  // The icon draws as the bitmap did.
  lumbrix::testing::Dib dib(3, 2);
  // Zero width and height draw the icon at its own 3 x 2 size onto a DIB that starts all zero.
  EXPECT_TRUE(DrawIconEx(dib.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // Pixel (1,1) is opaque and must come through unchanged; the transparent pixel at (0,1) must
  // leave the zeroed background alone.
  EXPECT_EQ(dib.At(1, 1), 0xFF102030u);
  EXPECT_EQ(dib.At(0, 1), 0u);
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(GdiPlusBridge, IconCallsRejectWhatIsNoIconOrBitmap) {
  // Non-null on entry, so the check below shows that a failed call clears the output.
  GpBitmap* out = reinterpret_cast<GpBitmap*>(0x1);
  EXPECT_EQ(GdipCreateBitmapFromHICON(reinterpret_cast<HICON>(0x4321), &out), InvalidParameter);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(GdipCreateBitmapFromHICON(nullptr, nullptr), InvalidParameter);
  HICON icon = reinterpret_cast<HICON>(0x1);
  EXPECT_EQ(GdipCreateHICONFromBitmap(nullptr, &icon), InvalidParameter);
  const UniqueGpBitmap sample = Sample();
  EXPECT_EQ(GdipCreateHICONFromBitmap(sample.get(), nullptr), InvalidParameter);
}

TEST_F(GdiPlusBridge, ResourcesDecodeByNumberAndByName) {
  const UniqueGpBitmap sample = Sample();
  const std::string png = PngOf(sample.get());
  // Both entries hold the same PNG bytes, one under the integer id 7 and one under a string name.
  const ResourceEntry table[] = {{MAKEINTRESOURCEA(7), IMAGE_ICON, png}, {"Logo", IMAGE_ICON, png}};
  ASSERT_TRUE(SetModuleResources(table));
  HINSTANCE module = GetModuleHandleA(nullptr);
  UniqueGpBitmap byNumber, byName;
  // An integer id travels as a pointer whose value is the number, in the same way MAKEINTRESOURCE
  // builds one.
  ASSERT_EQ(GdipCreateBitmapFromResource(module, reinterpret_cast<const WCHAR*>(ULONG_PTR(7)), byNumber.put()), Ok);
  ExpectSamplePixels(byNumber.get());
  // "LOGO" finds the entry stored as "Logo", so this test requires that names match without regard
  // to case.
  ASSERT_EQ(GdipCreateBitmapFromResource(module, u"LOGO", byName.put()), Ok);
  ExpectSamplePixels(byName.get());
  GpBitmap* missing = reinterpret_cast<GpBitmap*>(0x1);
  EXPECT_EQ(GdipCreateBitmapFromResource(module, u"absent", &missing), InvalidParameter);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(GdipCreateBitmapFromResource(module, nullptr, &missing), InvalidParameter);
  // Empties the table so later tests see no resources.
  SetModuleResources({});
}

// A 3 x 2 DIB in the given row order and depth, holding the sample's opaque
// colours in a fixed place: top row red, green, blue; bottom row black,
// grey, white.
struct DibCase {
  // Used as the suffix of the generated test name.
  const char* name;
  // 8, 24 or 32; 8 uses the colour table.
  int bitCount;
  // True gives a positive height, so the last image row is stored first.
  bool bottomUp;
};

class DibBits : public GdiPlusBridge, public ::testing::WithParamInterface<DibCase> {};

// Every colour is opaque: BI_RGB data carries no alpha, so the bitmap is expected to report 0xFF.
constexpr ARGB kDibPixels[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu}};

TEST_P(DibBits, BecomeABitmapTopRowFirst) {
  const DibCase& c = GetParam();
  // The header followed directly by a 256-entry colour table, so one block can be read as a
  // BITMAPINFO that has a palette.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  // A negative height marks the rows as stored top-down.
  info.header = {sizeof(BITMAPINFOHEADER), 3, c.bottomUp ? 2 : -2, 1, WORD(c.bitCount), BI_RGB, 0, 0, 0, 0, 0};
  // Rows are padded to 4 bytes. For 24 bits, (72 + 31) / 32 = 3 words gives 12 bytes, of which 9
  // are used; for 8 bits it gives 4 bytes, and for 32 bits 12 bytes.
  const int stride = ((3 * c.bitCount + 31) / 32) * 4;
  // Padding keeps 0xEE, so any padding byte that leaked into a pixel would show up as a wrong
  // colour.
  std::vector<BYTE> bits(std::size_t(stride) * 2, 0xEE);
  for (int y = 0; y < 2; ++y) {
    // Bottom-up storage puts image row y = 0 into memory row 1.
    BYTE* row = bits.data() + (c.bottomUp ? 1 - y : y) * stride;
    for (int x = 0; x < 3; ++x) {
      const ARGB colour = kDibPixels[y][x];
      // RGBQUAD order is blue, green, red, then a zero byte; at 32 bits that zero sits where alpha
      // would be, yet the test expects 0xFF.
      const RGBQUAD quad{BYTE(colour), BYTE(colour >> 8), BYTE(colour >> 16), 0};
      if (c.bitCount == 8) {
        info.colours[y * 3 + x] = quad;
        // Each pixel gets its own palette index, y * 3 + x, so indices 0 to 5 are used.
        row[x] = BYTE(y * 3 + x);
      } else {
        // Copies the first three or all four bytes of the quad.
        std::memcpy(row + x * (c.bitCount / 8), &quad, std::size_t(c.bitCount / 8));
      }
    }
  }
  // Limits the palette to the six entries written; 0 for the depths that have no palette.
  info.header.biClrUsed = c.bitCount == 8 ? 6 : 0;
  UniqueGpBitmap bitmap;
  ASSERT_EQ(GdipCreateBitmapFromGdiDib(reinterpret_cast<const BITMAPINFO*>(&info), bits.data(), bitmap.put()), Ok);
  std::fill(bits.begin(), bits.end(), BYTE(0));  // the bitmap holds its own copy
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      ARGB pixel = 0;
      GdipBitmapGetPixel(bitmap.get(), x, y, &pixel);
      EXPECT_EQ(pixel, kDibPixels[y][x]) << x << "," << y;
    }
}

// Five cases, with 8 bits tried only bottom-up; each test is named after the case's name field.
INSTANTIATE_TEST_SUITE_P(Depths, DibBits,
                         ::testing::Values(DibCase{"BottomUp32", 32, true}, DibCase{"TopDown32", 32, false},
                                           DibCase{"BottomUp24", 24, true}, DibCase{"TopDown24", 24, false},
                                           DibCase{"BottomUp8", 8, true}),
                         [](const auto& each) { return std::string(each.param.name); });

// Refuses a 16-bit depth, bit-field compression, missing bits and a missing header; only the first
// refusal's cleared output is checked.
TEST_F(GdiPlusBridge, DibsOfOtherKindsAreRefused) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  std::uint32_t bits[4] = {};
  GpBitmap* out = reinterpret_cast<GpBitmap*>(0x1);
  EXPECT_EQ(GdipCreateBitmapFromGdiDib(&info, bits, &out), InvalidParameter);
  EXPECT_EQ(out, nullptr);
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = 3;  // bit fields
  EXPECT_EQ(GdipCreateBitmapFromGdiDib(&info, bits, &out), InvalidParameter);
  info.bmiHeader.biCompression = BI_RGB;
  EXPECT_EQ(GdipCreateBitmapFromGdiDib(&info, nullptr, &out), InvalidParameter);
  EXPECT_EQ(GdipCreateBitmapFromGdiDib(nullptr, bits, &out), InvalidParameter);
}

class SavedFiles : public GdiPlusBridge {
 protected:
  void SetUp() override {
    // Adding the process id keeps runs in parallel processes from sharing one directory; TearDown
    // removes it after each test.
    directory = std::filesystem::temp_directory_path() / ("gdiplus-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  // The wide-name calls take UTF-16, so the path is handed over in that form.
  std::u16string Wide(const std::filesystem::path& path) { return path.u16string(); }
  std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path directory;
};

TEST_F(SavedFiles, AnImageSavesUnderAWideNameAndLoadsBack) {
  const UniqueGpBitmap sample = Sample();
  // The file name is outside ASCII, so the wide name has to be converted correctly to reach the
  // file system.
  const std::filesystem::path file = directory / u8"\u56fe\u7247.png";
  ASSERT_EQ(GdipSaveImageToFile(sample.get(), Wide(file).c_str(), &PngEncoderClsid, nullptr), Ok);
  // The file's bytes equal the in-memory PNG, so the file save and the stream save produce
  // identical output.
  EXPECT_EQ(Contents(file), PngOf(sample.get()));
  UniqueGpBitmap loaded;
  ASSERT_EQ(GdipCreateBitmapFromFile(Wide(file).c_str(), loaded.put()), Ok);
  ExpectSamplePixels(loaded.get());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);  // nothing left beside it
}

TEST_F(SavedFiles, AFailedSaveLeavesTheOldFileWhole) {
  const UniqueGpBitmap sample = Sample();
  const std::filesystem::path file = directory / "kept.png";
  std::ofstream(file) << "old contents";
  const CLSID noEncoder{};
  // Only this status is accepted for the zeroed CLSID; the checks below require that the earlier
  // file survives byte for byte and that no second entry appears.
  EXPECT_EQ(GdipSaveImageToFile(sample.get(), Wide(file).c_str(), &noEncoder, nullptr), UnknownImageFormat);
  EXPECT_EQ(Contents(file), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1);
}

TEST_F(SavedFiles, BadNamesAndPlacesAreRefused) {
  const UniqueGpBitmap sample = Sample();
  const std::u16string missingDirectory = Wide(directory / "absent" / "x.png");
  // A missing parent directory is reported as an operating-system failure, not as a bad argument.
  EXPECT_EQ(GdipSaveImageToFile(sample.get(), missingDirectory.c_str(), &PngEncoderClsid, nullptr), Win32Error);
  const char16_t loneSurrogate[] = {u'x', 0xD800, u'.', u'p', 0};
  // A lone high surrogate cannot be converted to a file name, so the call refuses it.
  EXPECT_EQ(GdipSaveImageToFile(sample.get(), loneSurrogate, &PngEncoderClsid, nullptr), InvalidParameter);
  EXPECT_EQ(GdipSaveImageToFile(sample.get(), u"", &PngEncoderClsid, nullptr), InvalidParameter);
  EXPECT_EQ(GdipSaveImageToFile(sample.get(), nullptr, &PngEncoderClsid, nullptr), InvalidParameter);
  EXPECT_EQ(GdipSaveImageToFile(nullptr, Wide(directory / "x.png").c_str(), &PngEncoderClsid, nullptr),
            InvalidParameter);
  // None of the refused calls may leave anything behind in the directory.
  EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(GdiPlusBridge, ACachedBitmapDrawsTheBitmapsPixels) {
  const UniqueGpBitmap sample = Sample();
  lumbrix::testing::Dib direct(8, 6), cached(8, 6);
  {
    // Each scope ends its Graphics before the pixels are compared below.
    UniqueGpGraphics g;
    ASSERT_EQ(GdipCreateFromHDC(direct.dc, g.put()), Ok);
    // Draws the whole 3 x 2 sample with its corner at (3,2).
    ASSERT_EQ(
        GdipDrawImageRectRectI(g.get(), sample.get(), 3, 2, 3, 2, 0, 0, 3, 2, UnitPixel, nullptr, nullptr, nullptr),
        Ok);
  }
  {
    UniqueGpGraphics g;
    ASSERT_EQ(GdipCreateFromHDC(cached.dc, g.put()), Ok);
    UniqueGpCachedBitmap copy;
    ASSERT_EQ(GdipCreateCachedBitmap(sample.get(), g.get(), copy.put()), Ok);
    // A move of the world transform moves the cached bitmap too.
    GdipTranslateWorldTransform(g.get(), 1, 1, MatrixOrderAppend);
    // The (1,1) translation plus the offset (2,1) also lands at (3,2), so both DIBs must match.
    ASSERT_EQ(GdipDrawCachedBitmap(g.get(), copy.get(), 2, 1), Ok);
    GdipScaleWorldTransform(g.get(), 2, 2, MatrixOrderAppend);
    // After the scale the transform is no longer a pure translation, and drawing is refused
    // without touching the pixels.
    EXPECT_EQ(GdipDrawCachedBitmap(g.get(), copy.get(), 0, 0), WrongState);
  }
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(cached.At(x, y), direct.At(x, y)) << x << "," << y;
  // (4,3) is sample pixel (1,1) moved by (3,2), a sign that something was actually drawn.
  EXPECT_EQ(direct.At(4, 3), 0xFF102030u);
}

TEST_F(GdiPlusBridge, CachedBitmapCallsRejectMissingObjects) {
  const UniqueGpBitmap sample = Sample();
  lumbrix::testing::Dib dib(2, 2);
  UniqueGpGraphics g;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, g.put()), Ok);
  GpCachedBitmap* out = reinterpret_cast<GpCachedBitmap*>(0x1);
  EXPECT_EQ(GdipCreateCachedBitmap(nullptr, g.get(), &out), InvalidParameter);
  EXPECT_EQ(GdipCreateCachedBitmap(sample.get(), nullptr, &out), InvalidParameter);
  EXPECT_EQ(GdipCreateCachedBitmap(sample.get(), g.get(), nullptr), InvalidParameter);
  EXPECT_EQ(GdipDrawCachedBitmap(g.get(), nullptr, 0, 0), InvalidParameter);
  EXPECT_EQ(GdipDeleteCachedBitmap(nullptr), InvalidParameter);
}

TEST_F(GdiPlusBridge, CommentsAreAcceptedAndRecordedNowhere) {
  lumbrix::testing::Dib dib(2, 2);
  UniqueGpGraphics g;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, g.put()), Ok);
  const BYTE note[] = {'h', 'i'};
  EXPECT_EQ(GdipComment(g.get(), sizeof note, note), Ok);
  // All four pixels of the 2 x 2 DIB are still zero, so the comment drew nothing.
  EXPECT_EQ(dib.Count(0u), 4);
  EXPECT_EQ(GdipComment(g.get(), 0, note), InvalidParameter);
  EXPECT_EQ(GdipComment(g.get(), 2, nullptr), InvalidParameter);
  EXPECT_EQ(GdipComment(nullptr, 2, note), InvalidParameter);
}

TEST_F(GdiPlusBridge, IntegerRegionBoundsRoundTheFloatOnes) {
  UniqueGpRegion region;
  // Right and bottom edges are 11.6 and 6.1.
  const GpRectF rect{1.4f, 2.6f, 10.2f, 3.5f};
  ASSERT_EQ(GdipCreateRegionRect(&rect, region.put()), Ok);
  lumbrix::testing::Dib dib(2, 2);
  UniqueGpGraphics g;
  ASSERT_EQ(GdipCreateFromHDC(dib.dc, g.put()), Ok);
  GpRect bounds{-1, -1, -1, -1};
  // Each field is rounded on its own: 1.4 to 1, 2.6 to 3, 10.2 to 10 and 3.5 to 4. Rounding the
  // edges instead would give a width of 11 (12 minus 1).
  ASSERT_EQ(GdipGetRegionBoundsI(region.get(), g.get(), &bounds), Ok);
  EXPECT_EQ(bounds.X, 1);
  EXPECT_EQ(bounds.Y, 3);
  EXPECT_EQ(bounds.Width, 10);
  EXPECT_EQ(bounds.Height, 4);
  EXPECT_EQ(GdipGetRegionBoundsI(nullptr, g.get(), &bounds), InvalidParameter);
  EXPECT_EQ(GdipGetRegionBoundsI(region.get(), nullptr, &bounds), InvalidParameter);
  EXPECT_EQ(GdipGetRegionBoundsI(region.get(), g.get(), nullptr), InvalidParameter);
  // The refused calls left the earlier result in place.
  EXPECT_EQ(bounds.Width, 10);
}

}  // namespace
}  // namespace win
