// The image operations on real images: encoding to bytes and files, encoder
// parameters, the pixel-byte export, and replacing a target's image.
#include "graphics/GdipImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "graphics/GdipBitmap.h"
#include "platform/kernel/CodePage.h"
#include "tests/graphics/Pictures.h"

namespace lumbrix {
namespace {

using testing::Paint;
using testing::Quarters;
using testing::ScratchDir;

// Format and parameter identifiers in the text form the wrapper takes. kMemoryBmp is the raw
// format a bitmap made in memory reports (see AnEmptyFormatWritesPng…).
constexpr std::string_view kJpeg = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
constexpr std::string_view kGif = "{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}";
constexpr std::string_view kMemoryBmp = "{B96B3CAA-0728-11D3-9D7B-0000F81EF32E}";
constexpr std::string_view kQuality = "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}";
constexpr std::string_view kTransformation = "{8D0EB2D1-A58E-4EA8-AA14-108074B7B6F9}";

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  // A path that cannot be opened yields an empty vector, which StartsWith then rejects.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view magic) {
  // The size is checked first, so input shorter than the magic bytes is never read past.
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// A bitmap that shows whether it still holds its source memory.
class ObservedBitmap : public GdipBitmap {
 public:
  // Reaches GdipBitmap's protected source stream. It is non-null while the bitmap still holds the
  // memory it was decoded from.
  bool HoldsSourceMemory() { return SourceStream().GetStream() != nullptr; }
};

struct Codec {
  // Used both as the test name and as the file extension in ThroughFiles.
  const char* name;
  std::string_view format;
  std::string_view magic;
  bool exact;  // the codec keeps every pixel as it was (the GIF palette here has 5-bit steps)
};

class ImageRoundTrip : public ::testing::TestWithParam<Codec> {
 protected:
  void SetUp() override {
    // An 8 × 6 picture with one colour per quarter.
    Paint(original, 8, 6, [](int x, int y) { return Quarters(x, y, 8, 6); });
  }

  // The quarter colours, read back from a decoded copy.
  void ExpectPicture(GdipBitmap& copy) {
    // The decoded copy names the format it was saved in.
    EXPECT_EQ(copy.GetRawFormat(), GetParam().format);
    ASSERT_EQ(copy.GetWidth(), 8u);
    ASSERT_EQ(copy.GetHeight(), 6u);
    // One pixel well inside each quarter, away from the borders where lossy codecs blur colours.
    for (const auto& [x, y] : {std::pair{1, 1}, {6, 1}, {1, 4}, {6, 4}}) {
      const win::ARGB want = Quarters(x, y, 8, 6);
      const win::ARGB got = copy.GetPixel(x, y);
      if (GetParam().exact) {
        EXPECT_EQ(got, want) << x << "," << y;
      } else {
        // Lossy codecs are allowed 48 per colour channel. Shifts 0, 8 and 16 leave out alpha.
        for (int shift : {0, 8, 16}) EXPECT_NEAR(int(got >> shift & 0xFF), int(want >> shift & 0xFF), 48);
      }
    }
  }

