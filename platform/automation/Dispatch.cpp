/*
 * Creates automation objects from a fixed ProgID table and forwards property and method calls to
 * them by name. Each helper passes its HRESULT and the callee's EXCEPINFO through Record, which
 * keeps them as the calling thread's last error.
 */
#include "platform/automation/Dispatch.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/automation/ScriptControl.h"
#include "platform/kernel/MainThread.h"

namespace win {

const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

// The main thread's record is never destroyed: automation calls may still
// run in exit handlers. Other threads free theirs when they end.
EXCEPINFO& LastError() {
  // The record is kept in two slots: `owned` frees it when a thread ends, and `error` is the
  // pointer every call reads, set once per thread.
  thread_local std::unique_ptr<EXCEPINFO> owned;
  thread_local EXCEPINFO* error = nullptr;
  if (!error) {
    if (kernel::IsMainThread()) {
      error = new EXCEPINFO();
    } else {
      owned = std::make_unique<EXCEPINFO>();
      error = owned.get();
    }
  }
  return *error;
}

struct Registration {
  std::u16string_view progId;
  HRESULT (*create)(IDispatch**);
};

constexpr Registration kRegistry[] = {
    {u"MSScriptControl.ScriptControl", CreateScriptControl},
    {u"ScriptControl", CreateScriptControl},
};

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Only ASCII is folded; other units must match exactly.
  auto lower = [](char16_t c) { return c < 0x80 ? char16_t(std::tolower(int(c))) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

HRESULT Record(HRESULT hr, EXCEPINFO&& error) {
  if (SUCCEEDED(hr)) {
    LastError() = EXCEPINFO{};
  } else {
    // A callee that set no scode still leaves the failure visible: a return of E_POINTER with an
    // empty record stores scode E_POINTER.
    if (error.scode == S_OK) error.scode = hr;
    LastError() = std::move(error);
  }
  return hr;
}

}  // namespace

HRESULT CreateObjectFromProgID(std::u16string_view progId, IDispatch** object) {
  // Cleared first, so an unknown ProgID leaves the caller with null.
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (const auto& entry : kRegistry)
    if (EqualsIgnoringCase(entry.progId, progId)) return entry.create(object);
  return CO_E_CLASSSTRING;
}

HRESULT AutomationGet(IDispatch* object, std::u16string_view name, VARIANT* result) {
  VARIANT ignored;
  // The result is emptied even when the object is null, so callers never read a stale value.
  if (result == nullptr) result = &ignored;
  *result = VARIANT();
  if (object == nullptr) return Record(E_POINTER, {});
  EXCEPINFO error;
  return Record(object->GetProperty(name, result, &error), std::move(error));
}

HRESULT AutomationPut(IDispatch* object, std::u16string_view name, const VARIANT& value) {
  if (object == nullptr) return Record(E_POINTER, {});
  EXCEPINFO error;
  return Record(object->PutProperty(name, value, &error), std::move(error));
}

HRESULT AutomationCall(IDispatch* object, std::u16string_view name, std::span<const VARIANT> arguments,
                       VARIANT* result) {
  VARIANT ignored;
  if (result == nullptr) result = &ignored;
  *result = VARIANT();
  if (object == nullptr) return Record(E_POINTER, {});
  EXCEPINFO error;
  return Record(object->CallMethod(name, arguments, result, &error), std::move(error));
}

const EXCEPINFO& GetLastAutomationError() { return LastError(); }

}  // namespace win
