// The figures a path is built from: lines, arcs, curves, rectangles, rounded
// rectangles, ellipses, pies, polygons, other paths and text.
#include <algorithm>
#include <cmath>

#include "graphics/GdipPath.h"

namespace lumbrix {

namespace {

// A native list call over the points of `points`.
template <typename Native, typename Points, typename Call>
win::GpStatus WithPoints(const Points& points, Call call) {
  // NativePoints converts the wrapper points to the native type. The vector lives until `call`
  // returns, so the pointer it gets stays valid, and the count passed is the converted size cast
  // to INT.
  const std::vector<Native> native = NativePoints(points);
  return call(native.data(), win::INT(native.size()));
}

// Copies each rectangle field by field into the platform's float layout and keeps the input order;
// an empty span gives an empty vector.
std::vector<win::GpRectF> NativeRects(std::span<const RectF> rects) {
  std::vector<win::GpRectF> native(rects.size());
  std::transform(rects.begin(), rects.end(), native.begin(), [](const RectF& r) {
    return win::GpRectF{r.x, r.y, r.width, r.height};
  });
  return native;
}

// Integer twin of the float overload; spans of Rect pick this one.
std::vector<win::GpRect> NativeRects(std::span<const Rect> rects) {
  std::vector<win::GpRect> native(rects.size());
  std::transform(rects.begin(), rects.end(), native.begin(), [](const Rect& r) {
    return win::GpRect{r.x, r.y, r.width, r.height};
  });
  return native;
}

// Radii closer to 0 than this make a plain rectangle.
constexpr float kNoRadius = 1e-7f;

}  // namespace

bool GdipPath::AddLine(float x1, float y1, float x2, float y2) {
  return RecordStatus(win::GdipAddPathLine(Path(), x1, y1, x2, y2));
}

bool GdipPath::AddLineI(int x1, int y1, int x2, int y2) {
  return RecordStatus(win::GdipAddPathLineI(Path(), x1, y1, x2, y2));
}

// The list adders copy the span into native points through WithPoints, so each lambda only has to
// name the platform call and add its extra arguments.
bool GdipPath::AddLines(std::span<const PointF> points) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathLine2(Path(), p, n); }));
}

bool GdipPath::AddLinesI(std::span<const Point> points) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathLine2I(Path(), p, n); }));
}

bool GdipPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  return RecordStatus(win::GdipAddPathArc(Path(), x, y, width, height, startAngle, sweepAngle));
}

bool GdipPath::AddArcI(int x, int y, int width, int height, float startAngle, float sweepAngle) {
  return RecordStatus(win::GdipAddPathArcI(Path(), x, y, width, height, startAngle, sweepAngle));
}

bool GdipPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  return RecordStatus(win::GdipAddPathBezier(Path(), x1, y1, x2, y2, x3, y3, x4, y4));
}

bool GdipPath::AddBezierI(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return RecordStatus(win::GdipAddPathBezierI(Path(), x1, y1, x2, y2, x3, y3, x4, y4));
}

bool GdipPath::AddBeziers(std::span<const PointF> points) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathBeziers(Path(), p, n); }));
}

bool GdipPath::AddBeziersI(std::span<const Point> points) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathBeziersI(Path(), p, n); }));
}

bool GdipPath::AddCurve(std::span<const PointF> points) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathCurve(Path(), p, n); }));
}

// The tension is forwarded unchanged to the platform, which shapes the curve by it.
bool GdipPath::AddCurve2(std::span<const PointF> points, float tension) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathCurve2(Path(), p, n, tension); }));
}

// `offset` and `segments` pick a run within the point list; they are forwarded without checks, so
// the platform judges them against the count.
bool GdipPath::AddCurve3(std::span<const PointF> points, int offset, int segments, float tension) {
  return RecordStatus(WithPoints<win::GpPointF>(points, [&](const win::GpPointF* p, win::INT n) {
    return win::GdipAddPathCurve3(Path(), p, n, offset, segments, tension);
  }));
}

bool GdipPath::AddCurveI(std::span<const Point> points) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathCurveI(Path(), p, n); }));
}

bool GdipPath::AddCurve2I(std::span<const Point> points, float tension) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathCurve2I(Path(), p, n, tension); }));
}

bool GdipPath::AddCurve3I(std::span<const Point> points, int offset, int segments, float tension) {
  return RecordStatus(WithPoints<win::GpPoint>(points, [&](const win::GpPoint* p, win::INT n) {
    return win::GdipAddPathCurve3I(Path(), p, n, offset, segments, tension);
  }));
}

