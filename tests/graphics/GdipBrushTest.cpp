// Colour and texture brushes against the real graphics interface: kinds,
// colours, the texture transform and wrap mode, release on replace, and the
// pixels a brush fills.
#include "graphics/GdipBrush.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipPen.h"
#include "tests/graphics/DrawTarget.h"
#include "tests/graphics/Pictures.h"

namespace lumbrix {
namespace {

using testing::DrawTarget;

// A brush that counts how often it let go of a brush it held.
class CountingBrush : public GdipColorBrush {
 public:
  // Counts a release only when a null handle replaces a held one, so clearing an already empty
  // brush adds nothing. It then defers to the colour brush, so the class otherwise behaves as a
  // colour brush, and the life-cycle tests can see how often Create or Clone let go of the old
  // brush.
  void SetNative(GdipHandle handle) override {
    if (handle == nullptr && Native() != nullptr) ++detaches;
    GdipColorBrush::SetNative(handle);
  }
  // Starts at zero for each brush, so a test's expected count covers only the calls made in that
  // test.
  int detaches = 0;
};

// A 4 x 4 picture in four colours, 2 x 2 each (Quarters).
void PaintQuarters(GdipBitmap& bitmap) {
  // Quarters gives the colour of each pixel of a 4 x 4 picture. The texture cases below expect red
  // at the top left, green at the top right, blue at the bottom left and white at the bottom
  // right.
  testing::Paint(bitmap, 4, 4, [](int x, int y) { return testing::Quarters(x, y, 4, 4); });
}

// ---- Kinds ---------------------------------------------------------------------

// Each case makes its brush; a texture draws on `image`, which outlives it.
struct KindCase {
  const char* name;
  // Takes the test's image so the texture case can paint it and build from it; the colour cases
  // ignore it.
  std::function<std::unique_ptr<GdipBrush>(GdipBitmap& image)> make;
  // The brush type the platform reports for this kind.
  int type;
};

// Builds a brush of the concrete class, runs its creation and returns it as the common base, so
// brushes of different classes fit one table signature. A failed creation is only a non-fatal
// expectation, and the empty brush is still returned.
template <typename Brush, typename Make>
std::unique_ptr<GdipBrush> Made(Make make) {
  auto brush = std::make_unique<Brush>();
  EXPECT_TRUE(make(*brush));
  return brush;
}

// One case for each of the three platform kinds: solid, hatch and texture.
const KindCase kKinds[] = {
    {"Solid",
     [](GdipBitmap&) { return Made<GdipColorBrush>([](GdipColorBrush& b) { return b.CreateSolid(0xFF123456); }); },
     win::BrushTypeSolidColor},
    {"Hatch",
     [](GdipBitmap&) {
       return Made<GdipColorBrush>(
           [](GdipColorBrush& b) { return b.CreateHatch(win::HatchStyleHorizontal, 0xFF000000, 0xFFFFFFFF); });
     },
     win::BrushTypeHatchFill},
    {"Texture",
     [](GdipBitmap& image) {
       // The picture is painted before the brush is made from it.
       PaintQuarters(image);
       // Captures the image by reference; it is a local of the test and lives longer than this
       // call.
       return Made<GdipTextureBrush>([&image](GdipTextureBrush& b) { return b.Create(image); });
     },
     win::BrushTypeTextureFill},
};

class BrushKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(BrushKindTest, TypeIsThePlatformsBrushTypeAndSurvivesAClone) {
  // Declared before the brush, so it is destroyed after the brush.
  GdipBitmap image;
  const std::unique_ptr<GdipBrush> brush = GetParam().make(image);
  EXPECT_EQ(brush->GetType(), GetParam().type);
  // A colour-brush object receives every clone, the texture included. The type read afterwards
  // comes from the platform handle, not from the C++ class of the target.
  GdipColorBrush copy;
  ASSERT_TRUE(brush->Clone(copy));
  EXPECT_EQ(copy.GetType(), GetParam().type);
  EXPECT_TRUE(brush->Delete());
}

// Uses each case's name as the instance suffix, so failures read as Kinds/BrushKindTest.X/Solid
// and so on.
INSTANTIATE_TEST_SUITE_P(Kinds, BrushKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BrushTypeTest, AnEmptyBrushReadsZeroWithInvalidParameter) {
  GdipColorBrush empty;
  // With no brush held, GetType returns 0, and the status of that failed read is checked straight
  // after it.
  EXPECT_EQ(empty.GetType(), 0);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_FALSE(empty.IsValid());
}

// ---- Colour brushes -----------------------------------------------------------

TEST(ColorBrushTest, SolidColourIsSetAndRead) {
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFF010203));
  EXPECT_EQ(brush.GetColor(), 0xFF010203u);
  // A half-transparent alpha of 0x80 reads back unchanged along with the colour.
  ASSERT_TRUE(brush.SetColor(0x80FFFFFF));
  EXPECT_EQ(brush.GetColor(), 0x80FFFFFFu);
}

