// The small holders pens, brushes, paths and surfaces take: matrices, custom
// line caps, font families, fonts and string formats.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/GdipCustomLineCap.h"
#include "graphics/GdipFont.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipPath.h"

namespace lumbrix {
namespace {

// ---- Matrices -------------------------------------------------------------------

struct MatrixCase {
  // Gives each instantiated test its name.
  const char* name;
  std::function<bool(GdipMatrix&)> run;
  MatrixElements expected;
};

// Every case starts from {2, 0, 0, 3, 1, 1}: scale 2 by 3 with offset (1,1). Prepending translate
// (5,6) maps it through the matrix, giving (5*2+1, 6*3+1) = (11, 19); appending just adds it,
// giving (6, 7). Prepending a scale of 2 keeps the offset at (1,1), while appending doubles it to
// (2,2). Multiplying by the copy gives 4 and 9 with offset (1*2+1, 1*3+1) = (3, 4).
const MatrixCase kMatrixCases[] = {
    {"TranslatePrepended", [](GdipMatrix& m) { return m.Translate(5, 6); }, {2, 0, 0, 3, 11, 19}},
    {"TranslateAppended", [](GdipMatrix& m) { return m.Translate(5, 6, win::MatrixOrderAppend); }, {2, 0, 0, 3, 6, 7}},
    {"ScalePrepended", [](GdipMatrix& m) { return m.Scale(2, 2); }, {4, 0, 0, 6, 1, 1}},
    {"ScaleAppended", [](GdipMatrix& m) { return m.Scale(2, 2, win::MatrixOrderAppend); }, {4, 0, 0, 6, 2, 2}},
    {"Invert", [](GdipMatrix& m) { return m.Invert(); }, {0.5f, 0, 0, 1.0f / 3, -0.5f, -1.0f / 3}},
    {"SetElements",
     [](GdipMatrix& m) {
       return m.SetElements({1, 2, 3, 4, 5, 6});
     },
     {1, 2, 3, 4, 5, 6}},
    {"MultiplyBySelfCopy",
     [](GdipMatrix& m) {
       GdipMatrix copy;
       return m.Clone(copy) && m.Multiply(copy);
     },
     {4, 0, 0, 9, 3, 4}},
};

class MatrixTest : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(MatrixTest, GivesTheExpectedElements) {
  GdipMatrix matrix;
  ASSERT_TRUE(matrix.Create({2, 0, 0, 3, 1, 1}));
  ASSERT_TRUE(GetParam().run(matrix));
  const MatrixElements actual = matrix.GetElements();
  // The tolerance absorbs float rounding of the thirds; the index is printed with any failure.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(actual[i], GetParam().expected[i], 1e-5) << i;
}

TEST_P(MatrixTest, OnAnEmptyHolderFailsWithInvalidParameter) {
  GdipMatrix empty;
  // Every case fails on an empty holder, including the multiply case, whose Clone fails first.
  EXPECT_FALSE(GetParam().run(empty));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Matrices, MatrixTest, ::testing::ValuesIn(kMatrixCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MatrixHolderTest, StartsAsTheIdentityAndRotatesPoints) {
  GdipMatrix matrix;
  ASSERT_TRUE(matrix.Create());
  EXPECT_TRUE(matrix.IsIdentity());
  // A 90-degree turn sends (1,0) to (0,1) and (0,2) to (-2,0).
  ASSERT_TRUE(matrix.Rotate(90));
  EXPECT_FALSE(matrix.IsIdentity());
  std::vector<PointF> points{{1, 0}, {0, 2}};
  ASSERT_TRUE(matrix.TransformPoints(points));
  EXPECT_NEAR(points[0].x, 0, 1e-5);
  EXPECT_NEAR(points[0].y, 1, 1e-5);
  EXPECT_NEAR(points[1].x, -2, 1e-5);
  EXPECT_NEAR(points[1].y, 0, 1e-5);
}

TEST(MatrixHolderTest, ASingularMatrixIsNotInvertedAndStaysAsItWas) {
  GdipMatrix matrix;
  // The determinant 1*4 - 2*2 is 0, so there is no inverse.
  ASSERT_TRUE(matrix.Create({1, 2, 2, 4, 0, 0}));
  EXPECT_FALSE(matrix.Invert());
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(matrix.GetElements(), (MatrixElements{1, 2, 2, 4, 0, 0}));
}

TEST(MatrixHolderTest, AFailedReadGivesZeros) {
  GdipMatrix empty;
  // A failed read returns all zeros and sets InvalidParameter.
  EXPECT_EQ(empty.GetElements(), MatrixElements{});
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// ---- Custom line caps ---------------------------------------------------------------

TEST(CustomLineCapTest, AnArrowKeepsItsSettings) {
  GdipCustomLineCap cap;
  // An arrow cap reports cap type 1; a path cap reports 0 (see below).
  ASSERT_TRUE(cap.CreateArrow(5, 4, false));
  EXPECT_EQ(cap.GetCapType(), 1);
  ASSERT_TRUE(cap.SetStrokeCaps(win::LineCapRound, win::LineCapSquare));
  // Set to -1 so a read that wrote nothing would show.
  int start = -1, end = -1;
  ASSERT_TRUE(cap.GetStrokeCaps(start, end));
  EXPECT_EQ(start, win::LineCapRound);
  EXPECT_EQ(end, win::LineCapSquare);
  ASSERT_TRUE(cap.SetStrokeJoin(win::LineJoinBevel));
  EXPECT_EQ(cap.GetStrokeJoin(), win::LineJoinBevel);
  ASSERT_TRUE(cap.SetWidthScale(2));
  EXPECT_FLOAT_EQ(cap.GetWidthScale(), 2);
  ASSERT_TRUE(cap.SetBaseInset(0.5f));
  EXPECT_FLOAT_EQ(cap.GetBaseInset(), 0.5f);
  GdipCustomLineCap copy;
  // The clone keeps the width scale.
  ASSERT_TRUE(cap.Clone(copy));
  EXPECT_FLOAT_EQ(copy.GetWidthScale(), 2);
}

TEST(CustomLineCapTest, APathCapKeepsItsBaseCap) {
  GdipPath square, none;
  ASSERT_TRUE(square.Create());
  ASSERT_TRUE(square.AddLine(-1, -1, 1, -1));
  ASSERT_TRUE(square.AddLine(1, 1, -1, 1));
  GdipCustomLineCap cap;
  // The square is the first path and the second is empty; round base cap, base inset 1.
  ASSERT_TRUE(cap.Create(square, none, win::LineCapRound, 1));
  EXPECT_EQ(cap.GetCapType(), 0);
  EXPECT_EQ(cap.GetBaseCap(), win::LineCapRound);
  EXPECT_FLOAT_EQ(cap.GetBaseInset(), 1);
  ASSERT_TRUE(cap.SetBaseCap(win::LineCapTriangle));
  EXPECT_EQ(cap.GetBaseCap(), win::LineCapTriangle);
  // Anchor caps cannot be a base.
  EXPECT_FALSE(cap.SetBaseCap(win::LineCapArrowAnchor));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

TEST(CustomLineCapTest, WithoutAnyPathIsInvalidParameter) {
  GdipCustomLineCap cap, none;
  // With both paths empty there is nothing to build a cap from, and the holder stays invalid.
  EXPECT_FALSE(cap.Create(none, none));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(cap.IsValid());
}

// ---- Fonts ------------------------------------------------------------------------------

TEST(FontFamilyTest, AnInstalledFamilyIsFoundByItsAnsiName) {
  GdipFontFamily family;
  ASSERT_TRUE(family.Create("DejaVu Sans"));
  // The name comes back as UTF-16.
  EXPECT_EQ(family.GetName(), u"DejaVu Sans");
  EXPECT_TRUE(family.IsStyleAvailable(FontBold));
  EXPECT_GT(family.GetEmHeight(FontRegular), 0);
  // Line spacing is larger than the ascent alone, and the descent is positive.
  EXPECT_GT(family.GetLineSpacing(FontRegular), family.GetCellAscent(FontRegular));
  EXPECT_GT(family.GetCellDescent(FontRegular), 0);
}

// The platform's font matching always finds some family: the nearest one.
TEST(FontFamilyTest, AMissingFamilyGivesTheNearestInstalledOne) {
  GdipFontFamily family;
  // Creation succeeds with Ok even though no family has that name.
  EXPECT_TRUE(family.Create("No Such Family Anywhere"));
  EXPECT_EQ(LastStatus(), win::Ok);
  EXPECT_FALSE(family.GetName().empty());
  EXPECT_NE(family.GetName(), u"No Such Family Anywhere");
}

TEST(FontFamilyTest, AnEmptyHolderFailsItsReads) {
  GdipFontFamily empty;
  // An empty holder returns an empty name with InvalidParameter, an em height of 0, and fails to
  // Delete.
  EXPECT_TRUE(empty.GetName().empty());
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(empty.GetEmHeight(FontRegular), 0);
  EXPECT_FALSE(empty.Delete());
}

class GenericFamilyTest : public ::testing::TestWithParam<int> {};

TEST_P(GenericFamilyTest, IsAFamilyOfItsOwnWithAName) {
  GdipFontFamily family;
  ASSERT_TRUE(family.CreateGeneric(GetParam()));
  EXPECT_FALSE(family.GetName().empty());
  // Deleting succeeds, since the holder owns a family of its own.
  EXPECT_TRUE(family.Delete());
}

INSTANTIATE_TEST_SUITE_P(Fonts, GenericFamilyTest,
                         ::testing::Values(GdipFontFamily::SansSerif, GdipFontFamily::Serif,
                                           GdipFontFamily::Monospace));

TEST(FontTest, KeepsSizeStyleUnitAndFamily) {
  GdipFont font;
  ASSERT_TRUE(font.CreateFromName("DejaVu Sans", 12, FontBold | FontItalic, win::UnitPixel));
  EXPECT_FLOAT_EQ(font.GetSize(), 12);
  EXPECT_EQ(font.GetStyle(), FontBold | FontItalic);
  EXPECT_EQ(font.GetUnit(), win::UnitPixel);
  // The line height at 96 dpi is more than the 12-pixel em size.
  EXPECT_GT(font.GetHeight(96), 12);
  GdipFontFamily family;
  ASSERT_TRUE(font.GetFamily(family));
  EXPECT_EQ(family.GetName(), u"DejaVu Sans");
  GdipFont copy;
  ASSERT_TRUE(font.Clone(copy));
  EXPECT_FLOAT_EQ(copy.GetSize(), 12);
}

TEST(FontTest, AFailedCreateLeavesTheFontEmpty) {
  GdipFont font;
  ASSERT_TRUE(font.CreateFromName("DejaVu Sans", 12));
  GdipFontFamily none;
  // The failed Create also discards the font the holder already had.
  EXPECT_FALSE(font.Create(none, 12));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(font.IsValid());
}

TEST(StringFormatTest, KeepsItsSettings) {
  GdipStringFormat format;
  ASSERT_TRUE(format.Create());
  ASSERT_TRUE(format.SetAlignment(GdipStringFormat::AlignCenter));
  ASSERT_TRUE(format.SetLineAlignment(GdipStringFormat::AlignFar));
  ASSERT_TRUE(format.SetFlags(0x1000));
  ASSERT_TRUE(format.SetTrimming(3));
  ASSERT_TRUE(format.SetHotkeyPrefix(1));
  ASSERT_TRUE(format.SetMeasurableCharacterRanges({{0, 2}, {3, 1}}));
  GdipStringFormat copy;
  // The clone carries every setting, including both measurable ranges.
  ASSERT_TRUE(format.Clone(copy));
  EXPECT_EQ(copy.GetAlignment(), GdipStringFormat::AlignCenter);
  EXPECT_EQ(copy.GetLineAlignment(), GdipStringFormat::AlignFar);
  EXPECT_EQ(copy.GetFlags(), 0x1000);
  EXPECT_EQ(copy.GetTrimming(), 3);
  EXPECT_EQ(copy.GetHotkeyPrefix(), 1);
  EXPECT_EQ(copy.GetMeasurableCharacterRangeCount(), 2);
}

TEST(StringFormatTest, GenericFormatsAreCopiesOfTheirOwn) {
  GdipStringFormat plain, typographic;
  ASSERT_TRUE(plain.CreateGenericDefault());
  ASSERT_TRUE(typographic.CreateGenericTypographic());
  // The default and typographic formats differ in their flags.
  EXPECT_NE(plain.GetFlags(), typographic.GetFlags());
  EXPECT_TRUE(plain.Delete());
  EXPECT_TRUE(typographic.Delete());
  ASSERT_TRUE(plain.CreateGenericDefault());  // the platform's own is untouched
  EXPECT_EQ(plain.GetAlignment(), GdipStringFormat::AlignNear);
}

}  // namespace
}  // namespace lumbrix
