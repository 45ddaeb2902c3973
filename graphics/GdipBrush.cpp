/*
 * Wraps GDI+ brushes. GdipBrush owns one native brush, released with GdipDeleteBrush, and answers
 * type and cloning. GdipColorBrush makes solid and hatch brushes, and GdipTextureBrush makes image
 * brushes. Every Create deletes the held brush first and hands the status and result to
 * AttachBrush. The kind-specific calls pass Solid(), Hatch() or Texture() to the platform and
 * record the status, and the getters pass their read through ReadOrZero.
 */
#include "graphics/GdipBrush.h"

#include "graphics/GdipReads.h"

namespace lumbrix {

namespace {

// Plain casts with no range check: 0 and 1 are the platform's prepend and append, and any other
// value is passed on as it is.
win::GpMatrixOrder Order(int order) { return static_cast<win::GpMatrixOrder>(order); }
win::GpWrapMode Wrap(int mode) { return static_cast<win::GpWrapMode>(mode); }
win::GpImage* ImageOf(const GdipImage& image) { return image.HandleAs<win::GpImage>(); }

}  // namespace

// ---- GdipBrush ----------------------------------------------------------------

GdipBrush::~GdipBrush() { Delete(); }

void GdipBrush::SetNative(GdipHandle handle) {
  // Both calls take the same handle: one ties its release to GdipDeleteBrush, the other hands it
  // to the brush-side view.
  SetNativeReleasing<win::GpBrush, win::GdipDeleteBrush>(handle);
  SetBrushHandle(handle);
}

bool GdipBrush::Delete() { return DeleteNative<win::GpBrush, win::GdipDeleteBrush>(); }

bool GdipBrush::Clone(GdipBrush& target) const {
  win::GpBrush* made = nullptr;
  // GDI+ makes a new brush of the same kind. That brush, or null on failure, goes to ReplaceWith
  // with the status.
  const win::GpStatus status = win::GdipCloneBrush(Brush(), &made);
  return ReplaceWith(target, status, made);
}

int GdipBrush::GetType() const {
  // The starting value, BrushTypeSolidColor, is 0 in the platform's enumeration, the same number a
  // zero answer gives.
  win::GpBrushType type = win::BrushTypeSolidColor;
  return ReadOrZero(win::GdipGetBrushType(Brush(), &type), type);
}

win::GpBrush* GdipBrush::BrushOfType(win::GpBrushType type) const {
  win::GpBrushType actual = win::BrushTypeSolidColor;
  // Null when nothing is held, when the type cannot be read or when it differs. A call meant for
  // one kind of brush therefore gets no handle on another.
  if (brush_ == nullptr || win::GdipGetBrushType(brush_, &actual) != win::Ok) return nullptr;
  return actual == type ? brush_ : nullptr;
}

// ---- GdipColorBrush -------------------------------------------------------------

bool GdipColorBrush::CreateSolid(win::ARGB color) {
  Delete();
  win::GpSolidFill* made = nullptr;
  const win::GpStatus status = win::GdipCreateSolidFill(color, &made);
  return AttachBrush(status, made);
}

bool GdipColorBrush::SetColor(win::ARGB color) { return RecordStatus(win::GdipSetSolidFillColor(Solid(), color)); }

win::ARGB GdipColorBrush::GetColor() const {
  win::ARGB color = 0;
  return ReadOrZero(win::GdipGetSolidFillColor(Solid(), &color), color);
}

bool GdipColorBrush::CreateHatch(int hatchStyle, win::ARGB foreground, win::ARGB background) {
  Delete();
  win::GpHatch* made = nullptr;
  // The style is passed on unchecked, like the wrap modes and orders.
  const win::GpStatus status =
      win::GdipCreateHatchBrush(static_cast<win::GpHatchStyle>(hatchStyle), foreground, background, &made);
  return AttachBrush(status, made);
}

int GdipColorBrush::GetHatchStyle() const {
  // HatchStyleHorizontal, the starting value, is also 0 in the platform's enumeration.
  win::GpHatchStyle style = win::HatchStyleHorizontal;
  return ReadOrZero(win::GdipGetHatchStyle(Hatch(), &style), style);
}

win::ARGB GdipColorBrush::GetForegroundColor() const {
  win::ARGB color = 0;
  return ReadOrZero(win::GdipGetHatchForegroundColor(Hatch(), &color), color);
}

win::ARGB GdipColorBrush::GetBackgroundColor() const {
  win::ARGB color = 0;
  return ReadOrZero(win::GdipGetHatchBackgroundColor(Hatch(), &color), color);
}

// ---- GdipTextureBrush -------------------------------------------------------------

bool GdipTextureBrush::Create(const GdipImage& image, int wrapMode) {
  Delete();
  win::GpTexture* made = nullptr;
  // The whole image becomes the texture, repeated according to wrapMode; the Rect variants take
  // only `area` of it.
  const win::GpStatus status = win::GdipCreateTexture(ImageOf(image), Wrap(wrapMode), &made);
  return AttachBrush(status, made);
}

bool GdipTextureBrush::CreateRect(const GdipImage& image, const RectF& area, int wrapMode) {
  Delete();
  win::GpTexture* made = nullptr;
  const win::GpStatus status =
      win::GdipCreateTexture2(ImageOf(image), Wrap(wrapMode), area.x, area.y, area.width, area.height, &made);
  return AttachBrush(status, made);
}

bool GdipTextureBrush::CreateRectI(const GdipImage& image, const Rect& area, int wrapMode) {
  Delete();
  win::GpTexture* made = nullptr;
  const win::GpStatus status =
      win::GdipCreateTexture2I(ImageOf(image), Wrap(wrapMode), area.x, area.y, area.width, area.height, &made);
  return AttachBrush(status, made);
}

bool GdipTextureBrush::CreateWithAttributes(const GdipImage& image, const RectF& area,
                                            const GdipImageAttributes& attributes) {
  Delete();
  win::GpTexture* made = nullptr;
  // The image attributes, such as colour adjustments, shape how the image is sampled into the
  // texture.
  const win::GpStatus status = win::GdipCreateTextureIA(ImageOf(image), attributes.HandleAs<win::GpImageAttributes>(),
                                                        area.x, area.y, area.width, area.height, &made);
  return AttachBrush(status, made);
}

bool GdipTextureBrush::CreateWithAttributesI(const GdipImage& image, const Rect& area,
                                             const GdipImageAttributes& attributes) {
  Delete();
  win::GpTexture* made = nullptr;
  const win::GpStatus status = win::GdipCreateTextureIAI(ImageOf(image), attributes.HandleAs<win::GpImageAttributes>(),
                                                         area.x, area.y, area.width, area.height, &made);
  return AttachBrush(status, made);
}

bool GdipTextureBrush::GetTransform(GdipMatrix& target) const {
  // The lambda reads the texture's transform into the matrix that ReadTransformInto supplies for
  // `target`.
  return ReadTransformInto(target,
                           [this](win::GpMatrix* matrix) { return win::GdipGetTextureTransform(Texture(), matrix); });
}

bool GdipTextureBrush::SetTransform(const GdipMatrix& matrix) {
  return RecordStatus(win::GdipSetTextureTransform(Texture(), matrix.Matrix()));
}

bool GdipTextureBrush::ResetTransform() { return RecordStatus(win::GdipResetTextureTransform(Texture())); }

bool GdipTextureBrush::MultiplyTransform(const GdipMatrix& matrix, int order) {
  // `order` decides whether `matrix` is applied before or after the existing transform.
  return RecordStatus(win::GdipMultiplyTextureTransform(Texture(), matrix.Matrix(), Order(order)));
}

bool GdipTextureBrush::TranslateTransform(float dx, float dy, int order) {
  return RecordStatus(win::GdipTranslateTextureTransform(Texture(), dx, dy, Order(order)));
}

bool GdipTextureBrush::ScaleTransform(float sx, float sy, int order) {
  return RecordStatus(win::GdipScaleTextureTransform(Texture(), sx, sy, Order(order)));
}

bool GdipTextureBrush::ScaleTransformAt(float sx, float sy, PointF centre, int order) {
  // TransformAboutPoint gets the translation and the scaling as separate steps, each taking the
  // order it is given, so the scaling can be centred on `centre`.
  return TransformAboutPoint(
      centre, order,
      [this](float dx, float dy, int o) { return win::GdipTranslateTextureTransform(Texture(), dx, dy, Order(o)); },
      [this, sx, sy](int o) { return win::GdipScaleTextureTransform(Texture(), sx, sy, Order(o)); });
}

bool GdipTextureBrush::RotateTransform(float angle, int order) {
  return RecordStatus(win::GdipRotateTextureTransform(Texture(), angle, Order(order)));
}

bool GdipTextureBrush::RotateTransformAt(float angle, PointF centre, int order) {
  // The rotation is built the same way: a translation step and a turning step about `centre`.
  return TransformAboutPoint(
      centre, order,
      [this](float dx, float dy, int o) { return win::GdipTranslateTextureTransform(Texture(), dx, dy, Order(o)); },
      [this, angle](int o) { return win::GdipRotateTextureTransform(Texture(), angle, Order(o)); });
}

int GdipTextureBrush::GetWrapMode() const {
  win::GpWrapMode mode = win::WrapModeTile;
  // WrapModeTile, the starting value, is 0 as well.
  return ReadOrZero(win::GdipGetTextureWrapMode(Texture(), &mode), mode);
}

bool GdipTextureBrush::SetWrapMode(int wrapMode) {
  return RecordStatus(win::GdipSetTextureWrapMode(Texture(), Wrap(wrapMode)));
}

bool GdipTextureBrush::GetImage(GdipImage& target) const {
  win::GpImage* made = nullptr;
  // GDI+ hands back a new image object for the texture's picture, which then goes to ReplaceWith
  // with the status.
  const win::GpStatus status = win::GdipGetTextureImage(Texture(), &made);
  return ReplaceWith(target, status, made);
}

}  // namespace lumbrix
