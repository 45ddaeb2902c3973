// Bitmaps to and from the platform's pictures: bitmap handles, icons,
// resources and device-independent bitmaps.
#include <cstring>

#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdiplus/GdiPlusBridge.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/WindowSystem.h"

namespace win {

namespace gdiplus {

// Copies `height` rows into a new GDI+ bitmap of `format`, each source row `stride` bytes after
// the one before (a negative stride walks upwards through memory). *out gets the bitmap only when
// creating, locking and unlocking all succeed.
GpStatus BitmapFromRows(const unsigned char* top, int width, int height, std::ptrdiff_t stride, PixelFormat format,
                        GpBitmap** out) {
  if (out == nullptr) return InvalidParameter;
  *out = nullptr;
  UniqueGpBitmap made;
  GpStatus status = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, made.put());
  if (status != Ok) return status;
  const GpRect all{0, 0, width, height};
  BitmapData data{};
  status = GdipBitmapLockBits(made.get(), &all, ImageLockModeWrite, format, &data);
  if (status != Ok) return status;
  // GDI+ keeps the bits per pixel in bits 8 to 15 of the format value, so PixelFormat24bppRGB
  // gives 24.
  const int bitsPerPixel = (format >> 8) & 0xFF;
  // Whole bytes per row, rounded up: a width of 5 at 4 bits gives (20 + 7) / 8 = 3 bytes.
  const std::size_t rowBytes = (std::size_t(width) * std::size_t(bitsPerPixel) + 7) / 8;
  // Only rowBytes are copied per row, so any padding in either stride is left untouched.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<BYTE*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride, top + y * stride, rowBytes);
  status = GdipBitmapUnlockBits(made.get(), &data);
  if (status == Ok) *out = made.release();
  return status;
}

}  // namespace gdiplus

using gdiplus::BitmapFromRows;

namespace {

// The pixel format a DIB of this depth becomes; 0 for one not offered.
PixelFormat DibFormat(WORD bitCount) {
  switch (bitCount) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    case 24: return PixelFormat24bppRGB;
    case 32: return PixelFormat32bppRGB;
    default: return 0;
  }
}

// The DIB's colour table as a GDI+ palette.
GpStatus SetDibPalette(GpBitmap* bitmap, const BITMAPINFO& info) {
  // The most entries a table of this depth can hold, such as 256 at 8 bits.
  const UINT most = 1u << info.bmiHeader.biBitCount;
  // A biClrUsed of 0, or of `most` or more, means a full table. An 8-bit DIB with biClrUsed 16
  // gets 16 entries.
  const UINT count = info.bmiHeader.biClrUsed && info.bmiHeader.biClrUsed < most ? info.bmiHeader.biClrUsed : most;
  // The buffer holds the ColorPalette header plus count ARGB values, so Entries has room for every
  // colour.
  std::vector<unsigned char> bytes(sizeof(ColorPalette) + count * sizeof(ARGB));
  auto* palette = reinterpret_cast<ColorPalette*>(bytes.data());
  palette->Flags = 0;
  palette->Count = count;
  for (UINT i = 0; i < count; ++i) {
    const RGBQUAD& c = info.bmiColors[i];
    // Each RGBQUAD becomes an opaque ARGB: alpha 0xFF, then red, green and blue from the high byte
    // down.
    palette->Entries[i] = 0xFF000000u | ARGB(c.rgbRed) << 16 | ARGB(c.rgbGreen) << 8 | c.rgbBlue;
  }
  return GdipSetImagePalette(bitmap, palette);
}

}  // namespace

GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE, GpBitmap** out) {
  if (out == nullptr) return InvalidParameter;
  const gdi::PixelView pixels = gdi::PixelsOf(bitmap);
  // A bitmap whose pixels cannot be viewed is refused before anything is made.
  if (pixels.data == nullptr) return InvalidParameter;
  // The rows are read as premultiplied 32-bit pixels, and the palette argument is not used.
  return BitmapFromRows(pixels.data, pixels.width, pixels.height, pixels.stride, PixelFormat32bppPARGB, out);
}

