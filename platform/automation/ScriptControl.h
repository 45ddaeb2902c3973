// The script control: an automation object that runs JScript text. Created
// through CreateObjectFromProgID("MSScriptControl.ScriptControl") or
// ("ScriptControl").
//
// Properties: Language ("JScript" or "JavaScript"), Timeout (milliseconds,
// -1 or 0 for none), State, AllowUI, SitehWnd. Methods: AddCode, ExecuteStatement,
// Eval, Run, Reset.
//
// No script, however hostile, can hang or exhaust the process: each call is
// stopped at the Timeout (E_ABORT) and each engine has a memory cap
// (E_OUTOFMEMORY); both leave the engine usable for later calls. Like the
// script control of the platform it stands for, the engine has no JSON object
// of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/automation/Dispatch.h"

namespace win {

inline constexpr std::int32_t kScriptDefaultTimeoutMs = 10000;
inline constexpr std::int32_t kScriptNoTimeout = -1;
inline constexpr std::size_t kScriptMemoryCapBytes = 64u << 20;

HRESULT CreateScriptControl(IDispatch** object);

// The clock that script time-outs read, in milliseconds: real monotonic
// time, also while a test or the snapshot tool runs the program on a virtual
// clock, which stands still while a script runs.
std::uint64_t ScriptClockMs();

}  // namespace win
