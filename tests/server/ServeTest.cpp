// lumbrix-service serve: the addresses it takes, what it refuses at start,
// and what its log says about each request.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "lumbrix/BuildConstants.h"
#include "server/ListenAddress.h"
#include "server/RequestFraming.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"
#include "service/WebAccess.h"
#include "tests/support/ReferenceService.h"

namespace lumbrix {
namespace {

using testing::CapturedRun;
using testing::ReferenceService;
using testing::RunCaptured;

// Tries a TCP connection to the loopback address of the given family on port. It gives true only
// when both the socket and connect succeed. The descriptor is closed either way, so repeated calls
// leave nothing open.
bool Connects(int family, int port) {
  const int fd = socket(family, SOCK_STREAM, 0);
  sockaddr_storage address{};
  socklen_t length = 0;
  // sockaddr_storage holds either form; length records which one was filled, so connect is given
  // the matching size.
  if (family == AF_INET6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    v6.sin6_family = AF_INET6;
    v6.sin6_addr = in6addr_loopback;
    v6.sin6_port = htons(std::uint16_t(port));
    length = sizeof v6;
  } else {
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    v4.sin_family = AF_INET;
    v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    v4.sin_port = htons(std::uint16_t(port));
    length = sizeof v4;
  }
  // When socket failed, fd is negative and the short-circuit skips connect, so the result is
  // false.
  const bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
  if (fd >= 0) close(fd);
  return connected;
}

// Binds to ::1 with port zero, because value-initialisation left sin6_port at 0. This succeeds
// only where an IPv6 loopback exists. The IPv6 cases below are added only then, so the test still
// runs on IPv4-only hosts.
bool HaveIpv6Loopback() {
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

// Each accepted text is paired with the host and port it must parse to; an empty host before the
// colon stays an empty string. Each refused text must fail and its error must name --listen. The
// refused set includes ":0" (port zero), ":99999" (over 65535), "::1:80" (IPv6 without brackets),
// a signed port and a trailing space.
TEST(ListenAddress, TakesTheThreeFormsAndNothingElse) {
  const std::pair<const char*, server::ListenAddress> accepted[] = {
      {"127.0.0.1:8080", {"127.0.0.1", 8080}}, {"[::1]:1", {"::1", 1}},   {":65535", {"", 65535}},
      {"localhost:80", {"localhost", 80}},     {"[::]:443", {"::", 443}},
  };
  for (const auto& [text, expected] : accepted) {
    std::string error;
    const auto parsed = server::ParseListenAddress(text, error);
    ASSERT_TRUE(parsed) << text << ": " << error;
    EXPECT_EQ(parsed->host, expected.host);
    EXPECT_EQ(parsed->port, expected.port);
  }
  for (const char* text : {"127.0.0.1:abc", ":99999", "18878junk", ":0", "127.0.0.1", "::1:80", "[::1]80", "[::1]",
                           "[127.0.0.1]:80", "127.0.0.1:+80", "127.0.0.1:-1", "127.0.0.1:80 ", ""}) {
    std::string error;
    EXPECT_FALSE(server::ParseListenAddress(text, error)) << text;
    EXPECT_NE(error.find("--listen"), std::string::npos) << text;
  }
}

// Each bad text runs serve as its own process with a 5000 ms limit. Each must exit with status 2
// and quote the text back as --listen "text" on standard error.
TEST(ServeStart, BadListenTextsAreUsageErrors) {
  testing::TempDir dir;
  ReferenceService service(dir.Path());
  for (const char* listen : {"127.0.0.1:abc", ":99999", "18878junk"}) {
    const CapturedRun run =
        RunCaptured(ReferenceService::Binary(), {"serve", "--db", service.Database(), "--listen", listen}, 5000);
    EXPECT_EQ(run.status, 2) << listen;
    EXPECT_NE(run.err.find(std::string("--listen \"") + listen + "\""), std::string::npos) << run.err;
  }
}

// logged is the bound address as the log prints it, up to the port. v4 and v6 say which loopback
// families must then accept a connection. An empty host is expected to log [::] and accept both
// families.
TEST(ServeStart, ListensWhereAskedAndLogsTheBoundAddress) {
  struct Case {
    std::string host;
    std::string logged;  // before the port
    bool v4, v6;
  };
  std::vector<Case> cases = {{"127.0.0.1", "127.0.0.1:", true, false}};
  if (HaveIpv6Loopback()) {
    cases.push_back({"[::1]", "[::1]:", false, true});
    cases.push_back({"", "[::]:", true, true});  // all interfaces, both families
  }
  // Each case starts its own service in a fresh directory, so no port or database carries over
  // from one case to the next.
  for (const Case& c : cases) {
    testing::TempDir dir;
    ReferenceService service(dir.Path());
    ASSERT_TRUE(service.Start(c.host)) << c.host << service.Log();
    SCOPED_TRACE(c.host);
    // The port is read from the running service, so the log line must carry the port actually
    // bound, ended by a newline.
    EXPECT_NE(service.Log().find("listening on " + c.logged + std::to_string(service.Port()) + "\n"), std::string::npos)
        << service.Log();
    EXPECT_EQ(Connects(AF_INET, service.Port()), c.v4);
    EXPECT_EQ(Connects(AF_INET6, service.Port()), c.v6);
  }
}

// The second process asks for the first one's port on 127.0.0.1. It must exit with status 1 and
// exactly this one-line message on standard error.
TEST(ServeStart, ASecondServiceOnThePortFails) {
  testing::TempDir dir;
  ReferenceService first(dir.Path());
  ASSERT_TRUE(first.Start());
  const CapturedRun second =
      RunCaptured(ReferenceService::Binary(),
                  {"serve", "--db", first.Database(), "--listen", "127.0.0.1:" + std::to_string(first.Port())}, 5000);
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "lumbrix-service: cannot listen on 127.0.0.1:" + std::to_string(first.Port()) +
                            ": the port is in use by another process\n");
}

// Three paths are tried: a text file, a zero-length file and a path that does not exist. Each must
// stop serve with status 1 and its own message. The final check shows serve does not create a
// database where none was.
TEST(ServeStart, RefusesAFileThatIsNotAnInitialisedDatabase) {
  testing::TempDir dir;
  const auto text = dir.Path() / "notes.txt", empty = dir.Path() / "empty.db", missing = dir.Path() / "missing.db";
  std::ofstream(text) << "not a database\n";
  // Opening and flushing creates the file with no bytes in it.
  std::ofstream(empty).flush();
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {text, "not an SQLite database"},
      {empty, "run admin init first"},
      {missing, "no database at"},
  };
  for (const auto& [path, message] : cases) {
    const CapturedRun run =
        RunCaptured(ReferenceService::Binary(), {"serve", "--db", path.string(), "--listen", "127.0.0.1:1"}, 5000);
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Waits for the log lines a service writes (it flushes them every 100 ms).
std::string LogWith(const ReferenceService& service, const std::string& text) {
  // Polls up to 200 times at 10 ms, about two seconds, then returns whatever the log holds so the
  // caller's checks show what is missing.
  for (int i = 0; i < 200; ++i) {
    const std::string log = service.Log();
    if (log.find(text) != std::string::npos) return log;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return service.Log();
}

// Four posts are made: a valid cipher for id 3, an unknown id, a cipher made with another key, and
// a body with no id. Each must be logged with method, path, status, the id (or - when absent) and
// an outcome word. Neither the key nor the static_data field name may appear anywhere in the log.
TEST(ServeLog, EachRequestNamesItsApplicationAndOutcomeButNoSecret) {
  testing::TempDir dir;
  ReferenceService service(dir.Path());
  ASSERT_TRUE(service.Start());
  const std::string key(build::kAppKey);
  // The answers are ignored; only the log lines they produce are checked.
  const auto post = [&](const std::string& body) { return WebAccess(service.GetInfoUrl(), 1, body); };
  post("id=3&data=" + EscapeCipherText(AuthCode::Encode("1", key)));
  post("id=404&data=abcd");
  post("id=3&data=" + EscapeCipherText(AuthCode::Encode("1", "AnotherKeyAnotherKeyAnotherKeyAnotherKey")));
  post("data=abcd");
  // Waits for the line of the last request posted before reading the whole log.
  const std::string log = LogWith(service, "id=- bad request");
  EXPECT_NE(log.find("POST /index.php/api/Software/getInfo 200 id=3 answered\n"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /index.php/api/Software/getInfo 404 id=404 unknown id\n"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /index.php/api/Software/getInfo 200 id=3 refused\n"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /index.php/api/Software/getInfo 400 id=- bad request\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(key), std::string::npos);
  EXPECT_EQ(log.find("static_data"), std::string::npos);
  // Readiness is read from the log, not probed: no failed request before the first.
  EXPECT_EQ(log.find(" 400 "), log.find(" 400 id=- bad request"));
}

// FrameRequest reports Complete with the length of the first request, Incomplete when more bytes
// are needed, or Refused with an HTTP status. Bytes after a complete request, here "GET", are not
// counted in length. 65537 is one byte over 64 KiB and gets 413; chunked encoding gets 411. A
// malformed or repeated Content-Length gets 400, and 20000 header bytes with no end get 431.
TEST(RequestFraming, FindsTheEndOfOneRequest) {
  const server::FramingLimits limits;
  using Kind = server::Framing::Kind;
  const std::string post = "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello";
  EXPECT_EQ(server::FrameRequest(post + "GET", limits).kind, Kind::Complete);
  EXPECT_EQ(server::FrameRequest(post + "GET", limits).length, post.size());
  EXPECT_EQ(server::FrameRequest(post.substr(0, post.size() - 1), limits).kind, Kind::Incomplete);
  EXPECT_EQ(server::FrameRequest("GET / HTTP/1.1\r\nHost: x\r\n", limits).kind, Kind::Incomplete);
  const std::pair<std::string, int> refused[] = {
      {"POST / HTTP/1.1\r\nContent-Length: 65537\r\n\r\n", 413},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
      {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nX: " + std::string(20000, 'a'), 431},
  };
  for (const auto& [request, status] : refused) {
    const auto framing = server::FrameRequest(request, limits);
    EXPECT_EQ(framing.kind, Kind::Refused) << request.substr(0, 40);
    EXPECT_EQ(framing.status, status) << request.substr(0, 40);
  }
  // A request with Expect: 100-continue whose body has not arrived must set expectsContinue.
  // WithoutExpectHeader drops only that header line and keeps the other headers and the body.
  const auto waiting =
      server::FrameRequest("POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 9\r\n\r\n", limits);
  EXPECT_TRUE(waiting.expectsContinue);
  EXPECT_EQ(server::WithoutExpectHeader("POST / HTTP/1.1\r\nExpect: 100-continue\r\nA: b\r\n\r\nbody"),
            "POST / HTTP/1.1\r\nA: b\r\n\r\nbody");
}

}  // namespace
}  // namespace lumbrix
