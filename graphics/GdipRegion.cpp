/*
 * Wraps one native region handle. Each Create call deletes the held region, makes a new one
 * natively and attaches it with its status, while combines, translations and transforms change the
 * held handle in place. Every native status goes through RecordStatus, and most reads return zero
 * values, null or false when that status fails. Yes/no queries share the Ask helper. The scan
 * reads query the count first and size their buffers from it. Surfaces and matrices arrive as
 * GdipObject pointers and are turned into native handles by the helpers at the top.
 */
#include "graphics/GdipRegion.h"

namespace lumbrix {

namespace {

// The int is cast straight to the platform's combine mode, so the numbering in GdipRegion.h is the
// platform's own: 4 reaches it as exclude.
win::CombineMode Combine(int mode) { return static_cast<win::CombineMode>(mode); }

// This helper and MatrixOf turn the GdipObject pointer given for a surface or a matrix into the
// native handle type the call expects.
win::GpGraphics* SurfaceOf(const GdipObject* surface) { return OptionalHandle<win::GpGraphics>(surface); }

win::GpMatrix* MatrixOf(const GdipObject* matrix) { return OptionalHandle<win::GpMatrix>(matrix); }

// A yes/no query: true only when the call is Ok and answers yes.
template <typename Call>
bool Ask(Call call) {
  // Starts as FALSE, so a call that fails without writing still answers no.
  win::BOOL answer = win::FALSE;
  const bool ok = RecordStatus(call(&answer));
  // Both must hold, so a failed call answers false even if it set answer; its status is still
  // recorded.
  return ok && answer;
}

}  // namespace

GdipRegion::~GdipRegion() { Delete(); }

void GdipRegion::SetNative(GdipHandle handle) { SetNativeReleasing<win::GpRegion, win::GdipDeleteRegion>(handle); }

bool GdipRegion::Delete() { return DeleteNative<win::GpRegion, win::GdipDeleteRegion>(); }

bool GdipRegion::Create() {
  // Delete runs before the native call, so the old region is gone whether or not the create
  // succeeds. Each Create variant follows this order.
  Delete();
  win::GpRegion* made = nullptr;
  const win::GpStatus status = win::GdipCreateRegion(&made);
  return AttachCreated(status, made);
}

bool GdipRegion::CreateFromRect(const RectF& rect) {
  Delete();
  // The wrapper's fields are copied into the platform's rect record in x, y, width, height order.
  const win::GpRectF native{rect.x, rect.y, rect.width, rect.height};
  win::GpRegion* made = nullptr;
  const win::GpStatus status = win::GdipCreateRegionRect(&native, &made);
  return AttachCreated(status, made);
}

bool GdipRegion::CreateFromRectI(const Rect& rect) {
  Delete();
  const win::GpRect native{rect.x, rect.y, rect.width, rect.height};
  win::GpRegion* made = nullptr;
  const win::GpStatus status = win::GdipCreateRegionRectI(&native, &made);
  return AttachCreated(status, made);
}

bool GdipRegion::CreateFromPath(const GdipPath& path) {
  Delete();
  win::GpRegion* made = nullptr;
  const win::GpStatus status = win::GdipCreateRegionPath(path.Path(), &made);
  return AttachCreated(status, made);
}

bool GdipRegion::CreateFromHrgn(win::HRGN hrgn) {
  Delete();
  win::GpRegion* made = nullptr;
  const win::GpStatus status = win::GdipCreateRegionHrgn(hrgn, &made);
  return AttachCreated(status, made);
}

bool GdipRegion::CreateFromData(std::span<const std::uint8_t> data, std::uint32_t size) {
  Delete();
  // The check comes before any native call. With 32 bytes given, size 40 is refused here, while
  // size 16 passes only the first 16 bytes.
  if (size > data.size()) return AttachCreated(win::InvalidParameter, nullptr);
  win::GpRegion* made = nullptr;
  // The platform reads `size` bytes from the start of the span.
  const win::GpStatus status = win::GdipCreateRegionRgnData(data.data(), win::INT(size), &made);
  return AttachCreated(status, made);
}

bool GdipRegion::Clone(GdipRegion& target) const {
  win::GpRegion* made = nullptr;
  // The copy is made from this region's handle and handed with its status to `target`; this region
  // itself is not touched.
  const win::GpStatus status = win::GdipCloneRegion(Region(), &made);
  return ReplaceWith(target, status, made);
}

// This and MakeEmpty reset the held region in place rather than making a new one.
bool GdipRegion::MakeInfinite() { return RecordStatus(win::GdipSetInfinite(Region())); }

bool GdipRegion::MakeEmpty() { return RecordStatus(win::GdipSetEmpty(Region())); }

bool GdipRegion::CombineRect(const RectF& rect, int mode) {
  const win::GpRectF native{rect.x, rect.y, rect.width, rect.height};
  // Combines into the held region in place. With mode 1, a region (0,0,100,100) combined with the
  // rect (50,50,100,100) keeps only (50,50,50,50).
  return RecordStatus(win::GdipCombineRegionRect(Region(), &native, Combine(mode)));
}

bool GdipRegion::CombineRectI(const Rect& rect, int mode) {
  const win::GpRect native{rect.x, rect.y, rect.width, rect.height};
  return RecordStatus(win::GdipCombineRegionRectI(Region(), &native, Combine(mode)));
}

bool GdipRegion::CombineRegion(const GdipRegion& other, int mode) {
  return RecordStatus(win::GdipCombineRegionRegion(Region(), other.Region(), Combine(mode)));
}

bool GdipRegion::CombinePath(const GdipPath& path, int mode) {
  return RecordStatus(win::GdipCombineRegionPath(Region(), path.Path(), Combine(mode)));
}

bool GdipRegion::Translate(float dx, float dy) { return RecordStatus(win::GdipTranslateRegion(Region(), dx, dy)); }

bool GdipRegion::TranslateI(int dx, int dy) { return RecordStatus(win::GdipTranslateRegionI(Region(), dx, dy)); }

bool GdipRegion::Transform(const GdipObject* matrix) {
  // The matrix is applied to the region's own coordinates; a failed call records its status and
  // returns false.
  return RecordStatus(win::GdipTransformRegion(Region(), MatrixOf(matrix)));
}

RectF GdipRegion::GetBounds(const GdipObject* surface) const {
  win::GpRectF bounds{};
  // On failure a value-initialised rect comes back, not whatever the native call left in `bounds`.
  if (!RecordStatus(win::GdipGetRegionBounds(Region(), SurfaceOf(surface), &bounds))) return {};
  return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

Rect GdipRegion::GetBoundsI(const GdipObject* surface) const {
  win::GpRect bounds{};
  if (!RecordStatus(win::GdipGetRegionBoundsI(Region(), SurfaceOf(surface), &bounds))) return {};
  return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

std::uint32_t GdipRegion::GetDataSize() const {
  win::UINT size = 0;
  // 0 on failure, so a GetData buffer sized from this is empty.
  if (!RecordStatus(win::GdipGetRegionDataSize(Region(), &size))) return 0;
  return size;
}

std::vector<std::uint8_t> GdipRegion::GetData(std::uint32_t bufferSize, std::uint32_t* written) const {
  // Zero-filled to `bufferSize` before the call, so bytes the platform does not write read as 0.
  std::vector<std::uint8_t> data(bufferSize, 0);
  // Starts at 0, so `written` receives 0 unless the native call sets it.
  win::UINT filled = 0;
  RecordStatus(win::GdipGetRegionData(Region(), data.data(), bufferSize, &filled));
  if (written != nullptr) *written = filled;
  return data;
}

win::HRGN GdipRegion::GetHRGN(const GdipObject* surface) const {
  win::HRGN hrgn = nullptr;
  // The handle is returned as the platform made it; this object neither keeps nor frees it.
  if (!RecordStatus(win::GdipGetRegionHRgn(Region(), SurfaceOf(surface), &hrgn))) return nullptr;
  return hrgn;
}

bool GdipRegion::IsEmpty(const GdipObject* surface) const {
  return Ask([&](win::BOOL* answer) { return win::GdipIsEmptyRegion(Region(), SurfaceOf(surface), answer); });
}

bool GdipRegion::IsInfinite(const GdipObject* surface) const {
  return Ask([&](win::BOOL* answer) { return win::GdipIsInfiniteRegion(Region(), SurfaceOf(surface), answer); });
}

bool GdipRegion::IsEqual(const GdipRegion& other, const GdipObject* surface) const {
  return Ask(
      [&](win::BOOL* answer) { return win::GdipIsEqualRegion(Region(), other.Region(), SurfaceOf(surface), answer); });
}

bool GdipRegion::IsVisiblePoint(const PointF& point, const GdipObject* surface) const {
  return Ask([&](win::BOOL* answer) {
    return win::GdipIsVisibleRegionPoint(Region(), point.x, point.y, SurfaceOf(surface), answer);
  });
}

bool GdipRegion::IsVisiblePointI(const Point& point, const GdipObject* surface) const {
  return Ask([&](win::BOOL* answer) {
    return win::GdipIsVisibleRegionPointI(Region(), point.x, point.y, SurfaceOf(surface), answer);
  });
}

bool GdipRegion::IsVisibleRect(const RectF& rect, const GdipObject* surface) const {
  return Ask([&](win::BOOL* answer) {
    return win::GdipIsVisibleRegionRect(Region(), rect.x, rect.y, rect.width, rect.height, SurfaceOf(surface), answer);
  });
}

bool GdipRegion::IsVisibleRectI(const Rect& rect, const GdipObject* surface) const {
  return Ask([&](win::BOOL* answer) {
    return win::GdipIsVisibleRegionRectI(Region(), rect.x, rect.y, rect.width, rect.height, SurfaceOf(surface), answer);
  });
}

std::uint32_t GdipRegion::GetScansCount(const GdipObject* matrix) const {
  win::UINT count = 0;
  if (!RecordStatus(win::GdipGetRegionScansCount(Region(), &count, MatrixOf(matrix)))) return 0;
  return count;
}

std::uint32_t GdipRegion::GetScans(const GdipObject* matrix, std::vector<RectF>& scans) const {
  win::UINT count = 0;
  // The count is read first and sizes the native buffer; `filled` tells the platform how many
  // rectangles it may write.
  if (!RecordStatus(win::GdipGetRegionScansCount(Region(), &count, MatrixOf(matrix)))) return 0;
  std::vector<win::GpRectF> native(count);
  win::INT filled = win::INT(count);
  RecordStatus(win::GdipGetRegionScans(Region(), native.data(), &filled, MatrixOf(matrix)));
  // The list is rebuilt to exactly the count from the first read, each entry converted field by
  // field from the native rectangle.
  scans.assign(count, RectF{});
  for (std::size_t i = 0; i < native.size(); ++i)
    scans[i] = {native[i].X, native[i].Y, native[i].Width, native[i].Height};
  return count;
}

std::uint32_t GdipRegion::GetScansI(const GdipObject* matrix, std::vector<Rect>& scans) const {
  win::UINT count = 0;
  // As GetScans, with integer rectangles and the integer scan call.
  if (!RecordStatus(win::GdipGetRegionScansCount(Region(), &count, MatrixOf(matrix)))) return 0;
  std::vector<win::GpRect> native(count);
  win::INT filled = win::INT(count);
  RecordStatus(win::GdipGetRegionScansI(Region(), native.data(), &filled, MatrixOf(matrix)));
  scans.assign(count, Rect{});
  for (std::size_t i = 0; i < native.size(); ++i)
    scans[i] = {native[i].X, native[i].Y, native[i].Width, native[i].Height};
  return count;
}

}  // namespace lumbrix
