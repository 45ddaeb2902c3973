// The size an encoded image declares in its header, read before libgdiplus
// decodes it: a few bytes can claim a picture of gigabytes (decoded whole
// at load), or wider than the 32,767 pixels that drawing can handle (an
// assertion that ends the process). Such images are refused at load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace win::gdiplus {

struct DeclaredSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The largest picture loaded from bytes: each side at most 32,767 pixels and
// at most 64 Mi pixels in all (256 MiB decoded).
inline constexpr std::uint32_t kMaxImageSide = 32767;
inline constexpr std::uint64_t kMaxImagePixels = std::uint64_t(1) << 26;

// The width and height in a PNG, GIF, BMP or JPEG header (for a GIF the
// largest of its screen and first frame); nothing when the format is another
// or the header is cut short.
std::optional<DeclaredSize> ReadDeclaredSize(std::span<const std::uint8_t> header);

bool IsLoadableSize(const DeclaredSize& size);

}  // namespace win::gdiplus
