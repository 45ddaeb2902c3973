/*
 * Wraps a GDI+ bitmap. Every Create method first disposes what is held, calls one native
 * constructor and hands its status and result to AttachCreated. The other methods act on Bitmap(),
 * the held image seen as a bitmap, and report through RecordStatus; reads answer 0 or null when
 * the call fails. sourceStream_ keeps the bytes a stream-made image was decoded from, and it goes
 * whenever the image goes or fails to appear.
 */
#include "graphics/GdipBitmap.h"

namespace lumbrix {

GdipBitmap::~GdipBitmap() {
  // The qualified call names this class's Dispose, the version a destructor runs anyway, since any
  // derived part is already gone.
  GdipBitmap::Dispose();
  Attach(nullptr);
}

bool GdipBitmap::Dispose() {
  if (Image() == nullptr) {
    // Memory left by a failed decode goes too.
    sourceStream_.Release();
    return false;
  }
  sourceStream_.Release();
  const win::GpStatus status = win::GdipDisposeImage(Image());
  RecordStatus(status);
  // The handle is cleared even when disposal failed, so it is never disposed twice.
  Attach(nullptr);
  return status == win::Ok;
}

bool GdipBitmap::CreateFromFile(std::string_view fileName, bool useIcm) {
  // The ANSI name is widened with WideFromAnsi because the GDI+ calls take UTF-16 file names.
  return CreateFromFileW(WideFromAnsi(fileName), useIcm);
}

bool GdipBitmap::CreateFromFileW(const std::u16string& fileName, bool useIcm) {
  Dispose();
  win::GpBitmap* made = nullptr;
  // The ICM variants apply the colour management the file carries.
  const win::GpStatus status = useIcm ? win::GdipCreateBitmapFromFileICM(fileName.c_str(), &made)
                                      : win::GdipCreateBitmapFromFile(fileName.c_str(), &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromBytes(std::span<const std::uint8_t> bytes, bool useIcm) {
  Dispose();
  // The stream holds its own copy of the bytes, so the caller's span need not outlive the call.
  win::IStream* stream = sourceStream_.LoadFromBytes(bytes);
  win::GpBitmap* made = nullptr;
  const win::GpStatus status =
      useIcm ? win::GdipCreateBitmapFromStreamICM(stream, &made) : win::GdipCreateBitmapFromStream(stream, &made);
  // Bytes that made no image are not kept.
  if (status != win::Ok) sourceStream_.Release();
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromScan0(std::int32_t width, std::int32_t height, std::int32_t stride, win::PixelFormat format,
                                 std::uint8_t* scan0) {
  Dispose();
  win::GpBitmap* made = nullptr;
  const win::GpStatus status = win::GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::Create(std::int32_t width, std::int32_t height, win::PixelFormat format) {
  // Stride 0 with no pixel memory lets GDI+ allocate and own the pixels itself.
  return CreateFromScan0(width, height, 0, format, nullptr);
}

bool GdipBitmap::CreateFromGraphics(std::int32_t width, std::int32_t height, const GdipObject& surface) {
  Dispose();
  win::GpBitmap* made = nullptr;
  const win::GpStatus status =
      win::GdipCreateBitmapFromGraphics(width, height, surface.HandleAs<win::GpGraphics>(), &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromGdiDib(const win::BITMAPINFO* info, void* bits) {
  Dispose();
  win::GpBitmap* made = nullptr;
  const win::GpStatus status = win::GdipCreateBitmapFromGdiDib(info, bits, &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromHBITMAP(win::HBITMAP bitmap, win::HPALETTE palette) {
  Dispose();
  win::GpBitmap* made = nullptr;
  const win::GpStatus status = win::GdipCreateBitmapFromHBITMAP(bitmap, palette, &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromHICON(win::HICON icon) {
  Dispose();
  win::GpBitmap* made = nullptr;
  const win::GpStatus status = win::GdipCreateBitmapFromHICON(icon, &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromResource(win::HINSTANCE instance, std::string_view name) {
  Dispose();
  const std::u16string wide = WideFromAnsi(name);
  win::GpBitmap* made = nullptr;
  const win::GpStatus status = win::GdipCreateBitmapFromResource(instance, wide.c_str(), &made);
  return AttachCreated(status, made);
}

bool GdipBitmap::CreateFromResource(win::HINSTANCE instance, std::uint16_t id) {
  Dispose();
  // A resource id travels in the name's place, as the platform's integer
  // resource names do.
  const auto* name = reinterpret_cast<const win::WCHAR*>(static_cast<std::uintptr_t>(id));
  win::GpBitmap* made = nullptr;
  const win::GpStatus status = win::GdipCreateBitmapFromResource(instance, name, &made);
  return AttachCreated(status, made);
}

win::ARGB GdipBitmap::GetPixel(std::int32_t x, std::int32_t y) {
  win::ARGB color = 0;
  // A failed read gives 0, the same value as a fully transparent black pixel.
  return RecordStatus(win::GdipBitmapGetPixel(Bitmap(), x, y, &color)) ? color : 0;
}

bool GdipBitmap::SetPixel(std::int32_t x, std::int32_t y, win::ARGB color) {
  return RecordStatus(win::GdipBitmapSetPixel(Bitmap(), x, y, color));
}

win::HBITMAP GdipBitmap::GetHBITMAP(win::ARGB background) {
  win::HBITMAP bitmap = nullptr;
  // GDI+ puts `background` behind transparent pixels. The result is null on failure.
  return RecordStatus(win::GdipCreateHBITMAPFromBitmap(Bitmap(), &bitmap, background)) ? bitmap : nullptr;
}

win::HICON GdipBitmap::GetHICON() {
  win::HICON icon = nullptr;
  return RecordStatus(win::GdipCreateHICONFromBitmap(Bitmap(), &icon)) ? icon : nullptr;
}

bool GdipBitmap::CloneArea(const RectF& area, win::PixelFormat format, GdipImage& target) {
  win::GpBitmap* clone = nullptr;
  const win::GpStatus status =
      win::GdipCloneBitmapArea(area.x, area.y, area.width, area.height, format, Bitmap(), &clone);
  // The clone, or null on failure, goes to ReplaceWith together with the status; this bitmap is
  // left as it was.
  return ReplaceWith(target, status, clone);
}

bool GdipBitmap::CloneAreaI(const Rect& area, win::PixelFormat format, GdipImage& target) {
  win::GpBitmap* clone = nullptr;
  const win::GpStatus status =
      win::GdipCloneBitmapAreaI(area.x, area.y, area.width, area.height, format, Bitmap(), &clone);
  return ReplaceWith(target, status, clone);
}

bool GdipBitmap::LockBits(const Rect& area, std::uint32_t flags, win::PixelFormat format, win::BitmapData& data) {
  const win::GpRect rect{area.x, area.y, area.width, area.height};
  // A successful lock must be matched by UnlockBits with the same data before the bitmap is used
  // in other ways.
  return RecordStatus(win::GdipBitmapLockBits(Bitmap(), &rect, flags, format, &data));
}

bool GdipBitmap::UnlockBits(win::BitmapData& data) { return RecordStatus(win::GdipBitmapUnlockBits(Bitmap(), &data)); }

bool GdipBitmap::SetResolution(float xDpi, float yDpi) {
  return RecordStatus(win::GdipBitmapSetResolution(Bitmap(), xDpi, yDpi));
}

bool GdipBitmap::ApplyEffect(GdipEffectUse& effect, const std::optional<win::RECT>& area) {
  // Data from an earlier call is freed first, so a failing call leaves no stale buffer or size.
  effect.auxData.reset();
  effect.auxDataSize = 0;
  win::RECT region = area.value_or(win::RECT{});
  void* auxData = nullptr;
  // Without an area the effect covers the whole bitmap.
  const win::GpStatus status =
      win::GdipBitmapApplyEffect(Bitmap(), effect.effect, area ? &region : nullptr,
                                 effect.useAuxData ? win::TRUE : win::FALSE, &auxData, &effect.auxDataSize);
  // Whatever buffer the platform handed back is owned from here on and freed with GdipFree.
  effect.auxData.reset(auxData);
  return RecordStatus(status);
}

bool GdipBitmap::IsPixelVisible(std::int32_t x, std::int32_t y) {
  // Negative coordinates are refused here, before the unsigned comparisons below.
  if (Image() == nullptr || x < 0 || y < 0) return false;
  const std::uint32_t width = GetWidth();
  const std::uint32_t height = GetHeight();
  if (width == 0 || height == 0 || width < std::uint32_t(x) || height < std::uint32_t(y)) return false;
  // A point on the right or bottom edge reads outside and fails: alpha 0.
  return (GetPixel(x, y) >> 24) != 0;
}

}  // namespace lumbrix
