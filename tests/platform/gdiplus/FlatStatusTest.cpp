// Exact statuses of the image, bitmap and image-attribute calls, and what
// they leave in their out-parameters when they fail. Where libgdiplus answers
// differently from Windows, the case says so and docs/platform-gaps.md lists
// it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace win {
namespace {

// Every case's out-parameter starts as this value, and the parameterized test compares it back
// afterwards; kBitmapSentinel is the same bit pattern as a GpBitmap*, for cases that keep their
// own pointer slot inside the lambda.
constexpr UINT kSentinel = 0xDEADBEEF;
GpBitmap* const kBitmapSentinel = reinterpret_cast<GpBitmap*>(0xDEADBEEF);

// The objects the cases work on: a 4 x 4 ARGB bitmap and an image
// attributes object, made once after start-up.
struct Objects {
  // GdiplusStartup runs first because both create calls need the library started; stride 0 with a
  // null scan0 leaves the allocation of the 4 x 4 pixels to the create call.
  Objects() {
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    GdiplusStartup(&token, &input, nullptr);
    GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, bitmap.put());
    GdipCreateImageAttributes(attributes.put());
  }
  UniqueGpBitmap bitmap;
  UniqueGpImageAttributes attributes;
};
// The function-local static builds the objects on the first call, whichever test makes it, and
// keeps them until the process ends; tests call The() before anything else so start-up has
// happened even for cases that never touch Bitmap() or Attributes(), such as WidthOfNoImage.
Objects& The() {
  static Objects objects;
  return objects;
}
// The same bitmap and attributes serve every case, so a case that disposed or altered them would
// change what later cases see.
GpBitmap* Bitmap() { return The().bitmap.get(); }
GpImageAttributes* Attributes() { return The().attributes.get(); }

// The matrix is value-initialized to zeros and then 1 is put in the five diagonal cells, m[0][0]
// to m[4][4], giving the identity; cases use it when only another argument is meant to be wrong.
ColorMatrix Identity() {
  ColorMatrix m{};
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  return m;
}

// One call, the status it answers, and whether its out-parameter (set to a
// sentinel first) is still the sentinel afterwards.
struct StatusCase {
  // The INSTANTIATE name generators take the test name from here, so within a suite it must be
  // unique and use only letters, digits and underscores.
  std::string name;
  // Receives the test's UINT slot by reference; calls whose out-parameter has another type
  // reinterpret its address, and calls with no out-parameter ignore it.
  std::function<GpStatus(UINT& out)> call;
  GpStatus expected;
  // Only BmpEncoderParameters sets this to false.
  bool outKept = true;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const StatusCase& c) { return os << c.name; }

class FlatStatus : public ::testing::TestWithParam<StatusCase> {};

// For each case the slot is set to kSentinel, the status must equal the expected one, and when
// outKept holds the slot must still read kSentinel; e.g. WidthOfNoImage must answer
// InvalidParameter and leave 0xDEADBEEF in place.
TEST_P(FlatStatus, AnswersExactlyAndKeepsTheOutParameter) {
  The();
  const StatusCase& c = GetParam();
  UINT out = kSentinel;
  EXPECT_EQ(c.call(out), c.expected);
  if (c.outKept) {
    EXPECT_EQ(out, kSentinel);
  }
}

// The image calls take a GpImage*, so the shared bitmap reaches them through this accessor.
GpImage* Image() { return Bitmap(); }
// Both view the four-byte UINT slot as the type the call writes, ARGB for pixels and REAL for
// resolutions, so the sentinel comparison reads back the same bytes.
ARGB* AsArgb(UINT& out) { return reinterpret_cast<ARGB*>(&out); }
REAL* AsReal(UINT& out) { return reinterpret_cast<REAL*>(&out); }

// The encoder parameter category that says how a save of several frames
// goes on.
constexpr GUID kSaveFlag{0x292266fc, 0xac40, 0x47bf, {0x8c, 0xfc, 0xa8, 0x5b, 0x89, 0xa6, 0x55, 0xde}};

