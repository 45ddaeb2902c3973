// The window system's own state, shared by platform/user and platform/display.
// Not for code above the substrate.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/user/Seams.h"
#include "platform/user/User.h"

namespace win::user {

struct WindowClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  bool system = false;  // registered by the substrate
};

struct Subclass {
  SUBCLASSPROC proc;
  UINT_PTR id;
  DWORD_PTR refData;
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT period;
  std::uint64_t due;
  TIMERPROC proc;
};

// A left-button press in a window's non-client area, from the press to the
// release: a caption button held down, or the caption dragged.
struct NonClientPress {
  LRESULT hit = HTNOWHERE;  // HTNOWHERE: none
  bool over = false;        // a held button shows pressed while the pointer is over it
  bool moving = false;      // the caption drag (SC_MOVE) runs
  POINT grab{};             // screen point of the press
  RECT start{};             // the window's rectangle at the press
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;       // for child windows
  HWND owner = nullptr;        // for top-level windows
  std::vector<HWND> children;  // top of the z-order first
  RECT rect{};                 // outer rectangle: parent client coordinates, or screen for top-level windows
  std::string text;
  std::vector<std::pair<std::string, HANDLE>> properties;
  std::vector<LONG_PTR> extra;
  std::vector<Subclass> subclasses;  // most recent first
  HBITMAP surface = nullptr;         // the client area's pixels
  HRGN update = nullptr;             // invalid part of the client area
  bool eraseNeeded = false;
  bool destroying = false;
  bool layeredContentSet = false;
  HBITMAP layeredContent = nullptr;  // what UpdateLayeredWindow gave
  HCURSOR cursor = nullptr;
  NonClientPress press;
  bool dialogEnded = false;  // EndDialog was called

  bool Visible() const { return style & WS_VISIBLE; }
  bool Child() const { return style & WS_CHILD; }
};

// ASCII lower case, for class and property names, which compare without case.
std::string Lower(std::string_view text);

// Frame widths of a window: left, top (caption included), right, bottom.
RECT FrameOf(DWORD style, DWORD exStyle, bool child);

std::shared_ptr<Window> FindWindow(HWND handle);
// Top-level windows, top of the z-order first.
std::vector<HWND> TopLevelWindows();
RECT ClientRectOnScreen(const Window& window);
int CaptionHeight();

// The caption buttons a top-level window's style asks for, right to left,
// in window coordinates (0, 0 is the outer top-left corner).
struct CaptionButton {
  LRESULT hit;  // HTCLOSE, HTMAXBUTTON or HTMINBUTTON
  RECT rect;
};
std::vector<CaptionButton> CaptionButtonsOf(const Window& window);
// Where the caption's small icon sits (window coordinates); empty without one.
RECT CaptionIconRect(const Window& window);
// The icon a top-level window shows: its class icon.
HICON WindowIcon(const Window& window);
// An icon's pixels as straight (not premultiplied) ARGB, row by row.
struct IconImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};
IconImage IconPixels(HICON icon);

// The virtual screen.
SIZE ScreenSize();
void SetScreenSize(SIZE size);

// What a display learns of the window system.
struct DisplayHooks {
  std::function<void(HWND)> windowChanged;  // shown, hidden, moved, resized, repainted, destroyed
  // Only the window's client area was drawn again (EndPaint, ReleaseDC):
  // the rest of the screen is as it was. Unset: windowChanged is told.
  std::function<void(HWND)> windowRepainted;
  std::function<void(HCURSOR)> cursorChanged;
  std::function<bool(int timeoutMs)> waitForEvents;  // pumps platform events; true when some arrived
};
void SetDisplayHooks(DisplayHooks hooks);
void NotifyWindowChanged(HWND window);
void NotifyWindowRepainted(HWND window);

// Mouse events at screen coordinates, as a display delivers them.
enum class MouseButton { NoButton, Left, Right };
void DeliverMouseMove(POINT screen);
void DeliverMouseButton(MouseButton button, bool down, POINT screen);
void DeliverMouseLeftScreen();
// A key pressed or released, as a display delivers it: to the focus window,
// or the active window when none has the focus. `character` is what the key
// types (0: nothing); TranslateMessage turns it into WM_CHAR. With `alt`
// held the messages are WM_SYSKEYDOWN/WM_SYSKEYUP.
void DeliverKey(WPARAM virtualKey, bool down, bool alt, char16_t character);

}  // namespace win::user
