// Pictures whose headers claim more than can be decoded or drawn are refused
// at load, before libgdiplus decodes a byte of them; the sizes come from the
// headers of the four formats the launcher's pictures use.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlus.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/gdiplus/ImageSizeGuard.h"
#include "platform/kernel/GlobalMemory.h"

namespace win {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both store the low 16 bits of v, little-endian or big-endian; higher bits are dropped, so no
// value passed through them here goes above 65535.
void PutLittle16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void PutBig16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}

Bytes Png(std::uint32_t width, std::uint32_t height) {
  // Signature, then the IHDR chunk's length and type; width and height follow as big-endian 32-bit
  // values and then the other five IHDR bytes, with no CRC or later chunk.
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
  b.insert(b.end(), {8, 6, 0, 0, 0});
  return b;
}

// A screen of `screenW` x `screenH`, no colour table, a graphic-control
// extension, then an image descriptor at (`left`, 0) of `frameW` x 1.
Bytes Gif(std::uint32_t screenW, std::uint32_t screenH, std::uint32_t left, std::uint32_t frameW) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0};
  // Screen width at offset 6 and height at 8; in the descriptor the left position is at 1 and the
  // width at 5, and its height byte at 7 is 1.
  PutLittle16(b, 6, screenW);
  PutLittle16(b, 8, screenH);
  b.insert(b.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
  Bytes descriptor = {0x2C, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  PutLittle16(descriptor, 1, left);
  PutLittle16(descriptor, 5, frameW);
  b.insert(b.end(), descriptor.begin(), descriptor.end());
  b.insert(b.end(), {2, 2, 0x44, 0x01, 0, 0x3B});
  return b;
}

// 54 bytes with 'BM' and the width and height as 32-bit little-endian at offsets 18 and 22; -50 is
// stored as its two's complement, which BmpTopDown reads back as height 50.
Bytes Bmp(std::int32_t width, std::int32_t height) {
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    b[18 + i] = std::uint8_t(std::uint32_t(width) >> (8 * i));
    b[22 + i] = std::uint8_t(std::uint32_t(height) >> (8 * i));
  }
  return b;
}

// SOI, an APP0 segment, then a baseline start-of-frame.
Bytes Jpeg(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 0, 1, 1, 0x11, 0};
  // Height at offset 13 and width at 15, 16 bits each, so 65535 is the widest this helper can
  // declare.
  PutBig16(b, 13, height);
  PutBig16(b, 15, width);
  return b;
}

struct SizeCase {
  const char* name;
  Bytes bytes;
  std::uint32_t width, height;
  bool loadable;
};

class DeclaredSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DeclaredSizes, AreReadFromTheHeaderAndJudged) {
  const SizeCase& c = GetParam();
  // The size must be found before it is judged; IsLoadableSize then decides on that size alone.
  const auto size = gdiplus::ReadDeclaredSize(c.bytes);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, c.width);
  EXPECT_EQ(size->height, c.height);
  EXPECT_EQ(gdiplus::IsLoadableSize(*size), c.loadable);
}

// One side of 32767 is accepted and 32768 refused, and 16385 x 16385 is refused though each side
// is below 32768, so the total is judged too; GifFrameBeyondItsScreen declares 35000 wide, the
// frame's left 30000 plus its width 5000, not the screen's 10.
INSTANTIATE_TEST_SUITE_P(Formats, DeclaredSizes,
                         ::testing::Values(SizeCase{"PngSmall", Png(640, 480), 640, 480, true},
                                           SizeCase{"PngSideAtTheLimit", Png(32767, 16), 32767, 16, true},
                                           SizeCase{"PngTooWide", Png(32768, 1), 32768, 1, false},
                                           SizeCase{"PngTooManyPixels", Png(16385, 16385), 16385, 16385, false},
                                           SizeCase{"GifScreen", Gif(1920, 642, 0, 1), 1920, 642, true},
                                           SizeCase{"GifFrameBeyondItsScreen", Gif(10, 10, 30000, 5000), 35000, 10,
                                                    false},
                                           SizeCase{"BmpTopDown", Bmp(100, -50), 100, 50, true},
                                           SizeCase{"BmpTooTall", Bmp(1, 40000), 1, 40000, false},
                                           SizeCase{"JpegFrame", Jpeg(300, 200), 300, 200, true},
                                           SizeCase{"JpegTooWide", Jpeg(65535, 8), 65535, 8, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DeclaredSizes, OtherFormatsAndCutHeadersDeclareNothing) {
  const Bytes png = Png(1, 1);
  EXPECT_FALSE(gdiplus::ReadDeclaredSize(Bytes{'I', 'I', 42, 0}).has_value());
  // Cutting the PNG at 20 bytes keeps the width but not the height, which starts at offset 20.
  EXPECT_FALSE(gdiplus::ReadDeclaredSize(Bytes(png.begin(), png.begin() + 20)).has_value());
  EXPECT_FALSE(gdiplus::ReadDeclaredSize(Bytes{0xFF, 0xD8, 0xFF}).has_value());
}

class ImageLoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  }
  static GpStatus Load(const Bytes& bytes, UniqueGpImage& image) {
    // The bytes are copied into a block handed to the stream with TRUE, so Release frees it; the
    // status returned is the load's, and image is filled through put().
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(block, TRUE, &stream);
    const GpStatus status = GdipLoadImageFromStream(stream, image.put());
    stream->Release();
    return status;
  }
};

TEST_F(ImageLoad, AClaimBeyondTheLimitIsRefusedBeforeDecoding) {
  // 29 bytes that claim 16385 x 16385 pixels: a gigabyte once decoded.
  UniqueGpImage image;
  EXPECT_EQ(Load(Gif(16385, 16385, 0, 1), image), OutOfMemory);
  // The refused load must leave the handle empty; the same handle then takes the PNG attempt.
  EXPECT_FALSE(image);
  EXPECT_EQ(Load(Png(40000, 1), image), OutOfMemory);
}

TEST_F(ImageLoad, APictureWithinTheLimitStillLoads) {
  UniqueGpImage image;
  ASSERT_EQ(Load(Gif(3, 1, 0, 1), image), Ok);
  UINT width = 0;
  EXPECT_EQ(GdipGetImageWidth(image.get(), &width), Ok);
  EXPECT_EQ(width, 3u);
}

}  // namespace
}  // namespace win
