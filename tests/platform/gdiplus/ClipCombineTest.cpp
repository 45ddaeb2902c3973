// The graphics' clip combined with rectangles, regions and paths, checked by
// the pixels a fill over the whole bitmap changes afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace win {
namespace {

constexpr int kSide = 16;
constexpr ARGB kWhite = 0xffffffff, kBlack = 0xff000000;

// A picture of the bitmap, one row a line: '#' where the fill reached.
using Picture = std::string;
using Covers = std::function<bool(int x, int y)>;

Picture PictureOf(const Covers& covers) {
  Picture picture;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) picture += covers(x, y) ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

class ClipCombine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  }

  void SetUp() override {
    ASSERT_EQ(GdipCreateBitmapFromScan0(kSide, kSide, 0, PixelFormat32bppARGB, nullptr, bitmap_.put()), Ok);
    ASSERT_EQ(GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()), Ok);
    ASSERT_EQ(GdipGraphicsClear(graphics_.get(), kWhite), Ok);
  }

  // The pixels a black fill over far more than the bitmap changes, drawn
  // in device space (the world transform set aside for the fill only).
  Picture Filled() {
    UniqueGpMatrix world, identity;
    EXPECT_EQ(GdipCreateMatrix(world.put()), Ok);
    EXPECT_EQ(GdipCreateMatrix(identity.put()), Ok);
    EXPECT_EQ(GdipGetWorldTransform(graphics_.get(), world.get()), Ok);
    EXPECT_EQ(GdipSetWorldTransform(graphics_.get(), identity.get()), Ok);
    UniqueGpBrush brush;
    EXPECT_EQ(GdipCreateSolidFill(kBlack, reinterpret_cast<GpSolidFill**>(brush.put())), Ok);
    EXPECT_EQ(GdipFillRectangleI(graphics_.get(), brush.get(), -kSide, -kSide, 3 * kSide, 3 * kSide), Ok);
    EXPECT_EQ(GdipSetWorldTransform(graphics_.get(), world.get()), Ok);
    return PictureOf([&](int x, int y) {
      ARGB color = 0;
      EXPECT_EQ(GdipBitmapGetPixel(bitmap_.get(), x, y, &color), Ok);
      return color == kBlack;
    });
  }

  UniqueGpBitmap bitmap_;
  UniqueGpGraphics graphics_;
};

bool Inside(int x, int y, const GpRect& r) { return x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height; }

bool InsideAny(int x, int y, const std::vector<GpRect>& rects) {
  for (const GpRect& r : rects)
    if (Inside(x, y, r)) return true;
  return false;
}

bool Expected(CombineMode mode, bool clip, bool shape) {
  switch (mode) {
    case CombineModeReplace: return shape;
    case CombineModeIntersect: return clip && shape;
    case CombineModeUnion: return clip || shape;
    case CombineModeXor: return clip != shape;
    case CombineModeExclude: return clip && !shape;
    case CombineModeComplement: return shape && !clip;
  }
  return false;
}

const GpRect kSquare{0, 0, 10, 10};
const std::vector<GpRect> kThreeUnits{{2, 2, 1, 1}, {5, 4, 1, 1}, {7, 7, 1, 1}};

UniqueGpRegion RegionOf(const std::vector<GpRect>& rects) {
  UniqueGpRegion region;
  EXPECT_EQ(GdipCreateRegion(region.put()), Ok);
  EXPECT_EQ(GdipSetEmpty(region.get()), Ok);
  for (const GpRect& r : rects) EXPECT_EQ(GdipCombineRegionRectI(region.get(), &r, CombineModeUnion), Ok);
  return region;
}

UniqueHrgn HrgnOf(const std::vector<GpRect>& rects) {
  UniqueHrgn region(CreateRectRgn(0, 0, 0, 0));
  for (const GpRect& r : rects) {
    const UniqueHrgn piece(CreateRectRgn(r.X, r.Y, r.X + r.Width, r.Y + r.Height));
    CombineRgn(region.get(), region.get(), piece.get(), RGN_OR);
  }
  return region;
}

// ---- Rectangles and regions of rectangles, every way in -----------------------

enum class Way { Rect, RectI, Region, Hrgn };

struct WayAndMode {
  Way way;
  CombineMode mode;
};

