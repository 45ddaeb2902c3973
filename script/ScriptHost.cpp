/*
 * Wraps one script-control object and converts texts at its edge: ANSI-code-page bytes become
 * UTF-16 VARIANTs on the way in, and results are turned back into ANSI on the way out. Each call
 * goes to the control through the platform's automation helpers. Instances share the control by
 * reference count, but each one pairs its own COM initialisation with the uninitialisation in its
 * destructor.
 */
#include "script/ScriptHost.h"

#include <vector>

#include "platform/kernel/CodePage.h"
#include "script/carried/CarriedScripts.h"

namespace lumbrix {

namespace {

// The bytes are read as the ANSI code page, so callers must pass text in that encoding and not
// UTF-8.
win::VARIANT Text(std::string_view ansi) { return win::VARIANT(win::WideFromMultiByte(win::CP_ACP, ansi)); }

std::string AnsiOf(const win::VARIANT& value) { return win::MultiByteFromWide(win::CP_ACP, win::VariantToText(value)); }

}  // namespace

ScriptHost::ScriptHost() {
  // Runs before the control is created, so the carried bytecode is on offer by the time the
  // control exists.
  ProvideCarriedPrograms();
  win::CoInitialize(nullptr);
  // If creation fails, engine_ stays empty and ExecuteStatement returns false.
  if (win::SUCCEEDED(win::CreateObjectFromProgID(u"ScriptControl", engine_.Put())))
    win::AutomationPut(engine_.Get(), u"Language", win::VARIANT(u"JScript"));
}

ScriptHost::~ScriptHost() {
  // The control is released before COM is uninitialised on this thread, because releasing it
  // afterwards would call into an unloaded runtime.
  engine_.Reset();
  win::CoUninitialize();
}

// Each instance, copies included, holds one COM initialisation of its own,
// so that every destruction has one to undo.
ScriptHost::ScriptHost(const ScriptHost& other) : engine_(other.engine_) { win::CoInitialize(nullptr); }

ScriptHost& ScriptHost::operator=(const ScriptHost& other) {
  // No COM initialisation here: the assigned instance already holds one from its own construction.
  engine_ = other.engine_;
  return *this;
}

bool ScriptHost::ExecuteStatement(std::string_view script) {
  if (!engine_) return false;
  win::AutomationCall(engine_.Get(), u"ExecuteStatement", {Text(script)});
  // Success is read from the platform's last recorded automation error, not from the call's own
  // return.
  return win::GetLastAutomationError().scode == win::S_OK;
}

std::string ScriptHost::Eval(std::string_view expression) {
  win::VARIANT result;
  win::AutomationCall(engine_.Get(), u"Eval", {Text(expression)}, &result);
  return AnsiOf(result);
}

void ScriptHost::Reset() { win::AutomationCall(engine_.Get(), u"Reset", {}); }

win::ComPtr<win::IDispatch> ScriptHost::EngineObject() const { return engine_; }

std::string ScriptHost::Run(std::string_view procedure, std::initializer_list<OptionalText> arguments) {
  constexpr std::size_t kMostArguments = 6;
  // The procedure name fills the first slot, so six arguments make seven entries. The check sees
  // seven before a seventh argument and stops there.
  std::vector<win::VARIANT> passed{Text(procedure)};
  for (const OptionalText& argument : arguments) {
    if (!argument.has_value() || passed.size() > kMostArguments) break;
    passed.push_back(Text(*argument));
  }
  win::VARIANT result;
  win::AutomationCall(engine_.Get(), u"Run", passed, &result);
  return AnsiOf(result);
}

std::string ScriptHost::Language(int kind) {
  if (kind == 0) win::AutomationPut(engine_.Get(), u"Language", win::VARIANT(u"JScript"));
  else if (kind == 1) win::AutomationPut(engine_.Get(), u"Language", win::VARIANT(u"vbs"));
  // An unknown kind leaves the language as it is and only reports it.
  return AnsiOf(Property(u"Language"));
}

int ScriptHost::Timeout(std::optional<int> milliseconds) {
  win::AutomationPut(engine_.Get(), u"Timeout", win::VARIANT(std::int32_t(milliseconds.value_or(-1))));
  return int(win::VariantToNumber(Property(u"Timeout")));
}

int ScriptHost::State(std::optional<int> state) {
  if (state) win::AutomationPut(engine_.Get(), u"State", win::VARIANT(std::int32_t(*state)));
  return int(win::VariantToNumber(Property(u"State")));
}

bool ScriptHost::AllowUI(std::optional<bool> allow) {
  if (allow) win::AutomationPut(engine_.Get(), u"AllowUI", win::VARIANT(*allow));
  return win::VariantToBool(Property(u"AllowUI"));
}

std::intptr_t ScriptHost::SitehWnd(std::optional<std::intptr_t> window) {
  // The handle crosses as a double and is cast back to an integer on the way out.
  if (window) win::AutomationPut(engine_.Get(), u"SitehWnd", win::VARIANT(double(*window)));
  return std::intptr_t(win::VariantToNumber(Property(u"SitehWnd")));
}

void ScriptHost::AddCode(std::string_view script) { win::AutomationCall(engine_.Get(), u"AddCode", {Text(script)}); }

win::VARIANT ScriptHost::Property(std::u16string_view name) const {
  win::VARIANT value;
  win::AutomationGet(engine_.Get(), name, &value);
  return value;
}

}  // namespace lumbrix
