#include "fuzz/FastScriptClock.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);

std::atomic<std::uint64_t> speed{1};
// Real nanoseconds when the fast scope began, and the time gained in earlier
// scopes, so that readings never go back.
std::atomic<std::int64_t> fastSinceNs{0};
std::atomic<std::int64_t> gainedNs{0};

ClockGetTime RealClockGetTime() {
  static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
  return real;
}

std::int64_t Nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

std::int64_t RealMonotonicNs() {
  timespec now{};
  RealClockGetTime()(CLOCK_MONOTONIC, &now);
  return Nanoseconds(now);
}

// What the monotonic clocks read now, beyond the real reading.
std::int64_t AdvanceNs() {
  const std::uint64_t factor = speed.load();
  if (factor == 1) return gainedNs.load();
  return gainedNs.load() + std::int64_t(factor - 1) * (RealMonotonicNs() - fastSinceNs.load());
}

bool IsMonotonic(clockid_t clock) {
  return clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_MONOTONIC_RAW;
}

}  // namespace

// Every reading of the process's clocks passes here; only the monotonic ones
// are moved.
extern "C" int clock_gettime(clockid_t clock, timespec* now) noexcept {
  const int result = RealClockGetTime()(clock, now);
  if (result != 0 || !IsMonotonic(clock)) return result;
  const std::int64_t moved = Nanoseconds(*now) + AdvanceNs();
  now->tv_sec = moved / 1000000000;
  now->tv_nsec = moved % 1000000000;
  return 0;
}

namespace lumbrix::fuzz {

FastScriptClock::FastScriptClock(std::uint64_t speedUp) {
  fastSinceNs = RealMonotonicNs();
  speed = speedUp;
}

FastScriptClock::~FastScriptClock() {
  gainedNs = AdvanceNs();
  speed = 1;
}

}  // namespace lumbrix::fuzz
