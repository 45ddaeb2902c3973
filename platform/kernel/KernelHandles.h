// Owning handles of the kernel objects the program releases by hand.
#pragma once

#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/Stream.h"
#include "platform/kernel/UniqueHandle.h"

namespace win {

using UniqueHglobal = UniqueHandle<HGLOBAL, GlobalFree>;
// A stream reference, given back with Release.
inline void ReleaseStream(IStream* stream) { stream->Release(); }
using UniqueStream = UniqueHandle<IStream*, ReleaseStream>;

}  // namespace win
