// How the drawing operations hand their arguments to the native calls:
// rectangles as the platform's records, list lengths as its counts, the
// handles of optional holders (0 when absent), and the length of a text as
// the platform counts it.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "graphics/GdipConventions.h"
#include "graphics/GdipImage.h"
#include "graphics/GdipImageAttributes.h"
#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix::drawing {

inline win::GpRectF NativeRect(const RectF& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
inline win::GpRect NativeRect(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
inline RectF RectFrom(const win::GpRectF& rect) { return {rect.X, rect.Y, rect.Width, rect.Height}; }
inline Rect RectFrom(const win::GpRect& rect) { return {rect.X, rect.Y, rect.Width, rect.Height}; }

template <typename Record>
auto NativeRects(std::span<const Record> rects) {
  std::vector<decltype(NativeRect(Record{}))> native(rects.size());
  std::transform(rects.begin(), rects.end(), native.begin(), [](const Record& rect) { return NativeRect(rect); });
  return native;
}

template <typename List>
win::INT Count(const List& list) {
  return static_cast<win::INT>(list.size());
}

inline win::GpImage* ImageOf(const GdipImage& image) { return image.HandleAs<win::GpImage>(); }
inline const win::GpImageAttributes* AttributesOf(const GdipImageAttributes* attributes) {
  return attributes == nullptr ? nullptr : attributes->HandleAs<win::GpImageAttributes>();
}
inline win::GpUnit Unit(int unit) { return static_cast<win::GpUnit>(unit); }

// UTF-16 units up to the first zero, as the platform's lstrlenW counts them.
inline win::INT TextLength(const win::WCHAR* text) {
  return text == nullptr ? 0 : static_cast<win::INT>(std::char_traits<char16_t>::length(text));
}

}  // namespace lumbrix::drawing
