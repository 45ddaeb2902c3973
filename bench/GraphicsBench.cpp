// The image wrappers beside the same work done with the flat calls directly:
// what the wrapper costs on top of the platform (goal: under 5 %).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/GraphicsSession.h"
#include "graphics/GdipBitmap.h"
#include "graphics/GdipMatrix.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipRegion.h"
#include "platform/gdiplus/GdiPlusHandles.h"
#include "platform/kernel/GlobalMemory.h"

namespace {

using lumbrix::GdipBitmap;

using lumbrix::bench::StartGraphics;

// Every caller shares one static bitmap. It is rebuilt only when its width differs from the size
// asked for, so a reference or handle taken earlier then shows the rebuilt picture. Each pixel is
// opaque, with red from x, green from y and blue from x ^ y; pixel (3, 5), for example, is
// 0xFF030506.
GdipBitmap& Picture(int size) {
  StartGraphics();
  static GdipBitmap picture;
  if (picture.GetWidth() != std::uint32_t(size)) {
    picture.Create(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        picture.SetPixel(x, y, 0xFF000000u | win::ARGB(x) << 16 | win::ARGB(y) << 8 | win::ARGB(x ^ y));
  }
  return picture;
}

// The wrapper's own handle, so the flat benchmarks work on exactly the pixels the wrapper
// benchmarks use.
win::GpImage* ImageOf(const GdipBitmap& bitmap) { return static_cast<win::GpImage*>(bitmap.GetHandle()); }

// ---- Decode a 64 × 64 PNG, read its width, dispose ---------------------------

void BM_DecodeWrapper(benchmark::State& state) {
  // The PNG bytes are made once, outside the loop, so only the decode, the width read and the
  // dispose are timed.
  const std::vector<std::uint8_t> png = Picture(64).SaveToBytes();
  GdipBitmap bitmap;
  for (auto _ : state) {
    bitmap.CreateFromBytes(png);
    benchmark::DoNotOptimize(bitmap.GetWidth());
    bitmap.Dispose();
  }
}
BENCHMARK(BM_DecodeWrapper);

void BM_DecodeFlat(benchmark::State& state) {
  const std::vector<std::uint8_t> png = Picture(64).SaveToBytes();
  for (auto _ : state) {
    // The flat path does the wrapper's work by hand: the bytes are copied into movable global
    // memory, and a stream is opened over that block.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, png.size());
    std::memcpy(win::GlobalLock(block), png.data(), png.size());
    win::GlobalUnlock(block);
    win::IStream* stream = nullptr;
    // FALSE leaves the block owned by this code, so it is freed by hand after the image is
    // disposed and the stream released, the reverse of the order they were made in.
    win::CreateStreamOnHGlobal(block, win::FALSE, &stream);
    win::GpBitmap* bitmap = nullptr;
    win::GdipCreateBitmapFromStream(stream, &bitmap);
    win::UINT width = 0;
    win::GdipGetImageWidth(bitmap, &width);
    benchmark::DoNotOptimize(width);
    win::GdipDisposeImage(bitmap);
    stream->Release();
    win::GlobalFree(block);
  }
}
BENCHMARK(BM_DecodeFlat);

// ---- Encode 256 × 256 as PNG into bytes ---------------------------------------

void BM_EncodeWrapper(benchmark::State& state) {
  GdipBitmap& picture = Picture(256);
  for (auto _ : state) benchmark::DoNotOptimize(picture.SaveToBytes());
}
BENCHMARK(BM_EncodeWrapper)->Unit(benchmark::kMillisecond);

void BM_EncodeFlat(benchmark::State& state) {
  win::GpImage* picture = ImageOf(Picture(256));
  for (auto _ : state) {
    win::IStream* stream = nullptr;
    // With no block and TRUE, the stream allocates its own memory and frees it on Release, so no
    // GlobalFree follows.
    win::CreateStreamOnHGlobal(nullptr, win::TRUE, &stream);
    win::GdipSaveImageToStream(picture, stream, &win::PngEncoderClsid, nullptr);
    win::HGLOBAL block = nullptr;
    win::GetHGlobalFromStream(stream, &block);
    const auto* data = static_cast<const std::uint8_t*>(win::GlobalLock(block));
    std::vector<std::uint8_t> bytes(data, data + win::GlobalSize(block));
    win::GlobalUnlock(block);
    stream->Release();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_EncodeFlat)->Unit(benchmark::kMillisecond);

// What the wrapper adds to every save: finding the encoder by its format text.
void BM_EncoderLookup(benchmark::State& state) {
  StartGraphics();
  for (auto _ : state) benchmark::DoNotOptimize(lumbrix::EncoderClsidText(lumbrix::kPngFormat));
}
BENCHMARK(BM_EncoderLookup);

// ---- Rotate 256 × 256 by 30 degrees --------------------------------------------

void BM_RotateWrapper(benchmark::State& state) {
  GdipBitmap& picture = Picture(256);
  GdipBitmap target;
  // The target is reused across iterations, so each call replaces what the previous one made.
  for (auto _ : state) picture.Rotate(30, target);
}
BENCHMARK(BM_RotateWrapper)->Unit(benchmark::kMillisecond);

void BM_RotateFlat(benchmark::State& state) {
  win::GpImage* picture = ImageOf(Picture(256));
  // The rotated size is computed once, outside the loop; the target made at that size holds the
  // whole turned picture.
  const lumbrix::SizeF size = GdipBitmap::GetRotatedSize(256, 256, 30);
  win::GpBitmap* target = nullptr;
  for (auto _ : state) {
    win::GpBitmap* made = nullptr;
    win::GdipCreateBitmapFromScan0(win::INT(size.width), win::INT(size.height), 0, win::PixelFormat32bppARGB, nullptr,
                                   &made);
    win::REAL dpiX = 0, dpiY = 0;
    win::GdipGetImageHorizontalResolution(picture, &dpiX);
    win::GdipGetImageVerticalResolution(picture, &dpiY);
    win::GdipBitmapSetResolution(made, dpiX, dpiY);
    win::GpGraphics* graphics = nullptr;
    win::GdipGetImageGraphicsContext(made, &graphics);
    win::GpMatrix* matrix = nullptr;
    win::GdipCreateMatrix(&matrix);
    // The four steps are prepended, so they apply in reverse. The 256 x 256 picture is first moved
    // to the centre of the larger target, then turned by 30 degrees about that centre.
    win::GdipTranslateMatrix(matrix, size.width / 2, size.height / 2, win::MatrixOrderPrepend);
    win::GdipRotateMatrix(matrix, 30, win::MatrixOrderPrepend);
    win::GdipTranslateMatrix(matrix, -size.width / 2, -size.height / 2, win::MatrixOrderPrepend);
    win::GdipTranslateMatrix(matrix, (size.width - 256) / 2, (size.height - 256) / 2, win::MatrixOrderPrepend);
    win::GdipSetWorldTransform(graphics, matrix);
    win::GdipDrawImage(graphics, picture, 0, 0);
    win::GdipResetWorldTransform(graphics);
    win::GdipDeleteMatrix(matrix);
    win::GdipDeleteGraphics(graphics);
    // The previous result is disposed only after its replacement exists, so one target stays alive
    // as with the wrapper; the last one is disposed after the loop.
    if (target != nullptr) win::GdipDisposeImage(target);
    target = made;
  }
  win::GdipDisposeImage(target);
}
BENCHMARK(BM_RotateFlat)->Unit(benchmark::kMillisecond);

// ---- A rounded rectangle and its bounds ---------------------------------------

void BM_RoundRectBoundsWrapper(benchmark::State& state) {
  StartGraphics();
  lumbrix::GdipPath path;
  path.Create();
  for (auto _ : state) {
    // The reset keeps the path from growing by one figure on every iteration.
    path.Reset();
    path.AddRoundRect(10, 20, 300, 200, 25);
    benchmark::DoNotOptimize(path.GetWorldBounds());
  }
}
BENCHMARK(BM_RoundRectBoundsWrapper);

void BM_RoundRectBoundsFlat(benchmark::State& state) {
  StartGraphics();
  win::GpPath* path = nullptr;
  win::GdipCreatePath(win::FillModeAlternate, &path);
  for (auto _ : state) {
    win::GdipResetPath(path);
    // Quarter arcs of a 75 x 50 ellipse at the corners of the rectangle from (10, 20) to (310,
    // 220), clockwise from the top right; the figure's joins supply the straight sides.
    win::GdipAddPathArc(path, 235, 20, 75, 50, 270, 90);
    win::GdipAddPathArc(path, 235, 170, 75, 50, 0, 90);
    win::GdipAddPathArc(path, 10, 170, 75, 50, 90, 90);
    win::GdipAddPathArc(path, 10, 20, 75, 50, 180, 90);
    win::GdipClosePathFigure(path);
    win::GpRectF bounds{};
    // With no matrix and no pen, the bounds are the path's own and are not widened by a stroke.
    win::GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr);
    benchmark::DoNotOptimize(bounds);
  }
  win::GdipDeletePath(path);
}
BENCHMARK(BM_RoundRectBoundsFlat);

// ---- 1,000 overlapping rectangles into one region, then its scans ------------

void BM_CombineRectsThenScans(benchmark::State& state) {
  StartGraphics();
  // The identity matrix returns the scans in the region's own coordinates.
  lumbrix::GdipMatrix identity;
  identity.Create();
  std::vector<lumbrix::Rect> scans;
  std::uint32_t count = 0;
  for (auto _ : state) {
    lumbrix::GdipRegion region;
    region.Create();
    // A new region starts out infinite, and a union onto it would stay infinite.
    region.MakeEmpty();
    // The rectangles are 24 x 16 and scattered over about 624 x 416: i = 1 gives (37, 53), and i =
    // 17 gives (29, 101). Many overlap, so the union merges them.
    for (int i = 0; i < 1000; ++i) region.CombineRectI({i * 37 % 600, i * 53 % 400, 24, 16}, win::CombineModeUnion);
    count = region.GetScansI(&identity, scans);
    benchmark::DoNotOptimize(scans.data());
  }
  state.counters["scans"] = double(count);
}
BENCHMARK(BM_CombineRectsThenScans)->Unit(benchmark::kMillisecond);

}  // namespace