class ClipCombineWays : public ClipCombine, public ::testing::WithParamInterface<WayAndMode> {
 protected:
  GpStatus Combine(const std::vector<GpRect>& rects, Way way, CombineMode mode) {
    switch (way) {
      case Way::Rect: {
        GpStatus status = Ok;
        for (const GpRect& r : rects)
          if (status == Ok) status = GdipSetClipRect(graphics_.get(), r.X, r.Y, r.Width, r.Height, mode);
        return status;
      }
      case Way::RectI: {
        GpStatus status = Ok;
        for (const GpRect& r : rects)
          if (status == Ok) status = GdipSetClipRectI(graphics_.get(), r.X, r.Y, r.Width, r.Height, mode);
        return status;
      }
      case Way::Region: return GdipSetClipRegion(graphics_.get(), RegionOf(rects).get(), mode);
      case Way::Hrgn: return GdipSetClipHrgn(graphics_.get(), HrgnOf(rects).get(), mode);
    }
    return GenericError;
  }
};

// The case first reported: three pixels cut out of a 10 x 10 clip. The
// rectangle ways combine them one at a time.
TEST_P(ClipCombineWays, ThreeUnitsCombineWithASquareClipExactly) {
  const auto [way, mode] = GetParam();
  ASSERT_EQ(GdipSetClipRectI(graphics_.get(), 0, 0, 10, 10, CombineModeReplace), Ok);
  ASSERT_EQ(Combine(kThreeUnits, way, mode), Ok);
  const bool oneAtATime = way == Way::Rect || way == Way::RectI;
  EXPECT_EQ(Filled(), PictureOf([&](int x, int y) {
              bool clip = Inside(x, y, kSquare);
              if (!oneAtATime) return Expected(mode, clip, InsideAny(x, y, kThreeUnits));
              for (const GpRect& unit : kThreeUnits) clip = Expected(mode, clip, Inside(x, y, unit));
              return clip;
            }));
}

std::vector<WayAndMode> EveryWayAndMode() {
  std::vector<WayAndMode> cases;
  for (const Way way : {Way::Rect, Way::RectI, Way::Region, Way::Hrgn})
    for (int mode = CombineModeReplace; mode <= CombineModeComplement; ++mode)
      cases.push_back({way, CombineMode(mode)});
  return cases;
}

std::string WayAndModeName(const ::testing::TestParamInfo<WayAndMode>& info) {
  static const char* const kWays[] = {"Rect", "RectI", "Region", "Hrgn"};
  static const char* const kModes[] = {"Replace", "Intersect", "Union", "Xor", "Exclude", "Complement"};
  return std::string(kWays[int(info.param.way)]) + kModes[info.param.mode];
}

INSTANTIATE_TEST_SUITE_P(Ways, ClipCombineWays, ::testing::ValuesIn(EveryWayAndMode()), WayAndModeName);

// ---- Through the world transform ------------------------------------------------

// A scale by 3 does not come back exactly in floats (1/3): the clip must
// still cut exactly the device pixels the world rectangle covers, and the
// world transform must come back as it was.
TEST_F(ClipCombine, AScaledAndTranslatedClipCombinesInDeviceSpace) {
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_.get(), 1, 2, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipScaleWorldTransform(graphics_.get(), 3, 3, MatrixOrderPrepend), Ok);
  UniqueGpMatrix before, after;
  ASSERT_EQ(GdipCreateMatrix(before.put()), Ok);
  ASSERT_EQ(GdipCreateMatrix(after.put()), Ok);
  ASSERT_EQ(GdipGetWorldTransform(graphics_.get(), before.get()), Ok);
  ASSERT_EQ(GdipSetClipRect(graphics_.get(), 0, 0, 4, 4, CombineModeReplace), Ok);  // device (1,2) to (13,14)
  const UniqueGpRegion units = RegionOf({{1, 1, 1, 1}, {3, 2, 1, 1}});              // device (4,5) and (10,8), 3 x 3
  ASSERT_EQ(GdipSetClipRegion(graphics_.get(), units.get(), CombineModeXor), Ok);
  ASSERT_EQ(GdipSetClipRect(graphics_.get(), 2.0f / 3, 1, 1.0f / 3, 1, CombineModeExclude), Ok);  // device (3,5) 1x3
  ASSERT_EQ(GdipGetWorldTransform(graphics_.get(), after.get()), Ok);
  REAL was[6] = {}, is[6] = {};
  ASSERT_EQ(GdipGetMatrixElements(before.get(), was), Ok);
  ASSERT_EQ(GdipGetMatrixElements(after.get(), is), Ok);
  EXPECT_EQ(std::vector(was, was + 6), std::vector(is, is + 6));
  EXPECT_EQ(Filled(), PictureOf([](int x, int y) {
              return Inside(x, y, {1, 2, 12, 12}) && !InsideAny(x, y, {{4, 5, 3, 3}, {10, 8, 3, 3}, {3, 5, 1, 3}});
            }));
}

