// The read convention of the wrappers: the status is recorded and the value
// comes back, or 0 (a zero-filled record) when the native read failed. The
// value is taken by reference: it is read after the call has written it.
#pragma once

#include "graphics/GdipObject.h"

namespace lumbrix {

template <typename Value>
Value ReadOrZero(win::GpStatus status, const Value& value) {
  return RecordStatus(status) ? value : Value{};
}

}  // namespace lumbrix
