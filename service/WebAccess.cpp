/*
 * Performs one HTTP exchange on the platform's handles: root, connection and request, opened in
 * that order and closed in reverse by OpenHandles. ParseWebAddress splits the address,
 * BuildHeaderBlock assembles the request headers from the caller's headers and cookies, and the
 * user agent comes from those headers when they name one. After the send, the status is queried
 * and the body is read in chunks. The raw response header block is then normalised so
 * CookiesFromHeaders can find its Set-Cookie lines.
 */
#include "service/WebAccess.h"

#include <algorithm>

#include "platform/inet/Internet.h"
#include "platform/kernel/CodePage.h"

namespace lumbrix {

namespace {

constexpr std::size_t kReadChunk = 1024;
constexpr std::size_t kHeaderBuffer = 5000;

// Lower case for ASCII letters only, stepping over double-byte characters so
// their trail bytes are never changed.
std::string AnsiLower(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // IsDBCSLeadByte reads the system ANSI code page. A lead byte skips itself and the byte after
    // it, so a trail byte in the 'A'–'Z' range stays as it is.
    if (win::IsDBCSLeadByte(static_cast<win::BYTE>(out[i]))) {
      ++i;
      continue;
    }
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = char(out[i] - 'A' + 'a');
  }
  return out;
}

// Spaces only: tabs and line ends stay.
std::string TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

// "Set-Cookie" in any letter case becomes "Set-Cookie".
void NormaliseSetCookie(std::string& block) {
  // The lowered copy has the same length as block, and each replacement is ten bytes for ten, so
  // positions found in lower stay valid in block throughout.
  const std::string lower = AnsiLower(block);
  for (std::size_t at = lower.find("set-cookie"); at != std::string::npos; at = lower.find("set-cookie", at + 10))
    block.replace(at, 10, "Set-Cookie");
}

std::string UserAgentFrom(std::string_view headers) {
  // The presence test ignores case, but the extraction matches "User-Agent:" exactly. For any
  // other spelling, the value falls back to whatever follows the first colon of the whole header
  // text. The appended CRLF lets the last header line end the match.
  if (!Contains(AnsiLower(headers), "user-agent:")) return std::string(kDefaultUserAgent);
  std::string agent = TrimSpaces(TextBetween(std::string(headers) + "\r\n", "User-Agent:", "\r\n"));
  if (agent.empty()) {
    const auto colon = headers.find(':');
    agent = TrimSpaces(colon == std::string_view::npos ? std::string_view() : headers.substr(colon + 1));
  }
  return agent;
}

// The handles of one call, closed in reverse order however the call ends.
struct OpenHandles {
  win::HINTERNET root = nullptr;
  win::HINTERNET connection = nullptr;
  win::HINTERNET request = nullptr;
  ~OpenHandles() {
    // Closes the request first, then the connection, then the root; handles that were never opened
    // stay null and are skipped.
    for (win::HINTERNET h : {request, connection, root})
      if (h) win::InternetCloseHandle(h);
  }
};

std::string QueryRawHeaders(win::HINTERNET request) {
  std::string block(kHeaderBuffer, '\0');
  win::DWORD length = win::DWORD(block.size());
  if (!win::HttpQueryInfoA(request, win::HTTP_QUERY_RAW_HEADERS_CRLF, block.data(), &length, nullptr)) {
    // A longer block is read whole; no response at all gives an empty one.
    if (win::GetLastError() != win::ERROR_INSUFFICIENT_BUFFER) return {};
    // On ERROR_INSUFFICIENT_BUFFER the failed call has stored the needed size in length, so the
    // second call gets a buffer of exactly that size.
    block.assign(length, '\0');
    if (!win::HttpQueryInfoA(request, win::HTTP_QUERY_RAW_HEADERS_CRLF, block.data(), &length, nullptr)) return {};
  }
  block.resize(length);
  return block;
}

// The final response's status; 0 when none arrived.
win::DWORD QueryStatus(win::HINTERNET request) {
  win::DWORD status = 0, length = sizeof status;
  if (!win::HttpQueryInfoA(request, win::HTTP_QUERY_STATUS_CODE | win::HTTP_QUERY_FLAG_NUMBER, &status, &length,
                           nullptr))
    return 0;
  return status;
}

}  // namespace

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // The next search starts after the inserted text, so a replacement that contains what, such as
  // "a" to "aa", cannot loop forever.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right) {
  // Converted once by win::AnsiText and kept for every call; both markers have it swapped for a
  // double quote before searching.
  static const std::string quoteMarker = win::AnsiText("#引号");
  std::string l(left), r(right);
  ReplaceAll(l, quoteMarker, "\"");
  ReplaceAll(r, quoteMarker, "\"");
  const auto start = text.find(l);
  if (start == std::string_view::npos) return {};
  const auto from = start + l.size();
  const auto end = text.find(r, from);
  if (end == std::string_view::npos) return {};
  return std::string(text.substr(from, end - from));
}

