// The GDI+ flat calls that libgdiplus offers with the platform's own
// signature, continued: pens, brushes, paths and regions. Declared as in
// GdiPlusFlat.h: once, with C linkage, no forwarder.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

namespace win {

extern "C" {

// ---- Pens --------------------------------------------------------------------
GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipClonePen(GpPen* pen, GpPen** clone);
GpStatus GdipDeletePen(GpPen* pen);
GpStatus GdipSetPenWidth(GpPen* pen, REAL width);
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width);
GpStatus GdipSetPenUnit(GpPen* pen, GpUnit unit);
GpStatus GdipGetPenUnit(GpPen* pen, GpUnit* unit);
// Sets the start cap, end cap and dash cap in one call, the same as the three single setters that
// follow.
GpStatus GdipSetPenLineCap197819(GpPen* pen, GpLineCap start, GpLineCap end, GpDashCap dash);
GpStatus GdipSetPenStartCap(GpPen* pen, GpLineCap cap);
GpStatus GdipSetPenEndCap(GpPen* pen, GpLineCap cap);
GpStatus GdipSetPenDashCap197819(GpPen* pen, GpDashCap cap);
GpStatus GdipGetPenStartCap(GpPen* pen, GpLineCap* cap);
GpStatus GdipGetPenEndCap(GpPen* pen, GpLineCap* cap);
GpStatus GdipGetPenDashCap197819(GpPen* pen, GpDashCap* cap);
GpStatus GdipSetPenLineJoin(GpPen* pen, GpLineJoin join);
GpStatus GdipGetPenLineJoin(GpPen* pen, GpLineJoin* join);
// A custom cap takes the place of the plain start cap; a GpAdjustableArrowCap can be passed here
// because it derives from GpCustomLineCap.
GpStatus GdipSetPenCustomStartCap(GpPen* pen, GpCustomLineCap* cap);
GpStatus GdipGetPenCustomStartCap(GpPen* pen, GpCustomLineCap** cap);
GpStatus GdipSetPenCustomEndCap(GpPen* pen, GpCustomLineCap* cap);
GpStatus GdipGetPenCustomEndCap(GpPen* pen, GpCustomLineCap** cap);
GpStatus GdipSetPenMiterLimit(GpPen* pen, REAL limit);
GpStatus GdipGetPenMiterLimit(GpPen* pen, REAL* limit);
GpStatus GdipSetPenMode(GpPen* pen, GpPenAlignment alignment);
GpStatus GdipGetPenMode(GpPen* pen, GpPenAlignment* alignment);
GpStatus GdipSetPenTransform(GpPen* pen, GpMatrix* matrix);
// `matrix` must be a matrix the caller already created; the pen's transform is written into it,
// and no new object is returned.
GpStatus GdipGetPenTransform(GpPen* pen, GpMatrix* matrix);
GpStatus GdipResetPenTransform(GpPen* pen);
// With MatrixOrderPrepend the given matrix applies before the pen's current transform, and with
// MatrixOrderAppend after it; the translate, scale and rotate calls below take the same order
// argument.
GpStatus GdipMultiplyPenTransform(GpPen* pen, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslatePenTransform(GpPen* pen, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScalePenTransform(GpPen* pen, REAL sx, REAL sy, GpMatrixOrder order);
// `angle` is in degrees.
GpStatus GdipRotatePenTransform(GpPen* pen, REAL angle, GpMatrixOrder order);
GpStatus GdipSetPenColor(GpPen* pen, ARGB color);
GpStatus GdipGetPenColor(GpPen* pen, ARGB* color);
GpStatus GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
GpStatus GdipGetPenBrushFill(GpPen* pen, GpBrush** brush);
GpStatus GdipGetPenFillType(GpPen* pen, GpPenType* type);
GpStatus GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style);
GpStatus GdipSetPenDashStyle(GpPen* pen, GpDashStyle style);
GpStatus GdipGetPenDashOffset(GpPen* pen, REAL* offset);
GpStatus GdipSetPenDashOffset(GpPen* pen, REAL offset);
// Call this first to size the buffer for GdipGetPenDashArray: if it reports 4, pass an array of 4
// REALs with count 4.
GpStatus GdipGetPenDashCount(GpPen* pen, INT* count);
// Dash and gap lengths alternate and are measured in multiples of the pen width; setting an array
// switches the pen to DashStyleCustom.
GpStatus GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count);
GpStatus GdipGetPenDashArray(GpPen* pen, REAL* dashes, INT count);
GpStatus GdipGetPenCompoundCount(GpPen* pen, INT* count);
// Values are fractions from 0 to 1 across the pen width, taken in pairs that each bound one solid
// stripe, so count is even; {0, 0.3, 0.7, 1} draws two stripes with a gap between them.
GpStatus GdipSetPenCompoundArray(GpPen* pen, const REAL* compound, INT count);
// Size the buffer with GdipGetPenCompoundCount first, the same way as the dash array.
GpStatus GdipGetPenCompoundArray(GpPen* pen, REAL* compound, INT count);

// ---- Custom line caps ----------------------------------------------------------
GpStatus GdipCreateCustomLineCap(GpPath* fillPath, GpPath* strokePath, GpLineCap baseCap, REAL baseInset,
                                 GpCustomLineCap** cap);
// The result derives from GpCustomLineCap, so it can be given to the pen's custom start or end cap
// setters and released with GdipDeleteCustomLineCap.
GpStatus GdipCreateAdjustableArrowCap(REAL height, REAL width, BOOL filled, GpAdjustableArrowCap** cap);
GpStatus GdipCloneCustomLineCap(GpCustomLineCap* cap, GpCustomLineCap** clone);
GpStatus GdipDeleteCustomLineCap(GpCustomLineCap* cap);
GpStatus GdipGetCustomLineCapType(GpCustomLineCap* cap, INT* type);  // 0 default, 1 adjustable arrow
GpStatus GdipSetCustomLineCapStrokeCaps(GpCustomLineCap* cap, GpLineCap start, GpLineCap end);
GpStatus GdipGetCustomLineCapStrokeCaps(GpCustomLineCap* cap, GpLineCap* start, GpLineCap* end);
GpStatus GdipSetCustomLineCapStrokeJoin(GpCustomLineCap* cap, GpLineJoin join);
GpStatus GdipGetCustomLineCapStrokeJoin(GpCustomLineCap* cap, GpLineJoin* join);
GpStatus GdipSetCustomLineCapBaseCap(GpCustomLineCap* cap, GpLineCap base);
GpStatus GdipGetCustomLineCapBaseCap(GpCustomLineCap* cap, GpLineCap* base);
GpStatus GdipSetCustomLineCapBaseInset(GpCustomLineCap* cap, REAL inset);
GpStatus GdipGetCustomLineCapBaseInset(GpCustomLineCap* cap, REAL* inset);
GpStatus GdipSetCustomLineCapWidthScale(GpCustomLineCap* cap, REAL scale);
GpStatus GdipGetCustomLineCapWidthScale(GpCustomLineCap* cap, REAL* scale);

// ---- Brushes -----------------------------------------------------------------
GpStatus GdipCloneBrush(GpBrush* brush, GpBrush** clone);
// Releases a brush of any kind; the kind-specific handles in GdiPlusHandles.h all route through
// this call.
GpStatus GdipDeleteBrush(GpBrush* brush);
GpStatus GdipGetBrushType(GpBrush* brush, GpBrushType* type);
// `color` is 0xAARRGGBB, so 0x80FF0000 is half-transparent red; the result converts to GpBrush and
// can go straight to GdipCreatePen2 or GdipSetPenBrushFill.
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
GpStatus GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
GpStatus GdipCreateHatchBrush(GpHatchStyle style, ARGB foreground, ARGB background, GpHatch** brush);
GpStatus GdipGetHatchStyle(GpHatch* brush, GpHatchStyle* style);
GpStatus GdipGetHatchForegroundColor(GpHatch* brush, ARGB* color);
GpStatus GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* color);
// A linear gradient from `start` to `end`.
GpStatus GdipCreateLineBrush(const GpPointF* start, const GpPointF* end, ARGB startColor, ARGB endColor,
                             GpWrapMode mode, GpLineGradient** brush);
