// The plain getInfo path answers exactly as the general HTTP server does:
// every request here goes both ways and the answers, connection ends and log
// lines are compared; requests with anything unusual must go the general way.
#include <gtest/gtest.h>

#include <string>

#include "server/PlainGetInfo.h"
#include "server/RequestProcessor.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"

namespace lumbrix::server {
namespace {

// Find returns this key for id 3, so both paths encipher with it and the test can decipher their
// answers.
constexpr const char* kKey = "plain-path-key";

// Enciphers params with kKey and escapes the result for use in a form body; for example,
// FormFor("9") asks about an application that Find does not know.
std::string FormFor(const std::string& id, const std::string& params = "1") {
  return "id=" + id + "&data=" + EscapeCipherText(AuthCode::Encode(params, kKey));
}

// A request with the given request line and header lines (each ending in
// CRLF); Content-Length is added unless `length` is false.
std::string Request(const std::string& line, const std::string& headers, const std::string& body, bool length = true) {
  // The header block ends with an empty CRLF line. With length false there is no Content-Length
  // header, which the NoLength and SignedLength cases need.
  return line + "\r\n" + headers + (length ? "Content-Length: " + std::to_string(body.size()) + "\r\n" : "") + "\r\n" +
         body;
}

const std::string kPost = "POST /index.php/api/Software/getInfo HTTP/1.1";
// The headers the launcher sends; the plain path must accept all of them.
const std::string kLauncherHeaders =
    "Host: 127.0.0.1:8080\r\nUser-Agent: Mozilla/4.0\r\nAccept: */*\r\nReferer: http://127.0.0.1:8080/\r\n"
    "Accept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded\r\n";

struct Case {
  const char* name;
  std::string request;
  // Whether PlainGetInfoBody accepts the request; false means it must go the general way.
  bool plain;  // whether the plain path takes it
};

class PlainGetInfo : public ::testing::TestWithParam<Case> {
 protected:
  static std::optional<Application> Find(const std::string& id) {
    // Any other id gives nullopt, which exercises the unknown-application answer.
    if (id != "3") return std::nullopt;
    return Application{"3", kKey, "公告", "2.0", "http://example.invalid/u", "1", "static"};
  }

  struct Outcome {
    std::string head, body, log;
    bool close = false;
  };

  // Runs the case's request through one path in a new Exchange, capturing standard error. Process
  // may take the plain path, while ProcessGenerally never does.
  Outcome Run(bool generally) {
    Exchange exchange;
    exchange.peer = "127.0.0.1:40000";
    exchange.request = GetParam().request;
    ::testing::internal::CaptureStderr();
    if (generally) processor_.ProcessGenerally(exchange);
    else processor_.Process(exchange);
    // Flushed before the capture ends, so any log line the log holds back is included.
    log_.Flush();
    Outcome outcome;
    outcome.log = ::testing::internal::GetCapturedStderr();
    // Splits at the first blank line. If there is none, the whole response counts as head and the
    // body is empty.
    const auto split = exchange.response.find("\r\n\r\n");
    outcome.head = exchange.response.substr(0, split);
    outcome.body = split == std::string::npos ? "" : exchange.response.substr(split + 4);
    outcome.close = exchange.close;
    return outcome;
  }

  RequestLog log_;
  RequestProcessor processor_{Find, log_, 64 * 1024};
};

TEST_P(PlainGetInfo, AnswersAsTheGeneralServerDoes) {
  // The plain path's own check must agree with the case's plain flag.
  EXPECT_EQ(PlainGetInfoBody(GetParam().request).has_value(), GetParam().plain);
  // Both runs use the same processor and log, so their heads, connection ends and log lines can be
  // compared directly.
  const Outcome quick = Run(false), general = Run(true);
  EXPECT_EQ(quick.head, general.head);
  EXPECT_EQ(quick.close, general.close);
  EXPECT_EQ(quick.log, general.log);
  // Every request, refused or answered, writes a log line.
  EXPECT_FALSE(quick.log.empty());
  // Each encipherment differs; what it carries must not.
  if (quick.body != general.body) {
    EXPECT_EQ(quick.body.size(), general.body.size());
    EXPECT_EQ(AuthCode::DecodeNative(quick.body, kKey), AuthCode::DecodeNative(general.body, kKey));
    EXPECT_FALSE(AuthCode::DecodeNative(quick.body, kKey).empty());
  }
}

// Each test is named after its case. The first seven cases, including the unknown id, missing data
// and bad escape, take the plain path; the rest each carry something that sends them the general
// way.
INSTANTIATE_TEST_SUITE_P(
    Requests, PlainGetInfo,
    ::testing::Values(
        Case{"FromTheLauncher", Request(kPost, kLauncherHeaders, FormFor("3")), true},
        Case{"WithFewestHeaders", Request(kPost, "", FormFor("3")), true},
        Case{"NamesInAnyCase",
             Request(kPost, "host: x\r\ncontent-type: application/x-www-form-urlencoded\r\n", FormFor("3")), true},
        Case{"UnknownApplication", Request(kPost, kLauncherHeaders, FormFor("9")), true},
        Case{"WithoutData", Request(kPost, kLauncherHeaders, "id=3"), true},
        Case{"DataThatDoesNotDecipher", Request(kPost, kLauncherHeaders, "id=3&data=AAAA"), true},
        Case{"BadEscape", Request(kPost, kLauncherHeaders, "id=3&data=%zz"), true},
        Case{"AskingToClose", Request(kPost, "Connection: close\r\n", FormFor("3")), false},
        Case{"OlderProtocol", Request("POST /index.php/api/Software/getInfo HTTP/1.0", "", FormFor("3")), false},
        Case{"WithAQuery", Request("POST /index.php/api/Software/getInfo?x=1 HTTP/1.1", "", FormFor("3")), false},
        Case{"EscapedPath", Request("POST /index.php/api/Software/get%49nfo HTTP/1.1", "", FormFor("3")), false},
        Case{"OtherMethod", Request("PUT /index.php/api/Software/getInfo HTTP/1.1", "", FormFor("3")), false},
        Case{"Multipart", Request(kPost, "Content-Type: multipart/form-data; boundary=x\r\n", FormFor("3")), false},
        // (An answer that is not enciphered: compressed, each encipherment
        // would differ in length.)
        Case{"AcceptingCompression", Request(kPost, "Accept-Encoding: gzip\r\n", FormFor("9")), false},
        Case{"RepeatedHeader", Request(kPost, "Accept: */*\r\nAccept: text/plain\r\n", FormFor("3")), false},
        Case{"NoLength", Request(kPost, "", "", false), false},
        Case{"SignedLength", Request(kPost, "Content-Length: +0\r\n", "", false), false},
        Case{"ControlCharacterInAValue", Request(kPost, "User-Agent: a\x01z\r\n", FormFor("3")), false},
        Case{"SpaceBeforeTheColon", Request(kPost, "Accept : */*\r\n", FormFor("3")), false}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lumbrix::server
