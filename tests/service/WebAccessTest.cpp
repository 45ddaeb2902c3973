/*
 * Exercises WebAccess, which fetches an address with a numbered method and an optional text or
 * byte body, cookies, caller headers, redirect switch, proxy and outcome record, and returns the
 * answer's body as Bytes. The address, header and cookie helpers are tested on their own first;
 * the rest runs against local servers that record every request. The cookie and header
 * out-parameters are filled from the answer, emptied when no answer comes, and left alone when the
 * address cannot be opened. Certificate tests trust a generated CA and reset that trust with
 * nullptr at their end.
 */
#include "service/WebAccess.h"

#include <gtest/gtest.h>

#include "platform/inet/Internet.h"
#include "platform/kernel/CodePage.h"
#include "tests/support/LocalServers.h"

namespace lumbrix {
namespace {

using testing::CannedResponse;
using testing::RecordedRequest;
using testing::RecordingServer;

// Copies every byte, zeros included, so bodies compare as strings.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class WebAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { server_.Route("/echo", CannedResponse{200, {}, "ok"}); }
  std::string Url(const std::string& path) const { return server_.BaseUrl() + path; }
  RecordingServer server_;
};

TEST(WebAccessPieces, TextBetweenFindsTheFirstPairAndKnowsTheQuoteMarker) {
  // Only the first start marker and the first end marker after it count, so the later [d] is
  // ignored.
  EXPECT_EQ(TextBetween("a[b]c[d]", "[", "]"), "b");
  EXPECT_EQ(TextBetween("no markers", "[", "]"), "");
  EXPECT_EQ(TextBetween("[open only", "[", "]"), "");
  // In a marker, #引号 stands for a double quote, so =#引号 matches =" and #引号 matches the closing
  // quote.
  EXPECT_EQ(TextBetween("x=\"quoted\";", win::AnsiText("=#引号"), win::AnsiText("#引号")), "quoted");
  // Matching is case sensitive: Case has no lowercase c.
  EXPECT_EQ(TextBetween("Case", "c", "e"), "");
}

TEST(WebAccessPieces, AddressesAreReadIntoHostPortAndPath) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* path;
    bool secure;
  };
  // Scheme and host are lowercased while the path keeps its case; a missing scheme means http, a
  // missing port 80 or 443 by scheme, and a missing path /.
  const Case cases[] = {
      {"example.com/a", "example.com", 80, "/a", false},
      {"http://Example.COM:8080", "example.com", 8080, "/", false},
      {"HTTPS://Secure.example/Path/To?Q=Up", "secure.example", 443, "/Path/To?Q=Up", true},
      {"https://h:8443/x", "h", 8443, "/x", true},
      {"http://127.0.0.1:5/index.php/api/Software/getInfo", "127.0.0.1", 5, "/index.php/api/Software/getInfo", false},
      {"host", "host", 80, "/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const WebAddress address = ParseWebAddress(c.url);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(address.port, c.port);
    EXPECT_EQ(address.path, c.path);
    EXPECT_EQ(address.secure, c.secure);
  }
}

TEST(WebAccessPieces, HeaderBlockAddsOnlyWhatIsMissing) {
  const std::string url = "http://h/p";
  // Defaults follow the caller's lines in the order Accept, Referer (the address itself),
  // Accept-Language, Content-Type, joined by CRLF with none after the last.
  EXPECT_EQ(BuildHeaderBlock(url, "", ""),
            "Accept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded");
  // A caller's Accept line takes the place of the default rather than adding a second Accept.
  EXPECT_EQ(BuildHeaderBlock(url, "Accept: text/html", ""),
            "Accept: text/html\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded");
  EXPECT_EQ(BuildHeaderBlock(url, "X: 1", "a=1"),
            "X: 1\r\nAccept: */*\r\nReferer: http://h/p\r\nAccept-Language: zh-cn\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nCookie: a=1");
  // A cookie argument that already starts with Cookie: is not given the prefix again.
  EXPECT_TRUE(BuildHeaderBlock(url, "", "Cookie: b=2").ends_with("\r\nCookie: b=2"));
}

TEST(WebAccessPieces, CookiesAreTakenFromSetCookieLines) {
  // Only the name=value part before the first ';' of each Set-Cookie line is kept, and the parts
  // are joined by '; '.
  EXPECT_EQ(CookiesFromHeaders("HTTP/1.1 200 OK\r\nSet-Cookie: sid=9; path=/\r\nSet-Cookie: t=x\r\n\r\n"),
            "sid=9; t=x");
  EXPECT_EQ(CookiesFromHeaders("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"), "");
}

