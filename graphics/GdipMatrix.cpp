/*
 * Wraps a native 3 x 2 affine matrix with the shared GdipObject life cycle: Create attaches a new
 * matrix, Delete releases it, and Clone replaces a target's matrix. Every other operation forwards
 * to one native call and records its status in LastStatus. Elements travel in the platform's
 * order: m11, m12, m21, m22, dx, dy.
 */
#include "graphics/GdipMatrix.h"

#include <vector>

namespace lumbrix {

namespace {

// The order int is cast without a range check; the default, MatrixOrderPrepend, prepends.
win::GpMatrixOrder Order(int order) { return static_cast<win::GpMatrixOrder>(order); }

}  // namespace

GdipMatrix::~GdipMatrix() { Delete(); }

void GdipMatrix::SetNative(GdipHandle handle) { SetNativeReleasing<win::GpMatrix, win::GdipDeleteMatrix>(handle); }

bool GdipMatrix::Delete() { return DeleteNative<win::GpMatrix, win::GdipDeleteMatrix>(); }

bool GdipMatrix::Create() {
  Delete();
  win::GpMatrix* made = nullptr;
  const win::GpStatus status = win::GdipCreateMatrix(&made);
  return AttachCreated(status, made);
}

bool GdipMatrix::Create(const MatrixElements& e) {
  Delete();
  win::GpMatrix* made = nullptr;
  const win::GpStatus status = win::GdipCreateMatrix2(e[0], e[1], e[2], e[3], e[4], e[5], &made);
  return AttachCreated(status, made);
}

bool GdipMatrix::Clone(GdipMatrix& target) const {
  win::GpMatrix* made = nullptr;
  const win::GpStatus status = win::GdipCloneMatrix(Matrix(), &made);
  return ReplaceWith(target, status, made);
}

MatrixElements GdipMatrix::GetElements() const {
  MatrixElements elements{};
  // A failed read may have written part of the array, so it is zeroed to match the documented
  // all-zero result.
  if (!RecordStatus(win::GdipGetMatrixElements(Matrix(), elements.data()))) elements.fill(0.0f);
  return elements;
}

bool GdipMatrix::SetElements(const MatrixElements& e) {
  return RecordStatus(win::GdipSetMatrixElements(Matrix(), e[0], e[1], e[2], e[3], e[4], e[5]));
}

bool GdipMatrix::Multiply(const GdipMatrix& by, int order) {
  return RecordStatus(win::GdipMultiplyMatrix(Matrix(), by.Matrix(), Order(order)));
}

bool GdipMatrix::Translate(float dx, float dy, int order) {
  return RecordStatus(win::GdipTranslateMatrix(Matrix(), dx, dy, Order(order)));
}

bool GdipMatrix::Scale(float sx, float sy, int order) {
  return RecordStatus(win::GdipScaleMatrix(Matrix(), sx, sy, Order(order)));
}

bool GdipMatrix::Rotate(float angle, int order) {
  return RecordStatus(win::GdipRotateMatrix(Matrix(), angle, Order(order)));
}

bool GdipMatrix::Invert() { return RecordStatus(win::GdipInvertMatrix(Matrix())); }

bool GdipMatrix::TransformPoints(std::span<PointF> points) const {
  std::vector<win::GpPointF> native = NativePoints(points);
  // The points go through a native copy and are written back only on success, so a failure leaves
  // the caller's span as it was.
  const bool ok = RecordStatus(win::GdipTransformMatrixPoints(Matrix(), native.data(), win::INT(native.size())));
  if (ok) CopyPointsBack(native, points);
  return ok;
}

bool GdipMatrix::IsIdentity() const {
  win::BOOL identity = win::FALSE;
  // A failed call leaves `identity` FALSE, so the answer is then false; LastStatus shows the
  // failure.
  RecordStatus(win::GdipIsMatrixIdentity(Matrix(), &identity));
  return identity != win::FALSE;
}

}  // namespace lumbrix
