// Image attributes against the real graphics interface: statuses of every
// operation, and what a bitmap drawn through them looks like.
#include "graphics/GdipImageAttributes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/CodePage.h"

namespace lumbrix {
namespace {

using Setup = std::function<void(GdipImageAttributes&)>;

// Fills a 4 × 4 32-bit ARGB bitmap with `color`. Stride 0 and a null scan0 ask the platform to
// allocate the pixel memory itself. A failed creation is only recorded by the EXPECT and does not
// stop the test.
win::UniqueGpBitmap SolidBitmap(win::ARGB color) {
  win::UniqueGpBitmap bitmap;
  EXPECT_EQ(win::GdipCreateBitmapFromScan0(4, 4, 0, win::PixelFormat32bppARGB, nullptr, bitmap.put()), win::Ok);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) win::GdipBitmapSetPixel(bitmap.get(), x, y, color);
  return bitmap;
}

// Draws a 4 x 4 bitmap of `color` through `attributes` onto a transparent
// 4 x 4 bitmap and reads back one pixel.
win::ARGB DrawThrough(const GdipImageAttributes& attributes, win::ARGB color) {
  win::UniqueGpBitmap source = SolidBitmap(color);
  // The target is filled with 0 (transparent black), so whatever alpha the attributes take away
  // shows in the read-back pixel. For example, opacity 128 over opaque red reads back as
  // 0x80FF0000.
  win::UniqueGpBitmap target = SolidBitmap(0);
  win::UniqueGpGraphics graphics;
  // The graphics context draws into `target`; it must be released before `target` is read at the
  // end.
  EXPECT_EQ(win::GdipGetImageGraphicsContext(target.get(), graphics.put()), win::Ok);
  // The source and destination rectangles are both the whole 4 × 4 area in pixels, so the draw is
  // one to one with no scaling. A wrapper that was never created hands over a null handle here.
  EXPECT_EQ(win::GdipDrawImageRectRect(graphics.get(), source.get(), 0, 0, 4, 4, 0, 0, 4, 4, win::UnitPixel,
                                       attributes.HandleAs<win::GpImageAttributes>(), nullptr, nullptr),
            win::Ok);
  // Releasing the context first ends the drawing on the target before its pixel is read.
  graphics.reset();
  win::ARGB pixel = 0;
  // Reads an inner pixel, away from the border rows and columns of the 4 × 4 area.
  EXPECT_EQ(win::GdipBitmapGetPixel(target.get(), 1, 1, &pixel), win::Ok);
  return pixel;
}

// Channel by channel within `tolerance` (rounding of the blend).
void ExpectColorNear(win::ARGB actual, win::ARGB expected, int tolerance) {
  // Shifts 0, 8, 16 and 24 take the blue, green, red and alpha bytes in turn. With tolerance 1,
  // 0x7F or 0x81 passes where 0x80 is expected.
  for (int shift = 0; shift < 32; shift += 8) {
    // `>>` binds tighter than `&`, so each value is (value >> shift) & 0xFF.
    const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
    EXPECT_LE(std::abs(a - e), tolerance) << std::hex << "actual 0x" << actual << " expected 0x" << expected;
  }
}

// Each test of this fixture starts with a created attribute object. The ASSERT in SetUp ends the
// test at once if creation fails.
class ImageAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(attributes.Create()); }
  GdipImageAttributes attributes;
};

// One drawing case: adjustments applied to fresh attributes, a source colour drawn through them,
// and the pixel expected back.
struct DrawCase {
  // Used as the test's parameter name by the instantiation lambda, so it must be a valid test name
  // (letters and digits only).
  const char* name;
  // Runs on the attributes created by SetUp, before the draw.
  Setup setup;
  win::ARGB source;
  win::ARGB expected;
};

class DrawThroughAttributesTest : public ImageAttributesTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawThroughAttributesTest, AdjustsTheDrawnPixels) {
  // The setup may also EXPECT on its own calls, and those checks report under this test.
  GetParam().setup(attributes);
  // A tolerance of 1 per channel absorbs rounding when alpha is scaled, e.g. 255 × 128 / 255.
  ExpectColorNear(DrawThrough(attributes, GetParam().source), GetParam().expected, 1);
}

// Starts from the identity and swaps the red and blue entries. The swap is symmetric, so it works
// whichever index of At is the input channel. Traced: opaque red 0xFFFF0000 comes out as opaque
// blue 0xFF0000FF.
GdipColorMatrix SwapRedAndBlue() {
  GdipColorMatrix matrix = GdipColorMatrix::Identity();
  // Red no longer feeds red, and blue no longer feeds blue.
  matrix.At(0, 0) = matrix.At(2, 2) = 0;
  // Red feeds blue and blue feeds red; green and alpha keep their identity entries.
  matrix.At(0, 2) = matrix.At(2, 0) = 1;
  return matrix;
}

