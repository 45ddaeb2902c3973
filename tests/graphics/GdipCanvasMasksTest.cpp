// A canvas's pixels as a path of unit squares and as a region.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "graphics/GdipCanvas.h"
#include "graphics/GdipMatrix.h"
#include "tests/graphics/CanvasFixture.h"

namespace lumbrix {
namespace {

using testing::kOpaqueRed;
using Pixel = std::pair<int, int>;
using Pixels = std::vector<Pixel>;

// The unit squares of the path, in the order they were added.
Pixels SquaresOf(const GdipPath& path) {
  // Reads the path's integer points. Each square contributes four corners, so the second and third
  // corners stay unchecked.
  std::vector<Point> points;
  const std::int32_t count = path.GetPointCount();
  // An empty path gives no squares, without asking for points.
  if (count == 0) return {};
  EXPECT_TRUE(path.GetPathPointsI(points, count));
  EXPECT_EQ(points.size() % 4, 0u);
  Pixels squares;
  for (std::size_t i = 0; i + 3 < points.size(); i += 4) {
    // A rectangle's corners, clockwise from its top left.
    EXPECT_EQ(points[i + 2].x - points[i].x, 1);
    EXPECT_EQ(points[i + 2].y - points[i].y, 1);
    squares.emplace_back(points[i].x, points[i].y);
  }
  return squares;
}

// The pixels whose centres the region covers, row by row, and a check that
// it covers nothing else: its scans add up to exactly that many pixels.
Pixels CoveredBy(const GdipRegion& region, int width, int height) {
  // Samples each pixel centre in row order, the order RowByRow gives.
  Pixels covered;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (region.IsVisiblePoint(PointF{x + 0.5f, y + 0.5f})) covered.emplace_back(x, y);
  GdipMatrix identity;
  EXPECT_TRUE(identity.Create());
  std::vector<Rect> scans;
  // The scans are read under an identity matrix, so they stay in pixel units.
  region.GetScansI(&identity, scans);
  std::size_t area = 0;
  for (const Rect& scan : scans) area += std::size_t(scan.width) * std::size_t(scan.height);
  // Scans covering anything besides the sampled centres would add area and fail this check. For
  // example, an extra half-pixel strip would make the area exceed the count.
  EXPECT_EQ(area, covered.size());
  return covered;
}

Pixels ColumnByColumn(Pixels pixels) {
  // Orders by x and then y, the column-by-column order in which the path adds its squares.
  std::sort(pixels.begin(), pixels.end());
  return pixels;
}

// Orders by y and then x, the order CoveredBy reports.
Pixels RowByRow(Pixels pixels) {
  std::sort(pixels.begin(), pixels.end(),
            [](const Pixel& a, const Pixel& b) { return std::pair(a.second, a.first) < std::pair(b.second, b.first); });
  return pixels;
}

class PixelMasks : public ::testing::Test {
 protected:
  // 2 x 2 opaque red with the top-right pixel transparent.
  void MakeTwoByTwo() {
    ASSERT_TRUE(canvas_.Create(2, 2));
    ASSERT_TRUE(canvas_.Clear(kOpaqueRed));
    // A colour of 0 makes the top-right pixel fully transparent, which leaves three visible
    // pixels.
    ASSERT_TRUE(canvas_.SetPixel(1, 0, 0));
  }
  GdipCanvas canvas_;
};

TEST_F(PixelMasks, APathGetsOneUnitSquarePerVisiblePixelColumnByColumn) {
  MakeTwoByTwo();
  GdipPath path;
  ASSERT_TRUE(path.Create());
  // The line must not survive: PathFromPixels replaces the path's contents.
  ASSERT_TRUE(path.AddLineI(0, 0, 9, 9));  // replaced
  ASSERT_TRUE(canvas_.PathFromPixels(path));
  // Column by column: (0, 0) and (0, 1) in column 0, then (1, 1) in column 1.
  EXPECT_EQ(SquaresOf(path), (Pixels{{0, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(path.GetFillMode(), win::FillModeAlternate);
}

TEST_F(PixelMasks, ARegionInModeOneCoversOnlyThePixelsThatDoNotQualify) {
  MakeTwoByTwo();
  GdipRegion region;
  // Mode 1 inverts the selection, so only the transparent (1, 0) is covered.
  ASSERT_TRUE(canvas_.RegionFromPixels(region, 1));
  EXPECT_EQ(CoveredBy(region, 2, 2), (Pixels{{1, 0}}));
}

TEST_F(PixelMasks, ARegionInAnyOtherModeCoversThePixelsThatQualify) {
  MakeTwoByTwo();
  for (const int mode : {0, 2, 4}) {
    GdipRegion region;
    // An existing region is replaced by the one built from the pixels.
    ASSERT_TRUE(region.Create());  // replaced
    ASSERT_TRUE(canvas_.RegionFromPixels(region, mode));
    EXPECT_EQ(CoveredBy(region, 2, 2), (Pixels{{0, 0}, {0, 1}, {1, 1}})) << mode;
  }
}

TEST_F(PixelMasks, AnEmptyCanvasGivesNoPath) {
  GdipPath path;
  // A canvas that was never created holds no pixels, and PathFromPixels returns false.
  EXPECT_FALSE(canvas_.PathFromPixels(path));
}

// A 5 x 1 canvas: red, green, transparent, blue, translucent red.
struct FilterCase {
  const char* name;
  // When true, listed colours qualify; when false, unlisted ones do. With an empty list, every
  // visible pixel qualifies either way.
  bool match;
  std::vector<win::ARGB> colors;
  // Listed in any order; each check sorts it into the order it needs.
  Pixels qualifying;
};

std::ostream& operator<<(std::ostream& out, const FilterCase& c) { return out << c.name; }

constexpr win::ARGB kGreen = 0xFF00FF00;
constexpr win::ARGB kBlue = 0xFF0000FF;
constexpr win::ARGB kTranslucentRed = 0x80FF0000;

class ColourFilter : public ::testing::TestWithParam<FilterCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(canvas_.Create(5, 1));
    // x 2 is fully transparent and never qualifies. x 4 is half transparent but still counts as
    // visible.
    const win::ARGB row[] = {kOpaqueRed, kGreen, 0, kBlue, kTranslucentRed};
    for (int x = 0; x < 5; ++x) ASSERT_TRUE(canvas_.SetPixel(x, 0, row[x]));
  }
  GdipCanvas canvas_;
};

TEST_P(ColourFilter, PicksThePixelsOfThePathAndTheRegion) {
  const FilterCase& c = GetParam();
  GdipPath path;
  ASSERT_TRUE(canvas_.PathFromPixels(path, c.match, c.colors));
  EXPECT_EQ(SquaresOf(path), ColumnByColumn(c.qualifying));
  GdipRegion qualifying;
  // Mode 0 covers the qualifying pixels; mode 1 below covers the rest, the transparent pixel
  // included.
  ASSERT_TRUE(canvas_.RegionFromPixels(qualifying, 0, c.match, c.colors));
  EXPECT_EQ(CoveredBy(qualifying, 5, 1), RowByRow(c.qualifying));
  GdipRegion rest;
  ASSERT_TRUE(canvas_.RegionFromPixels(rest, 1, c.match, c.colors));
  // For example, MatchOne qualifies only (1, 0), so the rest covers the other 4 pixels.
  EXPECT_EQ(CoveredBy(rest, 5, 1).size(), 5 - c.qualifying.size());
}

// Even a listed 0 or an all-colours-unlisted filter selects no transparent pixel: x 2 appears in
// no qualifying list.
INSTANTIATE_TEST_SUITE_P(
    Filters, ColourFilter,
    ::testing::Values(FilterCase{"NoColoursTakeEveryVisiblePixel", true, {}, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}},
                      FilterCase{"NoColoursWithTheFlagClearToo", false, {}, {{0, 0}, {1, 0}, {3, 0}, {4, 0}}},
                      FilterCase{"MatchOne", true, {kGreen}, {{1, 0}}},
                      FilterCase{"MatchEither", true, {kBlue, kGreen}, {{1, 0}, {3, 0}}},
                      FilterCase{"MatchTheTranslucentOne", true, {kTranslucentRed}, {{4, 0}}},
                      FilterCase{"MatchNothingListed", true, {0xFF123456}, {}},
                      FilterCase{"ATransparentPixelNeverQualifies", true, {0}, {}},
                      FilterCase{"FlagClearTakesTheUnlisted", false, {kGreen}, {{0, 0}, {3, 0}, {4, 0}}},
                      FilterCase{
                          "FlagClearWithEveryColourListed", false, {kOpaqueRed, kGreen, kBlue, kTranslucentRed}, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// An antialiased circle: the runs the region is built from must cover
// exactly the qualifying pixels, one by one.
TEST(PixelMaskShapes, TheRegionAndThePathMatchEveryPixelOfACircle) {
  GdipCanvas canvas;
  ASSERT_TRUE(canvas.Create(40, 30));
  // Antialiasing leaves partly transparent pixels along the edge, which the masks must still count
  // as visible.
  ASSERT_TRUE(canvas.SetSmoothingMode(win::SmoothingModeAntiAlias));
  const testing::SolidBrush brush(0xFF336699);
  ASSERT_TRUE(canvas.FillEllipse(brush.brush, 3.3f, 2.7f, 31.0f, 24.0f));
  Pixels visible;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (canvas.IsPixelVisible(x, y)) visible.emplace_back(x, y);
  // Guards that the fill really drew a sizeable shape before the masks are compared.
  ASSERT_GT(visible.size(), 400u);
  GdipRegion region;
  ASSERT_TRUE(canvas.RegionFromPixels(region, 0));
  EXPECT_EQ(CoveredBy(region, 40, 30), visible);
  GdipRegion rest;
  ASSERT_TRUE(canvas.RegionFromPixels(rest, 1));
  // The inverted region covers every one of the 1200 pixels that is not visible.
  EXPECT_EQ(CoveredBy(rest, 40, 30).size(), 40u * 30u - visible.size());
  GdipPath path;
  ASSERT_TRUE(canvas.PathFromPixels(path));
  EXPECT_EQ(SquaresOf(path), ColumnByColumn(visible));
}

}  // namespace
}  // namespace lumbrix
