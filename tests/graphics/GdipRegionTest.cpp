// Regions against the real graphics interface: creation from every source,
// the combine modes, moves, bounds, data, GDI regions, equality, hit tests
// and scans.
#include "graphics/GdipRegion.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/GdipMatrix.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix {
namespace {

// A surface for the operations that measure against one.
class SurfaceHolder {
 public:
  // Creates an 8x8 32-bit ARGB bitmap, takes its graphics context and attaches that context to the
  // holder, so tests can hand the library a real surface to measure against.
  SurfaceHolder() {
    EXPECT_EQ(win::GdipCreateBitmapFromScan0(8, 8, 0, win::PixelFormat32bppARGB, nullptr, bitmap_.put()), win::Ok);
    EXPECT_EQ(win::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()), win::Ok);
    holder_.Attach(graphics_.get());
  }
  // The pointer is valid only while this holder lives; each test keeps one as a fixture member or
  // a local.
  const GdipObject* Ptr() const { return &holder_; }

 private:
  // The bitmap is declared before the graphics, so members are destroyed in reverse order and the
  // graphics goes before the bitmap it draws on.
  win::UniqueGpBitmap bitmap_;
  win::UniqueGpGraphics graphics_;
  GdipObject holder_;
};

// Each of the four fields may differ by up to 1e-3, because bounds computed in floating point can
// carry rounding.
void ExpectBounds(const RectF& actual, const RectF& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
  EXPECT_NEAR(actual.width, expected.width, 1e-3);
  EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

// Each test starts with the 10x10 square at the origin, an identity matrix for scans and an 8x8
// surface; SetUp stops the test if either creation fails.
class RegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(region.CreateFromRect({0, 0, 10, 10}));
    ASSERT_TRUE(identity.Create());
  }
  GdipRegion region;
  GdipMatrix identity;
  SurfaceHolder surface;
};

// ---- Combine modes -------------------------------------------------------------

struct CombineCase {
  const char* name;
  int mode;
  // The hit result expected at each probe point when (0,0,10,10) is combined with (5,5,10,10):
  // (2,2) lies only in the first square, (7,7) in both, (12,12) only in the second and (20,2) in
  // neither.
  bool atOwnOnly, atBoth, atOtherOnly, outside;  // (2,2) (7,7) (12,12) (20,2)
};

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

// (0,0,10,10) combined with (5,5,10,10).
TEST_P(CombineTest, EveryWayOfCombiningARectangleArea) {
  // The same mode goes through four entry points (float rectangle, integer rectangle, another
  // region, a path), and each must give the same hit pattern.
  const CombineCase& c = GetParam();
  for (const int way : {0, 1, 2, 3}) {
    SCOPED_TRACE(way);
    // A fresh region for each way, because every combine changes the region in place.
    GdipRegion region;
    ASSERT_TRUE(region.CreateFromRect({0, 0, 10, 10}));
    GdipRegion other;
    GdipPath path;
    bool ok = false;
    if (way == 0) ok = region.CombineRect({5, 5, 10, 10}, c.mode);
    if (way == 1) ok = region.CombineRectI({5, 5, 10, 10}, c.mode);
    if (way == 2) ok = other.CreateFromRectI({5, 5, 10, 10}) && region.CombineRegion(other, c.mode);
    if (way == 3) ok = path.Create() && path.AddRectangle(5, 5, 10, 10) && region.CombinePath(path, c.mode);
    ASSERT_TRUE(ok) << LastStatus();
    EXPECT_EQ(region.IsVisiblePoint({2, 2}), c.atOwnOnly);
    EXPECT_EQ(region.IsVisiblePoint({7, 7}), c.atBoth);
    EXPECT_EQ(region.IsVisiblePointI({12, 12}), c.atOtherOnly);
    EXPECT_EQ(region.IsVisiblePointI({20, 2}), c.outside);
  }
}

