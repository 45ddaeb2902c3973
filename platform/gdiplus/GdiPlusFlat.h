// The GDI+ flat calls that libgdiplus offers with the platform's own
// signature: start-up, images, bitmaps and image attributes. Each is declared
// once, here, with C linkage inside namespace win, so win::GdipXxx is
// libgdiplus's own entry point and no forwarder stands between. The calls
// that take a platform object, and those libgdiplus lacks, are declared in
// GdiPlus.h and have code of their own. The list goes on, by family, in
// GdiPlusFlatDrawing.h (surfaces, matrices) and GdiPlusFlatShapes.h (pens,
// brushes, paths, regions), which this header brings in.
#pragma once

#include "platform/gdiplus/GdiPlusTypes.h"

namespace win {

extern "C" {

// ---- Start-up and memory ---------------------------------------------------
GpStatus GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// GdiplusShutdown takes the token that GdiplusStartup wrote. GDI+ objects are to be deleted before
// it is called.
void GdiplusShutdown(ULONG_PTR token);
// Memory from GdipAlloc is given back with GdipFree, not with free or delete.
void* GdipAlloc(std::size_t size);
void GdipFree(void* pointer);

// ---- Images ----------------------------------------------------------------
GpStatus GdipLoadImageFromFile(const WCHAR* fileName, GpImage** image);
GpStatus GdipLoadImageFromFileICM(const WCHAR* fileName, GpImage** image);
// A clone is disposed with GdipDisposeImage on its own, apart from the image it came from.
GpStatus GdipCloneImage(GpImage* image, GpImage** clone);
GpStatus GdipDisposeImage(GpImage* image);
// GdipSaveAdd adds a frame to the multi-frame file that an earlier save began. GdipSaveAddImage
// adds newImage as the next frame.
GpStatus GdipSaveAdd(GpImage* image, const EncoderParameters* parameters);
GpStatus GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters* parameters);
GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
GpStatus GdipGetImageBounds(GpImage* image, GpRectF* bounds, GpUnit* unit);
GpStatus GdipGetImageDimension(GpImage* image, REAL* width, REAL* height);
GpStatus GdipGetImageType(GpImage* image, ImageType* type);
GpStatus GdipGetImageWidth(GpImage* image, UINT* width);
GpStatus GdipGetImageHeight(GpImage* image, UINT* height);
GpStatus GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
GpStatus GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
GpStatus GdipGetImageFlags(GpImage* image, UINT* flags);
GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format);
GpStatus GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
GpStatus GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                               GetThumbnailImageAbort abort, void* abortData);
// Size first, then the list: the byte count this call gives is the size of the buffer that
// GdipGetEncoderParameterList fills.
GpStatus GdipGetEncoderParameterListSize(GpImage* image, const CLSID* encoder, UINT* size);
GpStatus GdipGetEncoderParameterList(GpImage* image, const CLSID* encoder, UINT size, EncoderParameters* buffer);
// The count sizes the GUID array of the list call. A dimension from that list, or
// FrameDimensionTime or FrameDimensionPage from GdiPlus.h, picks what GdipImageGetFrameCount
// counts and what GdipImageSelectActiveFrame indexes from 0.
GpStatus GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count);
GpStatus GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensions, UINT count);
GpStatus GdipImageGetFrameCount(GpImage* image, const GUID* dimension, UINT* count);
GpStatus GdipImageSelectActiveFrame(GpImage* image, const GUID* dimension, UINT index);
GpStatus GdipImageRotateFlip(GpImage* image, RotateFlipType type);
// size is the palette buffer's byte count, as GdipGetImagePaletteSize reports it.
GpStatus GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size);
GpStatus GdipSetImagePalette(GpImage* image, const ColorPalette* palette);
GpStatus GdipGetImagePaletteSize(GpImage* image, INT* size);
// Property calls pair a query with a fill. GdipGetPropertyCount sizes the id list,
// GdipGetPropertyItemSize sizes the buffer for one item, and GdipGetPropertySize sizes the buffer
// for all items.
GpStatus GdipGetPropertyCount(GpImage* image, UINT* count);
GpStatus GdipGetPropertyIdList(GpImage* image, UINT count, PROPID* list);
GpStatus GdipGetPropertyItemSize(GpImage* image, PROPID id, UINT* size);
GpStatus GdipGetPropertyItem(GpImage* image, PROPID id, UINT size, PropertyItem* buffer);
GpStatus GdipGetPropertySize(GpImage* image, UINT* totalSize, UINT* count);
GpStatus GdipGetAllPropertyItems(GpImage* image, UINT totalSize, UINT count, PropertyItem* items);
GpStatus GdipRemovePropertyItem(GpImage* image, PROPID id);
GpStatus GdipSetPropertyItem(GpImage* image, const PropertyItem* item);

