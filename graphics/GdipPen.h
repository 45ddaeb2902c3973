// A pen: colour or brush fill, width and unit, caps and joins, dashes,
// compound lines, alignment and a transform of its own.
#pragma once

#include <vector>

#include "graphics/GdipBrush.h"
#include "graphics/GdipConventions.h"
#include "graphics/GdipCustomLineCap.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

class GdipPen : public GdipObject {
 public:
  GdipPen() = default;
  ~GdipPen() override;

  // With 0 while a replace is under way the old pen is released.
  void SetNative(GdipHandle handle) override;

  bool Delete();
  // Unit 0 is the world unit.
  bool Create(win::ARGB color, float width, int unit = win::UnitWorld);
  bool CreateFromBrush(const GdipBrush& brush, float width, int unit = win::UnitWorld);
  // The copy replaces what `target` holds.
  bool Clone(GdipPen& target) const;
  float GetWidth() const;
  bool SetWidth(float width);
  int GetUnit() const;
  bool SetUnit(double unit);
  bool SetLineCap(int startCap, int endCap, int dashCap);
  bool SetLineCap2(int startCap, int endCap, int dashCap) { return SetLineCap(startCap, endCap, dashCap); }
  bool SetStartCap(int cap);
  bool SetEndCap(int cap);
  bool SetDashCap(int cap);
  int GetStartCap() const;
  int GetEndCap() const;
  int GetDashCap() const;
  int GetDashCap2() const { return GetDashCap(); }
  bool SetLineJoin(int join);
  int GetLineJoin() const;
  bool SetCustomStartCap(const GdipCustomLineCap& cap);
  // A new cap like the pen's replaces what `target` holds.
  bool GetCustomStartCap(GdipCustomLineCap& target) const;
  bool SetCustomEndCap(const GdipCustomLineCap& cap);
  bool GetCustomEndCap(GdipCustomLineCap& target) const;
  bool SetMiterLimit(float limit);
  float GetMiterLimit() const;
  // The platform's pen alignment: 0 centre, 1 inset.
  bool SetMode(int alignment);
  int GetMode() const;
  bool SetTransform(const GdipMatrix& matrix);
  // A new matrix holding the transform replaces what `target` holds.
  bool GetTransform(GdipMatrix& target) const;
  bool ResetTransform();
  bool MultiplyTransform(const GdipMatrix& matrix, int order = win::MatrixOrderPrepend);
  bool RotateTransform(float angle, int order = win::MatrixOrderPrepend);
  bool RotateTransformAt(float angle, PointF centre, int order = win::MatrixOrderPrepend);
  bool ScaleTransform(float sx, float sy, int order = win::MatrixOrderPrepend);
  bool ScaleTransformAt(float sx, float sy, PointF centre, int order = win::MatrixOrderPrepend);
  bool TranslateTransform(float dx, float dy, int order = win::MatrixOrderPrepend);
  win::ARGB GetColor() const;
  bool SetColor(win::ARGB color);
  bool SetBrushFill(const GdipBrush& brush);
  // A new brush like the pen's fill replaces what `target` holds.
  bool GetBrushFill(GdipBrush& target) const;
  // The platform's pen type (0 solid colour … 4 linear gradient).
  int GetFillType() const;
  bool SetDashStyle(int style);
  int GetDashStyle() const;
  float GetDashOffset() const;
  bool SetDashOffset(float offset);
  // The number of dashes; when it cannot be read, 0 and `dashes` untouched.
  int GetDashArray(std::vector<float>& dashes) const;
  bool SetDashArray(const std::vector<float>& dashes);
  bool SetCompoundArray(const std::vector<float>& compound);
  // As GetDashArray.
  int GetCompoundArray(std::vector<float>& compound) const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpPen* Pen() const { return HandleAs<win::GpPen>(); }
};

}  // namespace lumbrix