// Opacity scales the source's own alpha rather than replacing it. With 128, opaque red gives alpha
// 0x80, while half-transparent red (0x80) gives 0x80 × 128 / 255 ≈ 0x40. Opacity 0 leaves the
// transparent target untouched (0x00000000), and opacity 255 leaves the source as it was.
INSTANTIATE_TEST_SUITE_P(
    Adjustments, DrawThroughAttributesTest,
    ::testing::Values(DrawCase{"Nothing", [](GdipImageAttributes&) {}, 0xFF336699, 0xFF336699},
                      DrawCase{"Opacity128", [](GdipImageAttributes& a) { a.SetOpacity(128); }, 0xFFFF0000, 0x80FF0000},
                      DrawCase{"Opacity64", [](GdipImageAttributes& a) { a.SetOpacity(64); }, 0xFF00FF00, 0x4000FF00},
                      DrawCase{"Opacity255", [](GdipImageAttributes& a) { a.SetOpacity(255); }, 0xFF336699, 0xFF336699},
                      DrawCase{"Opacity0", [](GdipImageAttributes& a) { a.SetOpacity(0); }, 0xFF336699, 0x00000000},
                      DrawCase{"OpacityOfAHalfTransparentImage", [](GdipImageAttributes& a) { a.SetOpacity(128); },
                               0x80FF0000, 0x40FF0000},
                      DrawCase{"MatrixFromAHolder",
                               [](GdipImageAttributes& a) { EXPECT_TRUE(a.SetColorMatrixFrom(SwapRedAndBlue())); },
                               0xFFFF0000, 0xFF0000FF},
                      DrawCase{"ClearedMatrix",
                               [](GdipImageAttributes& a) {
                                 // The opacity is set first, so the expected unchanged red shows
                                 // that clearing the bitmap colour matrix also removes the
                                 // opacity.
                                 a.SetOpacity(128);
                                 // Only the clear is checked; the result of SetOpacity is not.
                                 EXPECT_TRUE(a.ClearColorMatrix(GdipImageAttributes::AdjustBitmap));
                               },
                               0xFFFF0000, 0xFFFF0000},
                      DrawCase{"ColorKeyHidesTheKeyedColor",
                               [](GdipImageAttributes& a) { EXPECT_TRUE(a.SetColorKey(0xFFFF0000, 0xFFFF0000)); },
                               0xFFFF0000, 0x00000000},
                      DrawCase{"ColorKeyKeepsOtherColors",
                               [](GdipImageAttributes& a) { EXPECT_TRUE(a.SetColorKey(0xFFFF0000, 0xFFFF0000)); },
                               0xFF00FF00, 0xFF00FF00},
                      DrawCase{"ClearedColorKey",
                               [](GdipImageAttributes& a) {
                                 // The key's own result is not checked; only the clear is.
                                 a.SetColorKey(0xFFFF0000, 0xFFFF0000);
                                 EXPECT_TRUE(a.ClearColorKey());
                               },
                               0xFFFF0000, 0xFFFF0000},
                      DrawCase{"RemapTable",
                               [](GdipImageAttributes& a) {
                                 // A single pair maps opaque red to opaque blue. Colours missing
                                 // from the table are drawn as they are.
                                 EXPECT_TRUE(a.SetRemapTable({{0xFFFF0000, 0xFF0000FF}}));
                               },
                               0xFFFF0000, 0xFF0000FF},
                      DrawCase{"ClearedRemapTable",
                               [](GdipImageAttributes& a) {
                                 // Sets the table only so that the clear below has something to
                                 // remove.
                                 a.SetRemapTable({{0xFFFF0000, 0xFF0000FF}});
                                 EXPECT_TRUE(a.ClearRemapTable());
                               },
                               0xFFFF0000, 0xFFFF0000},
                      DrawCase{"ResetDropsTheMatrix",
                               [](GdipImageAttributes& a) {
                                 // Without the reset this matrix would turn the red source blue,
                                 // so red coming back shows the matrix is gone.
                                 a.SetColorMatrixFrom(SwapRedAndBlue());
                                 EXPECT_TRUE(a.Reset());
                               },
                               0xFFFF0000, 0xFFFF0000}),
    [](const auto& test) { return std::string(test.param.name); });

