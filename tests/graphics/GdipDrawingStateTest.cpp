// State, transforms, clipping, saved states, containers and comments on a
// bitmap target: what each operation changes is read back or seen in the
// pixels.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "graphics/GdipBrush.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipRegion.h"
#include "platform/gdi/GdiHandles.h"
#include "tests/graphics/DrawingTarget.h"

namespace lumbrix {
namespace {

using testing::TestDrawing;

// Opaque blue. Blank target pixels are expected to read 0.
constexpr win::ARGB kInk = 0xFF0000FF;

// A target without a graphics: every native call on it fails.
class NoGraphics : public GdipDrawing {
 public:
  // With a null graphics, the tests below expect each call on this target to fail. Reads yield 0
  // or leave their output as it was.
  win::GpGraphics* DrawingGraphics() const override { return nullptr; }
};

// Holders that count how often they let go of what they held.
template <typename Holder>
class Counting : public Holder {
 public:
  // A reset to null while something is held counts as one release. The base class then stores the
  // handle as usual.
  void SetNative(GdipHandle handle) override {
    if (handle == nullptr && this->Native() != nullptr) ++detaches;
    Holder::SetNative(handle);
  }
  // Releases seen so far. A read that replaces the held object should raise this by exactly one.
  int detaches = 0;
};

// Compares element by element within 1e-4, which absorbs float error from a 90-degree rotation.
void ExpectElements(const MatrixElements& actual, const MatrixElements& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4) << "element " << i;
}

// Reads the current world transform into a new holder and returns its six elements, checking that
// the read succeeds.
MatrixElements TransformOf(GdipDrawing& target) {
  GdipMatrix matrix;
  EXPECT_TRUE(target.GetTransform(matrix));
  return matrix.GetElements();
}

// ---- Modes and settings --------------------------------------------------------

struct SettingCase {
  const char* name;
  // One setter call, expected to succeed and to count once.
  std::function<bool(GdipDrawing&)> set;
  // The read, widened to double so that enums, floats and integers share one table.
  std::function<double(GdipDrawing&)> get;
  double expected;
};

std::ostream& operator<<(std::ostream& os, const SettingCase& c) { return os << c.name; }

const SettingCase kSettings[] = {
    {"CompositingMode", [](GdipDrawing& d) { return d.SetCompositingMode(win::CompositingModeSourceCopy); },
     [](GdipDrawing& d) { return d.GetCompositingMode(); }, win::CompositingModeSourceCopy},
    {"CompositingQuality", [](GdipDrawing& d) { return d.SetCompositingQuality(win::CompositingQualityHighQuality); },
     [](GdipDrawing& d) { return d.GetCompositingQuality(); }, win::CompositingQualityHighQuality},
    {"SmoothingMode", [](GdipDrawing& d) { return d.SetSmoothingMode(win::SmoothingModeAntiAlias); },
     [](GdipDrawing& d) { return d.GetSmoothingMode(); }, win::SmoothingModeAntiAlias},
    {"TextRenderingHint", [](GdipDrawing& d) { return d.SetTextRenderingHint(win::TextRenderingHintAntiAlias); },
     [](GdipDrawing& d) { return d.GetTextRenderingHint(); }, win::TextRenderingHintAntiAlias},
    {"InterpolationMode", [](GdipDrawing& d) { return d.SetInterpolationMode(win::InterpolationModeNearestNeighbor); },
     [](GdipDrawing& d) { return d.GetInterpolationMode(); }, win::InterpolationModeNearestNeighbor},
    {"PixelOffsetMode", [](GdipDrawing& d) { return d.SetPixelOffsetMode(win::PixelOffsetModeHalf); },
     [](GdipDrawing& d) { return d.GetPixelOffsetMode(); }, win::PixelOffsetModeHalf},
    {"PageUnit", [](GdipDrawing& d) { return d.SetPageUnit(win::UnitPoint); },
     [](GdipDrawing& d) { return d.GetPageUnit(); }, win::UnitPoint},
    {"PageScale", [](GdipDrawing& d) { return d.SetPageScale(2.5f); }, [](GdipDrawing& d) { return d.GetPageScale(); },
     2.5},
    {"TextContrast", [](GdipDrawing& d) { return d.SetTextContrast(7); },
     [](GdipDrawing& d) { return d.GetTextContrast(); }, 7},
    {"RenderingOrigin", [](GdipDrawing& d) { return d.SetRenderingOrigin(3, -4); },
     [](GdipDrawing& d) {
       // Both start at 0, so a failed read on a target without a graphics yields 0.
       std::int32_t x = 0, y = 0;
       d.GetRenderingOrigin(x, y);
       // Both coordinates are packed into one number: x 3 and y -4 read back as 3 * 100 - 4 = 296.
       return x * 100 + y;
     },
     296},
};

class SettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingTest, IsSetInOneCallAndReadBack) {
  TestDrawing target;
  // Each setting costs exactly one counted call.
  EXPECT_TRUE(GetParam().set(target));
  EXPECT_EQ(target.calls, 1);
  // An exact comparison works here because 2.5, 7 and the enum values are all exact as doubles.
  EXPECT_EQ(GetParam().get(target), GetParam().expected);
  EXPECT_EQ(LastStatus(), win::Ok);
  EXPECT_EQ(target.calls, 1);  // reads are not drawing calls
}

