/*
 * Finds where the first request in a connection's buffer ends, using its header block and
 * Content-Length. It refuses a request that exceeds the limits or cannot be framed. FrameRequest
 * reports Incomplete until the blank line and the whole body are in, then Complete with the
 * length. A refusal carries a status and reason, which ClosingAnswer turns into a response that
 * ends the connection. WithoutExpectHeader strips Expect lines from a complete request once the
 * service has answered them.
 */
#include "server/RequestFraming.h"

#include <algorithm>
#include <cctype>

namespace lumbrix::server {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Also strips a trailing carriage return, unlike the plain version of this helper.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

Framing Refuse(int status, std::string reason) {
  Framing framing;
  framing.kind = Framing::Kind::Refused;
  framing.status = status;
  framing.reason = std::move(reason);
  return framing;
}

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    // Any status not listed gets the generic text "Error".
    default: return "Error";
  }
}

// A header line naming Expect, in any letter case.
bool IsExpectLine(std::string_view line) {
  // The line is lower-cased byte by byte against a lower-case name. No space is allowed before the
  // colon, unlike FrameRequest, which trims the name.
  static constexpr std::string_view kName = "expect:";
  if (line.size() < kName.size()) return false;
  for (std::size_t i = 0; i < kName.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return false;
  return true;
}

}  // namespace

Framing FrameRequest(std::string_view buffer, const FramingLimits& limits) {
  const std::size_t headerEnd = buffer.find("\r\n\r\n");
  if (headerEnd == std::string_view::npos) {
    // Without the blank line, a buffer already over the limit can never become acceptable; below
    // it, the caller waits for more bytes.
    if (buffer.size() > limits.maxHeaderBytes) return Refuse(431, "request headers too large");
    return {};
  }
  // The count includes the final CRLFCRLF, so with the default limit the whole header block may be
  // at most 16384 bytes.
  if (headerEnd + 4 > limits.maxHeaderBytes) return Refuse(431, "request headers too large");

  std::size_t bodyLength = 0;
  bool haveLength = false, expectsContinue = false;
  // The header lines, after the request line.
  std::string_view rest = buffer.substr(0, headerEnd);
  const std::size_t requestLineEnd = rest.find("\r\n");
  // With no CRLF before the blank line there is only a request line and no header lines.
  rest = requestLineEnd == std::string_view::npos ? std::string_view() : rest.substr(requestLineEnd + 2);
  while (!rest.empty()) {
    // The last line has no CRLF, because `headerEnd` cut it off, so its end is the end of `rest`.
    const std::size_t lineEnd = std::min(rest.find("\r\n"), rest.size());
    const std::string_view line = rest.substr(0, lineEnd);
    rest.remove_prefix(std::min(rest.size(), lineEnd + 2));
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return Refuse(400, "malformed header line");
    const std::string name = Lower(Trimmed(line.substr(0, colon)));
    const std::string_view value = Trimmed(line.substr(colon + 1));
    // Only Content-Length framing is supported, so any Transfer-Encoding is refused.
    if (name == "transfer-encoding") return Refuse(411, "a body needs Content-Length");
    // When Expect appears more than once, the last one decides.
    if (name == "expect") expectsContinue = Lower(value) == "100-continue";
    if (name != "content-length") continue;
    // Twelve digits at most keeps stoull below 10^12, and digits only means stoull cannot throw;
    // "+5" and "5x" are refused.
    if (value.empty() || value.size() > 12 || !std::all_of(value.begin(), value.end(), ::isdigit))
      return Refuse(400, "bad Content-Length");
    const std::size_t length = std::stoull(std::string(value));
    // A repeated Content-Length is accepted only with the same value.
    if (haveLength && length != bodyLength) return Refuse(400, "conflicting Content-Length");
    haveLength = true;
    bodyLength = length;
  }
  // Checked from the headers alone, before any of an oversized body has to arrive.
  if (bodyLength > limits.maxBodyBytes)
    return Refuse(413, "the body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
  // For example, headers ending at 100 with a body of 20 give 104 + 20 = 124; any bytes after that
  // belong to the next request.
  const std::size_t total = headerEnd + 4 + bodyLength;
  Framing framing;
  if (buffer.size() < total) {
    // The caller sees expectsContinue only while the body is still missing, which is when "100
    // Continue" is useful.
    framing.expectsContinue = expectsContinue;
    return framing;
  }
  framing.kind = Framing::Kind::Complete;
  framing.length = total;
  return framing;
}

std::string WithoutExpectHeader(std::string_view request) {
  const std::size_t headerEnd = request.find("\r\n\r\n");
  // Most requests have none: one copy, and no line by line rebuilding.
  bool any = false;
  for (std::size_t start = 0; start < headerEnd && !any; start = request.find("\r\n", start) + 2)
    any = IsExpectLine(request.substr(start));
  if (!any) return std::string(request);
  std::string out;
  std::size_t start = 0;
  while (start < headerEnd) {
    const std::size_t end = request.find("\r\n", start);
    // Each kept line is copied with its CRLF.
    const std::string_view line = request.substr(start, end + 2 - start);
    if (!IsExpectLine(line)) out += line;
    start = end + 2;
  }
  // The copy resumes at the blank line's second CRLF, so the blank line and the body follow the
  // last kept line.
  out += request.substr(headerEnd + 2);
  return out;
}

std::string ClosingAnswer(int status, const std::string& reason) {
  // The trailing newline is counted in Content-Length.
  const std::string body = reason + "\n";
  return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
         "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

}  // namespace lumbrix::server