// Null attributes on the platform mean no adjustment, so a wrapper that was never created draws
// the colour unchanged.
TEST(ImageAttributesDrawTest, AWrapperNeverCreatedDrawsWithoutAdjustment) {
  const GdipImageAttributes never;
  // A wrapper that was never created holds no handle and reports itself invalid.
  EXPECT_EQ(never.GetHandle(), nullptr);
  EXPECT_FALSE(never.IsValid());
  EXPECT_EQ(DrawThrough(never, 0xFF336699), 0xFF336699u);
}

// Every operation on a wrapper that holds nothing reaches the platform with
// 0 and reports what it answers.
struct OperationCase {
  const char* name;
  // Returns the wrapper's bool result; the tests read the status separately through LastStatus.
  std::function<bool(GdipImageAttributes&)> run;
};

// One call per operation, with arguments a created object accepts, for example a colour key whose
// low colour 0xFF000000 is not above its high colour 0xFF101010. Each entry runs in both
// OperationTest cases.
const OperationCase kOperations[] = {
    {"SetToIdentity", [](GdipImageAttributes& a) { return a.SetToIdentity(); }},
    {"Reset", [](GdipImageAttributes& a) { return a.Reset(); }},
    {"SetThreshold", [](GdipImageAttributes& a) { return a.SetThreshold(0.5f); }},
    {"ClearThreshold", [](GdipImageAttributes& a) { return a.ClearThreshold(); }},
    {"SetNoOp", [](GdipImageAttributes& a) { return a.SetNoOp(); }},
    {"ClearNoOp", [](GdipImageAttributes& a) { return a.ClearNoOp(); }},
    {"SetGamma", [](GdipImageAttributes& a) { return a.SetGamma(2.2f); }},
    {"ClearGamma", [](GdipImageAttributes& a) { return a.ClearGamma(); }},
    {"SetColorKey", [](GdipImageAttributes& a) { return a.SetColorKey(0xFF000000, 0xFF101010); }},
    {"ClearColorKey", [](GdipImageAttributes& a) { return a.ClearColorKey(); }},
    {"SetRemapTable",
     [](GdipImageAttributes& a) {
       // A single remap pair; the values do not need to be real colours.
       return a.SetRemapTable({{1, 2}});
     }},
    {"ClearRemapTable", [](GdipImageAttributes& a) { return a.ClearRemapTable(); }},
    {"SetWrapMode", [](GdipImageAttributes& a) { return a.SetWrapMode(win::WrapModeTile, 0); }},
    {"SetColorMatrix", [](GdipImageAttributes& a) { return a.SetColorMatrixFrom(GdipColorMatrix::Identity()); }},
    {"ClearColorMatrix", [](GdipImageAttributes& a) { return a.ClearColorMatrix(); }},
    {"SetOutputChannel", [](GdipImageAttributes& a) { return a.SetOutputChannel(1); }},
    {"ClearOutputChannel", [](GdipImageAttributes& a) { return a.ClearOutputChannel(); }},
    {"ClearOutputChannelColorProfile", [](GdipImageAttributes& a) { return a.ClearOutputChannelColorProfile(); }},
};

class OperationTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(OperationTest, OnAnEmptyWrapperFailsWithInvalidParameter) {
  GdipImageAttributes empty;
  // Setting the status to Ok first means an InvalidParameter afterwards can only come from this
  // operation, not from an earlier test.
  RecordStatus(win::Ok);
  // The wrapper holds nothing, so the platform gets a 0 handle and refuses it.
  EXPECT_FALSE(GetParam().run(empty));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
}

TEST_P(OperationTest, OnACreatedObjectSucceeds) {
  GdipImageAttributes attributes;
  ASSERT_TRUE(attributes.Create());
  // WrongState is a status none of these calls produce on success, so reading Ok afterwards shows
  // the wrapper recorded its own answer.
  RecordStatus(win::WrongState);
  EXPECT_TRUE(GetParam().run(attributes));
  EXPECT_EQ(LastStatus(), win::Ok);
}

INSTANTIATE_TEST_SUITE_P(Operations, OperationTest, ::testing::ValuesIn(kOperations),
                         [](const auto& test) { return std::string(test.param.name); });

// Arguments the platform turns down, with the status it answers; the
// wrapper reports each as it comes.
struct RejectedCase {
  const char* name;
  std::function<bool(GdipImageAttributes&)> run;
  // The exact status the platform answers for this argument, as the wrapper reports it.
  win::GpStatus status;
};

