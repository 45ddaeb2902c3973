// The render hook's routine and block, and the control registry it reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace lumbrix {

// The 17 values a render hook receives: tag window, hook value, native
// graphics, hook DC, the five kind-specific values, four registry values,
// the registry text, the kind's counter, the kind, the registry item value.
using HookBlock = std::array<std::intptr_t, 17>;

// A render hook. For a hook that runs before the drawing, an answer of 0
// lets the drawing proceed; any other answer vetoes it.
using RenderHookRoutine = std::function<std::intptr_t(const HookBlock&)>;

// What SetRenderHook is given as its routine: a routine, Off (the hook is
// switched off, its value, DC and mode kept) or Unchanged.
class HookRoutine {
 public:
  HookRoutine() = default;                                                                    // Unchanged
  HookRoutine(RenderHookRoutine routine) : routine_(std::move(routine)), kind_(Kind::Set) {}  // NOLINT
  static HookRoutine Off() {
    HookRoutine off;
    off.kind_ = Kind::Off;
    return off;
  }
  bool IsOff() const { return kind_ == Kind::Off; }
  bool IsUnchanged() const { return kind_ == Kind::Unchanged || (kind_ == Kind::Set && !routine_); }
  const RenderHookRoutine& Routine() const { return routine_; }

 private:
  enum class Kind { Unchanged, Off, Set };
  RenderHookRoutine routine_;
  Kind kind_ = Kind::Unchanged;
};

}  // namespace lumbrix