WebAddress ParseWebAddress(std::string_view url) {
  WebAddress address;
  std::string lower = AnsiLower(url);
  if (!lower.ends_with('/')) lower += '/';
  std::string_view marker = "https://";
  std::size_t prepended = 0;
  if (!lower.starts_with(marker)) {
    marker = "http://";
    if (!Contains(lower, marker)) {
      lower.insert(0, marker);
      prepended = marker.size();
    }
  }
  address.secure = marker == "https://";
  const std::string hostPart = TextBetween(lower, marker, "/");
  address.host = hostPart.substr(0, hostPart.find(':'));
  const auto lastColon = hostPart.rfind(':');
  if (lastColon != std::string::npos) {
    // The text after the last colon is read with atoi, which stops at the first non-digit.
    address.port = std::atoi(hostPart.c_str() + lastColon + 1);
  } else {
    address.port = lower.starts_with("https") ? 443 : 80;
  }
  // The path keeps the caller's letter case.
  const std::size_t hostEnd = lower.find(marker) + marker.size() + hostPart.size() - prepended;
  const std::size_t slash = hostEnd <= url.size() ? url.find('/', hostEnd) : std::string_view::npos;
  address.path = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  return address;
}

std::string BuildHeaderBlock(std::string_view url, std::string_view headers, std::string_view cookies) {
  std::string block;
  if (headers.empty()) {
    block = "Accept: */*";
  } else {
    block = headers;
    if (!Contains(block, "Accept:")) block += "\r\nAccept: */*";
  }
  // Each default is added only when the caller's block lacks that header name, matched
  // case-sensitively.
  if (!Contains(block, "Referer:")) block += "\r\nReferer: " + std::string(url);
  if (!Contains(block, "Accept-Language:")) block += "\r\nAccept-Language: zh-cn";
  if (!Contains(block, "Content-Type:")) block += "\r\nContent-Type: application/x-www-form-urlencoded";
  if (!cookies.empty())
    block += Contains(cookies, "Cookie:") ? "\r\n" + std::string(cookies) : "\r\nCookie: " + std::string(cookies);
  return block;
}

std::string CookiesFromHeaders(std::string_view headerBlock) {
  std::string cookies;
  std::size_t start = 0;
  // The <= lets the segment after the last CRLF be read as a line too, even when empty. For
  // example, "Set-Cookie: a=1; path=/\r\nSet-Cookie: b=2" gives "a=1; b=2": each value stops at
  // its first semicolon, and the final "; " is cut.
  while (start <= headerBlock.size()) {
    std::size_t end = headerBlock.find("\r\n", start);
    if (end == std::string_view::npos) end = headerBlock.size();
    std::string line(headerBlock.substr(start, end - start));
    start = end + 2;
    if (!Contains(line, "Set-Cookie")) continue;
    std::string cookie;
    if (!Contains(line, ";")) {
      cookie = line;
      ReplaceAll(cookie, "Set-Cookie:", "");
    } else {
      cookie = TextBetween(line, "Set-Cookie:", ";");
    }
    cookies += TrimSpaces(cookie) + "; ";
  }
  if (cookies.size() >= 2) cookies.resize(cookies.size() - 2);
  return cookies;
}

