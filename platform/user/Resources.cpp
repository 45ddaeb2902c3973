// Cursors, and icons from the executable's resource table.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/HandleTable.h"
#include "platform/user/Cursors.h"
#include "platform/user/ResourceTable.h"
#include "platform/user/UserInternal.h"

namespace win::user {

namespace {

// An entry of the icon and cursor handle table. Icons decoded from PNG or made by
// CreateIconIndirect own a bitmap. Standard cursors leave `pixels` null and carry only `shape`, so
// IconPixels gives an empty image for them and DrawIconEx returns FALSE.
struct Icon {
  HBITMAP pixels = nullptr;  // premultiplied, with alpha
  int width = 0;
  int height = 0;
  CursorKind shape = CursorKind::Unknown;
  // The icon owns its bitmap and deletes it here, so nothing else may delete `pixels`.
  ~Icon() {
    if (pixels) DeleteObject(pixels);
  }
};

// Created on first use and never destroyed, so the table stays usable even from other static
// destructors run at exit.
HandleTable<HICON, Icon>& Icons() {
  static auto* table = new HandleTable<HICON, Icon>();
  return *table;
}

// PNG bytes copied out of the executable's table, keyed in the two ways a resource name can come:
// a 16-bit id or a string.
struct Resources {
  std::map<WORD, std::vector<unsigned char>> byId;
  std::map<std::string, std::vector<unsigned char>> byName;  // upper case, as resource names compare
};

Resources& Table() {
  static auto* resources = new Resources();
  return *resources;
}

// Folds case byte by byte. The cast to unsigned char keeps bytes above 0x7F from reaching toupper
// as negative values.
std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Feeds cairo's PNG decoder from memory, with `at` as the read position. A request past the end
// fails the whole decode instead of giving a short read, so a truncated PNG yields no icon.
struct PngReader {
  const std::vector<unsigned char>* bytes;
  std::size_t at = 0;
  static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
  }
};

// Decodes the PNG and scales it to the size asked (0: its own size).
HICON IconFromPng(const std::vector<unsigned char>& png, int cx, int cy) {
  PngReader reader{&png};
  // On failure cairo returns an error surface rather than null, so the status is checked and that
  // surface is still destroyed.
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(PngReader::Read, &reader);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  // Example: a 32×32 PNG asked for with cx 16 and cy 0 gives a 16×32 icon, and the scale below is
  // then 0.5 across and 1 down.
  if (cx <= 0) cx = w;
  if (cy <= 0) cy = h;
  auto icon = std::make_shared<Icon>();
  icon->width = cx;
  icon->height = cy;
  icon->pixels = CreateCompatibleBitmap(nullptr, cx, cy);
  const gdi::PixelView view = gdi::PixelsOf(icon->pixels);
  // Wraps the bitmap's own memory so that cairo paints straight into it. cairo's ARGB32 is
  // premultiplied, which is the layout `pixels` holds.
  cairo_surface_t* target = cairo_image_surface_create_for_data(view.data, CAIRO_FORMAT_ARGB32, cx, cy, view.stride);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, double(cx) / w, double(cy) / h);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  cairo_surface_destroy(image);
  // The pixels were written directly rather than through GDI calls, so the bitmap is flagged as
  // changed.
  gdi::MarkBitmapDirty(icon->pixels);
  return Icons().Add(std::move(icon));
}

// Makes one handle per shape on its first request and reuses it, so repeated
// LoadCursorA(IDC_ARROW) calls return the same handle. These entries have no pixels; only
// CursorKindOf reads them.
HCURSOR StandardCursor(CursorKind shape) {
  static std::map<CursorKind, HCURSOR> cursors;
  auto& slot = cursors[shape];
  if (!slot) {
    auto icon = std::make_shared<Icon>();
    icon->shape = shape;
    slot = Icons().Add(std::move(icon));
  }
  return slot;
}

// Turns a premultiplied pixel back into straight alpha. A pixel with alpha 0 becomes 0 and an
// opaque one passes unchanged; otherwise each channel is scaled by 255/alpha and capped at 255.
// Example: 0x80404040 gives 64*255/128 = 127, so the result is 0x807F7F7F.
std::uint32_t Unpremultiplied(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 0 || alpha == 255) return alpha == 0 ? 0 : pixel;
  auto channel = [&](int shift) { return std::min<std::uint32_t>(255, ((pixel >> shift) & 0xFF) * 255 / alpha); };
  return alpha << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

// Copies row by row because source rows may be padded to `stride`, and packs the result as
// width×height straight-alpha entries. Unknown handles and pixel-less cursors give an empty image.
IconImage IconPixels(HICON handle) {
  IconImage out;
  auto icon = Icons().Find(handle);
  if (!icon || !icon->pixels) return out;
  const gdi::PixelView view = gdi::PixelsOf(icon->pixels);
  out.width = view.width;
  out.height = view.height;
  out.argb.reserve(std::size_t(view.width) * std::size_t(view.height));
  for (int y = 0; y < view.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(view.data + std::size_t(y) * view.stride);
    for (int x = 0; x < view.width; ++x) out.argb.push_back(Unpremultiplied(row[x]));
  }
  return out;
}

