// A marquee label: takes over a static-text window and paints it itself.
// The window's text scrolls in one of four directions over a background
// colour and an optional background image; it can repeat seamlessly, pause
// while the pointer hovers, open a link when clicked, and carry tooltips.
// Any number of labels may take over one window, or one parent.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "controls/MarqueeMotion.h"
#include "controls/MarqueeText.h"
#include "controls/MemoryImage.h"
#include "controls/OffscreenLayer.h"
#include "controls/WindowSubclass.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/user/User.h"

namespace lumbrix {

class MarqueeLabel {
 public:
  enum Direction : int {
    Leftward = marquee::Leftward,
    Upward = marquee::Upward,
    Rightward = marquee::Rightward,
    Downward = marquee::Downward
  };
  static constexpr win::UINT_PTR kTimerId = 100;
  static constexpr int kStep = marquee::kStep;  // pixels a tick, and the gap between copies
  static constexpr win::DWORD kHoverMs = 50;
  static constexpr win::COLORREF kUnsetColour = 0xFF000000;

  // Once, before any window: starts GDI+ and makes the link font.
  static void ModuleStartup();

  MarqueeLabel();
  // Gives the windows their procedures back and releases the layers.
  ~MarqueeLabel();
  MarqueeLabel(const MarqueeLabel&) = delete;
  MarqueeLabel& operator=(const MarqueeLabel&) = delete;

  // Makes a "Static" child of `parent` and takes it over.
  bool Create(win::HWND parent, int x, int y, int width, int height, bool continuous, int direction);
  // Takes over `window`; false while this label holds a live window.
  bool Attach(win::HWND window, bool continuous, int direction);
  // The window's messages reach this label first, then what it replaced.
  bool Subclass(win::HWND window);
  // The label window's parent passes its messages through this label too;
  // its destruction gives it its procedure back.
  bool SubclassParent();
  win::LRESULT Unsubclass();
  win::HWND GetSubclassedWindow() const { return labelSubclass_.Window(); }
  win::HANDLE StartThread(void* parameter);
  win::HWND CreateControlWindow(win::DWORD exStyle, const char* className, const char* title, win::DWORD style, int x,
                                int y, int width, int height, win::HWND parent, win::HMENU menu,
                                win::HINSTANCE instance, void* param);
  void AddTooltip(const std::string& text, win::RECT rect, bool hasRect);
  void RemoveTooltips();

  void SetForeColor(win::COLORREF colour);
  void SetBackColor(win::COLORREF colour);
  bool SetBackgroundImage(std::span<const std::uint8_t> bytes, int mode);
  void SetDirection(int direction);
  void SetInterval(int milliseconds);
  void SetContinuous(bool continuous);
  void SetAlignment(int horizontal, int vertical);
  void SetHorizontalAlignment(int value);
  void SetVerticalAlignment(int value);
  void SetPauseOnHover(bool pause);
  void SetMargin(int pixels);
  void SetLink(const std::string& address, bool useLinkFont);
  void SetText(const std::string& text);
  // Repaints; with `rebuild`, lays the text out again from its start.
  void Refresh(bool rebuild);
  void StartTimer();
  void StopTimer();

  // Read access for callers and tests.
  win::HWND Window() const { return window_; }
  const win::RECT& TextRect() const { return textRect_; }
  int Interval() const { return interval_; }
  int DirectionValue() const { return direction_; }
  int Margin() const { return margin_; }
  win::COLORREF ForeColor() const { return foreColor_; }
  const std::string& Link() const { return link_; }
  int TooltipCount() const { return tooltipCount_; }
  win::HWND TooltipWindow() const { return tooltipWindow_; }

 private:
  // Procedures and message handlers.
  win::LRESULT WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT ParentWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::DWORD ThreadRoutine(void* parameter);
  win::LRESULT DefaultProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT ParentDefaultProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnDestroy(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT DetachAndForward(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT ParentOnDestroy(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnTimer(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnMouseMove(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnMouseHover(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnMouseLeave(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnLeftButtonDown(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnLeftButtonUp(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnEraseBackground(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
  win::LRESULT OnPaint(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

  // Layout, motion and painting.
  void AttachWindow(win::HWND window, int direction, bool continuous);
  void ReleaseBuffers();
  void Step();
  void Layout();
  void Paint(win::HDC dc);
  void DrawBackground();
  void Compose();
  void DrawCopies(win::HDC dc);
  marquee::Box LayerBox() const { return {frontLayer_.Width(), frontLayer_.Height(), margin_}; }

  WindowSubclass labelSubclass_;   // the label window's procedure, and the one it replaced
  WindowSubclass parentSubclass_;  // the same for the parent, after SubclassParent
  win::HWND tooltipWindow_ = nullptr;
  int tooltipCount_ = 0;
  win::HWND window_ = nullptr;
  OffscreenLayer backLayer_;
  OffscreenLayer frontLayer_;
  win::COLORREF backColor_;
  win::COLORREF foreColor_ = kUnsetColour;
  MarqueeText text_;  // the window text as laid out
  win::RECT textRect_{};
  win::HFONT font_ = nullptr;
  win::ScopedSelectObject fontSelection_;  // `font_` in the front layer
  win::UINT drawFlags_ = 0;
  int direction_ = Leftward;
  bool continuous_ = false;
  int horizontalAlignment_ = 0;
  int verticalAlignment_ = 1;
  int margin_ = 0;
  MemoryImage backgroundImage_;
  int imageMode_ = 0;
  int interval_ = 100;
  bool tracking_ = false;
  bool pressed_ = false;
  bool pauseOnHover_ = false;
  std::string link_;
};

}  // namespace lumbrix
