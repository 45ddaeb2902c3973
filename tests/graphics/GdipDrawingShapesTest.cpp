// The draw and fill families on a bitmap: every shape, float and integer
// twin, puts its colour where the shape is and nowhere else, with one call
// on the target; fills ask the target first; a point is a small dot.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "graphics/GdipBrush.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipPen.h"
#include "graphics/GdipRegion.h"
#include "tests/graphics/DrawingTarget.h"

namespace lumbrix {
namespace {

using testing::TestDrawing;

// ExpectPixels demands exactly this value on inked probes and 0 on clear ones, so an inked probe
// passes only if it reads this colour exactly.
constexpr win::ARGB kInk = 0xFFFF0000;
using Pixels = std::vector<std::array<int, 2>>;

// Each failure names the operation kind and the coordinates.
void ExpectPixels(const TestDrawing& target, const Pixels& inked, const Pixels& clear, const std::string& what) {
  for (const auto& [x, y] : inked) EXPECT_EQ(target.Pixel(x, y), kInk) << what << " at " << x << "," << y;
  for (const auto& [x, y] : clear) EXPECT_EQ(target.Pixel(x, y), 0u) << what << " at " << x << "," << y;
}

// Shapes as point lists, in both kinds.
const std::vector<PointF> kCorner{{10, 10}, {50, 10}, {50, 50}};
const std::vector<Point> kCornerI{{10, 10}, {50, 10}, {50, 50}};
const std::vector<PointF> kTriangle{{10, 10}, {50, 10}, {10, 50}};
const std::vector<Point> kTriangleI{{10, 10}, {50, 10}, {10, 50}};
// All of kFlat's points lie on y = 30, so a Bezier or curve through them is the straight run from
// 10 to 50.
const std::vector<PointF> kFlat{{10, 30}, {20, 30}, {40, 30}, {50, 30}};
const std::vector<Point> kFlatI{{10, 30}, {20, 30}, {40, 30}, {50, 30}};
// kHook runs right along y = 30 and then turns down to (50, 50).
const std::vector<PointF> kHook{{10, 30}, {30, 30}, {50, 30}, {50, 50}};
const std::vector<Point> kHookI{{10, 30}, {30, 30}, {50, 30}, {50, 50}};
// Each corner of kDiamond is 20 from the centre (30, 30) along one axis, so its straight edges run
// along lines such as x + y = 40.
const std::vector<PointF> kDiamond{{10, 30}, {30, 10}, {50, 30}, {30, 50}};
const std::vector<Point> kDiamondI{{10, 30}, {30, 10}, {50, 30}, {30, 50}};

// The float operation and, where there is one, its integer twin.
template <typename Case>
auto Twins(const Case& c) {
  // The float operation always comes first, labelled for the failure message.
  std::vector<std::pair<decltype(c.floats), const char*>> twins{{c.floats, "float"}};
  // An empty std::function tests false, so the Path and Region cases run only once.
  if (c.integers) twins.emplace_back(c.integers, "integer");
  return twins;
}

// ---- Draw family -------------------------------------------------------------

using PenOp = std::function<bool(GdipDrawing&, const GdipPen&)>;

// One outline operation, with the probes it must ink and the probes it must leave clear.
struct PenCase {
  const char* name;
  PenOp floats;
  PenOp integers;  // none where the family has no twin
  // Each of these must read exactly kInk.
  Pixels inked;
  // Each of these must read 0.
  Pixels clear;
};

std::ostream& operator<<(std::ostream& os, const PenCase& c) { return os << c.name; }

// A path and a region made once, so that an operation's status is its own.
const GdipPath& Square(float at, float side) {
  // std::map keeps its elements in place, so the returned reference stays valid as new squares are
  // added. Each (at, side) pair gets its own path for the whole run.
  static std::map<std::pair<float, float>, GdipPath> paths;
  GdipPath& path = paths[{at, side}];
  // The && runs AddRectangle only once Create has succeeded. If creation fails, the path stays
  // invalid and the next call tries again.
  if (!path.IsValid()) path.Create() && path.AddRectangle(at, at, side, side);
  return path;
}
const GdipRegion& SquareRegion() {
  static GdipRegion region;
  // The region covers (10, 10) to (30, 30), so (15, 15) is inside and (35, 35) is not.
  if (!region.IsValid()) region.CreateFromRect({10, 10, 20, 20});
  return region;
}

// Arc and pie angles run clockwise on screen from the right-hand point of the box. So 0 to 90 is
// the lower-right quarter of the circle centred on (30, 30) with radius 20: (44, 44) is on it,
// while (16, 16) and (10, 30) lie on the unswept part. The pie adds the two radii through (40, 30)
// and (30, 40), but nothing towards (20, 30). The triangle's long edge runs along x + y = 60,
// through (30, 30).
const PenCase kPenCases[] = {
    {"Line",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawLine(p, 10, 20, 50, 20); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawLineI(p, 10, 20, 50, 20); },
     {{30, 20}, {11, 20}},
     {{30, 30}, {55, 20}}},
    {"Lines",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawLines(p, kCorner); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawLinesI(p, kCornerI); },
     {{30, 10}, {50, 30}},
     {{30, 30}, {30, 50}}},
    {"Arc",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawArc(p, 10, 10, 40, 40, 0, 90); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawArcI(p, 10, 10, 40, 40, 0, 90); },
     {{44, 44}, {50, 30}},
     {{16, 16}, {30, 30}, {10, 30}}},
    {"Bezier",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawBezier(p, 10, 30, 20, 30, 40, 30, 50, 30); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawBezierI(p, 10, 30, 20, 30, 40, 30, 50, 30); },
     {{30, 30}, {12, 30}},
     {{30, 20}, {55, 30}}},
    {"Beziers",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawBeziers(p, kFlat); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawBeziersI(p, kFlatI); },
     {{30, 30}},
     {{30, 20}, {55, 30}}},
    {"Rectangle",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawRectangle(p, 10, 10, 40, 40); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawRectangleI(p, 10, 10, 40, 40); },
     {{10, 30}, {30, 50}},
     {{30, 30}, {55, 30}}},
    {"Rectangles",
     [](GdipDrawing& d, const GdipPen& p) {
       // Two 20 x 20 outlines. (10, 20) is on the first one's left edge and (40, 50) on the
       // second's, while (20, 20) and (50, 50) are their centres.
       return d.DrawRectangles(p, std::vector<RectF>{{10, 10, 20, 20}, {40, 40, 20, 20}});
     },
     [](GdipDrawing& d, const GdipPen& p) {
       // The same two outlines as whole-pixel rectangles.
       return d.DrawRectanglesI(p, std::vector<Rect>{{10, 10, 20, 20}, {40, 40, 20, 20}});
     },
     {{10, 20}, {40, 50}},
     {{20, 20}, {50, 50}}},
    {"Circle",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCircle(p, 10, 10, 40); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCircleI(p, 10, 10, 40.9f); },
     {{10, 30}, {30, 10}, {50, 30}},
     {{30, 30}, {14, 14}}},
    {"Ellipse",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawEllipse(p, 10, 20, 40, 20); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawEllipseI(p, 10, 20, 40, 20); },
     {{10, 30}, {50, 30}, {30, 20}},
     {{30, 30}, {30, 12}}},
    {"Pie",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawPie(p, 10, 10, 40, 40, 0, 90); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawPieI(p, 10, 10, 40, 40, 0, 90); },
     {{40, 30}, {30, 40}, {44, 44}},
     {{20, 30}, {16, 16}, {38, 38}}},
    {"Polygon",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawPolygon(p, kTriangle); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawPolygonI(p, kTriangleI); },
     {{30, 10}, {10, 30}, {30, 30}},
     {{40, 40}, {20, 20}}},
    {"Path",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawPath(p, Square(10, 40)); },
     nullptr,
     {{10, 30}, {30, 50}},
     {{30, 30}}},
    {"Curve",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCurve(p, kFlat); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCurveI(p, kFlatI); },
     {{30, 30}},
     {{30, 20}, {55, 30}}},
    {"Curve2",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCurve2(p, kFlat, 0.5f); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCurve2I(p, kFlatI, 0.5f); },
     {{30, 30}},
     {{30, 20}}},
    // Only the first two segments: the curve stops at (50, 30).
    {"Curve3",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCurve3(p, kHook, 0, 2, 0.5f); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawCurve3I(p, kHookI, 0, 2, 0.5f); },
     {{20, 30}},
     {{50, 44}, {20, 20}}},
    {"ClosedCurve",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawClosedCurve(p, kDiamond); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawClosedCurveI(p, kDiamondI); },
     {{10, 30}, {50, 30}, {30, 10}},
     {{30, 30}}},
    // Tension 0 draws straight edges: the diamond itself.
    {"ClosedCurve2",
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawClosedCurve2(p, kDiamond, 0); },
     [](GdipDrawing& d, const GdipPen& p) { return d.DrawClosedCurve2I(p, kDiamondI, 0); },
     {{20, 20}, {40, 40}},
     {{30, 30}, {14, 14}}},
};

