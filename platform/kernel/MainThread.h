// Whether the caller runs on the process's first thread, whose per-thread
// state the substrate keeps past exit (exit handlers still use it), while
// other threads free theirs when they end.
#pragma once

#include <unistd.h>

namespace win::kernel {

inline bool IsMainThread() { return gettid() == getpid(); }

}  // namespace win::kernel