// Icons decoded from images keep the Unknown shape, as do handles not in the table.
CursorKind CursorKindOf(HCURSOR cursor) {
  auto icon = Icons().Find(cursor);
  return icon ? icon->shape : CursorKind::Unknown;
}

}  // namespace win::user

namespace win {

using namespace user;

// Builds the new table aside and replaces the old one only once every entry has passed, so a
// failing call leaves the previous resources in place. When names repeat, including names that
// differ only in case, the last entry's bytes win.
BOOL SetModuleResources(std::span<const ResourceEntry> table) {
  Resources resources;
  for (const ResourceEntry& entry : table) {
    if (entry.type != IMAGE_ICON || !entry.name) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::vector<unsigned char> bytes(entry.bytes.begin(), entry.bytes.end());
    if (IS_INTRESOURCE(entry.name)) resources.byId[WORD(reinterpret_cast<ULONG_PTR>(entry.name))] = std::move(bytes);
    else resources.byName[Upper(entry.name)] = std::move(bytes);
  }
  Table() = std::move(resources);
  return TRUE;
}

// Only a null name, meaning the executable itself, gives a handle. Any named module gives null.
HINSTANCE GetModuleHandleA(LPCSTR name) { return name ? nullptr : reinterpret_cast<HINSTANCE>(0x400000); }

// Only the arrow and the hand are known, and the instance is not used.
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
  if (name == IDC_ARROW) return StandardCursor(CursorKind::Arrow);
  if (name == IDC_HAND) return StandardCursor(CursorKind::Hand);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (type == IMAGE_CURSOR) return reinterpret_cast<HANDLE>(LoadCursorA(instance, name));
  if (type != IMAGE_ICON || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A zero size becomes the system icon size only with LR_DEFAULTSIZE. Without that flag, zero
  // keeps the PNG's own size in IconFromPng.
  if ((flags & LR_DEFAULTSIZE) && cx == 0) cx = GetSystemMetrics(SM_CXICON);
  if ((flags & LR_DEFAULTSIZE) && cy == 0) cy = GetSystemMetrics(SM_CYICON);
  const Resources& table = Table();
  const std::vector<unsigned char>* png = nullptr;
  if (IS_INTRESOURCE(name)) {
    auto it = table.byId.find(WORD(reinterpret_cast<ULONG_PTR>(name)));
    if (it != table.byId.end()) png = &it->second;
  } else {
    auto it = table.byName.find(Upper(name));
    if (it != table.byName.end()) png = &it->second;
  }
  if (!png) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Each call decodes again and returns a new handle, which the caller releases with DestroyIcon.
  return reinterpret_cast<HANDLE>(IconFromPng(*png, cx, cy));
}

// Loads at the system icon size, because LR_DEFAULTSIZE turns the zero sizes into SM_CXICON and
// SM_CYICON.
HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return static_cast<HICON>(static_cast<void*>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
}

// Makes an independent copy, reading width×4 bytes per row, so the colour bitmap is taken as 32
// bits per pixel and the caller may still delete hbmColor. A null `info`, or a bitmap without
// pixels, fails with ERROR_INVALID_PARAMETER.
HICON CreateIconIndirect(const ICONINFO* info) {
  const gdi::PixelView source = info ? gdi::PixelsOf(info->hbmColor) : gdi::PixelView{};
  if (source.data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto icon = std::make_shared<Icon>();
  icon->width = source.width;
  icon->height = source.height;
  icon->pixels = CreateCompatibleBitmap(nullptr, source.width, source.height);
  const gdi::PixelView copy = gdi::PixelsOf(icon->pixels);
  for (int y = 0; y < source.height; ++y)
    std::memcpy(copy.data + std::size_t(y) * copy.stride, source.data + std::size_t(y) * source.stride,
                std::size_t(source.width) * 4);
  gdi::MarkBitmapDirty(icon->pixels);
  return Icons().Add(std::move(icon));
}

// Returns FALSE for a handle that is not in the table.
BOOL DestroyIcon(HICON icon) { return Icons().Remove(icon) ? TRUE : FALSE; }

// Draws through a temporary memory DC with per-pixel alpha, stretching the whole icon to cx×cy. A
// zero or negative size means the icon's own size, and the step, brush and flags are ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH, UINT) {
  auto icon = Icons().Find(handle);
  if (!icon || !icon->pixels) return FALSE;
  if (cx <= 0) cx = icon->width;
  if (cy <= 0) cy = icon->height;
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(source, icon->pixels);
  const BOOL ok = AlphaBlend(dc, x, y, cx, cy, source, 0, 0, icon->width, icon->height,
                             BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  // The previous object is selected back before the DC is deleted, so the icon's bitmap is not
  // left selected in it.
  SelectObject(source, previous);
  DeleteDC(source);
  return ok;
}

}  // namespace win
