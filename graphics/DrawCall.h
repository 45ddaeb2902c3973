// One native drawing or state call, made on whichever graphics it is given.
// A drawing operation builds the call once; its target decides which
// graphics receive it (a mirror first, then the main one) and records the
// status of the main one. A non-owning reference to a lambda on the caller's
// stack: no allocation per call.
#pragma once

#include <utility>

#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix {

class DrawCall {
 public:
  template <typename Callable>
  explicit DrawCall(Callable& callable)
      : object_(&callable),
        invoke_([](void* object, win::GpGraphics* graphics) { return (*static_cast<Callable*>(object))(graphics); }) {}

  win::GpStatus operator()(win::GpGraphics* graphics) const { return invoke_(object_, graphics); }

 private:
  void* object_;
  win::GpStatus (*invoke_)(void*, win::GpGraphics*);
};

}  // namespace lumbrix
