// Position and size: moving and sizing windows, their rectangles, the
// conversions between client and screen coordinates, system metrics.
#include <algorithm>

#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

// The z-order changes first, then the rectangle. HWND_TOPMOST and HWND_NOTOPMOST set or clear
// WS_EX_TOPMOST even on a child.
BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto w = LiveWindow(handle);
  if (!w) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    if (!w->Child()) {
      PlaceInZOrder(handle, insertAfter);
    } else if (auto parent = FindWindow(w->parent)) {
      auto& siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
      // Among siblings only HWND_BOTTOM goes to the end; any other value, a sibling's handle
      // included, puts the child on top.
      siblings.insert(insertAfter == HWND_BOTTOM ? siblings.end() : siblings.begin(), handle);
    }
  }
  // Client sizes before and after are compared, so a pure move skips the surface resize and
  // WM_SIZE.
  const SIZE before = ClientSize(*w);
  const RECT old = w->rect;
  RECT r = w->rect;
  // The offset keeps the size: a rectangle (10,10,110,60) moved to 50,20 becomes (50,20,150,70).
  if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    // Negative sizes become zero.
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  w->rect = r;
  const SIZE after = ClientSize(*w);
  if (before.cx != after.cx || before.cy != after.cy) {
    ResizeSurface(*w);
    InvalidateRect(handle, nullptr, TRUE);
    SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(after.cx, after.cy));
  }
  if (old.left != r.left || old.top != r.top) SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
  // Only a child that moved or resized makes its parent repaint, and only without SWP_NOREDRAW.
  if (w->Child() && !(old == r) && !(flags & SWP_NOREDRAW)) InvalidateRect(w->parent, nullptr, TRUE);
  if (flags & SWP_SHOWWINDOW) ShowWindow(handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  // With both flags the window is shown, then hidden.
  if (flags & SWP_HIDEWINDOW) ShowWindow(handle, SW_HIDE);
  // The display is told even when nothing changed.
  NotifyWindowChanged(handle);
  return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
  // The null insertAfter is ignored under SWP_NOZORDER. A repaint of FALSE only spares the parent,
  // because a resize still invalidates the window itself.
  return SetWindowPos(handle, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  auto w = LiveWindow(handle);
  if (!w || !rect) return FALSE;
  const SIZE size = ClientSize(*w);
  *rect = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  auto w = LiveWindow(handle);
  if (!w || !rect) return FALSE;
  *rect = w->rect;
  // A child's rectangle is stored in parent client coordinates and is shifted by the parent's
  // client origin on screen: a child at (5,5) under a parent whose client area starts at (100,130)
  // gives (105,135). Without a live parent it stays unshifted.
  if (w->Child()) {
    if (auto parent = FindWindow(w->parent)) {
      const RECT p = ClientRectOnScreen(*parent);
      OffsetRect(rect, p.left, p.top);
    }
  }
  return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
  auto w = LiveWindow(handle);
  if (!w || !point) return FALSE;
  // Both conversions use the client area's screen origin, ClientToScreen adding it and
  // ScreenToClient subtracting it.
  const RECT r = ClientRectOnScreen(*w);
  point->x += r.left;
  point->y += r.top;
  return TRUE;
}

BOOL ScreenToClient(HWND handle, POINT* point) {
  auto w = LiveWindow(handle);
  if (!w || !point) return FALSE;
  const RECT r = ClientRectOnScreen(*w);
  point->x -= r.left;
  point->y -= r.top;
  return TRUE;
}

// The menu flag is ignored. Each side grows outward by its frame width, so the left edge moves
// left by f.left and the bottom moves down by f.bottom.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  const RECT f = FrameOf(style, exStyle, style & WS_CHILD);
  *rect = RECT{rect->left - f.left, rect->top - f.top, rect->right + f.right, rect->bottom + f.bottom};
  return TRUE;
}

int GetSystemMetrics(int index) {
  const SIZE screen = ScreenSize();
  switch (index) {
    case SM_CXSCREEN:
    // The virtual screen is the same size as the screen; indices with no case give 0.
    case SM_CXVIRTUALSCREEN: return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return screen.cy;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CYCAPTION: return CaptionHeight();
    case SM_CXFRAME:
    case SM_CYFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
  }
}

}  // namespace win
