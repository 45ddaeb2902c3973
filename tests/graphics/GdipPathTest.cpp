// Paths against the real graphics interface: rounded rectangles read back
// point by point and drawn, path data, creation and the life cycle.
#include "graphics/GdipPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix {
namespace {

// Point type bytes: the low bits give start, line or Bézier; 0x20 marks a point and 0x80 closes
// its figure.
constexpr std::uint8_t kStart = 0, kLine = 1, kBezier = 3, kMarker = 0x20, kClose = 0x80;

// Each message prints the other coordinate, so a failing point can be identified.
void ExpectPointNear(PointF actual, PointF expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << "y " << actual.y;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << "x " << actual.x;
}

// Where a quarter arc of the ellipse in (x, y, w, h) starting at `start`
// degrees begins and ends (start is a multiple of 90).
struct ArcEnds {
  PointF begin, end;
};
// With y growing downwards, 0° is the rightmost point, 90° the bottom, 180° the left and 270° the
// top.
PointF OnEllipse(float x, float y, float w, float h, int degrees) {
  const float cx = x + w / 2, cy = y + h / 2;
  switch ((degrees / 90) % 4) {
    case 0: return {x + w, cy};
    case 1: return {cx, y + h};
    case 2: return {x, cy};
    default: return {cx, y};
  }
}
// For example Quarter(0, 0, 10, 10, 270) begins at the top (5, 0) and ends at (10, 5), because
// (270 + 90) / 90 % 4 is 0.
ArcEnds Quarter(float x, float y, float w, float h, int start) {
  return {OnEllipse(x, y, w, h, start), OnEllipse(x, y, w, h, start + 90)};
}

// Each quarter arc is one start (or joining line) point and one Bézier
// segment; the figure is closed on the last point.
void ExpectFourArcs(const PathDataRecord& data, const std::vector<ArcEnds>& arcs) {
  // Four arcs of 1 + 3 points make 16 entries in the count, the points and the types.
  ASSERT_EQ(data.Count, 16);
  ASSERT_EQ(data.Points.size(), 16u);
  ASSERT_EQ(data.Types.size(), 16u);
  for (int arc = 0; arc < 4; ++arc) {
    SCOPED_TRACE(arc);
    const int first = arc * 4;
    // Only the first arc starts the figure; each later arc is joined by a line to the end of the
    // one before.
    EXPECT_EQ(data.Types[first], arc == 0 ? kStart : kLine);
    EXPECT_EQ(data.Types[first + 1], kBezier);
    EXPECT_EQ(data.Types[first + 2], kBezier);
    EXPECT_EQ(data.Types[first + 3], arc == 3 ? (kBezier | kClose) : kBezier);
    ExpectPointNear(data.Points[first], arcs[arc].begin);
    ExpectPointNear(data.Points[first + 3], arcs[arc].end);
  }
}

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(path.Create()); }
  GdipPath path;
};

// ---- Rounded rectangles ------------------------------------------------------

struct RoundCase {
  // Expected corner ellipse size: 1 % of 400 x 300 is 4 x 3, 50 % is 200 x 150.
  int percent;
  float cornerWidth, cornerHeight;  // of the 400 x 300 rectangle
};

class RoundRectTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundRectTest, AddsFourClosedQuarterArcsWithTheClampedCorner) {
  const auto [percent, ew, eh] = GetParam();
  const float x = 10, y = 20, w = 400, h = 300;
  GdipPath path;
  ASSERT_TRUE(path.Create());
  ASSERT_TRUE(path.AddRoundRect(x, y, w, h, percent));
  PathDataRecord data;
  ASSERT_TRUE(path.GetPathData(data));
  // AddRoundRect goes clockwise from the top-right corner (270°) through the bottom-right,
  // bottom-left and top-left corners.
  ExpectFourArcs(data, {Quarter(x + w - ew, y, ew, eh, 270), Quarter(x + w - ew, y + h - eh, ew, eh, 0),
                        Quarter(x, y + h - eh, ew, eh, 90), Quarter(x, y, ew, eh, 180)});
}

// 0 is expected to round like 1, and 150 like 100.
INSTANTIATE_TEST_SUITE_P(Percents, RoundRectTest,
                         ::testing::Values(RoundCase{0, 4, 3},  // below 1 rounds with 1
                                           RoundCase{1, 4, 3}, RoundCase{50, 200, 150}, RoundCase{100, 400, 300},
                                           RoundCase{150, 400, 300}),  // above 100 rounds with 100
                         [](const auto& test) { return "Percent" + std::to_string(test.param.percent); });

