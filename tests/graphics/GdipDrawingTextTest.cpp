// Text on a bitmap target: strings drawn and measured, character ranges
// measured into regions, glyphs at given positions, and what a render hook
// is shown of a string call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GdipBrush.h"
#include "graphics/GdipFont.h"
#include "graphics/GdipRegion.h"
#include "tests/graphics/DrawingTarget.h"

namespace lumbrix {
namespace {

using testing::Referenced;
using testing::TestDrawing;

// Solid black, used only through the fixture's brush, so every test draws its text with the same
// ink.
constexpr win::ARGB kInk = 0xFF000000;

class TextTest : public ::testing::Test {
 protected:
  // Each step asserts, so no test body runs with a family, font, brush or format that failed to
  // build. The 16-pixel font sets roughly how tall a line is, and the pixel boxes the tests check
  // are sized with that in mind.
  void SetUp() override {
    ASSERT_TRUE(family.CreateGeneric(GdipFontFamily::SansSerif));
    ASSERT_TRUE(font.Create(family, 16, FontRegular, win::UnitPixel));
    ASSERT_TRUE(brush.CreateSolid(kInk));
    ASSERT_TRUE(format.Create());
  }
  // Whether any pixel of the rectangle is inked.
  static bool Inked(const TestDrawing& target, Rect area) {
    // Scans row by row and returns at the first nonzero pixel. For example, {20, 20, 40, 30}
    // visits x 20..59 and y 20..49. A rectangle with zero width or height reads as blank.
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x)
        if (target.Pixel(x, y) != 0) return true;
    return false;
  }
  static RectF BoundsOf(const GdipRegion& region, const TestDrawing& target) {
    // Zero-initialized so a failed bounds call yields an all-zero rectangle; the EXPECT records
    // the failure without stopping the test. Bounds are taken in the target's own graphics, so
    // they share its coordinates.
    win::GpRectF bounds{};
    EXPECT_EQ(win::GdipGetRegionBounds(region.Region(), target.DrawingGraphics(), &bounds), win::Ok);
    return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
  }

