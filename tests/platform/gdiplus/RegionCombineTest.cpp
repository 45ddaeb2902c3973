// Combining regions made of several rectangles: every sampled point of the
// result against the same mode worked out point by point from the two
// regions before the call.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace win {
namespace {

class RegionCombine : public ::testing::Test {
 protected:
  // Starts GDI+ once for this suite and for RegionCombineShapes, which derives from it.
  static void SetUpTestSuite() {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  }
};

// Points sampled from (-2, -2) to (14, 14), `step` apart.
std::vector<GpPointF> SamplePoints(REAL step) {
  // Steps of 1 and 0.5 are exact in float, so step 1 gives 16 x 16 = 256 points and step 0.5 gives
  // 32 x 32 = 1024, the last at 13.5.
  std::vector<GpPointF> points;
  for (REAL y = -2; y < 14; y += step)
    for (REAL x = -2; x < 14; x += step) points.push_back({x, y});
  return points;
}

// One flag per point, in the points' order, from GdipIsVisibleRegionPoint with no graphics; EXPECT
// keeps going so a failed query still yields a flag.
std::vector<bool> Coverage(GpRegion* region, const std::vector<GpPointF>& points) {
  std::vector<bool> covered;
  for (const GpPointF& p : points) {
    BOOL visible = FALSE;
    EXPECT_EQ(GdipIsVisibleRegionPoint(region, p.X, p.Y, nullptr, &visible), Ok);
    covered.push_back(visible != FALSE);
  }
  return covered;
}

// own is the region combined into, other the one passed in; for a point only in own, Exclude and
// Xor keep it and Complement drops it, and for a point only in other, Union, Xor and Complement
// take it.
bool Expected(CombineMode mode, bool own, bool other) {
  switch (mode) {
    case CombineModeReplace: return other;
    case CombineModeIntersect: return own && other;
    case CombineModeUnion: return own || other;
    case CombineModeXor: return own != other;
    case CombineModeExclude: return own && !other;
    case CombineModeComplement: return other && !own;
  }
  return false;
}

// Every point where `result` differs from the mode applied to the two
// coverages, listed (the first few) in the failure.
void ExpectCombination(GpRegion* result, const std::vector<bool>& own, const std::vector<bool>& other, CombineMode mode,
                       const std::vector<GpPointF>& points) {
  // Every mismatch is counted, but only the first 8 go into the message, so a wholly wrong result
  // still gives a readable failure.
  const std::vector<bool> actual = Coverage(result, points);
  std::string wrong;
  int count = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (actual[i] == Expected(mode, own[i], other[i])) continue;
    if (++count <= 8) wrong += " (" + std::to_string(points[i].X) + "," + std::to_string(points[i].Y) + ")";
  }
  EXPECT_EQ(count, 0) << "mode " << int(mode) << " wrong at" << wrong;
}

// A freshly created region is the infinite one, so it is emptied before the rectangles are added
// by union; an empty list gives an empty region.
UniqueGpRegion RegionOfRects(const std::vector<GpRectF>& rects) {
  UniqueGpRegion region;
  EXPECT_EQ(GdipCreateRegion(region.put()), Ok);
  EXPECT_EQ(GdipSetEmpty(region.get()), Ok);
  for (const GpRectF& r : rects) EXPECT_EQ(GdipCombineRegionRect(region.get(), &r, CombineModeUnion), Ok);
  return region;
}

UniqueGpRegion EllipseRegion(REAL x, REAL y, REAL width, REAL height) {
  UniqueGpPath path;
  // Alternate fill on a single ellipse; the region is built from the path, not from rectangles.
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, path.put()), Ok);
  EXPECT_EQ(GdipAddPathEllipse(path.get(), x, y, width, height), Ok);
  UniqueGpRegion region;
  EXPECT_EQ(GdipCreateRegionPath(path.get(), region.put()), Ok);
  return region;
}

const GpRectF kSquare{0, 0, 10, 10};
// Three 1 x 1 squares at (2, 2), (5, 4) and (7, 7), disjoint and all inside kSquare.
const std::vector<GpRectF> kThreeUnits{{2, 2, 1, 1}, {5, 4, 1, 1}, {7, 7, 1, 1}};