// Without a graphics the setter fails, the getter reads 0, and the status records
// InvalidParameter.
TEST_P(SettingTest, ReadsZeroWithoutAGraphics) {
  NoGraphics target;
  EXPECT_FALSE(GetParam().set(target));
  EXPECT_EQ(GetParam().get(target), 0);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingTest, ::testing::ValuesIn(kSettings),
                         [](const auto& test) { return std::string(test.param.name); });

// Clear and both Flush forms each count as one call.
TEST(StateTest, ClearAndFlushAreDrawingCalls) {
  TestDrawing target;
  EXPECT_TRUE(target.Clear(kInk));
  EXPECT_TRUE(target.Flush());
  EXPECT_TRUE(target.Flush(win::FlushIntentionSync));
  EXPECT_EQ(target.calls, 3);
  // Clear reaches both opposite corners of the 64 x 64 target.
  EXPECT_EQ(target.Pixel(0, 0), kInk);
  EXPECT_EQ(target.Pixel(63, 63), kInk);
}

TEST(StateTest, TheNearestColourOfAnOpaqueColourIsItself) {
  TestDrawing target;
  // On the bitmap target, an opaque colour comes back unchanged.
  EXPECT_EQ(target.GetNearestColor(0xFF336699), 0xFF336699u);
  EXPECT_EQ(LastStatus(), win::Ok);
}

// ---- Transforms ------------------------------------------------------------------

TEST(TransformTest, SetMultiplyTranslateScaleRotateAndReset) {
  TestDrawing target;
  GdipMatrix matrix;
  // A pure move by (5, 7). The elements are m11, m12, m21, m22, dx and dy.
  ASSERT_TRUE(matrix.Create({1, 0, 0, 1, 5, 7}));
  EXPECT_TRUE(target.SetTransform(matrix));
  EXPECT_TRUE(target.ScaleTransform(2, 3));  // prepended: acts first
  // Scaling first leaves the move untouched: (x, y) goes to (2x + 5, 3y + 7).
  ExpectElements(TransformOf(target), {2, 0, 0, 3, 5, 7});
  EXPECT_TRUE(target.TranslateTransform(1, 1, win::MatrixOrderAppend));
  // Appended, the extra move simply adds: dx 5 + 1 = 6 and dy 7 + 1 = 8.
  ExpectElements(TransformOf(target), {2, 0, 0, 3, 6, 8});
  EXPECT_TRUE(target.MultiplyTransform(matrix, win::MatrixOrderAppend));
  // Appending the (5, 7) move again gives 6 + 5 = 11 and 8 + 7 = 15.
  ExpectElements(TransformOf(target), {2, 0, 0, 3, 11, 15});
  EXPECT_TRUE(target.ResetTransform());
  EXPECT_TRUE(target.RotateTransform(90));
  // A 90-degree turn from identity gives cos 0 and sin 1, with m21 = -sin.
  ExpectElements(TransformOf(target), {0, 1, -1, 0, 0, 0});
  // Six changes were made; the three transform reads add nothing.
  EXPECT_EQ(target.calls, 6);
}

// About (10, 20), after a transform that moves by (5, 7): prepended, the
// scale or turn acts first; appended, the move does.
struct AboutPointCase {
  const char* name;
  // Receives the matrix order as an int and passes it to the operation.
  std::function<bool(GdipDrawing&, int order)> act;
  int order;
  MatrixElements expected;
};

