/*
 * Keeps a bitmap and a graphics context opened on it in step: attaching an image opens the
 * context, detaching closes it, and Dispose frees the source stream, context and image. The
 * creating_ flag, set by Dispose and cleared by the next SetImageHandle, keeps the context's
 * status out of LastStatus during a creation. DPI and device-context calls all go through the held
 * context.
 */
#include "graphics/GdipCanvas.h"

#include <utility>

#include "graphics/GdipReads.h"

namespace lumbrix {

GdipCanvas::~GdipCanvas() {
  GdipCanvas::Dispose();
  Attach(nullptr);
}

float GdipCanvas::GetHorizontalResolution() {
  float dpi = 0;
  return ReadOrZero(win::GdipGetDpiX(graphics_, &dpi), dpi);
}

float GdipCanvas::GetVerticalResolution() {
  float dpi = 0;
  return ReadOrZero(win::GdipGetDpiY(graphics_, &dpi), dpi);
}

bool GdipCanvas::Dispose() {
  SourceStream().Release();
  bool disposed = false;
  if (Image() != nullptr) {
    // The context is deleted before the image it draws on is disposed, and its status is not
    // recorded, so the result is the image disposal's.
    if (graphics_ != nullptr) win::GdipDeleteGraphics(std::exchange(graphics_, nullptr));
    disposed = RecordStatus(win::GdipDisposeImage(Image()));
    Attach(nullptr);
  }
  // Every creation starts here; the next image attached is the one it made.
  creating_ = true;
  return disposed;
}

void GdipCanvas::SetImageHandle(GdipHandle handle) {
  // Read and cleared on every call, so only the first attach after Dispose counts as part of a
  // creation.
  const bool creating = std::exchange(creating_, false);
  if (handle != nullptr && handle == ImageField()) return;
  CloseContext();
  if (handle == nullptr) {
    if (ConsumeReleaseOnDetach()) {
      SourceStream().Release();
      if (ImageField() != nullptr) RecordStatus(win::GdipDisposeImage(ImageField()));
    }
    GdipImage::SetImageHandle(nullptr);
    return;
  }
  GdipImage::SetImageHandle(handle);
  win::GpGraphics* context = nullptr;
  const win::GpStatus status = win::GdipGetImageGraphicsContext(static_cast<win::GpImage*>(handle), &context);
  // A creation answers with the bitmap's status; the context's shows only
  // as IsValid.
  if (!creating) RecordStatus(status);
  graphics_ = status == win::Ok ? context : nullptr;
}

void GdipCanvas::CloseContext() {
  if (graphics_ != nullptr) RecordStatus(win::GdipDeleteGraphics(std::exchange(graphics_, nullptr)));
}

win::HDC GdipCanvas::GetDC() {
  win::HDC dc = nullptr;
  return RecordStatus(win::GdipGetDC(graphics_, &dc)) ? dc : nullptr;
}

bool GdipCanvas::ReleaseDC(win::HDC dc) { return RecordStatus(win::GdipReleaseDC(graphics_, dc)); }

}  // namespace lumbrix
