/*
 * Recognises the common getInfo POST by its exact request line and a short list of allowed
 * headers, and writes its response directly. PlainGetInfoBody returns the body only when every
 * header line is well formed, known and not repeated, the content type is not multipart, and
 * Content-Length equals the bytes after the blank line. Anything else gives nullopt, and the
 * caller hands the request to the general server. PlainResponse builds the status line, length,
 * type and keep-alive headers from a ServiceAnswer, and returns empty for a status other than 200,
 * 400 or 404.
 */
#include "server/PlainGetInfo.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace lumbrix::server {

namespace {

// The match is exact, including case and version: a lower-case method or HTTP/1.0 goes to the
// general server.
constexpr std::string_view kRequestLine = "POST /index.php/api/Software/getInfo HTTP/1.1\r\n";
constexpr std::size_t kLongestLine = 1024;

// The headers that change nothing in how the general server answers.
constexpr std::array<std::string_view, 10> kPlainHeaders = {
    "host",         "user-agent",     "accept", "accept-language", "referer",
    "content-type", "content-length", "cookie", "cache-control",   "pragma"};

// Only A–Z are changed, so the result does not depend on the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// A tab is allowed; other control bytes and bytes from 0x7F up refuse the request.
bool IsPlainValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t'; });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether the header lines are all plain, none repeated and no content type
// other than a simple form; fills in the body's length when one is given.
bool ReadPlainHeaders(std::string_view lines, std::optional<std::size_t>& contentLength) {
  // Indexed in parallel with kPlainHeaders, so a header repeated in any letter case refuses the
  // request.
  std::array<bool, kPlainHeaders.size()> seen{};
  while (!lines.empty()) {
    const std::size_t end = lines.find("\r\n");
    // Each line must end in CRLF within kLongestLine bytes.
    if (end == std::string_view::npos || end > kLongestLine) return false;
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 2);
    const std::size_t colon = line.find(':');
    // A colon at index 0 means an empty header name.
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view name = line.substr(0, colon), value = Trimmed(line.substr(colon + 1));
    if (!std::all_of(name.begin(), name.end(), IsNameCharacter) || !IsPlainValue(value)) return false;
    const auto known = std::find(kPlainHeaders.begin(), kPlainHeaders.end(), Lower(name));
    if (known == kPlainHeaders.end()) return false;
    const std::size_t index = std::size_t(known - kPlainHeaders.begin());
    if (seen[index]) return false;
    seen[index] = true;
    // Any content type mentioning "multipart", in any letter case, goes to the general server.
    if (*known == "content-type" && Lower(value).find("multipart") != std::string::npos) return false;
    if (*known == "content-length") {
      std::size_t length = 0;
      // The whole value must be decimal digits that fit size_t: "12abc" stops short, and an
      // overflow gives result_out_of_range; both refuse the request.
      const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      if (error != std::errc() || stop != value.data() + value.size() || value.empty() || value.front() == '+')
        return false;
      contentLength = length;
    }
  }
  return true;
}

const char* PlainStatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return nullptr;
  }
}

}  // namespace

std::optional<std::string_view> PlainGetInfoBody(std::string_view request) {
  if (!request.starts_with(kRequestLine)) return std::nullopt;
  // The search starts at the request line's own CRLF, so a request with no header lines is also
  // found: headerEnd is then size − 2 and the lines are empty.
  const std::size_t headerEnd = request.find("\r\n\r\n", kRequestLine.size() - 2);
  if (headerEnd == std::string_view::npos) return std::nullopt;
  // The header lines, each with its line end.
  const std::string_view lines = request.substr(kRequestLine.size(), headerEnd + 2 - kRequestLine.size());
  std::optional<std::size_t> contentLength;
  if (!ReadPlainHeaders(lines, contentLength)) return std::nullopt;
  const std::string_view body = request.substr(headerEnd + 4);
  // A missing length, or one that differs from the bytes present, goes to the general server:
  // Content-Length 10 with 12 body bytes does.
  if (!contentLength || *contentLength != body.size()) return std::nullopt;
  return body;
}

std::string PlainResponse(const ServiceAnswer& answer) {
  const char* statusText = PlainStatusText(answer.status);
  // An empty result tells the caller to fall back to the general server.
  if (!statusText) return {};
  std::string response;
  // The 160 bytes are room for the status line and headers.
  response.reserve(160 + answer.body.size());
  response += "HTTP/1.1 ";
  response += std::to_string(answer.status);
  response += ' ';
  response += statusText;
  response += "\r\nContent-Length: ";
  response += std::to_string(answer.body.size());
  response += "\r\nContent-Type: ";
  response += answer.contentType;
  response += "\r\nKeep-Alive: timeout=";
  response += std::to_string(kKeepAliveSeconds);
  response += ", max=";
  response += std::to_string(kKeepAliveMaxCount);
  response += "\r\n\r\n";
  response += answer.body;
  return response;
}

}  // namespace lumbrix::server