bool GdipPath::AddClosedCurve(std::span<const PointF> points) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathClosedCurve(Path(), p, n); }));
}

bool GdipPath::AddClosedCurve2(std::span<const PointF> points, float tension) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathClosedCurve2(Path(), p, n, tension); }));
}

bool GdipPath::AddClosedCurveI(std::span<const Point> points) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathClosedCurveI(Path(), p, n); }));
}

bool GdipPath::AddClosedCurve2I(std::span<const Point> points, float tension) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathClosedCurve2I(Path(), p, n, tension); }));
}

bool GdipPath::AddRectangle(float x, float y, float width, float height) {
  return RecordStatus(win::GdipAddPathRectangle(Path(), x, y, width, height));
}

// At 100 percent the corner ellipse is the full size by size, so each of the four arcs is a
// quarter of the inscribed circle; size 40 gives arcs on one 40 by 40 ellipse at (x, y).
bool GdipPath::AddRoundedSquare(float x, float y, float size) { return AddRoundRect(x, y, size, size, 100); }

bool GdipPath::AddRoundRect(float x, float y, float width, float height, int percent) {
  // The clamp maps 0 or any negative percent to 1 and anything above 100 to 100, so the corner
  // ellipse never exceeds the rectangle.
  const int p = std::clamp(percent, 1, 100);
  // Truncation drops fractions: width 7 at 50 percent gives 3.5, kept as 3; width 200 and height
  // 100 at 25 percent give a 50 by 25 corner ellipse.
  const float ew = std::trunc(width * float(p) / 100.0f);
  const float eh = std::trunc(height * float(p) / 100.0f);
  // Only the closing status counts; the arcs' own are not recorded.
  win::GdipAddPathArc(Path(), x + width - ew, y, ew, eh, 270, 90);
  // With the top-right arc before it (270 to 360), the arcs run clockwise through bottom-right,
  // bottom-left and top-left; they share one figure, so the platform joins each arc's end to the
  // next arc's start with a straight edge.
  win::GdipAddPathArc(Path(), x + width - ew, y + height - eh, ew, eh, 0, 90);
  win::GdipAddPathArc(Path(), x, y + height - eh, ew, eh, 90, 90);
  win::GdipAddPathArc(Path(), x, y, ew, eh, 180, 90);
  // Closing adds the last edge from the top-left arc back to the top-right arc's start, and its
  // result is the only one the caller sees.
  return CloseFigure();
}

bool GdipPath::AddRectangles(std::span<const RectF> rects) {
  // Same native copy as the point lists; the vector is held until the platform call returns.
  const std::vector<win::GpRectF> native = NativeRects(rects);
  return RecordStatus(win::GdipAddPathRectangles(Path(), native.data(), win::INT(native.size())));
}

bool GdipPath::AddRectangleI(int x, int y, int width, int height) {
  return RecordStatus(win::GdipAddPathRectangleI(Path(), x, y, width, height));
}

bool GdipPath::AddRectanglesI(std::span<const Rect> rects) {
  const std::vector<win::GpRect> native = NativeRects(rects);
  return RecordStatus(win::GdipAddPathRectanglesI(Path(), native.data(), win::INT(native.size())));
}

bool GdipPath::AddEllipse(float x, float y, float width, float height) {
  return RecordStatus(win::GdipAddPathEllipse(Path(), x, y, width, height));
}

bool GdipPath::AddEllipseI(int x, int y, int width, int height) {
  return RecordStatus(win::GdipAddPathEllipseI(Path(), x, y, width, height));
}

bool GdipPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
  return RecordStatus(win::GdipAddPathPie(Path(), x, y, width, height, startAngle, sweepAngle));
}

bool GdipPath::AddPieI(int x, int y, int width, int height, float startAngle, float sweepAngle) {
  return RecordStatus(win::GdipAddPathPieI(Path(), x, y, width, height, startAngle, sweepAngle));
}

bool GdipPath::AddPolygon(std::span<const PointF> points) {
  return RecordStatus(WithPoints<win::GpPointF>(
      points, [&](const win::GpPointF* p, win::INT n) { return win::GdipAddPathPolygon(Path(), p, n); }));
}

