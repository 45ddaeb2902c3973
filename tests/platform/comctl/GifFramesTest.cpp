// The frame-by-frame GIF reader of the picture box: frames composed as the
// file layers them, scaled to cover a box, decoded only when asked for.
#include "platform/comctl/GifFrames.h"

#include <gtest/gtest.h>

#include "tests/platform/comctl/GifBlocks.h"
#include "tools/gif/GifWriter.h"

namespace win::comctl {
namespace {

using lumbrix::tools::GifFrame;
using lumbrix::tools::NearestIndex;

const std::vector<lumbrix::tools::Rgb> kPalette = lumbrix::tools::StandardPalette();

std::uint32_t Opaque(std::uint8_t index) {
  const auto c = kPalette[index];
  return 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

struct Box {
  Box(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h)) {}
  bool Draw(GifFrames& gif, std::size_t frame) {
    return gif.Draw(frame, reinterpret_cast<std::uint8_t*>(pixels.data()), width, height, width * 4);
  }
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  int Count(std::uint32_t pixel) const { return int(std::count(pixels.begin(), pixels.end(), pixel)); }
  int width, height;
  std::vector<std::uint32_t> pixels;
};

// A 400 x 100 picture of three bands (red | green | blue at x 100 and 300)
// whose later frames each repaint part of the green band, as changed parts
// kept in place over the frames before.
class BandedGif : public ::testing::Test {
 protected:
  const std::uint8_t red = NearestIndex(255, 0, 0), green = NearestIndex(0, 255, 0), blue = NearestIndex(0, 0, 255),
                     white = NearestIndex(255, 255, 255);
  std::vector<std::uint8_t> Picture(int whiteRows, int blueRows) const {
    std::vector<std::uint8_t> p(400 * 100);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 400; ++x)
        p[std::size_t(y * 400 + x)] = x < 100         ? red
                                      : x >= 300      ? blue
                                      : y < whiteRows ? white
                                      : y < blueRows  ? blue
                                                      : green;
    return p;
  }
  std::vector<std::uint8_t> Encode() const {
    const auto first = Picture(0, 0), second = Picture(50, 50), third = Picture(50, 100);
    std::vector<GifFrame> frames{GifFrame{first, 100}};
    frames.push_back(lumbrix::tools::ChangedPart(first, second, 400, 100, lumbrix::tools::kTransparentIndex, 100));
    frames.push_back(lumbrix::tools::ChangedPart(second, third, 400, 100, lumbrix::tools::kTransparentIndex, 100));
    return lumbrix::tools::EncodeGif(400, 100, kPalette, frames);
  }
};

TEST_F(BandedGif, EachFrameCoversTheBoxAndLiesOverTheFramesBefore) {
  const auto bytes = Encode();
  auto gif = GifFrames::Open(bytes);
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->Count(), 3u);
  EXPECT_EQ(gif->DelayHundredths(2), 100);
  // 400 x 100 covers 100 x 50 at half size, cropped to the middle: the green band.
  Box box(100, 50);
  ASSERT_TRUE(box.Draw(*gif, 0));
  EXPECT_EQ(box.Count(Opaque(green)), 100 * 50);
  ASSERT_TRUE(box.Draw(*gif, 1));
  EXPECT_EQ(box.At(50, 10), Opaque(white));
  EXPECT_EQ(box.At(50, 40), Opaque(green));
  ASSERT_TRUE(box.Draw(*gif, 2));
  EXPECT_EQ(box.At(50, 10), Opaque(white));  // kept from the frame before
  EXPECT_EQ(box.At(50, 40), Opaque(blue));
  ASSERT_TRUE(box.Draw(*gif, 0));  // the animation repeats from its start
  EXPECT_EQ(box.Count(Opaque(green)), 100 * 50);
}