// Null images and null out-pointers are expected to give InvalidParameter; the later cases pin the
// particular statuses of calls on the valid 4 x 4 bitmap.
const StatusCase kImageCases[] = {
    {"WidthOfNoImage", [](UINT& o) { return GdipGetImageWidth(nullptr, &o); }, InvalidParameter},
    {"WidthIntoNowhere", [](UINT&) { return GdipGetImageWidth(Image(), nullptr); }, InvalidParameter},
    {"HeightOfNoImage", [](UINT& o) { return GdipGetImageHeight(nullptr, &o); }, InvalidParameter},
    {"FlagsOfNoImage", [](UINT& o) { return GdipGetImageFlags(nullptr, &o); }, InvalidParameter},
    {"TypeOfNoImage", [](UINT& o) { return GdipGetImageType(nullptr, reinterpret_cast<ImageType*>(&o)); },
     InvalidParameter},
    {"PixelFormatOfNoImage",
     [](UINT& o) { return GdipGetImagePixelFormat(nullptr, reinterpret_cast<PixelFormat*>(&o)); }, InvalidParameter},
    {"ResolutionOfNoImage", [](UINT& o) { return GdipGetImageHorizontalResolution(nullptr, AsReal(o)); },
     InvalidParameter},
    {"PropertyCountOfNoImage", [](UINT& o) { return GdipGetPropertyCount(nullptr, &o); }, InvalidParameter},
    {"FrameDimensionsOfNoImage", [](UINT& o) { return GdipImageGetFrameDimensionsCount(nullptr, &o); },
     InvalidParameter},
    {"DisposeNoImage", [](UINT&) { return GdipDisposeImage(nullptr); }, InvalidParameter},
    {"RotateNoImage", [](UINT&) { return GdipImageRotateFlip(nullptr, Rotate90FlipNone); }, InvalidParameter},
    // A still bitmap has one page and no time frames.
    {"TimeFramesOfAStillBitmap", [](UINT& o) { return GdipImageGetFrameCount(Image(), &FrameDimensionTime, &o); },
     Win32Error},
    {"SecondPageOfAStillBitmap", [](UINT&) { return GdipImageSelectActiveFrame(Image(), &FrameDimensionPage, 1); },
     Win32Error},
    {"AbsentPropertySize", [](UINT& o) { return GdipGetPropertyItemSize(Image(), PropertyTagFrameDelay, &o); },
     PropertyNotFound},
    {"RemoveAbsentProperty", [](UINT&) { return GdipRemovePropertyItem(Image(), PropertyTagFrameDelay); },
     GenericError},
    {"SetPropertyOnAMemoryBitmap",
     [](UINT&) {
       WORD value = 1;
       // The item's length is sizeof value, 2 bytes, and its value points at the local WORD, so
       // the item describes exactly that storage.
       const PropertyItem item{0x0320, sizeof value, 3, &value};
       return GdipSetPropertyItem(Image(), &item);
     },
     PropertyNotSupported},
    {"SaveAddWithoutParameters", [](UINT&) { return GdipSaveAdd(Image(), nullptr); }, InvalidParameter},
    // libgdiplus saves no image of several frames.
    {"SaveAddAFrame",
     [](UINT&) {
       ULONG flush = 18;  // EncoderValueFlush
       // One parameter of the kSaveFlag category carrying a single Long value, which points at
       // flush above.
       const EncoderParameters parameters{1, {{kSaveFlag, 1, EncoderParameterValueTypeLong, &flush}}};
       return GdipSaveAdd(Image(), &parameters);
     },
     NotImplemented},
    {"SaveAddAnImage",
     [](UINT&) {
       ULONG next = 23;  // EncoderValueFrameDimensionPage
       const EncoderParameters parameters{1, {{kSaveFlag, 1, EncoderParameterValueTypeLong, &next}}};
       // The shared bitmap is both the target and the image added to it.
       return GdipSaveAddImage(Image(), Image(), &parameters);
     },
     NotImplemented},
    {"GraphicsOfAnIndexedBitmap",
     [](UINT& o) {
       // A separate indexed bitmap is made inside the call so the shared 32bpp ARGB bitmap stays
       // untouched; its handle releases it when the lambda returns, after the status is taken.
       UniqueGpBitmap indexed;
       GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat8bppIndexed, nullptr, indexed.put());
       // Any graphics pointer would be written at the UINT slot's address; outKept makes the case
       // require the slot to still hold the sentinel after the OutOfMemory answer.
       return GdipGetImageGraphicsContext(indexed.get(), reinterpret_cast<GpGraphics**>(&o));
     },
     OutOfMemory},
};
// The generator turns each name into the test's last part, e.g.
// Images/FlatStatus.AnswersExactlyAndKeepsTheOutParameter/WidthOfNoImage.
INSTANTIATE_TEST_SUITE_P(Images, FlatStatus, ::testing::ValuesIn(kImageCases),
                         [](const auto& each) { return each.param.name; });

