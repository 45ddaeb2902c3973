// The service's log on standard error, one line per request. Lines are
// gathered in memory and written together (every tick of the connection
// loop and at the end), so logging costs the workers no system call.
#pragma once

#include <mutex>
#include <string>

namespace lumbrix::server {

class RequestLog {
 public:
  void Write(const std::string& line);
  void Flush();

 private:
  std::mutex mutex_;
  std::string pending_;
};

// Text from a request made safe for one log line: printable ASCII only, at
// most `limit` characters.
std::string LoggableText(const std::string& text, std::size_t limit = 64);

}  // namespace lumbrix::server