  GdipBitmap original;
};

TEST_P(ImageRoundTrip, ThroughBytesTheSecondBitmapKeepsItsStreamUntilDispose) {
  const std::vector<std::uint8_t> bytes = original.SaveToBytes(GetParam().format);
  // A successful save still records Ok.
  EXPECT_EQ(LastStatus(), win::Ok);
  ASSERT_TRUE(StartsWith(bytes, GetParam().magic));

  ObservedBitmap copy;
  ASSERT_TRUE(copy.CreateFromBytes(bytes));
  ExpectPicture(copy);
  // A bitmap decoded from bytes keeps its memory stream while it lives.
  EXPECT_TRUE(copy.HoldsSourceMemory());
  EXPECT_TRUE(copy.Dispose());
  // Dispose releases the stream together with the image.
  EXPECT_FALSE(copy.HoldsSourceMemory());
  EXPECT_FALSE(copy.IsValid());
  // A second dispose has nothing to release and reports false.
  EXPECT_FALSE(copy.Dispose());
}

TEST_P(ImageRoundTrip, ThroughFiles) {
  ScratchDir dir;
  const std::string path = dir.File(std::string("picture.") + GetParam().name);
  ASSERT_TRUE(original.SaveToFile(path, GetParam().format));
  EXPECT_TRUE(StartsWith(FileBytes(path), GetParam().magic));

  GdipBitmap copy;
  ASSERT_TRUE(copy.CreateFromFile(path));
  ExpectPicture(copy);
  GdipBitmap wide;
  // The UTF-8 path is converted to wide text for the wide-name loader.
  ASSERT_TRUE(wide.CreateFromFileW(win::WideFromMultiByte(win::CP_UTF8, path), true));
  EXPECT_EQ(wide.GetWidth(), 8u);
}

// PNG and BMP must round-trip exactly; GIF and JPEG only within tolerance.
INSTANTIATE_TEST_SUITE_P(Codecs, ImageRoundTrip,
                         ::testing::Values(Codec{"png", kPngFormat, "\x89PNG", true},
                                           Codec{"bmp", kBmpFormat, "BM", true}, Codec{"gif", kGif, "GIF8", false},
                                           Codec{"jpeg", kJpeg, "\xFF\xD8", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ImageSave, AnEmptyFormatWritesPngAndNamesAreAnsiText) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(3, 3));
  ScratchDir dir;
  // "图片.png" in the ANSI code page: the file is found under its own name.
  ASSERT_TRUE(bitmap.SaveToFile(dir.File(win::AnsiText("图片.png")), ""));
  // The file is found under the UTF-8 spelling of its name.
  EXPECT_TRUE(StartsWith(FileBytes(dir.File("图片.png")), "\x89PNG"));
  // With no format given, the bytes are PNG too.
  EXPECT_TRUE(StartsWith(bitmap.SaveToBytes(), "\x89PNG"));
  // Saving does not change the raw format of a bitmap made in memory.
  EXPECT_EQ(bitmap.GetRawFormat(), kMemoryBmp);
}

TEST(ImageSave, AFormatWithoutEncoderFailsWithThePlatformsStatusAndNoBytes) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(3, 3));
  // The look-up compares exactly: lower-case text names no encoder.
  for (std::string_view format :
       {"{b96b3caf-0728-11d3-9d7b-0000f81ef32e}", "png", "{00000000-0000-0000-0000-000000000000}"}) {
    // No encoder matches, so no bytes come back and the status is not Ok.
    EXPECT_TRUE(bitmap.SaveToBytes(format).empty()) << format;
    EXPECT_NE(LastStatus(), win::Ok) << format;
  }
  ScratchDir dir;
  EXPECT_FALSE(bitmap.SaveToFile(dir.File("x.png"), "png"));
  // A failed file save leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
  EXPECT_TRUE(GdipBitmap().SaveToBytes().empty());
  // An empty wrapper gives no bytes and records InvalidParameter.
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

EncoderParams Quality(std::uint32_t quality) {
  // One value of the long type. Its 4 bytes are copied in machine byte order.
  EncoderParam param{std::string(kQuality), 1, win::EncoderParameterValueTypeLong, {}};
  param.Value.resize(4);
  std::memcpy(param.Value.data(), &quality, 4);
  return {1, {param}};
}

TEST(ImageSave, EncoderParametersReachTheEncoder) {
  GdipBitmap bitmap;
  // A red-and-green gradient, which gives the JPEG quality setting something to change.
  Paint(bitmap, 64, 64, [](int x, int y) { return 0xFF000000u | win::ARGB(x * 4) << 16 | win::ARGB(y * 4) << 8; });
  const auto low = bitmap.SaveToBytes(kJpeg, Quality(5));
  const auto high = bitmap.SaveToBytes(kJpeg, Quality(100));
  ASSERT_FALSE(low.empty());
  // Quality 5 must come out at less than half the size of quality 100.
  EXPECT_LT(low.size() * 2, high.size());

  // A record whose Count promises more entries than its list, or whose value
  // is shorter than its type asks, is never read past.
  EncoderParams overCounted = Quality(5);
  // Count promises 4 entries, though the list holds only 1.
  overCounted.Count = 4;
  overCounted.Parameter[0].Value.clear();
  // The result is not checked; the call just must not read past the list or the empty value.
  bitmap.SaveToBytes(kJpeg, overCounted);
  // An empty parameter list still encodes.
  EXPECT_TRUE(bitmap.SaveToBytes(kJpeg, EncoderParams{}).size() > 0);
}

TEST(ImageEncoderParameters, JpegListsItsCategoriesWithValuesSizedByType) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(4, 4));
  // Count 7 and 9 entries are seeded, so the checks below show both are replaced.
  EncoderParams params{7, std::vector<EncoderParam>(9)};
  ASSERT_TRUE(bitmap.GetEncoderParameterList(kJpeg, params));
  ASSERT_EQ(params.Count, 5u);
  ASSERT_EQ(params.Parameter.size(), 5u);

  EXPECT_EQ(params.Parameter[0].Guid, kTransformation);
  EXPECT_EQ(params.Parameter[0].Type, std::uint32_t(win::EncoderParameterValueTypeLong));
  EXPECT_EQ(params.Parameter[0].NumberOfValues, 5u);
  // Five long values of 4 bytes each make 20 bytes.
  EXPECT_EQ(params.Parameter[0].Value.size(), 20u);

  const EncoderParam& quality = params.Parameter[1];
  EXPECT_EQ(quality.Guid, kQuality);
  EXPECT_EQ(quality.Type, std::uint32_t(win::EncoderParameterValueTypeLongRange));
  ASSERT_EQ(quality.Value.size(), 8u);  // one range: low and high
  std::uint32_t range[2];
  // Read as two unsigned 32-bit values, the low and high ends of the range.
  std::memcpy(range, quality.Value.data(), 8);
  EXPECT_EQ(range[0], 0u);
  EXPECT_EQ(range[1], 100u);
  for (const EncoderParam& param : params.Parameter)
    EXPECT_EQ(param.Value.size(), EncoderValueBytes(param.Type, param.NumberOfValues)) << param.Guid;
}

