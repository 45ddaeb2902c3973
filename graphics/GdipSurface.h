// A drawing surface: every drawing operation on one native graphics, plus
// two features of its own. A mirror graphics receives every drawing and
// state call first (its status is not recorded; reads never touch it). A
// render hook watches thirteen kinds of drawing calls, before them (and may
// veto them) or after them. Fills with gradient brushes are skipped while
// the tag window's "jzjb" property is 1.
//
// The drawing surface over a window, a device context or an image is
// GdipGraphics; the one over a DIB section is GdipDibSurface.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/GdipDrawing.h"
#include "graphics/GdipObject.h"
#include "graphics/GdipRenderHook.h"

namespace lumbrix {

class GdipSurface : public GdipObject, public GdipDrawing {
 public:
  // Stores the handle into the class's own graphics field (no release).
  virtual void SetGraphicsHandle(GdipHandle /*handle*/) {}

  float GetDpiX();
  float GetDpiY();

  // Routine Off stores no routine but keeps value, DC and mode; a routine
  // stores all four and zeroes the counters; Unchanged changes nothing.
  // Answers whether a native graphics is held.
  bool SetRenderHook(const HookRoutine& routine, std::intptr_t value, win::HDC dc, int mode);
  // The hook call itself: 1 lets a mode-1 drawing proceed.
  int RenderHookDispatch(HookKind kind, const HookArguments& arguments);
  // The mirror is a bare native graphics the surface never releases.
  void SetMirror(win::GpGraphics* mirror) { mirror_ = mirror; }
  win::GpGraphics* GetMirror() const { return mirror_; }
  // The value field of the control-registry item the hook selects, or 0.
  std::int32_t GetRegistryItemValue() const;
  // Clears the native copy, the hook and its counters.
  void ResetRenderHook();
  void Nothing() {}
  // Hooked calls of `kind` made since the hook was set.
  std::uint32_t HookCount(HookKind kind) const { return counters_[static_cast<int>(kind) - 1]; }

  win::GpGraphics* DrawingGraphics() const override { return static_cast<win::GpGraphics*>(Native()); }

 protected:
  void OnNativeHandle(GdipHandle handle) override { SetGraphicsHandle(handle); }
  bool Perform(DrawCall call) override;
  bool PerformHooked(HookKind kind, const HookArguments& arguments, DrawCall call) override;
  bool FillAllowed(const GdipBrush& brush) const override;

  // The window attached as the tag, which the fill check and the hook read.
  win::HWND TagWindow() const { return reinterpret_cast<win::HWND>(GdipObject::GetTag()); }

 private:
  RenderHookRoutine hookRoutine_;
  std::intptr_t hookValue_ = 0;
  win::HDC hookDC_ = nullptr;
  int hookMode_ = 0;
  win::GpGraphics* mirror_ = nullptr;
  std::array<std::uint32_t, kHookKindCount> counters_{};
};

}  // namespace lumbrix
