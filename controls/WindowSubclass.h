// Puts a handler in front of a window's procedure. Any number of handlers,
// of any number of objects, can take over one window: they share one entry
// procedure, and a chain record, named by a window property, keeps for each
// handler the procedure it replaced and reaches the handler's own object.
// Removing handlers in any order leaves every other handler in the chain,
// and the last one out gives the window its own procedure back.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/user/User.h"

namespace lumbrix {

class WindowSubclass {
 public:
  using Handler = std::function<win::LRESULT(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

  WindowSubclass() = default;
  ~WindowSubclass() { Remove(); }
  WindowSubclass(const WindowSubclass&) = delete;
  WindowSubclass& operator=(const WindowSubclass&) = delete;

  // Puts `handler` in front of the window's current procedure. False when
  // the window is not live, or while this subclass holds a live window.
  bool Install(win::HWND window, Handler handler);
  // Takes the handler out of its window's chain; nothing when not installed.
  void Remove();
  // Passes a message on to what this handler replaced: the next handler of
  // the chain, or a procedure. DefWindowProcA when not installed.
  win::LRESULT CallNext(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) const;
  // Removes the handler, then passes the message on as CallNext would have.
  win::LRESULT RemoveAndCallNext(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

  bool Installed() const { return window_ != nullptr; }
  win::HWND Window() const { return window_; }

 private:
  win::HWND window_ = nullptr;
  std::uint64_t id_ = 0;  // this handler's link in the window's chain
  Handler handler_;
};

}  // namespace lumbrix