// The case first reported: three pixels cut out of a 10 x 10 square.
TEST_F(RegionCombine, ExcludeAndXorCutEveryRectangleOutOfTheSquare) {
  // Since every unit lies inside the square, Xor and Exclude must give the same result.
  for (const CombineMode mode : {CombineModeExclude, CombineModeXor}) {
    SCOPED_TRACE(int(mode));
    UniqueGpRegion square;
    ASSERT_EQ(GdipCreateRegionRect(&kSquare, square.put()), Ok);
    const UniqueGpRegion units = RegionOfRects(kThreeUnits);
    ASSERT_EQ(GdipCombineRegionRegion(square.get(), units.get(), mode), Ok);
    int visible = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        BOOL inside = FALSE;
        ASSERT_EQ(GdipIsVisibleRegionPointI(square.get(), x, y, nullptr, &inside), Ok);
        visible += inside ? 1 : 0;
      }
    // 100 whole points of the square minus the 3 unit corners gives 97.
    EXPECT_EQ(visible, 97);
    for (const GpRectF& unit : kThreeUnits) {
      BOOL inside = TRUE;
      // Each unit's own top-left corner must now be outside.
      ASSERT_EQ(GdipIsVisibleRegionPoint(square.get(), unit.X, unit.Y, nullptr, &inside), Ok);
      EXPECT_FALSE(inside) << unit.X << "," << unit.Y;
    }
  }
}

// ---- The other region's shape, for each mode computed here ------------------

struct OtherShape {
  const char* name;
  std::vector<GpRectF> rects;  // none: an ellipse made from a path
};

struct ShapeAndMode {
  OtherShape shape;
  CombineMode mode;
};

// Takes the start-up of RegionCombine and adds the shape-and-mode parameter.
class RegionCombineShapes : public RegionCombine, public ::testing::WithParamInterface<ShapeAndMode> {};

TEST_P(RegionCombineShapes, EveryPointOfTheSquareCombinedWithTheShape) {
  const auto& [shape, mode] = GetParam();
  // A region made from a path is a pixel mask: it answers for whole points.
  const std::vector<GpPointF> points = SamplePoints(shape.rects.empty() ? 1 : 0.5f);
  UniqueGpRegion square;
  ASSERT_EQ(GdipCreateRegionRect(&kSquare, square.put()), Ok);
  const UniqueGpRegion other = shape.rects.empty() ? EllipseRegion(2, 2, 7, 5) : RegionOfRects(shape.rects);
  // Both coverages are taken before the call, because the combine changes square in place.
  const std::vector<bool> own = Coverage(square.get(), points), theirs = Coverage(other.get(), points);
  ASSERT_EQ(GdipCombineRegionRegion(square.get(), other.get(), mode), Ok);
  ExpectCombination(square.get(), own, theirs, mode, points);
}

const OtherShape kShapes[] = {
    {"ThreeDisjointUnits", kThreeUnits},
    {"Touching", {{2, 2, 2, 1}, {4, 2, 1, 3}, {2, 3, 2, 2}}},
    {"Overlapping", {{2, 2, 3, 2}, {4, 3, 2, 3}, {5, 5, 2, 2}}},
    {"ReachingOutside", {{-1, 2, 4, 1}, {8, 8, 4, 4}, {4, -1, 1, 12}}},
    {"HalfPixels", {{2.5f, 2.5f, 1, 1}, {3, 3, 2.5f, 0.5f}, {6.5f, 1, 0.5f, 8}}},
    {"EllipsePath", {}},
};

// Six shapes and three modes make 18 cases.
std::vector<ShapeAndMode> EveryShapeAndMode() {
  std::vector<ShapeAndMode> cases;
  for (const OtherShape& shape : kShapes)
    for (const CombineMode mode : {CombineModeExclude, CombineModeXor, CombineModeComplement})
      cases.push_back({shape, mode});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<ShapeAndMode>& info) {
  static const char* const kModeNames[] = {"Replace", "Intersect", "Union", "Xor", "Exclude", "Complement"};
  // The names are indexed by the mode's value, Replace at 0 through Complement at 5, so "Touching"
  // with CombineModeXor gives "TouchingXor".
  return std::string(info.param.shape.name) + kModeNames[info.param.mode];
}

