// The base of every graphics wrapper: one native GDI+ object, its life cycle,
// and the process-wide status of the latest native call.
//
// Life cycle, shared by every wrapper class:
//  - A wrapper is created empty; it owns its native object exclusively and
//    releases it in its Delete/Dispose, in its destructor, before a create
//    replaces it, and when a clone of another wrapper replaces it.
//  - Create: the class calls its own Delete/Dispose, makes the object, and
//    hands status and result to AttachCreated.
//  - Delete: DeleteNative<Kind, Release>() (false at once when empty).
//  - Release on replace: ReplaceWith(target, status, made) after making a
//    new object for `target`. The target's SetNative, called with 0 while
//    ReleaseOnDetach is armed, releases the old object; classes without a
//    handle hook get that from SetNativeReleasing<Kind, Release>.
//  - SetNative with 0 and the flag down (the detach after Delete) only
//    clears the handle, so nothing is released twice.
// Wrappers are neither copied nor moved: two wrappers of one native object
// would release it twice. Pass them by reference; duplicate with Clone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdiplus/GdiPlus.h"

namespace lumbrix {

// A native GDI+ object of any kind (GpImage*, GpPen*, GpImageAttributes* …).
using GdipHandle = void*;

// The status of the latest native call a wrapper recorded; Ok at start.
win::GpStatus LastStatus();
// Records `status` as LastStatus and answers whether it is Ok.
bool RecordStatus(win::GpStatus status);

class GdipObject {
 public:
  GdipObject() = default;
  virtual ~GdipObject() = default;
  GdipObject(const GdipObject&) = delete;
  GdipObject& operator=(const GdipObject&) = delete;

  GdipHandle GetHandle() const { return handle_; }
  // Stores the handle and tag (tag 0 when the handle is 0), then SetNative.
  void Attach(GdipHandle handle, std::intptr_t tag = 0);
  // Stores the native copy, then the class's handle hook.
  virtual void SetNative(GdipHandle handle);
  static void* Alloc(std::size_t bytes);
  static void Free(void* memory);
  virtual std::intptr_t GetTag() const { return tag_; }

  // The handle as the native kind the class holds.
  template <typename Kind>
  Kind* HandleAs() const {
    return static_cast<Kind*>(handle_);
  }

 protected:
  // The handle as last passed to SetNative (equal to GetHandle()).
  GdipHandle Native() const { return native_; }
  template <typename Kind>
  Kind* NativeAs() const {
    return static_cast<Kind*>(native_);
  }

  // Called by SetNative after the native copy is stored; images, surfaces
  // and brushes keep the handle once more here.
  virtual void OnNativeHandle(GdipHandle /*handle*/) {}

  // The one-shot flag of Release on replace. Consuming it lowers it.
  static void ArmReleaseOnDetach();
  static bool ConsumeReleaseOnDetach();

  // SetNative for classes released by one call: with 0 while the flag is
  // armed the old native object is released first.
  template <typename Kind, auto Release>
  void SetNativeReleasing(GdipHandle handle) {
    if (handle == nullptr && ConsumeReleaseOnDetach() && native_ != nullptr) Release(static_cast<Kind*>(native_));
    native_ = handle;
  }

  // Delete: false without a native call when empty; otherwise releases,
  // records, detaches, and answers whether the release was Ok.
  template <typename Kind, auto Release>
  bool DeleteNative() {
    if (handle_ == nullptr) return false;
    const win::GpStatus status = Release(static_cast<Kind*>(handle_));
    RecordStatus(status);
    Attach(nullptr);
    return status == win::Ok;
  }

  // Create, after the class's own Delete: records the status and attaches
  // the new object (0 when the creation failed).
  bool AttachCreated(win::GpStatus status, GdipHandle made);

  // Release on replace: `made` (with its creation `status`) replaces what
  // `target` holds. A failure is recorded and leaves the target untouched.
  static bool ReplaceWith(GdipObject& target, win::GpStatus status, GdipHandle made);

 private:
  GdipHandle handle_ = nullptr;
  std::intptr_t tag_ = 0;
  GdipHandle native_ = nullptr;
};

}  // namespace lumbrix