TEST(ColorBrushTest, HatchKeepsStyleAndBothColours) {
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateHatch(win::HatchStyleVertical, 0xFFFF0000, 0xFF00FF00));
  EXPECT_EQ(brush.GetHatchStyle(), win::HatchStyleVertical);
  EXPECT_EQ(brush.GetForegroundColor(), 0xFFFF0000u);
  EXPECT_EQ(brush.GetBackgroundColor(), 0xFF00FF00u);
}

// Reads of the wrong kind are turned down by the platform, and read 0.
struct WrongKindCase {
  const char* name;
  // Creates one kind of brush, after which `read` asks for a colour that only the other kind has.
  std::function<bool(GdipColorBrush&)> make;
  std::function<win::ARGB(const GdipColorBrush&)> read;
};

// A hatch has no solid colour, and a solid has no foreground colour.
const WrongKindCase kWrongKind[] = {
    {"SolidColourOfAHatch",
     [](GdipColorBrush& b) { return b.CreateHatch(win::HatchStyleVertical, 0xFFFF0000, 0xFF00FF00); },
     [](const GdipColorBrush& b) { return b.GetColor(); }},
    {"ForegroundOfASolid", [](GdipColorBrush& b) { return b.CreateSolid(0xFFFF0000); },
     [](const GdipColorBrush& b) { return b.GetForegroundColor(); }},
};

class WrongKindTest : public ::testing::TestWithParam<WrongKindCase> {};

TEST_P(WrongKindTest, ReadsZeroWithInvalidParameter) {
  GdipColorBrush brush;
  ASSERT_TRUE(GetParam().make(brush));
  // A read the platform turns down returns 0 rather than a colour.
  EXPECT_EQ(GetParam().read(brush), 0u);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

TEST(WrongKindWriteTest, SettingASolidColourOnAHatchChangesNothing) {
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateHatch(win::HatchStyleVertical, 0xFFFF0000, 0xFF00FF00));
  // SetColor is turned down on a hatch, and both hatch colours stay as they were.
  EXPECT_FALSE(brush.SetColor(0xFF123456));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(brush.GetForegroundColor(), 0xFFFF0000u);
  EXPECT_EQ(brush.GetBackgroundColor(), 0xFF00FF00u);
}

