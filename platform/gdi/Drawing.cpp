/*
 * GDI drawing done on the raw 32-bit pixels of the bitmaps behind DCs: fills, rectangles, blits,
 * alpha and colour-keyed blends, single pixels and the RECT helpers. Each drawing call finds the
 * DC's target bitmap, and ForEachDrawable cuts the wanted area into the rectangles that the clip
 * and bitmap allow, then marks the cairo surface dirty after the writes. Blits flush both surfaces
 * and go through Transfer, which copies whole row spans when sizes match and maps pixels by
 * nearest neighbour otherwise, with a combine function deciding how each source pixel lands. When
 * source and destination are one bitmap, the source is read from a copy, so overlapping blits see
 * the old pixels.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace win {

using namespace gdi;

namespace {

// Calls `fill(rect)` for each part of `area` that drawing on `dc` may touch.
template <typename Fill>
bool ForEachDrawable(const DC& dc, const Bitmap& target, RECT area, Fill fill) {
  // An empty or inverted area never calls fill, yet the surface is still marked dirty so cairo
  // rereads memory changed behind it; the result is always true.
  cairo_region_t* drawable = DrawableRegion(dc, target);
  const cairo_rectangle_int_t wanted{area.left, area.top, area.right - area.left, area.bottom - area.top};
  if (wanted.width > 0 && wanted.height > 0) {
    cairo_region_t* piece = cairo_region_create_rectangle(&wanted);
    cairo_region_intersect(piece, drawable);
    const int n = cairo_region_num_rectangles(piece);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(piece, i, &r);
      fill(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
    }
    cairo_region_destroy(piece);
  }
  cairo_region_destroy(drawable);
  cairo_surface_mark_dirty(target.surface);
  return true;
}

// No bounds check: r must be one of the rectangles ForEachDrawable hands out.
void FillPixels(const Bitmap& target, const RECT& r, std::uint32_t pixel) {
  for (int y = r.top; y < r.bottom; ++y) std::fill(target.Row(y) + r.left, target.Row(y) + r.right, pixel);
}

struct BlitPair {
  std::shared_ptr<DC> dst, src;
  std::shared_ptr<Bitmap> dstBits, srcBits;
  bool ok() const { return dst && src && dstBits && srcBits; }
};

BlitPair Pair(HDC dst, HDC src) {
  BlitPair p{FindDC(dst), FindDC(src), nullptr, nullptr};
  if (p.dst) p.dstBits = TargetOf(*p.dst);
  if (p.src) p.srcBits = TargetOf(*p.src);
  if (!p.ok()) SetLastError(ERROR_INVALID_HANDLE);
  // Flushing makes pending cairo drawing reach memory before the raw reads and writes; it happens
  // for whichever bitmaps were found, even when the pair is incomplete.
  if (p.srcBits) cairo_surface_flush(p.srcBits->surface);
  if (p.dstBits) cairo_surface_flush(p.dstBits->surface);
  return p;
}

// Applies `combine(dst, src)` along one row span.
template <typename Combine>
void CombineSpan(std::uint32_t* out, const std::uint32_t* in, int n, Combine combine) {
  for (int i = 0; i < n; ++i) combine(out[i], in[i]);
}

// A type of its own, so the non-template CombineSpan overload below is chosen over the template
// and SRCCOPY rows become one memcpy each.
struct CopyPixel {
  void operator()(std::uint32_t& d, std::uint32_t s) const { d = s; }
};
// A plain copy of a span is one memcpy (spans never overlap: a bitmap
// copied onto itself is read from a separate copy).
void CombineSpan(std::uint32_t* out, const std::uint32_t* in, int n, CopyPixel) {
  std::memcpy(out, in, std::size_t(n) * sizeof(std::uint32_t));
}

// Nothing scales or mirrors: destination pixel (dx, dy) takes source pixel
// (dx - x + sx, dy - y + sy), so each row is one span with no arithmetic per
// pixel. The source rectangle is read from a copy when source and
// destination are one bitmap, so overlapping copies read the old pixels.
template <typename Combine>
void TransferUnscaled(const BlitPair& p, int x, int y, int w, int h, int sx, int sy, Combine combine) {
  const Bitmap& from = *p.srcBits;
  // With x = 10, w = 20, sx = -5 on a 40-wide source, shiftX = -15 and area spans columns 15..29;
  // destination columns 10..14 would read source -5..-1 and are left untouched.
  const int shiftX = sx - x, shiftY = sy - y;
  // Destination columns and rows whose source pixel lies inside the source bitmap.
  const RECT area{std::max(x, -shiftX), std::max(y, -shiftY), std::min(x + w, from.width - shiftX),
                  std::min(y + h, from.height - shiftY)};
  if (area.right <= area.left || area.bottom <= area.top) return;
  std::vector<std::uint32_t> copy;
  const bool same = &from == p.dstBits.get();
  const int copyWidth = area.right - area.left;
  // Only the rectangle actually read is copied, packed at area's width, so sourceAt indexes it
  // relative to area's corner.
  if (same) {
    copy.resize(std::size_t(copyWidth) * std::size_t(area.bottom - area.top));
    for (int row = area.top; row < area.bottom; ++row)
      std::memcpy(copy.data() + std::size_t(row - area.top) * copyWidth, from.Row(row + shiftY) + area.left + shiftX,
                  std::size_t(copyWidth) * sizeof(std::uint32_t));
  }
  auto sourceAt = [&](int dx, int dy) {
    return same ? copy.data() + std::size_t(dy - area.top) * copyWidth + (dx - area.left)
                : from.Row(dy + shiftY) + dx + shiftX;
  };
  ForEachDrawable(*p.dst, *p.dstBits, area, [&](const RECT& r) {
    for (int dy = r.top; dy < r.bottom; ++dy)
      CombineSpan(p.dstBits->Row(dy) + r.left, sourceAt(r.left, dy), r.right - r.left, combine);
  });
}

// Maps destination pixels to source pixels (nearest neighbour) and calls
// `combine(dst, src)` for each pair inside both bitmaps and the clip.
template <typename Combine>
BOOL Transfer(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, Combine combine) {
  BlitPair p = Pair(dst, src);
  if (!p.ok()) return FALSE;
  if (w == 0 || h == 0) return TRUE;
  // The span path needs equal, positive sizes; anything else, including equal negative sizes, goes
  // through the nearest-neighbour mapping.
  if (w == sw && h == sh && w > 0 && h > 0) {
    TransferUnscaled(p, x, y, w, h, sx, sy, combine);
    return TRUE;
  }
  const Bitmap& from = *p.srcBits;
  const bool same = &from == p.dstBits.get();
  // Reading and writing one bitmap: read from a copy of the source rows.
  std::vector<std::uint32_t> copy;
  // The whole bitmap, row padding included, is copied, since a mapped source row can be any row.
  if (same)
    copy.assign(reinterpret_cast<std::uint32_t*>(from.data),
                reinterpret_cast<std::uint32_t*>(from.data) + std::size_t(from.stride / 4) * from.height);
  auto sourceRow = [&](int row) { return same ? copy.data() + std::size_t(row) * (from.stride / 4) : from.Row(row); };
  // Negative w or h mirrors: w = -4 at x = 10 covers columns 6..9, and column 9 gets u = 0.125,
  // the first source columns.
  const int x0 = std::min(x, x + w), y0 = std::min(y, y + h);
  const RECT area{x0, y0, x0 + std::abs(w), y0 + std::abs(h)};
  ForEachDrawable(*p.dst, *p.dstBits, area, [&](const RECT& r) {
    for (int dy = r.top; dy < r.bottom; ++dy) {
      // Each destination pixel's centre is mapped: with w = 4 and sw = 2, columns 0..3 give u =
      // 0.125, 0.375, 0.625, 0.875 and source columns 0, 0, 1, 1. Pixels whose source falls
      // outside the bitmap keep their destination value.
      const double v = (dy - y + 0.5) / h;
      const int syy = sy + int(std::floor(v * sh));
      if (syy < 0 || syy >= from.height) continue;
      std::uint32_t* out = p.dstBits->Row(dy);
      const std::uint32_t* in = sourceRow(syy);
      for (int dx = r.left; dx < r.right; ++dx) {
        const double u = (dx - x + 0.5) / w;
        const int sxx = sx + int(std::floor(u * sw));
        if (sxx < 0 || sxx >= from.width) continue;
        combine(out[dx], in[sxx]);
      }
    }
  });
  return TRUE;
}

// a·b/255 rounded to nearest: Mul(255, b) = b and Mul(128, 128) = 64.
std::uint8_t Mul(unsigned a, unsigned b) { return std::uint8_t((a * b + 127) / 255); }

}  // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
  auto dc = FindDC(handle);
  auto brush = FindAs<Brush>(brushHandle, Kind::Brush);
  auto target = dc ? TargetOf(*dc) : nullptr;
  if (!dc || !brush || !target || !rect) return 0;
  // A hollow brush succeeds with nothing drawn.
  if (brush->hollow) return 1;
  const std::uint32_t pixel = PixelOf(brush->color);
  ForEachDrawable(*dc, *target, *rect, [&](const RECT& r) { FillPixels(*target, r, pixel); });
  return 1;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  auto dc = FindDC(handle);
  auto target = dc ? TargetOf(*dc) : nullptr;
  if (!dc || !target) return FALSE;
  auto pen = FindAs<Pen>(dc->pen, Kind::Pen);
  auto brush = FindAs<Brush>(dc->brush, Kind::Brush);
  // Corners are normalised so either order works; right and bottom stay exclusive.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const bool outline = pen && pen->style != PS_NULL;
  // The brush fills inside the pen, and each edge is pw thick, overlapping at corners: (0,0,10,10)
  // with width 1 fills (1,1,9,9) and edges rows 0 and 9 and columns 0 and 9. A width-0 pen draws
  // nothing, as its edge rectangles are empty.
  const int inset = outline ? pen->width : 0;
  if (brush && !brush->hollow) {
    const std::uint32_t pixel = PixelOf(brush->color);
    ForEachDrawable(*dc, *target, RECT{left + inset, top + inset, right - inset, bottom - inset},
                    [&](const RECT& r) { FillPixels(*target, r, pixel); });
  }
  if (outline) {
    const std::uint32_t pixel = PixelOf(pen->color);
    const int pw = pen->width;
    for (const RECT& edge : {RECT{left, top, right, top + pw}, RECT{left, bottom - pw, right, bottom},
                             RECT{left, top, left + pw, bottom}, RECT{right - pw, top, right, bottom}})
      ForEachDrawable(*dc, *target, edge, [&](const RECT& r) { FillPixels(*target, r, pixel); });
  }
  return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  // CAPTUREBLT and NOMIRRORBITMAP are ignored. BLACKNESS and WHITENESS need no source DC and fill
  // directly, black as 0 including the top byte; other operations go to StretchBlt with equal
  // sizes, taking the span path when w and h are positive.
  const DWORD op = rop & ~(CAPTUREBLT | NOMIRRORBITMAP);
  if (op == BLACKNESS || op == WHITENESS) {
    auto dc = FindDC(dst);
    auto target = dc ? TargetOf(*dc) : nullptr;
    if (!target) return FALSE;
    const std::uint32_t pixel = op == BLACKNESS ? 0 : PixelOf(RGB(255, 255, 255));
    ForEachDrawable(*dc, *target, RECT{x, y, x + w, y + h}, [&](const RECT& r) { FillPixels(*target, r, pixel); });
    return TRUE;
  }
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  // Only SRCCOPY, SRCAND and SRCPAINT are drawn; any other operation fails with
  // ERROR_INVALID_PARAMETER.
  switch (rop & ~(CAPTUREBLT | NOMIRRORBITMAP)) {
    case SRCCOPY: return Transfer(dst, x, y, w, h, src, sx, sy, sw, sh, CopyPixel{});
    case SRCAND:
      return Transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [](std::uint32_t& d, std::uint32_t s) { d &= s; });
    case SRCPAINT:
      return Transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [](std::uint32_t& d, std::uint32_t s) { d |= s; });
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

BOOL GdiAlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend) {
  // Negative sizes are refused, so alpha blends never mirror.
  if (blend.BlendOp != AC_SRC_OVER || w < 0 || h < 0 || sw < 0 || sh < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const unsigned k = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  return Transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [=](std::uint32_t& d, std::uint32_t s) {
    // Without a constant alpha, an empty destination or an opaque source
    // pixel takes the source as it is, and an empty source pixel changes
    // nothing: the sums below give exactly that (layered windows and
    // shadows are mostly such pixels).
    if (k == 255) {
      if (d == 0 || (perPixel && (s >> 24) == 255)) {
        d = s;
        return;
      }
      if (s == 0 && perPixel) return;
    }
    // Every channel: source * k + destination * (1 - source alpha), where the
    // source alpha is the pixel's own (scaled by k) or, without per-pixel
    // alpha, k itself.
    const unsigned sa = perPixel ? Mul(s >> 24, k) : k;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // Source channels count as already scaled by their alpha. With k = 255, source alpha 128 and
      // a source channel of 100 over 200: sa = 128 and value = 100 + Mul(200, 127) = 200. The
      // alpha byte goes through the same sum, and std::min caps any channel past 255.
      const unsigned value = Mul((s >> shift) & 0xFF, k) + Mul((d >> shift) & 0xFF, 255 - sa);
      out |= std::min(255u, value) << shift;
    }
    d = out;
  });
}

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, BLENDFUNCTION blend) {
  return GdiAlphaBlend(dst, x, y, w, h, src, sx, sy, sw, sh, blend);
}

BOOL GdiTransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  if (w < 0 || h < 0 || sw <= 0 || sh <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the RGB bytes are compared, so a source pixel of the key colour is skipped whatever its
  // top byte; the size checks above rule out mirroring here too.
  const std::uint32_t keyRgb = PixelOf(key) & 0x00FFFFFF;
  return Transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [=](std::uint32_t& d, std::uint32_t s) {
    if ((s & 0x00FFFFFF) != keyRgb) d = s;
  });
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
  return GdiTransparentBlt(dst, x, y, w, h, src, sx, sy, sw, sh, key);
}

COLORREF GetPixel(HDC handle, int x, int y) {
  auto dc = FindDC(handle);
  auto target = dc ? TargetOf(*dc) : nullptr;
  // Outside the bitmap or outside the clip the result is CLR_INVALID.
  if (!target || x < 0 || y < 0 || x >= target->width || y >= target->height) return CLR_INVALID;
  cairo_surface_flush(target->surface);
  if (dc->clip && !cairo_region_contains_point(*dc->clip, x, y)) return CLR_INVALID;
  return ColorOf(target->Row(y)[x]);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  auto dc = FindDC(handle);
  auto target = dc ? TargetOf(*dc) : nullptr;
  if (!target) return CLR_INVALID;
  bool inside = false;
  // Going through ForEachDrawable applies the clip; inside records whether the one pixel was
  // drawable, giving the colour without its top byte or CLR_INVALID.
  ForEachDrawable(*dc, *target, RECT{x, y, x + 1, y + 1}, [&](const RECT&) {
    target->Row(y)[x] = PixelOf(color);
    inside = true;
  });
  return inside ? color & 0xFFFFFF : CLR_INVALID;
}

// ---- Rectangles -------------------------------------------------------------

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
// A null rect counts as empty, as does zero or negative width or height.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
BOOL PtInRect(const RECT* r, POINT p) {
  // Right and bottom are exclusive: (0,0,10,10) holds (9,9) but not (10,10).
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // With no overlap, out becomes all zeros and the result is FALSE.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  *r = RECT{r->left + dx, r->top + dy, r->right + dx, r->bottom + dy};
  return TRUE;
}
BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  *r = RECT{r->left - dx, r->top - dy, r->right + dx, r->bottom + dy};
  return TRUE;
}

}  // namespace win
