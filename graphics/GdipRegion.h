// A region: an area made of rectangles, paths, GDI regions or other regions,
// combined with the platform's combine modes (0 replace, 1 intersect,
// 2 union, 3 xor, 4 exclude, 5 complement). Used for clipping, hit tests and
// measuring character ranges.
//
// Matrices and surfaces are passed as whatever wrapper holds the right native
// handle (see GdipPath.h).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/GdipConventions.h"
#include "graphics/GdipObject.h"
#include "graphics/GdipPath.h"

namespace lumbrix {

class GdipRegion : public GdipObject {
 public:
  GdipRegion() = default;
  ~GdipRegion() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  // The infinite region.
  bool Create();
  bool CreateFromRect(const RectF& rect);
  bool CreateFromRectI(const Rect& rect);
  bool CreateFromPath(const GdipPath& path);
  bool CreateFromHrgn(win::HRGN hrgn);
  // The first `size` bytes of `data`, as GetData wrote them; a size beyond
  // the bytes given is refused with InvalidParameter.
  bool CreateFromData(std::span<const std::uint8_t> data, std::uint32_t size);
  // The copy replaces what `target` holds.
  bool Clone(GdipRegion& target) const;
  bool MakeInfinite();
  bool MakeEmpty();

  bool CombineRect(const RectF& rect, int mode = win::CombineModeIntersect);
  bool CombineRectI(const Rect& rect, int mode = win::CombineModeIntersect);
  bool CombineRegion(const GdipRegion& other, int mode = win::CombineModeIntersect);
  bool CombinePath(const GdipPath& path, int mode = win::CombineModeIntersect);
  bool Translate(float dx, float dy);
  bool TranslateI(int dx, int dy);
  bool Transform(const GdipObject* matrix);

  RectF GetBounds(const GdipObject* surface) const;
  Rect GetBoundsI(const GdipObject* surface) const;
  std::uint32_t GetDataSize() const;
  // `bufferSize` zeroed bytes, filled when the platform can; returned
  // whatever the status. `written`, when given, receives the bytes written.
  std::vector<std::uint8_t> GetData(std::uint32_t bufferSize, std::uint32_t* written = nullptr) const;
  // A GDI region of the same area; the caller owns it (0 on failure).
  win::HRGN GetHRGN(const GdipObject* surface) const;

  bool IsEmpty(const GdipObject* surface) const;
  bool IsInfinite(const GdipObject* surface) const;
  bool IsEqual(const GdipRegion& other, const GdipObject* surface) const;
  bool IsVisiblePoint(const PointF& point, const GdipObject* surface = nullptr) const;
  bool IsVisiblePointI(const Point& point, const GdipObject* surface = nullptr) const;
  bool IsVisibleRect(const RectF& rect, const GdipObject* surface = nullptr) const;
  bool IsVisibleRectI(const Rect& rect, const GdipObject* surface = nullptr) const;

  // The rectangles that make up the region after `matrix`.
  std::uint32_t GetScansCount(const GdipObject* matrix) const;
  // The list is rebuilt with the rectangles; the count is returned (0 and the
  // list untouched when the count cannot be read).
  std::uint32_t GetScans(const GdipObject* matrix, std::vector<RectF>& scans) const;
  std::uint32_t GetScansI(const GdipObject* matrix, std::vector<Rect>& scans) const;

  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpRegion* Region() const { return HandleAs<win::GpRegion>(); }

  // Release on replace, for the readers of other classes' regions (a
  // surface's clip).
  static bool Replace(GdipRegion& target, win::GpStatus status, win::GpRegion* made) {
    return ReplaceWith(target, status, made);
  }
};

}  // namespace lumbrix
