// The constants of the bridge, and the pixel calls: locked bits, and the
// effect call libgdiplus lacks.
#include "platform/gdiplus/GdiPlus.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/gdiplus/LibGdiplus.h"

namespace win {

const GUID FrameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const GUID FrameDimensionPage = {0x7462dc86, 0x6180, 0x4c7e, {0x8e, 0x3f, 0xee, 0x73, 0x33, 0xa7, 0xa4, 0x83}};
const CLSID PngEncoderClsid = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};

namespace {

// libgdiplus's BitmapData carries its own fields after the platform's six
// and writes them at LockBits: it gets a record large enough, kept until
// the matching UnlockBits, and the caller sees the six.
struct LockedBits {
  alignas(8) unsigned char bytes[256] = {};
  BitmapData* Public() { return reinterpret_cast<BitmapData*>(bytes); }
};
std::mutex lockedMutex;
std::unordered_map<BitmapData*, LockedBits>& Locked() {
  static std::unordered_map<BitmapData*, LockedBits> table;
  return table;
}

}  // namespace

GpStatus GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  if (data == nullptr) return InvalidParameter;
  LockedBits locked;
  std::memcpy(locked.bytes, data, sizeof *data);
  const GpStatus status = lib::GdipBitmapLockBits(bitmap, rect, flags, format, locked.Public());
  if (status != Ok) return status;
  *data = *locked.Public();
  std::lock_guard lock(lockedMutex);
  Locked()[data] = locked;
  return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data) {
  LockedBits locked;
  {
    std::lock_guard lock(lockedMutex);
    auto it = Locked().find(data);
    if (data == nullptr || it == Locked().end()) return lib::GdipBitmapUnlockBits(bitmap, data);
    locked = it->second;
    Locked().erase(it);
  }
  return lib::GdipBitmapUnlockBits(bitmap, locked.Public());
}

GpStatus GdipBitmapApplyEffect(GpBitmap* bitmap, CGpEffect* effect, RECT*, BOOL, void** auxData, INT* auxDataSize) {
  if (bitmap == nullptr || effect == nullptr) return InvalidParameter;
  if (auxData) *auxData = nullptr;
  if (auxDataSize) *auxDataSize = 0;
  return NotImplemented;
}

GpStatus GdipWidenPath(GpPath* path, GpPen* pen, GpMatrix*, REAL) {
  if (path == nullptr || pen == nullptr) return InvalidParameter;
  return NotImplemented;
}

GpStatus GdipWarpPath(GpPath* path, GpMatrix*, const GpPointF* points, INT count, REAL, REAL, REAL, REAL, WarpMode,
                      REAL) {
  // The destination is a parallelogram (3 points) or a quadrilateral (4).
  if (path == nullptr || points == nullptr || (count != 3 && count != 4)) return InvalidParameter;
  return NotImplemented;
}

}  // namespace win
