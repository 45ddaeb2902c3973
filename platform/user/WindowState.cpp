// Visibility, enabling and activation of windows, and the relations between
// them (parent, owner, dialog items).
#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

// Any hidden window up the parent chain makes the answer FALSE; the chain ends at a top-level
// window, whose parent is null. The final lookup gives FALSE for an unknown handle, for which the
// loop never runs.
BOOL IsWindowVisible(HWND handle) {
  for (auto w = FindWindow(handle); w; w = FindWindow(w->parent))
    if (!w->Visible()) return FALSE;
  return FindWindow(handle) != nullptr;
}

BOOL IsWindowEnabled(HWND handle) {
  auto w = FindWindow(handle);
  return w && !(w->style & WS_DISABLED);
}

// Returns the previous disabled state. WM_ENABLE is sent only on a real change: a disabled window
// (TRUE) being enabled (TRUE) matches and hears it, while enabling an enabled one does not.
BOOL EnableWindow(HWND handle, BOOL enable) {
  auto w = LiveWindow(handle);
  if (!w) return FALSE;
  const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  if (wasDisabled == (enable ? TRUE : FALSE)) SendMessageA(handle, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

HWND GetParent(HWND handle) {
  auto w = LiveWindow(handle);
  if (!w) return nullptr;
  // A top-level window answers with its owner.
  return w->Child() ? w->parent : w->owner;
}

// Only the parent chain counts, not owners, and a window is not its own child.
BOOL IsChild(HWND parent, HWND handle) {
  for (auto w = FindWindow(handle); w && w->Child(); w = FindWindow(w->parent))
    if (w->parent == parent) return TRUE;
  return FALSE;
}

HWND GetDlgItem(HWND dialog, int id) {
  auto w = LiveWindow(dialog);
  if (!w) return nullptr;
  // Only direct children are searched, top of the z-order first, so the first child with the id
  // wins.
  for (HWND c : w->children)
    if (auto child = FindWindow(c); child && child->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND handle) {
  auto w = LiveWindow(handle);
  // 0 for a top-level window or an invalid handle.
  return w && w->Child() ? int(w->id) : 0;
}

// Top-level windows only, top first. The class compares without case, the title exactly, and a
// null argument matches any window.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  for (HWND h : TopLevelWindows()) {
    auto w = FindWindow(h);
    if (!w) continue;
    if (className && Lower(w->windowClass->name) != Lower(className)) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return nullptr;
}

HWND GetActiveWindow() { return ActiveWindow(); }
HWND GetForegroundWindow() { return ActiveWindow(); }
// No desktop window exists; null stands for it.
HWND GetDesktopWindow() { return nullptr; }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // A copy: the procedure may destroy windows as it goes.
  for (HWND window : TopLevelWindows())
    if (IsWindow(window) && !proc(window, lParam)) return FALSE;
  return TRUE;
}

HWND SetActiveWindow(HWND handle) {
  auto w = FindWindow(handle);
  HWND previous = ActiveWindow();
  // Unknown handles, children and the window already active change nothing and return the current
  // active window.
  if (!w || w->Child() || previous == handle) return previous;
  // The new active window is stored before the messages, so both handlers already see it. The old
  // window hears wParam 0 and the new one 1, each with the other's handle.
  ActiveWindow() = handle;
  if (IsWindow(previous)) SendMessageA(previous, WM_ACTIVATE, 0, LPARAM(handle));
  SendMessageA(handle, WM_ACTIVATE, 1, LPARAM(previous));
  return previous;
}

namespace user {

void ActivateNext(HWND leaving) {
  // Cleared first, so nothing is active when no window qualifies. The chosen window is set
  // directly, without WM_ACTIVATE.
  ActiveWindow() = nullptr;
  for (HWND h : TopLevelOrder())
    if (auto w = FindWindow(h);
        h != leaving && w && w->Visible() && !(w->style & WS_MINIMIZE) && !(w->exStyle & WS_EX_NOACTIVATE)) {
      ActiveWindow() = h;
      SetFocus(h);
      return;
    }
}

}  // namespace user

namespace {

// Minimising keeps the window visible, shows it iconified and gives the
// activation to another window; restoring brings it back and activates it.
BOOL Minimize(HWND handle, Window& w) {
  const BOOL wasVisible = w.Visible() ? TRUE : FALSE;
  // A second minimise changes nothing. A hidden window hears WM_SHOWWINDOW before it turns
  // visible.
  if (w.style & WS_MINIMIZE) return wasVisible;
  if (!wasVisible) SendMessageA(handle, WM_SHOWWINDOW, 1, 0);
  w.style |= WS_MINIMIZE | WS_VISIBLE;
  if (ActiveWindow() == handle) ActivateNext(handle);
  // The focus is dropped when it sits in the window or any of its descendants.
  if (GetFocus() == handle || IsChild(handle, GetFocus())) SetFocus(nullptr);
  NotifyWindowChanged(handle);
  return wasVisible;
}

}  // namespace

BOOL IsIconic(HWND handle) {
  auto w = FindWindow(handle);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND handle, int command) {
  auto w = LiveWindow(handle);
  if (!w) return FALSE;
  // Children cannot be minimised and answer FALSE unchanged.
  if (command == SW_MINIMIZE) return w->Child() ? FALSE : Minimize(handle, *w);
  const BOOL wasVisible = w->Visible() ? TRUE : FALSE;
  // Every command but SW_HIDE shows the window.
  const bool show = command != SW_HIDE;
  // A minimised window is already visible, so restoring it skips WM_SHOWWINDOW and only redraws.
  if (show && (w->style & WS_MINIMIZE)) {
    w->style &= ~WS_MINIMIZE;
    InvalidateRect(handle, nullptr, TRUE);
    NotifyWindowChanged(handle);
  }
  if (show != bool(wasVisible)) {
    // WM_SHOWWINDOW comes before the style changes, so the procedure still sees the old
    // visibility.
    SendMessageA(handle, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (show) w->style |= WS_VISIBLE;
    else w->style &= ~WS_VISIBLE;
    if (show) InvalidateRect(handle, nullptr, TRUE);
    if (w->Child()) InvalidateRect(w->parent, nullptr, TRUE);
    NotifyWindowChanged(handle);
  }
  // Showing activates again even when the window was already visible, unless a no-activate command
  // or WS_EX_NOACTIVATE forbids it.
  if (show && !w->Child() && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && !(w->exStyle & WS_EX_NOACTIVATE))
    SetActiveWindow(handle);
  // Hiding the active window leaves no window active; none takes its place.
  if (!show && ActiveWindow() == handle) ActiveWindow() = nullptr;
  return wasVisible;
}

}  // namespace win