// Each case gets a fresh red pen 3 pixels wide, so a probe on a stroke's centre line is fully
// covered. The ASSERT stops the test if the pen cannot be made.
class DrawFamilyTest : public ::testing::TestWithParam<PenCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(pen.Create(kInk, 3.0f, win::UnitPixel)); }
  GdipPen pen;
};

TEST_P(DrawFamilyTest, OutlinesTheShapeInOneCall) {
  const PenCase& c = GetParam();
  // Each twin runs on its own fresh target, so counts and pixels from the float run cannot leak
  // into the integer run.
  for (const auto& [op, kind] : Twins(c)) {
    TestDrawing target;
    EXPECT_TRUE(op(target, pen));
    // A successful draw must leave Ok as the last status.
    EXPECT_EQ(LastStatus(), win::Ok);
    // Exactly one call reaches the target per draw.
    EXPECT_EQ(target.calls, 1);
    ExpectPixels(target, c.inked, c.clear, kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DrawFamilyTest, ::testing::ValuesIn(kPenCases),
                         [](const auto& test) { return std::string(test.param.name); });

// An empty pen, never created, is handed to an integer rectangle call and a float point-list call.
// Each must fail and record the platform's InvalidParameter.
TEST(DrawFamilyFailureTest, AnEmptyPenRecordsThePlatformsAnswer) {
  TestDrawing target;
  GdipPen empty;
  EXPECT_FALSE(target.DrawRectangleI(empty, 1, 1, 5, 5));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(target.DrawLines(empty, kCorner));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// ---- Fill family -------------------------------------------------------------

using BrushOp = std::function<bool(GdipDrawing&, const GdipBrush&)>;

// Like PenCase. integers is empty for Path and Region, which have no integer twin.
struct BrushCase {
  const char* name;
  BrushOp floats;
  BrushOp integers;
  Pixels inked;
  Pixels clear;
};

std::ostream& operator<<(std::ostream& os, const BrushCase& c) { return os << c.name; }

// A five-pointed star drawn in one stroke: its centre is inside for the
// winding rule and a hole for the alternate one.
const std::vector<PointF> kStar{{30, 5}, {45, 55}, {5, 22}, {55, 22}, {15, 55}};
// The centre (30, 30) lies inside the inner pentagon, where a ray outward crosses the outline
// twice. So the alternate rule leaves it empty while the winding rule fills it. The tip probe (30,
// 12) is crossed once and fills under either rule.
const std::vector<Point> kStarI{{30, 5}, {45, 55}, {5, 22}, {55, 22}, {15, 55}};

// The rectangle (10, 10, 20, 20) covers pixels 10..29, so (29, 29) is its last pixel. The circle
// centred on (30, 30) with radius 20 leaves (12, 12), about 25.5 from the centre, outside. At x 12
// the ellipse reaches only y 25.6..34.4, so (12, 22) is clear. The pie's lower-right quarter holds
// (40, 40) but not the probes in the other three quarters. PolygonAlternate passes no mode and
// expects the alternate result.
const BrushCase kBrushCases[] = {
    {"Rectangle",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillRectangle(b, 10, 10, 20, 20); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillRectangleI(b, 10, 10, 20, 20); },
     {{15, 15}, {29, 29}},
     {{31, 31}, {9, 15}}},
    {"Rectangles",
     [](GdipDrawing& d, const GdipBrush& b) {
       // Two 10 x 10 squares, with (30, 30) in the gap between them.
       return d.FillRectangles(b, std::vector<RectF>{{10, 10, 10, 10}, {40, 40, 10, 10}});
     },
     [](GdipDrawing& d, const GdipBrush& b) {
       return d.FillRectanglesI(b, std::vector<Rect>{{10, 10, 10, 10}, {40, 40, 10, 10}});
     },
     {{15, 15}, {45, 45}},
     {{30, 30}}},
    {"Polygon",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPolygon(b, kTriangle); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPolygonI(b, kTriangleI); },
     {{20, 20}},
     {{40, 40}}},
    {"PolygonAlternate",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPolygon(b, kStar); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPolygonI(b, kStarI); },
     {{30, 12}},
     {{30, 30}}},
    {"PolygonWinding",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPolygon(b, kStar, win::FillModeWinding); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPolygonI(b, kStarI, win::FillModeWinding); },
     {{30, 12}, {30, 30}},
     {{5, 50}}},
    {"Circle",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillCircle(b, 10, 10, 40); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillCircleI(b, 10, 10, 40.9f); },
     {{30, 30}, {12, 30}},
     {{12, 12}, {51, 30}}},
    {"Ellipse",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillEllipse(b, 10, 20, 40, 20); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillEllipseI(b, 10, 20, 40, 20); },
     {{30, 30}, {12, 30}},
     {{30, 18}, {12, 22}}},
    {"Pie",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPie(b, 10, 10, 40, 40, 0, 90); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPieI(b, 10, 10, 40, 40, 0, 90); },
     {{40, 40}},
     {{20, 20}, {40, 20}, {20, 40}}},
    {"Path",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillPath(b, Square(10, 20)); },
     nullptr,
     {{15, 15}},
     {{35, 35}}},
    {"ClosedCurve",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillClosedCurve(b, kDiamond); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillClosedCurveI(b, kDiamondI); },
     {{30, 30}},
     {{12, 12}}},
    {"ClosedCurve2",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillClosedCurve2(b, kDiamond, 0); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillClosedCurve2I(b, kDiamondI, 0); },
     {{30, 30}, {30, 14}},
     {{14, 14}, {46, 46}}},
    {"ClosedCurve2Winding",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillClosedCurve2(b, kStar, 0.5f, win::FillModeWinding); },
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillClosedCurve2I(b, kStarI, 0.5f, win::FillModeWinding); },
     {{30, 30}},
     {{5, 50}}},
    {"Region",
     [](GdipDrawing& d, const GdipBrush& b) { return d.FillRegion(b, SquareRegion()); },
     nullptr,
     {{15, 15}},
     {{35, 35}}},
};

