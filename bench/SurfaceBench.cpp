// The drawing surface beside the same calls made on the flat API directly:
// what the surface's mirror, hook and fill check cost when they are off, and
// what they cost when they are on (goal: the plain surface within 10 % of
// the flat calls). On a busy machine compare with
// --benchmark_enable_random_interleaving=true --benchmark_repetitions=12.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/GraphicsSession.h"
#include "graphics/GdipBitmap.h"
#include "graphics/GdipGraphics.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/CodePage.h"

namespace {

using lumbrix::GdipBitmap;
using lumbrix::GdipColorBrush;
using lumbrix::GdipFont;
using lumbrix::GdipGraphics;

constexpr int kSize = 256;
constexpr int kCalls = 1000;
constexpr const char* kFontName = "WenQuanYi Micro Hei";
constexpr const char* kLine = "软件公告：新版本已发布，欢迎下载体验";

using lumbrix::bench::StartGraphics;

// A 256 × 256 bitmap and a surface over it, released at the end.
struct Target {
  Target() {
    StartGraphics();
    if (!bitmap.Create(kSize, kSize) || !graphics.FromImage(bitmap)) std::abort();
  }
  ~Target() { graphics.Release(); }
  GdipBitmap bitmap;
  GdipGraphics graphics;
};

// The rectangles wander over the surface so no call repeats the last one.
float Place(int i) { return static_cast<float>((i * 37) % (kSize - 16)); }

// ---- 1,000 solid 16 × 16 fills -------------------------------------------------

void BM_FillFlat(benchmark::State& state) {
  Target target;
  win::GpGraphics* graphics = target.graphics.DrawingGraphics();
  win::UniqueHandle<win::GpSolidFill*, win::GdipDeleteBrush> brush;
  win::GdipCreateSolidFill(0xFF3080C0, brush.put());
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i)
      benchmark::DoNotOptimize(win::GdipFillRectangle(graphics, brush.get(), Place(i), Place(i + 1), 16, 16));
}
BENCHMARK(BM_FillFlat)->Unit(benchmark::kMicrosecond);

void FillThroughSurface(benchmark::State& state, GdipGraphics& graphics) {
  GdipColorBrush brush;
  brush.CreateSolid(0xFF3080C0);
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i)
      benchmark::DoNotOptimize(graphics.FillRectangle(brush, Place(i), Place(i + 1), 16, 16));
}

void BM_FillSurface(benchmark::State& state) {
  Target target;
  FillThroughSurface(state, target.graphics);
}
BENCHMARK(BM_FillSurface)->Unit(benchmark::kMicrosecond);

// Twice the painting: the mirror receives every fill first.
void BM_FillSurfaceWithMirror(benchmark::State& state) {
  Target target, mirror;
  target.graphics.SetMirror(mirror.graphics.DrawingGraphics());
  FillThroughSurface(state, target.graphics);
}
BENCHMARK(BM_FillSurfaceWithMirror)->Unit(benchmark::kMicrosecond);

// A hook after each fill that only counts.
void BM_FillSurfaceWithHookAfter(benchmark::State& state) {
  Target target;
  win::HDC hookDC = win::CreateCompatibleDC(nullptr);
  std::intptr_t seen = 0;
  target.graphics.SetRenderHook(
      [&seen](std::span<const std::intptr_t> values) -> std::intptr_t {
        seen += values[14];
        return 0;
      },
      1, hookDC, 2);
  FillThroughSurface(state, target.graphics);
  benchmark::DoNotOptimize(seen);
  win::DeleteDC(hookDC);
}
BENCHMARK(BM_FillSurfaceWithHookAfter)->Unit(benchmark::kMicrosecond);

// ---- One line of Chinese text --------------------------------------------------

void BM_DrawStringFlat(benchmark::State& state) {
  Target target;
  win::GpGraphics* graphics = target.graphics.DrawingGraphics();
  const std::u16string face = win::WideFromMultiByte(win::CP_UTF8, kFontName);
  const std::u16string line = win::WideFromMultiByte(win::CP_UTF8, kLine);
  win::UniqueHandle<win::GpFontFamily*, win::GdipDeleteFontFamily> family;
  win::UniqueHandle<win::GpFont*, win::GdipDeleteFont> font;
  win::UniqueHandle<win::GpSolidFill*, win::GdipDeleteBrush> brush;
  if (win::GdipCreateFontFamilyFromName(face.c_str(), nullptr, family.put()) != win::Ok) std::abort();
  win::GdipCreateFont(family.get(), 12, 0, win::UnitPoint, font.put());
  win::GdipCreateSolidFill(0xFF202020, brush.put());
  const win::GpRectF layout{4, 100, 248, 40};
  for (auto _ : state)
    benchmark::DoNotOptimize(win::GdipDrawString(graphics, line.c_str(), static_cast<win::INT>(line.size()), font.get(),
                                                 &layout, nullptr, brush.get()));
}
BENCHMARK(BM_DrawStringFlat)->Unit(benchmark::kMicrosecond);

void BM_DrawStringSurface(benchmark::State& state) {
  Target target;
  GdipFont font;
  GdipColorBrush brush;
  if (!font.CreateFromName(win::AnsiText(kFontName), 12)) std::abort();
  brush.CreateSolid(0xFF202020);
  const std::string line = win::AnsiText(kLine);  // the surface converts it each call
  for (auto _ : state) benchmark::DoNotOptimize(target.graphics.DrawString(line, font, brush, {4, 100, 248, 40}));
}
BENCHMARK(BM_DrawStringSurface)->Unit(benchmark::kMicrosecond);

void BM_DrawStringWSurface(benchmark::State& state) {
  Target target;
  GdipFont font;
  GdipColorBrush brush;
  if (!font.CreateFromName(win::AnsiText(kFontName), 12)) std::abort();
  brush.CreateSolid(0xFF202020);
  const std::u16string line = win::WideFromMultiByte(win::CP_UTF8, kLine);
  for (auto _ : state) benchmark::DoNotOptimize(target.graphics.DrawStringW(line, font, brush, {4, 100, 248, 40}));
}
BENCHMARK(BM_DrawStringWSurface)->Unit(benchmark::kMicrosecond);

}  // namespace