TEST(WrongKindWriteTest, TextureOperationsOnAClonedSolidBrushFail) {
  GdipColorBrush solid;
  ASSERT_TRUE(solid.CreateSolid(0xFF000000));
  GdipTextureBrush texture;
  // Cloning into a texture-brush object still gives a solid brush, because the platform handle
  // decides the kind.
  ASSERT_TRUE(solid.Clone(texture));
  // Transform and wrap-mode calls need a real texture, so both are turned down and the wrap mode
  // reads 0.
  EXPECT_FALSE(texture.TranslateTransform(1, 1));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(texture.GetWrapMode(), 0);
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Brushes, WrongKindTest, ::testing::ValuesIn(kWrongKind),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- Life cycle -------------------------------------------------------------------

TEST(BrushLifeTest, CreateOnAFullBrushLetsGoOfItEvenWhenTheNewOneFails) {
  CountingBrush brush;
  // A held solid brush, so that the next Create has something to release.
  ASSERT_TRUE(brush.CreateSolid(0xFF000000));
  // -1 is not a hatch style. The old brush is released before the new one is tried, so afterwards
  // exactly one release is counted and the brush holds nothing.
  EXPECT_FALSE(brush.CreateHatch(-1, 0, 0));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(brush.detaches, 1);
  EXPECT_EQ(brush.GetHandle(), nullptr);
  // Brush() and GetHandle() both read null once the brush is empty.
  EXPECT_EQ(brush.Brush(), nullptr);
}

TEST(BrushLifeTest, CloneIntoAFullBrushReplacesItOnce) {
  GdipColorBrush source;
  CountingBrush target;
  ASSERT_TRUE(source.CreateSolid(0xFF445566));
  ASSERT_TRUE(target.CreateSolid(0xFF000000));
  // The target's solid brush is released once, and the target then holds its own new handle, apart
  // from the source's, with the source's colour.
  ASSERT_TRUE(source.Clone(target));
  EXPECT_EQ(target.detaches, 1);
  // The handle the brush draws with is the one it holds.
  EXPECT_EQ(target.Brush(), target.GetHandle());
  EXPECT_NE(target.GetHandle(), source.GetHandle());
  EXPECT_EQ(target.GetColor(), 0xFF445566u);
}

// ---- Texture brushes ------------------------------------------------------------------

class TextureBrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts from a quartered 4 x 4 image and a brush made from it with the default
    // wrap mode.
    PaintQuarters(image);
    ASSERT_TRUE(brush.Create(image));
  }
  // Copies the brush's matrix into a fresh matrix and returns its six elements. The check is an
  // EXPECT because a non-void helper cannot use ASSERT.
  MatrixElements Transform() const {
    GdipMatrix matrix;
    EXPECT_TRUE(brush.GetTransform(matrix));
    return matrix.GetElements();
  }
  GdipBitmap image;
  GdipTextureBrush brush;
};

TEST_F(TextureBrushTest, ScaleAboutAPointAppendedScalesTheTextureTransformOnly) {
  GdipPen pen;
  ASSERT_TRUE(pen.Create(0xFF000000, 1));
  ASSERT_TRUE(brush.TranslateTransform(100, 0));
  // Appended means the scale acts after the translation: x' = (x + 100 - 10) * 2 + 10 = 2x + 190
  // and y' = (y - 20) * 3 + 20 = 3y - 40.
  ASSERT_TRUE(brush.ScaleTransformAt(2, 3, {10, 20}, win::MatrixOrderAppend));
  // (x + 100 - 10) * 2 + 10, (y - 20) * 3 + 20
  EXPECT_EQ(Transform(), (MatrixElements{2, 0, 0, 3, 190, -40}));
  // A separately made pen keeps an identity transform, so the brush's transform is its own.
  GdipMatrix penTransform;
  ASSERT_TRUE(pen.GetTransform(penTransform));
  EXPECT_TRUE(penTransform.IsIdentity());
}

TEST_F(TextureBrushTest, ScaleAboutAPointPrependedActsBeforeTheTransform) {
  ASSERT_TRUE(brush.TranslateTransform(100, 0));
  // With no order given, the scale about (10, 20) is prepended and acts first: x' = (x - 10) * 2 +
  // 10 + 100 = 2x + 90, while y is 3y - 40 as before.
  ASSERT_TRUE(brush.ScaleTransformAt(2, 3, {10, 20}));
  // ((x - 10) * 2 + 10) + 100, (y - 20) * 3 + 20
  EXPECT_EQ(Transform(), (MatrixElements{2, 0, 0, 3, 90, -40}));
}

TEST_F(TextureBrushTest, RotateAboutAPointKeepsThePoint) {
  // Turning 180 degrees about (5, 5) gives x' = -(x - 5) + 5 = -x + 10, and likewise for y.
  ASSERT_TRUE(brush.RotateTransformAt(180, {5, 5}, win::MatrixOrderAppend));
  const MatrixElements m = Transform();
  const float expected[] = {-1, 0, 0, -1, 10, 10};
  // A tolerance is used because the cosine and sine of 180 degrees come out only near -1 and 0 in
  // floating point.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[std::size_t(i)], expected[i], 1e-4) << i;
}