// Every fill case uses the same solid red brush, created afresh for each test.
class FillFamilyTest : public ::testing::TestWithParam<BrushCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(brush.CreateSolid(kInk)); }
  GdipColorBrush brush;
};

TEST_P(FillFamilyTest, FillsTheShapeInOneCall) {
  const BrushCase& c = GetParam();
  // The same loop as the draw family: one fresh target per twin.
  for (const auto& [op, kind] : Twins(c)) {
    TestDrawing target;
    EXPECT_TRUE(op(target, brush));
    EXPECT_EQ(LastStatus(), win::Ok);
    EXPECT_EQ(target.calls, 1);
    ExpectPixels(target, c.inked, c.clear, kind);
  }
}

TEST_P(FillFamilyTest, ARefusedFillDrawsAndRecordsNothing) {
  const BrushCase& c = GetParam();
  for (const auto& [op, kind] : Twins(c)) {
    TestDrawing warmUp;  // makes the shared path and region first
    // Running the operation once on a throwaway target creates the static square path or region
    // now. Creating it later cannot then change the status or counts measured below. The result of
    // this run is ignored.
    op(warmUp, brush);
    TestDrawing target;
    // With fills refused by the target, the fill must return false without a counted call or drawn
    // pixel.
    target.fillsAllowed = false;
    target.SetSmoothingMode(win::SmoothingModeNone);
    // A status the refused fill must leave as it is.
    EXPECT_FALSE(target.SetSmoothingMode(-5));
    // The snapshot is taken after the failed mode change, so the refused fill is compared against
    // that status and that count.
    const win::GpStatus before = LastStatus();
    const int calls = target.calls;
    EXPECT_FALSE(op(target, brush));
    EXPECT_EQ(LastStatus(), before);
    EXPECT_EQ(target.calls, calls);
    // The probes the fill would have inked are passed as clear ones: each must still read 0.
    ExpectPixels(target, {}, c.inked, "refused");
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FillFamilyTest, ::testing::ValuesIn(kBrushCases),
                         [](const auto& test) { return std::string(test.param.name); });

// With tension 0 the platform fills the straight-edged polygon under the
// alternate rule whatever mode is asked for: the star's centre stays empty.
TEST(FillFamilyGapTest, AStraightClosedCurveIgnoresTheWindingMode) {
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(kInk));
  TestDrawing target;
  // The call itself succeeds; only the pixels show which rule was used.
  EXPECT_TRUE(target.FillClosedCurve2(brush, kStar, 0, win::FillModeWinding));
  // (30, 12) in a tip fills either way, so only the empty centre marks the alternate rule.
  ExpectPixels(target, {{30, 12}}, {{30, 30}}, "tension 0");
}

