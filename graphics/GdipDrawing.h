// Every drawing operation of the library, written once: state and
// transforms, the pen and brush families with their integer twins, text,
// images, clipping and containers, and the composite shapes (points,
// circles, arrows, translucent images).
//
// A class that draws derives from GdipDrawing and names its native graphics
// (DrawingGraphics). What runs around each call is the derived class's
// choice, through three hooks: Perform (a plain drawing or state call),
// PerformHooked (one of the thirteen calls a render hook may watch) and
// FillAllowed (may this brush fill). The drawing surfaces add a mirror, a
// render hook and the gradient check there; the canvas keeps the defaults
// and draws on its own context alone.
//
// Conventions: every drawing or state call records the main graphics'
// status (LastStatus) and answers whether it is Ok; reads record their
// status and answer the value, or 0 when the read failed. Float operations
// take floats; each twin with the suffix I takes integers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/DrawCall.h"
#include "graphics/GdipBrush.h"
#include "graphics/GdipConventions.h"
#include "graphics/GdipFont.h"
#include "graphics/GdipImage.h"
#include "graphics/GdipImageAttributes.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipPen.h"
#include "graphics/GdipRegion.h"
#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix {

class GdipCachedBitmap;

// The drawing calls a render hook watches, numbered as the hook block
// carries them (the counter of a kind is at index kind - 1).
enum class HookKind : int {
  DrawString = 1,
  DrawStringW = 2,
  DrawDriverString = 3,
  DrawDriverStringW = 4,
  DrawRectangle = 5,
  FillRectangle = 6,
  DrawImage = 7,
  DrawImageScaled = 8,
  DrawPath = 9,
  FillPath = 10,
  DrawLine = 11,
  DrawImageRectRect = 12,
  DrawImageRectRectI = 13,
};
inline constexpr int kHookKindCount = 13;

// The five kind-specific values of a hooked call: native handles and plain
// values, or the addresses of the call's own arguments, which a hook that
// runs before the drawing may change before the drawing reads them.
using HookArguments = std::array<std::intptr_t, 5>;

template <typename Value>
std::intptr_t HookValue(Value value) {
  return reinterpret_cast<std::intptr_t>(value);
}

class GdipDrawing {
 public:
  virtual ~GdipDrawing() = default;

  // --- State and transforms ---------------------------------------------
  bool Clear(win::ARGB color);
  bool Flush(int intention = 0);
  int GetCompositingMode();
  bool SetCompositingMode(int mode);
  bool GetRenderingOrigin(std::int32_t& x, std::int32_t& y);
  bool SetRenderingOrigin(std::int32_t x, std::int32_t y);
  int GetCompositingQuality();
  bool SetCompositingQuality(int quality);
  bool SetSmoothingMode(int mode);
  int GetSmoothingMode();
  bool SetTextRenderingHint(int hint);
  int GetTextRenderingHint();
  bool SetInterpolationMode(int mode);
  int GetInterpolationMode();
  bool SetPixelOffsetMode(int mode);
  int GetPixelOffsetMode();
  bool SetTransform(const GdipMatrix& matrix);
  // A new native matrix holding the world transform replaces what `target`
  // holds; on failure the target keeps what it held.
  bool GetTransform(GdipMatrix& target);
  bool ResetTransform();
  bool MultiplyTransform(const GdipMatrix& matrix, int order = win::MatrixOrderPrepend);
  bool TranslateTransform(float dx, float dy, int order = win::MatrixOrderPrepend);
  bool ScaleTransform(float sx, float sy, int order = win::MatrixOrderPrepend);
  bool ScaleTransformAt(float sx, float sy, PointF centre, int order = win::MatrixOrderPrepend);
  bool RotateTransform(float angle, int order = win::MatrixOrderPrepend);
  bool RotateTransformAt(float angle, PointF centre, int order = win::MatrixOrderPrepend);
  bool SetPageUnit(int unit);
  int GetPageUnit();
  bool SetPageScale(float scale);
  float GetPageScale();
  // The list is written back.
  bool TransformPoints(int destinationSpace, int sourceSpace, std::span<PointF> points);
  bool TransformPointsI(int destinationSpace, int sourceSpace, std::span<Point> points);
  win::ARGB GetNearestColor(win::ARGB color);
  // A dot of the pen's colour, (int) width + 0.4 across, its box at (x, y).
  bool DrawPoint(const GdipPen& pen, float x, float y);
  bool DrawPointI(const GdipPen& pen, std::int32_t x, std::int32_t y);