// Inside a container the world transform adds to the one outside it; the
// rectangle is cut where both put it, and the clip outside still bounds it.
TEST_F(ClipCombine, InsideAContainerTheClipCombinesWhereTheTransformsPutIt) {
  ASSERT_EQ(GdipSetClipRectI(graphics_.get(), 0, 0, 10, 10, CombineModeReplace), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_.get(), 2, 1, MatrixOrderPrepend), Ok);
  GraphicsContainer state = 0;
  ASSERT_EQ(GdipBeginContainer2(graphics_.get(), &state), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(graphics_.get(), 1, 1, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetClipRectI(graphics_.get(), 4, 4, 8, 8, CombineModeUnion), Ok);  // device (7,6) on
  ASSERT_EQ(GdipSetClipRectI(graphics_.get(), 1, 1, 2, 2, CombineModeXor), Ok);    // device (4,3) 2 x 2
  EXPECT_EQ(Filled(), PictureOf([](int x, int y) { return Inside(x, y, kSquare) && !Inside(x, y, {4, 3, 2, 2}); }));
  ASSERT_EQ(GdipEndContainer(graphics_.get(), state), Ok);
}

// ---- Paths ----------------------------------------------------------------------

UniqueGpPath Shape() {
  UniqueGpPath path;
  EXPECT_EQ(GdipCreatePath(FillModeAlternate, path.put()), Ok);
  EXPECT_EQ(GdipAddPathRectangle(path.get(), 2, 2, 4, 4), Ok);
  EXPECT_EQ(GdipAddPathEllipse(path.get(), 7, 7, 6, 6), Ok);
  return path;
}

// The pixels the path covers: libgdiplus's own clip to it (a bounded mask,
// which it makes right).
Picture PathPixels() {
  UniqueGpBitmap bitmap;
  UniqueGpGraphics graphics;
  EXPECT_EQ(GdipCreateBitmapFromScan0(kSide, kSide, 0, PixelFormat32bppARGB, nullptr, bitmap.put()), Ok);
  EXPECT_EQ(GdipGetImageGraphicsContext(bitmap.get(), graphics.put()), Ok);
  EXPECT_EQ(GdipGraphicsClear(graphics.get(), kWhite), Ok);
  EXPECT_EQ(GdipSetClipPath(graphics.get(), Shape().get(), CombineModeReplace), Ok);
  UniqueGpBrush brush;
  EXPECT_EQ(GdipCreateSolidFill(kBlack, reinterpret_cast<GpSolidFill**>(brush.put())), Ok);
  EXPECT_EQ(GdipFillRectangleI(graphics.get(), brush.get(), 0, 0, kSide, kSide), Ok);
  return PictureOf([&](int x, int y) {
    ARGB color = 0;
    EXPECT_EQ(GdipBitmapGetPixel(bitmap.get(), x, y, &color), Ok);
    return color == kBlack;
  });
}

Picture Inverted(Picture picture) {
  for (char& c : picture) c = c == '#' ? '.' : c == '.' ? '#' : c;
  return picture;
}

