// Dialogs: the keys a dialog handles itself, the default dialog procedure,
// and the end of a modal dialog.
#include "platform/user/UserInternal.h"

namespace win {

using namespace user;

BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
  if (msg->message != WM_KEYDOWN) return FALSE;
  // Escape cancels; Enter presses the default button, OK.
  const int command = msg->wParam == VK_ESCAPE ? IDCANCEL : msg->wParam == VK_RETURN ? IDOK : 0;
  if (!command) return FALSE;
  SendMessageA(dialog, WM_COMMAND, WPARAM(command), LPARAM(GetDlgItem(dialog, command)));
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // Closing a dialog is cancelling it.
    SendMessageA(dialog, WM_COMMAND, WPARAM(IDCANCEL), LPARAM(GetDlgItem(dialog, IDCANCEL)));
    return 0;
  }
  return DefWindowProcA(dialog, message, wParam, lParam);
}

BOOL EndDialog(HWND dialog, INT_PTR) {
  auto w = LiveWindow(dialog);
  if (!w) return FALSE;
  w->dialogEnded = true;
  ShowWindow(dialog, SW_HIDE);
  PostMessageA(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

}  // namespace win
