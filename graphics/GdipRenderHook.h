// The render hook's routine and block (the control registry the hook reads
// is in ControlRegistry.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

namespace lumbrix {

// The 17 values a render hook receives: tag window, hook value, native
// graphics, hook DC, the five kind-specific values, four registry values,
// the registry text, the kind's counter, the kind, the registry item value.
using HookBlock = std::array<std::intptr_t, 17>;

// A routine of pointer-sized values (handles and addresses on this build),
// given as one span. A render hook receives the 17 of a HookBlock; for a
// hook that runs before the drawing, an answer of 0 lets the drawing
// proceed and any other answer vetoes it. A drawing surface made with a
// hook also tells the same routine of its release (17 values) and close
// (15 values), see GdipGraphics.
using RenderHookRoutine = std::function<std::intptr_t(std::span<const std::intptr_t>)>;

// What SetRenderHook is given as its routine: a routine, Off (the hook is
// switched off, its value, DC and mode kept) or Unchanged.
class HookRoutine {
 public:
  HookRoutine() = default;                                                                    // Unchanged
  HookRoutine(RenderHookRoutine routine) : routine_(std::move(routine)), kind_(Kind::Set) {}  // NOLINT
  // Any callable a RenderHookRoutine can hold, a lambda as it is written.
  template <typename Callable>
  requires(std::is_constructible_v<RenderHookRoutine, Callable> &&
           !std::is_same_v<std::remove_cvref_t<Callable>, HookRoutine> &&
           !std::is_same_v<std::remove_cvref_t<Callable>, RenderHookRoutine>) HookRoutine(Callable&& routine)  // NOLINT
      : HookRoutine(RenderHookRoutine(std::forward<Callable>(routine))) {}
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
