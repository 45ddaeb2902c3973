// A custom line cap: a shape drawn at a line's end, made from a fill or
// stroke path, or the adjustable arrow the platform offers. Pens take one and
// hand copies back.
#pragma once

#include "graphics/GdipObject.h"

namespace lumbrix {

class GdipCustomLineCap : public GdipObject {
 public:
  GdipCustomLineCap() = default;
  ~GdipCustomLineCap() override;

  void SetNative(GdipHandle handle) override;

  bool Delete();
  // The paths are path wrappers; an empty one stands for none (one of the
  // two must hold a path). The base cap and inset place the shape.
  bool Create(const GdipObject& fillPath, const GdipObject& strokePath, int baseCap = win::LineCapFlat,
              float baseInset = 0);
  // An arrow head `width` wide and `height` long, filled or outlined.
  bool CreateArrow(float height, float width, bool filled = true);
  // The copy replaces what `target` holds.
  bool Clone(GdipCustomLineCap& target) const;
  // 0 a cap made from paths, 1 an adjustable arrow.
  int GetCapType() const;
  bool SetStrokeCaps(int startCap, int endCap);
  // Both 0 when they cannot be read.
  bool GetStrokeCaps(int& startCap, int& endCap) const;
  bool SetStrokeJoin(int join);
  int GetStrokeJoin() const;
  bool SetBaseCap(int cap);
  int GetBaseCap() const;
  bool SetBaseInset(float inset);
  float GetBaseInset() const;
  bool SetWidthScale(float scale);
  float GetWidthScale() const;
  bool IsValid() const { return GetHandle() != nullptr; }

  win::GpCustomLineCap* Cap() const { return HandleAs<win::GpCustomLineCap>(); }
};

}  // namespace lumbrix