std::ostream& operator<<(std::ostream& os, const AboutPointCase& c) { return os << c.name; }

bool ScaleAbout(GdipDrawing& d, int order) { return d.ScaleTransformAt(2, 3, {10, 20}, order); }
bool RotateAbout(GdipDrawing& d, int order) { return d.RotateTransformAt(90, {10, 20}, order); }

// The scale about (10, 20) alone maps (x, y) to (2x - 10, 3y - 40). Prepended, the (5, 7) move
// follows, giving dx -5 and dy -33. Appended, the move comes first: 2(x + 5) - 10 = 2x and 3(y +
// 7) - 40 = 3y - 19. The turn about (10, 20) maps (x, y) to (30 - y, x + 10). The move then gives
// (35, 17); with the move first it is (30 - (y + 7), (x + 5) + 10), giving (23, 15).
const AboutPointCase kAboutPoint[] = {
    {"ScalePrepended", ScaleAbout, win::MatrixOrderPrepend, {2, 0, 0, 3, -5, -33}},
    {"ScaleAppended", ScaleAbout, win::MatrixOrderAppend, {2, 0, 0, 3, 0, -19}},
    {"RotatePrepended", RotateAbout, win::MatrixOrderPrepend, {0, 1, -1, 0, 35, 17}},
    {"RotateAppended", RotateAbout, win::MatrixOrderAppend, {0, 1, -1, 0, 23, 15}},
};

class AboutPointTest : public ::testing::TestWithParam<AboutPointCase> {};

