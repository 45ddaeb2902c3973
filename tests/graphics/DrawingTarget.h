// A drawing target for the drawing operations: a transparent 32-bit bitmap
// with its graphics, which counts the calls it receives and notes the kind
// and values of every hooked call. A test may also run something where a
// render hook would run first (and change what the values point to).
#pragma once

#include <functional>
#include <vector>

#include "graphics/GdipDrawing.h"
#include "tests/graphics/DrawTarget.h"

namespace lumbrix::testing {

class TestDrawing : public GdipDrawing {
 public:
  explicit TestDrawing(int width = 64, int height = 64) : target_(width, height) {}

  win::GpGraphics* DrawingGraphics() const override { return target_.Graphics(); }
  win::ARGB Pixel(int x, int y) const { return target_.Pixel(x, y); }

  struct Hooked {
    HookKind kind;
    HookArguments arguments;
  };
  int calls = 0;
  std::vector<Hooked> hooked;
  std::function<void(HookKind, const HookArguments&)> beforeHooked;
  bool fillsAllowed = true;

 protected:
  bool Perform(DrawCall call) override {
    ++calls;
    return GdipDrawing::Perform(call);
  }
  bool PerformHooked(HookKind kind, const HookArguments& arguments, DrawCall call) override {
    hooked.push_back({kind, arguments});
    if (beforeHooked) beforeHooked(kind, arguments);
    return GdipDrawing::PerformHooked(kind, arguments, call);
  }
  bool FillAllowed(const GdipBrush& /*brush*/) const override { return fillsAllowed; }

 private:
  DrawTarget target_;
};

// The value a hooked call's argument points to.
template <typename Value>
Value& Referenced(std::intptr_t address) {
  return *reinterpret_cast<Value*>(address);
}

}  // namespace lumbrix::testing
