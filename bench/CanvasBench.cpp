// The canvas's pixel masks and captures, and the DIB surface's pixel test:
// a region from the pixels of a 512 x 512 circle (goal: under 50 ms), the
// path of the same pixels, a capture of the launcher's main window, and
// IsPixelVisible over every pixel of a 256 x 256 surface.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/GraphicsSession.h"
#include "graphics/GdipBrush.h"
#include "graphics/GdipCanvas.h"
#include "graphics/GdipDibSurface.h"
#include "launcher/MainWindow.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"

namespace {

using lumbrix::GdipCanvas;
using lumbrix::GdipDibSurface;

using lumbrix::bench::StartGraphics;

// An opaque circle filling a 512 x 512 canvas, on transparent pixels.
GdipCanvas& Circle() {
  StartGraphics();
  static GdipCanvas canvas;
  if (!canvas.IsValid()) {
    lumbrix::GdipColorBrush brush;
    if (!canvas.Create(512, 512) || !brush.CreateSolid(0xFF3366CC) || !canvas.FillEllipseI(brush, 0, 0, 512, 512))
      std::abort();
  }
  return canvas;
}

void BM_RegionFromPixels(benchmark::State& state) {
  GdipCanvas& canvas = Circle();
  const int mode = int(state.range(0));
  for (auto _ : state) {
    lumbrix::GdipRegion region;
    benchmark::DoNotOptimize(canvas.RegionFromPixels(region, mode));
  }
}
BENCHMARK(BM_RegionFromPixels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PathFromPixels(benchmark::State& state) {
  GdipCanvas& canvas = Circle();
  for (auto _ : state) {
    lumbrix::GdipPath path;
    benchmark::DoNotOptimize(canvas.PathFromPixels(path));
  }
}
BENCHMARK(BM_PathFromPixels)->Unit(benchmark::kMillisecond);

// The launcher's main window, created and painted once, headless.
win::HWND LauncherWindow() {
  StartGraphics();
  static lumbrix::MainWindow* window = [] {
    win::display::Initialize(false);
    win::InitCommonControls();
    // Lives for the whole run; the process ends with it.
    auto* made = new lumbrix::MainWindow(lumbrix::LauncherSettings{}, nullptr);
    if (!made->Create()) std::abort();
    made->Show();
    win::UpdateWindow(made->Handle());
    return made;
  }();
  return window->Handle();
}

// Arg 0: at its own size; 1: scaled to half.
void BM_CaptureLauncherWindow(benchmark::State& state) {
  const win::HWND window = LauncherWindow();
  win::RECT client{};
  win::GetClientRect(window, &client);
  const bool scaled = state.range(0) == 1;
  GdipCanvas canvas;
  for (auto _ : state) {
    const bool captured = scaled ? canvas.CaptureWindow(window, 0, 0, std::nullopt, std::nullopt, false,
                                                        client.right / 2, client.bottom / 2)
                                 : canvas.CaptureWindow(window, 0, 0);
    if (!captured) state.SkipWithError("capture failed");
  }
  state.counters["pixels"] = double(client.right) * client.bottom;
}
BENCHMARK(BM_CaptureLauncherWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 0: every pixel transparent, so every one needs the blend onto white;
// 1: an opaque circle on transparent pixels.
void BM_DibIsPixelVisible(benchmark::State& state) {
  StartGraphics();
  GdipDibSurface surface;
  if (!surface.Create(256, 256)) std::abort();
  if (state.range(0) == 1) {
    lumbrix::GdipColorBrush brush;
    if (!brush.CreateSolid(0xFF3366CC) || !surface.FillEllipseI(brush, 0, 0, 256, 256)) std::abort();
  }
  for (auto _ : state) {
    int visible = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) visible += surface.IsPixelVisible(x, y) ? 1 : 0;
    benchmark::DoNotOptimize(visible);
  }
}
BENCHMARK(BM_DibIsPixelVisible)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
