// Images on a bitmap target: each operation's source and destination
// rectangles seen in the pixels of a picture in four colours, image
// attributes passed on, translucent drawing, and cached bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipCachedBitmap.h"
#include "graphics/GdipImageAttributes.h"
#include "tests/graphics/DrawingTarget.h"
#include "tests/graphics/Pictures.h"

namespace lumbrix {
namespace {

using testing::TestDrawing;

// Opaque colours with alpha in the top byte. Every sample that expects 0 names a pixel the drawing
// must leave untouched.
constexpr win::ARGB kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// 8 x 8: red, green / blue, white quarters of 4 x 4.
class Picture {
 public:
  Picture() {
    // Paint asks the lambda for each of the 64 pixels. The samples below rely on this layout:
    // source pixel (5, 1) is green and (5, 5) is white.
    testing::Paint(bitmap, 8, 8, [](int x, int y) { return testing::Quarters(x, y, 8, 8); });
  }
  GdipBitmap bitmap;
};

// A target that keeps pixels whole when an image is scaled.
struct ImageTarget : TestDrawing {
  // Nearest-neighbour scaling copies each source pixel into a whole 2 x 2 block when the picture
  // is doubled, so the samples can demand exact colours; smoother modes would blend where quarters
  // meet. This call is counted on the target, which is why the tests read the call count after
  // construction.
  ImageTarget() { SetInterpolationMode(win::InterpolationModeNearestNeighbor); }
};

using ImageOp = std::function<bool(GdipDrawing&, GdipImage&, const GdipImageAttributes*)>;

// One probe: a target pixel and the exact ARGB value it must read after the drawing.
struct Sample {
  int x, y;
  win::ARGB color;
};

// One drawing operation under test. takesAttributes is false where the lambda ignores the
// attributes pointer, which keeps that case out of ImageAttributesTest.
struct ImageCase {
  const char* name;
  ImageOp draw;
  std::vector<Sample> samples;
  bool takesAttributes = true;
};

// Lets gtest print a case by its name when it reports a parameter.
std::ostream& operator<<(std::ostream& os, const ImageCase& c) { return os << c.name; }

// The picture at its own size at (10, 10), and at twice its size there.
const std::vector<Sample> kPlain{{11, 11, kRed}, {15, 11, kGreen}, {11, 15, kBlue}, {17, 17, kWhite},
                                 {9, 9, 0},      {18, 12, 0},      {12, 18, 0}};
// At 16 x 16 from (10, 10) the picture covers 10..25, and each quarter becomes 8 x 8: red at
// 10..17 across, green at 18..25. (27, 20) lies right of the edge and (8, 20) left of it. In
// kPlain the picture covers 10..17, so (18, 12) and (12, 18) are just past it.
const std::vector<Sample> kDoubled{{11, 11, kRed},   {24, 11, kGreen}, {11, 24, kBlue},
                                   {24, 24, kWhite}, {27, 20, 0},      {8, 20, 0}};

// Every case draws at (10, 10) on a target that is otherwise empty.
const ImageCase kImageCases[] = {
    {"Image", [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) { return d.DrawImage(i, 10, 10, 2, a); },
     kPlain},
    {"ImageI", [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) { return d.DrawImageI(i, 10, 10, 2, a); },
     kPlain},
    {"ImageDpi", [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes*) { return d.DrawImageDpi(i, 10, 10); },
     kPlain, false},
    {"ImageDpiI", [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes*) { return d.DrawImageDpiI(i, 10, 10); },
     kPlain, false},
    {"ScaledToItsOwnSize",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // With neither size given, the case expects the picture at its own 8 x 8 size, the same
       // pixels as DrawImage.
       return d.DrawImageScaled(i, 10, 10, std::nullopt, std::nullopt, 2, a);
     },
     kPlain},
    {"Scaled",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       return d.DrawImageScaled(i, 10, 10, 16.0f, 16.0f, 2, a);
     },
     kDoubled},
    {"ScaledI",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       return d.DrawImageScaledI(i, 10, 10, 16, 16, 2, a);
     },
     kDoubled},
    {"ScaledIWidthOnly",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // With only the width given, x 24 is source column (24 - 10) / 2 = 7, on the green and
       // white side. y 15 is source row 5 (white), and y 18 is past the bottom, so the height
       // stays 8.
       return d.DrawImageScaledI(i, 10, 10, 16, std::nullopt, 2, a);
     },
     {{24, 11, kGreen}, {24, 15, kWhite}, {24, 18, 0}}},
    {"Rect",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       return d.DrawImageRect(i, 10, 10, 16, 16, 2, a);
     },
     kDoubled},
    {"RectI",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       return d.DrawImageRectI(i, 10, 10, 16, 16, 2, a);
     },
     kDoubled},
    {"Points",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // These are the upper-left, upper-right and lower-left corners of the 16 x 16 square, so
       // the result matches Rect.
       return d.DrawImagePoints(i, 10, 10, 26, 10, 10, 26, 2, a);
     },
     kDoubled},
    // Upper-left on the right: the picture mirrored.
    {"PointsMirrored",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // (11, 11) sits beside the upper-right point (10, 10), so it shows the source's upper-right
       // green. (24, 24) sits beside the lower-left point (26, 26) and shows blue.
       return d.DrawImagePointsI(i, 26, 10, 10, 10, 26, 26, 2, a);
     },
     {{11, 11, kGreen}, {24, 11, kRed}, {11, 24, kWhite}, {24, 24, kBlue}}},
    {"PointRect",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes*) {
       // The 4 x 4 source at (4, 0) is the green quarter, drawn unscaled over 10..13. (15, 11) and
       // (11, 15) are past it.
       return d.DrawImagePointRect(i, 10, 10, 4, 0, 4, 4);
     },
     {{11, 11, kGreen}, {13, 13, kGreen}, {15, 11, 0}, {11, 15, 0}},
     false},
    {"PointRectI",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes*) {
       // The source at (0, 4) is the blue quarter.
       return d.DrawImagePointRectI(i, 10, 10, 0, 4, 4, 4);
     },
     {{11, 11, kBlue}, {15, 11, 0}},
     false},
    {"Part",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // The source at (4, 4) is the white quarter, and the destination stays 4 x 4.
       return d.DrawImagePart(i, 10, 10, 4, 4, 4, 4, 2, a);
     },
     {{11, 11, kWhite}, {13, 13, kWhite}, {15, 11, 0}, {11, 15, 0}}},
    {"PartI",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // The 4 x 4 source at (2, 2) straddles the centre and takes a 2 x 2 corner of each quarter.
       // Target (13, 11) is source (5, 3), which is green.
       return d.DrawImagePartI(i, 10, 10, 2, 2, 4, 4, 2, a);
     },
     {{11, 11, kRed}, {13, 11, kGreen}, {11, 13, kBlue}, {13, 13, kWhite}, {14, 11, 0}}},
    // The lower half stretched to the whole square.
    {"RectRect",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // The 8 x 4 source is stretched to 8 x 8, doubling rows only. Target y 16 is source row 4 +
       // 6 / 2 = 7, still blue, and y 18 is below the square.
       return d.DrawImageRectRect(i, {10, 10, 8, 8}, {0, 4, 8, 4}, 2, a);
     },
     {{11, 11, kBlue}, {15, 11, kWhite}, {11, 16, kBlue}, {16, 16, kWhite}, {11, 18, 0}}},
    {"RectRectI",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       return d.DrawImageRectRectI(i, {10, 10, 8, 8}, {0, 4, 8, 4}, 2, a);
     },
     {{11, 11, kBlue}, {15, 11, kWhite}, {11, 16, kBlue}, {11, 18, 0}}},
    {"PointsRect",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // The three points make an 8 x 8 square, so the 4 x 4 red quarter is doubled: (16, 16) is
       // still red and (19, 19) is outside.
       return d.DrawImagePointsRect(i, {PointF{10, 10}, PointF{18, 10}, PointF{10, 18}}, {0, 0, 4, 4}, 2, a);
     },
     {{11, 11, kRed}, {16, 16, kRed}, {19, 19, 0}}},
    {"PointsRectI",
     [](GdipDrawing& d, GdipImage& i, const GdipImageAttributes* a) {
       // The source (4, 4, 4, 4) is the white quarter, doubled onto the same square.
       return d.DrawImagePointsRectI(i, {Point{10, 10}, Point{18, 10}, Point{10, 18}}, {4, 4, 4, 4}, 2, a);
     },
     {{11, 11, kWhite}, {16, 16, kWhite}, {19, 19, 0}}},
};

