// A graphics path: figures of lines, arcs, curves, rectangles, rounded
// rectangles, ellipses, polygons and text, which surfaces draw, fill or clip
// to. Float operations and their twins with the suffix I behave alike.
//
// Matrices, pens, font families, string formats and surfaces are passed as
// whatever wrapper holds the right native handle; a null pointer or an empty
// wrapper passes 0, which the platform takes as "none" where the argument is
// optional and rejects elsewhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/GdipConventions.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

// The points of a path and their point-type codes, one per point.
struct PathDataRecord {
  std::int32_t Count = 0;
  std::vector<PointF> Points;
  std::vector<std::uint8_t> Types;
};

class GdipPath : public GdipObject {
 public:
  // Flatness used when a caller gives none.
  static constexpr float kDefaultFlatness = 0.25f;

  GdipPath() = default;
  ~GdipPath() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  bool Create(int fillMode = win::FillModeAlternate);
  // The count passed is the number of type bytes; a point list shorter than
  // that is refused with InvalidParameter (the platform would read past it).
  bool CreateFromPoints(std::span<const PointF> points, std::span<const std::uint8_t> types,
                        int fillMode = win::FillModeAlternate);
  bool CreateFromPointsI(std::span<const Point> points, std::span<const std::uint8_t> types,
                         int fillMode = win::FillModeAlternate);
  // The copy replaces what `target` holds.
  bool Clone(GdipPath& target) const;
  bool Reset();
  int GetFillMode() const;
  bool SetFillMode(int fillMode);

  // False for a path without points; the outputs are then left as they were.
  bool GetPathData(PathDataRecord& data) const;
  bool GetPathTypes(std::vector<std::uint8_t>& types, std::optional<int> count = std::nullopt) const;
  bool GetPathPoints(std::vector<PointF>& points, std::optional<int> count = std::nullopt) const;
  bool GetPathPointsI(std::vector<Point>& points, std::optional<int> count = std::nullopt) const;

  bool StartFigure();
  bool CloseFigure();
  bool CloseFigures();
  bool SetMarker();
  bool ClearMarkers();
  bool Reverse();
  PointF GetLastPoint() const;

  bool AddLine(float x1, float y1, float x2, float y2);
  bool AddLineI(int x1, int y1, int x2, int y2);
  bool AddLines(std::span<const PointF> points);
  bool AddLinesI(std::span<const Point> points);
  bool AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
  bool AddArcI(int x, int y, int width, int height, float startAngle, float sweepAngle);
  bool AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  bool AddBezierI(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  bool AddBeziers(std::span<const PointF> points);
  bool AddBeziersI(std::span<const Point> points);
  bool AddCurve(std::span<const PointF> points);
  bool AddCurve2(std::span<const PointF> points, float tension);
  bool AddCurve3(std::span<const PointF> points, int offset, int segments, float tension);
  bool AddCurveI(std::span<const Point> points);
  bool AddCurve2I(std::span<const Point> points, float tension);
  bool AddCurve3I(std::span<const Point> points, int offset, int segments, float tension);
  bool AddClosedCurve(std::span<const PointF> points);
  bool AddClosedCurve2(std::span<const PointF> points, float tension);
  bool AddClosedCurveI(std::span<const Point> points);
  bool AddClosedCurve2I(std::span<const Point> points, float tension);
  bool AddRectangle(float x, float y, float width, float height);
  // The circle inscribed in the square, as four arcs.
  bool AddRoundedSquare(float x, float y, float size);
  // Four quarter arcs closed into one figure; the corner ellipse is
  // `percent` (1 to 100, clamped) of the width by that of the height.
  bool AddRoundRect(float x, float y, float width, float height, int percent);
  bool AddRectangles(std::span<const RectF> rects);
  bool AddRectangleI(int x, int y, int width, int height);
  bool AddRectanglesI(std::span<const Rect> rects);
  bool AddEllipse(float x, float y, float width, float height);
  bool AddEllipseI(int x, int y, int width, int height);
  bool AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
  bool AddPieI(int x, int y, int width, int height, float startAngle, float sweepAngle);
  bool AddPolygon(std::span<const PointF> points);
  bool AddPolygonI(std::span<const Point> points);
  bool AddPath(const GdipPath& added, bool connect = false);

  // Text outlines: `text` in the ANSI code page (or UTF-16 for the W twins),
  // `emSize` whole units, `style` the platform's font style bits.
  bool AddString(std::string_view text, const GdipObject* fontFamily, int style, int emSize, const RectF& layout,
                 const GdipObject* stringFormat);
  bool AddStringW(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize, const RectF& layout,
                  const GdipObject* stringFormat);
  bool AddStringI(std::string_view text, const GdipObject* fontFamily, int style, int emSize, const Rect& layout,
                  const GdipObject* stringFormat);
  bool AddStringIW(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize, const Rect& layout,
                   const GdipObject* stringFormat);

  bool Transform(const GdipObject* matrix);
  bool Flatten(const GdipObject* matrix = nullptr, float flatness = kDefaultFlatness);
  bool Widen(const GdipObject& pen, const GdipObject* matrix = nullptr, float flatness = kDefaultFlatness);
  bool Outline(const GdipObject* matrix = nullptr, float flatness = kDefaultFlatness);
  bool Warp(std::span<const PointF> destination, const RectF& source, const GdipObject* matrix = nullptr,
            int warpMode = win::WarpModePerspective, float flatness = kDefaultFlatness);

  std::int32_t GetPointCount() const;
  RectF GetWorldBounds(const GdipObject* matrix = nullptr, const GdipObject* pen = nullptr) const;
  Rect GetWorldBoundsI(const GdipObject* matrix = nullptr, const GdipObject* pen = nullptr) const;
  bool IsVisiblePoint(float x, float y, const GdipObject* surface = nullptr) const;
  bool IsVisiblePointI(int x, int y, const GdipObject* surface = nullptr) const;
  bool IsOutlineVisiblePoint(float x, float y, const GdipObject& pen, const GdipObject* surface = nullptr) const;
  bool IsOutlineVisiblePointI(int x, int y, const GdipObject& pen, const GdipObject* surface = nullptr) const;
  bool IsValid() const { return GetHandle() != nullptr; }

  // A new path (fill mode alternate): with a radius, four quarter arcs of
  // 2 x radius closed into one figure; with none, one rectangle. The caller
  // owns the result.
  static std::unique_ptr<GdipPath> MakeRoundRect(float x, float y, float width, float height, float radius);

  win::GpPath* Path() const { return HandleAs<win::GpPath>(); }

 private:
  bool AddStringNative(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize,
                       const win::GpRectF& layout, const GdipObject* stringFormat);
  bool AddStringNativeI(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize,
                        const win::GpRect& layout, const GdipObject* stringFormat);
};

// The native handle of an optional holder: 0 for none or an empty wrapper.
template <typename Kind>
Kind* OptionalHandle(const GdipObject* holder) {
  return holder == nullptr ? nullptr : holder->HandleAs<Kind>();
}

}  // namespace lumbrix
