#include "graphics/GdipObject.h"

namespace lumbrix {

namespace {

// Process-wide and unsynchronised: the wrappers live on the window thread.
win::GpStatus lastStatus = win::Ok;
bool releaseOnDetach = false;

}  // namespace

win::GpStatus LastStatus() { return lastStatus; }

bool RecordStatus(win::GpStatus status) {
  lastStatus = status;
  return status == win::Ok;
}

void GdipObject::Attach(GdipHandle handle, std::intptr_t tag) {
  handle_ = handle;
  tag_ = handle == nullptr ? 0 : tag;
  SetNative(handle);
}

void GdipObject::SetNative(GdipHandle handle) {
  native_ = handle;
  OnNativeHandle(handle);
}

void* GdipObject::Alloc(std::size_t bytes) { return win::GdipAlloc(bytes); }

void GdipObject::Free(void* memory) { win::GdipFree(memory); }

void GdipObject::ArmReleaseOnDetach() { releaseOnDetach = true; }

bool GdipObject::ConsumeReleaseOnDetach() {
  const bool armed = releaseOnDetach;
  releaseOnDetach = false;
  return armed;
}

bool GdipObject::AttachCreated(win::GpStatus status, GdipHandle made) {
  const bool ok = RecordStatus(status);
  Attach(ok ? made : nullptr);
  return ok;
}

bool GdipObject::ReplaceWith(GdipObject& target, win::GpStatus status, GdipHandle made) {
  if (!RecordStatus(status)) return false;
  if (target.GetHandle() != nullptr) {
    ArmReleaseOnDetach();
    target.Attach(nullptr);
    // A target whose SetNative does not release leaves the flag up; it
    // must not fire on some later, unrelated detach.
    ConsumeReleaseOnDetach();
  }
  target.Attach(made);
  return true;
}

}  // namespace lumbrix
