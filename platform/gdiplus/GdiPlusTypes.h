// The types of the GDI+ flat calls, laid out as the platform lays them out
// (64-bit): opaque objects, statuses, enumerations and the records the calls
// read and write. libgdiplus uses the same layouts, except where the bridge
// says otherwise (BitmapData).
#pragma once

#include <cstddef>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/Stream.h"
#include "platform/user/User.h"

namespace win {

// Declares HPALETTE as a distinct handle type through the project's macro.
LUMBRIX_DECLARE_HANDLE(HPALETTE);

// Opaque objects. A kind of image or brush converts to the general one, as
// the platform's own declarations have it.
// The bases are complete (and empty) only so that the kinds can derive.
struct GpGraphics;
struct GpImage {};
struct GpBitmap : GpImage {};
struct GpMetafile : GpImage {};
struct GpCachedBitmap;
struct GpBrush {};
struct GpSolidFill : GpBrush {};
struct GpTexture : GpBrush {};
struct GpHatch : GpBrush {};
struct GpLineGradient : GpBrush {};
struct GpPathGradient : GpBrush {};
struct GpPen;
struct GpCustomLineCap {};
struct GpAdjustableArrowCap : GpCustomLineCap {};
struct GpPath;
struct GpPathIterator;
struct GpRegion;
struct GpMatrix;
struct GpImageAttributes;
struct GpFont;
struct GpFontFamily;
struct GpFontCollection;
struct GpStringFormat;
struct CGpEffect;

using REAL = float;
using ARGB = DWORD;
using PROPID = ULONG;
using PixelFormat = INT;
using GraphicsState = UINT;
using GraphicsContainer = UINT;

// Every flat call returns one of these values; only Ok (0) means success, so callers can test
// status != Ok, as the bridge does.
enum GpStatus : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21,
};

