// The argument conventions: ANSI texts, GUID texts, palette blocks.
#include "graphics/GdipConventions.h"

#include <gtest/gtest.h>

#include "platform/kernel/CodePage.h"

namespace lumbrix {
namespace {

// One row of the table: a GUID and the exact text it must print as and be read back from.
struct GuidCase {
  win::GUID guid;
  const char* text;
};

class GuidTextTest : public ::testing::TestWithParam<GuidCase> {};

// Checks both directions, so each text is upper case, braced and grouped 8-4-4-4-12, and parsing
// it gives the same GUID back.
TEST_P(GuidTextTest, IsUpperCaseBracedAndReadsBack) {
  EXPECT_EQ(GuidText(GetParam().guid), GetParam().text);
  EXPECT_EQ(GuidFromText(GetParam().text), GetParam().guid);
}

// The all-zero and all-FF rows pin both extremes of every field, the eight trailing bytes
// included.
INSTANTIATE_TEST_SUITE_P(
    Formats, GuidTextTest,
    ::testing::Values(GuidCase{{0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
                               "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}"},  // PNG
                      GuidCase{{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
                               "{557CF406-1A04-11D3-9A73-0000F81EF32E}"},  // PNG encoder
                      GuidCase{{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, "{00000000-0000-0000-0000-000000000000}"},
                      GuidCase{{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
                               "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"}));

class BadGuidTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadGuidTextTest, GivesTheZeroGuid) { EXPECT_EQ(GuidFromText(GetParam()), win::GUID{}); }

// Rejected shapes: empty, not a GUID at all, no braces, one digit short, a character after the
// closing brace, and a letter outside hex.
INSTANTIATE_TEST_SUITE_P(Texts, BadGuidTextTest,
                         ::testing::Values("", "PNG", "B96B3CAF-0728-11D3-9D7B-0000F81EF32E",
                                           "{B96B3CAF-0728-11D3-9D7B-0000F81EF32}",
                                           "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}x",
                                           "{G96B3CAF-0728-11D3-9D7B-0000F81EF32E}"));

TEST(AnsiTextTest, ConvertsThroughTheAnsiCodePage) {
  // The wide text goes to the ANSI form and back unchanged, and an empty ANSI text gives an empty
  // wide text.
  EXPECT_EQ(WideFromAnsi(win::AnsiText("皮肤.png")), u"皮肤.png");
  EXPECT_EQ(WideFromAnsi(""), u"");
}

TEST(AnsiTextTest, WideLengthCountsUpToTheFirstZero) {
  EXPECT_EQ(WideLength(u"abc"), 3);
  // Five units with a zero at index 2: only the two before it count.
  EXPECT_EQ(WideLength(std::u16string(u"ab\0cd", 5)), 2);
  EXPECT_EQ(WideLength(u""), 0);
}

TEST(PaletteBlockTest, HoldsCountEntriesWhateverTheRecordHolds) {
  // The record claims 4 entries but lists 2; the block still holds 4, and reading it back pads the
  // missing two with zero.
  PaletteRecord shortRecord{1, 4, {0xFF000001, 0xFF000002}};
  NativePalette block(shortRecord);
  EXPECT_EQ(block.Get()->Flags, 1u);
  EXPECT_EQ(block.Get()->Count, 4u);
  PaletteRecord back;
  block.CopyTo(back);
  EXPECT_EQ(back.Entries, (std::vector<win::ARGB>{0xFF000001, 0xFF000002, 0, 0}));
}

TEST(ColorRefTest, ExchangesRedAndBlueUnderAnAlpha) {
  EXPECT_EQ(ArgbFromColorRef(0xFF00FF), 0xFFFF00FFu);  // opaque magenta
  // RGB(0x12, 0x34, 0x56) is stored with red in the low byte as 0x563412; swapping red and blue
  // and adding the default alpha 0xFF gives 0xFF123456.
  EXPECT_EQ(ArgbFromColorRef(win::RGB(0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_EQ(ArgbFromColorRef(win::RGB(0x12, 0x34, 0x56), 0x80), 0x80123456u);
  EXPECT_EQ(ArgbFromColorRef(0xAA000000 | win::RGB(1, 2, 3), 0), 0x00010203u);  // the unused byte is dropped
}

TEST(PointArrayTest, GoOutAsPairsAndComeBackElementByElement) {
  std::vector<PointF> points{{1.5f, 2.5f}, {3, 4}};
  std::vector<win::GpPointF> native = NativePoints(points);
  ASSERT_EQ(native.size(), 2u);
  EXPECT_EQ(native[1].X, 3.0f);
  EXPECT_EQ(native[1].Y, 4.0f);
  native[0] = {7, 8};
  native.push_back({9, 9});  // more than the caller holds: not written
  // Writes at most as many points as the caller's vector holds, and never grows it.
  CopyPointsBack(native, points);
  EXPECT_EQ(points[0].x, 7.0f);
  EXPECT_EQ(points[0].y, 8.0f);
  EXPECT_EQ(points.size(), 2u);

  std::vector<Point> whole{{-1, 2}};
  EXPECT_EQ(NativePoints(whole)[0].X, -1);
}

}  // namespace
}  // namespace lumbrix
