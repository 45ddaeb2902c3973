/*
 * Builds a memory DC compatible with a given DC and selects a new bitmap of the given size into
 * it. Make releases any previous layer first, and the size is recorded only on success.
 */
#include "controls/OffscreenLayer.h"

namespace lumbrix {

bool OffscreenLayer::Make(win::HDC dc, int width, int height) {
  Release();
  dc_.reset(win::CreateCompatibleDC(dc));
  bitmap_.reset(win::CreateCompatibleBitmap(dc, width, height));
  if (!dc_ || !bitmap_) {
    Release();  // an empty layer: the next paint tries again
    return false;
  }
  selection_ = win::ScopedSelectObject(dc_.get(), bitmap_.get());
  width_ = width;
  height_ = height;
  return true;
}

void OffscreenLayer::Release() {
  selection_.reset();
  bitmap_.reset();
  dc_.reset();
  width_ = height_ = 0;
}

}  // namespace lumbrix