TEST(ImageEncoderParameters, AFormatWithoutEncoderOrParametersGivesFalse) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(4, 4));
  EncoderParams params;
  EXPECT_FALSE(bitmap.GetEncoderParameterList("{B96B3CB5-0728-11D3-9D7B-0000F81EF32E}", params));  // icons
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(bitmap.GetEncoderParameterList("", params));  // no PNG default here
  // BMP has an encoder but no parameters, and reports NotImplemented.
  EXPECT_FALSE(bitmap.GetEncoderParameterList(kBmpFormat, params));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
}

TEST(EncoderValueBytes, FollowTheValueType) {
  // Sizes for 3 values of each type: types 1, 2 and 7 take 1 byte a value, type 3 takes 2, type 4
  // takes 4, types 5 and 6 take 8, and type 8 takes 16. Types 9 and 0 give 0.
  const std::pair<std::uint32_t, std::size_t> sizes[] = {{1, 3},  {2, 3}, {3, 6},  {4, 12}, {5, 24},
                                                         {6, 24}, {7, 3}, {8, 48}, {9, 0},  {0, 0}};
  for (const auto& [type, bytes] : sizes) EXPECT_EQ(EncoderValueBytes(type, 3), bytes) << type;
}

// Pixel bytes export: a 3 × 2 picture whose every pixel differs.
win::ARGB Distinct(int x, int y) { return 0xFF000000u | win::ARGB(0x10 + x) << 16 | win::ARGB(0x20 + y) << 8 | 0x30; }

struct Export {
  const char* name;
  win::PixelFormat format;
  // Either empty for the image's own layout or exactly "OpenGL".
  std::string_view mode;
  std::vector<std::uint8_t> bytes;
};

class PixelBytes : public ::testing::TestWithParam<Export> {};

TEST_P(PixelBytes, AreTheBottomUpRowsPaddedToFourBytes) {
  GdipBitmap bitmap;
  // Painted in the case's pixel format, which decides the bytes per pixel without OpenGL.
  Paint(bitmap, 3, 2, Distinct, GetParam().format);
  EXPECT_EQ(bitmap.GetPixelBytes(GetParam().mode), GetParam().bytes);
}

