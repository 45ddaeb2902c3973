// The X11 display: each visible top-level window is an X window of its
// outer size, showing the composed picture with the caption the window
// system draws (so it can be moved and closed with or without a window
// manager). The window carries its title in UTF-8, a class, the icon, a
// position hint, and its owner as the window it is transient for; the
// pointer's motion, buttons and leaving become mouse messages, keys become
// key messages for the focus, the window's cursor becomes the X cursor, and
// the window manager's close (WM_DELETE_WINDOW) sends WM_CLOSE. Minimising
// iconifies the X window. Layered windows use a 32-bit visual where the
// server has one.
// Our headers before Xlib's, whose macros (None, Bool, Status) would
// otherwise meet their names.
#include "platform/display/X11Display.h"
#include "platform/display/Display.h"
#include "platform/display/X11Keys.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/Cursors.h"
#include "platform/user/WindowSystem.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <errno.h>
#include <poll.h>

#include <cstdio>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace win::display::x11 {

namespace {

struct Shown {
  ::Window window = 0;
  RECT rect{};
  std::string title;
  bool mapped = false;
  bool iconic = false;
  bool layered = false;
  // What the X window was last given, kept so that a repaint of a control
  // is composed and sent alone, not the whole window again.
  UniqueHbitmap picture;
};

struct X11 {
  Display* display = nullptr;
  int screen = 0;
  Atom deleteWindow = 0, netWmName = 0, utf8String = 0, motifHints = 0, netWmIcon = 0, netWmType = 0,
       netWmTypeDialog = 0, netWmTypeNormal = 0;
  XVisualInfo argb{};
  bool haveArgb = false;
  Colormap argbColormap = 0;
  Cursor arrow = 0, hand = 0;
  // Keys already held when a window took the keyboard: their repeats are
  // not presses meant for it, and they are ignored until released.
  std::set<unsigned> staleKeys;
  std::map<HWND, Shown> shown;
  std::set<HWND> dirty;            // to present whole
  std::map<HWND, RECT> repainted;  // to present in part: the screen rectangle whose client areas were drawn
  HWND underPointer = nullptr;
};

X11& State() {
  static X11 x;
  return x;
}

HWND TopLevelOf(HWND handle) {
  auto w = user::FindWindow(handle);
  while (w && w->Child()) w = user::FindWindow(w->parent);
  return w ? w->handle : handle;
}

HWND WindowOfX(::Window xw) {
  for (const auto& [hwnd, s] : State().shown)
    if (s.window == xw) return hwnd;
  return nullptr;
}

void SetTitle(X11& x, Shown& s, const std::string& ansi) {
  const std::string utf8 = Utf8FromAnsi(ansi);
  XStoreName(x.display, s.window, utf8.c_str());
  XChangeProperty(x.display, s.window, x.netWmName, x.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
  s.title = ansi;
}

// The application icon as _NET_WM_ICON: width, height, then ARGB pixels,
// each a long as Xlib passes 32-bit properties.
void SetIcon(X11& x, ::Window xw, HICON icon) {
  const user::IconImage image = user::IconPixels(icon);
  if (image.argb.empty()) return;
  std::vector<long> data{long(image.width), long(image.height)};
  for (std::uint32_t pixel : image.argb) data.push_back(long(pixel));
  XChangeProperty(x.display, xw, x.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
}

::Window EnsureCreated(X11& x, HWND hwnd);

// What a window manager reads of a captioned window: that it takes the
// keyboard, its class, its icon, its kind, and its owner.
void Describe(X11& x, ::Window xw, const user::Window& w) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(x.display, xw, &hints);
  std::string name = program_invocation_short_name, className = "Lumbrix";
  XClassHint classHint{name.data(), className.data()};
  XSetClassHint(x.display, xw, &classHint);
  if (HICON icon = user::WindowIcon(w)) SetIcon(x, xw, icon);
  ::Window owner = w.owner && user::FindWindow(w.owner) ? EnsureCreated(x, w.owner) : 0;
  if (owner) XSetTransientForHint(x.display, xw, owner);
  const Atom type = owner ? x.netWmTypeDialog : x.netWmTypeNormal;
  XChangeProperty(x.display, xw, x.netWmType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&type), 1);
}

Shown Create(X11& x, const user::Window& w) {
  Shown s;
  s.rect = w.rect;
  s.layered = (w.exStyle & WS_EX_LAYERED) && x.haveArgb;
  XSetWindowAttributes attributes{};
  unsigned long mask = CWEventMask | CWBackPixel | CWBorderPixel;
  attributes.event_mask = ExposureMask | PointerMotionMask | ButtonPressMask | ButtonReleaseMask | LeaveWindowMask |
                          StructureNotifyMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
  attributes.background_pixel = 0;
  attributes.border_pixel = 0;
  // Windows without a caption (tooltips, pop-ups, layered windows) are
  // placed exactly and left undecorated, as the platform shows them.
  const bool popup = (w.style & WS_CAPTION) != WS_CAPTION;
  if (popup) {
    attributes.override_redirect = True;
    mask |= CWOverrideRedirect;
  }
  Visual* visual = DefaultVisual(x.display, x.screen);
  int depth = DefaultDepth(x.display, x.screen);
  if (s.layered) {
    visual = x.argb.visual;
    depth = x.argb.depth;
    attributes.colormap = x.argbColormap;
    mask |= CWColormap;
  }
  const int width = std::max<LONG>(1, w.rect.right - w.rect.left),
            height = std::max<LONG>(1, w.rect.bottom - w.rect.top);
  s.window = XCreateWindow(x.display, RootWindow(x.display, x.screen), w.rect.left, w.rect.top, unsigned(width),
                           unsigned(height), 0, depth, InputOutput, visual, mask, &attributes);
  XSetWMProtocols(x.display, s.window, &x.deleteWindow, 1);
  // Our own frame and caption are drawn into the picture: no decorations.
  const long hints[5] = {2, 0, 0, 0, 0};
  XChangeProperty(x.display, s.window, x.motifHints, x.motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XSizeHints size{};
  size.flags = PPosition | USPosition | PMinSize | PMaxSize;
  size.x = w.rect.left;
  size.y = w.rect.top;
  size.min_width = size.max_width = width;
  size.min_height = size.max_height = height;
  XSetWMNormalHints(x.display, s.window, &size);
  SetTitle(x, s, w.text);
  if (!popup) Describe(x, s.window, w);
  XDefineCursor(x.display, s.window, x.arrow);
  return s;
}

// The X window of a top-level window, made (not mapped) if it has none yet:
// an owner's window exists before the windows it owns name it.
::Window EnsureCreated(X11& x, HWND hwnd) {
  auto it = x.shown.find(hwnd);
  if (it != x.shown.end()) return it->second.window;
  auto w = user::FindWindow(hwnd);
  if (!w) return 0;
  return x.shown.emplace(hwnd, Create(x, *w)).first->second.window;
}

// Sends `part` (picture coordinates) of the window's picture to its X window.
void Send(X11& x, const Shown& s, RECT part) {
  const gdi::PixelView view = gdi::PixelsOf(s.picture.get());
  const RECT all{0, 0, view.width, view.height};
  if (!IntersectRect(&part, &part, &all)) return;
  Visual* visual = s.layered ? x.argb.visual : DefaultVisual(x.display, x.screen);
  const int depth = s.layered ? x.argb.depth : DefaultDepth(x.display, x.screen);
  XImage* image = XCreateImage(x.display, visual, unsigned(depth), ZPixmap, 0, reinterpret_cast<char*>(view.data),
                               unsigned(view.width), unsigned(view.height), 32, view.stride);
  if (!image) return;
  GC gc = XCreateGC(x.display, s.window, 0, nullptr);
  XPutImage(x.display, s.window, gc, image, part.left, part.top, part.left, part.top, unsigned(part.right - part.left),
            unsigned(part.bottom - part.top));
  XFreeGC(x.display, gc);
  image->data = nullptr;  // the pixels are the bitmap's
  XDestroyImage(image);
}

void Present(X11& x, HWND hwnd, Shown& s) {
  s.picture.reset(ComposeWindow(hwnd));
  if (s.picture) Send(x, s, RECT{0, 0, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()});
}

// Only client areas were drawn since the last present, inside `screenPart`.
void PresentPart(X11& x, HWND hwnd, Shown& s, RECT screenPart) {
  RecomposeClientPart(hwnd, s.picture.get(), screenPart);
  OffsetRect(&screenPart, -s.rect.left, -s.rect.top);
  Send(x, s, screenPart);
}

// Notes the keys held down now (a window is taking the keyboard).
void MarkHeldKeysStale(X11& x) {
  char keys[32];
  XQueryKeymap(x.display, keys);
  x.staleKeys.clear();
  for (unsigned code = 8; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) x.staleKeys.insert(code);
}

// Brings the X windows in line with the top-level windows that changed.
void Flush() {
  X11& x = State();
  const std::set<HWND> changed = std::exchange(x.dirty, {});
  for (const auto& [hwnd, part] : std::exchange(x.repainted, {})) {
    auto it = x.shown.find(hwnd);
    if (changed.count(hwnd) || it == x.shown.end() || !it->second.mapped || !it->second.picture) continue;
    if (auto w = user::FindWindow(hwnd); w && w->Visible() && it->second.rect == w->rect)
      PresentPart(x, hwnd, it->second, part);
  }
  for (HWND hwnd : changed) {
    auto w = user::FindWindow(hwnd);
    auto it = x.shown.find(hwnd);
    if (!w) {
      if (it != x.shown.end()) {
        XDestroyWindow(x.display, it->second.window);
        x.shown.erase(it);
      }
      continue;
    }
    if (!w->Visible()) {
      if (it != x.shown.end() && it->second.mapped) {
        XWithdrawWindow(x.display, it->second.window, x.screen);
        it->second.mapped = false;
        it->second.iconic = false;
      }
      continue;
    }
    EnsureCreated(x, hwnd);
    Shown& s = x.shown[hwnd];
    if (!(s.rect == w->rect)) {
      XMoveResizeWindow(x.display, s.window, w->rect.left, w->rect.top,
                        unsigned(std::max<LONG>(1, w->rect.right - w->rect.left)),
                        unsigned(std::max<LONG>(1, w->rect.bottom - w->rect.top)));
      s.rect = w->rect;
    }
    if (s.title != w->text) SetTitle(x, s, w->text);
    if (!s.mapped || (s.iconic && !(w->style & WS_MINIMIZE))) {
      MarkHeldKeysStale(x);
      XMapRaised(x.display, s.window);
      s.mapped = true;
      s.iconic = false;
    }
    if (!s.iconic && (w->style & WS_MINIMIZE)) {
      XIconifyWindow(x.display, s.window, x.screen);
      s.iconic = true;
    }
    Present(x, hwnd, s);
  }
  XFlush(x.display);
}

void DeliverKey(X11& x, XKeyEvent& key) {
  if (x.staleKeys.count(key.keycode)) {
    if (key.type == KeyRelease) x.staleKeys.erase(key.keycode);
    return;
  }
  char looked[8];
  KeySym keysym = 0;
  const int count = XLookupString(&key, looked, sizeof looked, &keysym, nullptr);
  const WPARAM virtualKey = VirtualKeyOf(keysym);
  if (!virtualKey) return;
  user::DeliverKey(virtualKey, key.type == KeyPress, (key.state & Mod1Mask) != 0, CharacterOf(keysym, looked, count));
}

void Handle(X11& x, XEvent& e) {
  switch (e.type) {
    case Expose:
      if (HWND h = WindowOfX(e.xexpose.window)) x.dirty.insert(h);
      break;
    case MotionNotify:
      x.underPointer = WindowOfX(e.xmotion.window);
      user::DeliverMouseMove(POINT{e.xmotion.x_root, e.xmotion.y_root});
      break;
    case ButtonPress:
    case ButtonRelease: {
      const auto button = e.xbutton.button == Button1   ? user::MouseButton::Left
                          : e.xbutton.button == Button3 ? user::MouseButton::Right
                                                        : user::MouseButton::NoButton;
      if (button != user::MouseButton::NoButton)
        user::DeliverMouseButton(button, e.type == ButtonPress, POINT{e.xbutton.x_root, e.xbutton.y_root});
      break;
    }
    case LeaveNotify:
      if (e.xcrossing.mode == NotifyNormal) {
        x.underPointer = nullptr;
        user::DeliverMouseLeftScreen();
      }
      break;
    case ConfigureNotify: {
      // The window manager may have moved the window: follow it.
      HWND h = WindowOfX(e.xconfigure.window);
      auto w = user::FindWindow(h);
      // Our own moves (the caption drag among them) are already where we put them.
      if (w && (!e.xconfigure.send_event || w->press.moving)) break;
      if (w && (w->rect.left != e.xconfigure.x || w->rect.top != e.xconfigure.y)) {
        x.shown[h].rect = RECT{e.xconfigure.x, e.xconfigure.y, e.xconfigure.x + (w->rect.right - w->rect.left),
                               e.xconfigure.y + (w->rect.bottom - w->rect.top)};
        SetWindowPos(h, nullptr, e.xconfigure.x, e.xconfigure.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case ClientMessage:
      // The window manager's close; a disabled window (a modal box's owner) takes none.
      if (Atom(e.xclient.data.l[0]) == x.deleteWindow)
        if (HWND h = WindowOfX(e.xclient.window); h && IsWindowEnabled(h)) PostMessageA(h, WM_CLOSE, 0, 0);
      break;
    case KeyPress:
    case KeyRelease: DeliverKey(x, e.xkey); break;
    case FocusIn:
      if (e.xfocus.mode == NotifyNormal) MarkHeldKeysStale(x);
      // The window manager gave the window the keyboard: it becomes the active window.
      if (HWND h = WindowOfX(e.xfocus.window);
          h && e.xfocus.detail != NotifyPointer && IsWindowEnabled(h) && GetActiveWindow() != h)
        SetActiveWindow(h);
      break;
    case MapNotify:
      // Mapped again by the window manager (restored from its icon).
      if (HWND h = WindowOfX(e.xmap.window); h && IsIconic(h)) {
        x.shown[h].iconic = false;
        ShowWindow(h, SW_RESTORE);
      }
      break;
    default: break;
  }
}

// A destroyed top-level window leaves the screen at once, even when no
// message loop runs after it (the end of the process, a busy caller).
void WindowChanged(HWND window) {
  X11& x = State();
  auto it = x.shown.find(window);
  if (it != x.shown.end() && !user::FindWindow(window)) {
    XDestroyWindow(x.display, it->second.window);
    x.shown.erase(it);
    x.dirty.erase(window);
    XFlush(x.display);
    return;
  }
  x.dirty.insert(TopLevelOf(window));
}

// A window drew its client area again: the part of its top-level window's
// picture it covers is composed again, unless the whole is due anyway.
void WindowRepainted(HWND window) {
  X11& x = State();
  const HWND top = TopLevelOf(window);
  auto w = user::FindWindow(window);
  auto shown = x.shown.find(top);
  if (!w || shown == x.shown.end() || shown->second.layered || !shown->second.picture) {
    x.dirty.insert(top);
    return;
  }
  const RECT client = user::ClientRectOnScreen(*w);
  auto [it, added] = x.repainted.emplace(top, client);
  if (!added) {
    RECT& part = it->second;
    part = RECT{std::min(part.left, client.left), std::min(part.top, client.top), std::max(part.right, client.right),
                std::max(part.bottom, client.bottom)};
  }
}

bool Wait(int timeoutMs) {
  X11& x = State();
  Flush();
  bool any = false;
  if (XPending(x.display) == 0) {
    pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
    poll(&fd, 1, timeoutMs);
  }
  while (XPending(x.display) > 0) {
    XEvent e;
    XNextEvent(x.display, &e);
    Handle(x, e);
    any = true;
  }
  return any;
}

}  // namespace

bool Open() {
  X11& x = State();
  if (x.display) return true;
  x.display = XOpenDisplay(nullptr);
  if (!x.display) return false;
  x.screen = DefaultScreen(x.display);
  x.deleteWindow = XInternAtom(x.display, "WM_DELETE_WINDOW", False);
  x.netWmName = XInternAtom(x.display, "_NET_WM_NAME", False);
  x.utf8String = XInternAtom(x.display, "UTF8_STRING", False);
  x.motifHints = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
  x.netWmIcon = XInternAtom(x.display, "_NET_WM_ICON", False);
  // A held key repeats as presses alone, without releases between them.
  XkbSetDetectableAutoRepeat(x.display, True, nullptr);
  x.netWmType = XInternAtom(x.display, "_NET_WM_WINDOW_TYPE", False);
  x.netWmTypeDialog = XInternAtom(x.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  x.netWmTypeNormal = XInternAtom(x.display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
  // A request that meets a window the server has already dropped is no
  // reason to end the process, which Xlib's default handler would do.
  XSetErrorHandler([](Display*, XErrorEvent* error) {
    std::fprintf(stderr, "lumbrix: X error %d (request %d)\n", error->error_code, error->request_code);
    return 0;
  });
  x.haveArgb = XMatchVisualInfo(x.display, x.screen, 32, TrueColor, &x.argb) != 0;
  if (x.haveArgb)
    x.argbColormap = XCreateColormap(x.display, RootWindow(x.display, x.screen), x.argb.visual, AllocNone);
  x.arrow = XCreateFontCursor(x.display, XC_left_ptr);
  x.hand = XCreateFontCursor(x.display, XC_hand2);
  user::SetScreenSize(SIZE{DisplayWidth(x.display, x.screen), DisplayHeight(x.display, x.screen)});
  user::SetDisplayHooks(user::DisplayHooks{
      WindowChanged,
      WindowRepainted,
      [](HCURSOR cursor) {
        X11& s = State();
        auto it = s.shown.find(TopLevelOf(s.underPointer));
        if (it == s.shown.end()) return;
        const user::CursorKind shape = user::CursorKindOf(cursor);
        XDefineCursor(s.display, it->second.window, shape == user::CursorKind::Hand ? s.hand : s.arrow);
      },
      Wait,
  });
  return true;
}

bool ProcessEvents(int timeoutMs) { return State().display && Wait(timeoutMs); }

std::uint64_t XWindowOf(HWND window) {
  auto it = State().shown.find(window);
  return it == State().shown.end() ? 0 : std::uint64_t(it->second.window);
}

}  // namespace win::display::x11
