// The reference service's handling of a getInfo request, in process, with
// applications looked up in an SQLite database in memory.
//
// Input: a first byte, then
//   "E" + fields "\n" params  the fields are stored as application 3's texts
//                             and params arrive enciphered under its key, as
//                             the launcher sends them;
//   "H" + bytes               the bytes as read from a connection: framed
//                             into a request and answered as the service's
//                             workers answer it, HTTP parsing included;
//   any other + form body     the body as it arrived, looked up as it says
//                             ("F" in the seeds).
// An enciphered request always gets 200 and an answer that deciphers to
// ASCII text, with code 1 exactly when the params decipher (non-empty ASCII).
// A framed request always gets an HTTP answer.
#include <cstdint>
#include <memory>
#include <string>

#include "server/AppDatabase.h"
#include "server/InfoService.h"
#include "server/RequestFraming.h"
#include "server/RequestLog.h"
#include "server/RequestProcessor.h"
#include "service/AuthCode.h"

namespace {

using lumbrix::server::AppDatabase;
using lumbrix::server::ApplicationEdit;

constexpr const char* kKey = "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T";

AppDatabase& Database() {
  static const auto database = [] {
    auto db = std::make_unique<AppDatabase>(":memory:", AppDatabase::Open::CreateIfMissing);
    ApplicationEdit demo;
    demo.id = "3";
    demo.key = kKey;
    demo.version = "1.0";
    ApplicationEdit other;
    other.id = "7";
    other.key = "other";
    other.version = "2.0";
    if (!db->Ok() || !db->CreateSchema({demo, other})) __builtin_trap();
    return db;
  }();
  return *database;
}

lumbrix::server::ServiceAnswer Answer(std::string_view body) {
  return lumbrix::server::AnswerGetInfo(body, [](const std::string& id) { return Database().Find(id); });
}

// As the service client escapes the cipher text for the form body.
std::string FormEscaped(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '+' ? "%2B" : c == '&' ? "%26" : c == '/' ? "%2F" : std::string(1, c);
  return out;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

void EncipheredRequest(std::string_view input) {
  const auto split = input.find('\n');
  const std::string fields(input.substr(0, split));
  const std::string params(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
  ApplicationEdit texts;
  texts.id = "3";
  texts.notice = texts.updateData = texts.softwareState = texts.staticData = fields;
  if (!Database().Apply(texts)) __builtin_trap();

  const auto answer = Answer("id=3&data=" + FormEscaped(lumbrix::AuthCode::Encode(params, kKey)));
  if (answer.status != 200) __builtin_trap();
  const std::string plain = lumbrix::AuthCode::DecodeNative(answer.body, kKey);
  if (plain.empty() || !IsAscii(plain)) __builtin_trap();
  const bool served = plain.starts_with("{\"code\":1,");
  if (served != (!params.empty() && IsAscii(params))) __builtin_trap();
}

// As the connection loop hands bytes to a worker. The processor and its log
// are made per request so that nothing builds up between inputs.
void ConnectionBytes(std::string_view bytes) {
  const lumbrix::server::FramingLimits limits;
  const lumbrix::server::Framing framing = lumbrix::server::FrameRequest(bytes, limits);
  if (framing.kind == lumbrix::server::Framing::Kind::Refused) {
    if (!lumbrix::server::ClosingAnswer(framing.status, framing.reason).starts_with("HTTP/1.1 ")) __builtin_trap();
    return;
  }
  if (framing.kind != lumbrix::server::Framing::Kind::Complete) return;
  if (framing.length == 0 || framing.length > bytes.size()) __builtin_trap();
  lumbrix::server::RequestLog log;
  lumbrix::server::RequestProcessor processor([](const std::string& id) { return Database().Find(id); }, log,
                                              limits.maxBodyBytes);
  lumbrix::server::Exchange exchange;
  exchange.peer = "127.0.0.1:40000";
  exchange.request = lumbrix::server::WithoutExpectHeader(bytes.substr(0, framing.length));
  processor.Process(exchange);
  if (!exchange.close && !exchange.response.starts_with("HTTP/1.1 ")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] == 'E') {
    EncipheredRequest(rest);
  } else if (data[0] == 'H') {
    ConnectionBytes(rest);
  } else {
    const auto answer = Answer(rest);
    if (answer.status != 200 && answer.status != 400 && answer.status != 404) __builtin_trap();
  }
  return 0;
}
