// libgdiplus's own entry points under the names the bridge gives a code of
// its own (win::GdipGetDC and the like have C++ linkage, these C linkage),
// and its stream delegates. Only the bridge's sources include this:
// everything above the substrate goes through the win:: functions.
#pragma once

#include "platform/gdiplus/GdiPlus.h"

namespace win::lib {

// libgdiplus reads and writes images through these callbacks, which carry
// no context: the stream is bound for the duration of the call.
using GetHeaderDelegate = int (*)(BYTE*, int);
using GetBytesDelegate = int (*)(BYTE*, int, BOOL);
using SeekDelegate = long (*)(int, int);
using PutBytesDelegate = int (*)(BYTE*, int);
using CloseDelegate = void (*)();
using SizeDelegate = long (*)();

extern "C" {
GpStatus GdipLoadImageFromDelegate_linux(GetHeaderDelegate, GetBytesDelegate, PutBytesDelegate, SeekDelegate,
                                         CloseDelegate, SizeDelegate, GpImage**);
GpStatus GdipSaveImageToDelegate_linux(GpImage*, GetBytesDelegate, PutBytesDelegate, SeekDelegate, CloseDelegate,
                                       SizeDelegate, const CLSID*, const EncoderParameters*);
GpStatus GdipGetDC(GpGraphics*, HDC*);
GpStatus GdipReleaseDC(GpGraphics*, HDC);
GpStatus GdipDeleteGraphics(GpGraphics*);
GpStatus GdipBitmapLockBits(GpBitmap*, const GpRect*, UINT, PixelFormat, BitmapData*);
GpStatus GdipBitmapUnlockBits(GpBitmap*, BitmapData*);
GpStatus GdipCombineRegionRect(GpRegion*, const GpRectF*, CombineMode);
GpStatus GdipCombineRegionRectI(GpRegion*, const GpRect*, CombineMode);
GpStatus GdipCombineRegionRegion(GpRegion*, GpRegion*, CombineMode);
GpStatus GdipCombineRegionPath(GpRegion*, GpPath*, CombineMode);
GpStatus GdipSetClipRect(GpGraphics*, REAL, REAL, REAL, REAL, CombineMode);
GpStatus GdipSetClipRectI(GpGraphics*, INT, INT, INT, INT, CombineMode);
GpStatus GdipSetClipPath(GpGraphics*, GpPath*, CombineMode);
GpStatus GdipSetClipRegion(GpGraphics*, GpRegion*, CombineMode);
GpStatus GdipDrawImageRectRect(GpGraphics*, GpImage*, REAL, REAL, REAL, REAL, REAL, REAL, REAL, REAL, GpUnit,
                               const GpImageAttributes*, DrawImageAbort, void*);
}

}  // namespace win::lib
