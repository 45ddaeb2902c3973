/*
 * Paints a window's caption bar in a raised classic style: DrawCaption fills the bar, draws the
 * small icon, then each caption button's face and glyph, and last the title, cut with an ellipsis
 * before the leftmost button. The layout comes from user::FrameOf, CaptionIconRect and
 * CaptionButtonsOf, and the pressed look comes from the window's press state. Fill creates and
 * deletes a solid brush on every call, so no brush outlives a single draw.
 */
#include "platform/display/Caption.h"

#include <algorithm>

namespace win::display {

namespace {

constexpr COLORREF kInactiveCaption = RGB(191, 205, 219);
constexpr COLORREF kButtonFace = RGB(212, 208, 200);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDark = RGB(64, 64, 64);
constexpr COLORREF kGlyph = RGB(0, 0, 0);

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A raised button, sunken while pressed.
void DrawButtonFace(HDC dc, const RECT& r, bool pressed) {
  Fill(dc, r, kButtonFace);
  // Outer edges are light at the top-left and dark at the bottom-right, swapped while pressed; the
  // inner shadow line is drawn only when the button is raised.
  const COLORREF topLeft = pressed ? kDark : kLight, bottomRight = pressed ? kLight : kDark;
  Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
  Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
  Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
  Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  if (!pressed) {
    Fill(dc, RECT{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, kShadow);
    Fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, kShadow);
  }
}

// The glyph in an 8 × 7 box centred on the button, one pixel lower and to
// the right while pressed.
void DrawGlyph(HDC dc, const RECT& r, LRESULT hit, bool pressed) {
  const int shift = pressed ? 1 : 0;
  // For example, a button spanning x 100 to 116 puts the glyph's left edge at 104, or at 105 while
  // pressed.
  const int left = (r.left + r.right) / 2 - 4 + shift, top = (r.top + r.bottom) / 2 - 4 + shift;
  switch (hit) {
    case HTCLOSE:
      for (int i = 0; i < 7; ++i) {
        // Two crossing diagonals, each 2 pixels wide, with one row per step for seven rows.
        Fill(dc, RECT{left + i, top + i, left + i + 2, top + i + 1}, kGlyph);
        Fill(dc, RECT{left + 6 - i, top + i, left + 8 - i, top + i + 1}, kGlyph);
      }
      break;
    case HTMINBUTTON: Fill(dc, RECT{left + 1, top + 5, left + 7, top + 7}, kGlyph); break;
    case HTMAXBUTTON:
      // A top bar 2 rows thick, with 1-pixel sides and bottom.
      Fill(dc, RECT{left, top, left + 9, top + 2}, kGlyph);
      Fill(dc, RECT{left, top, left + 1, top + 8}, kGlyph);
      Fill(dc, RECT{left + 8, top, left + 9, top + 8}, kGlyph);
      Fill(dc, RECT{left, top + 7, left + 9, top + 8}, kGlyph);
      break;
    default: break;
  }
}

}  // namespace

void DrawCaption(HDC dc, const user::Window& window, int width) {
  const RECT frame = user::FrameOf(window.style, window.exStyle, false);
  const bool active = GetActiveWindow() == window.handle;
  // The bar's top is inset by the frame's left thickness, and the bar runs down to the frame's top
  // edge, where the area below the caption begins.
  const RECT bar{frame.left, frame.left, width - frame.right, frame.top};
  Fill(dc, bar, active ? GetSysColor(COLOR_ACTIVECAPTION) : kInactiveCaption);

  const RECT icon = user::CaptionIconRect(window);
  if (!IsRectEmpty(&icon))
    DrawIconEx(dc, icon.left, icon.top, user::WindowIcon(window), icon.right - icon.left, icon.bottom - icon.top, 0,
               nullptr, DI_NORMAL);

  const std::vector<user::CaptionButton> buttons = user::CaptionButtonsOf(window);
  int textRight = bar.right - 6;
  for (const user::CaptionButton& button : buttons) {
    // A button is drawn pressed only while it is the one held and the pointer is still over it.
    const bool pressed = window.press.hit == button.hit && window.press.over;
    DrawButtonFace(dc, button.rect, pressed);
    DrawGlyph(dc, button.rect, button.hit, pressed);
    // The title ends 4 pixels before the leftmost button: with the bar ending at 300 and buttons
    // starting at 250 and 232, textRight is 228.
    textRight = std::min<int>(textRight, button.rect.left - 4);
  }

  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT text{IsRectEmpty(&icon) ? bar.left + 6 : icon.right + 4, bar.top, textRight, bar.bottom};
  DrawTextA(dc, window.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace win::display
