// An owning handle: one line declares a kind of native handle and the call
// that releases it,
//   using UniqueHbitmap = win::UniqueHandle<HBITMAP, DeleteObject>;
// and the object is released when its owner goes, is reset, or takes over
// another. Moving passes ownership on; copying is not possible. A release
// call that wants the handle as another type, or that is a member, is
// written as a small inline function beside the declaration.
#pragma once

#include <type_traits>
#include <utility>

namespace win {

template <typename Handle, auto Release, Handle Empty = Handle{}>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  // Takes over `handle`, which the caller owned.
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  Handle get() const { return handle_; }
  // For handles that are interface pointers (streams).
  Handle operator->() const requires std::is_pointer_v<Handle> { return handle_; }
  explicit operator bool() const { return handle_ != Empty; }

  // Releases what is held and takes over `handle`.
  void reset(Handle handle = Empty) {
    const Handle old = std::exchange(handle_, handle);
    if (old != Empty) Release(old);
  }
  // Gives the handle up without releasing it.
  [[nodiscard]] Handle release() { return std::exchange(handle_, Empty); }
  // For out-parameters: releases what is held and returns the slot.
  Handle* put() {
    reset();
    return &handle_;
  }
  // The slot as a pointer to another handle type, for calls whose
  // out-parameter names a kind the handle stands for (GpBitmap** for a
  // GpImage*).
  template <typename Out>
  Out* put_as() {
    reset();
    return reinterpret_cast<Out*>(&handle_);
  }

 private:
  Handle handle_ = Empty;
};

}  // namespace win
