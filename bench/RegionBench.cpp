// GDI+ regions from GDI regions of 64 to 1024 rectangles that share no edge
// (a grid of squares with gaps), and the graphics' clip cut by such a region,
// with, for reference, the same region built by adding one rectangle at a
// time.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdiplus/GdiPlusHandles.h"

namespace {

// GDI+ is started once per process through a function-local static; its result is not checked
// here.
void StartUp() {
  static const bool started = [] {
    win::ULONG_PTR token = 0;
    win::GdiplusStartupInput input;
    return win::GdiplusStartup(&token, &input, nullptr) == win::Ok;
  }();
  (void)started;
}

// `count` squares of 2 pixels, 3 pixels apart, 32 a row.
std::vector<win::RECT> Grid(std::int64_t count) {
  // Gaps of one pixel keep every square a separate rectangle of the region: i = 33, for example,
  // gives (3, 3, 5, 5). With 1,024 squares there are 32 rows.
  std::vector<win::RECT> rects;
  for (int i = 0; i < count; ++i) {
    const int x = (i % 32) * 3, y = (i / 32) * 3;
    rects.push_back({x, y, x + 2, y + 2});
  }
  return rects;
}

win::UniqueHrgn HrgnOf(const std::vector<win::RECT>& rects) {
  // The region starts empty, 0 x 0, and each square is ORed in. Each temporary piece is freed at
  // the end of its loop turn.
  win::UniqueHrgn region(win::CreateRectRgn(0, 0, 0, 0));
  for (const win::RECT& r : rects) {
    const win::UniqueHrgn piece(win::CreateRectRgn(r.left, r.top, r.right, r.bottom));
    win::CombineRgn(region.get(), region.get(), piece.get(), win::RGN_OR);
  }
  return region;
}

void RegionFromHrgn(benchmark::State& state) {
  StartUp();
  const win::UniqueHrgn hrgn = HrgnOf(Grid(state.range(0)));
  for (auto _ : state) {
    win::UniqueGpRegion region;
    benchmark::DoNotOptimize(win::GdipCreateRegionHrgn(hrgn.get(), region.put()));
  }
  state.SetComplexityN(state.range(0));
}
// A multiplier of 4 gives counts of 64, 256 and 1,024.
BENCHMARK(RegionFromHrgn)->RangeMultiplier(4)->Range(64, 1024)->Unit(benchmark::kMillisecond);

void RegionOneRectangleAtATime(benchmark::State& state) {
  StartUp();
  const std::vector<win::RECT> rects = Grid(state.range(0));
  for (auto _ : state) {
    win::UniqueGpRegion region;
    win::GdipCreateRegion(region.put());
    // A new GDI+ region is infinite, so it is emptied before the unions.
    win::GdipSetEmpty(region.get());
    for (const win::RECT& r : rects) {
      // GDI corners become GDI+ position and size: (3, 3, 5, 5) becomes {3, 3, 2, 2}.
      const win::GpRect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
      win::GdipCombineRegionRectI(region.get(), &rect, win::CombineModeUnion);
    }
    benchmark::DoNotOptimize(region.get());
  }
}
BENCHMARK(RegionOneRectangleAtATime)->RangeMultiplier(4)->Range(64, 1024)->Unit(benchmark::kMillisecond);

void ClipXorHrgn(benchmark::State& state) {
  StartUp();
  const win::UniqueHrgn hrgn = HrgnOf(Grid(state.range(0)));
  win::UniqueGpBitmap bitmap;
  win::UniqueGpGraphics graphics;
  // The 100 x 100 target covers even the largest grid, which spans 95 x 95 pixels.
  win::GdipCreateBitmapFromScan0(100, 100, 0, win::PixelFormat32bppARGB, nullptr, bitmap.put());
  win::GdipGetImageGraphicsContext(bitmap.get(), graphics.put());
  for (auto _ : state) {
    // The clip is reset each iteration, so every XOR starts from the full surface; otherwise each
    // second XOR would undo the one before it.
    win::GdipSetClipRectI(graphics.get(), 0, 0, 100, 100, win::CombineModeReplace);
    benchmark::DoNotOptimize(win::GdipSetClipHrgn(graphics.get(), hrgn.get(), win::CombineModeXor));
  }
}
BENCHMARK(ClipXorHrgn)->RangeMultiplier(4)->Range(64, 1024)->Unit(benchmark::kMillisecond);

}  // namespace