TEST_F(WebAccessTest, MethodsOutsideTheTableSendGetWithTheDefaultHeaders) {
  // Method number 7 is outside the table and falls back to GET with no body.
  const Bytes body = WebAccess(Url("/echo"), 7);
  EXPECT_EQ(AsText(body), "ok");
  const RecordedRequest r = server_.LastRequest();
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.Header("Accept"), "*/*");
  EXPECT_EQ(r.Header("Referer"), Url("/echo"));
  EXPECT_EQ(r.Header("Accept-Language"), "zh-cn");
  EXPECT_EQ(r.Header("User-Agent"), kDefaultUserAgent);
}

TEST_F(WebAccessTest, PostAndHeadSendTheTextOrTheBytes) {
  WebAccess(Url("/echo"), 1, std::string("id=3&data=x"));
  EXPECT_EQ(server_.LastRequest().method, "POST");
  EXPECT_EQ(server_.LastRequest().body, "id=3&data=x");
  // A byte body in the ninth argument replaces the text argument and keeps its zero byte.
  WebAccess(Url("/echo"), 1, std::string("ignored"), {}, nullptr, {}, nullptr, {}, Bytes{'b', 0, 'y'});
  EXPECT_EQ(server_.LastRequest().body, std::string("b\0y", 3));

  // HEAD carries the body too; its answer has none, whatever the server sends.
  testing::StreamingServer declaring(1024, 0, 1 << 20);
  std::string headers;
  // Method 2 is HEAD: the body comes back empty while the answer's headers are still returned.
  EXPECT_TRUE(WebAccess(declaring.BaseUrl() + "/", 2, std::string("x"), {}, nullptr, {}, &headers).empty());
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 200"));
  ASSERT_EQ(declaring.RawRequests().size(), 1u);
  EXPECT_TRUE(declaring.RawRequests()[0].starts_with("HEAD / HTTP/1.1\r\n"));
  // The raw request shows the body x sent after the blank line that ends the headers.
  EXPECT_TRUE(declaring.RawRequests()[0].ends_with("\r\n\r\nx"));
}

TEST_F(WebAccessTest, CallerHeadersReplaceDefaultsAndNameTheUserAgent) {
  // The User-Agent value loses its surrounding spaces; defaults the caller did not name, such as
  // Accept-Language, stay.
  WebAccess(Url("/echo"), 0, {}, {}, nullptr, std::string("Accept: text/html\r\nUser-Agent:  Lumbrix Probe "));
  const RecordedRequest r = server_.LastRequest();
  EXPECT_EQ(r.Header("Accept"), "text/html");
  EXPECT_EQ(r.Header("User-Agent"), "Lumbrix Probe");
  EXPECT_EQ(r.Header("Accept-Language"), "zh-cn");
}

TEST_F(WebAccessTest, CookiesPassedAreSentAndSwitchTheStoreOff) {
  server_.Route("/set", CannedResponse{200, {{"Set-Cookie", "kept=1; path=/"}}, ""});
  WebAccess(Url("/set"));
  WebAccess(Url("/echo"));
  // With no cookie argument, the store keeps what /set returned and sends it on the next request
  // to the same host.
  EXPECT_EQ(server_.LastRequest().Header("Cookie"), "kept=1");  // the store carries it

  WebAccess(Url("/echo"), 0, {}, std::string("a=1"));
  EXPECT_EQ(server_.LastRequest().Header("Cookie"), "a=1");
  // An empty cookie argument sends no Cookie header at all.
  WebAccess(Url("/echo"), 0, {}, std::string(""));
  EXPECT_FALSE(server_.LastRequest().HasHeader("Cookie"));

  server_.Route("/set2", CannedResponse{200, {{"Set-Cookie", "ignored=1"}}, ""});
  // Any cookie argument, even an empty one, switches the store off for that call, so this
  // Set-Cookie is neither remembered nor replaces kept=1.
  WebAccess(Url("/set2"), 0, {}, std::string(""));  // the store is off: not remembered
  WebAccess(Url("/echo"));
  EXPECT_EQ(server_.LastRequest().Header("Cookie"), "kept=1");
}