// Tiles the whole image according to `mode`; the 2 and 2I forms use only the rectangle x, y,
// width, height of the image, given in REAL or INT coordinates.
GpStatus GdipCreateTexture(GpImage* image, GpWrapMode mode, GpTexture** texture);
GpStatus GdipCreateTexture2(GpImage* image, GpWrapMode mode, REAL x, REAL y, REAL width, REAL height,
                            GpTexture** texture);
GpStatus GdipCreateTexture2I(GpImage* image, GpWrapMode mode, INT x, INT y, INT width, INT height, GpTexture** texture);
// Selects a rectangle as GdipCreateTexture2 does, and applies the image attributes to the image as
// well.
GpStatus GdipCreateTextureIA(GpImage* image, const GpImageAttributes* attributes, REAL x, REAL y, REAL width,
                             REAL height, GpTexture** texture);
GpStatus GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* attributes, INT x, INT y, INT width, INT height,
                              GpTexture** texture);
// Writes into a matrix the caller created, as GdipGetPenTransform does.
GpStatus GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
GpStatus GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix);
GpStatus GdipResetTextureTransform(GpTexture* brush);
GpStatus GdipMultiplyTextureTransform(GpTexture* brush, const GpMatrix* matrix, GpMatrixOrder order);
GpStatus GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order);
GpStatus GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order);
GpStatus GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order);
GpStatus GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode mode);
GpStatus GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* mode);
GpStatus GdipGetTextureImage(GpTexture* brush, GpImage** image);