TEST_P(AboutPointTest, KeepsTheCentreWhereTheOrderSays) {
  TestDrawing target;
  // The starting move is itself one counted call.
  ASSERT_TRUE(target.TranslateTransform(5, 7));
  EXPECT_TRUE(GetParam().act(target, GetParam().order));
  EXPECT_EQ(target.calls, 4);  // the move, then three steps
  ExpectElements(TransformOf(target), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Transforms, AboutPointTest, ::testing::ValuesIn(kAboutPoint),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TransformTest, PointsAreConvertedInPlace) {
  TestDrawing target;
  // Pixel page units make page and device coordinates agree, so only the world transform acts.
  target.SetPageUnit(win::UnitPixel);
  target.TranslateTransform(10, 20);
  std::vector<PointF> points{{1, 2}, {3, 4}};
  // World to device adds the move: (3, 4) becomes (13, 24).
  EXPECT_TRUE(target.TransformPoints(win::CoordinateSpaceDevice, win::CoordinateSpaceWorld, points));
  EXPECT_FLOAT_EQ(points[1].x, 13);
  EXPECT_FLOAT_EQ(points[1].y, 24);
  std::vector<Point> pointsI{{11, 22}};
  // Device to world subtracts it: (11, 22) becomes (1, 2).
  EXPECT_TRUE(target.TransformPointsI(win::CoordinateSpaceWorld, win::CoordinateSpaceDevice, pointsI));
  EXPECT_EQ(pointsI[0].x, 1);
  EXPECT_EQ(pointsI[0].y, 2);
  NoGraphics none;
  // The failed call must leave the vector as the previous conversion left it.
  EXPECT_FALSE(none.TransformPoints(win::CoordinateSpaceDevice, win::CoordinateSpaceWorld, points));
  EXPECT_FLOAT_EQ(points[1].x, 13);  // left as it was
}

// Page units go to device pixels at the graphics' resolution.
TEST(TransformTest, PagePointsScaleByUnitAndPageScale) {
  TestDrawing target;
  const float dpi = 96;  // a bitmap's graphics
  target.SetPageUnit(win::UnitInch);
  target.SetPageScale(0.5f);
  target.TranslateTransform(1, 0);
  std::vector<PointF> points{{1, 2}};
  // World (1, 2) plus the move is page (2, 2). At half an inch per page unit and 96 pixels per
  // inch, that is device (96, 96).
  EXPECT_TRUE(target.TransformPoints(win::CoordinateSpaceDevice, win::CoordinateSpaceWorld, points));
  EXPECT_FLOAT_EQ(points[0].x, 2 * 0.5f * dpi);
  EXPECT_FLOAT_EQ(points[0].y, 2 * 0.5f * dpi);
  // Going back from device to page undoes the unit and scale, giving x 2.
  EXPECT_TRUE(target.TransformPoints(win::CoordinateSpacePage, win::CoordinateSpaceDevice, points));
  EXPECT_FLOAT_EQ(points[0].x, 2);
  // Going from page to world removes the move: (2, 2) becomes (1, 2).
  EXPECT_TRUE(target.TransformPoints(win::CoordinateSpaceWorld, win::CoordinateSpacePage, points));
  EXPECT_FLOAT_EQ(points[0].x, 1);
  EXPECT_FLOAT_EQ(points[0].y, 2);
}

// ---- Reading into a new native object ------------------------------------------

TEST(ReadIntoTest, TheTransformReplacesWhatTheHolderHeldOnce) {
  TestDrawing target;
  target.TranslateTransform(4, 5);
  Counting<GdipMatrix> holder;
  // The holder starts with its own matrix, so a successful read has something to release.
  ASSERT_TRUE(holder.Create());
  const GdipHandle old = holder.GetHandle();
  // The read gives the holder a new native matrix carrying the target's move by (4, 5). Exactly
  // one release of the old matrix is expected.
  EXPECT_TRUE(target.GetTransform(holder));
  EXPECT_EQ(holder.detaches, 1);
  EXPECT_NE(holder.GetHandle(), old);
  ExpectElements(holder.GetElements(), {1, 0, 0, 1, 4, 5});
}

TEST(ReadIntoTest, AFailedTransformReadLeavesTheHolder) {
  NoGraphics target;
  Counting<GdipMatrix> holder;
  ASSERT_TRUE(holder.Create({2, 0, 0, 2, 0, 0}));
  const GdipHandle old = holder.GetHandle();
  // The failed read must neither release nor replace what the holder holds, so its elements stay
  // 2, 0, 0, 2, 0, 0.
  EXPECT_FALSE(target.GetTransform(holder));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(holder.GetHandle(), old);
  EXPECT_EQ(holder.detaches, 0);
  ExpectElements(holder.GetElements(), {2, 0, 0, 2, 0, 0});
}

TEST(ReadIntoTest, TheClipReplacesWhatTheHolderHeldOnce) {
  TestDrawing target;
  // The clip covers pixels 10..14 each way, so (12, 12) is inside and (20, 12) is outside.
  target.SetClipRect(10, 10, 5, 5);
  Counting<GdipRegion> holder;
  ASSERT_TRUE(holder.Create());
  const GdipHandle old = holder.GetHandle();
  EXPECT_TRUE(target.GetClip(holder));
  EXPECT_EQ(holder.detaches, 1);
  EXPECT_NE(holder.GetHandle(), old);
  EXPECT_TRUE(holder.IsVisiblePoint({12, 12}));
  EXPECT_FALSE(holder.IsVisiblePoint({20, 12}));
}

TEST(ReadIntoTest, AFailedClipReadLeavesTheHolder) {
  NoGraphics target;
  Counting<GdipRegion> holder;
  ASSERT_TRUE(holder.CreateFromRect({1, 2, 3, 4}));
  const GdipHandle old = holder.GetHandle();
  // The failed read must leave the 1, 2, 3, 4 region in place with no release.
  EXPECT_FALSE(target.GetClip(holder));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(holder.GetHandle(), old);
  EXPECT_EQ(holder.detaches, 0);
}

// ---- Clip --------------------------------------------------------------------------

// Each way of setting the clip to the square (10, 10)-(20, 20).
struct ClipCase {
  const char* name;
  std::function<bool(TestDrawing&)> clip;
};

std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.name; }