bool GdipPath::AddPolygonI(std::span<const Point> points) {
  return RecordStatus(WithPoints<win::GpPoint>(
      points, [&](const win::GpPoint* p, win::INT n) { return win::GdipAddPathPolygonI(Path(), p, n); }));
}

bool GdipPath::AddPath(const GdipPath& added, bool connect) {
  // With `connect` the platform joins the first figure of `added` to the last figure of this path;
  // the bool is mapped to the platform's TRUE or FALSE.
  return RecordStatus(win::GdipAddPathPath(Path(), added.Path(), connect ? win::TRUE : win::FALSE));
}

bool GdipPath::AddString(std::string_view text, const GdipObject* fontFamily, int style, int emSize,
                         const RectF& layout, const GdipObject* stringFormat) {
  // The ANSI text is widened with WideFromAnsi and then takes the same path as the UTF-16
  // overload.
  return AddStringW(WideFromAnsi(text), fontFamily, style, emSize, layout, stringFormat);
}

bool GdipPath::AddStringW(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize,
                          const RectF& layout, const GdipObject* stringFormat) {
  // The layout is copied into a native float rectangle that is only borrowed for the call.
  return AddStringNative(text, fontFamily, style, emSize, {layout.x, layout.y, layout.width, layout.height},
                         stringFormat);
}

bool GdipPath::AddStringI(std::string_view text, const GdipObject* fontFamily, int style, int emSize,
                          const Rect& layout, const GdipObject* stringFormat) {
  // Widened the same way as the float version, then handed to the integer UTF-16 overload.
  return AddStringIW(WideFromAnsi(text), fontFamily, style, emSize, layout, stringFormat);
}

bool GdipPath::AddStringIW(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize,
                           const Rect& layout, const GdipObject* stringFormat) {
  return AddStringNativeI(text, fontFamily, style, emSize, {layout.x, layout.y, layout.width, layout.height},
                          stringFormat);
}

bool GdipPath::AddStringNative(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize,
                               const win::GpRectF& layout, const GdipObject* stringFormat) {
  // Copying the view into a std::u16string gives c_str a terminated buffer, which a string_view
  // does not promise; the length passed is taken from the copy.
  const std::u16string wide(text);
  // The whole-unit em size is widened to float here, and an absent font family or string format
  // becomes a null handle through OptionalHandle.
  return RecordStatus(win::GdipAddPathString(Path(), wide.c_str(), WideLength(wide),
                                             OptionalHandle<win::GpFontFamily>(fontFamily), style, float(emSize),
                                             &layout, OptionalHandle<win::GpStringFormat>(stringFormat)));
}

bool GdipPath::AddStringNativeI(std::u16string_view text, const GdipObject* fontFamily, int style, int emSize,
                                const win::GpRect& layout, const GdipObject* stringFormat) {
  const std::u16string wide(text);
  // Same as the float version, but the platform takes the integer layout rectangle.
  return RecordStatus(win::GdipAddPathStringI(Path(), wide.c_str(), WideLength(wide),
                                              OptionalHandle<win::GpFontFamily>(fontFamily), style, float(emSize),
                                              &layout, OptionalHandle<win::GpStringFormat>(stringFormat)));
}

std::unique_ptr<GdipPath> GdipPath::MakeRoundRect(float x, float y, float width, float height, float radius) {
  auto path = std::make_unique<GdipPath>();
  // The statuses of Create and of each adder are not checked here; the path is returned either
  // way, so callers can test IsValid.
  path->Create(win::FillModeAlternate);
  // The radius is tested by absolute value: 0 or 1e-8 fall within kNoRadius and take the rectangle
  // branch.
  if (std::fabs(radius) > kNoRadius) {
    // `d` is the side of each corner ellipse: x 0, y 0, width 100, height 50 and radius 10 give d
    // 20 and arcs at (0,0), (80,0), (80,30) and (0,30).
    const float d = 2 * radius;
    // The arcs start at top-left (180 to 270) and go clockwise, while AddRoundRect starts at
    // top-right; both close into one figure.
    path->AddArc(x, y, d, d, 180, 90);
    path->AddArc(x + width - d, y, d, d, 270, 90);
    path->AddArc(x + width - d, y + height - d, d, d, 0, 90);
    path->AddArc(x, y + height - d, d, d, 90, 90);
    path->CloseFigure();
  } else {
    path->AddRectangle(x, y, width, height);
  }
  // The unique_ptr moves ownership of the new path to the caller.
  return path;
}

}  // namespace lumbrix
