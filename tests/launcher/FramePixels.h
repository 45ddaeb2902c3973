// Pixels of the frames that lumbrix-snapshot writes.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace lumbrix::testing {

// The announcement label's row `y` of a frame (main-window coordinates), as
// BGRA words; empty when the frame cannot be read.
inline std::vector<std::uint32_t> LabelRow(const std::filesystem::path& png, int y) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  std::vector<std::uint32_t> row;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
    row.assign(pixels + 5, pixels + 5 + 372);  // the page clips the label's last column
  }
  cairo_surface_destroy(image);
  return row;
}

}  // namespace lumbrix::testing
