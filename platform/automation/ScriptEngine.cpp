#include "platform/automation/ScriptEngine.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/automation/ScriptHeap.h"
#include "platform/automation/ScriptPrograms.h"

namespace win {

namespace {

// ---- Texts between UTF-16 and the engine's CESU-8 ---------------------------

// Prepared before a protected call, so that nothing with a destructor lives
// inside it.
std::string EngineBytes(std::u16string_view text) {
  std::size_t size = 0;
  for (char16_t unit : text) size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
  std::string bytes(size, '\0');
  char* out = bytes.data();
  for (char16_t unit : text) {
    // Each UTF-16 unit, surrogates included, is one code point to the engine.
    if (unit < 0x80) {
      *out++ = char(unit);
    } else if (unit < 0x800) {
      *out++ = char(0xC0 | (unit >> 6));
      *out++ = char(0x80 | (unit & 0x3F));
    } else {
      *out++ = char(0xE0 | (unit >> 12));
      *out++ = char(0x80 | ((unit >> 6) & 0x3F));
      *out++ = char(0x80 | (unit & 0x3F));
    }
  }
  return bytes;
}

std::u16string ReadText(duk_context* ctx, duk_idx_t index) {
  duk_size_t length = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(duk_get_lstring(ctx, index, &length));
  std::u16string out;
  out.reserve(length);
  for (duk_size_t i = 0; i < length;) {
    const unsigned char b = p[i];
    char32_t cp = b;
    int extra = 0;
    if (b >= 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < length; ++k, ++i) cp = (cp << 6) | (p[i] & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

// ---- Plain data handed into protected calls ---------------------------------

struct Bytes {
  const char* data;
  std::size_t size;
};

struct Argument {
  VARTYPE type;
  bool flag;
  double number;
  Bytes text;
};

struct CallRequest {
  Bytes procedure;
  const Argument* arguments;
  std::size_t count;
};

struct ProgramRequest {
  Bytes source;
  Bytes bytecode;  // loaded instead of compiling when not empty
  bool dump;       // leave the compiled bytecode as a second result
};

// ---- The protected steps: engine calls on plain data only -------------------

// Objects become their own string conversion here, where a hostile
// toString runs under the deadline; afterwards the result is read without
// running anything.
void MakeReadable(duk_context* ctx) {
  switch (duk_get_type(ctx, -1)) {
    case DUK_TYPE_OBJECT:
    case DUK_TYPE_BUFFER:
    case DUK_TYPE_POINTER:
    case DUK_TYPE_LIGHTFUNC: duk_to_string(ctx, -1); break;
    default: break;
  }
}

duk_ret_t RemoveForeignBuiltins(duk_context* ctx, void*) {
  duk_push_global_object(ctx);
  duk_del_prop_string(ctx, -1, "JSON");
  duk_del_prop_string(ctx, -1, "Duktape");
  duk_get_prop_string(ctx, -1, "Date");
  duk_get_prop_string(ctx, -1, "prototype");
  duk_del_prop_string(ctx, -1, "toJSON");
  duk_pop_3(ctx);
  return 0;
}

duk_ret_t EvaluateStep(duk_context* ctx, void* udata) {
  const auto* source = static_cast<const Bytes*>(udata);
  duk_push_lstring(ctx, source->data, source->size);
  duk_push_string(ctx, "eval");
  duk_compile(ctx, DUK_COMPILE_EVAL);
  duk_call(ctx, 0);
  MakeReadable(ctx);
  return 1;
}

// Leaves the program's function, and its bytecode or undefined.
duk_ret_t LoadProgramStep(duk_context* ctx, void* udata) {
  const auto* program = static_cast<const ProgramRequest*>(udata);
  if (program->bytecode.size > 0) {
    void* buffer = duk_push_fixed_buffer(ctx, program->bytecode.size);
    std::memcpy(buffer, program->bytecode.data, program->bytecode.size);
    duk_load_function(ctx);
    duk_push_undefined(ctx);
    return 2;
  }
  duk_push_lstring(ctx, program->source.data, program->source.size);
  duk_push_string(ctx, "code");
  duk_compile(ctx, 0);
  if (program->dump) {
    duk_dup_top(ctx);
    duk_dump_function(ctx);
  } else {
    duk_push_undefined(ctx);
  }
  return 2;
}

duk_ret_t RunProgramStep(duk_context* ctx, void*) {
  duk_call(ctx, 0);
  duk_pop(ctx);
  duk_push_undefined(ctx);
  return 1;
}

duk_ret_t CallStep(duk_context* ctx, void* udata) {
  const auto* call = static_cast<const CallRequest*>(udata);
  duk_require_stack(ctx, duk_idx_t(call->count) + 2);
  duk_push_global_object(ctx);
  duk_push_lstring(ctx, call->procedure.data, call->procedure.size);
  duk_get_prop(ctx, -2);
  if (!duk_is_function(ctx, -1)) duk_error(ctx, DUK_ERR_TYPE_ERROR, "no such procedure");
  for (std::size_t i = 0; i < call->count; ++i) {
    const Argument& argument = call->arguments[i];
    switch (argument.type) {
      case VT_EMPTY: duk_push_undefined(ctx); break;
      case VT_BOOL: duk_push_boolean(ctx, argument.flag); break;
      case VT_I4:
      case VT_R8: duk_push_number(ctx, argument.number); break;
      case VT_BSTR: duk_push_lstring(ctx, argument.text.data, argument.text.size); break;
    }
  }
  duk_call(ctx, duk_idx_t(call->count));
  MakeReadable(ctx);
  return 1;
}

duk_ret_t ToStringStep(duk_context* ctx, void*) {
  duk_to_string(ctx, -1);
  return 1;
}

// The value on top of the stack, made readable by MakeReadable, as a
// variant: integral numbers as 32-bit integers. Runs no script.
VARIANT ReadResult(duk_context* ctx) {
  switch (duk_get_type(ctx, -1)) {
    case DUK_TYPE_BOOLEAN: return VARIANT(bool(duk_get_boolean(ctx, -1)));
    case DUK_TYPE_NUMBER: {
      const double d = duk_get_number(ctx, -1);
      const bool integral =
          d >= -2147483648.0 && d <= 2147483647.0 && double(std::int32_t(d)) == d && !(d == 0 && std::signbit(d));
      return integral ? VARIANT(std::int32_t(d)) : VARIANT(d);
    }
    case DUK_TYPE_STRING: return VARIANT(ReadText(ctx, -1));
    default: return VARIANT();
  }
}

}  // namespace

// Arms the deadline for the life of one call.
class ScriptEngine::Deadline {
 public:
  Deadline(ScriptHeapLimits& limits, std::int32_t timeoutMs) : limits_(limits) {
    limits_.timedOut = false;
    limits_.outOfMemory = false;
    limits_.deadlineMs = timeoutMs > 0 ? ScriptClockMs() + std::uint64_t(timeoutMs) : 0;
  }
  ~Deadline() { limits_.deadlineMs = 0; }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  ScriptHeapLimits& limits_;
};

ScriptEngine::ScriptEngine() : limits_(std::make_unique<ScriptHeapLimits>()), ctx_(CreateScriptHeap(*limits_)) {
  if (!ctx_) return;
  if (duk_safe_call(ctx_, RemoveForeignBuiltins, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
    duk_destroy_heap(ctx_);
    ctx_ = nullptr;
    return;
  }
  duk_pop(ctx_);
}

ScriptEngine::~ScriptEngine() {
  if (ctx_) duk_destroy_heap(ctx_);
}

HRESULT ScriptEngine::Evaluate(std::u16string_view source, std::int32_t timeoutMs, VARIANT* result, EXCEPINFO* error) {
  const std::string bytes = EngineBytes(source);
  Bytes text{bytes.data(), bytes.size()};
  Deadline deadline(*limits_, timeoutMs);
  return Finish(duk_safe_call(ctx_, EvaluateStep, &text, 0, 1), result, error);
}

HRESULT ScriptEngine::Execute(std::u16string_view source, std::int32_t timeoutMs, EXCEPINFO* error) {
  ScriptProgramStore& programs = ScriptProgramStore::Instance();
  // One deadline for loading and running, whichever way the program comes.
  Deadline deadline(*limits_, timeoutMs);
  if (const auto program = programs.Find(source)) {
    if (LoadKept(program->bytecode)) return Finish(duk_safe_call(ctx_, RunProgramStep, nullptr, 1, 1), nullptr, error);
    // Bytecode that does not load (another engine build): compile the text.
    programs.Reject(source);
  }
  const std::string bytes = EngineBytes(source);
  ProgramRequest compile{{bytes.data(), bytes.size()}, {nullptr, 0}, programs.Wanted(source)};
  const duk_int_t compiled = duk_safe_call(ctx_, LoadProgramStep, &compile, 0, 2);
  if (compiled != DUK_EXEC_SUCCESS) {
    // A failed protected call leaves its error and then undefined.
    duk_pop(ctx_);
    return Finish(compiled, nullptr, error);
  }
  if (duk_is_buffer_data(ctx_, -1)) programs.Keep(source, DumpOnTop(), ScriptProgramOrigin::CompiledHere);
  duk_pop(ctx_);
  return Finish(duk_safe_call(ctx_, RunProgramStep, nullptr, 1, 1), nullptr, error);
}

// Leaves the loaded program on the stack when it loads; leaves nothing when
// it does not.
bool ScriptEngine::LoadKept(const std::string& bytecode) {
  ProgramRequest load{{nullptr, 0}, {bytecode.data(), bytecode.size()}, false};
  if (duk_safe_call(ctx_, LoadProgramStep, &load, 0, 2) != DUK_EXEC_SUCCESS) {
    duk_pop_2(ctx_);
    return false;
  }
  duk_pop(ctx_);
  return true;
}

HRESULT ScriptEngine::Compile(std::u16string_view source, std::string* bytecode, EXCEPINFO* error) {
  const std::string bytes = EngineBytes(source);
  ProgramRequest compile{{bytes.data(), bytes.size()}, {nullptr, 0}, true};
  const duk_int_t compiled = duk_safe_call(ctx_, LoadProgramStep, &compile, 0, 2);
  if (compiled != DUK_EXEC_SUCCESS) {
    duk_pop(ctx_);
    return Finish(compiled, nullptr, error);
  }
  *bytecode = DumpOnTop();
  duk_pop_2(ctx_);
  return S_OK;
}

std::string ScriptEngine::DumpOnTop() {
  duk_size_t size = 0;
  const auto* dumped = static_cast<const char*>(duk_get_buffer_data(ctx_, -1, &size));
  return std::string(dumped, size);
}

HRESULT ScriptEngine::Call(std::u16string_view procedure, std::span<const VARIANT> arguments, std::int32_t timeoutMs,
                           VARIANT* result, EXCEPINFO* error) {
  const std::string name = EngineBytes(procedure);
  std::vector<std::string> texts;
  texts.reserve(arguments.size());
  std::vector<Argument> plain;
  plain.reserve(arguments.size());
  for (const VARIANT& value : arguments) {
    Argument argument{value.Type(), false, 0, {nullptr, 0}};
    switch (value.Type()) {
      case VT_BOOL: argument.flag = value.AsBool(); break;
      case VT_I4: argument.number = value.AsInt(); break;
      case VT_R8: argument.number = value.AsDouble(); break;
      case VT_BSTR:
        texts.push_back(EngineBytes(value.AsText()));
        argument.text = {texts.back().data(), texts.back().size()};
        break;
      case VT_EMPTY: break;
    }
    plain.push_back(argument);
  }
  CallRequest call{{name.data(), name.size()}, plain.data(), plain.size()};
  Deadline deadline(*limits_, timeoutMs);
  return Finish(duk_safe_call(ctx_, CallStep, &call, 0, 1), result, error);
}

// Reads the one result that a protected call left, or describes its error.
HRESULT ScriptEngine::Finish(int status, VARIANT* result, EXCEPINFO* error) {
  const bool exhausted = limits_->outOfMemory || limits_->timedOut;
  HRESULT hr = S_OK;
  if (status == DUK_EXEC_SUCCESS) {
    if (result) *result = ReadResult(ctx_);
  } else {
    hr = Describe(error);
  }
  duk_pop(ctx_);
  // A collection now gives back what a failed script left reachable only
  // from the stack, so the next call starts under the cap.
  if (exhausted) {
    limits_->deadlineMs = 0;
    duk_gc(ctx_, 0);
  }
  return hr;
}

HRESULT ScriptEngine::Describe(EXCEPINFO* error) {
  const bool timedOut = limits_->timedOut;
  const HRESULT hr = timedOut ? E_ABORT : limits_->outOfMemory ? E_OUTOFMEMORY : DISP_E_EXCEPTION;
  if (!error) return hr;
  error->scode = hr;
  error->source = u"ScriptControl";
  if (timedOut) {
    error->description = u"Script execution time was exceeded";
    return hr;
  }
  // The error's own string conversion may be hostile: a short deadline of
  // its own, and a plain text when it fails.
  Deadline deadline(*limits_, 100);
  duk_dup_top(ctx_);
  if (duk_safe_call(ctx_, ToStringStep, nullptr, 1, 1) == DUK_EXEC_SUCCESS && duk_is_string(ctx_, -1))
    error->description = ReadText(ctx_, -1);
  else error->description = u"Script error";
  duk_pop(ctx_);
  return hr;
}

}  // namespace win
