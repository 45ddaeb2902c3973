#include "platform/inet/CurlTransfer.h"

#include <curl/curl.h>
#include <strings.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/inet/CurlProcess.h"

namespace win::inet {

namespace {

// How often a hop that waits on its sockets looks at its limits.
constexpr long kWatchIntervalMs = 50;

struct EasyHandle {
  CURL* handle = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    curl_slist_free_all(headers);
    if (handle) curl_easy_cleanup(handle);
  }
};

// The easy handle inside a multi handle, so the hop's loop can look at its
// limits between waits.
struct MultiHandle {
  CURLM* handle = curl_multi_init();
  CURL* easy;
  explicit MultiHandle(CURL* e) : easy(e) {
    if (handle) curl_multi_add_handle(handle, easy);
  }
  ~MultiHandle() {
    if (!handle) return;
    curl_multi_remove_handle(handle, easy);
    curl_multi_cleanup(handle);
  }
};

// What the callbacks see while the hop runs.
struct Receiver {
  Response& response;
  CURL* easy;
  std::size_t maxBody;
  bool headersOnly;       // HEAD: the response ends with its header block
  bool interim = false;   // the current header block is a 1xx response's
  bool complete = false;  // a HEAD response's header block arrived whole
  bool tooLarge = false;
  std::uint64_t bytesIn = 0;  // header and body bytes, for the receive time-out
};

std::string ProxyFor(const std::string& proxyText, const std::string& scheme) {
  // Either one server for every scheme, or "scheme=server" entries separated
  // by spaces or semicolons.
  if (proxyText.find('=') == std::string::npos) return proxyText;
  std::string entry;
  std::istringstream entries(proxyText);
  while (std::getline(entries, entry, ' ')) {
    std::istringstream parts(entry);
    std::string piece;
    while (std::getline(parts, piece, ';')) {
      const auto eq = piece.find('=');
      if (eq != std::string::npos && piece.substr(0, eq) == scheme) return piece.substr(eq + 1);
    }
  }
  return {};
}

long StatusOfLine(std::string_view statusLine) {
  const auto space = statusLine.find(' ');
  return space == std::string_view::npos ? 0 : std::strtol(statusLine.data() + space + 1, nullptr, 10);
}

// The final response's header block is complete: a HEAD response ends here,
// and a body declared beyond the limit is refused before it comes.
bool AcceptHeaderBlock(Receiver& r) {
  if (r.headersOnly) {
    r.complete = true;
    return false;
  }
  curl_off_t declared = -1;
  curl_easy_getinfo(r.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
  if (declared > curl_off_t(r.maxBody)) {
    r.tooLarge = true;
    return false;
  }
  if (declared > 0) r.response.body.reserve(std::size_t(declared));
  return true;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* receiver) {
  auto& r = *static_cast<Receiver*>(receiver);
  const std::string_view line(data, size * count);
  r.bytesIn += line.size();
  // Each response (an interim one, a redirect) starts with its status line;
  // only the last one is kept.
  if (line.starts_with("HTTP/")) {
    r.response.headers.clear();
    r.response.arrived = true;
    r.response.status = StatusOfLine(line);
    r.interim = r.response.status >= 100 && r.response.status < 200;
  }
  r.response.headers.append(line);
  const bool blockEnds = line == "\r\n" || line == "\n";
  if (blockEnds && !r.interim && !AcceptHeaderBlock(r)) return 0;  // stops the transfer
  return line.size();
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* receiver) {
  auto& r = *static_cast<Receiver*>(receiver);
  const std::size_t n = size * count;
  r.bytesIn += n;
  if (r.response.body.size() + n > r.maxBody) {
    r.tooLarge = true;
    return 0;
  }
  r.response.body.append(data, n);
  return n;
}

DWORD ErrorFromCurl(CURLcode code) {
  switch (code) {
    case CURLE_OK: return ERROR_SUCCESS;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_INVALID_CA;
    case CURLE_SSL_CONNECT_ERROR: return ERROR_INTERNET_SEC_INVALID_CERT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_GOT_NOTHING: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_OUT_OF_MEMORY: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

long CurlMilliseconds(DWORD ms) { return ms == INTERNET_NO_LIMIT ? LONG_MAX : long(ms); }

// ---- The steps of a hop ---------------------------------------------------

void SetAddressAndProxy(CURL* h, const Hop& hop) {
  curl_easy_setopt(h, CURLOPT_URL, hop.url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, hop.agent.c_str());
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  const std::string scheme = hop.url.starts_with("https://") ? "https" : "http";
  const std::string proxy = ProxyFor(hop.proxyText, scheme);
  // An empty proxy also keeps libcurl from taking one from the environment.
  curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, CurlMilliseconds(hop.limits.connectMs));
}

void SetCookiesAndTrust(CURL* h, const Hop& hop) {
  auto& process = CurlProcess::Get();
  if (!(hop.flags & INTERNET_FLAG_NO_COOKIES)) {
    curl_easy_setopt(h, CURLOPT_SHARE, process.Cookies());
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");
  }
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string roots = process.TrustedRoots();
  if (!roots.empty()) {
    curl_blob blob{const_cast<char*>(roots.data()), roots.size(), CURL_BLOB_COPY};
    curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &blob);
  }
}

void SetHeaderLines(EasyHandle& easy, const Hop& hop) {
  bool hasAccept = false;
  for (const std::string& line : hop.headerLines) {
    if (line.size() >= 7 && strncasecmp(line.c_str(), "Accept:", 7) == 0) hasAccept = true;
    easy.headers = curl_slist_append(easy.headers, line.c_str());
  }
  if (!hasAccept) {
    const std::string accept = hop.acceptTypes.empty() ? "Accept:" : "Accept: " + hop.acceptTypes;
    easy.headers = curl_slist_append(easy.headers, accept.c_str());
  }
  easy.headers = curl_slist_append(easy.headers, "Expect:");
  curl_easy_setopt(easy.handle, CURLOPT_HTTPHEADER, easy.headers);
}

// Any verb may carry a body. HEAD goes as a named verb, so that libcurl sends
// its body too; its response ends with the header block (see OnHeader).
void SetVerbAndBody(CURL* h, const Hop& hop) {
  if (hop.hasBody || hop.verb == "POST") {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(hop.body.size()));
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, hop.body.data());
  }
  if (hop.verb != "GET" && hop.verb != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, hop.verb.c_str());
  else if (hop.verb == "GET" && hop.hasBody) curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "GET");
}

