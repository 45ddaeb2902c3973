// Owning handles of GDI+ objects: each is released with its Gdip delete
// call. The graphics library's wrappers build on these.
#pragma once

#include "platform/gdiplus/GdiPlus.h"
#include "platform/kernel/UniqueHandle.h"

namespace win {

// Brushes and bitmaps of a particular kind go through the general call.
inline void DisposeBitmap(GpBitmap* bitmap) { GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap)); }
inline void DeleteSolidFill(GpSolidFill* brush) { GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush)); }
inline void DeleteTexture(GpTexture* brush) { GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush)); }

using UniqueGpImage = UniqueHandle<GpImage*, GdipDisposeImage>;
using UniqueGpBitmap = UniqueHandle<GpBitmap*, DisposeBitmap>;
using UniqueGpGraphics = UniqueHandle<GpGraphics*, GdipDeleteGraphics>;
using UniqueGpBrush = UniqueHandle<GpBrush*, GdipDeleteBrush>;
using UniqueGpSolidFill = UniqueHandle<GpSolidFill*, DeleteSolidFill>;
using UniqueGpTexture = UniqueHandle<GpTexture*, DeleteTexture>;
using UniqueGpRegion = UniqueHandle<GpRegion*, GdipDeleteRegion>;

}  // namespace win