TEST_F(BandedGif, BoxPixelsAverageThePicturePixelsUnderThem) {
  const auto bytes = Encode();
  auto gif = GifFrames::Open(bytes);
  ASSERT_TRUE(gif);
  // 400 x 100 onto 5 x 1: each box pixel covers 80 picture columns, so
  // pixels 1 and 3 straddle a band edge by 20 : 60.
  Box box(5, 1);
  ASSERT_TRUE(box.Draw(*gif, 0));
  auto mix = [](std::uint32_t a, unsigned na, std::uint32_t b, unsigned nb) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= ((((a >> shift) & 0xFF) * na + ((b >> shift) & 0xFF) * nb) / (na + nb)) << shift;
    return out;
  };
  EXPECT_EQ(box.At(0, 0), Opaque(red));
  EXPECT_EQ(box.At(1, 0), mix(Opaque(red), 20, Opaque(green), 60));
  EXPECT_EQ(box.At(2, 0), Opaque(green));
  EXPECT_EQ(box.At(3, 0), mix(Opaque(green), 60, Opaque(blue), 20));
  EXPECT_EQ(box.At(4, 0), Opaque(blue));
}

// Boxes of another shape than the picture crop it (scale 1 here, so each
// box pixel is one picture pixel): the canvas holds only the part shown,
// and every frame matches the picture there, pixel for pixel.
TEST_F(BandedGif, CroppingBoxesShowTheirPartOfEveryFrame) {
  const auto bytes = Encode();
  const std::pair<int, int> stages[] = {{0, 0}, {50, 50}, {50, 100}, {0, 0}};
  for (const auto& [boxWidth, boxHeight] : {std::pair{100, 100}, std::pair{20, 100}, std::pair{400, 50}}) {
    auto gif = GifFrames::Open(bytes);
    ASSERT_TRUE(gif);
    const int ox = (400 - boxWidth) / 2, oy = (100 - boxHeight) / 2;
    for (std::size_t frame = 0; frame < 4; ++frame) {
      const auto picture = Picture(stages[frame].first, stages[frame].second);
      Box box(boxWidth, boxHeight);
      ASSERT_TRUE(box.Draw(*gif, frame % 3));
      int wrong = 0;
      for (int y = 0; y < boxHeight; ++y)
        for (int x = 0; x < boxWidth; ++x)
          wrong += box.At(x, y) != Opaque(picture[std::size_t((y + oy) * 400 + x + ox)]);
      EXPECT_EQ(wrong, 0) << boxWidth << " x " << boxHeight << ", frame " << frame;
    }
  }
}

TEST_F(BandedGif, ADamagedLaterFrameDoesNotStopTheFramesBeforeIt) {
  auto bytes = Encode();
  bytes[ImageDescriptors(bytes)[2] + 10] = 13;  // an LZW code size no GIF has
  auto gif = GifFrames::Open(bytes);
  ASSERT_TRUE(gif);
  Box box(100, 50);
  EXPECT_TRUE(box.Draw(*gif, 0));
  EXPECT_TRUE(box.Draw(*gif, 1));
  EXPECT_FALSE(box.Draw(*gif, 2));
  EXPECT_TRUE(box.Draw(*gif, 0));
}

TEST_F(BandedGif, FilesItCannotKeepOnOnePaletteAreLeftToTheGeneralDecoder) {
  auto localPalette = Encode();
  localPalette[ImageDescriptors(localPalette)[1] + 9] |= 0x80;
  EXPECT_FALSE(GifFrames::Open(localPalette));
  const std::vector<std::uint8_t> notAGif{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GifFrames::Open(notAGif));
  const std::vector<std::uint8_t> headerOnly{'G', 'I', 'F', '8'};
  EXPECT_FALSE(GifFrames::Open(headerOnly));
  auto noFrames = Encode();
  noFrames.resize(13 + 3 * 256);
  EXPECT_FALSE(GifFrames::Open(noFrames));
}

