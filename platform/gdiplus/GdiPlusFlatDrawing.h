// The GDI+ flat calls that libgdiplus offers with the platform's own
// signature, continued: drawing surfaces, matrices, pens, brushes, paths and
// regions. Declared as in GdiPlusFlat.h: once, with C linkage, no forwarder.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

namespace win {

extern "C" {

// ---- Drawing surfaces: state -------------------------------------------------
GpStatus GdipFlush(GpGraphics* graphics, GpFlushIntention intention);
GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color);
// SourceOver blends each drawn pixel with what lies beneath it by alpha. SourceCopy replaces the
// pixel, alpha included.
GpStatus GdipSetCompositingMode(GpGraphics* graphics, CompositingMode mode);
GpStatus GdipGetCompositingMode(GpGraphics* graphics, CompositingMode* mode);
GpStatus GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality quality);
GpStatus GdipGetCompositingQuality(GpGraphics* graphics, CompositingQuality* quality);
// The rendering origin is where dither and hatch-brush patterns start.
GpStatus GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y);
GpStatus GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y);
GpStatus GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode);
GpStatus GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GpStatus GdipGetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode* mode);
GpStatus GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint hint);
GpStatus GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* hint);
GpStatus GdipSetTextContrast(GpGraphics* graphics, UINT contrast);
GpStatus GdipGetTextContrast(GpGraphics* graphics, UINT* contrast);
GpStatus GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode mode);
GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode);
// Page unit and page scale, together with the DPI read below, set how many device pixels one page
// unit covers; the GdipTransformPoints code in GdiPlus.h uses them this way. With UnitInch, a
// scale of 2 and 96 DPI, one page unit is 2 × 96 = 192 pixels.
GpStatus GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
GpStatus GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
GpStatus GdipSetPageScale(GpGraphics* graphics, REAL scale);
GpStatus GdipGetPageScale(GpGraphics* graphics, REAL* scale);
GpStatus GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
GpStatus GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
GpStatus GdipGetNearestColor(GpGraphics* graphics, ARGB* color);
// Each state from GdipSaveGraphics is restored by GdipRestoreGraphics. Restoring an older state
// also drops the states saved after it.
GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state);
GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state);
GpStatus GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state);
GpStatus GdipEndContainer(GpGraphics* graphics, GraphicsContainer state);

// ---- Drawing surfaces: transforms ------------------------------------------
GpStatus GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
GpStatus GdipResetWorldTransform(GpGraphics* graphics);
// order says on which side the new matrix joins the current one. MatrixOrderPrepend applies it to
// points before the existing transform, and MatrixOrderAppend applies it after.
GpStatus GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
// angle is in degrees.
GpStatus GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);

// ---- Drawing surfaces: clip --------------------------------------------------
GpStatus GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* source, CombineMode mode);
// GdipSetClipRect, …RectI, …Path and …Region have code of their own (GdiPlus.h).
GpStatus GdipResetClip(GpGraphics* graphics);
// The clip moves by dx and dy in world units.
GpStatus GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy);
GpStatus GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy);
// region must already exist. The call overwrites its contents with the clip and creates no region
// of its own.
GpStatus GdipGetClip(GpGraphics* graphics, GpRegion* region);
GpStatus GdipGetClipBounds(GpGraphics* graphics, GpRectF* bounds);
GpStatus GdipGetClipBoundsI(GpGraphics* graphics, GpRect* bounds);
// The bounds and emptiness calls without Visible read the clip alone. The Visible forms read the
// clip cut down to the surface's visible area.
GpStatus GdipIsClipEmpty(GpGraphics* graphics, BOOL* empty);
GpStatus GdipGetVisibleClipBounds(GpGraphics* graphics, GpRectF* bounds);
GpStatus GdipGetVisibleClipBoundsI(GpGraphics* graphics, GpRect* bounds);
GpStatus GdipIsVisibleClipEmpty(GpGraphics* graphics, BOOL* empty);
// Points and rectangles are in world coordinates. A rectangle counts as visible when any part of
// it falls inside the visible clip.
GpStatus GdipIsVisiblePoint(GpGraphics* graphics, REAL x, REAL y, BOOL* visible);
GpStatus GdipIsVisiblePointI(GpGraphics* graphics, INT x, INT y, BOOL* visible);
GpStatus GdipIsVisibleRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, BOOL* visible);
GpStatus GdipIsVisibleRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, BOOL* visible);