  // --- Draw family (pen) --------------------------------------------------
  bool DrawLine(const GdipPen& pen, float x1, float y1, float x2, float y2);
  bool DrawLineI(const GdipPen& pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  bool DrawLines(const GdipPen& pen, std::span<const PointF> points);
  bool DrawLinesI(const GdipPen& pen, std::span<const Point> points);
  bool DrawArc(const GdipPen& pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
  bool DrawArcI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                float startAngle, float sweepAngle);
  bool DrawBezier(const GdipPen& pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
  bool DrawBezierI(const GdipPen& pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
  bool DrawBeziers(const GdipPen& pen, std::span<const PointF> points);
  bool DrawBeziersI(const GdipPen& pen, std::span<const Point> points);
  bool DrawRectangle(const GdipPen& pen, float x, float y, float width, float height);
  bool DrawRectangleI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool DrawRectangles(const GdipPen& pen, std::span<const RectF> rectangles);
  bool DrawRectanglesI(const GdipPen& pen, std::span<const Rect> rectangles);
  bool DrawCircle(const GdipPen& pen, float x, float y, float diameter);
  // The diameter is cut to a whole number (as are the places of a cached
  // bitmap).
  bool DrawCircleI(const GdipPen& pen, std::int32_t x, std::int32_t y, float diameter);
  bool DrawEllipse(const GdipPen& pen, float x, float y, float width, float height);
  bool DrawEllipseI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool DrawPie(const GdipPen& pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
  bool DrawPieI(const GdipPen& pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                float startAngle, float sweepAngle);
  bool DrawPolygon(const GdipPen& pen, std::span<const PointF> points);
  bool DrawPolygonI(const GdipPen& pen, std::span<const Point> points);
  bool DrawPath(const GdipPen& pen, const GdipPath& path);
  bool DrawCurve(const GdipPen& pen, std::span<const PointF> points);
  bool DrawCurveI(const GdipPen& pen, std::span<const Point> points);
  bool DrawCurve2(const GdipPen& pen, std::span<const PointF> points, float tension);
  bool DrawCurve2I(const GdipPen& pen, std::span<const Point> points, float tension);
  bool DrawCurve3(const GdipPen& pen, std::span<const PointF> points, std::int32_t offset, std::int32_t segments,
                  float tension);
  bool DrawCurve3I(const GdipPen& pen, std::span<const Point> points, std::int32_t offset, std::int32_t segments,
                   float tension);
  bool DrawClosedCurve(const GdipPen& pen, std::span<const PointF> points);
  bool DrawClosedCurveI(const GdipPen& pen, std::span<const Point> points);
  bool DrawClosedCurve2(const GdipPen& pen, std::span<const PointF> points, float tension);
  bool DrawClosedCurve2I(const GdipPen& pen, std::span<const Point> points, float tension);

  // --- Fill family (brush); each passes FillAllowed first -------------------
  bool FillRectangle(const GdipBrush& brush, float x, float y, float width, float height);
  bool FillRectangleI(const GdipBrush& brush, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool FillRectangles(const GdipBrush& brush, std::span<const RectF> rectangles);
  bool FillRectanglesI(const GdipBrush& brush, std::span<const Rect> rectangles);
  bool FillPolygon(const GdipBrush& brush, std::span<const PointF> points, int fillMode = win::FillModeAlternate);
  bool FillPolygonI(const GdipBrush& brush, std::span<const Point> points, int fillMode = win::FillModeAlternate);
  bool FillCircle(const GdipBrush& brush, float x, float y, float diameter);
  bool FillCircleI(const GdipBrush& brush, std::int32_t x, std::int32_t y, float diameter);
  bool FillEllipse(const GdipBrush& brush, float x, float y, float width, float height);
  bool FillEllipseI(const GdipBrush& brush, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  bool FillPie(const GdipBrush& brush, float x, float y, float width, float height, float startAngle, float sweepAngle);
  bool FillPieI(const GdipBrush& brush, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                float startAngle, float sweepAngle);
  bool FillPath(const GdipBrush& brush, const GdipPath& path);
  bool FillClosedCurve(const GdipBrush& brush, std::span<const PointF> points);
  bool FillClosedCurve2(const GdipBrush& brush, std::span<const PointF> points, float tension,
                        int fillMode = win::FillModeAlternate);
  bool FillClosedCurveI(const GdipBrush& brush, std::span<const Point> points);
  bool FillClosedCurve2I(const GdipBrush& brush, std::span<const Point> points, float tension,
                         int fillMode = win::FillModeAlternate);
  bool FillRegion(const GdipBrush& brush, const GdipRegion& region);

  // --- Text ---------------------------------------------------------------
  // `text` is ANSI; the W forms take UTF-16. A format that holds nothing is
  // the platform's default.
  bool DrawString(std::string_view text, const GdipFont& font, const GdipBrush& brush, RectF layout,
                  const GdipStringFormat* format = nullptr);
  bool DrawStringW(std::u16string_view text, const GdipFont& font, const GdipBrush& brush, RectF layout,
                   const GdipStringFormat* format = nullptr);
  bool MeasureString(std::string_view text, const GdipFont& font, RectF layout, const GdipStringFormat* format,
                     RectF& bounds);
  bool MeasureStringW(std::u16string_view text, const GdipFont& font, RectF layout, const GdipStringFormat* format,
                      RectF& bounds);
  // `count` new regions, one per range set on `format`, replace `regions`.
  bool MeasureCharacterRanges(std::string_view text, const GdipFont& font, RectF layout, const GdipStringFormat& format,
                              std::int32_t count, std::vector<GdipRegion>& regions);
  bool MeasureCharacterRangesW(std::u16string_view text, const GdipFont& font, RectF layout,
                               const GdipStringFormat& format, std::int32_t count, std::vector<GdipRegion>& regions);
  bool DrawDriverString(std::string_view text, const GdipFont& font, const GdipBrush& brush,
                        std::span<const PointF> positions, int flags = 1, const GdipMatrix* matrix = nullptr);
  bool DrawDriverStringW(std::u16string_view text, const GdipFont& font, const GdipBrush& brush,
                         std::span<const PointF> positions, int flags = 1, const GdipMatrix* matrix = nullptr);
  bool SetTextContrast(std::uint32_t contrast);
  std::uint32_t GetTextContrast();

  // --- Images; attributes that hold nothing (or none) mean none ------------
  bool DrawImage(GdipImage& image, float x, float y, int unit = kDefaultUnit,
                 const GdipImageAttributes* attributes = nullptr);
  bool DrawImageI(GdipImage& image, std::int32_t x, std::int32_t y, int unit = kDefaultUnit,
                  const GdipImageAttributes* attributes = nullptr);
  bool DrawImageDpi(GdipImage& image, float x, float y);
  bool DrawImageDpiI(GdipImage& image, std::int32_t x, std::int32_t y);
  bool DrawCachedBitmap(const GdipCachedBitmap& cached, float x, float y);
  bool DrawImageScaled(GdipImage& image, float x, float y, std::optional<float> width = std::nullopt,
                       std::optional<float> height = std::nullopt, int unit = kDefaultUnit,
                       const GdipImageAttributes* attributes = nullptr);
  bool DrawImageScaledI(GdipImage& image, std::int32_t x, std::int32_t y,
                        std::optional<std::int32_t> width = std::nullopt,
                        std::optional<std::int32_t> height = std::nullopt, int unit = kDefaultUnit,
                        const GdipImageAttributes* attributes = nullptr);
  bool DrawImageRect(GdipImage& image, float x, float y, float width, float height, int unit = kDefaultUnit,
                     const GdipImageAttributes* attributes = nullptr);
  bool DrawImageRectI(GdipImage& image, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      int unit = kDefaultUnit, const GdipImageAttributes* attributes = nullptr);
  // Upper-left, upper-right and lower-left corners of the destination.
  bool DrawImagePoints(GdipImage& image, float x1, float y1, float x2, float y2, float x3, float y3,
                       int unit = kDefaultUnit, const GdipImageAttributes* attributes = nullptr);
  bool DrawImagePointsI(GdipImage& image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        std::int32_t x3, std::int32_t y3, int unit = kDefaultUnit,
                        const GdipImageAttributes* attributes = nullptr);
  bool DrawImagePointRect(GdipImage& image, float x, float y, float sourceX, float sourceY, float sourceWidth,
                          float sourceHeight, int unit = kDefaultUnit);
  bool DrawImagePointRectI(GdipImage& image, std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY,
                           std::int32_t sourceWidth, std::int32_t sourceHeight, int unit = kDefaultUnit);
  // The destination is the source's size at (x, y).
  bool DrawImagePart(GdipImage& image, float x, float y, float sourceX, float sourceY, float sourceWidth,
                     float sourceHeight, int unit = kDefaultUnit, const GdipImageAttributes* attributes = nullptr);
  bool DrawImagePartI(GdipImage& image, std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY,
                      std::int32_t sourceWidth, std::int32_t sourceHeight, int unit = kDefaultUnit,
                      const GdipImageAttributes* attributes = nullptr);
  bool DrawImageRectRect(GdipImage& image, RectF destination, RectF source, int unit = kDefaultUnit,
                         const GdipImageAttributes* attributes = nullptr);
  bool DrawImageRectRectI(GdipImage& image, Rect destination, Rect source, int unit = kDefaultUnit,
                          const GdipImageAttributes* attributes = nullptr);
  bool DrawImagePointsRect(GdipImage& image, std::array<PointF, 3> corners, RectF source, int unit = kDefaultUnit,
                           const GdipImageAttributes* attributes = nullptr);
  bool DrawImagePointsRectI(GdipImage& image, std::array<Point, 3> corners, Rect source, int unit = kDefaultUnit,
                            const GdipImageAttributes* attributes = nullptr);
  // `alpha` (0 to 1) scales the image's alpha; nothing is recorded.
  void DrawImageAlpha(GdipImage& image, RectF destination, RectF source, float alpha);

  // --- Clip, visibility, containers ---------------------------------------
  bool SetClipGraphics(GdipDrawing& other, int combineMode = win::CombineModeReplace);
  bool SetClipPath(const GdipPath& path, int combineMode = win::CombineModeReplace);
  bool SetClipRegion(const GdipRegion& region, int combineMode = win::CombineModeReplace);
  bool SetClipRect(float x, float y, float width, float height, int combineMode = win::CombineModeReplace);
  bool SetClipRectI(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    int combineMode = win::CombineModeReplace);
  bool SetClipHrgn(win::HRGN region, int combineMode = win::CombineModeReplace);
  bool ResetClip();
  bool TranslateClip(float dx, float dy);
  bool TranslateClipI(std::int32_t dx, std::int32_t dy);
  // A new native region holding the clip replaces what `target` holds.
  bool GetClip(GdipRegion& target);
  RectF GetClipBounds();
  Rect GetClipBoundsI();
  RectF GetVisibleClipBounds();
  Rect GetVisibleClipBoundsI();
  bool IsClipEmpty();
  bool IsVisibleClipEmpty();
  bool IsVisiblePoint(float x, float y);
  bool IsVisiblePointI(std::int32_t x, std::int32_t y);
  bool IsVisibleRect(float x, float y, float width, float height);
  bool IsVisibleRectI(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  win::GraphicsState Save();
  bool Restore(win::GraphicsState state);
  win::GraphicsContainer BeginContainer(RectF destination, RectF source, int unit = win::UnitWorld);
  win::GraphicsContainer BeginContainerI(Rect destination, Rect source, int unit = win::UnitWorld);
  win::GraphicsContainer BeginContainer2();
  bool EndContainer(win::GraphicsContainer state);
  bool AddComment(std::span<const std::uint8_t> data);

  // --- Arrows ---------------------------------------------------------------
  // A line from `start` to `tip` and a triangular head 10 units long.
  bool DrawArrowLine(const GdipPen& pen, PointF start, PointF tip);
  bool FillArrowLine(const GdipBrush& brush, const GdipPen& pen, PointF start, PointF tip);
  // Five lines: shaft, two barbs `headLength` from the tip at `headAngle`
  // degrees, and a back point `backLength` from the tip.
  void DrawArrow(PointF start, PointF tip, double headAngle, double headLength, double backLength, win::ARGB color,
                 float width);

  // The native graphics the operations draw on and read from.
  virtual win::GpGraphics* DrawingGraphics() const = 0;

 protected:
  // A plain drawing or state call: the main graphics' status is recorded
  // and answered. Targets with a mirror repeat the call there first.
  virtual bool Perform(DrawCall call) { return RecordStatus(call(DrawingGraphics())); }
  // One of the thirteen calls a render hook may watch, with its kind and
  // the five values the hook sees.
  virtual bool PerformHooked(HookKind /*kind*/, const HookArguments& /*arguments*/, DrawCall call) {
    return Perform(call);
  }
  // Whether a fill with `brush` goes ahead; a refused fill answers false
  // and records nothing.
  virtual bool FillAllowed(const GdipBrush& /*brush*/) const { return true; }

  template <typename Call>
  bool Draw(Call&& call) {
    return Perform(DrawCall(call));
  }
  template <typename Call>
  bool Fill(const GdipBrush& brush, Call&& call) {
    return FillAllowed(brush) && Perform(DrawCall(call));
  }
  template <typename Call>
  bool DrawHooked(HookKind kind, const HookArguments& arguments, Call&& call) {
    return PerformHooked(kind, arguments, DrawCall(call));
  }

 private:
  // The string calls of both text kinds, with the kind the hook sees.
  bool DrawStringAs(HookKind kind, std::u16string text, const GdipFont& font, const GdipBrush& brush, RectF layout,
                    const GdipStringFormat* format);
  bool DrawDriverStringAs(HookKind kind, std::u16string text, const GdipFont& font, const GdipBrush& brush,
                          std::span<const PointF> positions, int flags, const GdipMatrix* matrix);
};

}  // namespace lumbrix
