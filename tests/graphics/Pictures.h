// Small pictures the image and bitmap tests draw, read and compare.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <string>

#include "graphics/GdipBitmap.h"

namespace lumbrix::testing {

// A w × h bitmap of `format` whose pixel (x, y) is `color(x, y)`.
template <typename Color>
void Paint(GdipBitmap& bitmap, int w, int h, Color color, win::PixelFormat format = win::PixelFormat32bppARGB) {
  bitmap.Create(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, color(x, y));
}

// Opaque colours that every codec keeps exactly: black, white and pure
// primaries in quarters.
inline win::ARGB Quarters(int x, int y, int w, int h) {
  const bool right = x >= w / 2;
  const bool bottom = y >= h / 2;
  if (!right && !bottom) return 0xFFFF0000u;
  if (right && !bottom) return 0xFF00FF00u;
  if (!right && bottom) return 0xFF0000FFu;
  return 0xFFFFFFFFu;
}

// A file in a directory of its own, removed with it.
class ScratchDir {
 public:
  ScratchDir()
      : path_(std::filesystem::temp_directory_path() /
              ("lumbrix-image-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace lumbrix::testing
