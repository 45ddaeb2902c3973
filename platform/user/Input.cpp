// Mouse input: routing to the window under the pointer or to the capture,
// hover and leave tracking, cursors.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/kernel/Clock.h"
#include "platform/user/UserInternal.h"

namespace win::user {

// Earliest timer deadline. NextDue merges it with the hover deadline.
std::optional<std::uint64_t> NextTimerDue();

namespace {

// Hover delay used when TrackMouseEvent passes HOVER_DEFAULT.
constexpr DWORD kDefaultHoverMs = 400;
constexpr int kHoverSlop = 2;  // pixels the pointer may drift while resting

// The single TrackMouseEvent request in force: the window, which of TME_HOVER and TME_LEAVE are
// still pending, and where and since when the pointer has rested.
struct Tracking {
  HWND window = nullptr;
  DWORD flags = 0;
  DWORD hoverMs = kDefaultHoverMs;
  std::uint64_t hoverSince = 0;
  POINT hoverAt{};
};

// Mouse state kept between events. The delivery functions and the public calls below all read and
// write it.
struct PointerState {
  // Stays (-1,-1) until the first move.
  POINT position{-1, -1};
  bool onScreen = false;
  // MK_LBUTTON and MK_RBUTTON bits of the held buttons, sent as wParam.
  WPARAM buttons = 0;
  HWND capture = nullptr;
  // The window the last move was routed to. Uncaptured button events go here, and TrackMouseEvent
  // compares against it.
  HWND under = nullptr;
  HWND nonClientGrab = nullptr;  // a top-level window pressed in its non-client area, until the release
  Tracking tracking;
  HCURSOR cursor = nullptr;
};

PointerState& Pointer() {
  // Allocated once and never freed, so it still exists during static destruction.
  static auto* state = new PointerState();
  return *state;
}

// Half-open: a point with x == right or y == bottom lies outside.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT ScreenRect(HWND handle) {
  RECT r{};
  GetWindowRect(handle, &r);
  return r;
}

// The deepest visible, enabled window at `p` inside `parent` that does not
// let the point through (WM_NCHITTEST answering HTTRANSPARENT).
HWND ChildAt(HWND parent, POINT p) {
  auto w = FindWindow(parent);
  if (!w) return nullptr;
  // Children are tried in list order, and the first one containing the point is searched deeper. A
  // disabled child ends the search with nullptr, so the window holding it takes the point.
  for (HWND child : w->children) {
    auto c = FindWindow(child);
    if (!c || !c->Visible() || !Contains(ScreenRect(child), p)) continue;
    if (c->style & WS_DISABLED) return nullptr;
    if (HWND deeper = ChildAt(child, p)) return deeper;
    // A child answering HTTRANSPARENT is skipped, and its later siblings are still tried.
    if (SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) != HTTRANSPARENT) return child;
  }
  return nullptr;
}

HWND WindowAt(POINT p) {
  // The first top-level window in TopLevelWindows order that is visible, not minimized, not
  // WS_EX_TRANSPARENT and contains the point takes it.
  for (HWND top : TopLevelWindows()) {
    auto w = FindWindow(top);
    if (!w || !w->Visible() || (w->style & WS_MINIMIZE) || (w->exStyle & WS_EX_TRANSPARENT) || !Contains(w->rect, p))
      continue;
    if (w->style & WS_DISABLED) return nullptr;  // a modal box's owner takes no input
    if (HWND child = ChildAt(top, p)) return child;
    return top;
  }
  return nullptr;
}

LPARAM ClientPoint(HWND window, POINT screen) {
  ScreenToClient(window, &screen);
  return MAKELPARAM(screen.x, screen.y);
}

void Leave(Tracking& t) {
  // The leave notice is posted only if it was requested and the window still exists. The whole
  // request is then cleared, hover included.
  if (t.window && (t.flags & TME_LEAVE) && IsWindow(t.window)) PostMessageA(t.window, WM_MOUSELEAVE, 0, 0);
  t = Tracking{};
}

// Follows parent links until a window that is not a child. Returns nullptr if a link leads to no
// window.
HWND TopLevelOf(HWND handle) {
  auto w = FindWindow(handle);
  while (w && w->Child()) w = FindWindow(w->parent);
  return w ? w->handle : nullptr;
}

