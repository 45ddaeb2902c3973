/*
 * Reads the width and height an encoded image declares in its first bytes, without decoding it,
 * and tests them against the load limits. ReadDeclaredSize picks a reader by the leading signature
 * and hands it the whole header. Each reader returns nothing when the bytes it needs are missing.
 * IsLoadableSize then judges the size on its own, so a caller reads first and checks second.
 */
#include "platform/gdiplus/ImageSizeGuard.h"

#include <algorithm>
#include <cstring>

namespace win::gdiplus {

namespace {

std::uint32_t BigEndian16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t BigEndian32(const std::uint8_t* p) { return BigEndian16(p) << 16 | BigEndian16(p + 2); }
std::uint32_t LittleEndian16(const std::uint8_t* p) { return std::uint32_t(p[1]) << 8 | p[0]; }
std::int32_t LittleEndian32(const std::uint8_t* p) {
  return std::int32_t(LittleEndian16(p + 2) << 16 | LittleEndian16(p));
}

bool StartsWith(std::span<const std::uint8_t> bytes, const char* magic, std::size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

std::optional<DeclaredSize> PngSize(std::span<const std::uint8_t> b) {
  if (b.size() < 24) return std::nullopt;  // signature, IHDR length and type, width, height
  return DeclaredSize{BigEndian32(&b[16]), BigEndian32(&b[20])};
}

// The logical screen, and the first image descriptor when it follows the
// global colour table directly (extensions before it are skipped).
std::optional<DeclaredSize> GifSize(std::span<const std::uint8_t> b) {
  if (b.size() < 10) return std::nullopt;
  DeclaredSize size{LittleEndian16(&b[6]), LittleEndian16(&b[8])};
  // Frame search starts after the 13-byte screen header and, when flag bit 0x80 is set, after a
  // colour table of 3 bytes for each of 2 << (flags & 7) entries: flags 0xF7 give 768 bytes, so
  // the search starts at 781.
  std::size_t at = 13 + ((b[10] & 0x80) ? 3u * (2u << (b[10] & 7)) : 0u);
  while (at < b.size()) {
    if (b[at] == 0x21) {  // an extension: its label, then sub-blocks to a zero length
      at += 2;
      while (at < b.size() && b[at] != 0) at += 1u + b[at];
      ++at;
    } else if (b[at] == 0x2C && at + 9 <= b.size()) {
      // A frame's far edge is its offset plus its extent, so a frame at left 100 and 50 wide
      // reaches 150 even on a 120-wide screen.
      const std::uint32_t right = LittleEndian16(&b[at + 1]) + LittleEndian16(&b[at + 5]);
      const std::uint32_t bottom = LittleEndian16(&b[at + 3]) + LittleEndian16(&b[at + 7]);
      size.width = std::max(size.width, right);
      size.height = std::max(size.height, bottom);
      break;
    } else {
      break;
    }
  }
  return size;
}

std::optional<DeclaredSize> BmpSize(std::span<const std::uint8_t> b) {
  if (b.size() < 26) return std::nullopt;
  // Sides are signed and widened to 64 bits, so the magnitude of INT32_MIN can be taken without
  // overflow.
  const std::int64_t width = LittleEndian32(&b[18]), height = LittleEndian32(&b[22]);
  return DeclaredSize{std::uint32_t(std::min<std::int64_t>(width < 0 ? -width : width, UINT32_MAX)),
                      std::uint32_t(std::min<std::int64_t>(height < 0 ? -height : height, UINT32_MAX))};
}

// The first start-of-frame marker (SOF0-SOF15 but DHT, JPG and DAC).
std::optional<DeclaredSize> JpegSize(std::span<const std::uint8_t> b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // In a frame segment the length fills bytes 2-3 and the precision byte 4, so height is at 5
      // and width at 7.
      return DeclaredSize{BigEndian16(&b[at + 7]), BigEndian16(&b[at + 5])};
    }
    // The length counts its own two bytes but not the marker's, hence the added 2.
    at += 2 + BigEndian16(&b[at + 2]);
  }
  return std::nullopt;
}

}  // namespace

std::optional<DeclaredSize> ReadDeclaredSize(std::span<const std::uint8_t> header) {
  if (StartsWith(header, "\x89PNG\r\n\x1a\n", 8)) return PngSize(header);
  if (StartsWith(header, "GIF87a", 6) || StartsWith(header, "GIF89a", 6)) return GifSize(header);
  if (StartsWith(header, "BM", 2)) return BmpSize(header);
  if (StartsWith(header, "\xFF\xD8", 2)) return JpegSize(header);
  return std::nullopt;
}

bool IsLoadableSize(const DeclaredSize& size) {
  // Taken in 64 bits: 32767 x 32767 passes both side tests but exceeds 1 << 26 pixels, while 8192
  // x 8192 is exactly the limit and passes.
  return size.width <= kMaxImageSide && size.height <= kMaxImageSide &&
         std::uint64_t(size.width) * size.height <= kMaxImagePixels;
}

}  // namespace win::gdiplus