TEST_F(PathTest, RoundRectCornersTruncateToWholeUnits) {
  // 1 % of 250 x 350 is 2.5 x 3.5: the corner ellipse is 2 x 3.
  ASSERT_TRUE(path.AddRoundRect(0, 0, 250, 350, 1));
  PathDataRecord data;
  ASSERT_TRUE(path.GetPathData(data));
  // The 2 x 3 corner ellipse sits at x 248, so its top point is (249, 0) and its right point is
  // (250, 1.5).
  ExpectPointNear(data.Points[0], {249, 0});
  ExpectPointNear(data.Points[3], {250, 1.5f});
}

TEST_F(PathTest, ARoundRectWhoseCornerTruncatesToNothingAddsNoArcsButClosesOk) {
  // 1 % of 40 x 30 is less than a unit: the platform refuses the empty arcs,
  // whose statuses are not kept; the close decides the result.
  EXPECT_TRUE(path.AddRoundRect(0, 0, 40, 30, 1));
  EXPECT_EQ(path.GetPointCount(), 0);
  EXPECT_EQ(LastStatus(), win::Ok);
}

TEST_F(PathTest, RoundedSquareIsTheInscribedCircle) {
  // A 10 side rounded fully gives the circle of radius 5 centred at (5, 5).
  ASSERT_TRUE(path.AddRoundedSquare(0, 0, 10));
  PathDataRecord data;
  ASSERT_TRUE(path.GetPathData(data));
  ExpectFourArcs(data, {{{5, 0}, {10, 5}}, {{10, 5}, {5, 10}}, {{5, 10}, {0, 5}}, {{0, 5}, {5, 0}}});
  const RectF bounds = path.GetWorldBounds();
  EXPECT_NEAR(bounds.x, 0, 1e-3);
  EXPECT_NEAR(bounds.width, 10, 1e-3);
  EXPECT_NEAR(bounds.height, 10, 1e-3);
}

TEST(MakeRoundRect, WithoutRadiusHoldsExactlyOneRectangleAndStaysUsable) {
  const std::unique_ptr<GdipPath> made = GdipPath::MakeRoundRect(1, 2, 30, 40, 0);
  ASSERT_TRUE(made->IsValid());
  PathDataRecord data;
  ASSERT_TRUE(made->GetPathData(data));
  // A zero radius gives a plain closed rectangle with four points and no arcs.
  EXPECT_EQ(data.Types, (std::vector<std::uint8_t>{kStart, kLine, kLine, kLine | kClose}));
  const std::vector<PointF> corners{{1, 2}, {31, 2}, {31, 42}, {1, 42}};
  for (int i = 0; i < 4; ++i) ExpectPointNear(data.Points[i], corners[i]);
  EXPECT_EQ(made->GetFillMode(), win::FillModeAlternate);
  // The made path still accepts figures: 4 + 2 points.
  EXPECT_TRUE(made->AddLine(0, 0, 5, 5));
  EXPECT_EQ(made->GetPointCount(), 6);
}

// The corner ellipse is the diameter, 16 for radius 8; unlike AddRoundRect, the arcs start at the
// top-left corner (180°).
TEST(MakeRoundRect, WithARadiusIsFourArcsOfTwiceTheRadius) {
  const float x = 10, y = 20, w = 100, h = 60, d = 2 * 8;
  const std::unique_ptr<GdipPath> made = GdipPath::MakeRoundRect(x, y, w, h, 8);
  PathDataRecord data;
  ASSERT_TRUE(made->GetPathData(data));
  ExpectFourArcs(data, {Quarter(x, y, d, d, 180), Quarter(x + w - d, y, d, d, 270),
                        Quarter(x + w - d, y + h - d, d, d, 0), Quarter(x, y + h - d, d, d, 90)});
}

// A 100 x 100 transparent bitmap with `path` filled opaque blue.
win::UniqueGpBitmap Filled(const GdipPath& path) {
  win::UniqueGpBitmap bitmap;
  // A zero stride and null scan0 let the graphics library allocate the 100 x 100 ARGB pixels.
  EXPECT_EQ(win::GdipCreateBitmapFromScan0(100, 100, 0, win::PixelFormat32bppARGB, nullptr, bitmap.put()), win::Ok);
  win::UniqueGpGraphics graphics;
  EXPECT_EQ(win::GdipGetImageGraphicsContext(bitmap.get(), graphics.put()), win::Ok);
  // Cleared to fully transparent 0, so any pixel the fill misses reads as 0.
  EXPECT_EQ(win::GdipGraphicsClear(graphics.get(), 0), win::Ok);
  win::UniqueGpSolidFill brush;
  EXPECT_EQ(win::GdipCreateSolidFill(0xFF0000FF, brush.put()), win::Ok);
  EXPECT_EQ(win::GdipFillPath(graphics.get(), reinterpret_cast<win::GpBrush*>(brush.get()), path.Path()), win::Ok);
  return bitmap;
}