// ---- Points ------------------------------------------------------------------

// A pen 3.7 wide leaves a dot 3.4 across (the whole width plus 0.4) whose
// box starts at the point: (13, 11) lies just outside it, but would be
// inside a dot as wide as the pen.
TEST(DrawPointTest, ADotOfTheWholePenWidthPlusAFraction) {
  GdipPen pen;
  // In pixel units the dot's size does not depend on the target's resolution.
  ASSERT_TRUE(pen.Create(kInk, 3.7f, win::UnitPixel));
  // The float and integer forms at the same point must leave the same dot.
  const std::function<bool(TestDrawing&)> ops[] = {[&](TestDrawing& d) { return d.DrawPoint(pen, 10, 10); },
                                                   [&](TestDrawing& d) { return d.DrawPointI(pen, 10, 10); }};
  for (const auto& op : ops) {
    TestDrawing target;
    EXPECT_TRUE(op(target));
    EXPECT_EQ(target.calls, 1);
    // (10, 11) is in the dot's first column. (9, 11) and (11, 9) lie before the point, and (11,
    // 14) is past 13.4.
    ExpectPixels(target, {{11, 11}, {12, 12}, {10, 11}}, {{13, 11}, {9, 11}, {11, 9}, {11, 14}}, "dot");
  }
}

// The dot is a fill of the pen's colour.
TEST(DrawPointTest, ATranslucentPenLeavesATranslucentDot) {
  GdipPen pen;
  // The pen has alpha 0x80 and is 5 pixels wide, so (12, 12) is well inside a dot that starts at
  // (10, 10).
  ASSERT_TRUE(pen.Create(0x80FF0000, 5.0f, win::UnitPixel));
  TestDrawing target;
  EXPECT_TRUE(target.DrawPoint(pen, 10, 10));
  // Over a pixel that reads 0, the translucent fill keeps the pen's alpha exactly.
  EXPECT_EQ(target.Pixel(12, 12) >> 24, 0x80u);
}

}  // namespace
}  // namespace lumbrix
