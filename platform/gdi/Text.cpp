// DrawTextA and GetTextExtentPoint32A over the laid-out texts of
// TextLayout: a text drawn again (a marquee draws the same text at every
// tick) is only blended, and only the pieces that the clip shows are drawn.
#include "platform/gdi/CoverageBlend.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace win {

using namespace gdi;

namespace {

// This falls back to the SYSTEM_FONT stock font when the DC has no font or its handle is not a
// font.
const LOGFONTA& FontOf(const DC& dc) {
  auto font = FindAs<Font>(dc.font, Kind::Font);
  if (!font) font = FindAs<Font>(GetStockObject(SYSTEM_FONT), Kind::Font);
  return font->logFont;
}

// Blends text colour into the pixels under the coverage mask placed at
// (x, y).
void Blend(const Bitmap& target, const Coverage& mask, int x, int y, const RECT& clip, COLORREF color) {
  // The colour is packed in the same bit layout as a surface pixel, without an alpha byte.
  const std::uint32_t rgb = GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color);
  // Rows and columns are clamped to both the clip and the mask. Empty rows simply skip the loop,
  // so only the column range needs an early return.
  const int top = std::max(clip.top, y), bottom = std::min(clip.bottom, y + mask.height);
  const int left = std::max(clip.left, x), right = std::min(clip.right, x + mask.width);
  if (left >= right) return;
  for (int py = top; py < bottom; ++py) {
    // Mask rows are tightly packed, mask.width bytes each, counted from the mask's own top at y.
    const std::uint8_t* cover = &mask.alpha[std::size_t(py - y) * std::size_t(mask.width)];
    BlendCoverageRow(target.Row(py) + left, cover + (left - x), right - left, rgb);
  }
}

// Draws the pieces of `laid` that meet `clip`, the text's box at (x, y).
void DrawPieces(const DC& dc, const Bitmap& target, LaidOutText& laid, int x, int y, const RECT& clip) {
  // The opaque background covers the whole laid-out box within this clip rectangle. The fill has
  // alpha 0, like other GDI writes.
  if (dc.bkMode == OPAQUE) {
    const std::uint32_t pixel = PixelOf(dc.bkColor);
    for (int py = std::max(clip.top, y); py < std::min(clip.bottom, y + laid.height); ++py)
      for (int px = std::max(clip.left, x); px < std::min(clip.right, x + laid.width); ++px) target.Row(py)[px] = pixel;
  }
  // Piece positions are relative to the text's origin, so the clip is shifted by (x, y) before the
  // search.
  for (std::size_t index : PiecesMeeting(laid, clip.left - x, clip.top - y, clip.right - x, clip.bottom - y)) {
    const TextPiece& piece = laid.pieces[index];
    const Coverage& mask = PieceMask(laid, index);
    // Pieces with no area, or whose surface could not be made, have empty masks and are skipped.
    if (!mask.alpha.empty()) Blend(target, mask, x + piece.x, y + piece.y, clip, dc.textColor);
  }
}

}  // namespace

int DrawTextA(HDC handle, LPCSTR text, int length, RECT* rect, UINT format) {
  auto dc = FindDC(handle);
  if (!dc || !text || !rect) return 0;
  // A negative length means the text runs to its terminator.
  const std::string ansi(text, length < 0 ? std::strlen(text) : std::size_t(length));
  const bool wraps = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  const int rectWidth = rect->right - rect->left;

  // The lock must be held for as long as `laid` is used, because another call could evict that
  // cache entry or its masks.
  const auto lock = TextLock();
  // A wrap width of -1 means the text is laid out without wrapping.
  LaidOutText& laid = LayOutText(FontOf(*dc), ansi, format, wraps ? rectWidth : -1);

  if (format & DT_CALCRECT) {
    // The rectangle's left and top stay as given. The return value is the height, as for a drawn
    // text.
    rect->right = rect->left + (wraps ? std::max(laid.width, 0) : laid.width);
    rect->bottom = rect->top + laid.height;
    return laid.height;
  }
  auto target = TargetOf(*dc);
  if (!target) return laid.height;
  // cairo requires a flush before the pixel rows are written directly.
  cairo_surface_flush(target->surface);

  int x = rect->left, y = rect->top;
  if (wraps) {
    // When wrapping, Pango has already aligned the lines. Only the logical box's own x offset is
    // added.
    x += laid.offsetX;  // lines are aligned inside the wrap width already
  } else if (format & DT_CENTER) {
    // For example, a rect 100 wide and text 60 wide gives x = left + 20.
    x += (rectWidth - laid.width) / 2;
  } else if (format & DT_RIGHT) {
    x = rect->right - laid.width;
  }
  // Vertical placement applies only to single-line text. Other text always starts at the
  // rectangle's top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y += (rect->bottom - rect->top - laid.height) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - laid.height;
  }

  cairo_region_t* drawable = DrawableRegion(*dc, *target);
  // Unless DT_NOCLIP is set, drawing is limited to the given rectangle as well as the DC clip.
  if (!(format & DT_NOCLIP)) {
    const cairo_rectangle_int_t box{rect->left, rect->top, rectWidth, rect->bottom - rect->top};
    cairo_region_intersect_rectangle(drawable, &box);
  }
  const int n = cairo_region_num_rectangles(drawable);
  // Each rectangle of the drawable region is drawn on its own, so only pieces that meet a visible
  // part are rendered.
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(drawable, i, &r);
    DrawPieces(*dc, *target, laid, x, y, RECT{r.x, r.y, r.x + r.width, r.y + r.height});
  }
  cairo_region_destroy(drawable);
  // This tells cairo that the pixels were changed outside it.
  cairo_surface_mark_dirty(target->surface);
  return laid.height;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int length, SIZE* size) {
  auto dc = FindDC(handle);
  // Unlike DrawTextA, a negative length is refused rather than read as terminated.
  if (!dc || !text || !size || length < 0) return FALSE;
  const auto lock = TextLock();
  // The text is measured as one line with "&" kept literally, so the size covers every character
  // as written.
  const LaidOutText& laid =
      LayOutText(FontOf(*dc), std::string(text, std::size_t(length)), DT_SINGLELINE | DT_NOPREFIX, -1);
  *size = SIZE{laid.width, laid.height};
  return TRUE;
}

}  // namespace win