Bytes WebAccess(std::string_view url, std::optional<int> method, std::optional<std::string> postText,
                std::optional<std::string> cookies, std::string* returnedCookies, std::optional<std::string> headers,
                std::string* returnedHeaders, std::optional<bool> noRedirect, std::optional<Bytes> postBytes,
                std::optional<std::string> proxy, WebOutcome* outcome) {
  WebOutcome ignored;
  WebOutcome& result = outcome ? *outcome : ignored;
  // Cleared first so a reused outcome shows only this call's error and status.
  result = WebOutcome{};
  auto NotOpened = [&result] {
    result.error = win::GetLastError();
    return Bytes{};
  };
  int m = method.value_or(0);
  // Out-of-range methods become GET, which keeps the kVerbs index in bounds.
  if (m < 0 || m > 2) m = 0;
  static constexpr const char* kVerbs[] = {"GET", "POST", "HEAD"};
  const std::string extraHeaders = headers.value_or("");
  const WebAddress address = ParseWebAddress(url);
  const bool secure = AnsiLower(url.substr(0, 8)) == "https://";

  OpenHandles handles;
  const std::string agent = UserAgentFrom(extraHeaders);
  const std::string proxyText = proxy.value_or("");
  if (proxyText.empty()) {
    handles.root = win::InternetOpenA(agent.c_str(), win::INTERNET_OPEN_TYPE_DIRECT, "", "", 0);
  } else {
    // For a plain HTTP address the proxy setting is scoped to http; for HTTPS it is passed
    // unscoped.
    const std::string setting = secure ? proxyText : "http=" + proxyText;
    handles.root = win::InternetOpenA(agent.c_str(), win::INTERNET_OPEN_TYPE_PROXY, setting.c_str(), "", 0);
  }
  if (!handles.root) return NotOpened();
  handles.connection = win::InternetConnectA(handles.root, address.host.c_str(), win::INTERNET_PORT(address.port), "",
                                             "", win::INTERNET_SERVICE_HTTP, 0, 0);
  if (!handles.connection) return NotOpened();

  // RELOAD asks for the resource from the server rather than the local cache; the secure flag
  // follows the address's scheme.
  win::DWORD flags = win::INTERNET_FLAG_RELOAD | win::INTERNET_FLAG_NEED_FILE;
  if (cookies.has_value()) flags |= win::INTERNET_FLAG_NO_COOKIES;
  if (noRedirect.value_or(false)) flags |= win::INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= secure ? win::INTERNET_FLAG_SECURE : win::INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  handles.request = win::HttpOpenRequestA(handles.connection, kVerbs[m], address.path.c_str(), "HTTP/1.1", nullptr,
                                          nullptr, flags, 0);
  if (!handles.request) return NotOpened();

  const std::string block = BuildHeaderBlock(url, extraHeaders, cookies.value_or(""));
  std::string body;
  // GET sends no body. POST and HEAD send postBytes when it is non-empty, otherwise postText.
  if (m != 0) {
    if (postBytes && !postBytes->empty()) body.assign(postBytes->begin(), postBytes->end());
    else body = postText.value_or("");
  }
  // The body is read from what arrived; the send's result is only reported.
  if (!win::HttpSendRequestA(handles.request, block.c_str(), win::DWORD(block.size()),
                             body.empty() ? nullptr : body.data(), win::DWORD(body.size())))
    result.error = win::GetLastError();
  // Queried even after a failed send, so a response that did arrive still reports its status.
  result.status = QueryStatus(handles.request);

  Bytes received;
  std::uint8_t chunk[kReadChunk];
  win::DWORD read = 0;
  // Stops on a read failure or a zero-byte read, keeping whatever arrived so far.
  while (win::InternetReadFile(handles.request, chunk, sizeof chunk, &read) && read > 0)
    received.insert(received.end(), chunk, chunk + read);

  std::string responseHeaders = QueryRawHeaders(handles.request);
  // Normalised before the block is handed back or scanned, since CookiesFromHeaders matches
  // "Set-Cookie" case-sensitively.
  NormaliseSetCookie(responseHeaders);
  if (returnedHeaders) *returnedHeaders = responseHeaders;
  if (returnedCookies) *returnedCookies = CookiesFromHeaders(responseHeaders);
  return received;
}

}  // namespace lumbrix
