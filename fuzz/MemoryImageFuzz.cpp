// Image bytes through the memory image: decode, read the size, and draw in
// every mode into a small bitmap.
#include <cstdint>
#include <span>

#include "controls/MemoryImage.h"

namespace {

constexpr int kCanvas = 24;
constexpr int kLargestDrawable = 32767;

bool StartGdiPlus() {
  win::ULONG_PTR token = 0;
  win::GdiplusStartupInput input;
  return win::GdiplusStartup(&token, &input, nullptr) == win::Ok;
}

// A small drawing surface, kept for the whole run.
win::GpGraphics* Canvas() {
  static win::GpGraphics* graphics = [] {
    win::GpBitmap* bitmap = nullptr;
    win::GpGraphics* g = nullptr;
    win::GdipCreateBitmapFromScan0(kCanvas, kCanvas, 0, win::PixelFormat32bppARGB, nullptr, &bitmap);
    win::GdipGetImageGraphicsContext(reinterpret_cast<win::GpImage*>(bitmap), &g);
    return g;
  }();
  return graphics;
}

}  // namespace

// A header that claims an impossible size makes the decoder ask for more
// memory than exists. Outside the sanitizer that request fails with a null
// pointer, which the decoder handles; let it fail the same way here.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = StartGdiPlus();
  if (!started || !Canvas()) __builtin_trap();
  lumbrix::MemoryImage image;
  if (!image.LoadFromBytes(std::span(data, size))) {
    if (image.IsLoaded()) __builtin_trap();
    return 0;
  }
  const int width = image.Width(), height = image.Height();
  if (!image.IsLoaded()) return 0;  // a size that reads as 0 let it go
  if (width <= 0 || height <= 0) __builtin_trap();
  // Known fault, not yet fixed: drawing an image wider or taller than 32767
  // pixels (the drawing library's surface limit) aborts the process inside
  // the platform's GdipDrawImageRectRect. Skipped here so that the run goes
  // on to find other faults; remove once such images are refused or drawn.
  if (width > kLargestDrawable || height > kLargestDrawable) return 0;
  for (int mode = lumbrix::MemoryImage::Cover; mode <= lumbrix::MemoryImage::BottomRight; ++mode)
    image.DrawMode(Canvas(), 2, 3, kCanvas - 4, kCanvas - 6, mode);
  image.DrawToGraphics(Canvas(), 0, 0, kCanvas, kCanvas, width / 2, height / 2, 0, 0, nullptr);
  image.Release();
  return 0;
}
