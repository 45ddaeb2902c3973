/*
 * Write appends lines under a mutex. Flush swaps the buffer out under the lock and writes it to
 * standard error outside it, so writers wait only for the swap.
 */
#include "server/RequestLog.h"

#include <cstdio>
#include <string_view>

namespace lumbrix::server {

void RequestLog::Write(const std::string& line) {
  std::lock_guard lock(mutex_);
  pending_ += line;
  pending_ += '\n';
}

void RequestLog::Flush() {
  std::string lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(pending_);
  }
  if (lines.empty()) return;
  std::fwrite(lines.data(), 1, lines.size(), stderr);
  std::fflush(stderr);
}

std::string LoggableText(const std::string& text, std::size_t limit) {
  std::string out(std::string_view(text).substr(0, limit));
  // Space counts as unprintable here, so a field stays one word.
  for (char& c : out)
    if (c <= 0x20 || c >= 0x7F) c = '?';
  if (text.size() > limit) out += "...";
  return out.empty() ? "-" : out;
}

}  // namespace lumbrix::server
