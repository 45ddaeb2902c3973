// Owning handles of GDI+ objects: each is released with its Gdip delete
// call. The graphics library's wrappers build on these.
#pragma once

#include "platform/gdiplus/GdiPlus.h"
#include "platform/kernel/UniqueHandle.h"

namespace win {

// Brushes and bitmaps of a particular kind go through the general call.
inline void DisposeBitmap(GpBitmap* bitmap) { GdipDisposeImage(bitmap); }
inline void DeleteSolidFill(GpSolidFill* brush) { GdipDeleteBrush(brush); }
inline void DeleteTexture(GpTexture* brush) { GdipDeleteBrush(brush); }

using UniqueGpImage = UniqueHandle<GpImage*, GdipDisposeImage>;
using UniqueGpBitmap = UniqueHandle<GpBitmap*, DisposeBitmap>;
using UniqueGpGraphics = UniqueHandle<GpGraphics*, GdipDeleteGraphics>;
using UniqueGpBrush = UniqueHandle<GpBrush*, GdipDeleteBrush>;
using UniqueGpSolidFill = UniqueHandle<GpSolidFill*, DeleteSolidFill>;
using UniqueGpTexture = UniqueHandle<GpTexture*, DeleteTexture>;
using UniqueGpRegion = UniqueHandle<GpRegion*, GdipDeleteRegion>;
using UniqueGpMatrix = UniqueHandle<GpMatrix*, GdipDeleteMatrix>;
using UniqueGpPen = UniqueHandle<GpPen*, GdipDeletePen>;
using UniqueGpPath = UniqueHandle<GpPath*, GdipDeletePath>;
using UniqueGpImageAttributes = UniqueHandle<GpImageAttributes*, GdipDisposeImageAttributes>;
using UniqueGpCachedBitmap = UniqueHandle<GpCachedBitmap*, GdipDeleteCachedBitmap>;

}  // namespace win