// Every way ends at the same square. The intersection of 0..20 with 10..40 is 10..20. Moving (0,
// 0, 10, 10) by (10, 10), or (5, 0, 10, 10) by (5, 10), lands at (10, 10, 10, 10).
const ClipCase kClips[] = {
    {"Rect", [](TestDrawing& d) { return d.SetClipRect(10, 10, 10, 10); }},
    {"RectI", [](TestDrawing& d) { return d.SetClipRectI(10, 10, 10, 10); }},
    {"Path",
     [](TestDrawing& d) {
       GdipPath path;
       // The path is local; the clip is expected to hold after the path goes out of scope.
       return path.Create() && path.AddRectangle(10, 10, 10, 10) && d.SetClipPath(path);
     }},
    {"Region",
     [](TestDrawing& d) {
       GdipRegion region;
       return region.CreateFromRect({10, 10, 10, 10}) && d.SetClipRegion(region);
     }},
    {"Hrgn",
     [](TestDrawing& d) {
       // CreateRectRgn takes the far corner (20, 20) rather than a width and height.
       win::UniqueHrgn region(win::CreateRectRgn(10, 10, 20, 20));
       return d.SetClipHrgn(region.get());
     }},
    {"Graphics",
     [](TestDrawing& d) {
       TestDrawing other;
       // The clip is taken from another target, which is destroyed when the lambda returns.
       return other.SetClipRect(10, 10, 10, 10) && d.SetClipGraphics(other);
     }},
    {"Intersected",
     [](TestDrawing& d) {
       return d.SetClipRect(0, 0, 20, 20) && d.SetClipRect(10, 10, 30, 30, win::CombineModeIntersect);
     }},
    {"Translated", [](TestDrawing& d) { return d.SetClipRect(0, 0, 10, 10) && d.TranslateClip(10, 10); }},
    {"TranslatedI", [](TestDrawing& d) { return d.SetClipRectI(5, 0, 10, 10) && d.TranslateClipI(5, 10); }},
};

class ClipTest : public ::testing::TestWithParam<ClipCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(brush.CreateSolid(kInk)); }
  GdipColorBrush brush;
};

TEST_P(ClipTest, AFillReachesOnlyTheClip) {
  TestDrawing target;
  ASSERT_TRUE(GetParam().clip(target));
  // The fill covers the whole 64 x 64 target, so only the clip limits it. Pixels 10 and 19 are the
  // first and last inside; 9 and 20 are the first outside.
  EXPECT_TRUE(target.FillRectangleI(brush, 0, 0, 64, 64));
  EXPECT_EQ(target.Pixel(10, 10), kInk);
  EXPECT_EQ(target.Pixel(19, 19), kInk);
  EXPECT_EQ(target.Pixel(9, 15), 0u);
  EXPECT_EQ(target.Pixel(20, 15), 0u);
  EXPECT_EQ(target.Pixel(15, 20), 0u);
}

TEST_P(ClipTest, BoundsAndVisibilityFollowTheClip) {
  TestDrawing target;
  ASSERT_TRUE(GetParam().clip(target));
  const RectF bounds = target.GetClipBounds();
  EXPECT_FLOAT_EQ(bounds.x, 10);
  EXPECT_FLOAT_EQ(bounds.width, 10);
  const Rect boundsI = target.GetClipBoundsI();
  EXPECT_EQ(boundsI.y, 10);
  EXPECT_EQ(boundsI.height, 10);
  EXPECT_TRUE(target.IsVisiblePoint(15, 15));
  EXPECT_FALSE(target.IsVisiblePointI(5, 5));
  // A rectangle that overlaps the clip only at pixel 10 still counts as visible.
  EXPECT_TRUE(target.IsVisibleRect(0, 0, 11, 11));
  EXPECT_FALSE(target.IsVisibleRectI(30, 30, 5, 5));
  // Neither the clip nor its visible part is empty.
  EXPECT_FALSE(target.IsClipEmpty());
  EXPECT_FALSE(target.IsVisibleClipEmpty());
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(kClips),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ClipStateTest, VisibleBoundsStopAtTheTargetAndResetClears) {
  TestDrawing target;
  ASSERT_TRUE(target.SetClipRect(50, 50, 100, 100));
  const RectF visible = target.GetVisibleClipBounds();
  // The clip runs from 50 to 150, but the 64-pixel target stops it at 64, leaving 14.
  EXPECT_FLOAT_EQ(visible.width, 14);
  EXPECT_EQ(target.GetVisibleClipBoundsI().height, 14);
  // A zero-sized rectangle makes the clip empty.
  EXPECT_TRUE(target.SetClipRect(50, 50, 0, 0));
  EXPECT_TRUE(target.IsClipEmpty());
  EXPECT_TRUE(target.IsVisibleClipEmpty());
  // Reset removes the clip, so it is no longer empty and (1, 1) is visible again.
  EXPECT_TRUE(target.ResetClip());
  EXPECT_FALSE(target.IsClipEmpty());
  EXPECT_TRUE(target.IsVisiblePoint(1, 1));
  NoGraphics none;
  // Without a graphics the bounds read as a zero rectangle.
  const RectF nothing = none.GetClipBounds();
  EXPECT_EQ(nothing.width, 0);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// ---- Saved states and containers -------------------------------------------------

TEST(SavedStateTest, RestoreBringsBackClipAndTransform) {
  TestDrawing target;
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(kInk));
  // The returned state is the token Restore needs, and Save itself is a counted call.
  const win::GraphicsState state = target.Save();
  EXPECT_EQ(LastStatus(), win::Ok);
  target.SetClipRect(0, 0, 5, 5);
  target.TranslateTransform(3, 3);
  // Restore drops both the 5 x 5 clip and the move, so the transform is identity and (40, 40)
  // takes the fill.
  EXPECT_TRUE(target.Restore(state));
  ExpectElements(TransformOf(target), {1, 0, 0, 1, 0, 0});
  target.FillRectangleI(brush, 0, 0, 64, 64);
  EXPECT_EQ(target.Pixel(40, 40), kInk);
  // Save, the clip, the move, Restore and the fill make five calls; the transform read is not
  // counted.
  EXPECT_EQ(target.calls, 5);
  NoGraphics none;
  // Without a graphics, Save returns 0.
  EXPECT_EQ(none.Save(), 0u);
}