  GdipFontFamily family;
  GdipFont font;
  GdipColorBrush brush;
  GdipStringFormat format;
};

TEST_F(TextTest, BothStringFormsDrawInsideTheirLayout) {
  // The narrow and UTF-16 forms face the same checks; only the wide form is handed the fixture's
  // format.
  const std::function<bool(TestDrawing&)> draws[] = {
      [&](TestDrawing& d) {
        return d.DrawString("WM", font, brush, {20, 20, 40, 30});
      },
      [&](TestDrawing& d) {
        return d.DrawStringW(u"WM", font, brush, {20, 20, 40, 30}, &format);
      }};
  for (const auto& draw : draws) {
    // A fresh target for each form, so ink and the call count from one form cannot leak into the
    // next.
    TestDrawing target;
    EXPECT_TRUE(draw(target));
    EXPECT_EQ(target.calls, 1);
    EXPECT_TRUE(Inked(target, {20, 20, 40, 30}));
    // These strips stop two pixels short of the layout's top-left corner (20,20), so ink in them
    // would mean text escaped the layout upward or leftward.
    EXPECT_FALSE(Inked(target, {0, 0, 64, 18}));
    EXPECT_FALSE(Inked(target, {0, 0, 18, 64}));
  }
}

// The hook is shown the layout and the text pointer by address: one that
// runs first may move the text or give other text.
TEST_F(TextTest, AHookSeesTheStringCallAndMayMoveIt) {
  TestDrawing target;
  const std::u16string other = u"W";
  // The hook runs before the platform draws. a[0] and a[1] hold addresses, so Referenced yields
  // writable references and the edits below reach the actual draw.
  target.beforeHooked = [&](HookKind kind, const HookArguments& a) {
    EXPECT_EQ(kind, HookKind::DrawString);
    auto& layout = Referenced<win::GpRectF>(a[0]);
    EXPECT_FLOAT_EQ(layout.X, 0);
    EXPECT_FLOAT_EQ(layout.Width, 60);
    auto& text = Referenced<const win::WCHAR*>(a[1]);
    // The narrow "MMMM" reaches the hook already as UTF-16.
    EXPECT_EQ(std::u16string(text), u"MMMM");
    // Brush, font and format come by value as native handles, in that order, after layout and
    // text.
    EXPECT_EQ(a[2], HookValue(brush.Brush()));
    EXPECT_EQ(a[3], HookValue(font.Font()));
    EXPECT_EQ(a[4], HookValue(format.Format()));
    layout.Y = 40;
    // `other` lives in the test's scope, so the swapped pointer stays valid until the draw reads
    // it.
    text = other.c_str();
  };
  EXPECT_TRUE(target.DrawString("MMMM", font, brush, {0, 0, 60, 20}, &format));
  // Nothing is drawn where the layout first was.
  EXPECT_FALSE(Inked(target, {0, 0, 64, 38}));
  EXPECT_TRUE(Inked(target, {0, 40, 20, 20}));
  EXPECT_FALSE(Inked(target, {20, 40, 44, 20}));  // one letter, not four
}

TEST_F(TextTest, MeasuringGivesTheBoundsAndDrawsNothing) {
  TestDrawing target;
  RectF one{}, two{};
  // The narrow form accepts a null format.
  EXPECT_TRUE(target.MeasureString("M", font, {5, 6, 200, 50}, nullptr, one));
  EXPECT_TRUE(target.MeasureStringW(u"MM", font, {5, 6, 200, 50}, &format, two));
  // The measured bounds start at the layout's corner (5,6).
  EXPECT_FLOAT_EQ(one.x, 5);
  EXPECT_FLOAT_EQ(one.y, 6);
  EXPECT_GT(one.width, 4);
  // Two letters measure wider than one, while the line height stays the same.
  EXPECT_GT(two.width, one.width);
  EXPECT_FLOAT_EQ(two.height, one.height);
  // Measuring counts no call on the target and leaves no ink.
  EXPECT_EQ(target.calls, 0);
  EXPECT_FALSE(Inked(target, {0, 0, 64, 64}));
  GdipFont none;
  // A default-constructed font holds nothing, so measuring with it fails.
  EXPECT_FALSE(target.MeasureString("M", none, {0, 0, 100, 100}, nullptr, one));
  // The failure zeroes `one`, even though it held a measurement from the line above.
  EXPECT_EQ(one.width, 0);
}

TEST_F(TextTest, NoRangesToMeasureIsAnInvalidParameter) {
  TestDrawing target;
  std::vector<GdipRegion> regions(1);
  ASSERT_TRUE(regions[0].Create());
  // A range count of zero is refused.
  EXPECT_FALSE(target.MeasureCharacterRanges("ab", font, {0, 0, 100, 30}, format, 0, regions));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  // On refusal the vector is not resized and its region stays valid.
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_TRUE(regions[0].IsValid());
}

TEST_F(TextTest, EachRangeComesBackAsARegionOfItsCharacters) {
  // In "ab cd", range (0,2) covers "ab" and (3,2) covers "cd"; the space at index 2 belongs to
  // neither.
  ASSERT_TRUE(format.SetMeasurableCharacterRanges({{0, 2}, {3, 2}}));
  const std::function<bool(TestDrawing&, std::vector<GdipRegion>&)> measures[] = {
      [&](TestDrawing& d, std::vector<GdipRegion>& r) {
        return d.MeasureCharacterRanges("ab cd", font, {10, 10, 200, 30}, format, 2, r);
      },
      [&](TestDrawing& d, std::vector<GdipRegion>& r) {
        return d.MeasureCharacterRangesW(u"ab cd", font, {10, 10, 200, 30}, format, 2, r);
      }};
  for (const auto& measure : measures) {
    TestDrawing target;
    // Three regions go in for two ranges, and the call trims the vector to the count.
    std::vector<GdipRegion> regions(3);
    ASSERT_TRUE(measure(target, regions));
    ASSERT_EQ(regions.size(), 2u);
    const RectF first = BoundsOf(regions[0], target);
    const RectF second = BoundsOf(regions[1], target);
    RectF ab{};
    // "ab" measured alone with the same layout and format gives the reference width.
    target.MeasureString("ab", font, {10, 10, 200, 30}, &format, ab);
    EXPECT_NEAR(first.x, 10, 3);
    EXPECT_NEAR(first.width, ab.width, 6);
    // "cd" begins at or after the end of "ab", since the space lies between them.
    EXPECT_GE(second.x, first.x + first.width);
    EXPECT_FLOAT_EQ(first.y, second.y);
    EXPECT_FLOAT_EQ(first.height, second.height);
    // Both ranges sit on one line, and the 16-pixel font makes it taller than 10.
    EXPECT_GT(first.height, 10);
  }
}

// The platform draws no glyphs by position: it answers NotImplemented. The
// hook is still shown the call.
TEST_F(TextTest, DriverStringsAreHookedAndAnswerNotImplemented) {
  const std::vector<PointF> positions{{10, 30}, {30, 30}};
  TestDrawing target;
  // Unlike DrawString, the order here is positions, text, font, brush; a[0] is the address of the
  // first position.
  target.beforeHooked = [&](HookKind kind, const HookArguments& a) {
    EXPECT_EQ(kind, HookKind::DrawDriverStringW);
    EXPECT_FLOAT_EQ(Referenced<win::GpPointF>(a[0]).X, 10);
    EXPECT_EQ(std::u16string(Referenced<const win::WCHAR*>(a[1])), u"MM");
    EXPECT_EQ(a[2], HookValue(font.Font()));
    EXPECT_EQ(a[3], HookValue(brush.Brush()));
    // The fifth value is zero for this call.
    EXPECT_EQ(a[4], 0);
  };
  EXPECT_FALSE(target.DrawDriverStringW(u"MM", font, brush, positions));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  // The hook recorded the call once, even though the platform refused it.
  EXPECT_EQ(target.hooked.size(), 1u);
  EXPECT_FALSE(Inked(target, {0, 0, 64, 64}));
}

// Without realized advance (flag 4) each glyph needs a position: fewer are
// refused before the platform could read past them.
TEST_F(TextTest, TooFewGlyphPositionsAreRefused) {
  TestDrawing target;
  const std::vector<PointF> one{{10, 30}};
  // Three glyphs but only one position, so the call is refused.
  EXPECT_FALSE(target.DrawDriverString("MMM", font, brush, one));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  // The hook still saw the call before it was refused.
  EXPECT_EQ(target.hooked.at(0).kind, HookKind::DrawDriverString);
  // With 4 among the flags, the position count is not checked.
  EXPECT_FALSE(target.DrawDriverString("MMM", font, brush, one, 1 | 4));
  EXPECT_EQ(LastStatus(), win::NotImplemented);  // passed on to the platform
}

TEST(TextContrastTest, IsSetAndRead) {
  TestDrawing target;
  // A contrast of 9 is read back unchanged.
  EXPECT_TRUE(target.SetTextContrast(9));
  EXPECT_EQ(target.GetTextContrast(), 9u);
}

}  // namespace
}  // namespace lumbrix
