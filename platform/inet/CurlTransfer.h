// One hop of an exchange on libcurl: one request sent, one response
// received, no redirect followed. The hop watches its own limits: libcurl's
// connect time-out, then the send and receive time-outs (each counted from
// the last byte that moved in that direction), the end of the whole
// exchange and the most body bytes kept.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/inet/InternetObjects.h"

namespace win::inet {

using SteadyClock = std::chrono::steady_clock;

struct Hop {
  std::string url;
  std::string verb;
  std::string body;
  bool hasBody = false;
  std::string agent;
  std::string proxyText;  // the root's proxy setting; empty: direct
  DWORD flags = 0;        // the request's INTERNET_FLAG_ values
  std::string acceptTypes;
  std::vector<std::string> headerLines;
  Limits limits;
  SteadyClock::time_point deadline = SteadyClock::time_point::max();  // the end of the whole exchange
};

// Performs `hop` into `response`; returns ERROR_SUCCESS or the error that
// ended it. `redirectTo` receives the address a redirect points to.
DWORD PerformHop(const Hop& hop, Response& response, std::string& redirectTo);

}  // namespace win::inet
