// Text colour blended through coverage: exact values, and the row version
// (four pixels at a time) equal to the plain formula everywhere.
#include "platform/gdi/CoverageBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace win::gdi {
namespace {

// A destination pixel, the coverage 0..255 applied to it, the text colour as 0xRRGGBB, and the
// expected result.
struct PixelCase {
  std::uint32_t pixel;
  unsigned cover;
  std::uint32_t rgb;
  std::uint32_t expected;
};

class CoverageBlendPixel : public ::testing::TestWithParam<PixelCase> {};

// The same case goes through the single-pixel function and through a one-pixel row, so both must
// agree on it.
TEST_P(CoverageBlendPixel, GivesTheRoundedBlendAndClearsAlphaWhereCovered) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(BlendCoveragePixel(c.pixel, c.cover, c.rgb), c.expected);
  std::uint32_t row[1] = {c.pixel};
  const std::uint8_t cover[1] = {std::uint8_t(c.cover)};
  BlendCoverageRow(row, cover, 1, c.rgb);
  EXPECT_EQ(row[0], c.expected);
}

// In the third case, green and blue are (0 * 128 + 255 * 127 + 127) / 255 = 127 = 0x7F and red
// rounds up to 255. Coverage 0 leaves even the alpha untouched.
INSTANTIATE_TEST_SUITE_P(Values, CoverageBlendPixel,
                         ::testing::Values(PixelCase{0xFFFFFFFF, 0, 0xFF0000, 0xFFFFFFFF},    // untouched
                                           PixelCase{0xFFFFFFFF, 255, 0x123456, 0x00123456},  // solid
                                           PixelCase{0x00FFFFFF, 128, 0xFF0000, 0x00FF7F7F},
                                           PixelCase{0x80000000, 1, 0xFFFFFF, 0x00010101},
                                           PixelCase{0x7F102030, 254, 0x000000, 0x00000000}));

// Rows of every length up to 40 at every start, with the runs of 0 and 255
// that the four-pixel path takes whole, and mixed fours.
TEST(CoverageBlendRow, EqualsThePlainFormulaForEveryPixel) {
  // The fixed seed makes every round reproducible.
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    const int count = int(random() % 41);
    // Three spare pixels let the row start at any offset 0..3.
    std::vector<std::uint32_t> pixels(std::size_t(count) + 3);
    std::vector<std::uint8_t> cover(pixels.size());
    for (auto& p : pixels) p = random();
    // Styles cycle through random coverage, a mix of 0, 255 and random values, alternating runs of
    // four 0s and four 255s, and half zeros.
    const int style = round % 4;
    for (std::size_t i = 0; i < cover.size(); ++i) {
      const unsigned r = random();
      cover[i] = style == 0   ? std::uint8_t(r)
                 : style == 1 ? std::uint8_t(r % 3 == 0   ? 0
                                             : r % 3 == 1 ? 255
                                                          : r)
                 : style == 2 ? std::uint8_t((i / 4) % 2 ? 255 : 0)
                              : std::uint8_t(r % 2 ? 0 : r);
    }
    const std::uint32_t rgb = random() & 0x00FFFFFF;
    const int start = int(random() % 4);
    if (start + count > int(pixels.size())) continue;
    // Pixels outside [start, start + count) keep their values, so the row must not write past its
    // ends.
    std::vector<std::uint32_t> expected = pixels;
    for (int i = 0; i < count; ++i)
      expected[std::size_t(start + i)] =
          BlendCoveragePixel(pixels[std::size_t(start + i)], cover[std::size_t(start + i)], rgb);
    BlendCoverageRow(pixels.data() + start, cover.data() + start, count, rgb);
    ASSERT_EQ(pixels, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace win::gdi