TEST_F(WebAccessTest, ReturnedCookiesAndHeadersSpellSetCookieOneWay) {
  server_.Route("/cookies", CannedResponse{200, {{"set-cookie", "sid=9; path=/"}, {"Set-Cookie", "t=x"}}, ""});
  // cookies starts non-empty to show that the out-parameter is overwritten, not appended to.
  std::string cookies = "stale", headers;
  WebAccess(Url("/cookies"), 0, {}, {}, &cookies, {}, &headers);
  EXPECT_EQ(cookies, "sid=9; t=x");
  EXPECT_NE(headers.find("Set-Cookie: sid=9; path=/\r\n"), std::string::npos);
  EXPECT_NE(headers.find("Set-Cookie: t=x\r\n"), std::string::npos);
  // The lower-case set-cookie the server sent is spelled Set-Cookie in the returned headers.
  EXPECT_EQ(headers.find("set-cookie"), std::string::npos);

  WebAccess(Url("/echo"), 0, {}, {}, &cookies);
  // An answer without Set-Cookie empties the cookies out-parameter.
  EXPECT_EQ(cookies, "");
}

TEST_F(WebAccessTest, HeaderBlocksLongerThanTheBufferComeBackWhole) {
  CannedResponse big{200, {{"Set-Cookie", "long=1"}}, ""};
  // Sixty filler lines of over 100 characters each push the block past 6000 bytes, and the
  // Set-Cookie among them must still be found.
  for (int i = 0; i < 60; ++i) big.headers.emplace_back("X-Filler-" + std::to_string(i), std::string(100, 'f'));
  server_.Route("/big", big);
  std::string cookies, headers;
  WebAccess(Url("/big"), 0, {}, {}, &cookies, {}, &headers);
  EXPECT_GT(headers.size(), 6000u);
  EXPECT_NE(headers.find("X-Filler-59: "), std::string::npos);
  EXPECT_EQ(cookies, "long=1");
}

TEST_F(WebAccessTest, AddressesWithoutSchemeAndWithAPortInTheHostPart) {
  server_.Route("/a", CannedResponse{200, {}, "from a"});
  EXPECT_EQ(AsText(WebAccess("127.0.0.1:" + std::to_string(server_.Port()) + "/a")), "from a");
  server_.Route("/", CannedResponse{200, {}, "root"});
  EXPECT_EQ(AsText(WebAccess("http://127.0.0.1:" + std::to_string(server_.Port()))), "root");
  EXPECT_EQ(server_.LastRequest().path, "/");
}

TEST_F(WebAccessTest, RedirectsAreFollowedUnlessAskedNotTo) {
  server_.Route("/moved", CannedResponse{302, {{"Location", "/echo"}}, "moved"});
  // A POST answered with 302 is followed as a GET to the Location.
  EXPECT_EQ(AsText(WebAccess(Url("/moved"), 1, std::string("x"))), "ok");
  EXPECT_EQ(server_.LastRequest().path, "/echo");
  EXPECT_EQ(server_.LastRequest().method, "GET");

  std::string headers;
  // true in the eighth argument stops redirects, returning the 302's own body and headers.
  EXPECT_EQ(AsText(WebAccess(Url("/moved"), 0, {}, {}, nullptr, {}, &headers, true)), "moved");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 302")) << headers;
  EXPECT_EQ(server_.LastRequest().path, "/moved");
}

TEST_F(WebAccessTest, AnHttpAddressDoesNotFollowARedirectToHttps) {
  testing::TempDir dir;
  const testing::TestCertificates certificates(dir.Path());
  RecordingServer secure(certificates.serverCertificate, certificates.serverKey);
  secure.Route("/target", CannedResponse{200, {}, "secure"});
  // Fetching the https server directly first shows it is reachable with the test CA trusted, so
  // the later refusal concerns only the redirect.
  win::InternetTrustRootCertificates(certificates.caCertificate.c_str());
  EXPECT_EQ(AsText(WebAccess(secure.BaseUrl() + "/target")), "secure");

  server_.Route("/up", CannedResponse{301, {{"Location", secure.BaseUrl() + "/target"}}, "stay"});
  std::string headers;
  EXPECT_EQ(AsText(WebAccess(Url("/up"), 0, {}, {}, nullptr, {}, &headers)), "stay");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 301"));
  // The secure server saw only the direct request, none from the redirect.
  EXPECT_EQ(secure.Requests().size(), 1u);
  win::InternetTrustRootCertificates(nullptr);
}

