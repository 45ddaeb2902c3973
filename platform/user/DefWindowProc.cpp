// The default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = FindWindow(handle);
  if (!w) return 0;
  // DefaultNonClient answers the messages it claims, such as caption and frame messages. Only
  // unclaimed messages reach the switch.
  if (LRESULT result = 0; DefaultNonClient(handle, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The creation title becomes the window text.
      if (create && create->lpszName) w->text = create->lpszName;
      return TRUE;
    }
    case WM_SETTEXT:
      // A null lParam clears the text. The change is reported so the new text can be shown.
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      NotifyWindowChanged(handle);
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      const int size = int(wParam);
      if (!buffer || size <= 0) return 0;
      // Same truncation as GetClassNameA: at most size - 1 characters, always terminated. The
      // count returned leaves out the terminator.
      const int n = std::min<int>(size - 1, int(w->text.size()));
      std::memcpy(buffer, w->text.data(), std::size_t(n));
      buffer[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_CLOSE: DestroyWindow(handle); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint empties the update region, so painting nothing still stops further WM_PAINT for
      // this window.
      BeginPaint(handle, &ps);
      EndPaint(handle, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return EraseWithClassBrush(*w, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
      // The window being activated takes the keyboard focus.
      if (LOWORD(wParam) != 0 && !IsIconic(handle)) SetFocus(handle);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) {
        // Alt+F4 in a child climbs parent links to the first window without WS_CHILD. That window
        // is asked to close through SC_CLOSE.
        HWND top = handle;
        while (GetWindowLongPtrA(top, GWL_STYLE) & WS_CHILD) top = GetParent(top);
        SendMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_SETCURSOR: {
      // A child asks its parent first, as on the platform.
      if (w->Child() && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The hit-test code is the low word of lParam. HTCLIENT uses the class cursor if there is
      // one; a non-client part uses the arrow.
      const WORD hit = LOWORD(ULONG_PTR(lParam));
      if (hit == HTCLIENT && w->cursor) {
        SetCursor(w->cursor);
        return TRUE;
      }
      if (hit != HTCLIENT && hit != HTNOWHERE) {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));  // the frame and caption show the arrow
        return TRUE;
      }
      // Client area with no class cursor, or HTNOWHERE: the cursor is left unchanged.
      return FALSE;
    }
    // 1 is MA_ACTIVATE, so a click activates the window.
    case WM_MOUSEACTIVATE: return 1;
    default: return 0;
  }
}

}  // namespace win