// ---- Drawing surfaces: lines and shapes --------------------------------------
GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// count points are joined in order, which gives count - 1 segments; at least two points are
// needed.
GpStatus GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
// start and sweep are in degrees, measured clockwise from the x axis, on the ellipse bounded by
// the rectangle.
GpStatus GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
GpStatus GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                        REAL y4);
// Beziers take 3n + 1 points: one start point, then three points per curve, with the last point of
// each curve starting the next. Seven points give two curves.
GpStatus GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipDrawRectangles(GpGraphics* graphics, GpPen* pen, const GpRectF* rects, INT count);
GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
// The polygon closes back to its first point without that point being repeated.
GpStatus GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
// Cardinal splines pass through every point. The tension sets how far they bend, with 0 giving
// straight segments, and the forms without a tension use the default of 0.5.
GpStatus GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension);
GpStatus GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count);
GpStatus GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension);
GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, const GpRectF* rects, INT count);
// mode picks the fill rule, alternate or winding. GdipFillPolygon2 uses alternate.
GpStatus GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, GpFillMode mode);
GpStatus GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL start,
                     REAL sweep);
GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
GpStatus GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count);
GpStatus GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);
// Integer twins and the remaining curve calls.
GpStatus GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
GpStatus GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                         INT y4);
GpStatus GdipDrawBeziersI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipDrawRectanglesI(GpGraphics* graphics, GpPen* pen, const GpRect* rects, INT count);
GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
GpStatus GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
GpStatus GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipDrawCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, REAL tension);
// Curve3 draws segments pieces of the curve starting at points[offset], while the points around
// them still shape it. Over five points, offset 1 and segments 2 draw from points[1] to points[3].
GpStatus GdipDrawCurve3(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, INT offset, INT segments,
                        REAL tension);
GpStatus GdipDrawCurve3I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, INT offset, INT segments,
                         REAL tension);
GpStatus GdipDrawClosedCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus GdipDrawClosedCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, REAL tension);
GpStatus GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count);
GpStatus GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count, GpFillMode mode);
GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height, REAL start,
                      REAL sweep);
GpStatus GdipFillClosedCurveI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count);
GpStatus GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count, REAL tension,
                              GpFillMode mode);
GpStatus GdipFillClosedCurve2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count, REAL tension,
                               GpFillMode mode);

// ---- Drawing surfaces: images and text ---------------------------------------
GpStatus GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
// The whole image is scaled into the rectangle. The form with a source rectangle,
// GdipDrawImageRectRect, has code of its own in GdiPlus.h.
GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height);
// The three points are the destination's upper-left, upper-right and lower-left corners. The
// fourth corner follows from them, so the image lands on a parallelogram.
GpStatus GdipDrawImagePoints(GpGraphics* graphics, GpImage* image, const GpPointF* points, INT count);
// The source rectangle is read in unit and drawn with its top-left corner at x, y.
GpStatus GdipDrawImagePointRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL srcX, REAL srcY,
                                REAL srcWidth, REAL srcHeight, GpUnit unit);
GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT srcX, INT srcY, INT srcWidth,
                                 INT srcHeight, GpUnit unit);
// attributes, abort and abortData may be null. When abort is given, it is called with abortData
// while drawing, and drawing stops once it answers TRUE.
GpStatus GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image, const GpPointF* points, INT count, REAL srcX,
                                 REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit unit,
                                 const GpImageAttributes* attributes, DrawImageAbort abort, void* abortData);
GpStatus GdipDrawImagePointsRectI(GpGraphics* graphics, GpImage* image, const GpPoint* points, INT count, INT srcX,
                                  INT srcY, INT srcWidth, INT srcHeight, GpUnit unit,
                                  const GpImageAttributes* attributes, DrawImageAbort abort, void* abortData);
// A length of -1 reads text up to its terminating null. The text is laid out and wrapped inside
// layout according to format.
GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font, const GpRectF* layout,
                        const GpStringFormat* format, const GpBrush* brush);
GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                           const GpRectF* layout, const GpStringFormat* format, GpRectF* bounds, INT* codepointsFitted,
                           INT* linesFilled);
// regions holds regionCount regions made beforehand, one for each range set with
// GdipSetStringFormatMeasurableCharacterRanges; the count must equal the number of ranges.
GpStatus GdipMeasureCharacterRanges(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                    const GpRectF* layout, const GpStringFormat* format, INT regionCount,
                                    GpRegion** regions);
// flags decide whether each glyph gets its own entry in positions or only the first glyph is
// placed there. matrix, when given, transforms the glyphs.
GpStatus GdipDrawDriverString(GpGraphics* graphics, const std::uint16_t* text, INT length, const GpFont* font,
                              const GpBrush* brush, const GpPointF* positions, INT flags, const GpMatrix* matrix);

