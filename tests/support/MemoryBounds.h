// Memory bounds of tests that measure a process's peak resident size.
// AddressSanitizer's shadow memory and quarantine add to every figure, so
// its builds allow three times the bound.
#pragma once

namespace lumbrix::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr long kMemoryBoundFactor = 3;
#else
inline constexpr long kMemoryBoundFactor = 1;
#endif

}  // namespace lumbrix::testing
