/*
 * Wraps a platform graphics object made over a window, a device context or an image. It tracks
 * which DC it acquired itself, so that Release gives back only that one. TakeHook stores the
 * render hook and makes the hook routine the owner routine. Release notifies that routine when an
 * owner window is also set, and Close notifies it again. The completion text the routine receives
 * is one process-wide string.
 */
#include "graphics/GdipGraphics.h"

#include <array>
#include <utility>

namespace lumbrix {

namespace {

// A function-local static, built on first use and shared by every surface.
std::string& CompletionTextStore() {
  static std::string text;
  return text;
}

// A non-null device handle selects GdipCreateFromHDC2, which takes it. Otherwise the plain DC call
// is used.
win::GpStatus CreateOverDC(win::HDC dc, win::HANDLE device, win::GpGraphics** made) {
  return device != nullptr ? win::GdipCreateFromHDC2(dc, device, made) : win::GdipCreateFromHDC(dc, made);
}

}  // namespace

void SetCompletionText(std::string ansi) { CompletionTextStore() = std::move(ansi); }

const std::string& CompletionText() { return CompletionTextStore(); }

void GdipGraphics::TakeHook(const HookRoutine& hook, std::intptr_t hookValue, win::HDC dc, int hookMode) {
  SetRenderHook(hook, hookValue, dc, hookMode);
  // Off and Unchanged leave no owner routine: nothing to call.
  ownerRoutine_ = hook.IsOff() || hook.IsUnchanged() ? nullptr : hook.Routine();
  ownerValue_ = hookValue;
}

bool GdipGraphics::Release() {
  if (acquiredDC_ != nullptr) {
    win::ReleaseDC(window_, acquiredDC_);
    // Released once: a second Release must not free a DC that the platform
    // may since have given to someone else.
    acquiredDC_ = nullptr;
  }
  if (graphics_ == nullptr) return false;
  // Only CreateFromHDC sets ownerWindow_. Clearing it after the call means a second Release does
  // not notify again.
  if (ownerWindow_ != nullptr && ownerValue_ != 0 && ownerRoutine_) {
    NotifyOwnerOfRelease();
    ownerWindow_ = nullptr;
  }
  // The status is recorded and the handle detached even when the delete fails.
  const win::GpStatus status = win::GdipDeleteGraphics(graphics_);
  RecordStatus(status);
  Attach(nullptr);
  return status == win::Ok;
}

void GdipGraphics::NotifyOwnerOfRelease() {
  // The routine gets the address of a copy, alive for the call.
  const std::string text = CompletionText();
  // Slots 4 to 12 and 14 to 16 stay zero from value-initialisation.
  std::array<std::intptr_t, 17> values{};
  values[0] = HookValue(ownerWindow_);
  values[1] = ownerValue_;
  values[2] = HookValue(graphics_);
  values[3] = HookValue(givenDC_);
  values[13] = HookValue(text.c_str());
  // Calling through a local copy lets the routine reassign ownerRoutine_ without affecting the
  // running call.
  const OwnerRoutine routine = ownerRoutine_;
  routine(values);
}

void GdipGraphics::NotifyOwnerOfClose() {
  std::array<std::intptr_t, 15> values{};
  values[0] = ownerValue_;
  values[1] = HookValue(graphics_);
  values[2] = HookValue(givenDC_);
  const OwnerRoutine routine = ownerRoutine_;
  routine(values);
}

win::HDC GdipGraphics::GetDC() {
  win::HDC dc = nullptr;
  return RecordStatus(win::GdipGetDC(graphics_, &dc)) ? dc : nullptr;
}

bool GdipGraphics::ReleaseDC(win::HDC dc) { return RecordStatus(win::GdipReleaseDC(graphics_, dc)); }

bool GdipGraphics::CreateFromHWND(win::HWND window, bool useIcm) {
  win::GpGraphics* made = nullptr;
  const win::GpStatus status =
      useIcm ? win::GdipCreateFromHWNDICM(window, &made) : win::GdipCreateFromHWND(window, &made);
  // On failure nothing is changed. No DC is acquired on this path, so Release returns none.
  if (!RecordStatus(status)) return false;
  window_ = window;
  Attach(made);
  return true;
}

bool GdipGraphics::CreateFromWindow(win::HWND window, bool wholeWindow, win::HANDLE device, const HookRoutine& hook,
                                    std::intptr_t hookValue, int hookMode) {
  Release();
  // GetWindowDC covers the whole window, including its non-client area. GetDC covers the client
  // area only.
  win::HDC dc = wholeWindow ? win::GetWindowDC(window) : win::GetDC(window);
  win::GpGraphics* made = nullptr;
  if (!RecordStatus(CreateOverDC(dc, device, &made))) {
    // The DC obtained above is given back on failure, so it is not left held.
    if (dc != nullptr) win::ReleaseDC(window, dc);
    return false;
  }
  // Marks this DC as one that Release must give back to `window`.
  acquiredDC_ = dc;
  window_ = window;
  device_ = device;
  TakeHook(hook, hookValue, dc, hookMode);
  Attach(made);
  return true;
}

bool GdipGraphics::CreateFromHDC(win::HDC dc, win::HANDLE device, const HookRoutine& hook, std::intptr_t hookValue,
                                 int hookMode, win::HWND ownerWindow) {
  win::GpGraphics* made = nullptr;
  if (!RecordStatus(CreateOverDC(dc, device, &made))) return false;
  // The owner window is attached as the tag. The given DC is only remembered, never released by
  // Release.
  Attach(made, HookValue(ownerWindow));
  givenDC_ = dc;
  device_ = device;
  TakeHook(hook, hookValue, dc, hookMode);
  ownerWindow_ = ownerWindow;
  return true;
}

bool GdipGraphics::CreateFromHDCOwned(win::HDC dc, win::HANDLE device, const HookRoutine& hook, std::intptr_t hookValue,
                                      int hookMode) {
  Release();
  win::GpGraphics* made = nullptr;
  if (!RecordStatus(CreateOverDC(dc, device, &made))) return false;
  Attach(made);
  acquiredDC_ = dc;
  // The window is derived from the DC so that Release can pass it to ReleaseDC.
  window_ = win::WindowFromDC(dc);
  device_ = device;
  TakeHook(hook, hookValue, dc, hookMode);
  return true;
}

bool GdipGraphics::FromImage(const GdipImage& image) {
  win::GpGraphics* made = nullptr;
  if (!RecordStatus(win::GdipGetImageGraphicsContext(image.HandleAs<win::GpImage>(), &made))) return false;
  Attach(made);
  return true;
}

bool GdipGraphics::Recreate() {
  if (acquiredDC_ == nullptr) return false;
  if (graphics_ != nullptr) win::GdipDeleteGraphics(graphics_);
  win::GpGraphics* made = nullptr;
  const bool ok = RecordStatus(win::GdipCreateFromHDC(acquiredDC_, &made));
  // On failure the wrapper holds no graphics, since the old one was already deleted.
  Attach(ok ? made : nullptr);
  return ok;
}

// Goes through GDI on the acquired DC, not through the platform graphics. Surfaces from
// CreateFromHDC or FromImage have no acquired DC.
win::COLORREF GdipGraphics::GetPixel(std::int32_t x, std::int32_t y) const { return win::GetPixel(acquiredDC_, x, y); }

bool GdipGraphics::SetPixel(std::int32_t x, std::int32_t y, win::COLORREF color) {
  return win::SetPixel(acquiredDC_, x, y, color) != win::CLR_INVALID;
}

void GdipGraphics::Close() {
  SetRenderHook(HookRoutine::Off(), 0, nullptr, 0);
  // ownerRoutine_ is still set here, so an owner window set by CreateFromHDC gets the release call
  // before the close call below.
  Release();
  window_ = nullptr;
  acquiredDC_ = nullptr;
  device_ = nullptr;
  ResetRenderHook();
  if (ownerRoutine_) NotifyOwnerOfClose();
  ownerRoutine_ = nullptr;
  ownerValue_ = 0;
  givenDC_ = nullptr;
}

}  // namespace lumbrix
