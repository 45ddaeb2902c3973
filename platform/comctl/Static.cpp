// "Static": text in the window's font and colours.
#include "platform/comctl/ControlState.h"

namespace win::comctl {

namespace {

struct StaticState {
  HFONT font = nullptr;
};

// Maps the static's alignment type to DrawText flags. Every type except SS_LEFTNOWORDWRAP wraps
// words, and any type not listed draws as left-aligned wrapped text.
UINT FormatOf(DWORD style) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format = DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format = DT_RIGHT | DT_WORDBREAK; break;
    case SS_LEFTNOWORDWRAP: format = DT_SINGLELINE; break;
    default: format = DT_WORDBREAK; break;
  }
  // SS_CENTERIMAGE turns any type into one vertically centred line: SS_CENTER | SS_CENTERIMAGE
  // gives DT_CENTER | DT_SINGLELINE | DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

// The parent chooses the colours through WM_CTLCOLORSTATIC, as on the
// platform; it gets the button face when it does not answer.
HBRUSH Colours(HWND window, HDC dc) {
  // The default colours go into the DC before the parent is asked, so a parent that handles
  // WM_CTLCOLORSTATIC can change either one, and a parent that does not leaves these in place.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(window), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(window)));
  return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, Colours(window, dc));
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, FontOrDefault(StateOf<StaticState>(window)->font));
  char text[4096];
  // Text beyond what fits the 4096-byte buffer is not drawn; n is the copied length, so DrawText
  // is given the length rather than relying on the terminator.
  const int n = GetWindowTextA(window, text, sizeof text);
  DrawTextA(dc, text, n, &client, FormatOf(DWORD(GetWindowLongPtrA(window, GWL_STYLE))));
  EndPaint(window, &ps);
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ManageState<StaticState>(window, message);
  switch (message) {
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: Paint(window); return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      // The default procedure stores the text first, so the repaint this queues shows the new
      // caption.
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_SETFONT:
      StateOf<StaticState>(window)->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam is the redraw flag; without it the new font shows only at the next
      // paint.
      if (LOWORD(ULONG_PTR(lParam))) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(StateOf<StaticState>(window)->font);
    case WM_NCHITTEST:
      // Without SS_NOTIFY the pointer goes through to the window below.
      return (GetWindowLongPtrA(window, GWL_STYLE) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONUP:
      // The notice packs the control ID into the low word of wParam and STN_CLICKED into the high
      // word.
      SendMessageA(GetParent(window), WM_COMMAND, WPARAM(MAKELPARAM(GetDlgCtrlID(window), STN_CLICKED)),
                   LPARAM(window));
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterStatic() { RegisterControlClass("Static", StaticProc, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace win::comctl
