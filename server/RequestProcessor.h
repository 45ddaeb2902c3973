// Answers one whole HTTP request with cpp-httplib's request parsing,
// routing and response writing, over bytes the connection loop has already
// read: the getInfo endpoint, 405 for its other methods, 404 elsewhere.
#pragma once

#include <httplib.h>

#include <functional>
#include <optional>
#include <string>

#include "server/AppDatabase.h"
#include "server/Exchange.h"
#include "server/KeyCache.h"
#include "server/RequestLog.h"

namespace lumbrix::server {

class RequestProcessor : private httplib::Server {
 public:
  using Lookup = std::function<std::optional<Application>(const std::string& id)>;
  // `maxBodyBytes` is the limit the connection loop enforces as well.
  RequestProcessor(Lookup lookup, RequestLog& log, std::size_t maxBodyBytes);

  // Fills the exchange's response and whether the connection ends after it.
  void Process(Exchange& exchange);
  // The same through the general HTTP server alone, which Process leaves
  // out for a plain getInfo request (and tests compare the two).
  void ProcessGenerally(Exchange& exchange);

 private:
  void AnswerGetInfo(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& body);
  void LogLine(const httplib::Request& request, const httplib::Response& response);

  Lookup lookup_;
  DerivedKeyCache keys_;
  RequestLog& log_;
};

}  // namespace lumbrix::server