TEST_F(TextureBrushTest, TransformOperationsAndReset) {
  GdipMatrix matrix;
  ASSERT_TRUE(matrix.Create({2, 0, 0, 2, 1, 1}));
  ASSERT_TRUE(brush.SetTransform(matrix));
  // M is x' = 2x + 1. Appending M to itself gives 2(2x + 1) + 1 = 4x + 3.
  ASSERT_TRUE(brush.MultiplyTransform(matrix, win::MatrixOrderAppend));
  EXPECT_EQ(Transform(), (MatrixElements{4, 0, 0, 4, 3, 3}));
  // The halving is prepended, so it acts first: 4(0.5x) + 3 = 2x + 3. The zero rotation that
  // follows changes nothing.
  ASSERT_TRUE(brush.ScaleTransform(0.5f, 0.5f));
  ASSERT_TRUE(brush.RotateTransform(0));
  EXPECT_EQ(Transform(), (MatrixElements{2, 0, 0, 2, 3, 3}));
  ASSERT_TRUE(brush.ResetTransform());
  EXPECT_EQ(Transform(), (MatrixElements{1, 0, 0, 1, 0, 0}));
}

TEST_F(TextureBrushTest, WrapModeIsSetAndRead) {
  // Tile is the wrap mode when Create is given none.
  EXPECT_EQ(brush.GetWrapMode(), win::WrapModeTile);
  ASSERT_TRUE(brush.SetWrapMode(win::WrapModeTileFlipXY));
  EXPECT_EQ(brush.GetWrapMode(), win::WrapModeTileFlipXY);
  // Creating again replaces the brush, and with it the wrap mode, here clamp.
  ASSERT_TRUE(brush.Create(image, win::WrapModeClamp));
  EXPECT_EQ(brush.GetWrapMode(), win::WrapModeClamp);
}

TEST_F(TextureBrushTest, GetImageHandsBackACopyOfTheArea) {
  // The area is {x, y, width, height}: the right half of the 4 x 4 image, 2 wide and 4 tall.
  ASSERT_TRUE(brush.CreateRectI(image, {2, 0, 2, 4}));
  GdipBitmap copy;
  ASSERT_TRUE(copy.Create(1, 1));
  // The 1 x 1 bitmap in `copy` is replaced by a new 2 x 4 bitmap of the area, with a handle apart
  // from the source's.
  ASSERT_TRUE(brush.GetImage(copy));
  EXPECT_NE(copy.GetHandle(), image.GetHandle());
  EXPECT_EQ(copy.GetWidth(), 2u);
  EXPECT_EQ(copy.GetHeight(), 4u);
}

TEST_F(TextureBrushTest, AnAreaOutsideTheImageIsTurnedDown) {
  // An 8 x 8 area does not fit a 4 x 4 image. The platform reports OutOfMemory, and the brush from
  // SetUp is gone as well.
  EXPECT_FALSE(brush.CreateRect(image, {0, 0, 8, 8}));
  EXPECT_EQ(LastStatus(), win::OutOfMemory);
  EXPECT_FALSE(brush.IsValid());
}

TEST(TextureCreateTest, WithoutAnImageIsInvalidParameter) {
  GdipBitmap none;
  GdipTextureBrush brush;
  // A bitmap holding no image cannot back a texture.
  EXPECT_FALSE(brush.Create(none));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

// ---- Pixels -----------------------------------------------------------------------------

win::ARGB FillAndRead(const GdipBrush& brush, int x, int y) {
  // Each call draws on a fresh 8 x 8 target and fills all of it through the brush's native handle,
  // so one read never sees an earlier fill.
  DrawTarget target(8, 8);
  EXPECT_EQ(win::GdipFillRectangle(target.Graphics(), brush.Brush(), 0, 0, 8, 8), win::Ok);
  return target.Pixel(x, y);
}

TEST(BrushPixelsTest, ASolidBrushFillsWithItsColour) {
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFF336699));
  EXPECT_EQ(FillAndRead(brush, 4, 4), 0xFF336699u);
}

TEST(BrushPixelsTest, AVerticalHatchHasBothColours) {
  GdipColorBrush brush;
  // Red foreground and blue background.
  ASSERT_TRUE(brush.CreateHatch(win::HatchStyleVertical, 0xFFFF0000, 0xFF0000FF));
  DrawTarget target(8, 8);
  ASSERT_EQ(win::GdipFillRectangle(target.Graphics(), brush.Brush(), 0, 0, 8, 8), win::Ok);
  int foreground = 0, background = 0;
  // The hatch spacing is not assumed. The test only counts that row 3 shows both colours, and that
  // each column is the same in rows 3 and 6.
  for (int x = 0; x < 8; ++x) {
    foreground += target.Pixel(x, 3) == 0xFFFF0000u;
    background += target.Pixel(x, 3) == 0xFF0000FFu;
    EXPECT_EQ(target.Pixel(x, 3), target.Pixel(x, 6)) << x;  // vertical lines
  }
  EXPECT_GT(foreground, 0);
  EXPECT_GT(background, 0);
}

