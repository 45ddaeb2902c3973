// A bitmap: how one is made (from a file, from bytes in memory, blank, from
// GDI objects) and pixel-level work (pixels, areas, locked bits, rotation by
// any angle). The canvas builds on it and adds its own graphics context.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/GdipImage.h"
#include "graphics/HGlobalStream.h"
#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix {

// What ApplyEffect needs of an effect: the native effect, whether it asks for
// auxiliary data, and the slots that receive that data (freed with GdipFree
// before the next call and when the record goes).
struct GdipEffectUse {
  win::CGpEffect* effect = nullptr;
  bool useAuxData = false;
  win::UniqueHandle<void*, win::GdipFree> auxData;
  win::INT auxDataSize = 0;
};

class GdipBitmap : public GdipImage {
 public:
  GdipBitmap() = default;
  ~GdipBitmap() override;

  // False when no image is held; otherwise frees the source memory and the
  // image.
  virtual bool Dispose();
  bool CreateFromFile(std::string_view fileName, bool useIcm = false);
  bool CreateFromFileW(const std::u16string& fileName, bool useIcm = false);
  // The image keeps its own copy of the bytes: the platform reads it lazily.
  bool CreateFromBytes(std::span<const std::uint8_t> bytes, bool useIcm = false);
  bool CreateFromScan0(std::int32_t width, std::int32_t height, std::int32_t stride, win::PixelFormat format,
                       std::uint8_t* scan0);
  bool Create(std::int32_t width, std::int32_t height, win::PixelFormat format = kDefaultPixelFormat);
  // `surface` is a drawing-surface wrapper.
  bool CreateFromGraphics(std::int32_t width, std::int32_t height, const GdipObject& surface);
  bool CreateFromGdiDib(const win::BITMAPINFO* info, void* bits);
  bool CreateFromHBITMAP(win::HBITMAP bitmap, win::HPALETTE palette = nullptr);
  bool CreateFromHICON(win::HICON icon);
  bool CreateFromResource(win::HINSTANCE instance, std::string_view name);
  bool CreateFromResource(win::HINSTANCE instance, std::uint16_t id);

  win::ARGB GetPixel(std::int32_t x, std::int32_t y);
  bool SetPixel(std::int32_t x, std::int32_t y, win::ARGB color);
  // The caller owns the result.
  win::HBITMAP GetHBITMAP(win::ARGB background = 0);
  win::HICON GetHICON();
  bool CloneArea(const RectF& area, win::PixelFormat format, GdipImage& target);
  bool CloneAreaI(const Rect& area, win::PixelFormat format, GdipImage& target);
  bool LockBits(const Rect& area, std::uint32_t flags, win::PixelFormat format, win::BitmapData& data);
  bool UnlockBits(win::BitmapData& data);
  bool SetResolution(float xDpi, float yDpi);
  bool ApplyEffect(GdipEffectUse& effect, const std::optional<win::RECT>& area = std::nullopt);
  // Draws the image turned by `angle` degrees about its centre onto a new
  // 32-bit ARGB bitmap that replaces what `target` holds. Without a size the
  // new bitmap just holds the turned picture.
  bool Rotate(float angle, GdipImage& target, std::optional<win::ARGB> background = std::nullopt,
              std::optional<win::InterpolationMode> interpolation = std::nullopt,
              std::optional<SizeF> size = std::nullopt);
  static SizeF GetRotatedSize(float width, float height, std::int32_t angle);
  // Whether (x, y) lies on the image and its pixel is not fully transparent.
  bool IsPixelVisible(std::int32_t x, std::int32_t y);

 protected:
  win::GpBitmap* Bitmap() const { return static_cast<win::GpBitmap*>(Image()); }
  HGlobalStream& SourceStream() { return sourceStream_; }
  void ReleaseImageCompanions() override { sourceStream_.Release(); }

 private:
  HGlobalStream sourceStream_;  // what the image was decoded from
};

}  // namespace lumbrix