INSTANTIATE_TEST_SUITE_P(Shapes, RegionCombineShapes, ::testing::ValuesIn(EveryShapeAndMode()), CaseName);

// ---- Random regions, every mode and every way of combining --------------------

std::vector<GpRectF> RandomRects(std::mt19937& random, int count) {
  // Positions 0 to 22 halved give 0 to 11 in half steps and sizes 1 to 8 halved give 0.5 to 4, so
  // a rectangle can reach 15, past the last sampled 13.5.
  std::uniform_int_distribution<int> position(0, 22), size(1, 8);
  std::vector<GpRectF> rects;
  for (int i = 0; i < count; ++i)
    rects.push_back({position(random) / 2.0f, position(random) / 2.0f, size(random) / 2.0f, size(random) / 2.0f});
  return rects;
}

// Regions of up to six rectangles each (half-pixel edges), 150 pairs.
TEST_F(RegionCombine, RandomRegionsCombineExactlyInEveryMode) {
  // A fixed seed gives the same 150 pairs on each run with the same standard library, so the pair
  // number in the trace finds a failing case again.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<int> count(1, 6);
  const std::vector<GpPointF> points = SamplePoints(0.5f);
  for (int pair = 0; pair < 150; ++pair) {
    const std::vector<GpRectF> ownRects = RandomRects(random, count(random));
    const std::vector<GpRectF> otherRects = RandomRects(random, count(random));
    const UniqueGpRegion original = RegionOfRects(ownRects), other = RegionOfRects(otherRects);
    // The rectangle call combines with only the first rectangle, so its expectation uses the
    // coverage of a region of that rectangle alone.
    const UniqueGpRegion single = RegionOfRects({otherRects.front()});
    const std::vector<bool> own = Coverage(original.get(), points);
    const std::vector<bool> theirs = Coverage(other.get(), points), first = Coverage(single.get(), points);
    // The loop walks all six modes by value, from Replace to Complement.
    for (int mode = CombineModeReplace; mode <= CombineModeComplement; ++mode) {
      SCOPED_TRACE("pair " + std::to_string(pair) + " mode " + std::to_string(mode));
      UniqueGpRegion byRegion, byRect;
      // Each mode starts from fresh clones because the combine changes the region in place; one
      // clone goes by region and one by rectangle.
      ASSERT_EQ(GdipCloneRegion(original.get(), byRegion.put()), Ok);
      ASSERT_EQ(GdipCloneRegion(original.get(), byRect.put()), Ok);
      ASSERT_EQ(GdipCombineRegionRegion(byRegion.get(), other.get(), CombineMode(mode)), Ok);
      ExpectCombination(byRegion.get(), own, theirs, CombineMode(mode), points);
      ASSERT_EQ(GdipCombineRegionRect(byRect.get(), &otherRects.front(), CombineMode(mode)), Ok);
      ExpectCombination(byRect.get(), own, first, CombineMode(mode), points);
    }
  }
}

// Results stay regions of rectangles that later combines handle exactly.
TEST_F(RegionCombine, ChainedCombinesStayExact) {
  const std::vector<GpPointF> points = SamplePoints(1);
  UniqueGpRegion region;
  ASSERT_EQ(GdipCreateRegionRect(&kSquare, region.put()), Ok);
  // expected holds the coverage before each step and is replaced by the result afterwards, so each
  // step is checked against what the previous one left.
  std::vector<bool> expected = Coverage(region.get(), points);
  const std::vector<std::vector<GpRectF>> steps{kThreeUnits, {{1, 1, 4, 4}, {6, 0, 2, 12}}, {{0, 0, 12, 3}}};
  const CombineMode modes[] = {CombineModeExclude, CombineModeXor, CombineModeComplement};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const UniqueGpRegion other = RegionOfRects(steps[i]);
    const std::vector<bool> theirs = Coverage(other.get(), points);
    ASSERT_EQ(GdipCombineRegionRegion(region.get(), other.get(), modes[i]), Ok);
    ExpectCombination(region.get(), expected, theirs, modes[i], points);
    expected = Coverage(region.get(), points);
  }
}

