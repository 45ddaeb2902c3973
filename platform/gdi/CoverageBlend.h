// Text colour blended into pixels through a coverage mask, as GDI draws
// text: each covered pixel becomes c/255 of the colour over (255 - c)/255 of
// what was there, rounded to nearest, with alpha 0; an uncovered pixel
// (c = 0) is left exactly as it was. A marquee blends its visible text at
// every tick, so rows go four pixels at a time where the CPU allows.
#pragma once

#include <cstdint>

namespace win::gdi {

// `pixels` and `cover` hold `count` entries each; `rgb` is 0x00RRGGBB.
void BlendCoverageRow(std::uint32_t* pixels, const std::uint8_t* cover, int count, std::uint32_t rgb);

// The same for one pixel, the plain formula the row version must match.
inline std::uint32_t BlendCoveragePixel(std::uint32_t pixel, unsigned c, std::uint32_t rgb) {
  if (c == 0) return pixel;
  const auto channel = [&](int shift) {
    const unsigned colour = (rgb >> shift) & 0xFF, under = (pixel >> shift) & 0xFF;
    return ((colour * c + under * (255 - c) + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace win::gdi
