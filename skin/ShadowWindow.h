// The shadow window: a borderless layered companion that lies behind an
// owner window and paints state 0 of a nine-grid skin round it with
// per-pixel alpha, leaving the owner's client area (optionally with rounded
// corners) fully transparent.
//
// Everything it needs arrives as properties on the shadow window itself; a
// missing property reads as 0. The creator makes a WS_POPUP window of the
// registered class with WS_EX_LAYERED, the owner's window size plus 2s each
// way, sets the four properties, and moves, shows, hides and destroys it
// together with the owner (before the skin goes). Properties set after
// creation are first seen at the next WM_SIZE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/user/User.h"
#include "skin/SkinAddress.h"

namespace lumbrix {

inline constexpr char kShadowClassName[] = "FCckyy";
// The owner window's handle.
inline constexpr char kShadowOwnerProperty[] = "Yyck_yyfck";
// The shadow width s: the margin round the owner's client area, in pixels.
inline constexpr char kShadowWidthProperty[] = "Yyck_yykd";
// The corner size c of the owner's outline; 0 or less is square.
inline constexpr char kShadowCornerProperty[] = "Yyck_yyysd";
// The SkinAddress of the NineGridSkin to paint (see SkinAddress.h).
inline constexpr char kShadowSkinProperty[] = "Yyck_txbkzz";

// The values the shadow window reads from its properties.
struct ShadowProperties {
  win::HWND owner = nullptr;
  std::int32_t shadowWidth = 0;
  std::int32_t cornerSize = 0;
  SkinAddress skin = 0;
};
ShadowProperties ReadShadowProperties(win::HWND shadow);

// Registers the shadow window class under `name` with `procedure` and
// `icon`. When that fails (the name is taken), the decimal address of the
// procedure is appended to the name and registration is tried once more.
// Answers whether a class was registered; `registeredName` receives its
// name (empty when none was).
bool RegisterShadowClass(std::string_view name, win::WNDPROC procedure, win::HICON icon, std::string& registeredName);

// WM_CREATE moves the window s pixels up and left of the owner and to the
// bottom of the z-order, then paints; WM_SIZE sets the skin's state-0
// target size to the new size less 2s, then paints; WM_DESTROY zeroes the
// skin and owner properties. Every message then goes to DefWindowProcA.
win::LRESULT ShadowWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Paints the shadow window from its properties: the skin's state 0 over the
// whole window except the owner's outline, shown with per-pixel alpha. With
// no live, loaded skin nothing is drawn and the window keeps its content.
void RenderShadow(win::HWND shadow);

}  // namespace lumbrix