// What the pointer is over in a top-level window: a non-client part (the
// caption, a caption button, the frame) or, for anything else, HTCLIENT.
LRESULT HitOf(HWND window, POINT screen) {
  auto w = FindWindow(window);
  // Children always count as client area; only top-level windows get non-client hit codes.
  if (!w || w->Child()) return HTCLIENT;
  const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  // Any code at or below HTCLIENT, such as HTNOWHERE or HTTRANSPARENT, is treated as client.
  return hit > HTCLIENT ? hit : HTCLIENT;
}

// What WM_NCHITTEST answers, HTNOWHERE outside the window.
LRESULT RawHitOf(HWND window, POINT screen) {
  return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

LPARAM ScreenPoint(POINT screen) { return MAKELPARAM(screen.x, screen.y); }

}  // namespace

// Clears every pointer reference to a window that is going away, so no state keeps its handle.
void ForgetWindowInput(HWND window) {
  PointerState& s = Pointer();
  if (s.nonClientGrab == window) s.nonClientGrab = nullptr;
  if (s.capture == window) s.capture = nullptr;
  if (s.under == window) s.under = nullptr;
  if (s.tracking.window == window) s.tracking = Tracking{};
}

bool CheckHover() {
  PointerState& s = Pointer();
  Tracking& t = s.tracking;
  // Due once the tick count reaches hoverSince + hoverMs. With 400 ms and a rest from tick 1000,
  // the first call at tick 1400 or later posts WM_MOUSEHOVER.
  if (!t.window || !(t.flags & TME_HOVER) || GetTickCount64() < t.hoverSince + t.hoverMs) return false;
  // If the tracked window is gone, the request is dropped and nothing is posted.
  if (!IsWindow(t.window)) {
    t = Tracking{};
    return false;
  }
  PostMessageA(t.window, WM_MOUSEHOVER, s.buttons, ClientPoint(t.window, s.position));
  t.flags &= ~TME_HOVER;  // hover is reported once per request
  return true;
}

// The earlier of the next timer and a pending hover deadline. GetMessageA uses it to bound its
// wait; it is empty when neither exists.
std::optional<std::uint64_t> NextDue() {
  std::optional<std::uint64_t> next = NextTimerDue();
  const Tracking& t = Pointer().tracking;
  if (t.window && (t.flags & TME_HOVER)) {
    const std::uint64_t hover = t.hoverSince + t.hoverMs;
    if (!next || hover < *next) next = hover;
  }
  return next;
}

void DeliverMouseMove(POINT screen) {
  PointerState& s = Pointer();
  s.position = screen;
  s.onScreen = true;
  // While a left press on a non-client part is held, every move goes to that window with the raw
  // hit code. Capture, hover and cursor handling are skipped.
  if (s.nonClientGrab) {
    // A press in the non-client area keeps the pointer's messages until its release.
    PostMessageA(s.nonClientGrab, WM_NCMOUSEMOVE, WPARAM(RawHitOf(s.nonClientGrab, screen)), ScreenPoint(screen));
    return;
  }
  // Capture receives every move; otherwise the topmost window under the pointer does.
  HWND target = s.capture ? s.capture : WindowAt(screen);
  Tracking& t = s.tracking;
  // Captured moves are always client moves.
  const LRESULT hit = target && !s.capture ? HitOf(target, screen) : HTCLIENT;
  // Moving onto another window, or onto a non-client part of the tracked one, ends tracking and
  // posts any requested leave.
  if (t.window && (t.window != target || hit != HTCLIENT)) Leave(t);
  // Drifting more than kHoverSlop pixels on an axis restarts the hover wait from here. From
  // (100,100), a move to (103,100) restarts it and a move to (102,101) does not.
  if (t.window && (std::abs(screen.x - t.hoverAt.x) > kHoverSlop || std::abs(screen.y - t.hoverAt.y) > kHoverSlop)) {
    t.hoverSince = GetTickCount64();
    t.hoverAt = screen;
  }
  s.under = target;
  if (!target) return;
  // The cursor is set before the move is posted. lParam carries the hit code in the low word and
  // WM_MOUSEMOVE in the high word.
  SendMessageA(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(int(hit), WM_MOUSEMOVE));
  // Client moves use client coordinates; non-client moves use screen coordinates with the hit
  // code.
  if (hit == HTCLIENT) PostMessageA(target, WM_MOUSEMOVE, s.buttons, ClientPoint(target, screen));
  else PostMessageA(target, WM_NCMOUSEMOVE, WPARAM(hit), ScreenPoint(screen));
}

