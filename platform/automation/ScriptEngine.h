// One script engine of the script control: a Duktape heap with a memory cap
// and a deadline per call (ScriptHeap).
//
// Every call into the engine that can fail runs inside a protected call
// whose body holds only plain data, because the engine reports errors by
// unwinding with longjmp: texts are converted before the call and results
// are read after it. A failed call leaves the engine usable.
//
// The deadline holds whatever the script does: the engine checks it every
// 64 instructions, and once it has passed, every allocation fails and the
// next instruction stops, so a long-running built-in cannot carry on past
// it either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/ScriptControl.h"

struct duk_hthread;

namespace win {

struct ScriptHeapLimits;

class ScriptEngine {
 public:
  // Starts an engine as the script control offers it: without the engine's
  // own JSON object (and the Date.prototype.toJSON that belongs to it) and
  // without its Duktape helper object, whose finalizers could run scripts
  // outside any call's deadline.
  ScriptEngine();
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  bool Usable() const { return ctx_ != nullptr; }

  // A time-out of 0 or less arms no deadline.
  // An expression or statement list; its completion value is the result.
  HRESULT Evaluate(std::u16string_view source, std::int32_t timeoutMs, VARIANT* result, EXCEPINFO* error);
  // A global program: its declarations become globals.
  HRESULT Execute(std::u16string_view source, std::int32_t timeoutMs, EXCEPINFO* error);
  // Compiles a global program without running it and gives the engine's
  // dump of it (ScriptPrograms tags it).
  HRESULT Compile(std::u16string_view source, std::string* bytecode, EXCEPINFO* error);
  // Calls the global function `procedure` with `arguments`.
  HRESULT Call(std::u16string_view procedure, std::span<const VARIANT> arguments, std::int32_t timeoutMs,
               VARIANT* result, EXCEPINFO* error);

 private:
  class Deadline;
  bool LoadKept(const std::string& bytecode);
  std::string DumpOnTop();
  HRESULT Finish(int status, VARIANT* result, EXCEPINFO* error);
  HRESULT Describe(EXCEPINFO* error);

  std::unique_ptr<ScriptHeapLimits> limits_;
  duk_hthread* ctx_;
};

}  // namespace win
