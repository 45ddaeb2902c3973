/*
 * Wraps each service call in one fixed shape. The parameter text is converted from GBK to UTF-8,
 * enciphered with AuthCode under the application key, escaped into a form body beside the
 * application id, and posted through WebAccess to baseAddress_ + "index.php/api/" + endpoint. The
 * answer is cut at its first zero byte and deciphered with the same key. An empty result is
 * classified from the WebOutcome into lastFailure_, which DescribeFailure turns into one line.
 * Init must run before Request, since the id, address and key start empty.
 */
#include "service/ServiceClient.h"

#include <algorithm>

#include "platform/inet/Internet.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Com.h"
#include "service/AuthCode.h"
#include "service/WebAccess.h"

namespace lumbrix {

namespace {

// GBK to UTF-8, whatever the process's code page, over the text up to its
// first zero (the platform calls each take the zero-terminated text).
std::string Utf8FromGbk(std::string_view params) {
  const std::string text(params.substr(0, params.find('\0')));
  const std::u16string wide = win::WideFromMultiByte(win::CP_GBK, text);
  return win::MultiByteFromWide(win::CP_UTF8, wide);
}

// Starts as Undecipherable and narrows from there: a platform error wins over the status, and a
// status outside 200–299 comes next. An answer with a 2xx status that still deciphered to empty
// text stays Undecipherable; for example, error 0 with status 404 gives HttpStatus.
RequestFailure FailureOf(const std::string& address, const WebOutcome& outcome) {
  RequestFailure failure{RequestFailure::Kind::Undecipherable, address, outcome.error, outcome.status};
  if (outcome.error != 0) failure.kind = RequestFailure::Kind::Transport;
  else if (outcome.status < 200 || outcome.status > 299) failure.kind = RequestFailure::Kind::HttpStatus;
  return failure;
}

std::string TransportErrorText(std::uint32_t error) {
  switch (error) {
    case win::ERROR_INTERNET_CANNOT_CONNECT: return "connection refused";
    case win::ERROR_INTERNET_TIMEOUT: return "timed out";
    case win::ERROR_INTERNET_NAME_NOT_RESOLVED: return "name not resolved";
    case win::ERROR_INTERNET_INVALID_CA:
    case win::ERROR_INTERNET_SEC_INVALID_CERT:
    case win::ERROR_INTERNET_SEC_CERT_CN_INVALID: return "certificate not trusted";
    case win::ERROR_INTERNET_CONNECTION_RESET: return "connection reset";
    case win::ERROR_HTTP_INVALID_SERVER_RESPONSE: return "no HTTP answer";
    case win::ERROR_INTERNET_INVALID_URL: return "invalid address";
    case win::ERROR_FILE_TOO_LARGE: return "answer larger than the size limit";
    default: return "network error " + std::to_string(error);
  }
}

}  // namespace

std::string DescribeFailure(const RequestFailure& failure) {
  switch (failure.kind) {
    case RequestFailure::Kind::None: return failure.address + ": no failure";
    case RequestFailure::Kind::Transport: return failure.address + ": " + TransportErrorText(failure.error);
    case RequestFailure::Kind::HttpStatus: return failure.address + ": HTTP status " + std::to_string(failure.status);
    case RequestFailure::Kind::Undecipherable:
      return failure.address + ": the answer did not decipher with the application key";
  }
  // Reached only for a kind outside the enumerators, such as a value cast in.
  return failure.address;
}

std::string EscapeCipherText(std::string_view cipher) {
  std::string data(cipher);
  ReplaceAll(data, "+", "%2B");
  ReplaceAll(data, "&", "%26");
  ReplaceAll(data, "/", "%2F");
  return data;
}

// Each instance calls CoInitialize on the constructing thread and the destructor balances it, so
// an object must be destroyed on the thread that built it.
ServiceClient::ServiceClient() { win::CoInitialize(nullptr); }

ServiceClient::~ServiceClient() { win::CoUninitialize(); }

// A copy holds an initialisation of its own, so each destruction has one to undo.
ServiceClient::ServiceClient(const ServiceClient& other)
    : appId_(other.appId_), baseAddress_(other.baseAddress_), appKey_(other.appKey_) {
  win::CoInitialize(nullptr);
}

void ServiceClient::Init(std::string_view appId, std::string_view baseAddress, std::string_view appKey) {
  appId_ = appId;
  baseAddress_ = baseAddress;
  appKey_ = appKey;
}

std::string ServiceClient::GetInfo() { return Request("Software/getInfo", "1"); }

std::string ServiceClient::Request(std::string_view endpoint, std::string_view params) {
  const std::string cipher = AuthCode::Encode(Utf8FromGbk(params), appKey_);
  const std::string body = "id=" + appId_ + "&data=" + EscapeCipherText(cipher);
  const std::string url = baseAddress_ + "index.php/api/" + std::string(endpoint);
  WebOutcome outcome;
  // Method 1 posts. Cookies are left unpassed, so the platform's cookie store stays in use, and
  // outcome receives the error and status that FailureOf reads.
  const Bytes answer = WebAccess(url, 1, body, {}, nullptr, {}, nullptr, {}, {}, {}, &outcome);
  const auto end = std::find(answer.begin(), answer.end(), std::uint8_t(0));
  const std::string text(answer.begin(), end);
  std::string plain = AuthCode::DecodeNative(text, appKey_);
  // Any empty deciphered text counts as a failure, including an answer that was genuinely empty.
  lastFailure_ = plain.empty() ? FailureOf(url, outcome) : RequestFailure{RequestFailure::Kind::None, url};
  return plain;
}

}  // namespace lumbrix