// A container maps its source rectangle onto its destination; ending it
// brings back the state from before.
struct ContainerCase {
  const char* name;
  std::function<win::GraphicsContainer(GdipDrawing&)> begin;
  // Whether the case maps its source rectangle onto a different destination.
  bool mapped;
};

std::ostream& operator<<(std::ostream& os, const ContainerCase& c) { return os << c.name; }

const ContainerCase kContainers[] = {
    {"Mapped",
     [](GdipDrawing& d) {
       // The 10 x 10 source fills the 20 x 20 destination at (10, 10). Coordinates are doubled and
       // moved by 10, so a fill of (0, 0, 10, 10) inside lands on 10..29.
       return d.BeginContainer({10, 10, 20, 20}, {0, 0, 10, 10}, win::UnitPixel);
     },
     true},
    {"MappedI",
     [](GdipDrawing& d) {
       return d.BeginContainerI({10, 10, 20, 20}, {0, 0, 10, 10}, win::UnitPixel);
     },
     true},
    {"Plain", [](GdipDrawing& d) { return d.BeginContainer2(); }, false},
};

class ContainerTest : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(ContainerTest, DrawsInsideAndEndsWithTheOldState) {
  TestDrawing target;
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(kInk));
  // The returned value is needed to end this container.
  const win::GraphicsContainer container = GetParam().begin(target);
  EXPECT_EQ(LastStatus(), win::Ok);
  // This clip is set inside the container and must vanish when the container ends.
  target.SetClipRect(0, 0, 40, 40);
  target.FillRectangleI(brush, 0, 0, 10, 10);
  // Mapped, the fill lands on 10..29, so (25, 25) is inked while (5, 5) stays clear. Unmapped, the
  // fill stays at 0..9.
  EXPECT_EQ(target.Pixel(25, 25), GetParam().mapped ? kInk : 0u);
  EXPECT_EQ(target.Pixel(5, 5), GetParam().mapped ? 0u : kInk);
  EXPECT_TRUE(target.EndContainer(container));
  target.FillRectangleI(brush, 50, 50, 5, 5);
  // Had the mapping stayed, the square at (50, 50) would land at (110, 110), off the target. Had
  // the plain case's clip of 0..40 stayed, (52, 52) would be cut off.
  EXPECT_EQ(target.Pixel(52, 52), kInk);  // the clip is gone too
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerTest, ::testing::ValuesIn(kContainers),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Comments ------------------------------------------------------------------------

TEST(CommentTest, BytesAreAcceptedAndNothingIsDrawn) {
  TestDrawing target;
  const std::array<std::uint8_t, 2> note{'h', 'i'};
  // Two bytes are accepted as one counted call and leave the pixels untouched.
  EXPECT_TRUE(target.AddComment(note));
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(target.Pixel(0, 0), 0u);
  // An empty comment is refused with InvalidParameter.
  EXPECT_FALSE(target.AddComment({}));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

}  // namespace
}  // namespace lumbrix