TEST_F(WebAccessTest, BodiesAreReadWholeWithTheirZeroBytes) {
  std::string large(1 << 20, '\0');
  // A 1 MiB body of i * 7 % 251, for example 0 at i = 0 and 1 at i = 36, holds a zero byte every
  // 251 bytes that must not end the read.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7 % 251);
  server_.Route("/large", CannedResponse{200, {{"Content-Type", "application/octet-stream"}}, large});
  const Bytes body = WebAccess(Url("/large"));
  ASSERT_EQ(body.size(), large.size());
  EXPECT_EQ(AsText(body), large);
}

TEST_F(WebAccessTest, ThroughAForwardProxy) {
  if (!testing::Tinyproxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
  testing::Tinyproxy proxy;
  const Bytes body =
      WebAccess(Url("/echo"), 0, {}, {}, nullptr, {}, nullptr, {}, {}, "127.0.0.1:" + std::to_string(proxy.Port()));
  EXPECT_EQ(AsText(body), "ok");
  EXPECT_NE(server_.LastRequest().Header("Via").find("tinyproxy"), std::string::npos);
}

TEST_F(WebAccessTest, HttpsThroughAForwardProxyTunnels) {
  if (!testing::Tinyproxy::Available()) GTEST_SKIP() << "tinyproxy is not installed";
  testing::TempDir dir;
  const testing::TestCertificates certificates(dir.Path());
  RecordingServer secure(certificates.serverCertificate, certificates.serverKey);
  secure.Route("/t", CannedResponse{200, {}, "tunnelled"});
  win::InternetTrustRootCertificates(certificates.caCertificate.c_str());
  testing::Tinyproxy proxy;
  const Bytes body = WebAccess(secure.BaseUrl() + "/t", 0, {}, {}, nullptr, {}, nullptr, {}, {},
                               "127.0.0.1:" + std::to_string(proxy.Port()));
  EXPECT_EQ(AsText(body), "tunnelled");
  win::InternetTrustRootCertificates(nullptr);
}

TEST(WebAccessFailures, NoAnswerGivesEmptyResultsAndUnopenableAddressesTouchNothing) {
  const win::DWORD shortWait = 1000;
  // A null handle sets the connect and receive timeouts to one second for the whole process, so
  // the silent server fails quickly.
  win::InternetSetOptionA(nullptr, win::INTERNET_OPTION_CONNECT_TIMEOUT, const_cast<win::DWORD*>(&shortWait), 4);
  win::InternetSetOptionA(nullptr, win::INTERNET_OPTION_RECEIVE_TIMEOUT, const_cast<win::DWORD*>(&shortWait), 4);
  testing::SilentServer silent;
  std::string cookies = "before", headers = "before";
  EXPECT_TRUE(
      WebAccess("http://127.0.0.1:" + std::to_string(silent.Port()) + "/", 0, {}, {}, &cookies, {}, &headers).empty());
  // A connection that gets no answer clears both out-parameters.
  EXPECT_EQ(headers, "");
  EXPECT_EQ(cookies, "");

  cookies = headers = "before";
  EXPECT_TRUE(
      WebAccess("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", 0, {}, {}, &cookies, {}, &headers)
          .empty());
  EXPECT_EQ(headers, "");

  cookies = headers = "before";
  EXPECT_TRUE(WebAccess("http:///nohost", 0, {}, {}, &cookies, {}, &headers).empty());
  // An address without a host cannot be opened at all, so neither out-parameter is touched.
  EXPECT_EQ(headers, "before");
  EXPECT_EQ(cookies, "before");
}

TEST(WebAccessFailures, TheOutcomeNamesTheErrorOrTheStatus) {
  RecordingServer server;
  server.Route("/ok", CannedResponse{200, {}, "ok"});
  struct Case {
    std::string url;
    std::uint32_t error;
    std::uint32_t status;
  };
  // An HTTP answer, even 404, gives error 0 and its status; a refused connection or failed lookup
  // gives the WinINet error and status 0, and the .invalid name never resolves.
  const Case cases[] = {
      {server.BaseUrl() + "/ok", 0, 200},
      {server.BaseUrl() + "/missing", 0, 404},
      {"http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", win::ERROR_INTERNET_CANNOT_CONNECT, 0},
      {"http://name.invalid/", win::ERROR_INTERNET_NAME_NOT_RESOLVED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Both fields start at 77 so the test shows WebAccess writes each of them.
    WebOutcome outcome{77, 77};
    WebAccess(c.url, 0, {}, {}, nullptr, {}, nullptr, {}, {}, {}, &outcome);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.status, c.status);
  }
}

}  // namespace
}  // namespace lumbrix
