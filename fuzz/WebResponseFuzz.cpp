// The HTTP response path: WebAccess against a loopback server whose whole
// answer is the fuzz input, then what the service client does with the body
// (the text up to its first zero byte, deciphered).
//
// Input: one options byte, then the server's answer. Options: bits 0-1 the
// method (3 stands for a number out of range, read as GET), bit 2 no
// redirects, bit 3 cookies passed (the platform's cookie store off).
// An "A" (POST, redirects followed) makes a readable first byte for seeds.
#include <cstdint>
#include <string>

#include "fuzz/ReplayServer.h"
#include "platform/inet/Internet.h"
#include "service/AuthCode.h"
#include "service/WebAccess.h"

namespace {

constexpr const char* kKey = "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T";

// Everything answers on loopback at once; only a redirect elsewhere waits.
void SetShortTimeouts() {
  win::DWORD connectMs = 300, receiveMs = 1000;
  win::InternetSetOptionA(nullptr, win::INTERNET_OPTION_CONNECT_TIMEOUT, &connectMs, sizeof connectMs);
  win::InternetSetOptionA(nullptr, win::INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveMs, sizeof receiveMs);
  win::InternetSetOptionA(nullptr, win::INTERNET_OPTION_SEND_TIMEOUT, &receiveMs, sizeof receiveMs);
}

lumbrix::fuzz::ReplayServer& Server() {
  static lumbrix::fuzz::ReplayServer server;
  static const bool configured = (SetShortTimeouts(), true);
  (void)configured;
  return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& server = Server();
  if (server.Port() == 0) __builtin_trap();
  const std::uint8_t options = data[0];
  server.SetAnswer(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/index.php/api/Software/getInfo";
  const int method = (options & 3) == 3 ? 7 : options & 3;
  std::optional<std::string> cookies;
  if (options & 8) cookies = "sid=1";
  std::string returnedCookies, returnedHeaders;
  const lumbrix::Bytes body = lumbrix::WebAccess(url, method, "id=3&data=x", cookies, &returnedCookies, std::nullopt,
                                                 &returnedHeaders, (options & 4) != 0);

  // The service client's reading of the body.
  std::string text(body.begin(), body.end());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  lumbrix::AuthCode::DecodeNative(text, kKey);
  return 0;
}