// With UnitWorld, lengths are in world coordinates, so a pen width given in it scales with the
// graphics transform.
enum GpUnit : int {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6
};
// Sets how a brush fills beyond its image or gradient: plain tiling, tiling mirrored along X,
// along Y or both, or clamping with nothing drawn beyond.
enum GpWrapMode : int {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4
};
// Sets how a new area meets the existing region or clip: Replace discards the old area, Exclude
// keeps the old parts outside the new area, and Complement keeps the new parts outside the old
// one.
enum CombineMode : int {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5
};
enum InterpolationMode : int {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7
};
// Flags combine with bitwise OR, so Read | Write gives 3 for read-write access.
enum ImageLockMode : UINT { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
// A five-point star drawn in one stroke has a hollow center under Alternate and a filled center
// under Winding.
enum GpFillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };
enum GpMatrixOrder : int { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum GpCoordinateSpace : int { CoordinateSpaceWorld = 0, CoordinateSpacePage = 1, CoordinateSpaceDevice = 2 };
enum GpFlushIntention : int { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
enum ImageType : int { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };
// Values 4 to 7 are the rotations 0 to 3 followed by a horizontal flip.
enum RotateFlipType : int {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7
};
enum ColorAdjustType : int {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
  ColorAdjustTypeCount = 5,
  ColorAdjustTypeAny = 6
};
enum ColorMatrixFlags : int { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ColorChannelFlags : int {
  ColorChannelFlagsC = 0,
  ColorChannelFlagsM = 1,
  ColorChannelFlagsY = 2,
  ColorChannelFlagsK = 3,
  ColorChannelFlagsLast = 4
};
enum EncoderParameterValueType : int {
  EncoderParameterValueTypeByte = 1,
  EncoderParameterValueTypeASCII = 2,
  EncoderParameterValueTypeShort = 3,
  EncoderParameterValueTypeLong = 4,
  EncoderParameterValueTypeRational = 5,
  EncoderParameterValueTypeLongRange = 6,
  EncoderParameterValueTypeUndefined = 7,
  EncoderParameterValueTypeRationalRange = 8
};
enum SmoothingMode : int {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4
};
enum CompositingMode : int { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum CompositingQuality : int {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4
};
enum PixelOffsetMode : int {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4
};
enum TextRenderingHint : int {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5
};
// Values from 0x10 upward are anchor caps; a pen reports LineCapCustom once a custom cap is set on
// it.
enum GpLineCap : int {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14,
  LineCapCustom = 0xff
};
// There is no value 1, so no square dash cap exists.
enum GpDashCap : int { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum GpLineJoin : int { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum GpDashStyle : int {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5
};
enum GpPenAlignment : int { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
// The values match GpBrushType by number, except PenTypeUnknown (-1), which has no brush
// counterpart.
enum GpPenType : int {
  PenTypeSolidColor = 0,
  PenTypeHatchFill = 1,
  PenTypeTextureFill = 2,
  PenTypePathGradient = 3,
  PenTypeLinearGradient = 4,
  PenTypeUnknown = -1
};
enum GpBrushType : int {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4
};
enum GpHatchStyle : int { HatchStyleHorizontal = 0, HatchStyleVertical = 1, HatchStyleMax = 52 };
enum WarpMode : int { WarpModePerspective = 0, WarpModeBilinear = 1 };

// These are passed as PixelFormat to the bitmap calls; the bridge wraps DC pixels as
// PixelFormat32bppPARGB, whose color channels are already multiplied by alpha.
inline constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
inline constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
inline constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;
inline constexpr PixelFormat PixelFormat48bppRGB = 0x0010300C;
inline constexpr PROPID PropertyTagFrameDelay = 0x5100;
inline constexpr PROPID PropertyTagLoopCount = 0x5101;

// With these defaults, version 1 is requested and the library runs its own background thread and
// loads external codecs.
struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
// Both hooks are filled only when SuppressBackgroundThread was TRUE, in which case the caller must
// run them itself.
struct GdiplusStartupOutput {
  void* NotificationHook;
  void* NotificationUnhook;
};

struct GpPoint {
  INT X, Y;
};
struct GpPointF {
  REAL X, Y;
};
struct GpSizeF {
  REAL Width, Height;
};
// Holds width and height rather than right and bottom, unlike RECT: RECT {10, 20, 30, 50} becomes
// GpRect {10, 20, 20, 30}.
struct GpRect {
  INT X, Y, Width, Height;
};
struct GpRectF {
  REAL X, Y, Width, Height;
};
using Rect = GpRect;
using RectF = GpRectF;
using PointF = GpPointF;

// Points and Types are parallel arrays of Count entries each.
struct GpPathData {
  INT Count;
  GpPointF* Points;
  BYTE* Types;
};
struct CharacterRange {
  INT First;
  INT Length;
};
// Stride is the byte distance from one row to the next, which can exceed Width times bytes per
// pixel because of row padding; Scan0 points at the first row.
struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  INT PixelFormat;  // a PixelFormat value
  void* Scan0;
  UINT_PTR Reserved;
};
// With a 4-byte ULONG, id and length fill 8 bytes and type adds 2; padding moves value to offset
// 16, and the pointer ends at 24.
struct PropertyItem {
  PROPID id;
  ULONG length;
  WORD type;
  void* value;
};
struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;  // an EncoderParameterValueType
  void* Value;
};
// Parameter is a trailing array declared with one entry; n entries need
// offsetof(EncoderParameters, Parameter) + n * sizeof(EncoderParameter) bytes, so two entries need
// 8 + 2 * 32 = 72.
struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];  // Count entries
};
// Uses the same trailing-array layout: Count entries follow the header.
struct ColorPalette {
  UINT Flags;
  UINT Count;
  ARGB Entries[1];  // Count entries
};
struct ColorMatrix {
  REAL m[5][5];
};
struct ColorMap {
  ARGB oldColor;
  ARGB newColor;
};
// SigCount signatures of SigSize bytes each lie in SigPattern, with matching masks in SigMask.
struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

// The 64-bit layouts libgdiplus reads and writes.
static_assert(sizeof(PropertyItem) == 24 && offsetof(PropertyItem, value) == 16);
// A 16-byte GUID, two 4-byte ULONGs and an 8-byte pointer make 32; the 4-byte Count is padded to 8
// so that Parameter is aligned.
static_assert(sizeof(EncoderParameter) == 32 && offsetof(EncoderParameters, Parameter) == 8);
// Two 16-byte ids, five pointers (40 bytes) and four DWORDs (16 bytes) reach 88, and the two
// trailing pointers bring the total to 104.
static_assert(sizeof(ImageCodecInfo) == 104);
// Four 4-byte fields put Scan0 at offset 16, and Scan0 with Reserved adds 16 more for a total of
// 32.
static_assert(sizeof(BitmapData) == 32 && offsetof(BitmapData, Scan0) == 16);
// 25 REALs make 100 bytes and two ARGBs make 8; Count padded to 8 plus two pointers makes 24.
static_assert(sizeof(ColorMatrix) == 100 && sizeof(ColorMap) == 8 && sizeof(GpPathData) == 24);

// Callbacks a long draw or thumbnail polls; returning TRUE aborts.
using DrawImageAbort = BOOL (*)(void* data);
using GetThumbnailImageAbort = BOOL (*)(void* data);

}  // namespace win
