// The path's life cycle, its data and the operations on the whole path.
#include <algorithm>

#include "graphics/GdipPath.h"

namespace lumbrix {

namespace {

// The fill-mode int is cast without a range check; the platform judges the value.
win::GpFillMode Fill(int mode) { return static_cast<win::GpFillMode>(mode); }

// The count an output is read with: the one given, else the path's own.
std::optional<int> ReadCount(const GdipPath& path, std::optional<int> count) {
  // A given count is returned as it is, even a negative one, which the callers then reject.
  // Without one, a failed read or an empty path gives nothing, so no native read follows.
  if (count) return count;
  const std::int32_t points = path.GetPointCount();
  if (LastStatus() != win::Ok || points <= 0) return std::nullopt;
  return points;
}

// Platform memory for GetPathData, freed on every path out.
struct PlatformBuffer {
  // Alloc may answer null; GetPathData checks both buffers before using them.
  explicit PlatformBuffer(std::size_t bytes) : memory(GdipObject::Alloc(bytes)) {}
  ~PlatformBuffer() { GdipObject::Free(memory); }
  // A copy would free the same block twice.
  PlatformBuffer(const PlatformBuffer&) = delete;
  PlatformBuffer& operator=(const PlatformBuffer&) = delete;
  void* memory;
};

}  // namespace

GdipPath::~GdipPath() { Delete(); }

void GdipPath::SetNative(GdipHandle handle) { SetNativeReleasing<win::GpPath, win::GdipDeletePath>(handle); }

bool GdipPath::Delete() { return DeleteNative<win::GpPath, win::GdipDeletePath>(); }

bool GdipPath::Create(int fillMode) {
  Delete();
  win::GpPath* made = nullptr;
  const win::GpStatus status = win::GdipCreatePath(Fill(fillMode), &made);
  return AttachCreated(status, made);
}

bool GdipPath::CreateFromPoints(std::span<const PointF> points, std::span<const std::uint8_t> types, int fillMode) {
  Delete();
  // More types than points would make the native call read past the points, so this is recorded as
  // InvalidParameter and the wrapper stays empty, because Delete already ran. The type count
  // decides the path length: 5 points with 4 types make a 4-point path.
  if (points.size() < types.size()) return AttachCreated(win::InvalidParameter, nullptr);
  const std::vector<win::GpPointF> native = NativePoints(points);
  win::GpPath* made = nullptr;
  const win::GpStatus status =
      win::GdipCreatePath2(native.data(), types.data(), win::INT(types.size()), Fill(fillMode), &made);
  return AttachCreated(status, made);
}

bool GdipPath::CreateFromPointsI(std::span<const Point> points, std::span<const std::uint8_t> types, int fillMode) {
  Delete();
  if (points.size() < types.size()) return AttachCreated(win::InvalidParameter, nullptr);
  const std::vector<win::GpPoint> native = NativePoints(points);
  win::GpPath* made = nullptr;
  const win::GpStatus status =
      win::GdipCreatePath2I(native.data(), types.data(), win::INT(types.size()), Fill(fillMode), &made);
  return AttachCreated(status, made);
}

// A failed clone leaves target's object in place; a successful one releases it before attaching
// the copy.
bool GdipPath::Clone(GdipPath& target) const {
  win::GpPath* made = nullptr;
  const win::GpStatus status = win::GdipClonePath(Path(), &made);
  return ReplaceWith(target, status, made);
}

bool GdipPath::Reset() { return RecordStatus(win::GdipResetPath(Path())); }

int GdipPath::GetFillMode() const {
  win::GpFillMode mode = win::FillModeAlternate;
  // A failed read also answers 0, so only LastStatus tells a failure from a mode whose value is 0.
  if (!RecordStatus(win::GdipGetPathFillMode(Path(), &mode))) return 0;
  return mode;
}

bool GdipPath::SetFillMode(int fillMode) { return RecordStatus(win::GdipSetPathFillMode(Path(), Fill(fillMode))); }

bool GdipPath::GetPathData(PathDataRecord& data) const {
  const std::int32_t count = GetPointCount();
  // GetPointCount answers 0 on failure, so LastStatus is checked as well; an empty path answers
  // false with Ok recorded.
  if (LastStatus() != win::Ok || count <= 0) return false;
  data.Count = count;
  data.Points.assign(std::size_t(count), PointF{});
  data.Types.assign(std::size_t(count), 0);
  // The platform allocator supplies both buffers, and PlatformBuffer frees them on every return
  // below, including the OutOfMemory and failed-read ones.
  PlatformBuffer points{std::size_t(count) * sizeof(win::GpPointF)};
  PlatformBuffer types{std::size_t(count)};
  win::GpPathData native{count, static_cast<win::GpPointF*>(points.memory), static_cast<win::BYTE*>(types.memory)};
  // By now data already holds Count and zero-filled arrays; they stay that way on this failure and
  // on a failed read.
  if (native.Points == nullptr || native.Types == nullptr) return RecordStatus(win::OutOfMemory);
  if (!RecordStatus(win::GdipGetPathData(Path(), &native))) return false;
  CopyPointsBack(std::span<const win::GpPointF>(native.Points, std::size_t(count)), data.Points);
  std::copy_n(native.Types, count, data.Types.begin());
  return true;
}

bool GdipPath::GetPathTypes(std::vector<std::uint8_t>& types, std::optional<int> count) const {
  const std::optional<int> wanted = ReadCount(*this, count);
  // A negative explicit count fails without a native call and without recording a status.
  if (!wanted || *wanted < 0) return false;
  types.assign(std::size_t(*wanted), 0);
  // The buffer size and the count passed are the same value, so the platform never writes past the
  // buffer.
  return RecordStatus(win::GdipGetPathTypes(Path(), types.data(), *wanted));
}

bool GdipPath::GetPathPoints(std::vector<PointF>& points, std::optional<int> count) const {
  const std::optional<int> wanted = ReadCount(*this, count);
  if (!wanted || *wanted < 0) return false;
  std::vector<win::GpPointF> native(static_cast<std::size_t>(*wanted));
  const bool ok = RecordStatus(win::GdipGetPathPoints(Path(), native.data(), *wanted));
  // The output is sized and copied even when the read failed; `ok` says whether it holds the
  // path's points.
  points.assign(native.size(), PointF{});
  CopyPointsBack(native, points);
  return ok;
}

bool GdipPath::GetPathPointsI(std::vector<Point>& points, std::optional<int> count) const {
  const std::optional<int> wanted = ReadCount(*this, count);
  if (!wanted || *wanted < 0) return false;
  std::vector<win::GpPoint> native(static_cast<std::size_t>(*wanted));
  const bool ok = RecordStatus(win::GdipGetPathPointsI(Path(), native.data(), *wanted));
  points.assign(native.size(), Point{});
  CopyPointsBack(native, points);
  return ok;
}

bool GdipPath::StartFigure() { return RecordStatus(win::GdipStartPathFigure(Path())); }
bool GdipPath::CloseFigure() { return RecordStatus(win::GdipClosePathFigure(Path())); }
bool GdipPath::CloseFigures() { return RecordStatus(win::GdipClosePathFigures(Path())); }
bool GdipPath::SetMarker() { return RecordStatus(win::GdipSetPathMarker(Path())); }
bool GdipPath::ClearMarkers() { return RecordStatus(win::GdipClearPathMarkers(Path())); }
bool GdipPath::Reverse() { return RecordStatus(win::GdipReversePath(Path())); }

PointF GdipPath::GetLastPoint() const {
  win::GpPointF point{};
  // Failure gives the origin, which is also a possible last point; LastStatus tells the two apart.
  if (!RecordStatus(win::GdipGetPathLastPoint(Path(), &point))) return {};
  return {point.X, point.Y};
}

bool GdipPath::Transform(const GdipObject* matrix) {
  return RecordStatus(win::GdipTransformPath(Path(), OptionalHandle<win::GpMatrix>(matrix)));
}

bool GdipPath::Flatten(const GdipObject* matrix, float flatness) {
  return RecordStatus(win::GdipFlattenPath(Path(), OptionalHandle<win::GpMatrix>(matrix), flatness));
}

bool GdipPath::Widen(const GdipObject& pen, const GdipObject* matrix, float flatness) {
  return RecordStatus(
      win::GdipWidenPath(Path(), pen.HandleAs<win::GpPen>(), OptionalHandle<win::GpMatrix>(matrix), flatness));
}

bool GdipPath::Outline(const GdipObject* matrix, float flatness) {
  return RecordStatus(win::GdipWindingModeOutline(Path(), OptionalHandle<win::GpMatrix>(matrix), flatness));
}

// The platform gets the destination's own size as the point count, and the source rectangle
// unpacked into x, y, width and height.
bool GdipPath::Warp(std::span<const PointF> destination, const RectF& source, const GdipObject* matrix, int warpMode,
                    float flatness) {
  const std::vector<win::GpPointF> native = NativePoints(destination);
  return RecordStatus(win::GdipWarpPath(Path(), OptionalHandle<win::GpMatrix>(matrix), native.data(),
                                        win::INT(native.size()), source.x, source.y, source.width, source.height,
                                        static_cast<win::WarpMode>(warpMode), flatness));
}

std::int32_t GdipPath::GetPointCount() const {
  win::INT count = 0;
  // 0 on failure matches an empty path; LastStatus tells them apart.
  if (!RecordStatus(win::GdipGetPointCount(Path(), &count))) return 0;
  return count;
}

RectF GdipPath::GetWorldBounds(const GdipObject* matrix, const GdipObject* pen) const {
  win::GpRectF bounds{};
  if (!RecordStatus(win::GdipGetPathWorldBounds(Path(), &bounds, OptionalHandle<win::GpMatrix>(matrix),
                                                OptionalHandle<win::GpPen>(pen))))
    return {};
  return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

Rect GdipPath::GetWorldBoundsI(const GdipObject* matrix, const GdipObject* pen) const {
  win::GpRect bounds{};
  if (!RecordStatus(win::GdipGetPathWorldBoundsI(Path(), &bounds, OptionalHandle<win::GpMatrix>(matrix),
                                                 OptionalHandle<win::GpPen>(pen))))
    return {};
  return {bounds.X, bounds.Y, bounds.Width, bounds.Height};
}

bool GdipPath::IsVisiblePoint(float x, float y, const GdipObject* surface) const {
  win::BOOL visible = win::FALSE;
  const bool ok =
      RecordStatus(win::GdipIsVisiblePathPoint(Path(), x, y, OptionalHandle<win::GpGraphics>(surface), &visible));
  // Failure answers false, just as a point outside the path would; only LastStatus tells the two
  // apart.
  return ok && visible;
}

bool GdipPath::IsVisiblePointI(int x, int y, const GdipObject* surface) const {
  win::BOOL visible = win::FALSE;
  const bool ok =
      RecordStatus(win::GdipIsVisiblePathPointI(Path(), x, y, OptionalHandle<win::GpGraphics>(surface), &visible));
  return ok && visible;
}

bool GdipPath::IsOutlineVisiblePoint(float x, float y, const GdipObject& pen, const GdipObject* surface) const {
  win::BOOL visible = win::FALSE;
  const bool ok = RecordStatus(win::GdipIsOutlineVisiblePathPoint(Path(), x, y, pen.HandleAs<win::GpPen>(),
                                                                  OptionalHandle<win::GpGraphics>(surface), &visible));
  return ok && visible;
}

bool GdipPath::IsOutlineVisiblePointI(int x, int y, const GdipObject& pen, const GdipObject* surface) const {
  win::BOOL visible = win::FALSE;
  const bool ok = RecordStatus(win::GdipIsOutlineVisiblePathPointI(Path(), x, y, pen.HandleAs<win::GpPen>(),
                                                                   OptionalHandle<win::GpGraphics>(surface), &visible));
  return ok && visible;
}

}  // namespace lumbrix
