// The graphics interface, started once for a benchmark process, as the
// modules that use the library do, and never shut down.
#pragma once

#include <cstdlib>

#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix::bench {

inline void StartGraphics() {
  static const bool started = [] {
    win::ULONG_PTR token = 0;
    const win::GdiplusStartupInput input;
    return win::GdiplusStartup(&token, &input, nullptr) == win::Ok;
  }();
  if (!started) std::abort();
}

}  // namespace lumbrix::bench
