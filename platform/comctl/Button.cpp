// "Button": a push button that reports its click to its parent.
#include "platform/comctl/ControlState.h"
#include "platform/gdi/GdiHandles.h"

namespace win::comctl {

namespace {

// Made at WM_NCCREATE through ManageState; pressed is true only between a press on the button and
// its release.
struct ButtonState {
  HFONT font = nullptr;
  bool pressed = false;
};

void Notify(HWND window) {
  // The control ID goes in the low word and BN_CLICKED in the high word, as MAKELPARAM packs them.
  SendMessageA(GetParent(window), WM_COMMAND, WPARAM(MAKELPARAM(GetDlgCtrlID(window), BN_CLICKED)), LPARAM(window));
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  const bool pressed = StateOf<ButtonState>(window)->pressed;
  SelectObject(dc, GetStockObject(NULL_PEN));
  // A pressed button is filled in the shadow colour.
  FillRect(dc, &r, GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  {
    const UniqueHpen border(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)));
    const ScopedSelectObject borderPen(dc, border.get());
    // The null brush keeps Rectangle from filling over the face just drawn.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  PrepareText(dc, StateOf<ButtonState>(window)->font, GetSysColor(COLOR_BTNTEXT));
  char text[256];
  // Text longer than 255 characters is cut.
  const int n = GetWindowTextA(window, text, sizeof text);
  DrawTextA(dc, text, n, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  EndPaint(window, &ps);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ManageState<ButtonState>(window, message);
  ButtonState* state = StateOf<ButtonState>(window);
  switch (message) {
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(window); return 0;
    case WM_SETFONT: state->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      // TRUE erases as well, so the old text does not stay behind the new one.
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    case WM_LBUTTONDOWN:
      state->pressed = true;
      // Capture sends the matching WM_LBUTTONUP here even when the mouse is released outside the
      // button.
      SetCapture(window);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP: {
      // A release with no press on this button, or one outside it, sends no click.
      const bool wasPressed = state->pressed;
      state->pressed = false;
      ReleaseCapture();
      InvalidateRect(window, nullptr, FALSE);
      RECT r;
      GetClientRect(window, &r);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (wasPressed && PtInRect(&r, p)) Notify(window);  // released over the button
      return 0;
    }
    // Notifies at once, with no press, capture or repaint.
    case BM_CLICK: Notify(window); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterButton() { RegisterControlClass("Button", ButtonProc, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace win::comctl
