// make-skin-picture KIND OUT.png: draws an example skin picture from code,
// with its magenta guides.
//   shadow  a soft shadow, 16 pixels wide, for a shadow window
//   panel   a window face: a rounded light panel with a blue title band
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/GdipBitmap.h"
#include "platform/gdiplus/GdiPlus.h"
#include "skin/SkinSlices.h"

namespace {

constexpr const char* kUsage =
    "usage: make-skin-picture shadow|panel OUT.png\n"
    "Draws an example skin picture with magenta guides into OUT.png.\n";

// The picture is laid out as: corner, one unused pixel, guide, middle,
// guide, corner. `corner` and `middle` are in pixels.
struct Layout {
  int corner;
  int middle;
  int Size() const { return 2 * corner + middle + 3; }
  int LeftGuide() const { return corner + 1; }
  int RightGuide() const { return corner + 2 + middle; }
  // The position in the picture without its guides and unused pixel, or -1
  // for those three.
  int Logical(int at) const {
    if (at < corner) return at;
    if (at == corner || at == LeftGuide() || at == RightGuide()) return -1;
    if (at < RightGuide()) return at - 2;
    return at - 3;
  }
};

win::ARGB Argb(double alpha, int r, int g, int b) {
  const auto a = win::ARGB(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  return a << 24 | win::ARGB(r) << 16 | win::ARGB(g) << 8 | win::ARGB(b);
}

// How far (u, v) lies outside the inner box [corner, corner + middle) of a
// logical picture, in pixels from the pixel's centre.
double Outside(const Layout& layout, int u, int v) {
  const double low = layout.corner, high = layout.corner + layout.middle;
  auto along = [&](int at) { return at < low ? low - (at + 0.5) : at >= high ? at + 0.5 - high : 0.0; };
  const double dx = along(u), dy = along(v);
  return std::sqrt(dx * dx + dy * dy);
}

// Black, fading out over the corner width.
win::ARGB Shadow(const Layout& layout, int u, int v) {
  const double fade = std::max(0.0, 1.0 - Outside(layout, u, v) / layout.corner);
  return Argb(0.42 * fade * fade, 0, 0, 0);
}

// A panel with rounded corners of radius 10, a one-pixel border and a title band.
win::ARGB Panel(const Layout& layout, int u, int v) {
  const int size = layout.Size() - 3;
  const double radius = 10, cx = std::clamp(u + 0.5, radius, size - radius),
               cy = std::clamp(v + 0.5, radius, size - radius);
  const double distance = std::hypot(u + 0.5 - cx, v + 0.5 - cy);
  const double coverage = std::clamp(radius - distance + 0.5, 0.0, 1.0);
  if (coverage <= 0) return 0;
  if (distance > radius - 1.5 || u == 0 || v == 0 || u == size - 1 || v == size - 1)
    return Argb(coverage, 0x2B, 0x4A, 0x78);            // border
  if (v < 28) return Argb(coverage, 0x3D, 0x6F, 0xB4);  // title band
  return Argb(coverage, 0xF4, 0xF6, 0xFA);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string kind = argc == 3 ? argv[1] : "";
  if (kind != "shadow" && kind != "panel") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  win::ULONG_PTR token = 0;
  const win::GdiplusStartupInput input;
  if (win::GdiplusStartup(&token, &input, nullptr) != win::Ok) return 1;
  const Layout layout = kind == "shadow" ? Layout{16, 1} : Layout{32, 1};
  const int size = layout.Size();
  lumbrix::GdipBitmap picture;
  if (!picture.Create(size, size)) return 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int u = layout.Logical(x), v = layout.Logical(y);
      win::ARGB color = 0;
      if (u >= 0 && v >= 0) color = kind == "shadow" ? Shadow(layout, u, v) : Panel(layout, u, v);
      picture.SetPixel(x, y, color);
    }
  // Guides: row 1 marks the columns, column 1 the rows.
  for (int guide : {layout.LeftGuide(), layout.RightGuide()}) {
    picture.SetPixel(guide, 1, lumbrix::kGuideColor);
    picture.SetPixel(1, guide, lumbrix::kGuideColor);
  }
  if (!picture.SaveToFile(argv[2])) {
    std::fprintf(stderr, "make-skin-picture: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
