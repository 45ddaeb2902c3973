// The non-client area of top-level windows: what WM_NCHITTEST answers over
// the caption, its buttons and the borders, and what the default procedure
// does with a press there. A caption button held down shows pressed while
// the pointer is over it and sends its system command when released over
// it; a press on the caption starts a move (SC_MOVE) that follows the
// pointer until the release. The move is not a loop of its own: the
// pointer's messages reach it through the ordinary message loop.
#include <algorithm>
#include <utility>

#include "platform/user/UserInternal.h"

namespace win::user {

namespace {

constexpr int kButtonWidth = 20;
constexpr int kButtonMargin = 2;  // between the caption's edge and a button, and before the close box
constexpr int kIconSize = 16;

bool HasCaption(const Window& w) { return !w.Child() && (w.style & WS_CAPTION) == WS_CAPTION; }

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The caption bar in window coordinates.
RECT CaptionBar(const Window& w) {
  const RECT frame = FrameOf(w.style, w.exStyle, false);
  return RECT{frame.left, frame.left, (w.rect.right - w.rect.left) - frame.right, frame.top};
}

LRESULT BorderHit(const Window& w, POINT local) {
  if (!(w.style & WS_THICKFRAME)) return HTBORDER;
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  const int corner = CaptionHeight();
  const bool left = local.x < corner, right = local.x >= width - corner;
  const bool top = local.y < corner, bottom = local.y >= height - corner;
  const RECT frame = FrameOf(w.style, w.exStyle, false);
  if (local.y < frame.left) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (local.y >= height - frame.bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  if (local.x < frame.left) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
  return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

LRESULT HitTest(const Window& w, POINT screen) {
  if (!Contains(w.rect, screen)) return HTNOWHERE;
  if (w.Child() || Contains(ClientRectOnScreen(w), screen)) return HTCLIENT;
  const POINT local{screen.x - w.rect.left, screen.y - w.rect.top};
  for (const CaptionButton& button : CaptionButtonsOf(w))
    if (Contains(button.rect, local)) return button.hit;
  if (HasCaption(w)) {
    if (Contains(CaptionIconRect(w), local)) return HTSYSMENU;
    if (Contains(CaptionBar(w), local)) return HTCAPTION;
  }
  return BorderHit(w, local);
}

WPARAM CommandOf(LRESULT hit) {
  switch (hit) {
    case HTCLOSE: return SC_CLOSE;
    case HTMINBUTTON: return SC_MINIMIZE;
    case HTMAXBUTTON: return SC_MAXIMIZE;
    default: return 0;
  }
}

POINT ScreenPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Places the window where the drag has brought it; WM_MOVING may change it.
void FollowDrag(HWND handle, Window& w, POINT pointer) {
  RECT r = w.press.start;
  OffsetRect(&r, pointer.x - w.press.grab.x, pointer.y - w.press.grab.y);
  SendMessageA(handle, WM_MOVING, 0, LPARAM(&r));
  if (r.left != w.rect.left || r.top != w.rect.top)
    SetWindowPos(handle, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ButtonDown(HWND handle, Window& w, WPARAM hit, LPARAM lParam) {
  if (CommandOf(LRESULT(hit))) {
    w.press = NonClientPress{LRESULT(hit), true, false, ScreenPoint(lParam), w.rect};
    NotifyWindowChanged(handle);
  } else if (LRESULT(hit) == HTCAPTION) {
    SendMessageA(handle, WM_SYSCOMMAND, SC_MOVE | WPARAM(HTCAPTION), lParam);
  }
  return 0;
}

LRESULT PointerMoved(HWND handle, Window& w, WPARAM hit, LPARAM lParam) {
  if (w.press.moving) {
    FollowDrag(handle, w, ScreenPoint(lParam));
  } else if (w.press.hit != HTNOWHERE) {
    const bool over = LRESULT(hit) == w.press.hit;
    if (over != w.press.over) {
      w.press.over = over;
      NotifyWindowChanged(handle);
    }
  }
  return 0;
}

LRESULT ButtonUp(HWND handle, Window& w, WPARAM hit, LPARAM lParam) {
  if (w.press.moving) {
    FollowDrag(handle, w, ScreenPoint(lParam));
    w.press = NonClientPress{};
    SendMessageA(handle, WM_EXITSIZEMOVE, 0, 0);
    return 0;
  }
  const NonClientPress press = std::exchange(w.press, NonClientPress{});
  if (press.hit == HTNOWHERE) return 0;
  NotifyWindowChanged(handle);
  if (LRESULT(hit) == press.hit) SendMessageA(handle, WM_SYSCOMMAND, CommandOf(press.hit), lParam);
  return 0;
}

LRESULT SystemCommand(HWND handle, Window& w, WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    case SC_CLOSE: SendMessageA(handle, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(handle, SW_MINIMIZE); break;
    case SC_RESTORE: ShowWindow(handle, SW_RESTORE); break;
    case SC_MOVE:
      if (w.Child()) break;
      w.press = NonClientPress{HTCAPTION, true, true, ScreenPoint(lParam), w.rect};
      SendMessageA(handle, WM_ENTERSIZEMOVE, 0, 0);
      break;
    default: break;  // maximising and sizing are not offered
  }
  return 0;
}

}  // namespace

std::vector<CaptionButton> CaptionButtonsOf(const Window& w) {
  std::vector<CaptionButton> buttons;
  if (!HasCaption(w) || !(w.style & WS_SYSMENU)) return buttons;
  const RECT bar = CaptionBar(w);
  const int top = bar.top + kButtonMargin, bottom = bar.bottom - kButtonMargin;
  int right = bar.right - kButtonMargin;
  buttons.push_back(CaptionButton{HTCLOSE, RECT{right - kButtonWidth, top, right, bottom}});
  right -= kButtonWidth + kButtonMargin;
  for (auto [style, hit] : {std::pair{WS_MAXIMIZEBOX, HTMAXBUTTON}, std::pair{WS_MINIMIZEBOX, HTMINBUTTON}}) {
    if (!(w.style & style)) continue;
    buttons.push_back(CaptionButton{hit, RECT{right - kButtonWidth, top, right, bottom}});
    right -= kButtonWidth;
  }
  return buttons;
}

RECT CaptionIconRect(const Window& w) {
  if (!HasCaption(w) || !(w.style & WS_SYSMENU) || !WindowIcon(w)) return RECT{};
  const RECT bar = CaptionBar(w);
  const int top = bar.top + (bar.bottom - bar.top - kIconSize) / 2;
  return RECT{bar.left + 3, top, bar.left + 3 + kIconSize, top + kIconSize};
}

HICON WindowIcon(const Window& w) { return w.windowClass ? w.windowClass->icon : nullptr; }

bool DefaultNonClient(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  auto w = FindWindow(handle);
  if (!w) return false;
  switch (message) {
    case WM_NCHITTEST: result = HitTest(*w, ScreenPoint(lParam)); return true;
    case WM_NCLBUTTONDOWN: result = ButtonDown(handle, *w, wParam, lParam); return true;
    case WM_NCMOUSEMOVE: result = PointerMoved(handle, *w, wParam, lParam); return true;
    case WM_NCLBUTTONUP: result = ButtonUp(handle, *w, wParam, lParam); return true;
    case WM_SYSCOMMAND: result = SystemCommand(handle, *w, wParam, lParam); return true;
    default: return false;
  }
}

}  // namespace win::user