// Where each quarter of the picture lands when the brush tiles it.
struct TextureCase {
  const char* name;
  int x, y;
  win::ARGB expected;
};

// The 4 x 4 tile repeats every 4 pixels from the origin, so (4, 0) is the top left again, which is
// red, and (6, 6) is (2, 2) of the next tile, which is white.
const TextureCase kTextureCases[] = {
    {"TopLeft", 0, 0, 0xFFFF0000},     {"TopRight", 3, 1, 0xFF00FF00},   {"BottomLeft", 1, 3, 0xFF0000FF},
    {"BottomRight", 2, 2, 0xFFFFFFFF}, {"TiledAgain", 4, 0, 0xFFFF0000}, {"TiledBelow", 6, 6, 0xFFFFFFFF},
};

class TexturePixelsTest : public ::testing::TestWithParam<TextureCase> {};

TEST_P(TexturePixelsTest, TheImageIsTiledFromTheOrigin) {
  GdipBitmap image;
  PaintQuarters(image);
  GdipTextureBrush brush;
  ASSERT_TRUE(brush.Create(image));
  EXPECT_EQ(FillAndRead(brush, GetParam().x, GetParam().y), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Textures, TexturePixelsTest, ::testing::ValuesIn(kTextureCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BrushPixelsTest, AnAreaOfTheImageIsWhatTiles) {
  GdipBitmap image;
  PaintQuarters(image);
  GdipTextureBrush brush;
  // {2, 2, 2, 2} is the all-white bottom-right quarter. Tiling it every 2 pixels makes the whole
  // fill white, so (0, 0) and (5, 3) read white.
  ASSERT_TRUE(brush.CreateRect(image, {2, 2, 2, 2}));
  EXPECT_EQ(FillAndRead(brush, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(FillAndRead(brush, 5, 3), 0xFFFFFFFFu);
}

TEST(BrushPixelsTest, ATranslatedTextureStartsAtTheNewCorner) {
  GdipBitmap image;
  PaintQuarters(image);
  GdipTextureBrush brush;
  ASSERT_TRUE(brush.Create(image));
  // The tile's origin moves to (2, 2), which now reads red. (0, 0) lies at tile offset (-2, -2),
  // which is (2, 2) modulo 4, and so reads white.
  ASSERT_TRUE(brush.TranslateTransform(2, 2));
  EXPECT_EQ(FillAndRead(brush, 2, 2), 0xFFFF0000u);
  EXPECT_EQ(FillAndRead(brush, 0, 0), 0xFFFFFFFFu);
}

// The platform takes only the wrap mode from the attributes; colour keys and
// other adjustments leave the texture as it is.
TEST(BrushPixelsTest, ImageAttributesGiveTheWrapModeOnly) {
  GdipBitmap image;
  PaintQuarters(image);
  GdipImageAttributes attributes;
  ASSERT_TRUE(attributes.Create());
  // Had the colour key been applied, the red quarter would come out transparent; (0, 0) still
  // reads red.
  ASSERT_TRUE(attributes.SetColorKey(0xFFFF0000, 0xFFFF0000));
  ASSERT_TRUE(attributes.SetWrapMode(win::WrapModeClamp, 0));
  GdipTextureBrush brush;
  ASSERT_TRUE(brush.CreateWithAttributesI(image, {0, 0, 4, 4}, attributes));
  EXPECT_EQ(brush.GetWrapMode(), win::WrapModeClamp);
  EXPECT_EQ(FillAndRead(brush, 0, 0), 0xFFFF0000u);
  // (6, 6) is outside the 4 x 4 image.
  EXPECT_EQ(FillAndRead(brush, 6, 6), 0u);  // clamped: nothing beyond the image
  // Default attributes carry no wrap mode, so tile is used. The area {2, 0, 2, 2} is the green
  // top-right quarter, and (2, 0) starts the second tile, so it reads green.
  ASSERT_TRUE(brush.CreateWithAttributes(image, {2, 0, 2, 2}, GdipImageAttributes{}));
  EXPECT_EQ(brush.GetWrapMode(), win::WrapModeTile);
  EXPECT_EQ(FillAndRead(brush, 2, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace lumbrix