void SetReceiver(CURL* h, Receiver& receiver) {
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &receiver);
}

// ---- Watching the limits ---------------------------------------------------

// Once connected, the hop is sending until its body is out and receiving
// after; each direction may stay still only for its own time-out.
class Watchdog {
 public:
  Watchdog(const Hop& hop, CURL* easy, const Receiver& receiver) : hop_(hop), easy_(easy), receiver_(receiver) {}

  // ERROR_SUCCESS while the hop may go on, else ERROR_INTERNET_TIMEOUT.
  DWORD Check() {
    const auto now = SteadyClock::now();
    if (now >= hop_.deadline) return ERROR_INTERNET_TIMEOUT;
    if (!connected_ && !Connected()) return ERROR_SUCCESS;  // libcurl's connect time-out applies
    curl_off_t uploaded = 0;
    curl_easy_getinfo(easy_, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    if (!connected_ || uploaded != uploaded_ || receiver_.bytesIn != bytesIn_) {
      connected_ = true;
      uploaded_ = uploaded;
      bytesIn_ = receiver_.bytesIn;
      lastMove_ = now;
    }
    const bool sending = hop_.hasBody && uploaded < curl_off_t(hop_.body.size());
    const DWORD stillMs = sending ? hop_.limits.sendMs : hop_.limits.receiveMs;
    if (stillMs != INTERNET_NO_LIMIT && now - lastMove_ >= std::chrono::milliseconds(stillMs))
      return ERROR_INTERNET_TIMEOUT;
    return ERROR_SUCCESS;
  }

 private:
  bool Connected() const {
    curl_off_t pretransfer = 0;
    curl_easy_getinfo(easy_, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    return pretransfer > 0;
  }

  const Hop& hop_;
  CURL* easy_;
  const Receiver& receiver_;
  bool connected_ = false;
  curl_off_t uploaded_ = 0;
  std::uint64_t bytesIn_ = 0;
  SteadyClock::time_point lastMove_;
};

// Runs the transfer to its end or to the first limit it passes.
DWORD RunWatched(CURL* easy, Watchdog& watchdog, CURLcode& result) {
  MultiHandle multi(easy);
  if (!multi.handle) return ERROR_NOT_ENOUGH_MEMORY;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi.handle, &running) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;
    if (running == 0) break;
    if (const DWORD error = watchdog.Check()) return error;
    curl_multi_poll(multi.handle, nullptr, 0, kWatchIntervalMs, nullptr);
  }
  int queued = 0;
  const CURLMsg* message = curl_multi_info_read(multi.handle, &queued);
  result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_OK;
  return ERROR_SUCCESS;
}

DWORD Outcome(DWORD watchError, CURLcode result, const Receiver& receiver) {
  if (watchError) return watchError;
  if (receiver.tooLarge) return ERROR_FILE_TOO_LARGE;
  if (receiver.complete) return ERROR_SUCCESS;  // the end of a HEAD response stopped the transfer
  return ErrorFromCurl(result);
}

}  // namespace

DWORD PerformHop(const Hop& hop, Response& response, std::string& redirectTo) {
  response = Response{};
  redirectTo.clear();
  EasyHandle easy;
  if (!easy.handle) return ERROR_NOT_ENOUGH_MEMORY;
  SetAddressAndProxy(easy.handle, hop);
  SetCookiesAndTrust(easy.handle, hop);
  SetHeaderLines(easy, hop);
  SetVerbAndBody(easy.handle, hop);
  const std::size_t maxBody = hop.limits.maxBodyBytes == INTERNET_NO_LIMIT ? SIZE_MAX : hop.limits.maxBodyBytes;
  Receiver receiver{response, easy.handle, maxBody, hop.verb == "HEAD"};
  SetReceiver(easy.handle, receiver);

  Watchdog watchdog(hop, easy.handle, receiver);
  CURLcode result = CURLE_OK;
  const DWORD watchError = RunWatched(easy.handle, watchdog, result);
  const DWORD error = Outcome(watchError, result, receiver);
  if (error) {
    // A failed hop keeps no body: what came is cut short, and a body beyond
    // the limit is not held on to.
    response.body.clear();
    response.body.shrink_to_fit();
    return error;
  }
  char* location = nullptr;
  curl_easy_getinfo(easy.handle, CURLINFO_REDIRECT_URL, &location);
  redirectTo = location ? location : "";
  return ERROR_SUCCESS;
}

}  // namespace win::inet
