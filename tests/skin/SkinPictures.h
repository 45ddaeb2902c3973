// Skin pictures made in code for the skin tests, and a surface that keeps
// what it was asked to draw.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipDrawing.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "skin/NineGridSkin.h"
#include "skin/SkinSlices.h"

namespace lumbrix::testing {

inline constexpr win::ARGB kMagenta = kGuideColor;
inline constexpr win::ARGB kTransparent = 0;

// A w x h picture whose pixel (x, y) is color(x, y), as PNG bytes.
template <typename Color>
SkinBytes PngOf(int w, int h, Color color) {
  GdipBitmap bitmap;
  EXPECT_TRUE(bitmap.Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, color(x, y));
  return bitmap.SaveToBytes();
}

// An opaque colour of its own for each column, never magenta.
inline win::ARGB ColumnColor(int x) { return 0xFF000000u | win::ARGB(10 + 15 * x) << 8 | win::ARGB(x); }

// 13 pixels wide: row 1 has guides at x = 5 and x = 7; column 1 has none.
inline SkinBytes ThirteenWide(int height = 5) {
  return PngOf(13, height, [](int x, int y) { return y == 1 && (x == 5 || x == 7) ? kMagenta : ColumnColor(x); });
}

// Regions of the 9 x 9 picture with guides at 3 and 5 both ways.
inline constexpr win::ARGB kTopLeft = 0xFFFF0000u, kTopRight = 0xFF00FF00u, kBottomLeft = 0xFF0000FFu,
                           kBottomRight = 0xFFFFFFFFu, kMiddle = 0xFF808080u;

inline win::ARGB NineRegions(int x, int y) {
  if ((y == 1 && (x == 3 || x == 5)) || (x == 1 && (y == 3 || y == 5))) return kMagenta;
  const bool left = x<3, right = x> 5, top = y<3, bottom = y> 5;
  if (left && top) return kTopLeft;
  if (right && top) return kTopRight;
  if (left && bottom) return kBottomLeft;
  if (right && bottom) return kBottomRight;
  return kMiddle;
}
inline SkinBytes NineByNine() { return PngOf(9, 9, NineRegions); }

// A drawing surface over a transparent bitmap that records the rectangles
// of the fills and image draws it receives (as the render hook sees them).
class RecordingSurface : public GdipDrawing {
 public:
  struct Call {
    HookKind kind;
    RectF destination;
  };

  RecordingSurface(int width, int height) {
    EXPECT_EQ(win::GdipCreateBitmapFromScan0(width, height, 0, win::PixelFormat32bppARGB, nullptr, bitmap_.put()),
              win::Ok);
    EXPECT_EQ(win::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()), win::Ok);
  }
  win::GpGraphics* DrawingGraphics() const override { return graphics_.get(); }
  win::ARGB Pixel(int x, int y) const {
    win::ARGB color = 0;
    EXPECT_EQ(win::GdipBitmapGetPixel(bitmap_.get(), x, y, &color), win::Ok);
    return color;
  }
  std::vector<RectF> Fills() const {
    std::vector<RectF> fills;
    for (const Call& call : calls)
      if (call.kind == HookKind::FillRectangle) fills.push_back(call.destination);
    return fills;
  }

  std::vector<Call> calls;

 protected:
  bool PerformHooked(HookKind kind, const HookArguments& arguments, DrawCall call) override {
    calls.push_back({kind, DestinationOf(kind, arguments)});
    return Perform(call);
  }

 private:
  static RectF DestinationOf(HookKind kind, const HookArguments& arguments) {
    auto value = [&](int place) { return *reinterpret_cast<const float*>(arguments[std::size_t(place)]); };
    switch (kind) {
      case HookKind::FillRectangle: return {value(1), value(2), value(3), value(4)};
      case HookKind::DrawImageRectRect: {
        const auto* rect = reinterpret_cast<const win::GpRectF*>(arguments[1]);
        return {rect->X, rect->Y, rect->Width, rect->Height};
      }
      case HookKind::DrawImageScaled: {
        const auto* rect = reinterpret_cast<const win::GpRectF*>(arguments[0]);
        return {rect->X, rect->Y, rect->Width, rect->Height};
      }
      default: return {};
    }
  }

  win::UniqueGpBitmap bitmap_;
  win::UniqueGpGraphics graphics_;
};

// A rectangle's four values, for comparing and printing.
inline std::array<float, 4> Values(const RectF& r) { return {r.x, r.y, r.width, r.height}; }
inline std::vector<std::array<float, 4>> Values(const std::vector<RectF>& list) {
  std::vector<std::array<float, 4>> values;
  for (const RectF& r : list) values.push_back(Values(r));
  return values;
}

}  // namespace lumbrix::testing