// A 24-bit row is 9 bytes padded to 12, while a 32-bit row is 12 bytes and needs no padding. The
// OpenGL mode gives 3 bytes a pixel, with alpha dropped even from a 32-bit image. Mode text is
// compared exactly, so "opengl" and " " give no bytes.
INSTANTIATE_TEST_SUITE_P(
    Modes, PixelBytes,
    ::testing::Values(
        // Blue, green, red per pixel; the bottom row (y = 1) first; 9 bytes padded to 12.
        Export{
            "Rgb24", win::PixelFormat24bppRGB, "", {0x30, 0x21, 0x10, 0x30, 0x21, 0x11, 0x30, 0x21, 0x12, 0, 0, 0,  //
                                                    0x30, 0x20, 0x10, 0x30, 0x20, 0x11, 0x30, 0x20, 0x12, 0, 0, 0}},
        Export{"Argb32", win::PixelFormat32bppARGB, "", {0x30, 0x21, 0x10, 0xFF, 0x30, 0x21,
                                                         0x11, 0xFF, 0x30, 0x21, 0x12, 0xFF,  //
                                                         0x30, 0x20, 0x10, 0xFF, 0x30, 0x20,
                                                         0x11, 0xFF, 0x30, 0x20, 0x12, 0xFF}},
        // Red, green, blue per pixel, whatever the image's own format.
        Export{"OpenGlRgb24", win::PixelFormat24bppRGB, "OpenGL", {0x10, 0x21, 0x30, 0x11, 0x21, 0x30,
                                                                   0x12, 0x21, 0x30, 0,    0,    0,  //
                                                                   0x10, 0x20, 0x30, 0x11, 0x20, 0x30,
                                                                   0x12, 0x20, 0x30, 0,    0,    0}},
        Export{"OpenGlArgb32", win::PixelFormat32bppARGB, "OpenGL", {0x10, 0x21, 0x30, 0x11, 0x21, 0x30,
                                                                     0x12, 0x21, 0x30, 0,    0,    0,  //
                                                                     0x10, 0x20, 0x30, 0x11, 0x20, 0x30,
                                                                     0x12, 0x20, 0x30, 0,    0,    0}},
        Export{"OtherModeText", win::PixelFormat24bppRGB, "opengl", {}},
        Export{"ModeWithSpace", win::PixelFormat24bppRGB, " ", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(PixelBytesOfNothing, AreEmpty) {
  GdipBitmap empty;
  EXPECT_TRUE(empty.GetPixelBytes("").empty());
  EXPECT_TRUE(empty.GetPixelBytes("OpenGL").empty());
}

TEST(SwapRedBlue, SwapsWholeGroupsOfThreeAndLeavesTheRest) {
  std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8};
  // Bytes 0 and 2 of each whole group of three swap places. The leftover 7 and 8 form no full
  // group and stay.
  GdipImage::SwapRedBlue(bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4, 7, 8}));
}

TEST(ImageReplace, CloneIntoAFullTargetReleasesItsImageAndStream) {
  GdipBitmap source;
  // A 5 × 4 picture, green in columns 0 and 1 and blue from column 2 on.
  Paint(source, 5, 4, [](int x, int) { return x < 2 ? 0xFF00FF00u : 0xFF0000FFu; });
  GdipBitmap picture;
  Paint(picture, 2, 2, [](int, int) { return 0xFFFF0000u; });
  ObservedBitmap target;
  // Decoding from bytes makes the target hold a source stream that the clone must release.
  ASSERT_TRUE(target.CreateFromBytes(picture.SaveToBytes()));
  ASSERT_TRUE(target.HoldsSourceMemory());
  const GdipHandle old = target.GetHandle();

  // The clone replaces the target's decoded image with a copy of `source`.
  ASSERT_TRUE(source.Clone(target));
  EXPECT_NE(target.GetHandle(), old);
  EXPECT_NE(target.GetHandle(), source.GetHandle());
  // Replacing the image also let go of the old source memory.
  EXPECT_FALSE(target.HoldsSourceMemory());
  EXPECT_EQ(target.GetWidth(), 5u);
  EXPECT_EQ(target.GetPixel(4, 0), 0xFF0000FFu);
  // The clone is the target's own: the source can go first.
  source.Dispose();
  // The pixel still reads after the source is gone.
  EXPECT_EQ(target.GetPixel(0, 0), 0xFF00FF00u);
}

TEST(ImageReplace, AFailedCloneLeavesTheTargetAsItWas) {
  GdipBitmap empty;
  ObservedBitmap target;
  ASSERT_TRUE(target.Create(2, 2));
  const GdipHandle old = target.GetHandle();
  // An empty source refuses with InvalidParameter before anything in the target changes.
  EXPECT_FALSE(empty.Clone(target));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(target.GetHandle(), old);
  EXPECT_EQ(target.GetWidth(), 2u);
}

TEST(ImageReplace, AThumbnailReplacesTheTarget) {
  GdipBitmap source;
  Paint(source, 40, 20, [](int, int) { return 0xFF336699u; });
  GdipBitmap target;
  ASSERT_TRUE(target.Create(3, 3));
  // The thumbnail replaces the target's own 3 × 3 image with a 10 × 8 one.
  ASSERT_TRUE(source.GetThumbnail(10, 8, target));
  EXPECT_EQ(target.GetWidth(), 10u);
  EXPECT_EQ(target.GetHeight(), 8u);
  // The source is one solid colour, so scaling down keeps that exact value.
  EXPECT_EQ(target.GetPixel(5, 4), 0xFF336699u);
}

}  // namespace
}  // namespace lumbrix
