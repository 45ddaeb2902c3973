// Brushes: the common part (type, clone, release) and the two kinds the
// library makes, a solid or hatch colour brush and a texture brush that
// tiles or clamps an image over the fill area.
#pragma once

#include "graphics/GdipConventions.h"
#include "graphics/GdipImage.h"
#include "graphics/GdipImageAttributes.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

class GdipBrush : public GdipObject {
 public:
  GdipBrush() = default;
  ~GdipBrush() override;

  // With 0 while a replace is under way the old brush is released.
  void SetNative(GdipHandle handle) override;

  // The hook SetNative calls: keeps the brush field.
  virtual void SetBrushHandle(GdipHandle handle) { brush_ = static_cast<win::GpBrush*>(handle); }
  bool Delete();
  // The copy replaces what `target` holds.
  bool Clone(GdipBrush& target) const;
  // The platform's brush type: 0 solid, 1 hatch, 2 texture, 3 path
  // gradient, 4 linear gradient; 0 when it cannot be read.
  int GetType() const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpBrush* Brush() const { return brush_; }

 protected:
  // The brush when it is of `type`, otherwise null (which the platform
  // turns down): the platform's per-kind calls do not check the kind and
  // would read or write another kind's memory. Records nothing.
  win::GpBrush* BrushOfType(win::GpBrushType type) const;
  // Create, after Delete: records and attaches what was made.
  bool AttachBrush(win::GpStatus status, win::GpBrush* made) { return AttachCreated(status, made); }

 private:
  win::GpBrush* brush_ = nullptr;
};

// A solid colour or a hatch of two colours. The colour operations work on a
// solid brush, the hatch readers on a hatch; on another kind they fail with
// InvalidParameter.
class GdipColorBrush : public GdipBrush {
 public:
  bool CreateSolid(win::ARGB color);
  bool SetColor(win::ARGB color);
  win::ARGB GetColor() const;
  bool CreateHatch(int hatchStyle, win::ARGB foreground, win::ARGB background);
  int GetHatchStyle() const;
  win::ARGB GetForegroundColor() const;
  win::ARGB GetBackgroundColor() const;

 private:
  win::GpSolidFill* Solid() const { return static_cast<win::GpSolidFill*>(BrushOfType(win::BrushTypeSolidColor)); }
  win::GpHatch* Hatch() const { return static_cast<win::GpHatch*>(BrushOfType(win::BrushTypeHatchFill)); }
};

// An image, or a rectangle of it, repeated by the wrap mode (0 tile). Its
// operations on a brush of another kind (cloned in) fail with
// InvalidParameter.
class GdipTextureBrush : public GdipBrush {
 public:
  bool Create(const GdipImage& image, int wrapMode = win::WrapModeTile);
  bool CreateRect(const GdipImage& image, const RectF& area, int wrapMode = win::WrapModeTile);
  bool CreateRectI(const GdipImage& image, const Rect& area, int wrapMode = win::WrapModeTile);
  // An empty attributes wrapper stands for none.
  bool CreateWithAttributes(const GdipImage& image, const RectF& area, const GdipImageAttributes& attributes);
  bool CreateWithAttributesI(const GdipImage& image, const Rect& area, const GdipImageAttributes& attributes);
  // A new matrix holding the transform replaces what `target` holds.
  bool GetTransform(GdipMatrix& target) const;
  bool SetTransform(const GdipMatrix& matrix);
  bool ResetTransform();
  bool MultiplyTransform(const GdipMatrix& matrix, int order = win::MatrixOrderPrepend);
  bool TranslateTransform(float dx, float dy, int order = win::MatrixOrderPrepend);
  bool ScaleTransform(float sx, float sy, int order = win::MatrixOrderPrepend);
  bool ScaleTransformAt(float sx, float sy, PointF centre, int order = win::MatrixOrderPrepend);
  bool RotateTransform(float angle, int order = win::MatrixOrderPrepend);
  bool RotateTransformAt(float angle, PointF centre, int order = win::MatrixOrderPrepend);
  int GetWrapMode() const;
  bool SetWrapMode(int wrapMode);
  // A new image of the texture replaces what `target` holds.
  bool GetImage(GdipImage& target) const;

 private:
  win::GpTexture* Texture() const { return static_cast<win::GpTexture*>(BrushOfType(win::BrushTypeTextureFill)); }
};

}  // namespace lumbrix