win::ARGB PixelAt(const win::UniqueGpBitmap& bitmap, int x, int y) {
  win::ARGB pixel = 0;
  EXPECT_EQ(win::GdipBitmapGetPixel(bitmap.get(), x, y, &pixel), win::Ok);
  return pixel;
}

// A 50 % corner is a 50 x 50 ellipse of radius 25 centred at (25, 25): (1, 1) lies about 33.9 from
// the centre and stays empty, while (12, 12) lies about 18.4 away and is filled.
TEST_F(PathTest, AFilledRoundRectLeavesItsCornersUntouched) {
  ASSERT_TRUE(path.AddRoundRect(0, 0, 100, 100, 50));
  const win::UniqueGpBitmap bitmap = Filled(path);
  for (const auto& [x, y] : {std::pair{1, 1}, {98, 1}, {1, 98}, {98, 98}})
    EXPECT_EQ(PixelAt(bitmap, x, y), 0u) << x << "," << y;
  for (const auto& [x, y] : {std::pair{50, 1}, {1, 50}, {98, 50}, {50, 98}, {50, 50}, {12, 12}})
    EXPECT_EQ(PixelAt(bitmap, x, y), 0xFF0000FFu) << x << "," << y;
}

// The radius-20 corner centre is (20, 20): (2, 2) is about 25.5 away and empty, (10, 10) about
// 14.1 and filled; (97, 97) is about 24 from (80, 80).
TEST(MakeRoundRect, FilledLeavesTheCornersOutsideTheRadius) {
  const std::unique_ptr<GdipPath> made = GdipPath::MakeRoundRect(0, 0, 100, 100, 20);
  const win::UniqueGpBitmap bitmap = Filled(*made);
  EXPECT_EQ(PixelAt(bitmap, 2, 2), 0u);
  EXPECT_EQ(PixelAt(bitmap, 97, 97), 0u);
  EXPECT_EQ(PixelAt(bitmap, 10, 10), 0xFF0000FFu);
  EXPECT_EQ(PixelAt(bitmap, 50, 1), 0xFF0000FFu);
}

// ---- Path data ---------------------------------------------------------------

TEST_F(PathTest, ReadsOfAnEmptyPathAreFalseAndLeaveTheOutputUntouched) {
  // The sentinel contents must survive each failed read.
  std::vector<std::uint8_t> types{9, 9};
  EXPECT_FALSE(path.GetPathTypes(types));
  EXPECT_EQ(types, (std::vector<std::uint8_t>{9, 9}));
  std::vector<PointF> points{{7, 7}};
  EXPECT_FALSE(path.GetPathPoints(points));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].x, 7);
  std::vector<Point> whole{{7, 7}};
  EXPECT_FALSE(path.GetPathPointsI(whole));
  EXPECT_EQ(whole.size(), 1u);
  PathDataRecord data;
  // A count set beforehand must not be overwritten by the failed read.
  data.Count = 5;
  EXPECT_FALSE(path.GetPathData(data));
  EXPECT_EQ(data.Count, 5);
}