// The fixture gives every case a freshly painted picture.
class ImageDrawTest : public ::testing::TestWithParam<ImageCase> {
 protected:
  Picture picture;
};

TEST_P(ImageDrawTest, PutsTheSourceOnTheDestinationInOneCall) {
  ImageTarget target;
  // ImageTarget's constructor has already made one counted call, so only the increase is compared.
  const int calls = target.calls;
  EXPECT_TRUE(GetParam().draw(target, picture.bitmap, nullptr));
  EXPECT_EQ(target.calls, calls + 1);
  // The coordinates are streamed so that a failure names the sample.
  for (const Sample& s : GetParam().samples) EXPECT_EQ(target.Pixel(s.x, s.y), s.color) << s.x << "," << s.y;
}

INSTANTIATE_TEST_SUITE_P(Images, ImageDrawTest, ::testing::ValuesIn(kImageCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A separate fixture lets a second instantiation run only the cases that take attributes.
class ImageAttributesTest : public ImageDrawTest {};

TEST_P(ImageAttributesTest, PassesTheAttributesOn) {
  GdipImageAttributes halfOpaque;
  ASSERT_TRUE(halfOpaque.Create());
  // An opacity of 128 out of 255 should show as an alpha near half on an opaque source pixel.
  halfOpaque.SetOpacity(128);
  ImageTarget target;
  EXPECT_TRUE(GetParam().draw(target, picture.bitmap, &halfOpaque));
  const Sample& inked = GetParam().samples.front();
  // Every case that takes attributes lists a painted sample first, so its alpha byte can be
  // checked. The tolerance of 2 allows for rounding.
  EXPECT_NEAR(double(target.Pixel(inked.x, inked.y) >> 24), 128, 2);
}

// Built by value at instantiation, keeping only the entries whose takesAttributes is true.
std::vector<ImageCase> CasesWithAttributes() {
  std::vector<ImageCase> cases;
  std::copy_if(std::begin(kImageCases), std::end(kImageCases), std::back_inserter(cases),
               [](const ImageCase& c) { return c.takesAttributes; });
  return cases;
}

// This shares the prefix with ImageDrawTest, but the test class differs, so the names do not
// collide.
INSTANTIATE_TEST_SUITE_P(Images, ImageAttributesTest, ::testing::ValuesIn(CasesWithAttributes()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ImageDrawFailureTest, AnEmptyImageRecordsThePlatformsAnswer) {
  // Never created or painted, so the platform rejects it.
  GdipBitmap empty;
  TestDrawing target;
  EXPECT_FALSE(target.DrawImageRectI(empty, 0, 0, 4, 4));
  // LastStatus keeps the platform's answer from the failed call.
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// Alpha 0.5 halves the picture's alpha; the operation records nothing.
TEST(ImageAlphaTest, HalvesAlphaAndLeavesTheStatus) {
  Picture picture;
  ImageTarget target;
  // An invalid smoothing mode leaves a non-Ok status, which the alpha draw must not overwrite.
  EXPECT_FALSE(target.SetSmoothingMode(-5));
  const win::GpStatus before = LastStatus();
  ASSERT_NE(before, win::Ok);
  const int calls = target.calls;
  // The whole 8 x 8 source is doubled onto 16 x 16 at (10, 10).
  target.DrawImageAlpha(picture.bitmap, {10, 10, 16, 16}, {0, 0, 8, 8}, 0.5f);
  EXPECT_EQ(LastStatus(), before);
  EXPECT_EQ(target.calls, calls + 1);
  // (12, 12) is in the doubled red quarter, 10..17.
  const win::ARGB red = target.Pixel(12, 12);
  EXPECT_NEAR(double(red >> 24), 128, 2);
  EXPECT_GE(red >> 16 & 0xFF, 0xFCu);  // premultiplied and back: within a step or two
  EXPECT_EQ(red & 0xFFFF, 0u);
  // (24, 24) is in the white quarter, so its blue channel should stay near full.
  EXPECT_GE(target.Pixel(24, 24) & 0xFF, 0xFCu);
  // (27, 27) is past the 16-pixel square, which ends at 25.
  EXPECT_EQ(target.Pixel(27, 27), 0u);
}

// ---- Cached bitmaps ------------------------------------------------------------------

TEST(CachedBitmapTest, DrawsUnscaledAtWholePixels) {
  Picture picture;
  ImageTarget target;
  GdipCachedBitmap cached;
  // The cached bitmap is created for this target.
  ASSERT_TRUE(cached.Create(picture.bitmap, target));
  // The fraction is dropped: 10.7 and 10.2 both land on pixel 10, and the 8 x 8 picture then
  // covers 10..17 unscaled.
  EXPECT_TRUE(target.DrawCachedBitmap(cached, 10.7f, 10.2f));
  EXPECT_EQ(target.calls, 2);  // the interpolation mode, then the drawing
  EXPECT_EQ(target.Pixel(10, 10), kRed);
  EXPECT_EQ(target.Pixel(17, 10), kGreen);
  EXPECT_EQ(target.Pixel(17, 17), kWhite);
  // (18, 17) and (9, 10) lie just outside the 10..17 square.
  EXPECT_EQ(target.Pixel(18, 17), 0u);
  EXPECT_EQ(target.Pixel(9, 10), 0u);
}

TEST(CachedBitmapTest, LifeCycleOfTheHolder) {
  Picture picture;
  ImageTarget target;
  GdipCachedBitmap cached;
  EXPECT_FALSE(cached.Delete());  // empty: nothing to release
  ASSERT_TRUE(cached.Create(picture.bitmap, target));
  ASSERT_TRUE(cached.Create(picture.bitmap, target));  // the first copy released (a leak check sees it)
  EXPECT_TRUE(cached.IsValid());
  EXPECT_TRUE(cached.Delete());
  EXPECT_FALSE(cached.IsValid());
  GdipBitmap empty;
  // An empty bitmap cannot be cached. The holder stays invalid, and the status records the
  // platform's answer.
  EXPECT_FALSE(cached.Create(empty, target));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(cached.IsValid());
  // Drawing from an invalid holder fails the same way.
  EXPECT_FALSE(target.DrawCachedBitmap(cached, 0, 0));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

}  // namespace
}  // namespace lumbrix
