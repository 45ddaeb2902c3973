#include "graphics/GdipSurface.h"

#include <optional>

#include "graphics/ControlRegistry.h"
#include "graphics/GdipReads.h"
#include "platform/user/User.h"

namespace lumbrix {

namespace {

constexpr int kHookBefore = 1;  // the hook runs first and may veto
constexpr int kHookAfter = 2;   // the hook runs after the drawing

// The platform's brush types that the "jzjb" property suppresses.
bool IsGradient(int brushType) { return brushType == 3 || brushType == 4; }

}  // namespace

float GdipSurface::GetDpiX() {
  float dpi = 0;
  return ReadOrZero(win::GdipGetDpiX(DrawingGraphics(), &dpi), dpi);
}

float GdipSurface::GetDpiY() {
  float dpi = 0;
  return ReadOrZero(win::GdipGetDpiY(DrawingGraphics(), &dpi), dpi);
}

bool GdipSurface::Perform(DrawCall call) {
  if (mirror_ != nullptr) call(mirror_);
  return RecordStatus(call(DrawingGraphics()));
}

bool GdipSurface::PerformHooked(HookKind kind, const HookArguments& arguments, DrawCall call) {
  if (mirror_ != nullptr) call(mirror_);
  if (!hookRoutine_ || hookMode_ == 0) return RecordStatus(call(DrawingGraphics()));
  ++counters_[static_cast<int>(kind) - 1];
  if (hookMode_ == kHookBefore) {
    if (RenderHookDispatch(kind, arguments) == 1) RecordStatus(call(DrawingGraphics()));
  } else if (hookMode_ == kHookAfter) {
    RecordStatus(call(DrawingGraphics()));
    RenderHookDispatch(kind, arguments);
  }
  // After a veto (or in a mode that draws nothing) the earlier status.
  return LastStatus() == win::Ok;
}

bool GdipSurface::FillAllowed(const GdipBrush& brush) const {
  const win::HWND window = TagWindow();
  if (window == nullptr || !win::IsWindow(window)) return true;
  if (reinterpret_cast<std::intptr_t>(win::GetPropA(window, "jzjb")) != 1) return true;
  // Read natively: a refused fill leaves LastStatus as it was.
  win::GpBrushType type = win::BrushTypeSolidColor;
  if (win::GdipGetBrushType(brush.Brush(), &type) != win::Ok) return true;
  return !IsGradient(type);
}

bool GdipSurface::SetRenderHook(const HookRoutine& routine, std::intptr_t value, win::HDC dc, int mode) {
  if (routine.IsOff()) {
    hookRoutine_ = nullptr;
  } else if (routine.IsUnchanged()) {
    return DrawingGraphics() != nullptr;
  } else {
    hookRoutine_ = routine.Routine();
    counters_.fill(0);
  }
  hookValue_ = value;
  hookDC_ = dc;
  hookMode_ = mode;
  return DrawingGraphics() != nullptr;
}

int GdipSurface::RenderHookDispatch(HookKind kind, const HookArguments& arguments) {
  if (!hookRoutine_ || hookMode_ == 0 || hookDC_ == nullptr) return 1;
  if (hookValue_ == 0) return 1;
  // A copy of the record: its text stays alive for the whole call, whatever
  // the hook does to the registry.
  const std::optional<ControlRecord> record = SelectControlRecord(TagWindow(), hookValue_);
  HookBlock block{};
  block[0] = GdipObject::GetTag();
  block[1] = hookValue_;
  block[2] = HookValue(DrawingGraphics());
  block[3] = HookValue(hookDC_);
  for (std::size_t i = 0; i < arguments.size(); ++i) block[4 + i] = arguments[i];
  if (record) {
    for (std::size_t i = 0; i < record->values.size(); ++i) block[9 + i] = record->values[i];
    block[13] = HookValue(record->text.c_str());
  }
  block[14] = counters_[static_cast<int>(kind) - 1];
  block[15] = static_cast<std::intptr_t>(kind);
  block[16] = GetRegistryItemValue();
  // A copy of the routine: the hook may set another one while it runs.
  const RenderHookRoutine routine = hookRoutine_;
  return routine(block) == 0 ? 1 : 0;
}

std::int32_t GdipSurface::GetRegistryItemValue() const {
  // Only an item carries a value; the default record (hook value 0) has none.
  if (hookValue_ <= 0) return 0;
  const std::optional<ControlRecord> record = SelectControlRecord(TagWindow(), hookValue_);
  return record ? record->itemValue : 0;
}

void GdipSurface::ResetRenderHook() {
  SetNative(nullptr);
  hookRoutine_ = nullptr;
  hookValue_ = 0;
  hookDC_ = nullptr;
  hookMode_ = 0;
  counters_.fill(0);
}

}  // namespace lumbrix
