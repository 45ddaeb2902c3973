// The memory and the deadline of one script engine: a Duktape heap whose
// allocator counts live bytes against a cap and, once the armed deadline has
// passed, refuses every allocation and makes the engine stop at its next
// instruction, so that neither a script nor a long-running built-in can go
// on past it.
#pragma once

#include <duktape.h>

#include <cstddef>
#include <cstdint>

#include "platform/automation/ScriptControl.h"

namespace win {

struct ScriptHeapLimits {
  std::size_t used = 0;
  std::size_t cap = kScriptMemoryCapBytes;
  std::uint64_t deadlineMs = 0;  // by ScriptClockMs; 0: none armed
  bool timedOut = false;
  bool outOfMemory = false;
  duk_context* ctx = nullptr;

  // True once the armed deadline has passed; from then on the engine is
  // asked to stop at its next instruction.
  bool PastDeadline();
};

// A heap whose allocations `limits` governs; null when it cannot start.
// `limits` must outlive it.
duk_context* CreateScriptHeap(ScriptHeapLimits& limits);

}  // namespace win
