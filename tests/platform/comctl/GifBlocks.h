// Finds the blocks of a GIF written by the GIF writer, so tests can alter
// one frame of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win::comctl {

// Offsets of the image descriptors (their 0x2C byte) of a GIF with a
// 256-colour global table, found by walking its blocks.
inline std::vector<std::size_t> ImageDescriptors(const std::vector<std::uint8_t>& gif) {
  std::vector<std::size_t> found;
  std::size_t at = 13 + 3 * 256;
  auto skipSubBlocks = [&] {
    while (gif[at] != 0) at += gif[at] + 1u;
    ++at;
  };
  while (gif[at] != 0x3B) {
    if (gif[at] == 0x21) {
      at += 2;
      skipSubBlocks();
    } else {
      found.push_back(at);
      at += 11;  // descriptor and the code size byte
      skipSubBlocks();
    }
  }
  return found;
}

}  // namespace win::comctl