GpStatus GdipCreateBitmapFromGdiDib(const BITMAPINFO* info, void* bits, GpBitmap** out) {
  if (info == nullptr || bits == nullptr || out == nullptr) return InvalidParameter;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const PixelFormat format = DibFormat(header.biBitCount);
  // Only uncompressed BI_RGB DIBs of an offered depth, with a positive width and a nonzero height,
  // are taken.
  if (format == 0 || header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0) {
    *out = nullptr;
    return InvalidParameter;
  }
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // DIB rows are padded to 4 bytes: a width of 10 at 24 bits gives (240 + 31) / 32 = 8 words,
  // which is 32 bytes.
  const std::ptrdiff_t stride = ((std::ptrdiff_t(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  const auto* first = static_cast<const unsigned char*>(bits);
  // A positive height stores the bottom row first.
  const bool bottomUp = header.biHeight > 0;
  // A bottom-up DIB is read from its last stored row with a negative stride, so BitmapFromRows
  // always gets the top row first.
  const unsigned char* top = bottomUp ? first + (height - 1) * stride : first;
  GpStatus status = BitmapFromRows(top, header.biWidth, height, bottomUp ? -stride : stride, format, out);
  // Only the indexed depths (1, 4 and 8 bits) carry a colour table to copy.
  if (status == Ok && header.biBitCount <= 8) status = SetDibPalette(*out, *info);
  // If setting the palette fails, the bitmap already made is disposed, so the caller gets null.
  if (status != Ok && *out) {
    GdipDisposeImage(*out);
    *out = nullptr;
  }
  return status;
}

GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* out, ARGB) {
  if (bitmap == nullptr || out == nullptr) return InvalidParameter;
  *out = nullptr;
  UINT w = 0, h = 0;
  GdipGetImageWidth(bitmap, &w);
  GdipGetImageHeight(bitmap, &h);
  const GpRect all{0, 0, INT(w), INT(h)};
  BitmapData data{};
  // Locked as 32-bit premultiplied pixels, so each row is w * 4 bytes, the size copied into the
  // new bitmap below.
  const GpStatus status = GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppPARGB, &data);
  if (status != Ok) return status;
  UniqueHbitmap made(CreateCompatibleBitmap(nullptr, int(w), int(h)));
  if (made) {
    const gdi::PixelView pixels = gdi::PixelsOf(made.get());
    for (UINT y = 0; y < h; ++y)
      std::memcpy(pixels.data + std::ptrdiff_t(y) * pixels.stride,
                  static_cast<const BYTE*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride, std::size_t(w) * 4);
    gdi::MarkBitmapDirty(made.get());
  }
  // The lock is released whether or not the bitmap could be made, before OutOfMemory is returned.
  GdipBitmapUnlockBits(bitmap, &data);
  if (!made) return OutOfMemory;
  *out = made.release();
  return Ok;
}

GpStatus GdipCreateBitmapFromHICON(HICON icon, GpBitmap** out) {
  if (out == nullptr) return InvalidParameter;
  *out = nullptr;
  const user::IconImage image = user::IconPixels(icon);
  if (image.argb.empty()) return InvalidParameter;
  // Icon pixels are packed rows of width * 4 bytes with straight alpha, hence
  // PixelFormat32bppARGB.
  return BitmapFromRows(reinterpret_cast<const unsigned char*>(image.argb.data()), image.width, image.height,
                        std::ptrdiff_t(image.width) * 4, PixelFormat32bppARGB, out);
}

GpStatus GdipCreateHICONFromBitmap(GpBitmap* bitmap, HICON* out) {
  if (bitmap == nullptr || out == nullptr) return InvalidParameter;
  *out = nullptr;
  HBITMAP colour = nullptr;
  const GpStatus status = GdipCreateHBITMAPFromBitmap(bitmap, &colour, 0);
  if (status != Ok) return status;
  // owned holds the colour bitmap until the function returns, after CreateIconIndirect has used
  // it.
  const UniqueHbitmap owned(colour);
  // An icon with hotspot 0, 0, no mask bitmap and only the colour bitmap.
  const ICONINFO info{TRUE, 0, 0, nullptr, colour};
  *out = CreateIconIndirect(&info);
  return *out ? Ok : OutOfMemory;
}

GpStatus GdipCreateBitmapFromResource(HINSTANCE instance, const WCHAR* name, GpBitmap** out) {
  if (name == nullptr || out == nullptr) return InvalidParameter;
  *out = nullptr;
  const auto id = reinterpret_cast<ULONG_PTR>(name);
  // A pointer value that fits in 16 bits is an integer resource id. Any other name is a wide
  // string, converted to the ANSI code page.
  const std::string text = (id >> 16) == 0 ? std::string() : MultiByteFromWide(CP_ACP, name);
  const LPCSTR ansiName = (id >> 16) == 0 ? MAKEINTRESOURCEA(WORD(id)) : text.c_str();
  // The resource at its own size: no size asked, no default size.
  HICON icon = static_cast<HICON>(static_cast<void*>(LoadImageA(instance, ansiName, IMAGE_ICON, 0, 0, 0)));
  if (icon == nullptr) return InvalidParameter;
  const GpStatus status = GdipCreateBitmapFromHICON(icon, out);
  // The loaded icon is destroyed whether or not the conversion succeeded.
  DestroyIcon(icon);
  return status;
}

}  // namespace win
