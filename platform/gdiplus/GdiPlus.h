// The GDI+ flat calls, on libgdiplus. The calls libgdiplus offers with the
// platform's own signature are declared once, in the list GdiPlusFlat.h
// begins, and reach libgdiplus directly. Declared here, with code of
// their own, are only the calls that take a platform object (a DC, a window,
// a bitmap or icon handle, a resource, a region, a stream, a file name) and
// those libgdiplus lacks. Statuses are libgdiplus's own; where they differ
// from the platform's, the platform-gaps document says so.
#pragma once

#include "platform/gdiplus/GdiPlusFlat.h"

namespace win {

// Frame dimensions and encoders.
extern const GUID FrameDimensionTime;
extern const GUID FrameDimensionPage;
extern const CLSID PngEncoderClsid;

// ---- Graphics over platform objects -----------------------------------------
// They draw into the DC's bitmap or the window's surface, inside the DC's clip.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipCreateFromHDC2(HDC dc, HANDLE device, GpGraphics** graphics);
GpStatus GdipCreateFromHWND(HWND window, GpGraphics** graphics);
GpStatus GdipCreateFromHWNDICM(HWND window, GpGraphics** graphics);
GpStatus GdipGetDC(GpGraphics* graphics, HDC* dc);
GpStatus GdipReleaseDC(GpGraphics* graphics, HDC dc);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);
GpStatus GdipSetClipHrgn(GpGraphics* graphics, HRGN region, CombineMode mode);
// Comments are recorded only into metafiles, which nothing here records.
GpStatus GdipComment(GpGraphics* graphics, UINT size, const BYTE* data);

// ---- Images from and to streams, files and platform objects -----------------
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image);
GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap);
GpStatus GdipSaveImageToStream(GpImage* image, IStream* stream, const CLSID* encoder,
                               const EncoderParameters* parameters);
// Encodes first and replaces the file only when the whole image encoded.
GpStatus GdipSaveImageToFile(GpImage* image, const WCHAR* fileName, const CLSID* encoder,
                             const EncoderParameters* parameters);
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE palette, GpBitmap** out);
GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* out, ARGB background);
GpStatus GdipCreateBitmapFromHICON(HICON icon, GpBitmap** out);
GpStatus GdipCreateHICONFromBitmap(GpBitmap* bitmap, HICON* out);
// A bitmap from the executable's resource table (see SetModuleResources).
GpStatus GdipCreateBitmapFromResource(HINSTANCE instance, const WCHAR* name, GpBitmap** out);
GpStatus GdipCreateBitmapFromGdiDib(const BITMAPINFO* info, void* bits, GpBitmap** out);

// ---- Pixels ------------------------------------------------------------------
GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data);
GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data);
// No effect is offered: the call answers NotImplemented.
GpStatus GdipBitmapApplyEffect(GpBitmap* bitmap, CGpEffect* effect, RECT* area, BOOL useAuxData, void** auxData,
                               INT* auxDataSize);

// ---- Cached bitmaps ------------------------------------------------------------
// A copy of the bitmap's pixels, premultiplied, drawn 1:1 at whole pixels.
GpStatus GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cached);
GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cached);
GpStatus GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cached, INT x, INT y);

// ---- Images stretched along one side -----------------------------------------
// libgdiplus draws the source unscaled when exactly one side of the
// destination equals the source's: here that stretch goes through the world
// transform, so every destination is filled.
GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstX, REAL dstY, REAL dstWidth,
                               REAL dstHeight, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, GpUnit unit,
                               const GpImageAttributes* attributes, DrawImageAbort abort, void* abortData);
GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstX, INT dstY, INT dstWidth, INT dstHeight,
                                INT srcX, INT srcY, INT srcWidth, INT srcHeight, GpUnit unit,
                                const GpImageAttributes* attributes, DrawImageAbort abort, void* abortData);

// ---- Coordinate spaces -----------------------------------------------------------
// libgdiplus answers Ok to these and leaves the points as they were. Here
// they convert through the world transform (world to page) and the page
// unit and scale at the graphics' resolution (page to device).
GpStatus GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace to, GpCoordinateSpace from, GpPointF* points,
                             INT count);
GpStatus GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace to, GpCoordinateSpace from, GpPoint* points,
                              INT count);
// libgdiplus begins the container but ignores both rectangles. Here the
// source rectangle maps onto the destination: the container's world
// transform starts as that mapping (so it reads back as the mapping, not as
// the identity). The unit is checked, not applied.
GpStatus GdipBeginContainer(GpGraphics* graphics, const GpRectF* destination, const GpRectF* source, GpUnit unit,
                            GraphicsContainer* state);
GpStatus GdipBeginContainerI(GpGraphics* graphics, const GpRect* destination, const GpRect* source, GpUnit unit,
                             GraphicsContainer* state);

// ---- Paths ---------------------------------------------------------------------
// libgdiplus answers Ok to these but only flattens the path: no outline is
// made and no warp applied. The platform answers NotImplemented instead and
// leaves the path as it was, so a caller never takes the flattened path for
// the result.
GpStatus GdipWidenPath(GpPath* path, GpPen* pen, GpMatrix* matrix, REAL flatness);
GpStatus GdipWarpPath(GpPath* path, GpMatrix* matrix, const GpPointF* points, INT count, REAL srcX, REAL srcY,
                      REAL srcWidth, REAL srcHeight, WarpMode mode, REAL flatness);

// ---- Regions of rectangles combined ----------------------------------------------
// libgdiplus splits regions made of rectangles with a heuristic that keeps
// pieces it should remove once a region has several rectangles (a piece equal
// to any but the first rectangle of the other region survives Exclude; Xor
// and Complement go wrong the same way). Exclude, Xor and Complement of two
// such regions are computed here, exactly; the other modes, and regions made
// from paths (which libgdiplus combines as pixel masks), are libgdiplus's own,
// save for masks too large for it (below).
GpStatus GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode);
GpStatus GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode);
GpStatus GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
// libgdiplus combines a region made from a path as a pixel mask over the
// bounds of both regions, and refuses a mask over 2097152 pixels: combined
// with the infinite region or a large rectangle, the result draws as if
// unclipped and a test of a point in it ends the process. Where that mask
// would be too large and the other region is made of rectangles, the path's
// own mask is read as rectangles and the two lists are combined exactly.
GpStatus GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);

// ---- The clip combined --------------------------------------------------------------
// libgdiplus combines the clip with its own region code (the faults above).
// For CombineModeUnion, …Xor, …Exclude and …Complement the clip is read in
// device space (the world transform set aside), combined by the calls above
// and set back whole; the rectangle, path or region is taken through the
// world transform first, as libgdiplus does. Replace and Intersect are
// libgdiplus's own.
GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode);
GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode);
GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);

// ---- Regions over platform regions -------------------------------------------
GpStatus GdipCreateRegionHrgn(HRGN hrgn, GpRegion** region);
GpStatus GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hrgn);
// The float bounds, each value rounded to the nearest whole number.
GpStatus GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* bounds);

}  // namespace win
