// Path figures and whole-path operations against the real graphics
// interface: what each adder puts in, text, flatten, widen, outline, warp,
// transforms, bounds and hit tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/GdipFont.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipPen.h"

namespace lumbrix {
namespace {

// A 1-unit-per-pixel pen of `width`.
void MakePen(GdipPen& pen, float width) { ASSERT_TRUE(pen.Create(0xFF000000, width, win::UnitPixel)); }

// Compares each field of a rectangle separately, so a failure names the field that is off.
void ExpectBounds(const RectF& actual, const RectF& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// ---- What each adder puts in -------------------------------------------------

const std::vector<PointF> kFour{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<Point> kFourI{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// One adder under test: how many points it must add and the world bounds they must span.
struct AddCase {
  const char* name;
  std::function<bool(GdipPath&)> add;
  int points;
  RectF bounds;
};

class AddTest : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddTest, AddsItsPointsWithinItsBounds) {
  GdipPath path;
  ASSERT_TRUE(path.Create());
  ASSERT_TRUE(GetParam().add(path)) << LastStatus();
  EXPECT_EQ(path.GetPointCount(), GetParam().points);
  // The 0.05 tolerance allows for Bézier bounds, which are computed from the curve rather than
  // from the control points.
  ExpectBounds(path.GetWorldBounds(), GetParam().bounds, 0.05f);
}

// Worked bounds: Arc 0 to 90 on the 20 x 10 ellipse runs from (20, 5) to (10, 10), giving {10, 5,
// 10, 5}; Bezier (0,0) (0,10) (10,10) (10,0) peaks at t = 0.5, where y = 3·0.25·0.5·10 twice =
// 7.5. Four curve points make 1 + 3·3 = 10 points, a closed curve adds a fourth segment for 13,
// and Curve3 takes the single segment from (10,0) to (10,10), so its width is 0.
const AddCase kAddCases[] = {
    {"Line", [](GdipPath& p) { return p.AddLine(1, 2, 11, 22); }, 2, {1, 2, 10, 20}},
    {"LineI", [](GdipPath& p) { return p.AddLineI(1, 2, 11, 22); }, 2, {1, 2, 10, 20}},
    {"Lines", [](GdipPath& p) { return p.AddLines(kFour); }, 4, {0, 0, 10, 10}},
    {"LinesI", [](GdipPath& p) { return p.AddLinesI(kFourI); }, 4, {0, 0, 10, 10}},
    {"Arc", [](GdipPath& p) { return p.AddArc(0, 0, 20, 10, 0, 90); }, 4, {10, 5, 10, 5}},
    {"ArcI", [](GdipPath& p) { return p.AddArcI(0, 0, 20, 10, 0, 90); }, 4, {10, 5, 10, 5}},
    {"Bezier", [](GdipPath& p) { return p.AddBezier(0, 0, 0, 10, 10, 10, 10, 0); }, 4, {0, 0, 10, 7.5f}},
    {"BezierI", [](GdipPath& p) { return p.AddBezierI(0, 0, 0, 10, 10, 10, 10, 0); }, 4, {0, 0, 10, 7.5f}},
    {"Beziers", [](GdipPath& p) { return p.AddBeziers(kFour); }, 4, {0, 0, 7.5f, 10}},
    {"BeziersI", [](GdipPath& p) { return p.AddBeziersI(kFourI); }, 4, {0, 0, 7.5f, 10}},
    {"Curve", [](GdipPath& p) { return p.AddCurve(kFour); }, 10, {0, 0, 10, 10}},
    {"CurveI", [](GdipPath& p) { return p.AddCurveI(kFourI); }, 10, {0, 0, 10, 10}},
    {"Curve2", [](GdipPath& p) { return p.AddCurve2(kFour, 0); }, 10, {0, 0, 10, 10}},
    {"Curve2I", [](GdipPath& p) { return p.AddCurve2I(kFourI, 0); }, 10, {0, 0, 10, 10}},
    {"Curve3", [](GdipPath& p) { return p.AddCurve3(kFour, 1, 1, 0); }, 4, {10, 0, 0, 10}},
    {"Curve3I", [](GdipPath& p) { return p.AddCurve3I(kFourI, 1, 1, 0); }, 4, {10, 0, 0, 10}},
    {"ClosedCurve2", [](GdipPath& p) { return p.AddClosedCurve2(kFour, 0); }, 13, {0, 0, 10, 10}},
    {"ClosedCurve2I", [](GdipPath& p) { return p.AddClosedCurve2I(kFourI, 0); }, 13, {0, 0, 10, 10}},
    {"Rectangle", [](GdipPath& p) { return p.AddRectangle(1, 2, 3, 4); }, 4, {1, 2, 3, 4}},
    {"RectangleI", [](GdipPath& p) { return p.AddRectangleI(1, 2, 3, 4); }, 4, {1, 2, 3, 4}},
    {"Rectangles",
     [](GdipPath& p) {
       return p.AddRectangles(std::vector<RectF>{{0, 0, 2, 2}, {8, 8, 2, 2}});
     },
     8,
     {0, 0, 10, 10}},
    {"RectanglesI",
     [](GdipPath& p) {
       return p.AddRectanglesI(std::vector<Rect>{{0, 0, 2, 2}, {8, 8, 2, 2}});
     },
     8,
     {0, 0, 10, 10}},
    {"Ellipse", [](GdipPath& p) { return p.AddEllipse(0, 0, 20, 10); }, 13, {0, 0, 20, 10}},
    {"EllipseI", [](GdipPath& p) { return p.AddEllipseI(0, 0, 20, 10); }, 13, {0, 0, 20, 10}},
    {"Pie", [](GdipPath& p) { return p.AddPie(0, 0, 20, 20, 0, 90); }, 7, {10, 10, 10, 10}},
    {"PieI", [](GdipPath& p) { return p.AddPieI(0, 0, 20, 20, 0, 90); }, 7, {10, 10, 10, 10}},
    {"Polygon", [](GdipPath& p) { return p.AddPolygon(kFour); }, 4, {0, 0, 10, 10}},
    {"PolygonI", [](GdipPath& p) { return p.AddPolygonI(kFourI); }, 4, {0, 0, 10, 10}},
};

// Names each instance after its adder, so a failure reads as Figures/AddTest.X/Line and so on.
INSTANTIATE_TEST_SUITE_P(Figures, AddTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Runs the float and integer adders alike; bit 0x80 on the last point type marks the figure
// closed.
TEST(PathFigures, ClosedCurvesCloseTheirFigure) {
  for (const bool integer : {false, true}) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(integer ? path.AddClosedCurveI(kFourI) : path.AddClosedCurve(kFour));
    std::vector<std::uint8_t> types;
    ASSERT_TRUE(path.GetPathTypes(types));
    EXPECT_EQ(types.back() & 0x80, 0x80) << integer;
  }
}

// types[2] is the first point of the added piece: a line point (1) when connected, a new figure
// start (0) when not.
TEST(PathFigures, AddPathConnectsOnlyWhenAsked) {
  GdipPath piece;
  ASSERT_TRUE(piece.Create());
  ASSERT_TRUE(piece.AddLine(20, 20, 30, 30));
  for (const bool connect : {false, true}) {
    GdipPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddLine(0, 0, 10, 10));
    ASSERT_TRUE(path.AddPath(piece, connect));
    std::vector<std::uint8_t> types;
    ASSERT_TRUE(path.GetPathTypes(types));
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[2], connect ? 1 : 0) << connect;
  }
}

// A single point cannot make a curve; the refusal must add nothing to the path.
TEST(PathFigures, TooFewPointsForACurveAreRefused) {
  GdipPath path;
  ASSERT_TRUE(path.Create());
  EXPECT_FALSE(path.AddCurve(std::vector<PointF>{{0, 0}}));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(path.GetPointCount(), 0);
}

// ---- Text ----------------------------------------------------------------------

struct TextCase {
  // Takes the font family and format as plain GdipObject pointers, matching how the adders accept
  // them.
  const char* name;
  std::function<bool(GdipPath&, const GdipObject*, const GdipObject*)> add;
};

class PathTextTest : public ::testing::TestWithParam<TextCase> {};

// Builds "Hi" at size 24 in the generic sans serif family; glyph outlines need more than eight
// points.
TEST_P(PathTextTest, AddsTheGlyphOutlinesInsideTheLayout) {
  GdipFontFamily family;
  ASSERT_TRUE(family.CreateGeneric(GdipFontFamily::SansSerif));
  GdipStringFormat format;
  ASSERT_TRUE(format.CreateGenericDefault());
  GdipPath path;
  ASSERT_TRUE(path.Create());
  ASSERT_TRUE(GetParam().add(path, &family, &format)) << LastStatus();
  EXPECT_GT(path.GetPointCount(), 8);
  // The outlines must stay within the layout rectangle {10, 20, 200, 100}, that is x in 10..210
  // and y in 20..120.
  const RectF bounds = path.GetWorldBounds();
  EXPECT_GE(bounds.x, 10);
  EXPECT_GE(bounds.y, 20);
  EXPECT_LT(bounds.x + bounds.width, 210);
  EXPECT_LT(bounds.y + bounds.height, 120);
}

// The four instances cover ANSI and UTF-16 text, each with float and integer layout rectangles.
INSTANTIATE_TEST_SUITE_P(Twins, PathTextTest,
                         ::testing::Values(TextCase{"Ansi",
                                                    [](GdipPath& p, const GdipObject* f, const GdipObject* sf) {
                                                      return p.AddString("Hi", f, 0, 24, RectF{10, 20, 200, 100}, sf);
                                                    }},
                                           TextCase{"Wide",
                                                    [](GdipPath& p, const GdipObject* f, const GdipObject* sf) {
                                                      return p.AddStringW(u"Hi", f, 0, 24, RectF{10, 20, 200, 100}, sf);
                                                    }},
                                           TextCase{"AnsiI",
                                                    [](GdipPath& p, const GdipObject* f, const GdipObject* sf) {
                                                      return p.AddStringI("Hi", f, 0, 24, Rect{10, 20, 200, 100}, sf);
                                                    }},
                                           TextCase{"WideI",
                                                    [](GdipPath& p, const GdipObject* f, const GdipObject* sf) {
                                                      return p.AddStringIW(u"Hi", f, 0, 24, Rect{10, 20, 200, 100}, sf);
                                                    }}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PathText, WithoutAFontFamilyIsRefused) {
  GdipPath path;
  ASSERT_TRUE(path.Create());
  // A null family is refused before anything is added, so the path stays empty.
  EXPECT_FALSE(path.AddString("Hi", nullptr, 0, 24, RectF{0, 0, 100, 100}, nullptr));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(path.GetPointCount(), 0);
}

// ---- Whole-path operations -------------------------------------------------

class PathOpsTest : public ::testing::Test {
 protected:
  // Every test starts from a 20 x 10 ellipse at the origin, 13 points of Bézier segments, and a
  // matrix that moves by (100, 50).
  void SetUp() override {
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddEllipse(0, 0, 20, 10));
    ASSERT_TRUE(shift.Create());
    ASSERT_TRUE(shift.Translate(100, 50));
  }
  GdipPath path;
  GdipMatrix shift;
};

// Flattening with the matrix both replaces the curves and moves the result.
TEST_F(PathOpsTest, FlattenLeavesOnlyLinesAndCanTransform) {
  ASSERT_TRUE(path.Flatten(&shift));
  std::vector<std::uint8_t> types;
  ASSERT_TRUE(path.GetPathTypes(types));
  // More than the original 13 points, since each Bézier becomes several lines.
  EXPECT_GT(types.size(), 13u);
  // Type 3 in the low three bits is a Bézier point; after flattening, none may remain.
  for (const std::uint8_t type : types) EXPECT_NE(type & 0x07, 3);
  ExpectBounds(path.GetWorldBounds(), {100, 50, 20, 10}, 0.1f);
}

// libgdiplus answers Ok to a widen but only flattens the path; the outline
// of the pen is not made. Its answer is passed on as it is.
// The platform cannot widen or warp: it says so and leaves the path whole,
// rather than answering Ok with the path only flattened.
TEST_F(PathOpsTest, WidenAnswersNotImplementedAndLeavesThePath) {
  // The types are read before and after, so the path is shown to be unchanged, not merely left
  // valid.
  GdipPen pen;
  MakePen(pen, 4);
  std::vector<std::uint8_t> before, after;
  ASSERT_TRUE(path.GetPathTypes(before));
  EXPECT_FALSE(path.Widen(pen));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  ASSERT_TRUE(path.GetPathTypes(after));
  EXPECT_EQ(after, before);
}

// A wrapper with no handle passed as the pen is refused with InvalidParameter.
TEST_F(PathOpsTest, WidenWithoutAPenIsRefused) {
  const GdipObject noPen;
  EXPECT_FALSE(path.Widen(noPen));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// Transform changes the stored points, so plain bounds read afterwards already include the shift.
TEST_F(PathOpsTest, TransformMovesThePath) {
  ASSERT_TRUE(path.Transform(&shift));
  ExpectBounds(path.GetWorldBounds(), {100, 50, 20, 10});
  const Rect whole = path.GetWorldBoundsI();
  EXPECT_EQ(whole.x, 100);
  EXPECT_EQ(whole.width, 20);
}

// The matrix moves only the reported bounds, not the path; a 4-wide pen adds half its width on
// each side, so x is near -2 and width near 24.
TEST_F(PathOpsTest, WorldBoundsTakeTheMatrixAndThePen) {
  ExpectBounds(path.GetWorldBounds(&shift), {100, 50, 20, 10});
  GdipPen pen;
  MakePen(pen, 4);
  const RectF widened = path.GetWorldBounds(nullptr, &pen);
  EXPECT_LE(widened.x, -1.9f);
  EXPECT_GE(widened.width, 23.9f);
}

// (10, 5) is the centre; (1, 1) lies inside the bounding box but outside the ellipse, since
// (9/10)² + (4/5)² = 1.45 > 1; (30, 5) lies beyond it. With a 2-wide pen, (20, 5) is on the
// rightmost edge while the centre is nowhere near the outline.
TEST_F(PathOpsTest, VisibilityOfPointsInsideAndOnTheOutline) {
  EXPECT_TRUE(path.IsVisiblePoint(10, 5));
  EXPECT_TRUE(path.IsVisiblePointI(10, 5));
  EXPECT_FALSE(path.IsVisiblePoint(1, 1));
  EXPECT_FALSE(path.IsVisiblePointI(30, 5));
  GdipPen pen;
  MakePen(pen, 2);
  EXPECT_TRUE(path.IsOutlineVisiblePoint(20, 5, pen));
  EXPECT_TRUE(path.IsOutlineVisiblePointI(20, 5, pen));
  EXPECT_FALSE(path.IsOutlineVisiblePoint(10, 5, pen));
  // A false hit test is an answer, not a failure, so the status stays Ok.
  EXPECT_EQ(LastStatus(), win::Ok);
}

// A new path fills in alternate mode; SetFillMode must be read back as set.
TEST_F(PathOpsTest, FillModeIsKept) {
  EXPECT_EQ(path.GetFillMode(), win::FillModeAlternate);
  ASSERT_TRUE(path.SetFillMode(win::FillModeWinding));
  EXPECT_EQ(path.GetFillMode(), win::FillModeWinding);
}

// libgdiplus has no winding outline: it flattens the path, then answers
// NotImplemented, which is passed on.
TEST_F(PathOpsTest, OutlineAnswersNotImplementedAfterFlattening) {
  // The points are flattened yet stay where they were, so the bounds match the original ellipse.
  EXPECT_FALSE(path.Outline());
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  std::vector<std::uint8_t> types;
  ASSERT_TRUE(path.GetPathTypes(types));
  for (const std::uint8_t type : types) EXPECT_NE(type & 0x07, 3);
  ExpectBounds(path.GetWorldBounds(), {0, 0, 20, 10}, 0.1f);
}

// libgdiplus answers Ok to a warp but only flattens (and transforms) the
// path; the warp itself is not applied. Its answer is passed on as it is.
TEST_F(PathOpsTest, WarpAnswersNotImplementedAndLeavesThePath) {
  // Four destination points that map the 20 x 10 source rectangle onto a 40 x 20 one.
  const std::vector<PointF> doubled{{0, 0}, {40, 0}, {0, 20}, {40, 20}};
  std::vector<std::uint8_t> before, after;
  ASSERT_TRUE(path.GetPathTypes(before));
  EXPECT_FALSE(path.Warp(doubled, RectF{0, 0, 20, 10}));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  ASSERT_TRUE(path.GetPathTypes(after));
  EXPECT_EQ(after, before);
  // Two destination points are too few for a warp and are refused with InvalidParameter.
  EXPECT_FALSE(path.Warp(std::vector<PointF>{{0, 0}, {1, 1}}, RectF{0, 0, 20, 10}));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

}  // namespace
}  // namespace lumbrix
