// The keyboard: the focus window, key messages as a display delivers them,
// and the characters TranslateMessage makes of them.
#include <map>
#include <utility>

#include "platform/user/UserInternal.h"

namespace win::user {

namespace {

struct KeyboardState {
  HWND focus = nullptr;
  std::map<WPARAM, char16_t> typed;  // what each key typed when last pressed
};

KeyboardState& Keyboard() {
  static KeyboardState state;
  return state;
}

// Repeat count 1; the previous-state and transition bits of a release.
LPARAM KeyData(bool down) { return down ? LPARAM(1) : LPARAM(1 | 0xC0000000u); }

}  // namespace

void ForgetWindowFocus(HWND window) {
  if (Keyboard().focus == window) Keyboard().focus = nullptr;
}

void DeliverKey(WPARAM virtualKey, bool down, bool alt, char16_t character) {
  KeyboardState& k = Keyboard();
  HWND target = IsWindow(k.focus) ? k.focus : GetActiveWindow();
  if (!target || !IsWindowEnabled(target)) return;
  if (down) k.typed[virtualKey] = character;
  const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  PostMessageA(target, message, virtualKey, KeyData(down));
}

}  // namespace win::user

namespace win {

using namespace user;

HWND SetFocus(HWND window) {
  KeyboardState& k = Keyboard();
  if (window && !IsWindow(window)) return nullptr;
  if (window == k.focus) return window;
  const HWND previous = std::exchange(k.focus, window);
  if (IsWindow(previous)) SendMessageA(previous, WM_KILLFOCUS, WPARAM(window), 0);
  if (window) SendMessageA(window, WM_SETFOCUS, WPARAM(previous), 0);
  return previous;
}

HWND GetFocus() { return IsWindow(Keyboard().focus) ? Keyboard().focus : nullptr; }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  auto typed = Keyboard().typed.find(msg->wParam);
  if (typed != Keyboard().typed.end() && typed->second != 0)
    PostMessageFirst(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, WPARAM(typed->second), msg->lParam);
  return TRUE;
}

}  // namespace win
