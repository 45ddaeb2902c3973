/*
 * Wraps a native GDI+ custom line cap. Create builds one from a fill path and a stroke path,
 * CreateArrow builds the platform's adjustable arrow and holds it as a custom cap, and Clone hands
 * a native copy to another wrapper. Each creator deletes any cap already held before making the
 * new one. The setters and getters pass through Cap() to the native cap and record the call's
 * status; the getters hand both the status and the read value to ReadOrZero.
 */
#include "graphics/GdipCustomLineCap.h"

#include "graphics/GdipReads.h"

namespace lumbrix {

namespace {

// Cap numbers go into the native enum unchecked, so callers pass the platform's LineCap values as
// plain ints.
win::GpLineCap LineCap(int cap) { return static_cast<win::GpLineCap>(cap); }

}  // namespace

GdipCustomLineCap::~GdipCustomLineCap() { Delete(); }

void GdipCustomLineCap::SetNative(GdipHandle handle) {
  SetNativeReleasing<win::GpCustomLineCap, win::GdipDeleteCustomLineCap>(handle);
}

bool GdipCustomLineCap::Delete() { return DeleteNative<win::GpCustomLineCap, win::GdipDeleteCustomLineCap>(); }

bool GdipCustomLineCap::Create(const GdipObject& fillPath, const GdipObject& strokePath, int baseCap, float baseInset) {
  // The previous cap is released before the new one is made, so a failed create does not leave the
  // old cap in place.
  Delete();
  win::GpCustomLineCap* made = nullptr;
  const win::GpStatus status = win::GdipCreateCustomLineCap(
      fillPath.HandleAs<win::GpPath>(), strokePath.HandleAs<win::GpPath>(), LineCap(baseCap), baseInset, &made);
  return AttachCreated(status, made);
}

bool GdipCustomLineCap::CreateArrow(float height, float width, bool filled) {
  Delete();
  win::GpAdjustableArrowCap* made = nullptr;
  const win::GpStatus status = win::GdipCreateAdjustableArrowCap(height, width, filled ? win::TRUE : win::FALSE, &made);
  // In GDI+ an adjustable arrow cap is a kind of custom line cap, so the pointer is upcast and
  // held like any other; GetCapType is what tells the two apart.
  return AttachCreated(status, static_cast<win::GpCustomLineCap*>(made));
}

bool GdipCustomLineCap::Clone(GdipCustomLineCap& target) const {
  win::GpCustomLineCap* made = nullptr;
  const win::GpStatus status = win::GdipCloneCustomLineCap(Cap(), &made);
  // Only `target` changes; this cap keeps its own native handle, which is why the method can be
  // const.
  return ReplaceWith(target, status, made);
}

int GdipCustomLineCap::GetCapType() const {
  win::INT type = 0;
  return ReadOrZero(win::GdipGetCustomLineCapType(Cap(), &type), type);
}

bool GdipCustomLineCap::SetStrokeCaps(int startCap, int endCap) {
  return RecordStatus(win::GdipSetCustomLineCapStrokeCaps(Cap(), LineCap(startCap), LineCap(endCap)));
}

bool GdipCustomLineCap::GetStrokeCaps(int& startCap, int& endCap) const {
  win::GpLineCap start = win::LineCapFlat, end = win::LineCapFlat;
  const bool ok = RecordStatus(win::GdipGetCustomLineCapStrokeCaps(Cap(), &start, &end));
  // On a failed read both outputs are set to 0 rather than to the flat caps the locals started
  // with.
  startCap = ok ? int(start) : 0;
  endCap = ok ? int(end) : 0;
  return ok;
}

bool GdipCustomLineCap::SetStrokeJoin(int join) {
  return RecordStatus(win::GdipSetCustomLineCapStrokeJoin(Cap(), static_cast<win::GpLineJoin>(join)));
}

int GdipCustomLineCap::GetStrokeJoin() const {
  win::GpLineJoin join = win::LineJoinMiter;
  return ReadOrZero(win::GdipGetCustomLineCapStrokeJoin(Cap(), &join), join);
}

bool GdipCustomLineCap::SetBaseCap(int cap) {
  return RecordStatus(win::GdipSetCustomLineCapBaseCap(Cap(), LineCap(cap)));
}

int GdipCustomLineCap::GetBaseCap() const {
  win::GpLineCap cap = win::LineCapFlat;
  return ReadOrZero(win::GdipGetCustomLineCapBaseCap(Cap(), &cap), cap);
}

bool GdipCustomLineCap::SetBaseInset(float inset) {
  return RecordStatus(win::GdipSetCustomLineCapBaseInset(Cap(), inset));
}

float GdipCustomLineCap::GetBaseInset() const {
  float inset = 0;
  return ReadOrZero(win::GdipGetCustomLineCapBaseInset(Cap(), &inset), inset);
}

bool GdipCustomLineCap::SetWidthScale(float scale) {
  return RecordStatus(win::GdipSetCustomLineCapWidthScale(Cap(), scale));
}

float GdipCustomLineCap::GetWidthScale() const {
  float scale = 0;
  return ReadOrZero(win::GdipGetCustomLineCapWidthScale(Cap(), &scale), scale);
}

}  // namespace lumbrix
