// The graphics' clip combined through the region calls. libgdiplus combines
// the clip with its own region code, which keeps pieces it should drop
// (Exclude, Xor and Complement of rectangles) and cannot combine a path with
// the unbounded clip. The clip is kept in device space; libgdiplus reads it
// out and takes it in through the world transform, which in floats does not
// always come back to the same numbers (a scale by 3 and back). So the world
// transform is set to the identity while the clip is read, combined and set
// back, and only the new shape goes through the world transform, as
// libgdiplus takes it.
#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/gdiplus/LibGdiplus.h"

namespace win {

namespace {

bool CombinedHere(CombineMode mode) {
  return mode == CombineModeUnion || mode == CombineModeXor || mode == CombineModeExclude ||
         mode == CombineModeComplement;
}

// The world transform set aside (the identity in its place) for the life of
// the object.
class DeviceSpace {
 public:
  explicit DeviceSpace(GpGraphics* graphics) : graphics_(graphics) {
    UniqueGpMatrix identity;
    if (GdipCreateMatrix(world_.put()) != Ok || GdipCreateMatrix(identity.put()) != Ok) return;
    if (GdipGetWorldTransform(graphics, world_.get()) != Ok) return;
    held_ = GdipSetWorldTransform(graphics, identity.get()) == Ok;
  }
  ~DeviceSpace() {
    if (held_) GdipSetWorldTransform(graphics_, world_.get());
  }
  DeviceSpace(const DeviceSpace&) = delete;
  DeviceSpace& operator=(const DeviceSpace&) = delete;

  bool Held() const { return held_; }
  GpMatrix* World() const { return world_.get(); }

 private:
  GpGraphics* graphics_;
  UniqueGpMatrix world_;
  bool held_ = false;
};

// `shape` (in world coordinates, consumed) combined into the clip.
GpStatus CombineIntoClip(GpGraphics* graphics, GpRegion* shape, CombineMode mode) {
  const DeviceSpace device(graphics);
  if (!device.Held()) return GenericError;
  BOOL identity = TRUE;
  GpStatus status = GdipIsMatrixIdentity(device.World(), &identity);
  if (status == Ok && !identity) status = GdipTransformRegion(shape, device.World());
  UniqueGpRegion clip;
  if (status == Ok) status = GdipCreateRegion(clip.put());
  if (status == Ok) status = GdipGetClip(graphics, clip.get());
  if (status == Ok) status = GdipCombineRegionRegion(clip.get(), shape, mode);
  if (status == Ok) status = lib::GdipSetClipRegion(graphics, clip.get(), CombineModeReplace);
  return status;
}

}  // namespace

GpStatus GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  if (graphics == nullptr || !CombinedHere(mode)) return lib::GdipSetClipRect(graphics, x, y, width, height, mode);
  const GpRectF rect{x, y, width, height};
  UniqueGpRegion shape;
  const GpStatus status = GdipCreateRegionRect(&rect, shape.put());
  return status == Ok ? CombineIntoClip(graphics, shape.get(), mode) : status;
}

GpStatus GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  if (graphics == nullptr || !CombinedHere(mode)) return lib::GdipSetClipRectI(graphics, x, y, width, height, mode);
  return GdipSetClipRect(graphics, REAL(x), REAL(y), REAL(width), REAL(height), mode);
}

GpStatus GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  if (graphics == nullptr || path == nullptr || !CombinedHere(mode)) return lib::GdipSetClipPath(graphics, path, mode);
  UniqueGpRegion shape;
  const GpStatus status = GdipCreateRegionPath(path, shape.put());
  return status == Ok ? CombineIntoClip(graphics, shape.get(), mode) : status;
}

GpStatus GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  if (graphics == nullptr || region == nullptr || !CombinedHere(mode))
    return lib::GdipSetClipRegion(graphics, region, mode);
  UniqueGpRegion shape;
  const GpStatus status = GdipCloneRegion(region, shape.put());
  return status == Ok ? CombineIntoClip(graphics, shape.get(), mode) : status;
}

}  // namespace win
