/*
 * Tests ServiceClient against a local RecordingServer: each fixture test routes a canned answer
 * for the getInfo endpoint, calls the client, then inspects the recorded request, the returned
 * text and LastFailure. Answers are built with AuthCode::Encode under the same key the client was
 * given, and posted data is recovered with CipherOf and AuthCode::DecodeNative, so the cipher is
 * exercised in both directions. The remaining tests cover DescribeFailure wording, COM
 * initialisation depth across construction and copying, and EscapeCipherText.
 */
#include "service/ServiceClient.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/inet/Internet.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/Com.h"
#include "service/AuthCode.h"
#include "tests/support/LocalServers.h"

namespace lumbrix {
namespace {

using testing::CannedResponse;
using testing::RecordedRequest;
using testing::RecordingServer;

// The key given to both Init and AuthCode; an answer enciphered under any other key must make the
// client return an empty text.
constexpr std::string_view kKey = "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T";
// The failure address in the unreachable case shows the base's trailing slash followed by
// index.php/api/ and the route, so the client adds that prefix and the route to the base it was
// given.
constexpr const char* kEndpoint = "/index.php/api/Software/getInfo";

// The data field of a posted body, with the client's three escapes undone.
std::string CipherOf(const RecordedRequest& request) {
  const std::string prefix = "id=3&data=";
  EXPECT_TRUE(request.body.starts_with(prefix)) << request.body;
  std::string data = request.body.substr(prefix.size());
  for (auto [escaped, plain] : {std::pair{"%2F", "/"}, {"%26", "&"}, {"%2B", "+"}}) {
    // find restarts from the front after every replacement, so the loop ends only when no copy of
    // this escape is left.
    for (auto at = data.find(escaped); at != std::string::npos; at = data.find(escaped)) data.replace(at, 3, plain);
  }
  return data;
}

class ServiceClientTest : public ::testing::Test {
 protected:
  void SetUp() override { client_.Init("3", server_.BaseUrl() + "/", kKey); }
  // Routing again replaces the earlier answer, which the loop over bad answers relies on.
  void Answer(std::string body) { server_.Route(kEndpoint, CannedResponse{200, {}, std::move(body)}); }
  RecordingServer server_;
  ServiceClient client_;
};

TEST_F(ServiceClientTest, GetInfoPostsTheEnvelopeAndDecipheresTheAnswer) {
  Answer(AuthCode::Encode(R"({"code":1,"data":{"version":"1.0"}})", kKey));
  EXPECT_EQ(client_.GetInfo(), R"({"code":1,"data":{"version":"1.0"}})");
  const RecordedRequest request = server_.LastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, kEndpoint);
  EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
  const std::string cipher = CipherOf(request);
  // By the length rule in the next test, one plain byte gives 4 + ceil(4 * (1 + 26) / 3) = 4 + 36
  // = 40 characters.
  EXPECT_EQ(cipher.size(), 40u);
  // Offset 10 skips the id=3&data= prefix, so this checks that no '+' or '/' is left unescaped in
  // the data field.
  EXPECT_EQ(request.body.find_first_of("+/", 10), std::string::npos);
  // The plain text GetInfo sends is the single character 1.
  EXPECT_EQ(AuthCode::DecodeNative(cipher, kKey), "1");
}

TEST_F(ServiceClientTest, ParametersGoAsUtf8AndEachChineseCharacterCountsThreeBytes) {
  Answer("");
  client_.Request("Software/getInfo", win::AnsiText("数据"));  // n = 6 UTF-8 bytes
  // 4 + ceil(4 * (6 + 26) / 3): the GBK form (4 bytes) would give 44.
  EXPECT_EQ(CipherOf(server_.LastRequest()).size(), 47u);
}

TEST_F(ServiceClientTest, RequestsAtDifferentClockReadingsCarryDifferentData) {
  Answer("");
  client_.GetInfo();
  const std::string first = CipherOf(server_.LastRequest());
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  client_.GetInfo();
  const std::string second = CipherOf(server_.LastRequest());
  EXPECT_NE(first, second);
  // The first four characters change as well, so the clock reading reaches the start of the
  // cipher.
  EXPECT_NE(first.substr(0, 4), second.substr(0, 4));
}

TEST_F(ServiceClientTest, BadAnswersGiveAnEmptyText) {
  const std::string good = AuthCode::Encode(R"({"code":1})", kKey);
  // Empty, keyed with another key, cut short after 20 characters, and plain text: each must make
  // GetInfo return an empty text.
  const std::string cases[] = {
      "",
      AuthCode::Encode(R"({"code":1})", "some other key"),
      good.substr(0, 20),
      "not a cipher text at all",
  };
  for (const std::string& body : cases) {
    Answer(body);
    EXPECT_EQ(client_.GetInfo(), "") << body;
  }
  // The body counts as text up to its first zero byte.
  Answer(good + std::string("\0trailing", 9));
  EXPECT_EQ(client_.GetInfo(), R"({"code":1})");
}

TEST_F(ServiceClientTest, TheLastFailureNamesWhyTheTextWasEmpty) {
  const std::string address = server_.BaseUrl() + kEndpoint;
  Answer(AuthCode::Encode(R"({"code":1})", kKey));
  client_.GetInfo();
  // Even a success records the address it posted to, with Kind::None.
  EXPECT_EQ(client_.LastFailure().kind, RequestFailure::Kind::None);
  EXPECT_EQ(client_.LastFailure().address, address);

  Answer(AuthCode::Encode(R"({"code":1})", "some other key"));
  EXPECT_EQ(client_.GetInfo(), "");
  EXPECT_EQ(DescribeFailure(client_.LastFailure()), address + ": the answer did not decipher with the application key");

  server_.Route(kEndpoint, CannedResponse{404, {}, "unknown application"});
  EXPECT_EQ(client_.GetInfo(), "");
  EXPECT_EQ(DescribeFailure(client_.LastFailure()), address + ": HTTP status 404");

  // A second client aimed at a port with nothing listening reports the transport failure against
  // the full address built from its own base.
  ServiceClient unreachable;
  const std::string base = "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/";
  unreachable.Init("3", base, kKey);
  EXPECT_EQ(unreachable.GetInfo(), "");
  EXPECT_EQ(DescribeFailure(unreachable.LastFailure()), base + "index.php/api/Software/getInfo: connection refused");
}

TEST(ServiceClient, FailuresAreDescribedInOneLine) {
  struct Case {
    RequestFailure failure;
    const char* text;
  };
  using Kind = RequestFailure::Kind;
  const Case cases[] = {
      {{Kind::Transport, "A", win::ERROR_INTERNET_TIMEOUT, 0}, "A: timed out"},
      {{Kind::Transport, "A", win::ERROR_INTERNET_NAME_NOT_RESOLVED, 0}, "A: name not resolved"},
      {{Kind::Transport, "A", win::ERROR_INTERNET_INVALID_CA, 0}, "A: certificate not trusted"},
      {{Kind::Transport, "A", win::ERROR_FILE_TOO_LARGE, 0}, "A: answer larger than the size limit"},
      {{Kind::Transport, "A", 12345, 0}, "A: network error 12345"},
      {{Kind::HttpStatus, "A", 0, 500}, "A: HTTP status 500"},
  };
  // Unknown transport codes fall back to their number, and an HttpStatus failure reads the status
  // field rather than the error field.
  for (const Case& c : cases) EXPECT_EQ(DescribeFailure(c.failure), c.text);
}

TEST(ServiceClient, AnUnreachableServiceGivesAnEmptyText) {
  ServiceClient client;
  client.Init("3", "http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", kKey);
  EXPECT_EQ(client.GetInfo(), "");
}

TEST(ServiceClient, ConstructionBracketsComInitialisation) {
  // Each ServiceClient, copies included, adds one level of COM initialisation and its destructor
  // removes it, so the depth returns to where it started.
  const unsigned before = win::ComInitializationDepth();
  {
    ServiceClient client;
    EXPECT_EQ(win::ComInitializationDepth(), before + 1);
    ServiceClient copy(client);
    EXPECT_EQ(win::ComInitializationDepth(), before + 2);
  }
  EXPECT_EQ(win::ComInitializationDepth(), before);
}

TEST(ServiceClient, EscapesInTheirOrder) {
  // '+', '/' and '&' become %2B, %2F and %26, the same three escapes CipherOf undoes.
  EXPECT_EQ(EscapeCipherText("a+b/c&d"), "a%2Bb%2Fc%26d");
  EXPECT_EQ(EscapeCipherText("%2B"), "%2B");  // only the three characters change
}

}  // namespace
}  // namespace lumbrix