// ---- Font families, fonts and string formats ---------------------------------
// Styles are the platform's FontStyle bits (1 bold, 2 italic, 4 underline,
// 8 strikeout); alignments its StringAlignment values (0 near, 1 centre,
// 2 far); trimming its StringTrimming values.
GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* collection, GpFontFamily** family);
GpStatus GdipCloneFontFamily(GpFontFamily* family, GpFontFamily** clone);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** family);
GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** family);
GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR* name, WORD language);  // 32 units
GpStatus GdipIsStyleAvailable(const GpFontFamily* family, INT style, BOOL* available);
// These metrics are in the family's design units. A line's height is the font size times the
// spacing over the em height: size 12, spacing 2400 and em height 2048 give 12 × 2400 / 2048 ≈
// 14.06.
GpStatus GdipGetEmHeight(const GpFontFamily* family, INT style, std::uint16_t* height);
GpStatus GdipGetCellAscent(const GpFontFamily* family, INT style, std::uint16_t* ascent);
GpStatus GdipGetCellDescent(const GpFontFamily* family, INT style, std::uint16_t* descent);
GpStatus GdipGetLineSpacing(const GpFontFamily* family, INT style, std::uint16_t* spacing);
// emSize is measured in unit, and style is made of the FontStyle bits listed above.
GpStatus GdipCreateFont(const GpFontFamily* family, REAL emSize, INT style, GpUnit unit, GpFont** font);
GpStatus GdipCloneFont(GpFont* font, GpFont** clone);
GpStatus GdipDeleteFont(GpFont* font);
GpStatus GdipGetFamily(GpFont* font, GpFontFamily** family);
GpStatus GdipGetFontSize(GpFont* font, REAL* size);
GpStatus GdipGetFontStyle(GpFont* font, INT* style);
GpStatus GdipGetFontUnit(GpFont* font, GpUnit* unit);
// The font's height is its line spacing in the graphics' units. The GivenDPI form takes the
// resolution directly instead of a graphics.
GpStatus GdipGetFontHeight(const GpFont* font, const GpGraphics* graphics, REAL* height);
GpStatus GdipGetFontHeightGivenDPI(const GpFont* font, REAL dpi, REAL* height);
GpStatus GdipCreateStringFormat(INT flags, WORD language, GpStringFormat** format);
GpStatus GdipStringFormatGetGenericDefault(GpStringFormat** format);
GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat** format);
GpStatus GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
GpStatus GdipDeleteStringFormat(GpStringFormat* format);
GpStatus GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
GpStatus GdipGetStringFormatFlags(const GpStringFormat* format, INT* flags);
GpStatus GdipSetStringFormatAlign(GpStringFormat* format, INT align);
GpStatus GdipGetStringFormatAlign(const GpStringFormat* format, INT* align);
GpStatus GdipSetStringFormatLineAlign(GpStringFormat* format, INT align);
GpStatus GdipGetStringFormatLineAlign(const GpStringFormat* format, INT* align);
GpStatus GdipSetStringFormatTrimming(GpStringFormat* format, INT trimming);
GpStatus GdipGetStringFormatTrimming(const GpStringFormat* format, INT* trimming);
GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, INT prefix);
GpStatus GdipGetStringFormatHotkeyPrefix(const GpStringFormat* format, INT* prefix);
GpStatus GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat* format, INT count, const CharacterRange* ranges);
GpStatus GdipGetStringFormatMeasurableCharacterRangeCount(const GpStringFormat* format, INT* count);

// ---- Matrices ----------------------------------------------------------------
GpStatus GdipCreateMatrix(GpMatrix** matrix);
// A point (x, y) maps to (m11·x + m21·y + dx, m12·x + m22·y + dy). With 2, 0, 0, 3, 10, 20, the
// point (1, 1) becomes (12, 23).
GpStatus GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix);
GpStatus GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
GpStatus GdipDeleteMatrix(GpMatrix* matrix);
GpStatus GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
GpStatus GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements);  // six values
// order puts by before (prepend) or after (append) the matrix's own transform, the same as for the
// world transform.
GpStatus GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* by, GpMatrixOrder order);
GpStatus GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
// A matrix whose determinant is zero has no inverse, so it cannot be inverted.
GpStatus GdipInvertMatrix(GpMatrix* matrix);
// The points are transformed in place, count of them.
GpStatus GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count);
GpStatus GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* identity);

}  // extern "C"

}  // namespace win

#include "platform/gdiplus/GdiPlusFlatShapes.h"
