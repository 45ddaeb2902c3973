// A cached bitmap: a copy of a bitmap's pixels made for one drawing target,
// drawn unscaled at whole-pixel places (DrawCachedBitmap).
#pragma once

#include "graphics/GdipDrawing.h"
#include "graphics/GdipImage.h"
#include "graphics/GdipObject.h"

namespace lumbrix {

class GdipCachedBitmap : public GdipObject {
 public:
  GdipCachedBitmap() = default;
  ~GdipCachedBitmap() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  // `image` must hold a bitmap; the copy suits `target`'s graphics.
  bool Create(GdipImage& image, GdipDrawing& target);
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpCachedBitmap* Cached() const { return HandleAs<win::GpCachedBitmap>(); }
};

}  // namespace lumbrix