namespace {

// A press or release over the caption, the frame or a caption button.
void DeliverNonClientButton(PointerState& s, HWND top, LRESULT hit, MouseButton button, bool down, POINT screen) {
  const bool left = button == MouseButton::Left;
  // A non-client press activates its window first.
  if (down && top != GetActiveWindow()) SetActiveWindow(top);
  // Only the left button grabs, from press to release. The right button neither sets nor clears
  // the grab.
  if (left) s.nonClientGrab = down ? top : nullptr;
  const UINT message = left ? (down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP) : (down ? WM_NCRBUTTONDOWN : WM_NCRBUTTONUP);
  PostMessageA(top, message, WPARAM(hit), ScreenPoint(screen));
}

}  // namespace

void DeliverMouseButton(MouseButton button, bool down, POINT screen) {
  // Moves the pointer to the button's position first, so under, tracking and the cursor are
  // current.
  DeliverMouseMove(screen);
  PointerState& s = Pointer();
  const WPARAM flag = button == MouseButton::Left ? MK_LBUTTON : MK_RBUTTON;
  // The button bits change before posting, so a down message includes its own button and an up
  // message does not.
  if (down) s.buttons |= flag;
  else s.buttons &= ~flag;
  if (s.nonClientGrab) {
    // During a grab only the left release is delivered, and it ends the grab. Other button events
    // are dropped.
    if (button == MouseButton::Left && !down)
      DeliverNonClientButton(s, s.nonClientGrab, RawHitOf(s.nonClientGrab, screen), button, down, screen);
    return;
  }
  HWND target = s.capture ? s.capture : s.under;
  if (!target) return;
  if (!s.capture) {
    // Without capture, a button event over a top-level window's non-client part goes as a
    // non-client message.
    if (const LRESULT hit = HitOf(target, screen); hit != HTCLIENT) {
      DeliverNonClientButton(s, target, hit, button, down, screen);
      return;
    }
  }
  if (down) {
    // A client press activates the top-level window that contains the target.
    HWND top = TopLevelOf(target);
    if (top && top != GetActiveWindow()) SetActiveWindow(top);
  }
  UINT message =
      button == MouseButton::Left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  PostMessageA(target, message, s.buttons, ClientPoint(target, screen));
}

void DeliverMouseLeftScreen() {
  PointerState& s = Pointer();
  s.onScreen = false;
  s.under = nullptr;
  // Leaving the screen ends tracking and posts any requested leave.
  if (s.tracking.window) Leave(s.tracking);
}

}  // namespace win::user

namespace win {

using namespace user;

HWND SetCapture(HWND window) {
  if (!IsWindow(window)) return nullptr;
  // Returns the previous capture. An invalid window leaves capture unchanged and returns nullptr.
  return std::exchange(Pointer().capture, window);
}

BOOL ReleaseCapture() {
  // Clears capture whichever window holds it.
  Pointer().capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return Pointer().capture; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PointerState& s = Pointer();
  Tracking& t = s.tracking;
  // Cancelling always succeeds. It removes only the named flags, and only when the named window is
  // the one tracked.
  if (track->dwFlags & TME_CANCEL) {
    if (t.window == track->hwndTrack) t.flags &= ~(track->dwFlags & (TME_HOVER | TME_LEAVE));
    return TRUE;
  }
  if (!IsWindow(track->hwndTrack)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A request for another window replaces the current one, posting its pending leave first.
  if (t.window && t.window != track->hwndTrack) Leave(t);
  // Asking for a leave notice while the pointer is elsewhere gives it at once.
  if ((track->dwFlags & TME_LEAVE) && s.under != track->hwndTrack) {
    // Nothing is recorded in this case, so a hover asked for in the same call is dropped.
    PostMessageA(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  t.window = track->hwndTrack;
  // Flags add to any still pending for the same window.
  t.flags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
  if (track->dwFlags & TME_HOVER) {
    t.hoverMs = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : track->dwHoverTime;
    t.hoverSince = GetTickCount64();
    // The hover wait starts from the pointer's current position and time.
    t.hoverAt = s.position;
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  PointerState& s = Pointer();
  HCURSOR previous = std::exchange(s.cursor, cursor);
  // The display is told only on a real change, and only if it installed a callback.
  if (previous != cursor && Display().cursorChanged) Display().cursorChanged(cursor);
  return previous;
}

HCURSOR GetCursor() { return Pointer().cursor; }

// Gives the last position delivered: (-1,-1) before any move, and the last one seen after the
// pointer leaves the screen.
BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Pointer().position;
  return TRUE;
}

HWND WindowFromPoint(POINT point) { return WindowAt(point); }

}  // namespace win
