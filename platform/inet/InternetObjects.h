// What stands behind an HINTERNET: the root (agent, proxy), the connection
// (host, port) and the request (verb, path, flags, the response once sent),
// each with the limits it was given or took from the handle it was opened
// from. Internal to the Internet calls.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/inet/Internet.h"

namespace win::inet {

// The time-outs and the body-size limit of an exchange; INTERNET_NO_LIMIT
// switches one off.
struct Limits {
  DWORD connectMs = 60000;
  DWORD sendMs = 30000;
  DWORD receiveMs = 30000;
  DWORD exchangeMs = 60000;
  DWORD maxBodyBytes = 16u << 20;

  // Sets the limit `option` names; false for an option that is not a limit.
  bool Set(DWORD option, DWORD value);
};

// The final response of a sent request.
struct Response {
  bool arrived = false;  // a status line was read
  long status = 0;
  std::string headers;  // status line and header lines of the final response, CRLF each
  std::string body;
  std::size_t readPosition = 0;
};

enum class Kind { Root, Connection, Request };

struct InternetObject {
  Kind kind = Kind::Root;
  Limits limits;
  // Root
  std::string agent;
  std::string proxy;  // empty: direct
  // Connection (and the request's copy of it)
  std::shared_ptr<InternetObject> parent;
  std::string host;
  INTERNET_PORT port = 0;
  // Request
  std::string verb;
  std::string path;
  std::string acceptTypes;
  DWORD flags = 0;
  bool sent = false;
  Response response;
};

}  // namespace win::inet
