// A 3 x 2 affine matrix (m11 m12 m21 m22 dx dy): what pens, texture brushes,
// paths, regions and surfaces take as a transform and hand back when read.
#pragma once

#include <array>
#include <span>

#include "graphics/GdipConventions.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

// The six elements in the platform's order.
using MatrixElements = std::array<float, 6>;

class GdipMatrix : public GdipObject {
 public:
  GdipMatrix() = default;
  ~GdipMatrix() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  // The identity.
  bool Create();
  bool Create(const MatrixElements& elements);
  // The copy replaces what `target` holds.
  bool Clone(GdipMatrix& target) const;
  // Zeros when the read fails.
  MatrixElements GetElements() const;
  bool SetElements(const MatrixElements& elements);
  bool Multiply(const GdipMatrix& by, int order = win::MatrixOrderPrepend);
  bool Translate(float dx, float dy, int order = win::MatrixOrderPrepend);
  bool Scale(float sx, float sy, int order = win::MatrixOrderPrepend);
  bool Rotate(float angle, int order = win::MatrixOrderPrepend);
  // A singular matrix answers InvalidParameter and stays as it was.
  bool Invert();
  // The points are transformed in place.
  bool TransformPoints(std::span<PointF> points) const;
  bool IsIdentity() const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpMatrix* Matrix() const { return HandleAs<win::GpMatrix>(); }

  // Release on replace, for the readers of other classes' transforms.
  static bool Replace(GdipMatrix& target, win::GpStatus status, win::GpMatrix* made) {
    return ReplaceWith(target, status, made);
  }
};

// Reading a transform: a new native matrix is filled by `read(matrix)`
// (which returns the native status) and on Ok replaces what `target` holds;
// otherwise it is released and the status recorded.
template <typename Read>
bool ReadTransformInto(GdipMatrix& target, Read read) {
  win::GpMatrix* made = nullptr;
  if (!RecordStatus(win::GdipCreateMatrix(&made))) return false;
  const win::GpStatus status = read(made);
  if (status != win::Ok) win::GdipDeleteMatrix(made);
  return GdipMatrix::Replace(target, status, status == win::Ok ? made : nullptr);
}

// Transforms about a point, for every object with a transform: with an
// append order (any order but 0) translate by -c, act, translate by c, each
// with that order; otherwise translate by c, act, translate by -c, each
// prepended. Every step records its status; the result is the last one's.
// `translate(dx, dy, order)` and `act(order)` return the native status.
template <typename Translate, typename Act>
bool TransformAboutPoint(PointF centre, int order, Translate translate, Act act) {
  const float toward = order != win::MatrixOrderPrepend ? -1.0f : 1.0f;
  RecordStatus(translate(toward * centre.x, toward * centre.y, order));
  RecordStatus(act(order));
  return RecordStatus(translate(-toward * centre.x, -toward * centre.y, order));
}

}  // namespace lumbrix
