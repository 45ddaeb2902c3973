// The window system's registry: classes and windows by handle, the z-order
// of top-level windows, the screen, the display hooks; frames and client
// rectangles.
#include <algorithm>
#include <cctype>

#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/HandleTable.h"
#include "platform/user/UserInternal.h"

namespace win::user {

// Folds each byte to lower case through unsigned char, because std::tolower needs a value
// representable as unsigned char; bytes above 127 change only as the current C locale decides.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

namespace {

// One registry holds all shared window-system state, and every function below reaches it through
// State().
struct Registry {
  HandleTable<HWND, Window> windows;
  std::map<std::string, std::shared_ptr<WindowClass>> classes;  // by lower-case name
  std::vector<HWND> topLevel;                                   // top of the z-order first
  HWND active = nullptr;
  // Screen size reported until SetScreenSize replaces it.
  SIZE screen{1280, 800};
  DisplayHooks display;
};

// Created on first use and never deleted, so the registry stays reachable while other static
// objects are destroyed at exit.
Registry& State() {
  static auto* registry = new Registry();
  return *registry;
}

constexpr int kCaption = 22;
constexpr int kFrame = 3;

}  // namespace

int CaptionHeight() { return kCaption; }

// Widths between the window rectangle and its client area. Example: a top-level WS_CAPTION window
// with WS_EX_CLIENTEDGE gets 3 + 2 = 5 on each side and 5 + 22 = 27 on top; a child with
// WS_CAPTION skips the thick frame, takes 1 from the WS_BORDER bit inside WS_CAPTION, and gets 23
// on top.
RECT FrameOf(DWORD style, DWORD exStyle, bool child) {
  RECT frame{0, 0, 0, 0};
  int border = 0;
  if (!child && (style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME))) border = kFrame;
  else if (style & WS_BORDER) border = 1;
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  frame = RECT{border, border, border, border};
  if ((style & WS_CAPTION) == WS_CAPTION) frame.top += kCaption;
  return frame;
}

std::shared_ptr<Window> FindWindow(HWND handle) { return State().windows.Find(handle); }
std::vector<HWND> TopLevelWindows() { return State().topLevel; }
SIZE ScreenSize() { return State().screen; }
void SetScreenSize(SIZE size) { State().screen = size; }
void SetDisplayHooks(DisplayHooks hooks) { State().display = std::move(hooks); }
const DisplayHooks& Display() { return State().display; }

void NotifyWindowChanged(HWND window) {
  if (State().display.windowChanged) State().display.windowChanged(window);
}

// Falls back to the change hook, so a display that installs only windowChanged still hears of
// repaints.
void NotifyWindowRepainted(HWND window) {
  if (State().display.windowRepainted) State().display.windowRepainted(window);
  else NotifyWindowChanged(window);
}

// A child's rect is relative to its parent's client area, so parent client origins are added up
// the chain. Example: a parent at (100,50)-(500,450) with WS_CAPTION has client
// (103,75)-(497,447); a borderless child at (10,10)-(60,40) lands at (113,85)-(163,115).
RECT ClientRectOnScreen(const Window& window) {
  const RECT frame = FrameOf(window.style, window.exStyle, window.Child());
  RECT r{window.rect.left + frame.left, window.rect.top + frame.top, window.rect.right - frame.right,
         window.rect.bottom - frame.bottom};
  if (window.Child()) {
    if (auto parent = FindWindow(window.parent)) {
      const RECT p = ClientRectOnScreen(*parent);
      OffsetRect(&r, p.left, p.top);
    }
  }
  // A window smaller than its frame gets an empty client rectangle at the client origin, never a
  // negative size.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

SIZE ClientSize(const Window& window) {
  const RECT r = ClientRectOnScreen(window);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The client surface follows the client size; a new one is all invalid.
void ResizeSurface(Window& window) {
  // The bitmap is at least 1 by 1, so a zero-sized client keeps a 1x1 surface; the size check
  // compares against the same clamped values to avoid recreating it.
  const SIZE size = ClientSize(window);
  if (window.surface) {
    BITMAP record{};
    GetObjectA(window.surface, sizeof record, &record);
    if (record.bmWidth == std::max<LONG>(size.cx, 1) && record.bmHeight == std::max<LONG>(size.cy, 1)) return;
    DeleteObject(window.surface);
  }
  window.surface = CreateCompatibleBitmap(nullptr, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
}

HWND AddWindow(std::shared_ptr<Window> window) { return State().windows.Add(std::move(window)); }
void RemoveWindow(HWND handle) { State().windows.Remove(handle); }

std::shared_ptr<WindowClass> FindClass(std::string_view name) {
  auto& classes = State().classes;
  auto it = classes.find(Lower(name));
  return it == classes.end() ? nullptr : it->second;
}

void UnregisterClass(const std::string& name) { State().classes.erase(Lower(name)); }

bool AddClass(std::shared_ptr<WindowClass> windowClass) {
  auto& classes = State().classes;
  const std::string key = Lower(windowClass->name);
  // Names that differ only in case collide, and the first registration wins.
  if (classes.count(key)) return false;
  classes.emplace(key, std::move(windowClass));
  return true;
}

void RegisterSystemClass(const char* name, WNDPROC proc, UINT style, HCURSOR cursor, HBRUSH background) {
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  c->proc = proc;
  c->style = style;
  c->cursor = cursor;
  c->background = background;
  c->system = true;
  // The AddClass result is dropped, so a second system registration under the same name leaves the
  // first class in place.
  AddClass(std::move(c));
}

std::vector<HWND>& TopLevelOrder() { return State().topLevel; }
HWND& ActiveWindow() { return State().active; }

// Places a top-level window in the z-order: topmost ones stay above the rest.
void PlaceInZOrder(HWND handle, HWND insertAfter) {
  // Removing the handle first keeps it in the list at most once, whichever branch follows.
  auto& order = State().topLevel;
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  auto window = FindWindow(handle);
  const bool topmost = window && (window->exStyle & WS_EX_TOPMOST);
  auto isTopmost = [](HWND h) {
    auto w = FindWindow(h);
    return w && (w->exStyle & WS_EX_TOPMOST);
  };
  if (insertAfter == HWND_BOTTOM) {
    // HWND_BOTTOM appends without looking at the topmost flag.
    order.push_back(handle);
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // A non-topmost window goes just below the last topmost one: with [T1, T2, A], where T1 and T2
    // are topmost, placing C gives [T1, T2, C, A]. HWND_NOTOPMOST takes this branch too, so the
    // window leaves the topmost group only once its WS_EX_TOPMOST bit is cleared.
    auto at = topmost ? order.begin() : std::find_if_not(order.begin(), order.end(), isTopmost);
    order.insert(at, handle);
  } else {
    auto it = std::find(order.begin(), order.end(), insertAfter);
    // An insertAfter handle not in the list puts the window at the bottom.
    order.insert(it == order.end() ? order.end() : it + 1, handle);
  }
}

// Like FindWindow, but records ERROR_INVALID_WINDOW_HANDLE when the handle is unknown.
std::shared_ptr<Window> LiveWindow(HWND handle) {
  auto window = FindWindow(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

}  // namespace win::user
