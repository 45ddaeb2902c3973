// An off-screen layer: a memory DC with a bitmap of its own selected into
// it. Released, it puts the DC's first bitmap back and deletes both; an
// empty layer has no DC.
#pragma once

#include "platform/gdi/GdiHandles.h"

namespace lumbrix {

class OffscreenLayer {
 public:
  // A layer compatible with `dc`; an empty one when either object fails.
  bool Make(win::HDC dc, int width, int height);
  void Release();

  win::HDC Dc() const { return dc_.get(); }
  bool Empty() const { return !dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  // In this order, so the selection ends before the bitmap and the DC go.
  win::UniqueHdc dc_;
  win::UniqueHbitmap bitmap_;
  win::ScopedSelectObject selection_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace lumbrix
