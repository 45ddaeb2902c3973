/*
 * Implements the script control as an IDispatch object that dispatches on property and method
 * names, compared case-sensitively. Putting Language accepts only JScript or JavaScript and
 * creates a fresh ScriptEngine; until that happens, every script method fails. AddCode and
 * ExecuteStatement run text through Execute, Eval returns a value through Evaluate, Run calls a
 * named procedure through Call, and Reset replaces the engine. Failures fill the caller's
 * EXCEPINFO through Fail, with the source ScriptControl.
 */
#include "platform/automation/ScriptControl.h"

#include <memory>

#include "platform/automation/ScriptEngine.h"

namespace win {

namespace {

// ---- The automation object ------------------------------------------------

bool IsJScript(std::u16string_view language) {
  auto same = [&](std::u16string_view name) {
    if (language.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      char16_t a = language[i], b = name[i];
      // Only ASCII capitals are folded, by adding 32, so "JSCRIPT" and "javascript" both match.
      if (a >= u'A' && a <= u'Z') a = char16_t(a + 32);
      if (b >= u'A' && b <= u'Z') b = char16_t(b + 32);
      if (a != b) return false;
    }
    return true;
  };
  return same(u"JScript") || same(u"JavaScript");
}

// The error record may be null; the HRESULT is returned either way.
HRESULT Fail(EXCEPINFO* error, HRESULT hr, std::u16string description) {
  if (error) {
    error->scode = hr;
    error->source = u"ScriptControl";
    error->description = std::move(description);
  }
  return hr;
}

class ScriptControl final : public RefCounted<IDispatch> {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // The same pointer serves both interfaces, and it is counted before it is handed out.
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
      AddRef();
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT GetProperty(std::u16string_view name, VARIANT* result, EXCEPINFO* error) override {
    if (name == u"Language") *result = VARIANT(language_);
    else if (name == u"Timeout") *result = VARIANT(timeoutMs_);
    else if (name == u"State") *result = VARIANT(state_);
    else if (name == u"AllowUI") *result = VARIANT(allowUI_);
    else if (name == u"SitehWnd") *result = siteWindow_;
    else return Fail(error, DISP_E_UNKNOWNNAME, u"Unknown property");
    return S_OK;
  }

  HRESULT PutProperty(std::u16string_view name, const VARIANT& value, EXCEPINFO* error) override {
    if (name == u"Language") return PutLanguage(VariantToText(value), error);
    if (name == u"Timeout") {
      const double ms = VariantToNumber(value);
      // Accepts -1 up to the largest 32-bit integer. Fractions are dropped by the conversion, so
      // 1500.7 is stored as 1500.
      if (ms < -1 || ms > 2147483647.0) return Fail(error, E_INVALIDARG, u"Invalid timeout");
      timeoutMs_ = std::int32_t(ms);
    } else if (name == u"State") {
      state_ = std::int32_t(VariantToNumber(value));
    } else if (name == u"AllowUI") {
      allowUI_ = VariantToBool(value);
    } else if (name == u"SitehWnd") {
      // A double is kept as it is; any other type is stored as a 32-bit integer.
      siteWindow_ = value.Type() == VT_R8 ? value : VARIANT(std::int32_t(VariantToNumber(value)));
    } else {
      return Fail(error, DISP_E_UNKNOWNNAME, u"Unknown property");
    }
    return S_OK;
  }

  HRESULT CallMethod(std::u16string_view name, std::span<const VARIANT> arguments, VARIANT* result,
                     EXCEPINFO* error) override {
    if (name == u"Reset") {
      // With no language set there is no engine to replace, and Reset still succeeds. Otherwise,
      // everything added to the old engine is gone.
      if (!language_.empty()) engine_ = std::make_unique<ScriptEngine>();
      return S_OK;
    }
    const bool known = name == u"AddCode" || name == u"ExecuteStatement" || name == u"Eval" || name == u"Run";
    if (!known) return Fail(error, DISP_E_UNKNOWNNAME, u"Unknown method");
    // The argument count is checked before the engine, so a call with no arguments fails with
    // DISP_E_BADPARAMCOUNT even before Language is set.
    if (arguments.empty()) return Fail(error, DISP_E_BADPARAMCOUNT, u"Argument missing");
    if (!engine_ || !engine_->Usable()) return Fail(error, E_UNEXPECTED, u"The script language has not been set");

    const std::u16string text = VariantToText(arguments[0]);
    if (name == u"Eval") return engine_->Evaluate(text, timeoutMs_, result, error);
    // The first argument names the procedure; the rest are its arguments.
    if (name == u"Run") return engine_->Call(text, arguments.subspan(1), timeoutMs_, result, error);
    return engine_->Execute(text, timeoutMs_, error);
  }

 private:
  HRESULT PutLanguage(std::u16string language, EXCEPINFO* error) {
    if (!IsJScript(language)) return Fail(error, E_INVALIDARG, u"Unsupported script language");
    language_ = std::move(language);
    engine_ = std::make_unique<ScriptEngine>();
    // A failed start keeps the unusable engine, so script methods fail at the engine check in
    // CallMethod until Language is put again.
    if (!engine_->Usable()) return Fail(error, E_OUTOFMEMORY, u"The script engine could not start");
    return S_OK;
  }

  std::u16string language_;
  std::unique_ptr<ScriptEngine> engine_;
  std::int32_t timeoutMs_ = kScriptDefaultTimeoutMs;
  std::int32_t state_ = 0;
  bool allowUI_ = true;
  VARIANT siteWindow_ = VARIANT(std::int32_t(0));
};

}  // namespace

HRESULT CreateScriptControl(IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = new ScriptControl();
  return S_OK;
}

}  // namespace win
