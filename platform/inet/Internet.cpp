// The WinInet calls: handles, their options and the exchange of a request.
// The transfer itself is CurlTransfer's; every failing call sets the
// thread's last error in one place, Report.
#include "platform/inet/Internet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/inet/CurlProcess.h"
#include "platform/inet/CurlTransfer.h"
#include "platform/kernel/HandleTable.h"

namespace win {

namespace {

using inet::InternetObject;
using inet::Kind;

// Counts every hop, the first included: Send stops after the tenth PerformHop, so at most nine
// redirects are followed, and the tenth response is kept as the result even if it is itself a
// redirect.
constexpr int kMaxRedirects = 10;

// The table is allocated once and never freed, so it outlives static destruction.
HandleTable<HINTERNET, InternetObject>& Handles() {
  static auto* table = new HandleTable<HINTERNET, InternetObject>();
  return *table;
}

// Success leaves the thread's last error untouched; any other code is stored there and the call
// reports FALSE.
BOOL Report(DWORD error) {
  if (error == ERROR_SUCCESS) return TRUE;
  SetLastError(error);
  return FALSE;
}

// The handle of an object just opened, or null with the error reported.
template <typename Open>
HINTERNET ReportOpened(Open open) {
  // A handle is added to the table only when `open` succeeded; on failure the caller gets null and
  // the object, if any, is dropped here.
  std::shared_ptr<InternetObject> object;
  if (!Report(open(object))) return nullptr;
  return Handles().Add(std::move(object));
}

// Tells an unknown or closed handle (ERROR_INVALID_HANDLE) apart from a live handle of the wrong
// kind.
DWORD Find(HINTERNET handle, Kind kind, std::shared_ptr<InternetObject>& object) {
  object = Handles().Find(handle);
  if (!object) return ERROR_INVALID_HANDLE;
  if (object->kind != kind) return ERROR_INTERNET_INCORRECT_HANDLE_TYPE;
  return ERROR_SUCCESS;
}

std::string Text(LPCSTR text) { return text ? text : ""; }

// Splits on CRLF only and drops empty lines: "A: 1\r\n\r\nB: 2" gives "A: 1" and "B: 2", while a
// bare "\n" stays inside its line.
std::vector<std::string> SplitHeaderBlock(std::string_view block) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find("\r\n", start);
    if (end == std::string_view::npos) end = block.size();
    if (end > start) lines.emplace_back(block.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// 300 and 304 are not in the list, so they end the exchange like any other status.
bool IsRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// ---- The calls, each giving its error ---------------------------------------

DWORD OpenRoot(LPCSTR agent, DWORD accessType, LPCSTR proxy, std::shared_ptr<InternetObject>& root) {
  // Proxy text is kept only for INTERNET_OPEN_TYPE_PROXY; DIRECT and PRECONFIG both leave it
  // empty, so their hops go direct.
  if (accessType != INTERNET_OPEN_TYPE_DIRECT && accessType != INTERNET_OPEN_TYPE_PROXY &&
      accessType != INTERNET_OPEN_TYPE_PRECONFIG)
    return ERROR_INVALID_PARAMETER;
  root = std::make_shared<InternetObject>();
  root->kind = Kind::Root;
  root->agent = Text(agent);
  if (accessType == INTERNET_OPEN_TYPE_PROXY) root->proxy = Text(proxy);
  // Limits are copied down at each open: a default set later reaches only roots opened afterward,
  // and a root's option only reaches connections opened after it.
  root->limits = inet::CurlProcess::Get().DefaultLimits();
  return ERROR_SUCCESS;
}

DWORD Connect(HINTERNET internet, LPCSTR serverName, INTERNET_PORT port, DWORD service,
              std::shared_ptr<InternetObject>& connection) {
  std::shared_ptr<InternetObject> root;
  if (const DWORD error = Find(internet, Kind::Root, root)) return error;
  // The root handle is checked before the arguments, so a bad handle wins over a bad service or
  // empty server name.
  if (service != INTERNET_SERVICE_HTTP || serverName == nullptr || *serverName == '\0') return ERROR_INVALID_PARAMETER;
  connection = std::make_shared<InternetObject>();
  connection->kind = Kind::Connection;
  // The shared parent keeps the root alive, so closing the root's handle does not break this
  // connection.
  connection->parent = root;
  connection->host = serverName;
  connection->port = port;
  connection->limits = root->limits;
  return ERROR_SUCCESS;
}

DWORD OpenRequest(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR* acceptTypes, DWORD flags,
                  std::shared_ptr<InternetObject>& request) {
  std::shared_ptr<InternetObject> parent;
  if (const DWORD error = Find(connection, Kind::Connection, parent)) return error;
  request = std::make_shared<InternetObject>();
  request->kind = Kind::Request;
  request->parent = parent;
  request->verb = verb && *verb ? verb : "GET";
  request->path = objectName && *objectName ? objectName : "/";
  // A missing slash is added: "index.html" becomes "/index.html".
  if (request->path.front() != '/') request->path.insert(0, "/");
  for (LPCSTR* type = acceptTypes; type && *type; ++type)
    request->acceptTypes += (request->acceptTypes.empty() ? "" : ", ") + std::string(*type);
  request->flags = flags;
  request->limits = parent->limits;
  return ERROR_SUCCESS;
}

// The first hop of a request as the caller sent it.
inet::Hop FirstHop(const InternetObject& request, std::string_view headerBlock, LPVOID optional, DWORD optionalLength) {
  const InternetObject& connection = *request.parent;
  const bool secure = request.flags & INTERNET_FLAG_SECURE;
  INTERNET_PORT port = connection.port;
  if (port == INTERNET_INVALID_PORT_NUMBER) port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  inet::Hop hop;
  hop.url = std::string(secure ? "https://" : "http://") + connection.host + ":" + std::to_string(port) + request.path;
  hop.verb = request.verb;
  // A zero length counts as no body even when `optional` is set.
  if (optional && optionalLength > 0) {
    hop.body.assign(static_cast<const char*>(optional), optionalLength);
    hop.hasBody = true;
  }
  hop.agent = connection.parent->agent;
  hop.proxyText = connection.parent->proxy;
  hop.flags = request.flags;
  hop.acceptTypes = request.acceptTypes;
  hop.headerLines = SplitHeaderBlock(headerBlock);
  hop.limits = request.limits;
  // The deadline is set once here; redirects reuse this same hop, so all hops share one exchange
  // time-out.
  if (hop.limits.exchangeMs != INTERNET_NO_LIMIT)
    hop.deadline = inet::SteadyClock::now() + std::chrono::milliseconds(hop.limits.exchangeMs);
  return hop;
}

// Where the exchange goes after a hop: false when it ends here.
bool FollowRedirect(const InternetObject& request, long status, const std::string& redirectTo, inet::Hop& hop) {
  // Only a redirect status with a target is followed, and never when the request asked for no
  // automatic redirects.
  if (!IsRedirect(status) || redirectTo.empty() || (request.flags & INTERNET_FLAG_NO_AUTO_REDIRECT)) return false;
  // An HTTP request does not follow its redirect to HTTPS.
  if (!hop.url.starts_with("https://") && redirectTo.starts_with("https://") &&
      (request.flags & INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS))
    return false;
  hop.url = redirectTo;
  // 301, 302 and 303 turn the request into a GET without body; 307 and 308 resend verb and body,
  // and HEAD stays HEAD. Header lines and limits carry over unchanged.
  if (status != 307 && status != 308 && hop.verb != "HEAD") {
    hop.verb = "GET";
    hop.body.clear();
    hop.hasBody = false;
  }
  return true;
}

DWORD Send(HINTERNET handle, LPCSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength) {
  std::shared_ptr<InternetObject> request;
  if (const DWORD error = Find(handle, Kind::Request, request)) return error;
  std::string_view block;
  if (headers)
    block = headersLength == DWORD(-1) ? std::string_view(headers) : std::string_view(headers, headersLength);
  inet::Hop hop = FirstHop(*request, block, optional, optionalLength);
  // Marked before the transfer, so Read is allowed after a failed send too; it then finds no body.
  request->sent = true;
  for (int hops = 1;; ++hops) {
    std::string redirectTo;
    // A failing hop ends the whole exchange with its error; the response left behind is that
    // hop's.
    if (const DWORD error = inet::PerformHop(hop, request->response, redirectTo)) return error;
    if (hops >= kMaxRedirects || !FollowRedirect(*request, request->response.status, redirectTo, hop)) break;
  }
  return ERROR_SUCCESS;
}

DWORD Read(HINTERNET handle, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead) {
  std::shared_ptr<InternetObject> request;
  if (const DWORD error = Find(handle, Kind::Request, request)) return error;
  if (bytesRead == nullptr || (buffer == nullptr && bytesToRead > 0)) return ERROR_INVALID_PARAMETER;
  if (!request->sent) return ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  inet::Response& r = request->response;
  // Example: a 10-byte body read to position 6 with bytesToRead 8 copies 4 bytes and reaches the
  // end; after the release, further reads copy 0 bytes and still succeed.
  const std::size_t count = std::min<std::size_t>(bytesToRead, r.body.size() - r.readPosition);
  std::memcpy(buffer, r.body.data() + r.readPosition, count);
  r.readPosition += count;
  *bytesRead = DWORD(count);
  if (r.readPosition == r.body.size()) {
    // Read to the end: the body's memory goes back at once.
    r.body = std::string();
    r.readPosition = 0;
  }
  return ERROR_SUCCESS;
}

DWORD CopyOut(const std::string& text, LPVOID buffer, DWORD* bufferLength) {
  // The needed size counts the terminating null: "200" needs 4, and on success the length comes
  // back as 3, without it.
  if (buffer == nullptr || *bufferLength < text.size() + 1) {
    *bufferLength = DWORD(text.size() + 1);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *bufferLength = DWORD(text.size());
  return ERROR_SUCCESS;
}

DWORD QueryStatusNumber(const inet::Response& r, LPVOID buffer, DWORD* bufferLength) {
  if (*bufferLength < sizeof(DWORD) || buffer == nullptr) {
    *bufferLength = sizeof(DWORD);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  const DWORD status = DWORD(r.status);
  std::memcpy(buffer, &status, sizeof status);
  *bufferLength = sizeof status;
  return ERROR_SUCCESS;
}

DWORD Query(HINTERNET handle, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength) {
  std::shared_ptr<InternetObject> request;
  if (const DWORD error = Find(handle, Kind::Request, request)) return error;
  if (bufferLength == nullptr) return ERROR_INVALID_PARAMETER;
  const inet::Response& r = request->response;
  // No status line came yet, as before sending or when the connection failed.
  if (!r.arrived) return ERROR_HTTP_HEADER_NOT_FOUND;
  // The low 16 bits choose the value and the high bits are modifiers; HTTP_QUERY_FLAG_NUMBER is
  // honoured only for the status code, as the headers are always returned as text.
  const DWORD level = infoLevel & 0xFFFF;
  if (level == HTTP_QUERY_STATUS_CODE && (infoLevel & HTTP_QUERY_FLAG_NUMBER))
    return QueryStatusNumber(r, buffer, bufferLength);
  // Only the last response's header block is held, so headers of interim responses and of followed
  // redirects are not returned.
  if (level == HTTP_QUERY_RAW_HEADERS_CRLF) return CopyOut(r.headers, buffer, bufferLength);
  if (level == HTTP_QUERY_STATUS_CODE) return CopyOut(std::to_string(r.status), buffer, bufferLength);
  return ERROR_HTTP_HEADER_NOT_FOUND;
}

DWORD SetOption(HINTERNET handle, DWORD option, LPVOID buffer, DWORD bufferLength) {
  // A scratch Limits tests whether the option is known without touching real limits, so an unknown
  // option is refused before the buffer is looked at.
  if (!inet::Limits{}.Set(option, 0)) return ERROR_INTERNET_INVALID_OPTION;
  if (buffer == nullptr || bufferLength < sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
  DWORD value;
  std::memcpy(&value, buffer, sizeof value);
  // A null handle changes the process defaults, which only roots opened later copy; the option is
  // already known, so its result needs no check.
  if (handle == nullptr) {
    inet::CurlProcess::Get().SetDefaultLimit(option, value);
    return ERROR_SUCCESS;
  }
  auto object = Handles().Find(handle);
  if (!object) return ERROR_INVALID_HANDLE;
  // Any kind of handle takes the option; it reaches children opened afterward and, on a request,
  // hops sent afterward.
  object->limits.Set(option, value);
  return ERROR_SUCCESS;
}

}  // namespace

namespace inet {

// Returns false only for options outside these five; INTERNET_NO_LIMIT is stored as is and read by
// the transfer as no limit.
bool Limits::Set(DWORD option, DWORD value) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: connectMs = value; return true;
    case INTERNET_OPTION_SEND_TIMEOUT: sendMs = value; return true;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: receiveMs = value; return true;
    case INTERNET_OPTION_EXCHANGE_TIMEOUT: exchangeMs = value; return true;
    case INTERNET_OPTION_MAX_RESPONSE_SIZE: maxBodyBytes = value; return true;
    default: return false;
  }
}

}  // namespace inet

HINTERNET InternetOpenA(LPCSTR agent, DWORD accessType, LPCSTR proxy, LPCSTR, DWORD) {
  return ReportOpened([&](auto& root) { return OpenRoot(agent, accessType, proxy, root); });
}

HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT port, LPCSTR, LPCSTR, DWORD service,
                           DWORD, DWORD_PTR) {
  return ReportOpened([&](auto& connection) { return Connect(internet, serverName, port, service, connection); });
}

HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR, LPCSTR, LPCSTR* acceptTypes,
                           DWORD flags, DWORD_PTR) {
  return ReportOpened(
      [&](auto& request) { return OpenRequest(connection, verb, objectName, acceptTypes, flags, request); });
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength) {
  return Report(Send(request, headers, headersLength, optional, optionalLength));
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, DWORD* bytesRead) {
  // Zeroed before any check, so a failing call also reports 0 bytes read.
  if (bytesRead) *bytesRead = 0;
  return Report(Read(file, buffer, bytesToRead, bytesRead));
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, DWORD* bufferLength, DWORD*) {
  return Report(Query(request, infoLevel, buffer, bufferLength));
}

BOOL InternetCloseHandle(HINTERNET internet) {
  // Only the table's entry goes; an object still held as some child's parent lives on.
  return Report(Handles().Remove(internet) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

BOOL InternetSetOptionA(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength) {
  return Report(SetOption(internet, option, buffer, bufferLength));
}

// Each call replaces the earlier extra roots, and null drops them; hops started afterward read the
// new set.
void InternetTrustRootCertificates(LPCSTR pemFile) { inet::CurlProcess::Get().TrustRoots(pemFile); }

}  // namespace win
