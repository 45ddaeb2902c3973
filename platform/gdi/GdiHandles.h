// Owning handles of GDI objects and memory DCs, and a scoped SelectObject.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/kernel/UniqueHandle.h"

namespace win {

using UniqueHdc = UniqueHandle<HDC, DeleteDC>;  // memory DCs (CreateCompatibleDC)
using UniqueHbitmap = UniqueHandle<HBITMAP, DeleteObject>;
using UniqueHbrush = UniqueHandle<HBRUSH, DeleteObject>;
using UniqueHpen = UniqueHandle<HPEN, DeleteObject>;
using UniqueHfont = UniqueHandle<HFONT, DeleteObject>;
using UniqueHrgn = UniqueHandle<HRGN, DeleteObject>;

// Selects an object into a DC and puts the one it replaced back when it
// goes (or is reset, or takes over another selection). Declare it after
// the owners of the DC and of the object, so it goes first.
class ScopedSelectObject {
 public:
  ScopedSelectObject() = default;
  ScopedSelectObject(HDC dc, HGDIOBJ object) : dc_(dc), replaced_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelectObject() { reset(); }
  ScopedSelectObject(ScopedSelectObject&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), replaced_(std::exchange(other.replaced_, nullptr)) {}
  ScopedSelectObject& operator=(ScopedSelectObject&& other) noexcept {
    if (this != &other) {
      reset();
      dc_ = std::exchange(other.dc_, nullptr);
      replaced_ = std::exchange(other.replaced_, nullptr);
    }
    return *this;
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

  // Puts the replaced object back now.
  void reset() {
    if (replaced_) SelectObject(dc_, replaced_);
    dc_ = nullptr;
    replaced_ = nullptr;
  }
  // The object the selection replaced; null when nothing was selected.
  HGDIOBJ replaced() const { return replaced_; }
  explicit operator bool() const { return replaced_ != nullptr; }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ replaced_ = nullptr;
};

}  // namespace win
