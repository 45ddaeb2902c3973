// The launcher's one client of the software-information service. Every
// request has one shape: the parameter text in UTF-8, enciphered with the
// application key, posted with the application id; the answer deciphered
// with the same key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumbrix {

// Why a request gave an empty text.
struct RequestFailure {
  enum class Kind {
    None,            // the request gave its answer
    Transport,       // no complete answer: `error` is the platform's error
    HttpStatus,      // an answer with a status other than 2xx
    Undecipherable,  // an answer that did not decipher with the application key
  };
  Kind kind = Kind::None;
  std::string address;  // the address asked, whether or not the request failed
  std::uint32_t error = 0;
  std::uint32_t status = 0;
};

// One line naming a failure: "ADDRESS: connection refused", "ADDRESS: HTTP
// status 404", ...
std::string DescribeFailure(const RequestFailure& failure);

class ServiceClient {
 public:
  // Construction and destruction bracket one COM initialisation of the thread.
  ServiceClient();
  ~ServiceClient();
  ServiceClient(const ServiceClient& other);
  ServiceClient& operator=(const ServiceClient& other) = default;

  void Init(std::string_view appId, std::string_view baseAddress, std::string_view appKey);
  // The deciphered answer of "Software/getInfo", or an empty text.
  std::string GetInfo();
  // One enciphered exchange with `endpoint`; the deciphered answer text, or
  // an empty text when the exchange or the decipherment failed.
  std::string Request(std::string_view endpoint, std::string_view params);
  // Why the last request gave an empty text; Kind::None when it did not.
  const RequestFailure& LastFailure() const { return lastFailure_; }

 private:
  std::string appId_;
  std::string baseAddress_;
  std::string appKey_;
  RequestFailure lastFailure_;
};

// The escapes applied to cipher text in a form body, in this order:
// "+" -> "%2B", "&" -> "%26", "/" -> "%2F".
std::string EscapeCipherText(std::string_view cipher);

}  // namespace lumbrix
