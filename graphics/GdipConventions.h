// Argument conventions shared by every graphics wrapper: texts, GUID texts,
// the records passed by value, palettes, and the recurring defaults.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix {

// The unit and pixel format used where an operation's caller gives none.
inline constexpr win::GpUnit kDefaultUnit = win::UnitPixel;
inline constexpr win::PixelFormat kDefaultPixelFormat = win::PixelFormat32bppARGB;

// Text arguments are ANSI bytes; the native calls take UTF-16.
std::u16string WideFromAnsi(std::string_view ansi);
// The length the native call is given: UTF-16 units up to the first zero.
win::INT WideLength(std::u16string_view wide);

// "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}" style, upper-case hexadecimal.
std::string GuidText(const win::GUID& guid);
// The GUID a brace text names; text that names none gives the all-zero GUID,
// which the platform rejects where a GUID is required.
win::GUID GuidFromText(std::string_view text);

// Records passed by value; the operations with the suffix I take the integer
// twins.
struct PointF {
  float x = 0, y = 0;
};
struct Point {
  std::int32_t x = 0, y = 0;
};
struct SizeF {
  float width = 0, height = 0;
};
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
};
struct Rect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// Arrays of points go to the native calls as contiguous (x, y) pairs.
std::vector<win::GpPointF> NativePoints(std::span<const PointF> points);
std::vector<win::GpPoint> NativePoints(std::span<const Point> points);
// Where a native call writes the points back: element by element, as many
// as both hold.
void CopyPointsBack(std::span<const win::GpPointF> native, std::span<PointF> points);
void CopyPointsBack(std::span<const win::GpPoint> native, std::span<Point> points);

// A GDI colour (0x00BBGGRR) as ARGB: red and blue exchanged, `alpha` on top.
constexpr win::ARGB ArgbFromColorRef(win::COLORREF color, std::uint8_t alpha = 255) {
  return win::ARGB(alpha) << 24 | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// A palette as the library's callers hold it.
struct PaletteRecord {
  std::uint32_t Flags = 0;
  std::uint32_t Count = 0;
  std::vector<win::ARGB> Entries;
};

// The native palette block for `record`: Flags, Count, then Count entries
// (entries the record lacks are 0, so the block never reads past it).
class NativePalette {
 public:
  explicit NativePalette(const PaletteRecord& record);
  win::ColorPalette* Get() { return reinterpret_cast<win::ColorPalette*>(words_.data()); }
  // Flags, count and all entries back into `record`.
  void CopyTo(PaletteRecord& record) const;

 private:
  std::vector<std::uint32_t> words_;  // Flags, Count, entries
};

}  // namespace lumbrix
