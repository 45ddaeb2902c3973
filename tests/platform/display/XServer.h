// X servers for the display tests: one Xvfb per test process on a free
// display number (the display stays connected to it for the life of the
// process), and openbox as the window manager for the tests that want one.
// Xlib last: its macros (None, Status) clash with names in the others.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/display/Display.h"
#include "tests/support/LocalServers.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lumbrix::testing {

// The display name of this process's Xvfb, started on first use with
// DISPLAY set to it and the platform's display opened on it; empty when
// Xvfb is not installed.
inline const std::string& SharedXvfb() {
  static std::unique_ptr<ChildProcess> server;
  static const std::string name = [] {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return std::string();
    // Xvfb picks a free display number itself and writes it to the pipe:
    // test processes that start side by side never race for one number.
    int ends[2];
    if (pipe(ends) != 0) return std::string();
    server = std::make_unique<ChildProcess>("Xvfb",
                                            std::vector<std::string>{"-displayfd", std::to_string(ends[1]), "-screen",
                                                                     "0", "1024x768x24", "-nolisten", "tcp"},
                                            true);
    close(ends[1]);
    std::string number;
    char c = 0;
    while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (number.empty()) return std::string();
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    win::display::Initialize(true);
    return display;
  }();
  return name;
}

inline bool Installed(const char* program) { return access(program, X_OK) == 0; }

// openbox managing the shared Xvfb while the object lives.
class Openbox {
 public:
  explicit Openbox(Display* observer) : observer_(observer) {
    process_ = std::make_unique<ChildProcess>("openbox", std::vector<std::string>{"--sm-disable"}, true);
  }
  ~Openbox() { process_->Stop(); }
  // Waits until it manages windows: a probe window mapped now gets its
  // WM_STATE from openbox once it has finished starting (themes, fonts).
  bool WaitRunning() const {
    Display* d = observer_;
    const ::Window probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    const Atom state = XInternAtom(d, "WM_STATE", False);
    bool managed = false;
    for (int i = 0; i < 1000 && !managed; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      XGetWindowProperty(d, probe, state, 0, 2, False, AnyPropertyType, &type, &format, &count, &after, &data);
      if (data) XFree(data);
      managed = count > 0;
      if (!managed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return managed;
  }

 private:
  Display* observer_;
  std::unique_ptr<ChildProcess> process_;
};

// Sends WM_DELETE_WINDOW to `window` as a window manager's close does.
inline void SendDeleteWindow(Display* observer, ::Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(observer, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(observer, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(observer, window, False, NoEventMask, &e);
  XFlush(observer);
}

// A window's property as bytes (format 8) or longs (format 32).
struct Property {
  Atom type = 0;
  int format = 0;
  std::string bytes;
  std::vector<long> longs;
};

inline Property ReadProperty(Display* observer, ::Window window, const char* name) {
  Property out;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(observer, window, XInternAtom(observer, name, False), 0, 1 << 20, False, AnyPropertyType,
                         &out.type, &out.format, &count, &after, &data) != Success)
    return out;
  if (out.format == 8) out.bytes.assign(reinterpret_cast<const char*>(data), count);
  if (out.format == 32)
    out.longs.assign(reinterpret_cast<const long*>(data), reinterpret_cast<const long*>(data) + count);
  if (data) XFree(data);
  return out;
}

// Where a window's top-left corner is on the root window.
inline std::pair<int, int> RootPosition(Display* observer, ::Window window) {
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(observer, window, DefaultRootWindow(observer), 0, 0, &x, &y, &child);
  return {x, y};
}

}  // namespace lumbrix::testing