// Single rectangles sharing their left edge, which libgdiplus's own Xor
// leaves pieces of.
TEST_F(RegionCombine, TwoRectanglesSharingAnEdgeXorExactly) {
  const std::vector<GpPointF> points = SamplePoints(1);
  // Each pair shares its left edge: x = 3, 2 and 5.
  const GpRectF pairs[][2] = {{{3, 2, 2, 3}, {3, 4, 1, 2}}, {{2, 4, 1, 3}, {2, 1, 4, 4}}, {{5, 6, 4, 3}, {5, 7, 2, 2}}};
  for (const auto& [first, second] : pairs) {
    UniqueGpRegion region;
    ASSERT_EQ(GdipCreateRegionRect(&first, region.put()), Ok);
    const UniqueGpRegion other = RegionOfRects({second});
    const std::vector<bool> own = Coverage(region.get(), points), theirs = Coverage(other.get(), points);
    ASSERT_EQ(GdipCombineRegionRect(region.get(), &second, CombineModeXor), Ok);
    ExpectCombination(region.get(), own, theirs, CombineModeXor, points);
  }
}

TEST_F(RegionCombine, WholeNumberRectanglesCombineAsTheirFloatTwins) {
  const std::vector<GpPointF> points = SamplePoints(1);
  const UniqueGpRegion units = RegionOfRects(kThreeUnits);
  const std::vector<bool> own = Coverage(units.get(), points);
  // The integer rectangle and the float list hold the same four numbers, so GdipCombineRegionRectI
  // must match the float region's coverage.
  const GpRect rect{4, 3, 4, 5};
  const UniqueGpRegion single = RegionOfRects({{4, 3, 4, 5}});
  const std::vector<bool> theirs = Coverage(single.get(), points);
  for (const CombineMode mode : {CombineModeExclude, CombineModeXor, CombineModeComplement}) {
    UniqueGpRegion region;
    ASSERT_EQ(GdipCloneRegion(units.get(), region.put()), Ok);
    ASSERT_EQ(GdipCombineRegionRectI(region.get(), &rect, mode), Ok);
    ExpectCombination(region.get(), own, theirs, mode, points);
  }
}

// ---- The infinite and the empty region ---------------------------------------------

// The pieces left include bands across the whole infinite region, and for a
// band cut out, nothing else.
TEST_F(RegionCombine, RectanglesCutOutOfTheInfiniteRegionLeaveTheRest) {
  const std::vector<GpPointF> points = SamplePoints(1);
  // The band starts at -4194304 and is 8388608 wide, so it ends at 4194304 and covers rows 3 to 7.
  const std::vector<GpRectF> band{{-4194304, 3, 8388608, 4}};
  for (const std::vector<GpRectF>& cut : {kThreeUnits, band}) {
    UniqueGpRegion infinite;
    ASSERT_EQ(GdipCreateRegion(infinite.put()), Ok);
    const UniqueGpRegion other = RegionOfRects(cut);
    const std::vector<bool> own = Coverage(infinite.get(), points), theirs = Coverage(other.get(), points);
    ASSERT_EQ(GdipCombineRegionRegion(infinite.get(), other.get(), CombineModeExclude), Ok);
    ExpectCombination(infinite.get(), own, theirs, CombineModeExclude, points);
    BOOL visible = FALSE, infiniteStill = TRUE;
    // Both far points lie outside rows 3 to 7 and the units, so they must stay inside what is
    // left.
    ASSERT_EQ(GdipIsVisibleRegionPoint(infinite.get(), -4000000, 4000000, nullptr, &visible), Ok);
    EXPECT_TRUE(visible);
    ASSERT_EQ(GdipIsVisibleRegionPoint(infinite.get(), 4000000, -4000000, nullptr, &visible), Ok);
    EXPECT_TRUE(visible);
    UniqueGpBitmap bitmap;
    UniqueGpGraphics graphics;
    // GdipIsInfiniteRegion takes a graphics, which a 1 x 1 bitmap provides; after a cut the region
    // must no longer be reported infinite.
    ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, bitmap.put()), Ok);
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap.get(), graphics.put()), Ok);
    ASSERT_EQ(GdipIsInfiniteRegion(infinite.get(), graphics.get(), &infiniteStill), Ok);
    EXPECT_FALSE(infiniteStill);
  }
}

