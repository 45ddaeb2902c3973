/*
 * Decodes an image from a byte span and draws it through GDI+. The bytes are copied into a movable
 * global block, a stream is opened over that block, and GDI+ builds a bitmap from the stream. All
 * three are kept together in one shared Decoded record. The size is read once at load and cached
 * in width_ and height_. Every drawing path ends in DrawRect, which draws in pixel units; DrawMode
 * works out the destination and source rectangles for each mode, and the other draws return early
 * when no image is loaded.
 */
#include "controls/MemoryImage.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiHandles.h"
#include "platform/kernel/GlobalMemory.h"

namespace lumbrix {

namespace {
// Fewer bytes than this hold no image of any format.
constexpr std::size_t kFewestBytes = 5;
}  // namespace

void MemoryImage::Release() {
  decoded_.reset();
  width_ = height_ = 0;
}

bool MemoryImage::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  // Releasing first means a failed load leaves the object empty with a 0 x 0 size. On each early
  // return below, the partly built local record is dropped with whatever it holds.
  Release();
  if (bytes.size() < kFewestBytes) return false;
  auto decoded = std::make_shared<Decoded>();
  decoded->memoryBlock.reset(win::GlobalAlloc(win::GMEM_MOVEABLE, bytes.size()));
  if (!decoded->memoryBlock) return false;
  if (win::CreateStreamOnHGlobal(decoded->memoryBlock.get(), win::FALSE, decoded->stream.put()) != win::S_OK)
    return false;
  void* target = win::GlobalLock(decoded->memoryBlock.get());
  if (!target) return false;
  std::memcpy(target, bytes.data(), bytes.size());
  win::GlobalUnlock(decoded->memoryBlock.get());
  // A decode failure leaves the image handle null, which the next line turns into a failed load
  // before decoded_ is replaced.
  win::GdipCreateBitmapFromStream(decoded->stream.get(), decoded->image.put_as<win::GpBitmap*>());
  if (!decoded->image) return false;
  decoded_ = std::move(decoded);
  win::UINT w = 0, h = 0;
  win::GdipGetImageWidth(decoded_->image.get(), &w);
  win::GdipGetImageHeight(decoded_->image.get(), &h);
  width_ = int(w);
  height_ = int(h);
  return true;
}

win::GpImage* MemoryImage::Handle() const { return decoded_ ? decoded_->image.get() : nullptr; }

void MemoryImage::GetSize(int& width, int& height) {
  // The load has normally set width_ already, so the size is read again only when the load read a
  // zero width. An image that still reads 0 is released, and later calls then skip this block and
  // report 0 x 0.
  if (Handle() && width_ == 0) {
    win::UINT w = 0, h = 0;
    win::GdipGetImageWidth(Handle(), &w);
    win::GdipGetImageHeight(Handle(), &h);
    width_ = int(w);
    height_ = int(h);
    if (width_ == 0 || height_ == 0) Release();
  }
  width = width_;
  height = height_;
}

int MemoryImage::Width() {
  int w, h;
  GetSize(w, h);
  return w;
}

int MemoryImage::Height() {
  int w, h;
  GetSize(w, h);
  return h;
}

void MemoryImage::DrawRect(win::GpGraphics* graphics, float x, float y, float w, float h, float sx, float sy, float sw,
                           float sh, const win::GpImageAttributes* attributes) {
  win::GdipDrawImageRectRect(graphics, Handle(), x, y, w, h, sx, sy, sw, sh, win::UnitPixel, attributes, nullptr,
                             nullptr);
}

void MemoryImage::DrawToDC(win::HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                           std::optional<std::int64_t> colour) {
  if (!Handle()) return;
  if (colour && *colour != -1) {
    const win::UniqueHbrush brush(win::CreateSolidBrush(win::COLORREF(*colour)));
    const win::RECT area{x, y, x + w, y + h};
    win::FillRect(dc, &area, brush.get());
  }
  if (sw == 0) sw = width_;
  if (sh == 0) sh = height_;
  win::UniqueGpGraphics graphics;
  if (win::GdipCreateFromHDC(dc, graphics.put()) != win::Ok) return;
  DrawRect(graphics.get(), float(x), float(y), float(w), float(h), float(sx), float(sy), float(sw), float(sh), nullptr);
}