// The shared bitmap is 4 x 4, so valid coordinates run 0 to 3: x = 4 is one past the last column,
// x = -1 one before the first, and SetPixelOutside uses y = 4.
const StatusCase kBitmapCases[] = {
    {"PixelRightOfTheEdge", [](UINT& o) { return GdipBitmapGetPixel(Bitmap(), 4, 0, AsArgb(o)); }, InvalidParameter},
    {"PixelLeftOfTheEdge", [](UINT& o) { return GdipBitmapGetPixel(Bitmap(), -1, 0, AsArgb(o)); }, InvalidParameter},
    {"PixelOfNoBitmap", [](UINT& o) { return GdipBitmapGetPixel(nullptr, 0, 0, AsArgb(o)); }, InvalidParameter},
    {"SetPixelOutside", [](UINT&) { return GdipBitmapSetPixel(Bitmap(), 0, 4, 0); }, InvalidParameter},
    {"ZeroResolution", [](UINT&) { return GdipBitmapSetResolution(Bitmap(), 0, 96); }, InvalidParameter},
    {"ZeroWidth",
     [](UINT& o) {
       return GdipCreateBitmapFromScan0(0, 4, 0, PixelFormat32bppARGB, nullptr, reinterpret_cast<GpBitmap**>(&o));
     },
     InvalidParameter},
    {"AreaPastTheEdge",
     [](UINT&) {
       // The clone slot starts as kBitmapSentinel; if the call writes it, the lambda answers
       // GenericError, which never matches the expected InvalidParameter, so a failing call that
       // still hands out a clone fails the case.
       GpBitmap* clone = kBitmapSentinel;
       // The area starts at (2, 2) and is 4 x 4, so it reaches (6, 6), two pixels past each edge
       // of the 4 x 4 source.
       const GpStatus status = GdipCloneBitmapAreaI(2, 2, 4, 4, PixelFormat32bppARGB, Bitmap(), &clone);
       return clone == kBitmapSentinel ? status : GenericError;
     },
     InvalidParameter},
    {"BitmapFromNoGraphics",
     [](UINT&) {
       // Same check as AreaPastTheEdge: a null graphics must give InvalidParameter and leave made
       // untouched.
       GpBitmap* made = kBitmapSentinel;
       const GpStatus status = GdipCreateBitmapFromGraphics(2, 2, nullptr, &made);
       return made == kBitmapSentinel ? status : GenericError;
     },
     InvalidParameter},
    // libgdiplus offers no effects; the platform answers for them.
    {"EffectOnABitmap",
     [](UINT&) {
       // The effect pointer is non-null, unlike NoEffect; here the answer is NotImplemented, while
       // a null bitmap or a null effect answer InvalidParameter, so the argument checks come
       // before the missing effect support.
       return GdipBitmapApplyEffect(Bitmap(), reinterpret_cast<CGpEffect*>(0x1), nullptr, FALSE, nullptr, nullptr);
     },
     NotImplemented},
    {"EffectOnNoBitmap",
     [](UINT&) {
       return GdipBitmapApplyEffect(nullptr, reinterpret_cast<CGpEffect*>(0x1), nullptr, FALSE, nullptr, nullptr);
     },
     InvalidParameter},
    {"NoEffect", [](UINT&) { return GdipBitmapApplyEffect(Bitmap(), nullptr, nullptr, FALSE, nullptr, nullptr); },
     InvalidParameter},
};
INSTANTIATE_TEST_SUITE_P(Bitmaps, FlatStatus, ::testing::ValuesIn(kBitmapCases),
                         [](const auto& each) { return each.param.name; });