class RejectedArgumentTest : public ImageAttributesTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(RejectedArgumentTest, FailsWithThePlatformsStatus) {
  // Same pre-set as in OperationTest: a status left over from earlier cannot pass for the expected
  // one.
  RecordStatus(win::WrongState);
  EXPECT_FALSE(GetParam().run(attributes));
  EXPECT_EQ(LastStatus(), GetParam().status);
}

// Gamma must be above zero, a colour key's low colour must not be above its high colour, and
// channels and adjust types outside the platform's range are refused. The short and long matrix
// cases are refused by the wrapper itself, so they report InvalidParameter without reaching the
// platform.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RejectedArgumentTest,
    ::testing::Values(
        // An empty table still reaches the platform, which turns it down.
        RejectedCase{"EmptyRemapTable", [](GdipImageAttributes& a) { return a.SetRemapTable({}); },
                     win::InvalidParameter},
        RejectedCase{"GammaZero", [](GdipImageAttributes& a) { return a.SetGamma(0.0f); }, win::InvalidParameter},
        RejectedCase{"NegativeGamma", [](GdipImageAttributes& a) { return a.SetGamma(-1.0f); }, win::InvalidParameter},
        RejectedCase{"ColorKeyLowAboveHigh", [](GdipImageAttributes& a) { return a.SetColorKey(0xFFFFFFFF, 0); },
                     win::InvalidParameter},
        RejectedCase{"AltGreyWithoutGreyMatrix",
                     [](GdipImageAttributes& a) { return a.SetColorMatrix(std::vector<float>(25, 0.0f), {}, 2); },
                     win::InvalidParameter},
        RejectedCase{"UnknownChannel", [](GdipImageAttributes& a) { return a.SetOutputChannel(4); },
                     win::InvalidParameter},
        RejectedCase{"UnknownAdjustType", [](GdipImageAttributes& a) { return a.SetToIdentity(5); },
                     win::InvalidParameter},
        // Checked by us: the platform would read 25 values.
        RejectedCase{"ShortColorMatrix",
                     [](GdipImageAttributes& a) { return a.SetColorMatrix(std::vector<float>(24, 1.0f)); },
                     win::InvalidParameter},
        RejectedCase{"LongGreyMatrix",
                     [](GdipImageAttributes& a) {
                       // Exactly 25 values are asked for in each matrix, so 26 grey values are
                       // refused just as 24 colour values are.
                       return a.SetColorMatrix(std::vector<float>(25, 1.0f), std::vector<float>(26, 1.0f), 2);
                     },
                     win::InvalidParameter},
        // libgdiplus answers OutOfMemory for a profile it cannot open.
        RejectedCase{"MissingColorProfile",
                     [](GdipImageAttributes& a) { return a.SetOutputChannelColorProfile("no-such-profile.icc"); },
                     win::OutOfMemory},
        // The palette needs a type other than the default.
        RejectedCase{"PaletteOfTheDefaultType",
                     [](GdipImageAttributes& a) {
                       // A one-entry palette; the adjust type below is the only thing that makes
                       // the call fail.
                       PaletteRecord palette{0, 1, {0xFF000000}};
                       // With no type given, the default type is used, which the platform refuses
                       // for a palette.
                       return a.GetAdjustedPalette(palette);
                     },
                     win::InvalidParameter}),
    [](const auto& test) { return std::string(test.param.name); });

// Contrasts with AltGreyWithoutGreyMatrix: 25 colour values with no grey list are accepted when no
// grey flag is passed.
TEST_F(ImageAttributesTest, AFullColorMatrixIsTakenWithoutAGreyMatrix) {
  EXPECT_TRUE(attributes.SetColorMatrix(std::vector<float>(25, 1.0f)));
}

TEST_F(ImageAttributesTest, AProfileNameIsAnsiText) {
  // A name with non-ASCII characters, so any wrong conversion between UTF-8 and the ANSI code page
  // would show up.
  const std::string utf8Name = ::testing::TempDir() + "输出配置.icc";
  // The file only needs to exist; its few bytes are not a real profile.
  std::ofstream(utf8Name) << "profile";
  // The name is converted to ANSI text before it is handed over, and the call succeeds for the
  // file written under its UTF-8 name.
  EXPECT_TRUE(attributes.SetOutputChannelColorProfile(win::AnsiText(utf8Name)));
  EXPECT_TRUE(attributes.ClearOutputChannelColorProfile());
  // The file is removed even if the EXPECTs above failed, since EXPECT does not end the test.
  std::remove(utf8Name.c_str());
}

