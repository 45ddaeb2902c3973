/*
 * Builds bitmaps of single windows and of the whole screen from each window's client surface.
 * ComposeWindowRows paints one horizontal band of a window. For a layered window it copies the
 * window's own picture unchanged; otherwise it paints the frame face and border, the caption, and,
 * through DrawClientTree, the client surface with its children, then marks the band opaque.
 * ComposeScreen fills the desktop and alpha-blends each visible, unminimised top-level window over
 * it, deleting each window picture after use; the other returned bitmaps belong to the caller.
 * RecomposeClientPart repaints one screen rectangle of an existing full-window picture.
 */
#include <algorithm>
#include <cstring>

#include "platform/display/Caption.h"
#include "platform/display/Display.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/user/WindowSystem.h"

namespace win::display {

namespace {

constexpr COLORREF kDesktop = RGB(58, 110, 165);
constexpr COLORREF kFrame = RGB(212, 208, 200);
constexpr COLORREF kBorder = RGB(100, 100, 100);

// Sets the alpha byte of each 32-bit pixel in part to 0xFF, so the per-pixel blend in
// ComposeScreen lets none of the desktop through. part is clipped to the bitmap first; a part
// wholly outside it changes nothing and marks nothing dirty.
void SetOpaque(HBITMAP bitmap, RECT part) {
  const gdi::PixelView view = gdi::PixelsOf(bitmap);
  const RECT all{0, 0, view.width, view.height};
  if (!IntersectRect(&part, &part, &all)) return;
  for (LONG y = part.top; y < part.bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(view.data + std::size_t(y) * view.stride);
    for (LONG x = part.left; x < part.right; ++x) row[x] |= 0xFF000000u;
  }
  gdi::MarkBitmapDirty(bitmap);
}

void Frame(HDC dc, const RECT& r, int width, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  for (const RECT& edge :
       {RECT{r.left, r.top, r.right, r.top + width}, RECT{r.left, r.bottom - width, r.right, r.bottom},
        RECT{r.left, r.top, r.left + width, r.bottom}, RECT{r.right - width, r.top, r.right, r.bottom}})
    FillRect(dc, &edge, brush);
  DeleteObject(brush);
}

// The caption (window rows 0 to the frame's top) onto `dc`, whose first row
// is window row `top`: drawn whole on a small picture of its own, then the
// rows the band holds copied.
void DrawCaptionRows(HDC dc, const user::Window& window, int width, int top) {
  if (top == 0) return DrawCaption(dc, window, width);
  const RECT frame = user::FrameOf(window.style, window.exStyle, false);
  // The temporary picture holds window rows 0 to frame.top. With frame.top 22 and top 10, the band
  // takes its first 12 rows from it.
  HBITMAP caption = CreateCompatibleBitmap(nullptr, width, frame.top);
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(source, caption);
  BitBlt(source, 0, top, width, frame.top - top, dc, 0, 0, SRCCOPY);  // what is under the caption's own edges
  DrawCaption(source, window, width);
  BitBlt(dc, 0, 0, width, frame.top - top, source, 0, top, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
  DeleteObject(caption);
}

// Draws `window`'s client surface and its children onto `dc`, whose origin is
// `origin` on the screen, inside `clip` (screen coordinates).
void DrawClientTree(HDC dc, const user::Window& window, POINT origin, RECT clip) {
  const RECT client = user::ClientRectOnScreen(window);
  RECT visible;
  if (!IntersectRect(&visible, &client, &clip)) return;
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(source, window.surface);
  // Only the part of the client inside clip is copied: its place in dc is measured from origin,
  // and its source offset from the client's top-left corner.
  BitBlt(dc, visible.left - origin.x, visible.top - origin.y, visible.right - visible.left,
         visible.bottom - visible.top, source, visible.left - client.left, visible.top - client.top, SRCCOPY);
  SelectObject(source, previous);
  DeleteDC(source);
  // Children bottom first, so the top of the z-order is drawn last.
  for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
    auto child = user::FindWindow(*it);
    if (!child || !child->Visible()) continue;
    RECT outer{};
    GetWindowRect(*it, &outer);
    RECT shown;
    // A child wholly outside the parent's visible client area is skipped, together with its own
    // children.
    if (!IntersectRect(&shown, &outer, &visible)) continue;
    const RECT frame = user::FrameOf(child->style, child->exStyle, true);
    if (frame.left > 0) {
      // A bordered child's frame is clipped to the parent's visible client area, so it cannot
      // paint over the parent's frame.
      HRGN limit = CreateRectRgn(visible.left - origin.x, visible.top - origin.y, visible.right - origin.x,
                                 visible.bottom - origin.y);
      SelectClipRgn(dc, limit);
      RECT local = outer;
      OffsetRect(&local, -origin.x, -origin.y);
      Frame(dc, local, frame.left, kBorder);
      SelectClipRgn(dc, nullptr);
      DeleteObject(limit);
    }
    // The child's clip is the parent's visible area, so nested windows are cut at every ancestor's
    // client edge.
    DrawClientTree(dc, *child, origin, visible);
  }
}

}  // namespace

HBITMAP ComposeWindow(HWND handle) {
  auto window = user::FindWindow(handle);
  // A zero-height window still yields a one-row picture.
  return window ? ComposeWindowRows(handle, 0, std::max<LONG>(1, window->rect.bottom - window->rect.top)) : nullptr;
}

HBITMAP ComposeWindowRows(HWND handle, int top, int rows) {
  auto window = user::FindWindow(handle);
  if (!window || rows <= 0) return nullptr;
  const int width = std::max<LONG>(1, window->rect.right - window->rect.left);
  const int height = std::max<LONG>(1, window->rect.bottom - window->rect.top);
  HBITMAP picture = CreateCompatibleBitmap(nullptr, width, rows);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, picture);
  if (window->layeredContentSet && window->layeredContent) {
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, window->layeredContent);
    // Layered content is copied unchanged, alpha included, with no frame or caption added.
    BitBlt(dc, 0, 0, width, rows, source, 0, top, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
  } else {
    // The whole window's rectangle, placed so that row `top` is the band's first.
    const RECT all{0, -top, width, height - top};
    HBRUSH face = CreateSolidBrush(kFrame);
    FillRect(dc, &all, face);
    DeleteObject(face);
    const RECT frame = user::FrameOf(window->style, window->exStyle, false);
    // The border is one pixel whatever the frame's thickness; the rest of the frame is the face
    // fill.
    if (frame.left > 0) Frame(dc, all, 1, kBorder);
    // The caption is drawn only when both WS_CAPTION bits are set and the band begins above the
    // caption's bottom edge.
    if ((window->style & WS_CAPTION) == WS_CAPTION && top < frame.top) DrawCaptionRows(dc, *window, width, top);
    // band and origin are the screen coordinates of the band's first row, so DrawClientTree draws
    // only the client rows that this band holds.
    const RECT band{window->rect.left, window->rect.top + top, window->rect.right, window->rect.top + top + rows};
    DrawClientTree(dc, *window, POINT{window->rect.left, window->rect.top + top}, band);
    SetOpaque(picture, RECT{0, 0, width, rows});
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return picture;
}

void RecomposeClientPart(HWND handle, HBITMAP picture, RECT screenPart) {
  auto window = user::FindWindow(handle);
  if (!window || !picture) return;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, picture);
  // The picture's row 0 is taken to be the window's top row, as ComposeWindow produces it.
  const POINT origin{window->rect.left, window->rect.top};
  DrawClientTree(dc, *window, origin, screenPart);
  SelectObject(dc, previous);
  DeleteDC(dc);
  OffsetRect(&screenPart, -origin.x, -origin.y);
  SetOpaque(picture, screenPart);
}

HBITMAP ComposeScreen() {
  const SIZE size = user::ScreenSize();
  HBITMAP screen = CreateCompatibleBitmap(nullptr, size.cx, size.cy);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, screen);
  RECT all{0, 0, size.cx, size.cy};
  HBRUSH desktop = CreateSolidBrush(kDesktop);
  FillRect(dc, &all, desktop);
  DeleteObject(desktop);
  SetOpaque(screen, all);
  const std::vector<HWND> order = user::TopLevelWindows();
  // Walked from the back, as children are in DrawClientTree, so the list's first window is drawn
  // last and ends on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    auto window = user::FindWindow(*it);
    if (!window || !window->Visible() || (window->style & WS_MINIMIZE)) continue;
    HBITMAP picture = ComposeWindow(*it);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, picture);
    const RECT& r = window->rect;
    // A constant alpha of 255 with AC_SRC_ALPHA blends by each pixel's own alpha, which is opaque
    // except where layered content holds other values.
    GdiAlphaBlend(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, r.right - r.left,
                  r.bottom - r.top, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return screen;
}

}  // namespace win::display
