#include "server/InfoService.h"

#include "platform/kernel/CodePage.h"
#include "service/AuthCode.h"

namespace lumbrix::server {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' becomes a space and "%XY" the byte with hex value XY, so "a%2Bb+c" decodes to "a+b c"; a '%'
// without two hex digits after it fails the whole decode.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(char(high * 16 + low));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

ServiceAnswer Plain(int status, std::string message, Outcome outcome, std::string appId = {}) {
  ServiceAnswer answer;
  answer.status = status;
  answer.body = std::move(message) + "\n";
  answer.outcome = outcome;
  answer.appId = std::move(appId);
  return answer;
}

std::string Member(std::string_view name, std::string_view value) {
  return AsciiJsonString(name) + ":" + AsciiJsonString(value);
}

bool SameRow(const Application& a, const Application& b) {
  return a.id == b.id && a.key == b.key && a.notice == b.notice && a.version == b.version &&
         a.updateData == b.updateData && a.softwareState == b.softwareState && a.staticData == b.staticData;
}

// The answer object of the row this thread answered last, with its integrity
// check, kept while the row reads the same (the key included, so the derived
// keys are the same too): requests mostly ask for one application, and
// escaping its texts was a tenth of a request's time, digesting the answer a
// tenth more. The row itself is read every time.
const AuthCode::PreparedPlain& InfoAnswerOf(const Application& application, const AuthCode::DerivedKeys& keys) {
  thread_local std::optional<Application> last;
  thread_local std::string lastKeyb;
  thread_local AuthCode::PreparedPlain prepared;
  // The prepared answer is rebuilt when the row or the derived keyb differs from the last call on
  // this thread; otherwise it is reused as it stands.
  if (!last || !SameRow(*last, application) || lastKeyb != keys.keyb) {
    prepared = AuthCode::Prepare(SoftwareInfoJson(application), keys);
    last = application;
    lastKeyb = keys.keyb;
  }
  return prepared;
}

}  // namespace

std::optional<std::map<std::string, std::string>> ParseFormBody(std::string_view body) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  // Running through start == size lets a body ending in '&' yield an empty last piece, which is
  // skipped like the one between "&&".
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    // A pair without '=' gives its name an empty value; a repeated name keeps its first value,
    // since emplace leaves an existing entry alone.
    const auto eq = pair.find('=');
    auto name = PercentDecode(pair.substr(0, eq));
    auto value = PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    fields.emplace(std::move(*name), std::move(*value));
  }
  return fields;
}

std::string AsciiJsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char16_t unit : win::WideFromMultiByte(win::CP_UTF8, utf8)) {
    if (unit == u'"' || unit == u'\\') {
      out.push_back('\\');
      out.push_back(char(unit));
    } else if (unit >= 0x20 && unit < 0x7F) {
      out.push_back(char(unit));
    } else {
      // Written by hand: this runs for every character of every answer.
      static constexpr char kHex[] = "0123456789abcdef";
      const char escape[] = {
          '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
      out.append(escape, sizeof escape);
    }
  }
  out += "\"";
  return out;
}

std::string SoftwareInfoJson(const Application& a) {
  return "{\"code\":1,\"msg\":\"ok\",\"data\":{" + Member("notice", a.notice) + "," + Member("version", a.version) +
         "," + Member("update_data", a.updateData) + "," + Member("software_state", a.softwareState) + "," +
         Member("static_data", a.staticData) + "}}";
}

const char* OutcomeText(Outcome outcome) {
  switch (outcome) {
    case Outcome::Answered: return "answered";
    case Outcome::UnknownId: return "unknown id";
    case Outcome::Refused: return "refused";
    case Outcome::BadRequest: return "bad request";
  }
  return "?";
}

ServiceAnswer AnswerGetInfo(std::string_view formBody, const ApplicationLookup& lookup) {
  // A DerivedKeyCache local to this call, so nothing derived here is kept for later calls.
  DerivedKeyCache once(1);
  return AnswerGetInfo(formBody, lookup, once);
}

ServiceAnswer AnswerGetInfo(std::string_view formBody, const ApplicationLookup& lookup, DerivedKeyCache& keys) {
  const auto fields = ParseFormBody(formBody);
  if (!fields) return Plain(400, "bad percent escape in the form body", Outcome::BadRequest);
  const auto id = fields->find("id");
  const auto data = fields->find("data");
  const std::string appId = id == fields->end() ? "" : id->second;
  // An empty id counts as missing; the id, empty or not, is still set on the answer.
  if (appId.empty() || data == fields->end())
    return Plain(400, "the form body needs id and data", Outcome::BadRequest, appId);
  const auto application = lookup(appId);
  if (!application) return Plain(404, "unknown application", Outcome::UnknownId, appId);

  ServiceAnswer answer;
  answer.appId = appId;
  const auto derived = keys.For(appId, application->key);
  static const std::string kRefusal = "{\"code\":0,\"msg\":\"the request data could not be deciphered\",\"data\":{}}";
  // The request counts as deciphered only when its data decodes to something non-empty with the
  // application's keys; the refusal body is encoded with the same keys.
  const bool deciphered = !AuthCode::DecodeNative(data->second, *derived).empty();
  if (!deciphered) answer.outcome = Outcome::Refused;
  answer.body = deciphered ? AuthCode::Encode(InfoAnswerOf(*application, *derived), *derived)
                           : AuthCode::Encode(kRefusal, *derived);
  return answer;
}

}  // namespace lumbrix::server
