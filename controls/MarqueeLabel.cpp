/*
 * Takes over an existing window by subclassing it, so that every message reaches WindowProc first;
 * the handlers pass each message on to the replaced procedure through DefaultProc and then act on
 * it. The label's state lives in its fields: window_ and its timer kTimerId drive the scrolling
 * through Step, tracking_ and pressed_ drive hover pausing and link clicks, and font_,
 * fontSelection_ and the layers hold what painting uses. Setters change a field and then either
 * call Refresh, which with rebuild also releases the buffers, or restart the timer. The GDI+ token
 * and the link font are shared by every label in the process and are made once by ModuleStartup.
 */
#include "controls/MarqueeLabel.h"

#include <algorithm>
#include <memory>

#include "platform/comctl/CommCtrl.h"  // SS_NOTIFY
#include "platform/kernel/Thread.h"

namespace lumbrix {

namespace {

// Module state, for the whole process: GDI+ stays started and the link font
// is never deleted.
win::ULONG_PTR gdiplusToken = 0;
// Made by ModuleStartup and handed to any label whose SetLink asks for the link font, so every
// such label shares this one handle.
win::HFONT linkFont = nullptr;

// WM_GETFONT returns null when the window draws with the system font, so that case falls back to
// the stock DEFAULT_GUI_FONT and the result is never null.
win::HFONT FontOf(win::HWND window) {
  auto font = reinterpret_cast<win::HFONT>(win::SendMessageA(window, win::WM_GETFONT, 0, 0));
  return font ? font : static_cast<win::HFONT>(win::GetStockObject(win::DEFAULT_GUI_FONT));
}

// A link keeps no blanks or tabs at either end.
std::string TrimBlanks(const std::string& text) {
  // For "  a b\t", first is 2 and the last non-blank is 4, giving substr(2, 3) = "a b"; text made
  // only of blanks and tabs gives an empty string.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Each resource is made only while it is still unset, so later calls change nothing once both
// exist.
void MarqueeLabel::ModuleStartup() {
  if (gdiplusToken == 0) {
    win::GdiplusStartupInput input;
    win::GdiplusStartup(&gdiplusToken, &input, nullptr);
  }
  if (!linkFont) {
    win::LOGFONTA font{};
    // Copying the stock font's LOGFONT keeps the link font's face and size the same as the
    // default's, changing only the underline and the weight.
    win::GetObjectA(win::GetStockObject(win::DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfUnderline = 1;
    font.lfWeight = win::FW_NORMAL;
    linkFont = win::CreateFontIndirectA(&font);
  }
}

// Only the back colour gets a value here; the fore colour stays kUnsetColour until AttachWindow
// fills it in.
MarqueeLabel::MarqueeLabel() : backColor_(win::GetSysColor(win::COLOR_BTNFACE)) {}

MarqueeLabel::~MarqueeLabel() {
  // The timer is killed only while the window still exists; after WM_DESTROY, OnDestroy has
  // already killed it.
  if (win::IsWindow(window_)) win::KillTimer(window_, kTimerId);
  Unsubclass();
  ReleaseBuffers();
}

// ---- Procedures and binding ------------------------------------------------

win::LRESULT MarqueeLabel::WindowProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  using namespace win;
  switch (message) {
    case WM_ERASEBKGND: return OnEraseBackground(window, message, wParam, lParam);
    case WM_PAINT: return OnPaint(window, message, wParam, lParam);
    case WM_TIMER: return OnTimer(window, message, wParam, lParam);
    case WM_DESTROY: return OnDestroy(window, message, wParam, lParam);
    // The default procedure runs first so the window holds the new text before Refresh(true) lays
    // it out again.
    case WM_SETTEXT: {
      const LRESULT result = DefaultProc(window, message, wParam, lParam);
      Refresh(true);
      return result;
    }
    case WM_SETFONT: {
      // Forwarded first so that FontOf reads back the font the window has just taken.
      const LRESULT result = DefaultProc(window, message, wParam, lParam);
      font_ = FontOf(window);
      Refresh(true);
      return result;
    }
    case WM_MOUSEMOVE: return OnMouseMove(window, message, wParam, lParam);
    case WM_MOUSEHOVER: return OnMouseHover(window, message, wParam, lParam);
    case WM_MOUSELEAVE: return OnMouseLeave(window, message, wParam, lParam);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(window, message, wParam, lParam);
    case WM_LBUTTONUP: return OnLeftButtonUp(window, message, wParam, lParam);
    default: return DefaultProc(window, message, wParam, lParam);
  }
}

win::LRESULT MarqueeLabel::ParentWindowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                            win::LPARAM lParam) {
  // Only WM_DESTROY is handled here, and it removes the parent subclass; every other message
  // passes straight through.
  if (message == win::WM_DESTROY) return ParentOnDestroy(window, message, wParam, lParam);
  return ParentDefaultProc(window, message, wParam, lParam);
}

// Threads started by StartThread return 0 at once.
win::DWORD MarqueeLabel::ThreadRoutine(void*) { return 0; }

win::LRESULT MarqueeLabel::DefaultProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  return labelSubclass_.CallNext(window, message, wParam, lParam);
}

win::LRESULT MarqueeLabel::ParentDefaultProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                             win::LPARAM lParam) {
  return parentSubclass_.CallNext(window, message, wParam, lParam);
}

win::LRESULT MarqueeLabel::OnDestroy(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  // The timer is stopped before the subclass goes, and then WM_DESTROY still reaches the replaced
  // procedure.
  win::KillTimer(window_, kTimerId);
  return DetachAndForward(window, message, wParam, lParam);
}

win::LRESULT MarqueeLabel::DetachAndForward(win::HWND window, win::UINT message, win::WPARAM wParam,
                                            win::LPARAM lParam) {
  return labelSubclass_.RemoveAndCallNext(window, message, wParam, lParam);
}

// Always returns 0, whether or not a subclass was installed.
win::LRESULT MarqueeLabel::Unsubclass() {
  labelSubclass_.Remove();
  return 0;
}

win::LRESULT MarqueeLabel::ParentOnDestroy(win::HWND window, win::UINT message, win::WPARAM wParam,
                                           win::LPARAM lParam) {
  return parentSubclass_.RemoveAndCallNext(window, message, wParam, lParam);
}

bool MarqueeLabel::Subclass(win::HWND window) {
  // The lambda captures this, so the subclass has to be removed before the label is destroyed; the
  // destructor does that through Unsubclass.
  return labelSubclass_.Install(
      window, [this](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) { return WindowProc(w, m, wp, lp); });
}

bool MarqueeLabel::SubclassParent() {
  // The window comes from labelSubclass_, so this fails until Subclass has installed the label's
  // own procedure.
  const win::HWND label = labelSubclass_.Window();
  if (!win::IsWindow(label)) return false;
  const win::HWND parent = win::GetParent(label);
  if (!win::IsWindow(parent) || !win::IsChild(parent, label)) return false;
  parentSubclass_.Remove();  // a second call moves the handler to the top, never doubles it
  return parentSubclass_.Install(parent, [this](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
    return ParentWindowProc(w, m, wp, lp);
  });
}

win::HANDLE MarqueeLabel::StartThread(void* parameter) {
  struct Binding {
    MarqueeLabel* self;
    void* parameter;
  };
  // The binding goes on the heap because the thread may start after this call returns; if
  // CreateThread fails, the unique_ptr still owns it and frees it.
  auto binding = std::make_unique<Binding>(Binding{this, parameter});
  // A lambda with no captures converts to a plain function pointer, which is what CreateThread
  // takes.
  const auto routine = [](void* raw) -> win::DWORD {
    const std::unique_ptr<Binding> bound(static_cast<Binding*>(raw));
    return bound->self->ThreadRoutine(bound->parameter);
  };
  const win::HANDLE thread = win::CreateThread(nullptr, 0, routine, binding.get(), 0, nullptr);
  if (thread) static_cast<void>(binding.release());  // the thread owns it now
  return thread;
}

win::HWND MarqueeLabel::CreateControlWindow(win::DWORD exStyle, const char* className, const char* title,
                                            win::DWORD style, int x, int y, int width, int height, win::HWND parent,
                                            win::HMENU menu, win::HINSTANCE instance, void* param) {
  // A null instance means the executable's own module.
  if (!instance) instance = win::GetModuleHandleA(nullptr);
  win::HWND window =
      win::CreateWindowExA(exStyle, className, title, style, x, y, width, height, parent, menu, instance, param);
  if (!window) return nullptr;
  // Every window made here starts with the stock GUI font, whatever the class would otherwise use.
  win::SendMessageA(window, win::WM_SETFONT, win::WPARAM(win::GetStockObject(win::DEFAULT_GUI_FONT)), 0);
  return window;
}

// ---- Message handlers ------------------------------------------------------

win::LRESULT MarqueeLabel::OnTimer(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  // Only the label's own timer moves the text; any other timer ID is simply forwarded. FALSE skips
  // the erase so the repaint happens in one pass.
  if (wParam == kTimerId) {
    Step();
    win::InvalidateRect(window_, nullptr, win::FALSE);
  }
  return DefaultProc(window, message, wParam, lParam);
}

win::LRESULT MarqueeLabel::OnMouseMove(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const win::LRESULT result = DefaultProc(window, message, wParam, lParam);
  // Tracking is asked for once per entry into the window; tracking_ stays true until WM_MOUSELEAVE
  // clears it, so hover fires kHoverMs (50 ms) after the pointer rests.
  if (!tracking_) {
    win::TRACKMOUSEEVENT track{sizeof(win::TRACKMOUSEEVENT), win::TME_HOVER | win::TME_LEAVE, window, kHoverMs};
    tracking_ = win::TrackMouseEvent(&track) != win::FALSE;
  }
  return result;
}

win::LRESULT MarqueeLabel::OnMouseHover(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const win::LRESULT result = DefaultProc(window, message, wParam, lParam);
  // Paired with OnMouseLeave, which restarts the timer, so with pauseOnHover_ the text stops only
  // while the pointer is over the window.
  if (pauseOnHover_) StopTimer();
  return result;
}

win::LRESULT MarqueeLabel::OnMouseLeave(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  tracking_ = false;
  // Clearing pressed_ here means that pressing, leaving and coming back before releasing opens no
  // link.
  pressed_ = false;
  const win::LRESULT result = DefaultProc(window, message, wParam, lParam);
  if (pauseOnHover_) StartTimer();
  return result;
}

win::LRESULT MarqueeLabel::OnLeftButtonDown(win::HWND window, win::UINT message, win::WPARAM wParam,
                                            win::LPARAM lParam) {
  const win::LRESULT result = DefaultProc(window, message, wParam, lParam);
  pressed_ = true;
  return result;
}

win::LRESULT MarqueeLabel::OnLeftButtonUp(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  const win::LRESULT result = DefaultProc(window, message, wParam, lParam);
  // The link opens only when the press and the release both happen in the window with no leave
  // between them, and only when the link is not empty.
  if (pressed_ && !link_.empty()) win::ShellExecuteA(window_, "Open", link_.c_str(), "", "", win::SW_SHOW);
  pressed_ = false;
  return result;
}

win::LRESULT MarqueeLabel::OnEraseBackground(win::HWND, win::UINT, win::WPARAM wParam, win::LPARAM) {
  // The label paints into the erase DC itself and returns 1, so the default erase never paints
  // over it.
  Paint(reinterpret_cast<win::HDC>(wParam));
  return 1;
}

win::LRESULT MarqueeLabel::OnPaint(win::HWND window, win::UINT, win::WPARAM, win::LPARAM) {
  win::PAINTSTRUCT ps;
  win::HDC dc = win::BeginPaint(window, &ps);
  Paint(dc);
  win::EndPaint(window, &ps);
  return 0;
}

// ---- Attaching and settings ------------------------------------------------

bool MarqueeLabel::Create(win::HWND parent, int x, int y, int width, int height, bool continuous, int direction) {
  // A label that already holds a live window reports success without making a second one.
  if (win::IsWindow(window_)) return true;
  if (!win::IsWindow(parent)) return false;
  // SS_NOTIFY lets the static control receive the mouse messages that hover and link clicks need;
  // WS_VISIBLE is left out, so ShowWindow follows the attach.
  const win::DWORD style = win::WS_CHILD | win::WS_CLIPCHILDREN | win::WS_CLIPSIBLINGS | win::SS_NOTIFY;
  win::HWND window =
      CreateControlWindow(0, "Static", "", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
  if (!window) return false;
  AttachWindow(window, direction, continuous);
  win::ShowWindow(window, win::SW_SHOW);
  return true;
}

bool MarqueeLabel::Attach(win::HWND window, bool continuous, int direction) {
  // Fails while a live window is already attached or when the target is not a window.
  if (win::IsWindow(window_) || !win::IsWindow(window)) return false;
  AttachWindow(window, direction, continuous);
  win::InvalidateRect(window, nullptr, win::TRUE);
  return true;
}

void MarqueeLabel::AttachWindow(win::HWND window, int direction, bool continuous) {
  window_ = window;
  // A fore colour set before attaching survives; only an unset one takes the system window-text
  // colour.
  if (foreColor_ == kUnsetColour) foreColor_ = win::GetSysColor(win::COLOR_WINDOWTEXT);
  font_ = FontOf(window);
  direction_ = marquee::ValidDirection(direction);
  tracking_ = false;
  continuous_ = continuous;
  textRect_ = win::RECT{};
  Subclass(window);
  // Drops any front layer from an earlier window so that painting makes one sized for this window;
  // the timer starts last because StartTimer needs window_.
  frontLayer_.Release();
  win::InvalidateRect(window, nullptr, win::TRUE);
  StartTimer();
}

void MarqueeLabel::SetForeColor(win::COLORREF colour) {
  foreColor_ = colour;
  Refresh(false);
}

void MarqueeLabel::SetBackColor(win::COLORREF colour) {
  backColor_ = colour;
  Refresh(false);
}

bool MarqueeLabel::SetBackgroundImage(std::span<const std::uint8_t> bytes, int mode) {
  // The mode is stored even when the bytes fail to load; the return value reports whether an image
  // is now loaded.
  imageMode_ = mode;
  backgroundImage_.LoadFromBytes(bytes);
  Refresh(true);
  return backgroundImage_.IsLoaded();
}

void MarqueeLabel::SetDirection(int direction) {
  direction_ = marquee::ValidDirection(direction);
  Refresh(true);
}

void MarqueeLabel::SetInterval(int milliseconds) {
  // Values below 1 become 0, which StartTimer treats as stopped; for example -5 gives 0 and the
  // timer is killed and not set again.
  interval_ = milliseconds < 1 ? 0 : milliseconds;
  StartTimer();
}

void MarqueeLabel::SetContinuous(bool continuous) {
  continuous_ = continuous;
  Refresh(false);
}

void MarqueeLabel::SetAlignment(int horizontal, int vertical) {
  horizontalAlignment_ = horizontal;
  verticalAlignment_ = vertical;
  Refresh(true);
}

void MarqueeLabel::SetHorizontalAlignment(int value) {
  horizontalAlignment_ = value;
  Refresh(true);
}

void MarqueeLabel::SetVerticalAlignment(int value) {
  verticalAlignment_ = value;
  Refresh(true);
}

void MarqueeLabel::SetPauseOnHover(bool pause) { pauseOnHover_ = pause; }

void MarqueeLabel::SetMargin(int pixels) {
  // Negative margins clamp to 0.
  margin_ = std::max(0, pixels);
  Refresh(true);
}

void MarqueeLabel::SetLink(const std::string& address, bool useLinkFont) {
  // A link made only of blanks becomes empty, which turns off opening it on click.
  link_ = TrimBlanks(address);
  if (!useLinkFont) return;
  // The old selection is restored before the link font goes into the front layer; with no layer
  // yet, font_ alone carries the link font until one exists.
  fontSelection_.reset();
  font_ = linkFont;
  if (!frontLayer_.Empty()) fontSelection_ = win::ScopedSelectObject(frontLayer_.Dc(), linkFont);
}

void MarqueeLabel::SetText(const std::string& text) {
  // Going through SetWindowTextA sends WM_SETTEXT, whose handler calls Refresh(true); before a
  // window is attached this does nothing.
  if (window_) win::SetWindowTextA(window_, text.c_str());
}

void MarqueeLabel::Refresh(bool rebuild) {
  if (rebuild) ReleaseBuffers();
  // FALSE leaves the background unerased, so painting happens in one pass.
  if (window_) win::InvalidateRect(window_, nullptr, win::FALSE);
}

void MarqueeLabel::StartTimer() {
  if (!window_) return;
  // The timer is killed first, so an interval of 0 leaves it stopped and any other value sets it
  // once with that period.
  win::KillTimer(window_, kTimerId);
  if (interval_ > 0) win::SetTimer(window_, kTimerId, win::UINT(interval_), nullptr);
}

void MarqueeLabel::StopTimer() {
  if (window_) win::KillTimer(window_, kTimerId);
}

}  // namespace lumbrix
