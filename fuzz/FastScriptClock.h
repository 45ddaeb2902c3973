// Script time-outs made short for fuzzing. The script engine stops a call
// at its Timeout by the process's monotonic clock, and a JSON document
// allows all its script the default 10 s. While a FastScriptClock lives,
// monotonic time runs `speedUp` times faster, so a hostile text (an endless
// loop) costs a tenth of a second instead of ten. Time stays monotonic
// across scopes; the wall clock is left alone.
#pragma once

#include <cstdint>

namespace lumbrix::fuzz {

class FastScriptClock {
 public:
  explicit FastScriptClock(std::uint64_t speedUp = 100);
  ~FastScriptClock();
  FastScriptClock(const FastScriptClock&) = delete;
  FastScriptClock& operator=(const FastScriptClock&) = delete;
};

}  // namespace lumbrix::fuzz