// Null attributes and out-pointers expect InvalidParameter; MatrixCleared and RemapTableCleared
// show that disabling an adjustment with FALSE needs no table, while enabling one with a missing
// or empty table is refused.
const StatusCase kAttributeCases[] = {
    {"CreateIntoNowhere", [](UINT&) { return GdipCreateImageAttributes(nullptr); }, InvalidParameter},
    {"DisposeNothing", [](UINT&) { return GdipDisposeImageAttributes(nullptr); }, InvalidParameter},
    {"CloneNothing",
     [](UINT& o) { return GdipCloneImageAttributes(nullptr, reinterpret_cast<GpImageAttributes**>(&o)); },
     InvalidParameter},
    {"IdentityOnNothing", [](UINT&) { return GdipSetImageAttributesToIdentity(nullptr, ColorAdjustTypeDefault); },
     InvalidParameter},
    {"MatrixMissing",
     [](UINT&) {
       // Enabling with TRUE and a null matrix is refused; the same call with FALSE below answers
       // Ok.
       return GdipSetImageAttributesColorMatrix(Attributes(), ColorAdjustTypeDefault, TRUE, nullptr, nullptr,
                                                ColorMatrixFlagsDefault);
     },
     InvalidParameter},
    {"MatrixCleared",
     [](UINT&) {
       return GdipSetImageAttributesColorMatrix(Attributes(), ColorAdjustTypeDefault, FALSE, nullptr, nullptr,
                                                ColorMatrixFlagsDefault);
     },
     Ok},
    {"AltGrayWithoutAGrayMatrix",
     [](UINT&) {
       // AltGray asks for the gray matrix as well, which is null here.
       const ColorMatrix m = Identity();
       return GdipSetImageAttributesColorMatrix(Attributes(), ColorAdjustTypeDefault, TRUE, &m, nullptr,
                                                ColorMatrixFlagsAltGray);
     },
     InvalidParameter},
    {"MatrixFlagsOutOfRange",
     [](UINT&) {
       const ColorMatrix m = Identity();
       // With an otherwise valid identity matrix, only the flags value cast from 3 can cause the
       // refusal.
       return GdipSetImageAttributesColorMatrix(Attributes(), ColorAdjustTypeDefault, TRUE, &m, nullptr,
                                                ColorMatrixFlags(3));
     },
     InvalidParameter},
    {"MatrixForTheCountType",
     [](UINT&) {
       const ColorMatrix m = Identity();
       // ColorAdjustTypeCount counts the adjust types rather than naming one, so it is refused as
       // a target.
       return GdipSetImageAttributesColorMatrix(Attributes(), ColorAdjustTypeCount, TRUE, &m, nullptr,
                                                ColorMatrixFlagsDefault);
     },
     InvalidParameter},
    {"ZeroGamma", [](UINT&) { return GdipSetImageAttributesGamma(Attributes(), ColorAdjustTypeDefault, TRUE, 0.0f); },
     InvalidParameter},
    {"EmptyRemapTable",
     [](UINT&) {
       // A map is supplied but the count is 0; with TRUE that is refused, whereas
       // RemapTableCleared passes FALSE, 0 and nullptr and gets Ok.
       const ColorMap map{1, 2};
       return GdipSetImageAttributesRemapTable(Attributes(), ColorAdjustTypeDefault, TRUE, 0, &map);
     },
     InvalidParameter},
    {"RemapTableCleared",
     [](UINT&) { return GdipSetImageAttributesRemapTable(Attributes(), ColorAdjustTypeDefault, FALSE, 0, nullptr); },
     Ok},
    {"ProfileThatDoesNotExist",
     [](UINT&) {
       // A profile name that names no file answers OutOfMemory, not a file status.
       return GdipSetImageAttributesOutputChannelColorProfile(Attributes(), ColorAdjustTypeDefault, TRUE,
                                                              u"no-such-profile.icc");
     },
     OutOfMemory},
    // libgdiplus has the call but not the adjustment.
    {"AdjustedPalette",
     [](UINT&) {
       // ColorPalette holds one entry inline, so the 15 ARGB after it give room for the 16 entries
       // its Count of 16 declares; only Entries[0] is set, the rest are zero.
       struct {
         ColorPalette palette;
         ARGB more[15];
       } sixteen{{0, 16, {0xFF102030u}}, {}};
       const GpStatus status =
           GdipGetImageAttributesAdjustedPalette(Attributes(), &sixteen.palette, ColorAdjustTypeBitmap);
       // If the call changes the first entry, the lambda answers GenericError, so NotImplemented
       // must come with the palette left as it was.
       return sixteen.palette.Entries[0] == 0xFF102030u ? status : GenericError;
     },
     NotImplemented},
    {"AdjustedPaletteOfTheDefaultType",
     [](UINT&) {
       // One entry is enough because the default adjust type is refused.
       ColorPalette palette{0, 1, {0xFF000000u}};
       return GdipGetImageAttributesAdjustedPalette(Attributes(), &palette, ColorAdjustTypeDefault);
     },
     InvalidParameter},
    {"ColorKeysUpsideDown",
     [](UINT&) { return GdipSetImageAttributesColorKeys(Attributes(), ColorAdjustTypeBitmap, TRUE, 5, 1); },
     InvalidParameter},
    {"AdjustedPaletteIntoNowhere",
     [](UINT&) { return GdipGetImageAttributesAdjustedPalette(Attributes(), nullptr, ColorAdjustTypeBitmap); },
     InvalidParameter},
};
INSTANTIATE_TEST_SUITE_P(ImageAttributes, FlatStatus, ::testing::ValuesIn(kAttributeCases),
                         [](const auto& each) { return each.param.name; });