void MemoryImage::DrawToGraphics(win::GpGraphics* graphics, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                 const win::GpImageAttributes* attributes) {
  if (!Handle()) return;
  if (sw == 0) sw = width_;
  if (sh == 0) sh = height_;
  DrawRect(graphics, float(x), float(y), float(w), float(h), float(sx), float(sy), float(sw), float(sh), attributes);
}

void MemoryImage::DrawModeToDC(win::HDC dc, int x, int y, int w, int h, int mode) {
  win::UniqueGpGraphics graphics;
  if (win::GdipCreateFromHDC(dc, graphics.put()) != win::Ok) return;
  DrawMode(graphics.get(), x, y, w, h, mode);
}

void MemoryImage::DrawMode(win::GpGraphics* graphics, int x, int y, int w, int h, int mode) {
  if (!Handle()) return;
  const int iw = width_, ih = height_;
  // The corner modes draw at natural size with no scaling: cw and ch crop the image to whichever
  // is smaller of the box and the image.
  const int cw = std::min(w, iw), ch = std::min(h, ih);
  auto whole = [&](int dx, int dy, int dw, int dh) {
    DrawRect(graphics, float(dx), float(dy), float(dw), float(dh), 0, 0, float(iw), float(ih), nullptr);
  };
  auto part = [&](int sx, int sy, int dx, int dy) {
    DrawRect(graphics, float(dx), float(dy), float(cw), float(ch), float(sx), float(sy), float(cw), float(ch), nullptr);
  };
  switch (mode) {
    case Cover: {
      // The larger ratio makes the image cover both dimensions, and the overflow is centred. For a
      // 100 x 100 image in a 200 x 100 box, s = 2, so the image is drawn 200 x 200 at y - 50.
      const double s = std::max(double(w) / iw, double(h) / ih);
      const int dw = int(iw * s), dh = int(ih * s);
      whole(int(x + (w - dw) / 2.0), int(y + (h - dh) / 2.0), dw, dh);
      break;
    }
    case Stretch: whole(x, y, w, h); break;
    case Tile: {
      win::UniqueGpTexture texture;
      // If the texture brush cannot be made, nothing is drawn.
      if (win::GdipCreateTexture(Handle(), win::WrapModeTile, texture.put()) == win::Ok)
        win::GdipFillRectangle(graphics, reinterpret_cast<win::GpBrush*>(texture.get()), float(x), float(y), float(w),
                               float(h));
      break;
    }
    case Fit: {
      int fw = 0, fh = 0;
      // For a 400 x 200 image in a 100 x 100 box, the fitted size is 100 x 50, drawn at y + 25.
      FitSize(iw, ih, w, h, fw, fh);
      whole(int(x + (w - fw) / 2.0), int(y + (h - fh) / 2.0), fw, fh);
      break;
    }
    case TopLeft: part(0, 0, x, y); break;
    // The bottom ch rows of the image go against the bottom edge of the box.
    case BottomLeft: part(0, ih - ch, x, y + h - ch); break;
    case TopRight: part(iw - cw, 0, x + w - cw, y); break;
    case BottomRight: part(iw - cw, ih - ch, x + w - cw, y + h - ch); break;
    default: break;
  }
}

void MemoryImage::FitSize(int iw, int ih, int bw, int bh, int& fw, int& fh) {
  // The width is shrunk to the box first, keeping the ratio, and then both sides are shrunk again
  // if the height still overflows, truncating toward zero. For a 100 x 300 image in a 200 x 150
  // box, the width step keeps 100 x 300 and the height step gives 50 x 150.
  if (iw > bw) {
    fw = bw;
    fh = int(double(ih) * bw / iw);
  } else {
    fw = iw;
    fh = ih;
  }
  if (fh > bh) {
    fw = int(double(fw) * bh / fh);
    fh = bh;
  }
}

}  // namespace lumbrix
