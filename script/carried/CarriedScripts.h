// Script texts carried in the executable, byte for byte as in their files.
#pragma once

#include <string_view>

namespace lumbrix {

// The AuthCode cipher script (CRLF line ends), defining uc_authcode.
extern const std::string_view kAuthCodeScript;
// Its bytecode, compiled at build time by the script control's engine build.
extern const std::string_view kAuthCodeBytecode;

// Offers the carried scripts' build-time bytecode to the script control, once
// per process (a script host does it when it is made), so that running a
// carried script loads it instead of compiling it.
void ProvideCarriedPrograms();

}  // namespace lumbrix