const CLSID kNoEncoder{};

// A missing file answers OutOfMemory through GdipLoadImageFromFile but InvalidParameter through
// GdipCreateBitmapFromFile.
const StatusCase kCodecCases[] = {
    {"SaveWithAnUnknownEncoder",
     [](UINT&) {
       // The stream grows its own block from a null HGLOBAL and frees it on Release because of
       // TRUE; the status is kept first so Release runs whatever the save returned.
       IStream* stream = nullptr;
       CreateStreamOnHGlobal(nullptr, TRUE, &stream);
       const GpStatus status = GdipSaveImageToStream(Image(), stream, &kNoEncoder, nullptr);
       stream->Release();
       return status;
     },
     UnknownImageFormat},
    {"SaveToNoStream", [](UINT&) { return GdipSaveImageToStream(Image(), nullptr, &PngEncoderClsid, nullptr); },
     InvalidParameter},
    {"LoadAMissingFile",
     [](UINT& o) { return GdipLoadImageFromFile(u"no-such-file.png", reinterpret_cast<GpImage**>(&o)); }, OutOfMemory},
    {"BitmapFromAMissingFile",
     [](UINT& o) { return GdipCreateBitmapFromFile(u"no-such-file.png", reinterpret_cast<GpBitmap**>(&o)); },
     InvalidParameter},
    // The BMP encoder has no parameters to list; the size is set to 0.
    {"BmpEncoderParameters",
     [](UINT& o) {
       const CLSID bmp{0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
       // The size lands in the UINT slot even though the call answers NotImplemented, which is why
       // this case passes outKept as false.
       return GdipGetEncoderParameterListSize(Image(), &bmp, &o);
     },
     NotImplemented, /*outKept=*/false},
    {"EncoderCountIntoNowhere", [](UINT& o) { return GdipGetImageEncodersSize(nullptr, &o); }, InvalidParameter},
};
INSTANTIATE_TEST_SUITE_P(Codecs, FlatStatus, ::testing::ValuesIn(kCodecCases),
                         [](const auto& each) { return each.param.name; });

// A call declared in the flat list is libgdiplus's own entry point, with no
// forwarder of ours in between; a bridged call is ours.
TEST(FlatCalls, PassThroughsAreLibgdiplusOwnEntryPoints) {
  // The lambda casts a function pointer to void* so it can be compared with dlsym's result;
  // RTLD_DEFAULT makes dlsym search the process's global symbols in the default lookup order.
  const auto address = [](auto function) { return reinterpret_cast<void*>(function); };
  EXPECT_EQ(address(&GdipGetImageWidth), dlsym(RTLD_DEFAULT, "GdipGetImageWidth"));
  EXPECT_EQ(address(&GdipSetImageAttributesColorMatrix), dlsym(RTLD_DEFAULT, "GdipSetImageAttributesColorMatrix"));
  EXPECT_EQ(address(&GdipAddPathArc), dlsym(RTLD_DEFAULT, "GdipAddPathArc"));
  // The inverse check: for a bridged call, the address taken here and the one found by name must
  // differ.
  EXPECT_NE(address(&GdipCreateFromHDC), dlsym(RTLD_DEFAULT, "GdipCreateFromHDC"));
}

TEST(FlatCalls, EncodersListTheFiveFormatsWithTheirRecordsOnly) {
  The();
  // Both start at kSentinel, so the Ok status counts only along with values actually written.
  UINT count = kSentinel, size = kSentinel;
  ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
  EXPECT_EQ(count, 5u);
  // The platform counts the codec names into the size; libgdiplus keeps them
  // elsewhere and counts the records only.
  EXPECT_EQ(size, count * sizeof(ImageCodecInfo));
  // One record per encoder; the buffer size passed below is exactly the size reported, count *
  // sizeof(ImageCodecInfo).
  std::vector<ImageCodecInfo> codecs(count);
  ASSERT_EQ(GdipGetImageEncoders(count, size, codecs.data()), Ok);
  bool png = false;
  // Only the PNG encoder is looked for, by CLSID; the other four are not named.
  for (const ImageCodecInfo& codec : codecs) png = png || codec.Clsid == PngEncoderClsid;
  EXPECT_TRUE(png);
  // One byte less than the reported size is refused with GenericError, so the size given must
  // cover every record.
  EXPECT_EQ(GdipGetImageEncoders(count, size - 1, codecs.data()), GenericError);
}

TEST(FlatCalls, AMemoryBitmapDescribesItself) {
  The();
  UINT flags = kSentinel;
  ASSERT_EQ(GdipGetImageFlags(Image(), &flags), Ok);
  EXPECT_EQ(flags, 0x2u);  // has alpha
  ImageType type = ImageTypeUnknown;
  ASSERT_EQ(GdipGetImageType(Image(), &type), Ok);
  EXPECT_EQ(type, ImageTypeBitmap);
  GUID format{};
  ASSERT_EQ(GdipGetImageRawFormat(Image(), &format), Ok);
  EXPECT_EQ(format.Data1, 0xB96B3CAAu);  // the memory bitmap format
  UINT dimensions = kSentinel;
  ASSERT_EQ(GdipImageGetFrameDimensionsCount(Image(), &dimensions), Ok);
  // ASSERT rather than EXPECT because the list call below asks for exactly one dimension.
  ASSERT_EQ(dimensions, 1u);
  GUID dimension{};
  ASSERT_EQ(GdipImageGetFrameDimensionsList(Image(), &dimension, 1), Ok);
  EXPECT_EQ(dimension, FrameDimensionPage);
  GpRectF bounds{};
  // unit starts as UnitWorld so the UnitPixel check shows the call wrote it.
  GpUnit unit = UnitWorld;
  ASSERT_EQ(GdipGetImageBounds(Image(), &bounds, &unit), Ok);
  EXPECT_EQ(bounds.Width, 4.0f);
  EXPECT_EQ(unit, UnitPixel);
}

}  // namespace
}  // namespace win
