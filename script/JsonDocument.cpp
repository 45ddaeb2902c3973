/*
 * Keeps a JSON document as a variable in a JavaScript engine hosted by the script control, named
 * by root_, and implements each operation by building script text from root_ and a path and
 * evaluating it. Run is the single gate to the engine: it applies a time budget, and once that
 * budget is spent every call returns E_ABORT until Renew or Init starts a fresh engine. Results
 * come back as VARIANTs and are converted to ANSI text or numbers. Copying duplicates root_ and
 * engine_ and shares one budget object, while GetObject and GetMemberObject build independent
 * documents through JSON text.
 */
#include "script/JsonDocument.h"

#include "platform/automation/ScriptControl.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/NumberText.h"
#include "script/JsonSupportScript.h"

namespace lumbrix {

namespace {

// Script text is written in the ANSI code page and widened before it reaches the engine.
win::VARIANT Text(std::string_view ansi) { return win::VARIANT(win::WideFromMultiByte(win::CP_ACP, ansi)); }

// With raw the value is inserted as script source; otherwise it becomes a single-quoted literal,
// so Quoted("a", false) gives 'a'.
std::string Quoted(std::string_view value, bool raw) {
  const char* q = raw ? "" : "'";
  return q + std::string(value) + q;
}

// Splits at ",", never at the trail byte of a double-byte character; a final
// empty piece is dropped.
std::vector<std::string> SplitAtCommas(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A lead byte in the last position has no trail byte and is kept as a single byte.
    if (win::IsDBCSLeadByte(byte) && i + 1 < text.size()) {
      piece += text.substr(i, 2);
      ++i;
    } else if (byte == ',') {
      pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(char(byte));
    }
  }
  // Empty pieces between commas are kept: "a,,b," gives "a", "" and "b".
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

void RemoveAll(std::string& text, std::string_view what) {
  // The search resumes where the removed text began, so text closing up behind an erased match is
  // checked again.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

// Each instance, copies included, holds one COM initialisation of its own.
JsonDocument::JsonDocument() {
  // Each instance calls CoInitialize, and the destructor balances it with CoUninitialize.
  win::CoInitialize(nullptr);
  Init();
}

JsonDocument::~JsonDocument() {
  // The engine is released while COM is still initialised.
  engine_.Reset();
  win::CoUninitialize();
}

JsonDocument::JsonDocument(const JsonDocument& other)
    : root_(other.root_), engine_(other.engine_), budget_(other.budget_) {
  // The copy needs its own CoInitialize because its destructor will call CoUninitialize.
  win::CoInitialize(nullptr);
}

JsonDocument& JsonDocument::operator=(const JsonDocument& other) {
  root_ = other.root_;
  engine_ = other.engine_;
  budget_ = other.budget_;
  return *this;
}

void JsonDocument::Init() {
  engine_.Reset();
  // A fresh budget object detaches this document from the budget it shared with earlier copies.
  budget_ = std::make_shared<Budget>(Budget{win::kScriptDefaultTimeoutMs});
  // If the control cannot be created, engine_ stays empty and every later script call is refused
  // by Run.
  if (win::FAILED(win::CreateObjectFromProgID(u"MSScriptControl.ScriptControl", engine_.Put()))) return;
  win::AutomationPut(engine_.Get(), u"Language", win::VARIANT(u"JavaScript"));
  // The support script is loaded before the root is declared, so later scripts can call its
  // functions.
  AddCode(std::string(kJsonSupportScript));
  Evaluate("var " + root_ + "={}");
}

bool JsonDocument::Parse(std::string_view text) {
  // A live engine is rebuilt, so parsing always starts from a fresh engine and full budget.
  if (engine_) Init();
  if (!engine_) return false;
  // The root is nulled first, so a failed eval leaves it null and the call returns false.
  Evaluate("var " + root_ + "=null");
  // The text goes in as script source, so any expression is accepted.
  AddCode("var " + root_ + "=eval(" + std::string(text) + ")");
  // A loose comparison, so a text that evaluates to null or undefined also gives false.
  return win::VariantToBool(Evaluate("null !=" + root_));
}

std::string JsonDocument::ToText() { return EvalText("JSON.stringify(" + root_ + ")"); }

void JsonDocument::SetProperty(std::string_view key, std::string_view value, bool valueIsJson) {
  if (valueIsJson) {
    // An empty JSON value becomes an empty object.
    const std::string_view json = value.empty() ? std::string_view("{}") : value;
    Evaluate(Dot(key) + "= eval(" + std::string(json) + ")");
  } else {
    Evaluate(Dot(key) + "='" + std::string(value) + "'");
  }
}

void JsonDocument::SetPropertyJson(std::string_view key, std::string_view json) {
  Evaluate(Dot(key) + "= eval(" + std::string(json) + ")");
}

void JsonDocument::SetNumber(std::string_view key, double number) {
  // FormatNumber writes the number as script source text.
  Evaluate(Dot(key) + "=" + win::FormatNumber(number));
}

double JsonDocument::GetNumber(std::string_view key) { return win::VariantToNumber(Evaluate(Dot(key))); }

std::string JsonDocument::GetPropertyJson(std::string_view key) { return EvalText("JSON.stringify(" + Dot(key) + ")"); }

std::string JsonDocument::GetText(std::string_view path, bool asJson) {
  if (asJson) return EvalText("JSON.stringify(" + DotOrBracket(path) + ")");
  if (!engine_) return {};
  // Numbers are formatted by FormatNumber, not by the engine's string conversion.
  if (TypeOf(path) == KindNumber) return win::FormatNumber(GetNumber(path));
  return EvalText(DotOrBracket(path));
}

JsonDocument JsonDocument::GetObject(std::string_view path) {
  JsonDocument copy;
  // The copy has its own engine, so changes to it do not reach this document.
  copy.Parse(EvalText("JSON.stringify(" + DotOrBracket(path) + ")"));
  return copy;
}

int JsonDocument::MemberCount(std::string_view path) {
  // An empty path counts members of the root itself.
  return int(win::VariantToNumber(Evaluate("get__count(" + RootOrDotOrBracket(path) + ")")));
}

void JsonDocument::AddMember(std::string_view value, std::string_view path, bool raw) {
  const std::string target = RootOrDot(path);
  // A target that is not an array is replaced by a new empty one before the push: {} becomes
  // [value].
  Evaluate("if (Object.prototype.toString.call(" + target + ") != '[object Array]') { " + target + "=new Array();} " +
           target + ".push(" + Quoted(value, raw) + ")");
}

JsonDocument JsonDocument::GetMemberObject(int index, std::string_view path) {
  JsonDocument copy;
  copy.Parse(EvalText("JSON.stringify(" + RootOrDot(path) + "[" + std::to_string(index) + "])"));
  return copy;
}

std::string JsonDocument::GetMemberText(int index, std::string_view path, bool asJson) {
  const std::string member = RootOrDot(path) + "[" + std::to_string(index) + "]";
  return EvalText(asJson ? "JSON.stringify(" + member + ")" : member);
}

void JsonDocument::SetMember(int index, std::string_view value, bool raw) {
  // Members are addressed on the root only; no path is taken.
  Evaluate(root_ + "[" + std::to_string(index) + "]=" + Quoted(value, raw));
}

// Later elements shift down by one.
void JsonDocument::RemoveMember(int index) { Evaluate(root_ + ".splice(" + std::to_string(index) + ",1)"); }

void JsonDocument::DeleteProperty(std::string_view key) { Evaluate("delete " + Dot(key)); }

void JsonDocument::Create(int kind) {
  Renew();
  // Null and object both start as an empty object; any other kind keeps the root as it was after
  // Renew.
  if (kind == KindNull || kind == KindObject) Evaluate("var " + root_ + "={}");
  else if (kind == KindArray) Evaluate("var " + root_ + "=new Array()");
}

void JsonDocument::SetRoot(std::string_view value, bool raw) {
  Renew();
  Evaluate(root_ + "=" + Quoted(value, raw));
}

// undefined and null both count as absent.
bool JsonDocument::HasProperty(std::string_view key) { return win::VariantToBool(Evaluate(Dot(key) + " !=null")); }

int JsonDocument::PropertyNames(std::vector<std::string>& names, std::string_view path) {
  // The names are gathered into a comma list in a global variable, which is nulled afterwards.
  std::string listed = EvalText("var ary=''; for (var key in " + RootOrDot(path) + ") {ary=ary+ key+','; }");
  // These two names are taken out of the list before it is split.
  RemoveAll(listed, "toJSONString,");
  RemoveAll(listed, "parseJSON,");
  Evaluate("ary=null");
  names = SplitAtCommas(listed);
  return int(names.size());
}

JsonKind JsonDocument::TypeOf(std::string_view path) {
  const std::string target = RootOrDot(path);
  // The loose comparison makes undefined count as KindNull.
  if (win::VariantToBool(Evaluate(target + "==null"))) return KindNull;
  const std::string kind = EvalText("typeof (" + target + ")");
  if (kind == "string") return KindString;
  if (kind == "number") return KindNumber;
  // Arrays and objects both have typeof "object", so their JSON text decides: a leading "[" means
  // an array.
  if (kind == "object") return EvalText("JSON.stringify(" + target + ")").starts_with("[") ? KindArray : KindObject;
  return KindOther;
}

void JsonDocument::Clear() {
  Renew();
  Evaluate(root_ + "={}");
}

void JsonDocument::Renew() {
  if (!engine_) return;
  // A spent budget cannot be refilled, because the engine is rebuilt and the document lost;
  // otherwise the full time-out is restored.
  if (budget_->spent) Init();
  else budget_->remainingMs = win::kScriptDefaultTimeoutMs;
}

// Every script runs with what is left of the budget as its time-out.
win::HRESULT JsonDocument::Run(std::u16string_view method, const std::string& script, win::VARIANT* result) {
  if (!engine_ || budget_->spent) return win::E_ABORT;
  // The engine's Timeout is set to what is left before each call.
  win::AutomationPut(engine_.Get(), u"Timeout", win::VARIANT(std::int32_t(budget_->remainingMs)));
  const std::uint64_t start = win::ScriptClockMs();
  const win::HRESULT hr = win::AutomationCall(engine_.Get(), method, {Text(script)}, result);
  // The elapsed time is charged to the shared budget: 10000 ms left and a 3000 ms call leave 7000
  // ms.
  budget_->remainingMs -= std::int64_t(win::ScriptClockMs() - start);
  // An aborted script or an exhausted budget marks it spent, which blocks every later call.
  if (hr == win::E_ABORT || budget_->remainingMs <= 0) budget_->spent = true;
  return hr;
}

win::VARIANT JsonDocument::Evaluate(const std::string& script) {
  win::VARIANT result;
  // When Run fails, the returned VARIANT keeps its default value.
  Run(u"Eval", script, &result);
  return result;
}

std::string JsonDocument::EvalText(const std::string& script) {
  return win::MultiByteFromWide(win::CP_ACP, win::VariantToText(Evaluate(script)));
}

void JsonDocument::AddCode(const std::string& script) { Run(u"AddCode", script, nullptr); }

// Example: the path "a.b" becomes root_ followed by ".a.b".
std::string JsonDocument::Dot(std::string_view path) const { return root_ + "." + std::string(path); }

std::string JsonDocument::DotOrBracket(std::string_view path) const {
  // A path starting with "[" is appended directly, so "[0].name" indexes the root.
  return path.starts_with("[") ? root_ + std::string(path) : Dot(path);
}

// An empty path means the root itself.
std::string JsonDocument::RootOrDot(std::string_view path) const { return path.empty() ? root_ : Dot(path); }

std::string JsonDocument::RootOrDotOrBracket(std::string_view path) const {
  return path.empty() ? root_ : DotOrBracket(path);
}

}  // namespace lumbrix
