// Pixel tests for the copies between device contexts: the unscaled row
// path and the scaled path must give the pixels a per-pixel model gives.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "tests/support/Dib.h"

namespace win {
namespace {

using Dib = lumbrix::testing::Dib;

// Every pixel different, with every byte in use.
void Pattern(Dib& dib, std::uint32_t seed) {
  // Multiplying by an odd constant is a bijection modulo 2^32, so every index below 2^32 gives a
  // different pixel with bits spread over all four bytes. The seed makes source and destination
  // patterns differ.
  for (int i = 0; i < dib.width * dib.height; ++i) dib.bits[i] = (std::uint32_t(i) * 2654435761u) ^ seed;
}

// The destination rectangle (x, y, w, h) and the source origin (sx, sy) of one unscaled copy.
struct UnscaledCase {
  const char* name;
  int x, y, w, h, sx, sy;
  bool clipped;     // a clip region covers the left half of the destination
  bool sameBitmap;  // source and destination are one bitmap
};

// Lets gtest print the case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const UnscaledCase& c) { return out << c.name; }

using Combine = std::function<std::uint32_t(std::uint32_t dst, std::uint32_t src)>;

// Pairs a call under test with combine, its per-pixel model taking (old destination, source).
struct Operation {
  const char* name;
  std::function<BOOL(HDC dst, const UnscaledCase&, HDC src)> run;
  Combine combine;
};

// Rounded product of two 0..255 values scaled back to 0..255. For example, Mul(255, 200) = 51127 /
// 255 = 200 and Mul(128, 200) = 25727 / 255 = 100.
unsigned Mul(unsigned a, unsigned b) { return (a * b + 127) / 255; }

// Premultiplied source over destination with constant alpha k, on every byte including alpha. Each
// byte is source * k plus destination * (255 - source alpha * k), clamped at 255.
std::uint32_t BlendOver(std::uint32_t d, std::uint32_t s, unsigned k) {
  const unsigned sa = Mul(s >> 24, k);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min(255u, Mul((s >> shift) & 0xFF, k) + Mul((d >> shift) & 0xFF, 255 - sa)) << shift;
  return out;
}

// The scaled calls use equal source and destination sizes, so all five go through the unscaled
// path.
const Operation kOperations[] = {
    {"BitBlt copy",
     [](HDC d, const UnscaledCase& c, HDC s) { return BitBlt(d, c.x, c.y, c.w, c.h, s, c.sx, c.sy, SRCCOPY); },
     [](std::uint32_t, std::uint32_t s) { return s; }},
    {"BitBlt and",
     [](HDC d, const UnscaledCase& c, HDC s) { return BitBlt(d, c.x, c.y, c.w, c.h, s, c.sx, c.sy, SRCAND); },
     [](std::uint32_t d, std::uint32_t s) { return d & s; }},
    {"StretchBlt or at 1:1",
     [](HDC d, const UnscaledCase& c, HDC s) {
       return StretchBlt(d, c.x, c.y, c.w, c.h, s, c.sx, c.sy, c.w, c.h, SRCPAINT);
     },
     [](std::uint32_t d, std::uint32_t s) { return d | s; }},
    {"AlphaBlend at 1:1",
     [](HDC d, const UnscaledCase& c, HDC s) {
       return AlphaBlend(d, c.x, c.y, c.w, c.h, s, c.sx, c.sy, c.w, c.h,
                         BLENDFUNCTION{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA});
     },
     [](std::uint32_t d, std::uint32_t s) { return BlendOver(d, s, 200); }},
    {"TransparentBlt at 1:1",
     [](HDC d, const UnscaledCase& c, HDC s) {
       // The key matches source pixel 7 only, which the test sets to 0x00123456; the model
       // compares with alpha masked off.
       return TransparentBlt(d, c.x, c.y, c.w, c.h, s, c.sx, c.sy, c.w, c.h, RGB(0x12, 0x34, 0x56));
     },
     [](std::uint32_t d, std::uint32_t s) { return (s & 0xFFFFFF) == 0x123456 ? d : s; }},
};

class UnscaledBlit : public ::testing::TestWithParam<UnscaledCase> {};

TEST_P(UnscaledBlit, EveryOperationMatchesThePerPixelModel) {
  const UnscaledCase& c = GetParam();
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    Dib src(12, 9), dst(10, 8);
    Pattern(src, 0x5A5A5A5Au);
    // Index 7 of the 12-wide source is pixel (7, 0), inside every case's source range.
    src.bits[7] = 0x00123456u;  // the transparent key, once
    Pattern(dst, 0xC3C3C3C3u);
    // For sameBitmap cases the source snapshot is taken before the copy. The model thus expects
    // the copy to read the original pixels even where source and destination overlap, in either
    // direction.
    Dib& from = c.sameBitmap ? dst : src;
    std::vector<std::uint32_t> before(dst.bits, dst.bits + dst.width * dst.height);
    const std::vector<std::uint32_t> source(from.bits, from.bits + from.width * from.height);
    // The clip keeps destination columns 0..4 (width 10 / 2).
    HRGN clip = CreateRectRgn(0, 0, dst.width / 2, dst.height);
    if (c.clipped) SelectClipRgn(dst.dc, clip);
    ASSERT_TRUE(op.run(dst.dc, c, from.dc));
    // The region is deselected before it is deleted.
    SelectClipRgn(dst.dc, nullptr);
    DeleteObject(clip);
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x) {
        // Map each destination pixel back into the source. A pixel changes only if it is inside
        // the destination rectangle, the source bounds and the clip. For "before the source" (x 1,
        // sx -2), x = 1 and 2 map to fx -2 and -1, so writing starts at x = 3.
        const int fx = x - c.x + c.sx, fy = y - c.y + c.sy;
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && fx >= 0 && fx < from.width &&
                            fy >= 0 && fy < from.height && (!c.clipped || x < dst.width / 2);
        const std::uint32_t old = before[std::size_t(y * dst.width + x)];
        const std::uint32_t expected = inside ? op.combine(old, source[std::size_t(fy * from.width + fx)]) : old;
        ASSERT_EQ(dst.At(x, y), expected) << "at " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Gdi, UnscaledBlit,
                         ::testing::Values(UnscaledCase{"whole", 0, 0, 10, 8, 0, 0, false, false},
                                           UnscaledCase{"offset", 2, 3, 5, 4, 6, 1, false, false},
                                           UnscaledCase{"past the destination", 7, 6, 8, 8, 0, 0, false, false},
                                           UnscaledCase{"before the destination", -3, -2, 8, 8, 0, 0, false, false},
                                           UnscaledCase{"past the source", 0, 0, 10, 8, 5, 4, false, false},
                                           UnscaledCase{"before the source", 1, 1, 8, 6, -2, -3, false, false},
                                           UnscaledCase{"clipped", 1, 1, 9, 7, 0, 0, true, false},
                                           UnscaledCase{"onto itself rightward and down", 2, 1, 7, 6, 0, 0, false,
                                                        true},
                                           UnscaledCase{"onto itself leftward and up", 0, 0, 7, 6, 2, 1, false, true}),
                         [](const ::testing::TestParamInfo<UnscaledCase>& param) {
                           // Test names may hold only letters, digits and underscores, so "past
                           // the destination" becomes "pastthedestination".
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST(GdiScaledBlit, StretchingShrinkingAndMirroringPickTheNearestPixel) {
  Dib src(4, 2), dst(8, 2);
  // Each pixel repeats its number in all four bytes. Row 0 holds 1..4 and row 1 holds 5..8.
  for (int i = 0; i < 8; ++i) src.bits[i] = 0x01010101u * std::uint32_t(i + 1);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 1, src.dc, 0, 0, 4, 1, SRCCOPY));  // twice as wide
  EXPECT_EQ((std::vector<std::uint32_t>(dst.bits, dst.bits + 8)),
            (std::vector<std::uint32_t>{0x01010101u, 0x01010101u, 0x02020202u, 0x02020202u, 0x03030303u, 0x03030303u,
                                        0x04040404u, 0x04040404u}));
  dst.Fill(0);
  // At 2:1 the nearest pixel is the second of each pair, bits[5] = 6 and bits[7] = 8, both from
  // the lower row.
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 4, 2, SRCCOPY));  // half as wide, half as tall
  EXPECT_EQ(dst.At(0, 0), 0x06060606u);                                      // pixels (1, 1) and (3, 1)
  EXPECT_EQ(dst.At(1, 0), 0x08080808u);
  dst.Fill(0);
  // A negative width starting at x = 4 mirrors the row onto columns 0..3.
  ASSERT_TRUE(StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 4, 1, SRCCOPY));  // mirrored
  EXPECT_EQ((std::vector<std::uint32_t>(dst.bits, dst.bits + 4)),
            (std::vector<std::uint32_t>{0x04040404u, 0x03030303u, 0x02020202u, 0x01010101u}));
}

// Each source pixel covers two destination pixels. For the white one, source alpha 128 leaves
// Mul(255, 127) = 127 of the green, so green and alpha become 128 + 127 = 255 and red and blue
// become 128.
TEST(GdiScaledBlit, StretchedAlphaBlendBlendsEachNearestPixel) {
  Dib src(2, 1), dst(4, 1);
  src.bits[0] = 0x80808080u;  // half-transparent white
  src.bits[1] = 0xFF0000FFu;  // opaque blue
  dst.Fill(0xFF00FF00u);      // opaque green
  ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  EXPECT_EQ(dst.At(0, 0), 0xFF80FF80u);
  EXPECT_EQ(dst.At(1, 0), 0xFF80FF80u);
  EXPECT_EQ(dst.At(2, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.At(3, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace win
