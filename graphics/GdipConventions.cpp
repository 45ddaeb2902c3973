/*
 * Converts the library's argument forms to and from the platform's: ANSI text to UTF-16, GUIDs to
 * and from brace text, point records to native arrays and back, and palette records to the flat
 * word block read as a ColorPalette.
 */
#include "graphics/GdipConventions.h"

#include <algorithm>

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Com.h"

namespace lumbrix {

std::u16string WideFromAnsi(std::string_view ansi) { return win::WideFromMultiByte(win::CP_ACP, ansi); }

// find gives npos when no zero is present, so min yields the whole size; u"ab\0c" gives 2.
win::INT WideLength(std::u16string_view wide) { return win::INT(std::min(wide.find(u'\0'), wide.size())); }

std::string GuidText(const win::GUID& guid) {
  char16_t text[39] = {};
  const int written = win::StringFromGUID2(guid, text, 39);
  // StringFromGUID2 counts the terminating zero in what it returns, so 0 means failure and written
  // - 1 leaves the zero out.
  if (written <= 1) return {};
  // GUID text is ASCII: through code page 936 the bytes equal the characters.
  return win::MultiByteFromWide(win::CP_GBK, std::u16string_view(text, std::size_t(written - 1)));
}

win::GUID GuidFromText(std::string_view text) {
  const std::u16string wide = WideFromAnsi(text);
  win::GUID guid{};
  // A negative HRESULT means the text names no GUID; the zeroed GUID is returned rather than what
  // the call left.
  if (win::CLSIDFromString(wide.c_str(), &guid) < 0) return win::GUID{};
  return guid;
}

std::vector<win::GpPointF> NativePoints(std::span<const PointF> points) {
  std::vector<win::GpPointF> native(points.size());
  std::transform(points.begin(), points.end(), native.begin(), [](const PointF& point) {
    return win::GpPointF{point.x, point.y};
  });
  return native;
}

std::vector<win::GpPoint> NativePoints(std::span<const Point> points) {
  std::vector<win::GpPoint> native(points.size());
  std::transform(points.begin(), points.end(), native.begin(), [](const Point& point) {
    return win::GpPoint{point.x, point.y};
  });
  return native;
}

void CopyPointsBack(std::span<const win::GpPointF> native, std::span<PointF> points) {
  for (std::size_t i = 0; i < std::min(native.size(), points.size()); ++i) points[i] = {native[i].X, native[i].Y};
}

void CopyPointsBack(std::span<const win::GpPoint> native, std::span<Point> points) {
  for (std::size_t i = 0; i < std::min(native.size(), points.size()); ++i) points[i] = {native[i].X, native[i].Y};
}

// Header words then Count entries, all zeroed first; Count 4 with 2 entries gives {Flags, 4, e0,
// e1, 0, 0}.
NativePalette::NativePalette(const PaletteRecord& record) : words_(2 + std::size_t(record.Count), 0) {
  words_[0] = record.Flags;
  words_[1] = record.Count;
  std::copy_n(record.Entries.begin(), std::min<std::size_t>(record.Count, record.Entries.size()), words_.begin() + 2);
}

void NativePalette::CopyTo(PaletteRecord& record) const {
  record.Flags = words_[0];
  record.Count = words_[1];
  // Bounded by the words held, so a larger Count does not read past the block.
  const std::size_t count = std::min<std::size_t>(record.Count, words_.size() - 2);
  record.Entries.assign(words_.begin() + 2, words_.begin() + 2 + std::ptrdiff_t(count));
}

}  // namespace lumbrix