// ---- Paths -------------------------------------------------------------------
GpStatus GdipCreatePath(GpFillMode mode, GpPath** path);
// `points` and `types` are parallel arrays of `count` entries each; every type byte tells how its
// point joins the figure.
GpStatus GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode mode, GpPath** path);
GpStatus GdipCreatePath2I(const GpPoint* points, const BYTE* types, INT count, GpFillMode mode, GpPath** path);
GpStatus GdipClonePath(GpPath* path, GpPath** clone);
GpStatus GdipDeletePath(GpPath* path);
GpStatus GdipResetPath(GpPath* path);
// Gives the count that GdipGetPathTypes, GdipGetPathPoints and GdipGetPathPointsI expect, along
// with buffers of that size.
GpStatus GdipGetPointCount(GpPath* path, INT* count);
GpStatus GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
GpStatus GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
GpStatus GdipGetPathPointsI(GpPath* path, GpPoint* points, INT count);
GpStatus GdipGetPathFillMode(GpPath* path, GpFillMode* mode);
GpStatus GdipSetPathFillMode(GpPath* path, GpFillMode mode);
// The caller sets data->Count from GdipGetPointCount and supplies Points and Types arrays of that
// many entries; the call fills those arrays.
GpStatus GdipGetPathData(GpPath* path, GpPathData* data);
// Without this, the next line or curve added connects to the last point of the current figure;
// after it, a new figure begins.
GpStatus GdipStartPathFigure(GpPath* path);
GpStatus GdipClosePathFigure(GpPath* path);
// Closes every open figure in the path, not only the current one.
GpStatus GdipClosePathFigures(GpPath* path);
GpStatus GdipSetPathMarker(GpPath* path);
GpStatus GdipClearPathMarkers(GpPath* path);
GpStatus GdipReversePath(GpPath* path);
GpStatus GdipGetPathLastPoint(GpPath* path, GpPointF* point);
GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
// Joins `count` points in order, giving count - 1 segments; 3 points make 2 segments.
GpStatus GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count);
// `start` and `sweep` are angles in degrees, measured clockwise from the x axis, on the ellipse
// bounded by the rectangle; start 0 with sweep 90 adds a quarter arc.
GpStatus GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
GpStatus GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
GpStatus GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
GpStatus GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
// The first curve takes 4 points and each further curve 3 more, starting where the previous one
// ended, so count is 3n + 1: 7 points give 2 curves.
GpStatus GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathBeziersI(GpPath* path, const GpPoint* points, INT count);
// Adds a cardinal spline through every point at the default tension; the Curve2 forms take the
// tension explicitly, and tension 0 gives straight segments.
GpStatus GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathCurveI(GpPath* path, const GpPoint* points, INT count);
GpStatus GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension);
GpStatus GdipAddPathCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension);
// Adds only part of the spline: it starts at points[offset] and spans `segments` segments, while
// the neighbouring points still shape its ends; over 5 points, offset 1 with segments 2 runs from
// point 1 to point 3.
GpStatus GdipAddPathCurve3(GpPath* path, const GpPointF* points, INT count, INT offset, INT segments, REAL tension);
GpStatus GdipAddPathCurve3I(GpPath* path, const GpPoint* points, INT count, INT offset, INT segments, REAL tension);
// The curve runs from the last point back to the first, and the figure is closed.
GpStatus GdipAddPathClosedCurve(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathClosedCurveI(GpPath* path, const GpPoint* points, INT count);
GpStatus GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension);
GpStatus GdipAddPathClosedCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension);
GpStatus GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height);
GpStatus GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count);
GpStatus GdipAddPathRectanglesI(GpPath* path, const GpRect* rects, INT count);
GpStatus GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height);
// Works like the arc, but also adds lines from the ellipse center to both ends of the arc, which
// closes a wedge.
GpStatus GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
GpStatus GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL start, REAL sweep);
GpStatus GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count);
GpStatus GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count);
// When `connect` is TRUE, the first figure of `added` joins the last point of the current figure
// rather than starting a new figure.
GpStatus GdipAddPathPath(GpPath* path, const GpPath* added, BOOL connect);
GpStatus GdipAddPathString(GpPath* path, const WCHAR* text, INT length, const GpFontFamily* family, INT style,
                           REAL emSize, const GpRectF* layout, const GpStringFormat* format);