TEST_F(PathTest, PointsAndTypesComeBackAsCreated) {
  const std::vector<PointF> points{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<std::uint8_t> types{kStart, kLine, kLine | kMarker, kLine | kClose};
  ASSERT_TRUE(path.CreateFromPoints(points, types, win::FillModeWinding));
  EXPECT_EQ(path.GetFillMode(), win::FillModeWinding);
  std::vector<std::uint8_t> readTypes;
  ASSERT_TRUE(path.GetPathTypes(readTypes));
  EXPECT_EQ(readTypes, types);
  std::vector<Point> whole;
  ASSERT_TRUE(path.GetPathPointsI(whole));
  ASSERT_EQ(whole.size(), 4u);
  EXPECT_EQ(whole[2].x, 10);
  EXPECT_EQ(whole[2].y, 10);
  std::vector<PointF> two;
  // Two slots for four points cannot be filled; the vector is still sized to the requested 2.
  EXPECT_FALSE(path.GetPathPoints(two, 2));  // a count given is used as it is
  EXPECT_EQ(LastStatus(), win::InsufficientBuffer);
  EXPECT_EQ(two.size(), 2u);
}

// Three types take only the first three points; the trailing (99, 99) is never read.
TEST_F(PathTest, IntegerCreationTakesTheCountFromTheTypes) {
  const std::vector<Point> points{{1, 1}, {5, 1}, {5, 5}, {99, 99}};
  ASSERT_TRUE(path.CreateFromPointsI(points, std::vector<std::uint8_t>{kStart, kLine, kLine}));
  EXPECT_EQ(path.GetPointCount(), 3);
  EXPECT_EQ(path.GetLastPoint().x, 5);
}

// The path made in SetUp is gone after the refused creation, so the wrapper is left with no path
// at all.
TEST_F(PathTest, FewerPointsThanTypesAreRefusedAndLeaveTheWrapperEmpty) {
  const std::vector<PointF> points{{0, 0}};
  EXPECT_FALSE(path.CreateFromPoints(points, std::vector<std::uint8_t>{kStart, kLine}));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(path.IsValid());
}

TEST_F(PathTest, FiguresMarkersAndReversal) {
  ASSERT_TRUE(path.AddLine(0, 0, 10, 0));
  ASSERT_TRUE(path.SetMarker());
  ASSERT_TRUE(path.CloseFigure());
  ASSERT_TRUE(path.StartFigure());
  ASSERT_TRUE(path.AddLineI(20, 20, 30, 20));
  ASSERT_TRUE(path.CloseFigures());
  std::vector<std::uint8_t> types;
  ASSERT_TRUE(path.GetPathTypes(types));
  // The marker and the first close fall on the same last point of the first figure; CloseFigures
  // closes the second.
  EXPECT_EQ(types, (std::vector<std::uint8_t>{kStart, kLine | kMarker | kClose, kStart, kLine | kClose}));
  ASSERT_TRUE(path.ClearMarkers());
  // Reversing puts the original first point (0, 0) at the end.
  ASSERT_TRUE(path.Reverse());
  ExpectPointNear(path.GetLastPoint(), {0, 0});
  ASSERT_TRUE(path.Reset());
  EXPECT_EQ(path.GetPointCount(), 0);
}

// ---- Life cycle ----------------------------------------------------------------

// Records every handle the wrapper is given, in order.
class RecordingPath : public GdipPath {
 public:
  // Records the handle, then forwards it so the real release-on-replace still happens.
  void SetNative(GdipHandle handle) override {
    given.push_back(handle);
    GdipPath::SetNative(handle);
  }
  std::vector<GdipHandle> given;
};

// Empty points and types are refused, and the earlier path is still deleted first.
TEST(PathLifeCycle, CreateOnAFullWrapperDeletesFirstEvenWhenCreationFails) {
  RecordingPath path;
  ASSERT_TRUE(path.Create());
  path.given.clear();
  const std::vector<PointF> none;
  EXPECT_FALSE(path.CreateFromPoints(none, std::vector<std::uint8_t>{}));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(path.given, (std::vector<GdipHandle>{nullptr, nullptr}));  // the delete's detach, then the failure
  EXPECT_FALSE(path.IsValid());
}

// The copy must get its own handle and keep its four rectangle points after the source is deleted.
TEST(PathLifeCycle, CloneIntoAFullTargetReleasesItOnceAndCopiesThePath) {
  GdipPath source;
  ASSERT_TRUE(source.Create());
  ASSERT_TRUE(source.AddRectangle(0, 0, 5, 5));
  RecordingPath target;
  ASSERT_TRUE(target.Create());
  target.given.clear();
  ASSERT_TRUE(source.Clone(target));
  // The target's old path is released through a null handle before the copy is stored.
  ASSERT_EQ(target.given.size(), 2u);  // one release-on-detach, then the copy
  EXPECT_EQ(target.given[0], nullptr);
  EXPECT_NE(target.given[1], nullptr);
  EXPECT_NE(target.GetHandle(), source.GetHandle());
  EXPECT_EQ(target.GetPointCount(), 4);
  source.Delete();
  EXPECT_EQ(target.GetPointCount(), 4);  // independent of the source
}

// Cloning from a wrapper with no path fails before the target is touched, so it keeps the handle
// it had.
TEST(PathLifeCycle, CloneOfAnEmptyPathLeavesTheTargetAlone) {
  GdipPath empty, target;
  ASSERT_TRUE(target.Create());
  const GdipHandle held = target.GetHandle();
  EXPECT_FALSE(empty.Clone(target));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(target.GetHandle(), held);
}

// Each call on a wrapper with no path records InvalidParameter, even the ones that return a count
// or bounds instead of a bool.
TEST(PathLifeCycle, OperationsOnAnEmptyWrapperAnswerInvalidParameter) {
  GdipPath empty;
  EXPECT_FALSE(empty.AddLine(0, 0, 1, 1));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(empty.GetPointCount(), 0);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  const RectF bounds = empty.GetWorldBounds();
  EXPECT_EQ(bounds.width, 0);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  // With nothing held there is nothing to delete, so Delete is false.
  EXPECT_FALSE(empty.Delete());
}

}  // namespace
}  // namespace lumbrix
