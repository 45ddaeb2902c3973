// A transparent bitmap with a graphics context of its own, drawn on with the
// flat calls, for tests that look at what a pen or brush puts down.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdiplus/GdiPlusHandles.h"

namespace lumbrix::testing {

class DrawTarget {
 public:
  DrawTarget(int width, int height) {
    EXPECT_EQ(win::GdipCreateBitmapFromScan0(width, height, 0, win::PixelFormat32bppARGB, nullptr, bitmap_.put()),
              win::Ok);
    EXPECT_EQ(win::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()), win::Ok);
    // Whole pixels: an edge that is not blended keeps colours exact.
    win::GdipSetSmoothingMode(graphics_.get(), win::SmoothingModeNone);
  }
  win::GpGraphics* Graphics() const { return graphics_.get(); }
  win::ARGB Pixel(int x, int y) const {
    win::ARGB color = 0;
    EXPECT_EQ(win::GdipBitmapGetPixel(bitmap_.get(), x, y, &color), win::Ok);
    return color;
  }

 private:
  win::UniqueGpBitmap bitmap_;
  win::UniqueGpGraphics graphics_;
};

}  // namespace lumbrix::testing