// ---- Codecs ----------------------------------------------------------------
GpStatus GdipGetImageEncodersSize(UINT* count, UINT* size);
GpStatus GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);
GpStatus GdipGetImageDecodersSize(UINT* count, UINT* size);
GpStatus GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders);

// ---- Bitmaps ---------------------------------------------------------------
GpStatus GdipCreateBitmapFromFile(const WCHAR* fileName, GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromFileICM(const WCHAR* fileName, GpBitmap** bitmap);
// With a null scan0 the bitmap holds its own pixels. A non-null scan0 is used in place, so that
// buffer must outlive the bitmap. stride is the byte distance from one row to the next.
GpStatus GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap);
GpStatus GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap);
GpStatus GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* source,
                             GpBitmap** clone);
GpStatus GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* source,
                              GpBitmap** clone);
// x and y count pixels from the top-left corner and must lie inside the bitmap's width and height.
GpStatus GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
GpStatus GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
GpStatus GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);

// ---- Image attributes ------------------------------------------------------
GpStatus GdipCreateImageAttributes(GpImageAttributes** attributes);
GpStatus GdipCloneImageAttributes(const GpImageAttributes* attributes, GpImageAttributes** clone);
GpStatus GdipDisposeImageAttributes(GpImageAttributes* attributes);
// type picks the category of adjustment (default, bitmap, brush, pen or text), and each category
// keeps its own settings.
GpStatus GdipSetImageAttributesToIdentity(GpImageAttributes* attributes, ColorAdjustType type);
GpStatus GdipResetImageAttributes(GpImageAttributes* attributes, ColorAdjustType type);
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                           const ColorMatrix* colorMatrix, const ColorMatrix* grayMatrix,
                                           ColorMatrixFlags flags);
GpStatus GdipSetImageAttributesThreshold(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                         REAL threshold);
GpStatus GdipSetImageAttributesGamma(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable, REAL gamma);
GpStatus GdipSetImageAttributesNoOp(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable);
// While enabled, colours between low and high, channel by channel, are drawn transparent.
GpStatus GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable, ARGB low,
                                         ARGB high);
GpStatus GdipSetImageAttributesOutputChannel(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                             ColorChannelFlags channel);
GpStatus GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* attributes, ColorAdjustType type,
                                                         BOOL enable, const WCHAR* profileFileName);
// map holds mapSize entries, each an old colour and the new colour it becomes.
GpStatus GdipSetImageAttributesRemapTable(GpImageAttributes* attributes, ColorAdjustType type, BOOL enable,
                                          UINT mapSize, const ColorMap* map);
GpStatus GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, GpWrapMode wrap, ARGB border, BOOL clamp);
GpStatus GdipSetImageAttributesCachedBackground(GpImageAttributes* attributes, BOOL enable);
GpStatus GdipGetImageAttributesAdjustedPalette(GpImageAttributes* attributes, ColorPalette* palette,
                                               ColorAdjustType type);

}  // extern "C"

}  // namespace win

#include "platform/gdiplus/GdiPlusFlatDrawing.h"
