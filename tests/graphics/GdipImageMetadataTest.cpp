// Frames, property items, palettes and the plain readers of an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "graphics/GdipBitmap.h"
#include "tests/graphics/Pictures.h"
#include "tools/gif/GifWriter.h"

namespace lumbrix {
namespace {

// Frame dimension identifiers as text. The tests use kPage to count the GIF's frames and show that
// kTime counts none.
constexpr std::string_view kPage = "{7462DC86-6180-4C7E-8E3F-EE7333A7A483}";
constexpr std::string_view kTime = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";

// Three 4 × 2 frames, each one colour, shown 10, 20 and 30 hundredths.
std::vector<std::uint8_t> AnimatedGif() {
  // All three frames are 4 × 2, so each holds 8 palette indices.
  std::vector<tools::GifFrame> frames(3);
  const std::uint8_t colours[3] = {tools::NearestIndex(255, 0, 0), tools::NearestIndex(0, 255, 0),
                                   tools::NearestIndex(0, 0, 255)};
  for (int f = 0; f < 3; ++f) {
    // Every pixel of frame f uses the same index, so one pixel is enough to tell which frame is
    // active.
    frames[f].indices.assign(8, colours[f]);
    // The frames wait 10, 20 and 30 hundredths.
    frames[f].delayHundredths = std::uint16_t(10 * (f + 1));
  }
  return tools::EncodeGif(4, 2, tools::StandardPalette(), frames);
}

TEST(ImageFrames, AnAnimationListsItsPagesAndEachFramesDelay) {
  GdipBitmap gif;
  ASSERT_TRUE(gif.CreateFromBytes(AnimatedGif()));
  // The list starts with a stale entry, so the equality below shows the call replaces the list
  // instead of appending to it.
  std::vector<std::string> dimensions{"left over"};
  ASSERT_TRUE(gif.GetFrameDimensionsList(dimensions));
  EXPECT_EQ(dimensions, std::vector<std::string>{std::string(kPage)});
  EXPECT_EQ(gif.GetFrameCount(kPage), 3u);
  // Frames without a loop block are pages here, not times (a platform gap).
  EXPECT_EQ(gif.GetFrameCount(kTime), 0u);
  // The zero count comes with a Win32Error status.
  EXPECT_EQ(LastStatus(), win::Win32Error);

  for (std::uint32_t frame = 0; frame < 3; ++frame) {
    // Selecting a frame changes what both the delay list and the pixel reads see.
    ASSERT_TRUE(gif.SelectActiveFrame(kPage, frame));
    std::vector<std::uint32_t> delays;
    ASSERT_TRUE(gif.GetFrameDelays(delays));
    // The list holds one value, the delay of the active frame.
    EXPECT_EQ(delays, std::vector<std::uint32_t>{10 * (frame + 1)});
  }
  // After the loop frame 2 is still active, so the pixel is that frame's opaque blue.
  EXPECT_EQ(gif.GetPixel(0, 0), 0xFF0000FFu);
  // Frames are numbered from 0, so index 3 is past the last of the three.
  EXPECT_FALSE(gif.SelectActiveFrame(kPage, 3));
}

TEST(ImageFrames, AStillPictureHasOnePageAndNoDelays) {
  GdipBitmap still;
  ASSERT_TRUE(still.Create(2, 2));
  EXPECT_EQ(still.GetFrameCount(kPage), 1u);
  // Seeded with 7 to show that a failing read leaves the output alone.
  std::vector<std::uint32_t> delays{7};
  EXPECT_FALSE(still.GetFrameDelays(delays));
  EXPECT_EQ(delays, std::vector<std::uint32_t>{7});
}

// A decoded picture: the platform keeps no properties on blank bitmaps.
void Decoded(GdipBitmap& bitmap) {
  // The blank bitmap is only encoded to bytes and dropped; `bitmap` is the decoded copy.
  GdipBitmap blank;
  ASSERT_TRUE(blank.Create(2, 2));
  ASSERT_TRUE(bitmap.CreateFromBytes(blank.SaveToBytes()));
}

TEST(ImageProperties, AreSetReadListedAndRemoved) {
  GdipBitmap bitmap;
  Decoded(bitmap);
  // The seeded entries are replaced, so the list size equals the returned count.
  std::vector<std::uint32_t> before{1, 2};
  const std::uint32_t count = bitmap.GetPropertyIdList(before);  // what the decoder found (gamma …)
  EXPECT_EQ(before.size(), count);

  // An ASCII text item (type 2), the artist tag.
  PropertyRecord artist{0x013B, 6, 2, {'L', 'u', 'm', 'b', 'x', 0}};
  // The length 6 counts the terminating zero as well as the five letters.
  ASSERT_TRUE(bitmap.SetPropertyItem(artist));
  PropertyRecord read;
  ASSERT_TRUE(bitmap.GetPropertyItem(0x013B, read));
  EXPECT_EQ(read.Id, 0x013Bu);
  EXPECT_EQ(read.Length, 6u);
  EXPECT_EQ(read.Type, 2u);
  EXPECT_EQ(read.Value, artist.Value);
  std::vector<std::uint32_t> ids;
  // Exactly one more id than the decoder found.
  EXPECT_EQ(bitmap.GetPropertyIdList(ids), count + 1);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 0x013Bu), ids.end());

  ASSERT_TRUE(bitmap.RemovePropertyItem(0x013B));
  EXPECT_FALSE(bitmap.GetPropertyItem(0x013B, read));
  // A missing id is reported with PropertyNotFound.
  EXPECT_EQ(LastStatus(), win::PropertyNotFound);
  EXPECT_EQ(bitmap.GetPropertyIdList(ids), count);
  // Removing the same id again fails.
  EXPECT_FALSE(bitmap.RemovePropertyItem(0x013B));
  // A blank bitmap takes no properties here.
  GdipBitmap blank;
  ASSERT_TRUE(blank.Create(2, 2));
  EXPECT_FALSE(blank.SetPropertyItem(artist));
  EXPECT_EQ(LastStatus(), win::PropertyNotSupported);
}

