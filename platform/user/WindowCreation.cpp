// Creating and destroying windows, with their messages in the platform's order.
#include <algorithm>

#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

// Creation fails before any window exists when the class is unknown (ERROR_CANNOT_FIND_WND_CLASS)
// or when a WS_CHILD window has no live parent (ERROR_TLW_WITH_WSCHILD). Otherwise the window
// joins the tree first, then hears WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE in that order, and
// is shown last if WS_VISIBLE was asked for.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // System classes are registered before the lookup so their names are found.
  EnsureSystemClasses();
  auto windowClass = className ? FindClass(className) : nullptr;
  if (!windowClass) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool child = style & WS_CHILD;
  auto parentWindow = parent ? FindWindow(parent) : nullptr;
  if (child && !parentWindow) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // Only x is tested: when it is CW_USEDEFAULT, y is replaced too, and the same goes for width and
  // height.
  if (x == CW_USEDEFAULT) x = y = 64;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }

  auto window = std::make_shared<Window>();
  window->windowClass = windowClass;
  window->proc = windowClass->proc;
  // WS_VISIBLE is held back so the ShowWindow call at the end does the showing, after the creation
  // messages.
  window->style = style & ~WS_VISIBLE;
  window->exStyle = exStyle;
  window->instance = instance;
  window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  // Extra bytes are rounded up to 8-byte slots: a class with 12 extra bytes gets (12 + 7) / 8 = 2
  // slots, reached at indices 0 and 8.
  window->extra.assign(std::size_t(windowClass->windowExtra + 7) / 8, 0);
  window->cursor = windowClass->cursor;
  if (child) {
    window->parent = parent;
    // For a child the menu argument carries its control id.
    window->id = LONG_PTR(menu);
  } else {
    window->owner = parent;
  }
  HWND handle = AddWindow(window);
  window->handle = handle;
  // A new child goes to the front of its parent's children, which is the top of their z-order.
  if (child) parentWindow->children.insert(parentWindow->children.begin(), handle);
  else PlaceInZOrder(handle, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
  // The client surface exists before the procedure hears any message.
  ResizeSurface(*window);
  window->update = CreateRectRgn(0, 0, 0, 0);

  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className, exStyle};
  // A zero answer to WM_NCCREATE or -1 to WM_CREATE undoes the window through DestroyWindow, so it
  // still hears WM_DESTROY and WM_NCDESTROY.
  if (!SendMessageA(handle, WM_NCCREATE, 0, LPARAM(&create)) ||
      SendMessageA(handle, WM_CREATE, 0, LPARAM(&create)) == -1) {
    DestroyWindow(handle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A procedure may destroy the window during creation; then null comes back without a new last
  // error.
  if (!IsWindow(handle)) return nullptr;
  const SIZE size = ClientSize(*window);
  SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(size.cx, size.cy));
  SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
  if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return handle;
}

BOOL DestroyWindow(HWND handle) {
  auto window = LiveWindow(handle);
  if (!window) return FALSE;
  // The flag turns a second call during teardown, such as one from a WM_DESTROY handler, into a
  // plain TRUE.
  if (window->destroying) return TRUE;
  window->destroying = true;
  // Visibility is taken before the flag is cleared, so the parent is repainted only for a window
  // that was shown.
  const bool wasVisible = window->Visible();
  window->style &= ~WS_VISIBLE;
  // Owned top-level windows go first, as on the platform.
  for (HWND other : TopLevelWindows())
    if (auto w = FindWindow(other); w && w->owner == handle) DestroyWindow(other);
  ForgetWindowInput(handle);
  ForgetWindowFocus(handle);
  KillWindowTimers(handle);
  SendMessageA(handle, WM_DESTROY, 0, 0);
  // Children are destroyed after their parent heard WM_DESTROY.
  const std::vector<HWND> children = window->children;
  for (HWND c : children) DestroyWindow(c);
  SendMessageA(handle, WM_NCDESTROY, 0, 0);
  if (auto parent = FindWindow(window->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    if (wasVisible) InvalidateRect(window->parent, nullptr, TRUE);
  }
  auto& order = TopLevelOrder();
  order.erase(std::remove(order.begin(), order.end(), handle), order.end());
  // Activation passes to another top-level window only when this one was active.
  if (ActiveWindow() == handle) ActivateNext(handle);
  if (window->surface) DeleteObject(window->surface);
  if (window->update) DeleteObject(window->update);
  if (window->layeredContent) DeleteObject(window->layeredContent);
  // From here on IsWindow is false; the local pointer keeps the Window alive until return.
  RemoveWindow(handle);
  NotifyWindowChanged(handle);
  return TRUE;
}

// FindWindow, unlike LiveWindow, leaves the last error alone.
BOOL IsWindow(HWND handle) { return FindWindow(handle) != nullptr; }

}  // namespace win
