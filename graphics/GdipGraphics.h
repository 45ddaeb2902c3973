// The drawing surface made over a window, a device context or an image: its
// creation, its release (with the owner's notification) and the device-
// context operations.
//
// Life cycle: empty after construction. CreateFromWindow and
// CreateFromHDCOwned release what the object holds first; CreateFromHWND,
// CreateFromHDC and FromImage do not, so an owner calls Release before
// making a second one. The destructor releases nothing: owners call Release
// (or Close) when done.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/GdipImage.h"
#include "graphics/GdipSurface.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace lumbrix {

// The routine told when a surface is released or closed: the hook routine
// the surface was made with. It receives, in order, on Release 17 values
// (owner window, owner value, native graphics, given DC, nine zeros, the
// address of a copy of the completion text as zero-terminated ANSI bytes,
// three zeros); on Close 15 values (owner value, native graphics (then 0),
// given DC, twelve zeros). Its answer is not used.
using OwnerRoutine = RenderHookRoutine;

// The text a Release hands to the owner routine, in ANSI; the skin kit sets
// it at its start-up ("绘画完毕", through win::AnsiText). Empty until then.
void SetCompletionText(std::string ansi);
const std::string& CompletionText();

class GdipGraphics : public GdipSurface {
 public:
  void SetGraphicsHandle(GdipHandle handle) override { graphics_ = static_cast<win::GpGraphics*>(handle); }
  // The window the graphics was made for (not the attached tag).
  std::intptr_t GetTag() const override { return reinterpret_cast<std::intptr_t>(window_); }

  // Releases an acquired DC (once: it is forgotten then); false when no
  // native graphics is held. Otherwise tells the owner (when owner window,
  // value and routine are all set, the window then cleared), deletes the
  // native graphics and answers whether that was Ok.
  bool Release();
  win::HDC GetDC();
  bool ReleaseDC(win::HDC dc);
  bool CreateFromHWND(win::HWND window, bool useIcm = false);
  // Over the window's DC (its whole-window DC when `wholeWindow`), which the
  // object releases. The hook routine also becomes the owner routine.
  bool CreateFromWindow(win::HWND window, bool wholeWindow = false, win::HANDLE device = nullptr,
                        const HookRoutine& hook = {}, std::intptr_t hookValue = 0, int hookMode = 0);
  // Over a DC the caller keeps; `ownerWindow` is attached as the tag that
  // the fill check and the render hook read.
  bool CreateFromHDC(win::HDC dc, win::HANDLE device = nullptr, const HookRoutine& hook = {},
                     std::intptr_t hookValue = 0, int hookMode = 0, win::HWND ownerWindow = nullptr);
  // Over a DC the object takes over and releases.
  bool CreateFromHDCOwned(win::HDC dc, win::HANDLE device = nullptr, const HookRoutine& hook = {},
                          std::intptr_t hookValue = 0, int hookMode = 0);
  bool FromImage(const GdipImage& image);
  // The DC given to CreateFromHDC.
  win::HDC GetHDC() const { return givenDC_; }
  // Makes the native graphics again over the acquired DC; false without one.
  bool Recreate();
  // GDI pixels of the acquired DC.
  win::COLORREF GetPixel(std::int32_t x, std::int32_t y) const;
  bool SetPixel(std::int32_t x, std::int32_t y, win::COLORREF color);
  // Switches the hook off, releases, and tells the owner routine.
  void Close();

 private:
  // Stores the hook and makes its routine the owner routine too.
  void TakeHook(const HookRoutine& hook, std::intptr_t hookValue, win::HDC dc, int hookMode);
  void NotifyOwnerOfRelease();
  void NotifyOwnerOfClose();

  win::GpGraphics* graphics_ = nullptr;
  win::HDC givenDC_ = nullptr;
  OwnerRoutine ownerRoutine_;
  std::intptr_t ownerValue_ = 0;
  win::HWND ownerWindow_ = nullptr;
  win::HWND window_ = nullptr;
  win::HDC acquiredDC_ = nullptr;
  win::HANDLE device_ = nullptr;
};

}  // namespace lumbrix