// Modes 0 to 5 are Replace, Intersect, Union, Xor, Exclude and Complement; for example Exclude
// keeps the first square minus the second, so only (2,2) is a hit, while Complement keeps the
// second minus the first, so only (12,12) is. Each case's name becomes its test suffix.
INSTANTIATE_TEST_SUITE_P(Modes, CombineTest,
                         ::testing::Values(CombineCase{"Replace", 0, false, true, true, false},
                                           CombineCase{"Intersect", 1, false, true, false, false},
                                           CombineCase{"Union", 2, true, true, true, false},
                                           CombineCase{"Xor", 3, true, false, true, false},
                                           CombineCase{"Exclude", 4, true, false, false, false},
                                           CombineCase{"Complement", 5, false, false, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Without a mode every combine intersects: (0,0,10,10) with (5,5,10,10) leaves (5,5,5,5), and
// (0,0,10,10) with the path (5,0,10,10) leaves (5,0,5,10). The region called path is a region, not
// a path.
TEST_F(RegionTest, CombiningWithoutAModeIntersects) {
  GdipRegion other, path;
  GdipPath square;
  ASSERT_TRUE(other.CreateFromRect({0, 0, 10, 10}));
  ASSERT_TRUE(path.CreateFromRect({0, 0, 10, 10}));
  ASSERT_TRUE(square.Create());
  ASSERT_TRUE(square.AddRectangle(5, 0, 10, 10));
  ASSERT_TRUE(region.CombineRect({5, 5, 10, 10}));
  ExpectBounds(region.GetBounds(surface.Ptr()), {5, 5, 5, 5});
  ASSERT_TRUE(other.CombineRegion(region));
  ExpectBounds(other.GetBounds(surface.Ptr()), {5, 5, 5, 5});
  ASSERT_TRUE(path.CombinePath(square));
  ExpectBounds(path.GetBounds(surface.Ptr()), {5, 0, 5, 10});
}

// libgdiplus answers NotImplemented to a combine mode outside the six; the
// region stays as it was.
TEST_F(RegionTest, AModeOutsideTheSixAnswersNotImplemented) {
  GdipRegion other;
  GdipPath square;
  ASSERT_TRUE(other.CreateFromRect({5, 5, 10, 10}));
  ASSERT_TRUE(square.Create());
  ASSERT_TRUE(square.AddRectangle(5, 5, 10, 10));
  // -1, 6 and 9 all lie outside 0 to 5; each of the four combine calls must refuse every one of
  // them.
  for (const int mode : {-1, 6, 9}) {
    SCOPED_TRACE(mode);
    EXPECT_FALSE(region.CombineRect({5, 5, 10, 10}, mode));
    EXPECT_EQ(LastStatus(), win::NotImplemented);
    EXPECT_FALSE(region.CombineRectI({5, 5, 10, 10}, mode));
    EXPECT_EQ(LastStatus(), win::NotImplemented);
    EXPECT_FALSE(region.CombineRegion(other, mode));
    EXPECT_EQ(LastStatus(), win::NotImplemented);
    EXPECT_FALSE(region.CombinePath(square, mode));
    EXPECT_EQ(LastStatus(), win::NotImplemented);
  }
  // After twelve refused combines the region still has its starting bounds.
  ExpectBounds(region.GetBounds(surface.Ptr()), {0, 0, 10, 10});
}

// ---- Creation --------------------------------------------------------------------

TEST_F(RegionTest, CreatedInfiniteThenEmptiedAndBack) {
  // Create with no source gives an infinite region; MakeEmpty and MakeInfinite switch it in place,
  // and an empty region does not count as infinite.
  ASSERT_TRUE(region.Create());
  EXPECT_TRUE(region.IsInfinite(surface.Ptr()));
  ASSERT_TRUE(region.MakeEmpty());
  EXPECT_TRUE(region.IsEmpty(surface.Ptr()));
  EXPECT_FALSE(region.IsInfinite(surface.Ptr()));
  ASSERT_TRUE(region.MakeInfinite());
  EXPECT_TRUE(region.IsInfinite(surface.Ptr()));
}

// With no surface, IsEmpty answers false and GetBounds an all-zero rectangle, both with
// InvalidParameter, so a false or zero answer has to be read together with the status.
TEST_F(RegionTest, QueriesWithoutASurfaceAreRefused) {
  EXPECT_FALSE(region.IsEmpty(nullptr));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  ExpectBounds(region.GetBounds(nullptr), {0, 0, 0, 0});
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// The circle inscribed in (0,0,20,20) holds its centre (10,10), but (1,1) lies about 12.7 from the
// centre, beyond the radius of 10.
TEST_F(RegionTest, FromAPathCoversItsInside) {
  GdipPath circle;
  ASSERT_TRUE(circle.Create());
  ASSERT_TRUE(circle.AddEllipse(0, 0, 20, 20));
  ASSERT_TRUE(region.CreateFromPath(circle));
  EXPECT_TRUE(region.IsVisiblePoint({10, 10}));
  EXPECT_FALSE(region.IsVisiblePoint({1, 1}));
  ExpectBounds(region.GetBounds(surface.Ptr()), {0, 0, 20, 20});
}

TEST_F(RegionTest, GdiRegionsRoundTrip) {
  // CreateRectRgn takes left, top, right and bottom, so (1,2,11,22) gives x 1, y 2, width 10 and
  // height 20.
  const win::UniqueHrgn source(win::CreateRectRgn(1, 2, 11, 22));
  ASSERT_TRUE(region.CreateFromHrgn(source.get()));
  const Rect bounds = region.GetBoundsI(surface.Ptr());
  EXPECT_EQ(bounds.x, 1);
  EXPECT_EQ(bounds.y, 2);
  EXPECT_EQ(bounds.width, 10);
  EXPECT_EQ(bounds.height, 20);
  // After the union, (3,50) lies in the new strip, (10,21) in the first rectangle (right and
  // bottom are exclusive at 11 and 22), and (10,50) in neither, being right of the strip and below
  // the rectangle.
  ASSERT_TRUE(region.CombineRectI({0, 0, 6, 100}, win::CombineModeUnion));
  const win::UniqueHrgn back(region.GetHRGN(surface.Ptr()));
  ASSERT_NE(back.get(), nullptr);
  EXPECT_TRUE(win::PtInRegion(back.get(), 3, 50));
  EXPECT_TRUE(win::PtInRegion(back.get(), 10, 21));
  EXPECT_FALSE(win::PtInRegion(back.get(), 10, 50));
}

TEST_F(RegionTest, ANonRegionHandleIsRefusedAndLeavesTheWrapperEmpty) {
  EXPECT_FALSE(region.CreateFromHrgn(nullptr));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(region.IsValid());
}

// The circle lies apart from the square, so the XOR holds both and the data has to carry two
// separate parts; the copy must contain a point from each.
TEST_F(RegionTest, DataRoundTripsIntoAnEqualRegion) {
  GdipPath circle;
  ASSERT_TRUE(circle.Create());
  ASSERT_TRUE(circle.AddEllipse(20, 20, 10, 10));
  ASSERT_TRUE(region.CombinePath(circle, win::CombineModeXor));
  const std::uint32_t size = region.GetDataSize();
  ASSERT_GT(size, 0u);
  std::uint32_t written = 0;
  const std::vector<std::uint8_t> data = region.GetData(size, &written);
  EXPECT_EQ(written, size);
  GdipRegion copy;
  ASSERT_TRUE(copy.CreateFromData(data, size));
  EXPECT_TRUE(copy.IsEqual(region, surface.Ptr()));
  EXPECT_TRUE(copy.IsVisiblePoint({25, 25}));
  EXPECT_TRUE(copy.IsVisiblePoint({5, 5}));
}

// libgdiplus writes every rectangle of a region made of several, but reads
// back only the first: the rest are lost on the way through data.
TEST_F(RegionTest, DataOfSeveralRectanglesComesBackAsTheFirstOnly) {
  // The union with a second, disjoint square makes a region of two rectangles; only the first
  // survives the round trip, so (22,22) is lost and the copy differs.
  ASSERT_TRUE(region.CombineRect({20, 20, 5, 5}, win::CombineModeUnion));
  const std::uint32_t size = region.GetDataSize();
  GdipRegion copy;
  ASSERT_TRUE(copy.CreateFromData(region.GetData(size), size));
  EXPECT_TRUE(copy.IsVisiblePoint({5, 5}));
  EXPECT_FALSE(copy.IsVisiblePoint({22, 22}));
  EXPECT_FALSE(copy.IsEqual(region, surface.Ptr()));
}

// A buffer one byte short fails with a non-Ok status, and the returned vector has the requested
// length with every byte zero.
TEST_F(RegionTest, DataIntoASmallBufferComesBackZeroed) {
  const std::uint32_t size = region.GetDataSize();
  std::uint32_t written = 99;
  const std::vector<std::uint8_t> data = region.GetData(size - 1, &written);
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_EQ(data, std::vector<std::uint8_t>(size - 1, 0));
}

// Sixteen bytes of 0x5A are not region data, and a size of 17 claims more than the 16 bytes given;
// both are refused and leave the wrapper without a handle.
TEST_F(RegionTest, DataNotOfARegionOrShorterThanItsSizeIsRefused) {
  const std::vector<std::uint8_t> garbage(16, 0x5A);
  EXPECT_FALSE(region.CreateFromData(garbage, 16));
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_FALSE(region.IsValid());
  EXPECT_FALSE(region.CreateFromData(garbage, 17));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(region.IsValid());
}

// ---- Moves, equality, hit tests ------------------------------------------------

TEST_F(RegionTest, TranslationsAndTransformsMoveTheArea) {
  // The two moves add up to (5,7) with the size unchanged; the scale-by-2 matrix then doubles
  // position and size alike, giving (10,14,20,20).
  ASSERT_TRUE(region.Translate(5, 0));
  ASSERT_TRUE(region.TranslateI(0, 7));
  ExpectBounds(region.GetBounds(surface.Ptr()), {5, 7, 10, 10});
  GdipMatrix twice;
  ASSERT_TRUE(twice.Create({2, 0, 0, 2, 0, 0}));
  ASSERT_TRUE(region.Transform(&twice));
  ExpectBounds(region.GetBounds(surface.Ptr()), {10, 14, 20, 20});
}

// Equality compares the covered area through the surface; a square shifted by one unit is unequal,
// and the Ok status shows the false is an answer, not a failure.
TEST_F(RegionTest, EqualityIsOfTheAreaNotTheWrapper) {
  GdipRegion same, moved;
  ASSERT_TRUE(same.CreateFromRectI({0, 0, 10, 10}));
  ASSERT_TRUE(moved.CreateFromRectI({1, 0, 10, 10}));
  EXPECT_TRUE(region.IsEqual(same, surface.Ptr()));
  EXPECT_FALSE(region.IsEqual(moved, surface.Ptr()));
  EXPECT_EQ(LastStatus(), win::Ok);
}

// (8,8,10,10) overlaps the square's corner from 8 to 10; (10,10,5,5) starts at the square's far
// corner and shares none of its inside, and (20,0,5,5) lies wholly outside.
TEST_F(RegionTest, RectanglesAreVisibleWhenTheyTouchTheArea) {
  EXPECT_TRUE(region.IsVisibleRect({8, 8, 10, 10}));
  EXPECT_TRUE(region.IsVisibleRectI({8, 8, 10, 10}));
  EXPECT_FALSE(region.IsVisibleRect({10, 10, 5, 5}));
  EXPECT_FALSE(region.IsVisibleRectI({20, 0, 5, 5}));
}

// ---- Scans -------------------------------------------------------------------------

TEST_F(RegionTest, ScansOfAnEmptyRegionAreNone) {
  // The list starts with one entry, so the check that it ends empty shows GetScans clears what was
  // there before.
  ASSERT_TRUE(region.MakeEmpty());
  std::vector<RectF> scans{{1, 1, 1, 1}};
  EXPECT_EQ(region.GetScans(&identity, scans), 0u);
  EXPECT_TRUE(scans.empty());
  EXPECT_EQ(region.GetScansCount(&identity), 0u);
}

// Unlike the empty-region case, a refused call leaves the caller's list as it was.
TEST_F(RegionTest, ScansWithoutAMatrixAreRefusedAndLeaveTheList) {
  std::vector<Rect> scans{{1, 1, 1, 1}};
  EXPECT_EQ(region.GetScansI(nullptr, scans), 0u);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(scans.size(), 1u);
}

// The union adds the 20-wide band below the square, making an L; the scans come back as one
// rectangle per band, (0,0,10,10) then (0,10,20,10).
TEST_F(RegionTest, ScansCoverAnLShapeBandByBand) {
  ASSERT_TRUE(region.CombineRectI({0, 10, 20, 10}, win::CombineModeUnion));
  std::vector<RectF> scans;
  ASSERT_EQ(region.GetScans(&identity, scans), 2u);
  ExpectBounds(scans[0], {0, 0, 10, 10});
  ExpectBounds(scans[1], {0, 10, 20, 10});
  std::vector<Rect> whole;
  ASSERT_EQ(region.GetScansI(&identity, whole), 2u);
  EXPECT_EQ(whole[1].width, 20);
  EXPECT_EQ(region.GetScansCount(&identity), 2u);
  GdipMatrix shift;
  // A pure translation by 100 in x, so the first scan starts at x 100; the same list is refilled
  // with the two new scans.
  ASSERT_TRUE(shift.Create({1, 0, 0, 1, 100, 0}));
  ASSERT_EQ(region.GetScans(&shift, scans), 2u);
  EXPECT_NEAR(scans[0].x, 100, 1e-3);
}

// ---- Life cycle --------------------------------------------------------------------

class RecordingRegion : public GdipRegion {
 public:
  // Records every handle given to SetNative, in order, before passing it on, so the tests can see
  // when a handle is released and when one is set.
  void SetNative(GdipHandle handle) override {
    given.push_back(handle);
    GdipRegion::SetNative(handle);
  }
  std::vector<GdipHandle> given;
};

// The list is cleared after Create so only the failing call is recorded: the old handle is
// released first (a null), then the failed creation sets null again, and the wrapper ends up
// invalid.
TEST(RegionLifeCycle, CreateOnAFullWrapperDeletesFirstEvenWhenCreationFails) {
  RecordingRegion region;
  ASSERT_TRUE(region.Create());
  region.given.clear();
  EXPECT_FALSE(region.CreateFromHrgn(nullptr));
  EXPECT_EQ(region.given, (std::vector<GdipHandle>{nullptr, nullptr}));
  EXPECT_FALSE(region.IsValid());
}

// Cloning into a full target releases its old handle once (the first null) and then sets the copy,
// which is the target's handle afterwards; moving the source later leaves the copy as it was.
TEST(RegionLifeCycle, CloneIntoAFullTargetReleasesItOnce) {
  SurfaceHolder surface;
  GdipRegion source;
  ASSERT_TRUE(source.CreateFromRectI({0, 0, 3, 3}));
  RecordingRegion target;
  ASSERT_TRUE(target.Create());
  target.given.clear();
  ASSERT_TRUE(source.Clone(target));
  ASSERT_EQ(target.given.size(), 2u);
  EXPECT_EQ(target.given[0], nullptr);
  EXPECT_EQ(target.given[1], target.GetHandle());
  EXPECT_TRUE(target.IsEqual(source, surface.Ptr()));
  ASSERT_TRUE(source.Translate(50, 0));
  EXPECT_FALSE(target.IsEqual(source, surface.Ptr()));  // independent copies
}

// Delete succeeds once; after that the wrapper holds nothing, so a second Delete answers false and
// MakeEmpty fails with InvalidParameter.
TEST(RegionLifeCycle, DeleteEmptiesAndASecondDeleteIsFalse) {
  GdipRegion region;
  ASSERT_TRUE(region.Create());
  EXPECT_TRUE(region.Delete());
  EXPECT_FALSE(region.IsValid());
  EXPECT_FALSE(region.Delete());
  EXPECT_FALSE(region.MakeEmpty());
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

}  // namespace
}  // namespace lumbrix
