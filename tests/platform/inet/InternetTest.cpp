/*
 * Drives the WinINet functions of platform/inet against local test servers, one exchange at a
 * time: a root, a connection and a request handle, a send, then reads of the body and queries of
 * the header block. Exchange owns the three handles and closes them child first. ScopedLimits
 * changes process-wide options for one test and sets fixed default values back when it is
 * destroyed. The tests check the error left in GetLastError after each failed call, the time-out
 * of each phase and of the whole exchange, the size limit on response bodies, TLS verification
 * against roots given to InternetTrustRootCertificates, and how a HEAD request is sent and
 * answered.
 */
#include "platform/inet/Internet.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/LocalServers.h"

namespace win {
namespace {

using lumbrix::testing::CannedResponse;
using lumbrix::testing::RecordingServer;

// The root, connection and request of one exchange, closed at the end.
struct Exchange {
  // Member initialisers run before the constructor body, so the root already exists when the
  // connection is opened from it.
  HINTERNET root = InternetOpenA("conformance", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  Exchange(int port, const char* verb, const char* path, DWORD flags = INTERNET_FLAG_RELOAD) {
    connection = InternetConnectA(root, "127.0.0.1", INTERNET_PORT(port), "", "", INTERNET_SERVICE_HTTP, 0, 0);
    request = HttpOpenRequestA(connection, verb, path, "HTTP/1.1", nullptr, nullptr, flags, 0);
  }
  // Closes child before parent: the request, then the connection, then the root.
  ~Exchange() {
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(root);
  }
  // Reads until InternetReadFile fails or reports zero bytes. The 7-byte chunk makes a body span
  // several reads: the 12 bytes of "hello, world" arrive as 7, then 5, then 0, which ends the
  // loop. A request whose send failed yields an empty string.
  std::string ReadAll() {
    std::string body;
    char chunk[7];
    DWORD read = 0;
    while (InternetReadFile(request, chunk, sizeof chunk, &read) && read > 0) body.append(chunk, read);
    return body;
  }
};

// Process-wide limits for one test, in the order given; the defaults come
// back after.
class ScopedLimits {
 public:
  // Applies the pairs in list order through the null handle, so a later pair is set after an
  // earlier one. The last case of the per-phase time-out test relies on that order.
  ScopedLimits(std::initializer_list<std::pair<DWORD, DWORD>> limits) {
    for (auto [option, value] : limits) Set(option, value);
  }
  // Sets fixed values whatever they were before: 60 s connect, 30 s send and receive, 60 s
  // exchange, and 16 MiB response size. Nested ScopedLimits therefore all restore the same
  // defaults.
  ~ScopedLimits() {
    Set(INTERNET_OPTION_CONNECT_TIMEOUT, 60000);
    Set(INTERNET_OPTION_SEND_TIMEOUT, 30000);
    Set(INTERNET_OPTION_RECEIVE_TIMEOUT, 30000);
    Set(INTERNET_OPTION_EXCHANGE_TIMEOUT, 60000);
    Set(INTERNET_OPTION_MAX_RESPONSE_SIZE, 16u << 20);
  }
  // A null handle makes the option process-wide. ASSERT_TRUE inside a void function ends only this
  // call on failure, not the test.
  static void Set(DWORD option, DWORD value) { ASSERT_TRUE(InternetSetOptionA(nullptr, option, &value, sizeof value)); }
};

// Milliseconds since `start`.
long long MsSince(std::chrono::steady_clock::time_point start) {
  // Gives both a lower bound, which shows the expected time-out ran its course, and an upper bound
  // of 10 s, which shows that no longer time-out ended the call.
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(Internet, ARequestSentReadsItsBodyInChunksAndItsHeaderBlock) {
  RecordingServer server;
  server.Route("/hello", CannedResponse{200, {{"X-Test", "1"}}, "hello, world"});
  Exchange exchange(server.Port(), "GET", "/hello?q=1");
  const std::string block = "X-Sent: yes\r\n";
  // The extra header block is passed raw, with its trailing CRLF, and reaches the server as a
  // header. The query string stays part of the path the server records.
  ASSERT_TRUE(HttpSendRequestA(exchange.request, block.c_str(), DWORD(block.size()), nullptr, 0));
  EXPECT_EQ(exchange.ReadAll(), "hello, world");
  EXPECT_EQ(server.LastRequest().path, "/hello?q=1");
  EXPECT_EQ(server.LastRequest().Header("X-Sent"), "yes");
  EXPECT_FALSE(server.LastRequest().HasHeader("Accept"));  // none unless asked for

  DWORD length = 4;
  char small[4];
  // A 4-byte buffer is too small for the header block. The call fails with
  // ERROR_INSUFFICIENT_BUFFER and writes the size it needs into length, which then sizes the
  // string for the second call.
  EXPECT_FALSE(HttpQueryInfoA(exchange.request, HTTP_QUERY_RAW_HEADERS_CRLF, small, &length, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::string headers(length, '\0');
  ASSERT_TRUE(HttpQueryInfoA(exchange.request, HTTP_QUERY_RAW_HEADERS_CRLF, headers.data(), &length, nullptr));
  // After success, length holds the size actually written, so the string is cut to it.
  headers.resize(length);
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n")) << headers;
  EXPECT_NE(headers.find("X-Test: 1\r\n"), std::string::npos);
  EXPECT_TRUE(headers.ends_with("\r\n\r\n"));

  DWORD status = 0;
  length = sizeof status;
  // HTTP_QUERY_FLAG_NUMBER returns the status as a DWORD rather than as text, so length must be
  // the size of that DWORD.
  ASSERT_TRUE(
      HttpQueryInfoA(exchange.request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(status, 200u);
}

TEST(Internet, HandlesOfTheWrongKindOrMadeUpFail) {
  HINTERNET root = InternetOpenA("a", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
  // A request can be opened only from a connection; the root handle is refused with
  // ERROR_INTERNET_INCORRECT_HANDLE_TYPE.
  EXPECT_EQ(HttpOpenRequestA(root, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  EXPECT_TRUE(InternetCloseHandle(root));
  // A handle is gone after its first close, so closing it again fails with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(InternetCloseHandle(root));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // read starts at 5 so the test can see that a failed read on a handle value never returned by an
  // open clears it to 0.
  DWORD read = 5;
  char buffer[4];
  EXPECT_FALSE(InternetReadFile(reinterpret_cast<HINTERNET>(0x77), buffer, 4, &read));
  EXPECT_EQ(read, 0u);
  // An open type the library does not know makes InternetOpenA return null.
  EXPECT_EQ(InternetOpenA("a", 42, nullptr, nullptr, 0), nullptr);
}

TEST(Internet, NothingListeningFailsTheSendAndLeavesNoHeaders) {
  Exchange exchange(lumbrix::testing::ClosedPort(), "GET", "/");
  // The connection and request handles still open. Only the send reports the closed port, and it
  // leaves the request with no body and no header block.
  EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
  EXPECT_EQ(exchange.ReadAll(), "");
  char buffer[64];
  DWORD length = sizeof buffer;
  EXPECT_FALSE(HttpQueryInfoA(exchange.request, HTTP_QUERY_RAW_HEADERS_CRLF, buffer, &length, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
}

TEST(Internet, ASilentServerTimesOut) {
  // Both limits are cut to 1 s so the time-out shows quickly. The destructor puts the longer
  // defaults back for later tests.
  ScopedLimits shortened({{INTERNET_OPTION_CONNECT_TIMEOUT, 1000}, {INTERNET_OPTION_RECEIVE_TIMEOUT, 1000}});
  lumbrix::testing::SilentServer silent;
  Exchange exchange(silent.Port(), "GET", "/");
  EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
}

TEST(Internet, TlsIsVerifiedAgainstTheTrustedRoots) {
  lumbrix::testing::TempDir dir;
  const lumbrix::testing::TestCertificates trusted(dir.Path(), "trusted");
  const lumbrix::testing::TestCertificates stranger(dir.Path(), "stranger");
  RecordingServer server(trusted.serverCertificate, trusted.serverKey);
  server.Route("/secret", CannedResponse{200, {}, "over tls"});

  {
    // With none of the test CAs trusted yet, the send fails with ERROR_INTERNET_INVALID_CA.
    Exchange exchange(server.Port(), "GET", "/secret", INTERNET_FLAG_SECURE);
    EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_CA);
  }
  // InternetTrustRootCertificates takes no handle, so it applies to exchanges opened after it.
  // Trusting a CA that did not sign the server's certificate still fails the send. The null call
  // at the end leaves later tests without these roots.
  InternetTrustRootCertificates(stranger.caCertificate.c_str());
  {
    Exchange exchange(server.Port(), "GET", "/secret", INTERNET_FLAG_SECURE);
    EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
  }
  InternetTrustRootCertificates(trusted.caCertificate.c_str());
  {
    Exchange exchange(server.Port(), "GET", "/secret", INTERNET_FLAG_SECURE);
    EXPECT_TRUE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(exchange.ReadAll(), "over tls");
  }
  InternetTrustRootCertificates(nullptr);
}

// Each time-out is its own: the one that runs out is the one of the phase
// the exchange is stuck in, whatever the others are and in whatever order
// they were set.
TEST(InternetTimeouts, EachOptionTimesOutItsOwnPhase) {
  // The connect case uses the unanswered port; the send and receive cases use the silent server.
  enum Server { kUnanswered, kSilent };
  struct Case {
    const char* phase;
    std::initializer_list<std::pair<DWORD, DWORD>> limits;
    Server server;
    std::size_t bodyBytes;  // sent with the request; more than the socket buffers hold makes the send stall
    // A lower bound on the elapsed time, 100 ms under the limit expected to fire: 900 for a 1000
    // ms limit.
    long long atLeastMs;
  };
  // The last case sets receive to 2500 ms and then send to 500 ms. With no body the exchange waits
  // in receive, so taking at least 2400 ms shows that the later, shorter send time-out did not
  // replace it.
  const Case cases[] = {
      {"connect", {{INTERNET_OPTION_CONNECT_TIMEOUT, 1000}}, kUnanswered, 0, 900},
      {"send", {{INTERNET_OPTION_SEND_TIMEOUT, 1000}}, kSilent, 16u << 20, 900},
      {"receive", {{INTERNET_OPTION_RECEIVE_TIMEOUT, 1000}}, kSilent, 0, 900},
      {"receive, send set after it",
       {{INTERNET_OPTION_RECEIVE_TIMEOUT, 2500}, {INTERNET_OPTION_SEND_TIMEOUT, 500}},
       kSilent,
       0,
       2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // Every phase first gets 30 s. Only the case's own limit, applied afterwards by the second
    // ScopedLimits, can end the send within the 10 s bound.
    ScopedLimits longOnes({{INTERNET_OPTION_CONNECT_TIMEOUT, 30000},
                           {INTERNET_OPTION_SEND_TIMEOUT, 30000},
                           {INTERNET_OPTION_RECEIVE_TIMEOUT, 30000}});
    ScopedLimits limits(c.limits);
    lumbrix::testing::UnansweredPort unanswered;
    lumbrix::testing::SilentServer silent;
    Exchange exchange(c.server == kUnanswered ? unanswered.Port() : silent.Port(), "POST", "/");
    std::string body(c.bodyBytes, 'b');
    // The clock starts after setup, so only the send is measured.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, body.data(), DWORD(body.size())));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
    const long long ms = MsSince(start);
    EXPECT_GE(ms, c.atLeastMs);
    EXPECT_LT(ms, 10000);  // far below the 30 s of the other time-outs
  }
}

TEST(InternetLimits, TheWholeExchangeHasATimeLimit) {
  // Each byte arrives within 200 ms, well inside the 30 s receive default, so only the 1500 ms
  // exchange limit can end the send. At least 1400 ms shows it ran to its limit.
  ScopedLimits limits({{INTERNET_OPTION_EXCHANGE_TIMEOUT, 1500}});
  // A byte every 200 ms: never still for long enough to time out a receive.
  lumbrix::testing::StreamingServer trickle(1, 200);
  Exchange exchange(trickle.Port(), "GET", "/");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_GE(MsSince(start), 1400);
  EXPECT_LT(MsSince(start), 10000);
  EXPECT_EQ(exchange.ReadAll(), "");  // a failed exchange keeps no body
}

TEST(InternetLimits, ABodyBeyondTheSizeLimitFailsDeclaredOrSent) {
  struct Case {
    const char* what;
    DWORD maxBytes;
    std::optional<std::uint64_t> declared;
  };
  // The first case declares 1 GiB against the 16 MiB default. The second declares nothing under a
  // 1 MiB limit, so it can only fail on the bytes it receives. The 10 s bound shows that neither
  // case reads on endlessly.
  const Case cases[] = {
      {"1 GiB declared, default limit", 16u << 20, 1ull << 30},
      {"endless, undeclared", 1u << 20, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedLimits limits({{INTERNET_OPTION_MAX_RESPONSE_SIZE, c.maxBytes}});
    lumbrix::testing::StreamingServer endless(64 * 1024, 0, c.declared);
    Exchange exchange(endless.Port(), "GET", "/");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HttpSendRequestA(exchange.request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
    EXPECT_LT(MsSince(start), 10000);
    EXPECT_EQ(exchange.ReadAll(), "");
  }
}

// The limit is inclusive: a body of exactly 1000 bytes passes a 1000-byte limit, and one more byte
// fails with ERROR_FILE_TOO_LARGE.
TEST(InternetLimits, ABodyOfExactlyTheLimitIsKept) {
  RecordingServer server;
  server.Route("/1000", CannedResponse{200, {}, std::string(1000, 'k')});
  server.Route("/1001", CannedResponse{200, {}, std::string(1001, 'k')});
  ScopedLimits limits({{INTERNET_OPTION_MAX_RESPONSE_SIZE, 1000}});
  Exchange exact(server.Port(), "GET", "/1000");
  EXPECT_TRUE(HttpSendRequestA(exact.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(exact.ReadAll().size(), 1000u);
  Exchange over(server.Port(), "GET", "/1001");
  EXPECT_FALSE(HttpSendRequestA(over.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
}

TEST(InternetLimits, AHandleGivesItsLimitsToTheHandlesOpenedFromIt) {
  lumbrix::testing::StreamingServer trickle(1, 200);
  Exchange first(trickle.Port(), "GET", "/");
  // The option is set on handles rather than through ScopedLimits, so it stays with this root,
  // which the Exchange closes at the end. The process-wide defaults are left alone.
  const DWORD shortLimit = 800;
  // Set on the root after the request was opened: the open request keeps its own.
  ASSERT_TRUE(InternetSetOptionA(first.root, INTERNET_OPTION_EXCHANGE_TIMEOUT, const_cast<DWORD*>(&shortLimit), 4));
  // The request gets the 800 ms limit directly, because the change on the root does not reach it.
  // A byte every 200 ms never lets the receive default run out, so only this limit ends the send.
  ASSERT_TRUE(InternetSetOptionA(first.request, INTERNET_OPTION_EXCHANGE_TIMEOUT, const_cast<DWORD*>(&shortLimit), 4));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(HttpSendRequestA(first.request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_LT(MsSince(start), 10000);

  // The new connection and request opened from the root take its 800 ms limit with no option set
  // on them. start is not reset, so the 10 s bound covers both exchanges.
  HINTERNET connection =
      InternetConnectA(first.root, "127.0.0.1", INTERNET_PORT(trickle.Port()), "", "", INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET request = HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_LT(MsSince(start), 10000);
  InternetCloseHandle(request);
  InternetCloseHandle(connection);

  const DWORD value = 1;
  // An option number the library does not know is refused with ERROR_INTERNET_INVALID_OPTION. A
  // known option given a 2-byte size instead of a DWORD's 4 is refused with
  // ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(InternetSetOptionA(nullptr, 77, const_cast<DWORD*>(&value), 4));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_OPTION);
  EXPECT_FALSE(InternetSetOptionA(nullptr, INTERNET_OPTION_SEND_TIMEOUT, const_cast<DWORD*>(&value), 2));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A HEAD request carries the body it is given, and its response ends with
// the header block even where the server declares and sends a body.
TEST(InternetHead, HeadSendsItsBodyAndItsResponseEndsWithTheHeaderBlock) {
  // The declared 1 GiB is far over the 16 MiB default limit. The send still succeeds within 10 s,
  // so for HEAD the declared length is not taken as a body.
  lumbrix::testing::StreamingServer declaring(1024, 0, 1ull << 30);
  Exchange head(declaring.Port(), "HEAD", "/h");
  std::string body = "id=3&data=x";
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(HttpSendRequestA(head.request, nullptr, 0, body.data(), DWORD(body.size())));
  EXPECT_LT(MsSince(start), 10000);
  ASSERT_EQ(declaring.RawRequests().size(), 1u);
  const std::string sent = declaring.RawRequests()[0];
  EXPECT_TRUE(sent.starts_with("HEAD /h HTTP/1.1\r\n")) << sent;
  // The body follows the blank line that ends the headers, byte for byte.
  EXPECT_TRUE(sent.ends_with("\r\n\r\nid=3&data=x")) << sent;
  EXPECT_EQ(head.ReadAll(), "");
  DWORD status = 0, length = sizeof status;
  ASSERT_TRUE(HttpQueryInfoA(head.request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
  EXPECT_EQ(status, 200u);
}

}  // namespace
}  // namespace win
