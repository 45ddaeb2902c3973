#include "platform/display/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace win::display {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsOpaque(const gdi::PixelView& view) {
  for (int y = 0; y < view.height; ++y) {
    const unsigned char* row = view.data + std::ptrdiff_t(y) * view.stride;
    for (int x = 0; x < view.width; ++x)
      if (row[4 * x + 3] != 0xFF) return false;
  }
  return true;
}

// One row of premultiplied BGRA pixels as the file's bytes: RGB when the
// picture is opaque, else RGBA with the colours divided by alpha again.
void ConvertRow(const unsigned char* in, int width, bool opaque, unsigned char* out) {
  for (int x = 0; x < width; ++x, in += 4) {
    const unsigned alpha = in[3];
    if (opaque) {
      *out++ = in[2], *out++ = in[1], *out++ = in[0];
    } else if (alpha == 0) {
      *out++ = 0, *out++ = 0, *out++ = 0, *out++ = 0;
    } else {
      *out++ = std::uint8_t((in[2] * 255u + alpha / 2) / alpha);
      *out++ = std::uint8_t((in[1] * 255u + alpha / 2) / alpha);
      *out++ = std::uint8_t((in[0] * 255u + alpha / 2) / alpha);
      *out++ = std::uint8_t(alpha);
    }
  }
}

// Writes the whole picture; false when libpng reports an error (it jumps back
// here, so nothing with a destructor lives in this frame).
bool WriteRows(png_structp png, png_infop info, int width, int height, bool opaque,
               const std::function<const std::uint8_t*(int y)>* source, unsigned char* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color_16 white{};
  white.red = white.green = white.blue = white.gray = 0xFF;
  png_set_bKGD(png, info, &white);
  // The fastest deflate with one cheap filter: a snapshot is written at every
  // step of a run, and the default settings made it most of a frame's time.
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  // A small deflate state (about 24 KB instead of 256 KB): a window's rows
  // repeat within a few kilobytes, and the writer should not weigh more
  // than the window it pictures.
  png_set_compression_window_bits(png, 12);
  png_set_compression_mem_level(png, 4);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    ConvertRow((*source)(y), width, opaque, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePngFile(int width, int height, bool opaque, const std::function<const std::uint8_t*(int y)>& row,
                  const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<unsigned char> converted(std::size_t(width) * 4);
  bool ok = false;
  if (info) {
    png_init_io(png, file.get());
    ok = WriteRows(png, info, width, height, opaque, &row, converted.data());
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}

bool WritePngFile(const gdi::PixelView& view, const std::string& path) {
  if (!view.data) return false;
  return WritePngFile(
      view.width, view.height, IsOpaque(view), [&view](int y) { return view.data + std::ptrdiff_t(y) * view.stride; },
      path);
}

}  // namespace win::display