// The clip is unbounded until set: excluding the path leaves all but the
// path, its Xor the same, its Union everything, its Complement nothing.
TEST_F(ClipCombine, APathCombinesWithTheUnboundedClip) {
  const Picture path = PathPixels(), everything = PictureOf([](int, int) { return true; });
  const struct {
    CombineMode mode;
    Picture expected;
  } cases[] = {{CombineModeExclude, Inverted(path)},
               {CombineModeXor, Inverted(path)},
               {CombineModeUnion, everything},
               {CombineModeComplement, Inverted(everything)},
               {CombineModeIntersect, path}};
  for (const auto& [mode, expected] : cases) {
    SCOPED_TRACE(int(mode));
    SetUp();
    ASSERT_EQ(GdipSetClipPath(graphics_.get(), Shape().get(), mode), Ok);
    EXPECT_EQ(Filled(), expected);
    UniqueGpRegion clip;
    ASSERT_EQ(GdipCreateRegion(clip.put()), Ok);
    ASSERT_EQ(GdipGetClip(graphics_.get(), clip.get()), Ok);
    BOOL visible = FALSE;
    ASSERT_EQ(GdipIsVisibleRegionPoint(clip.get(), 100000, -100000, nullptr, &visible), Ok);
    EXPECT_EQ(visible != FALSE, mode != CombineModeComplement && mode != CombineModeIntersect);
  }
}

// The clip stays unbounded beyond the path: moved by 1000 pixels up and
// left, what was far outside the bitmap is drawn everywhere.
TEST_F(ClipCombine, APathExcludedFromTheUnboundedClipLeavesItUnbounded) {
  ASSERT_EQ(GdipSetClipPath(graphics_.get(), Shape().get(), CombineModeExclude), Ok);
  ASSERT_EQ(GdipTranslateClipI(graphics_.get(), -1000, -1000), Ok);
  EXPECT_EQ(Filled(), PictureOf([](int, int) { return true; }));
}

// A region made from a path, combined with the infinite region or one far
// larger than libgdiplus's mask, answers for every point.
TEST_F(ClipCombine, RegionsOfAPathAndAFarLargerRegionCombineExactly) {
  const Picture path = PathPixels();
  const GpRectF large{-2000, -2000, 4000, 4000};
  for (const bool infinite : {true, false}) {
    for (const CombineMode mode : {CombineModeExclude, CombineModeXor, CombineModeUnion, CombineModeIntersect}) {
      SCOPED_TRACE(std::to_string(infinite) + " mode " + std::to_string(int(mode)));
      UniqueGpRegion region;
      ASSERT_EQ(infinite ? GdipCreateRegion(region.put()) : GdipCreateRegionRect(&large, region.put()), Ok);
      ASSERT_EQ(GdipCombineRegionPath(region.get(), Shape().get(), mode), Ok);
      const Picture inside = PictureOf([&](int x, int y) {
        BOOL visible = FALSE;
        EXPECT_EQ(GdipIsVisibleRegionPointI(region.get(), x, y, nullptr, &visible), Ok);
        return visible != FALSE;
      });
      const bool keepsFar = mode != CombineModeIntersect;
      const Picture expected = mode == CombineModeUnion ? PictureOf([](int, int) { return true; })
                               : keepsFar               ? Inverted(path)
                                                        : path;
      EXPECT_EQ(inside, expected);
      BOOL visible = FALSE;
      ASSERT_EQ(GdipIsVisibleRegionPointI(region.get(), 1500, -1500, nullptr, &visible), Ok);
      EXPECT_EQ(visible != FALSE, keepsFar);
    }
  }
}

// ---- Statuses -----------------------------------------------------------------------

TEST_F(ClipCombine, MissingArgumentsAreRefusedAndTheClipKept) {
  ASSERT_EQ(GdipSetClipRectI(graphics_.get(), 0, 0, 10, 10, CombineModeReplace), Ok);
  const UniqueGpRegion units = RegionOf(kThreeUnits);
  for (const CombineMode mode : {CombineModeXor, CombineModeExclude, CombineModeUnion, CombineModeComplement}) {
    EXPECT_EQ(GdipSetClipRect(nullptr, 0, 0, 1, 1, mode), InvalidParameter);
    EXPECT_EQ(GdipSetClipRectI(nullptr, 0, 0, 1, 1, mode), InvalidParameter);
    EXPECT_EQ(GdipSetClipRegion(nullptr, units.get(), mode), InvalidParameter);
    EXPECT_EQ(GdipSetClipRegion(graphics_.get(), nullptr, mode), InvalidParameter);
    EXPECT_EQ(GdipSetClipPath(graphics_.get(), nullptr, mode), InvalidParameter);
  }
  EXPECT_NE(GdipSetClipRegion(graphics_.get(), units.get(), CombineMode(9)), Ok);
  EXPECT_EQ(Filled(), PictureOf([](int x, int y) { return Inside(x, y, kSquare); }));
}

}  // namespace
}  // namespace win