// Cut short anywhere or with bytes changed, a file is refused or its frames
// draw or fail; nothing is read outside the bytes (the sanitizer build
// checks that).
TEST_F(BandedGif, DamagedFilesAreReadWithinTheirBytes) {
  const auto whole = Encode();
  Box box(100, 50);
  auto drawAll = [&](const std::vector<std::uint8_t>& bytes) {
    auto gif = GifFrames::Open(bytes);
    if (!gif) return;
    EXPECT_LE(gif->Length(), bytes.size());
    for (std::size_t frame = 0; frame < gif->Count(); ++frame) box.Draw(*gif, frame);
  };
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    // A copy of exactly `size` bytes, so reading past it is caught.
    drawAll(std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
  }
  for (std::size_t at = 6; at < whole.size(); at += 13) {
    auto changed = whole;
    changed[at] ^= 0xA5;
    drawAll(changed);
  }
}

// The first frame is scaled as it is decoded, with no canvas; drawn again
// while a canvas is kept (after a later frame) it comes from the canvas.
// Both ways give the same pixels, whether the box shrinks the picture (a box
// pixel over more than 257 picture columns too) or enlarges it, with
// transparent pixels in the first frame.
struct Sizes {
  int pictureWidth, pictureHeight, boxWidth, boxHeight;
};
class FirstFrameWithoutCanvas : public ::testing::TestWithParam<Sizes> {};

TEST_P(FirstFrameWithoutCanvas, MatchesTheFrameComposedOnACanvas) {
  const Sizes size = GetParam();
  std::vector<std::uint8_t> first(std::size_t(size.pictureWidth) * std::size_t(size.pictureHeight)), second = first;
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < first.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    first[i] = (seed >> 16) % 7 == 0 ? lumbrix::tools::kTransparentIndex : std::uint8_t((seed >> 8) % 250);
    second[i] = std::uint8_t(i % 250);
  }
  GifFrame opening{first, 100};
  opening.transparentIndex = lumbrix::tools::kTransparentIndex;
  opening.disposal = 1;
  const auto bytes = lumbrix::tools::EncodeGif(size.pictureWidth, size.pictureHeight, kPalette,
                                               {opening, GifFrame{second, 100}, GifFrame{first, 100}});
  auto gif = GifFrames::Open(bytes);
  ASSERT_TRUE(gif);
  Box direct(size.boxWidth, size.boxHeight), composed(size.boxWidth, size.boxHeight);
  ASSERT_TRUE(direct.Draw(*gif, 0));
  ASSERT_TRUE(composed.Draw(*gif, 1));  // the canvas now holds frames 0 and 1
  ASSERT_TRUE(composed.Draw(*gif, 0));
  EXPECT_EQ(direct.pixels, composed.pixels);
}

INSTANTIATE_TEST_SUITE_P(BoxSizes, FirstFrameWithoutCanvas,
                         ::testing::Values(Sizes{97, 41, 97, 41}, Sizes{97, 41, 30, 9}, Sizes{97, 41, 10, 40},
                                           Sizes{97, 41, 300, 100}, Sizes{97, 41, 1, 1}, Sizes{300, 300, 1, 1}));

TEST(GifFramesInterlaced, RowsArePlacedInTheFourPassOrder) {
  // Written row k has colour k; flagged interlaced, decoded row k belongs at
  // picture row 0, 4, 2, 6, 1, 3, 5, 7.
  std::vector<std::uint8_t> rows(8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) rows[std::size_t(y * 8 + x)] = std::uint8_t(10 * y);
  auto bytes = lumbrix::tools::EncodeGif(8, 8, kPalette, {GifFrame{rows, 100}});
  bytes[ImageDescriptors(bytes)[0] + 9] |= 0x40;
  auto gif = GifFrames::Open(bytes);
  ASSERT_TRUE(gif);
  Box box(8, 8);
  ASSERT_TRUE(box.Draw(*gif, 0));
  const int pictureRow[8] = {0, 4, 2, 6, 1, 3, 5, 7};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(box.At(3, pictureRow[k]), Opaque(std::uint8_t(10 * k))) << "written row " << k;
}

}  // namespace
}  // namespace win::comctl