TEST_F(RegionCombine, AnEmptySideGivesTheOtherOrNothing) {
  const std::vector<GpPointF> points = SamplePoints(1);
  const UniqueGpRegion units = RegionOfRects(kThreeUnits);
  const std::vector<bool> theirs = Coverage(units.get(), points);
  // The coverage of an empty region: false at every point.
  const std::vector<bool> none(points.size(), false);
  for (const CombineMode mode : {CombineModeExclude, CombineModeXor, CombineModeComplement}) {
    SCOPED_TRACE(int(mode));
    UniqueGpRegion empty;
    ASSERT_EQ(GdipCreateRegion(empty.put()), Ok);
    ASSERT_EQ(GdipSetEmpty(empty.get()), Ok);
    // Empty combined with the units: Exclude gives nothing, Xor and Complement give the units; the
    // reverse below gives the units for Exclude and Xor and nothing for Complement.
    ASSERT_EQ(GdipCombineRegionRegion(empty.get(), units.get(), mode), Ok);
    ExpectCombination(empty.get(), none, theirs, mode, points);
    UniqueGpRegion copy, nothing;
    ASSERT_EQ(GdipCloneRegion(units.get(), copy.put()), Ok);
    ASSERT_EQ(GdipCreateRegion(nothing.put()), Ok);
    ASSERT_EQ(GdipSetEmpty(nothing.get()), Ok);
    ASSERT_EQ(GdipCombineRegionRegion(copy.get(), nothing.get(), mode), Ok);
    ExpectCombination(copy.get(), theirs, none, mode, points);
  }
}

TEST_F(RegionCombine, ARegionCombinedWithItselfFollowsTheMode) {
  const std::vector<GpPointF> points = SamplePoints(1);
  for (const CombineMode mode : {CombineModeExclude, CombineModeXor, CombineModeComplement}) {
    const UniqueGpRegion units = RegionOfRects(kThreeUnits);
    const std::vector<bool> own = Coverage(units.get(), points);
    // The same handle is both sides, so by Expected all three modes give an empty region.
    ASSERT_EQ(GdipCombineRegionRegion(units.get(), units.get(), mode), Ok);
    ExpectCombination(units.get(), own, own, mode, points);
  }
}

// ---- Statuses -----------------------------------------------------------------------

TEST_F(RegionCombine, MissingArgumentsAreRefusedAndTheRegionKept) {
  const std::vector<GpPointF> points = SamplePoints(1);
  const UniqueGpRegion units = RegionOfRects(kThreeUnits);
  const std::vector<bool> before = Coverage(units.get(), points);
  const GpRect rect{0, 0, 4, 4};
  // Union is added so the null checks also hold for a mode outside the three above.
  for (const CombineMode mode : {CombineModeExclude, CombineModeXor, CombineModeComplement, CombineModeUnion}) {
    SCOPED_TRACE(int(mode));
    EXPECT_EQ(GdipCombineRegionRegion(nullptr, units.get(), mode), InvalidParameter);
    EXPECT_EQ(GdipCombineRegionRegion(units.get(), nullptr, mode), InvalidParameter);
    EXPECT_EQ(GdipCombineRegionRect(nullptr, &kSquare, mode), InvalidParameter);
    EXPECT_EQ(GdipCombineRegionRect(units.get(), nullptr, mode), InvalidParameter);
    EXPECT_EQ(GdipCombineRegionRectI(nullptr, &rect, mode), InvalidParameter);
    EXPECT_EQ(GdipCombineRegionRectI(units.get(), nullptr, mode), InvalidParameter);
  }
  // Mode values outside the six answer NotImplemented rather than InvalidParameter.
  EXPECT_EQ(GdipCombineRegionRegion(units.get(), units.get(), CombineMode(9)), NotImplemented);
  EXPECT_EQ(GdipCombineRegionRect(units.get(), &kSquare, CombineMode(-1)), NotImplemented);
  // After every refused call the coverage still matches the one taken at the start.
  EXPECT_EQ(Coverage(units.get(), points), before);
}

}  // namespace
}  // namespace win