TEST(ImageProperties, AValueShorterThanItsLengthIsNeverReadPast) {
  GdipBitmap bitmap;
  Decoded(bitmap);
  // Length 64 but only 2 value bytes.
  PropertyRecord item{0x010E, 64, 2, {'a', 'b'}};
  ASSERT_TRUE(bitmap.SetPropertyItem(item));
  PropertyRecord read;
  ASSERT_TRUE(bitmap.GetPropertyItem(0x010E, read));
  // The item reads back at its stated length of 64 bytes.
  ASSERT_EQ(read.Value.size(), 64u);
  EXPECT_EQ(read.Value[1], 'b');
  // The bytes past the two given come back as zero.
  EXPECT_EQ(read.Value[63], 0);
}

TEST(ImagePalettes, AnIndexedImageReadsAndTakesItsPalette) {
  GdipBitmap indexed;
  ASSERT_TRUE(indexed.Create(4, 4, win::PixelFormat8bppIndexed));
  PaletteRecord palette;
  // A new 8-bit indexed bitmap comes with a 256-entry palette.
  ASSERT_TRUE(indexed.GetPalette(palette));
  EXPECT_EQ(palette.Count, 256u);
  ASSERT_EQ(palette.Entries.size(), 256u);

  PaletteRecord mine{0, 2, {0xFF112233u, 0xFF445566u}};
  ASSERT_TRUE(indexed.SetPalette(mine));
  // Setting the palette leaves the caller's record unchanged.
  EXPECT_EQ(mine.Count, 2u);
  PaletteRecord back;
  ASSERT_TRUE(indexed.GetPalette(back));
  EXPECT_EQ(back.Count, 2u);
  EXPECT_EQ(back.Entries, (std::vector<win::ARGB>{0xFF112233u, 0xFF445566u}));
}

TEST(ImagePalettes, AnImageWithoutOneReadsAnEmptyPalette) {
  GdipBitmap plain;
  ASSERT_TRUE(plain.Create(2, 2));
  // The record is seeded with junk, so an emptied result is clearly the call's doing.
  PaletteRecord palette{9, 9, {1}};
  // The read may either fail or succeed here, and the test accepts both. When it succeeds, the
  // record must come back empty.
  const bool read = plain.GetPalette(palette);
  if (read) {
    EXPECT_EQ(palette.Count, 0u);
    EXPECT_TRUE(palette.Entries.empty());
  }
  // A wrapper that was never created always fails.
  EXPECT_FALSE(GdipBitmap().GetPalette(palette));
}

TEST(ImageReaders, GiveSizeResolutionTypeAndFlags) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(6, 3));
  // UnitWorld is seeded so the check below shows GetBounds wrote the unit.
  win::GpUnit unit = win::UnitWorld;
  const RectF bounds = bitmap.GetBounds(unit);
  EXPECT_EQ(unit, win::UnitPixel);
  EXPECT_FLOAT_EQ(bounds.width, 6);
  EXPECT_FLOAT_EQ(bounds.height, 3);
  const SizeF size = bitmap.GetDimension();
  EXPECT_FLOAT_EQ(size.width, 6);
  EXPECT_EQ(bitmap.GetType(), std::uint32_t(win::ImageTypeBitmap));
  EXPECT_NE(bitmap.GetFlags() & 0x2u, 0u);  // has alpha
  GdipBitmap decoded;
  Decoded(decoded);
  // The decoded copy reports 96 dots per inch on both axes.
  EXPECT_FLOAT_EQ(decoded.GetHorizontalResolution(), 96);
  EXPECT_FLOAT_EQ(decoded.GetVerticalResolution(), 96);

  GdipBitmap empty;
  // An empty wrapper gives zero values and an empty format, and records InvalidParameter.
  EXPECT_EQ(empty.GetType(), 0u);
  EXPECT_EQ(empty.GetBounds(unit).width, 0);
  EXPECT_EQ(empty.GetRawFormat(), "");
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

TEST(ImageRotateFlip, TurnsTheImageInPlace) {
  GdipBitmap bitmap;
  // A 3 × 1 row, red at x = 0 and blue elsewhere.
  testing::Paint(bitmap, 3, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF0000FFu; });
  // A quarter turn clockwise sends (x, y) in a w × h picture to (h − 1 − y, x). With h = 1, red at
  // (0, 0) stays at (0, 0) at the top of a 1 × 3 column.
  ASSERT_TRUE(bitmap.RotateFlip(win::Rotate90FlipNone));
  EXPECT_EQ(bitmap.GetWidth(), 1u);
  EXPECT_EQ(bitmap.GetHeight(), 3u);
  EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFFFF0000u);
  EXPECT_FALSE(GdipBitmap().RotateFlip(win::Rotate90FlipNone));
}

TEST(ImageSaveAdd, WithoutASaveUnderWayFails) {
  GdipBitmap bitmap;
  GdipBitmap other;
  ASSERT_TRUE(bitmap.Create(2, 2));
  ASSERT_TRUE(other.Create(2, 2));
  // No multi-frame save was started, so there is no save for a page to be added to.
  EXPECT_FALSE(bitmap.SaveAdd(EncoderParams{}));
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(bitmap.SaveAddImage(other, EncoderParams{}));
  EXPECT_NE(LastStatus(), win::Ok);
}

}  // namespace
}  // namespace lumbrix