// libgdiplus does not adjust palettes: it answers NotImplemented, and the
// record comes back with all its entries as they were.
TEST_F(ImageAttributesTest, AdjustedPaletteKeepsAllItsEntries) {
  // Sets the remap table for the bitmap type, the same type the palette is then adjusted for
  // below.
  ASSERT_TRUE(attributes.SetRemapTable({{0xFF000003, 0xFF0000FF}}, GdipImageAttributes::AdjustBitmap));
  PaletteRecord palette{0, 16, {}};
  // The entries are 0xFF000000 to 0xFF00000F. Entry 3 is the remapped colour, so it would turn
  // blue if palettes were adjusted.
  for (win::ARGB i = 0; i < 16; ++i) palette.Entries.push_back(0xFF000000 | i);
  const PaletteRecord before = palette;
  // Fails with NotImplemented from the platform, and the record must be left as it was.
  EXPECT_FALSE(attributes.GetAdjustedPalette(palette, GdipImageAttributes::AdjustBitmap));
  EXPECT_EQ(LastStatus(), win::NotImplemented);
  EXPECT_EQ(palette.Count, 16u);
  EXPECT_EQ(palette.Entries, before.Entries);
}

TEST(ImageAttributesReadTest, AFailingPaletteReadReportsAndLeavesTheRecord) {
  GdipImageAttributes empty;
  // A record with two entries, so the test can see they survive the failing read.
  PaletteRecord palette{1, 2, {0xFF111111, 0xFF222222}};
  // The handle is null, so the platform refuses the call before it writes anything.
  EXPECT_FALSE(empty.GetAdjustedPalette(palette));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(palette.Entries, (std::vector<win::ARGB>{0xFF111111, 0xFF222222}));
}

TEST_F(ImageAttributesTest, CloneGivesAnIndependentCopyOfTheAdjustments) {
  // The source carries the adjustment that its clone should inherit.
  attributes.SetOpacity(128);
  GdipImageAttributes copy;
  // The copy starts empty and the clone gives it a handle of its own.
  ASSERT_TRUE(attributes.Clone(copy));
  EXPECT_NE(copy.GetHandle(), nullptr);
  EXPECT_NE(copy.GetHandle(), attributes.GetHandle());
  // The copy draws at half opacity, so the adjustments went with the handle.
  ExpectColorNear(DrawThrough(copy, 0xFFFF0000), 0x80FF0000, 1);
  // Replacing a full target: the target takes the new copy, the source stays.
  attributes.ClearColorMatrix(GdipImageAttributes::AdjustBitmap);
  // This time the target already holds a handle, and the clone replaces it.
  ASSERT_TRUE(attributes.Clone(copy));
  // Unchanged red shows the copy holds the cleared state, not its old half-opacity object.
  EXPECT_EQ(DrawThrough(copy, 0xFFFF0000), 0xFFFF0000u);
  // Cloning does not touch the source's own handle.
  EXPECT_TRUE(attributes.IsValid());
}

TEST_F(ImageAttributesTest, CloneIntoItselfKeepsAWorkingCopy) {
  attributes.SetOpacity(128);
  // Source and target are the same wrapper; the test checks only that the handle it ends with
  // still works and keeps the opacity.
  ASSERT_TRUE(attributes.Clone(attributes));
  EXPECT_TRUE(attributes.IsValid());
  // Half opacity survives, so the object the wrapper ends up holding carries the adjustments.
  ExpectColorNear(DrawThrough(attributes, 0xFFFF0000), 0x80FF0000, 1);
}

TEST_F(ImageAttributesTest, CloneOfAnEmptyWrapperLeavesTheTargetAlone) {
  GdipImageAttributes empty;
  // The handle is saved so the test can show it survives the failed clone.
  const GdipHandle held = attributes.GetHandle();
  EXPECT_FALSE(empty.Clone(attributes));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  // The failed clone neither released nor replaced the target's object.
  EXPECT_EQ(attributes.GetHandle(), held);
}

TEST_F(ImageAttributesTest, DisposeEmptiesAndASecondDisposeIsFalse) {
  // The first dispose releases the created object and reports true.
  EXPECT_TRUE(attributes.Dispose());
  EXPECT_FALSE(attributes.IsValid());
  // The status is pre-set so the test can show that the second dispose records nothing.
  RecordStatus(win::WrongState);
  EXPECT_FALSE(attributes.Dispose());
  // The status is still the pre-set value, so the empty wrapper did not call the platform.
  EXPECT_EQ(LastStatus(), win::WrongState);
  // A disposed wrapper can be created again.
  EXPECT_TRUE(attributes.Create());
  EXPECT_TRUE(attributes.Create());  // replaces, after disposing the first
  EXPECT_TRUE(attributes.IsValid());
}

}  // namespace
}  // namespace lumbrix