GpStatus GdipAddPathStringI(GpPath* path, const WCHAR* text, INT length, const GpFontFamily* family, INT style,
                            REAL emSize, const GpRect* layout, const GpStringFormat* format);
// Applies `matrix`, then replaces every curve with line segments; `flatness` limits how far those
// segments may stray from the curve.
GpStatus GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness);
GpStatus GdipWindingModeOutline(GpPath* path, GpMatrix* matrix, REAL flatness);
GpStatus GdipTransformPath(GpPath* path, GpMatrix* matrix);
// `matrix` transforms the points before they are measured, and `pen`, when given, widens the
// bounds by the stroke; both may be null.
GpStatus GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen);
GpStatus GdipGetPathWorldBoundsI(GpPath* path, GpRect* bounds, const GpMatrix* matrix, const GpPen* pen);
// Tests the point against the filled interior under the path's fill mode.
GpStatus GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics* graphics, BOOL* visible);
GpStatus GdipIsVisiblePathPointI(GpPath* path, INT x, INT y, GpGraphics* graphics, BOOL* visible);
// Tests the point against the stroke this pen would draw, not against the interior.
GpStatus GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics* graphics, BOOL* visible);
GpStatus GdipIsOutlineVisiblePathPointI(GpPath* path, INT x, INT y, GpPen* pen, GpGraphics* graphics, BOOL* visible);

// ---- Regions -----------------------------------------------------------------
GpStatus GdipCreateRegion(GpRegion** region);
GpStatus GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
GpStatus GdipCreateRegionRectI(const GpRect* rect, GpRegion** region);
GpStatus GdipCreateRegionPath(GpPath* path, GpRegion** region);
// Reads the `size`-byte form that GdipGetRegionData produces.
GpStatus GdipCreateRegionRgnData(const BYTE* data, INT size, GpRegion** region);
GpStatus GdipCloneRegion(GpRegion* region, GpRegion** clone);
GpStatus GdipDeleteRegion(GpRegion* region);
GpStatus GdipSetInfinite(GpRegion* region);
// An empty region contains no point, and GdipIsEmptyRegion then reports TRUE.
GpStatus GdipSetEmpty(GpRegion* region);
// GdipCombineRegionRect, …RectI, …Region and …Path have code of their own
// (GdiPlus.h).
GpStatus GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
GpStatus GdipTranslateRegionI(GpRegion* region, INT dx, INT dy);
GpStatus GdipTransformRegion(GpRegion* region, GpMatrix* matrix);
GpStatus GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* bounds);
GpStatus GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* empty);
GpStatus GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* infinite);
GpStatus GdipIsEqualRegion(GpRegion* region, GpRegion* other, GpGraphics* graphics, BOOL* equal);
// Call this first to learn how many bytes GdipGetRegionData needs; `filled` then reports how many
// bytes were written.
GpStatus GdipGetRegionDataSize(GpRegion* region, UINT* size);
GpStatus GdipGetRegionData(GpRegion* region, BYTE* buffer, UINT size, UINT* filled);
GpStatus GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics, BOOL* visible);
GpStatus GdipIsVisibleRegionPointI(GpRegion* region, INT x, INT y, GpGraphics* graphics, BOOL* visible);
GpStatus GdipIsVisibleRegionRect(GpRegion* region, REAL x, REAL y, REAL width, REAL height, GpGraphics* graphics,
                                 BOOL* visible);
GpStatus GdipIsVisibleRegionRectI(GpRegion* region, INT x, INT y, INT width, INT height, GpGraphics* graphics,
                                  BOOL* visible);
// Counts the rectangles that approximate the region after `matrix` is applied; use the same matrix
// with GdipGetRegionScans so the two counts agree.
GpStatus GdipGetRegionScansCount(GpRegion* region, UINT* count, GpMatrix* matrix);
// `rects` needs room for the count from GdipGetRegionScansCount; `count` receives the number of
// rectangles written.
GpStatus GdipGetRegionScans(GpRegion* region, GpRectF* rects, INT* count, GpMatrix* matrix);
GpStatus GdipGetRegionScansI(GpRegion* region, GpRect* rects, INT* count, GpMatrix* matrix);

}  // extern "C"

}  // namespace win
