// Where one HTTP/1.1 request ends in the bytes read from a connection, so
// that the service hands only whole requests to its workers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumbrix::server {

struct FramingLimits {
  std::size_t maxHeaderBytes = 16 * 1024;
  std::size_t maxBodyBytes = 64 * 1024;
};

struct Framing {
  enum class Kind { Incomplete, Complete, Refused } kind = Kind::Incomplete;
  std::size_t length = 0;        // Complete: bytes of the request at the start of the buffer
  bool expectsContinue = false;  // Incomplete: the headers are in and ask for "100 Continue"
  int status = 0;                // Refused: the status to answer before closing
  std::string reason;
};

Framing FrameRequest(std::string_view buffer, const FramingLimits& limits);

// The request without its Expect header: the service has already answered it.
std::string WithoutExpectHeader(std::string_view request);

// A complete answer with a plain-text body that closes the connection.
std::string ClosingAnswer(int status, const std::string& reason);

}  // namespace lumbrix::server
