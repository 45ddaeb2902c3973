// The reference service as a real process, with the launcher's client.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "lumbrix/BuildConstants.h"
#include "platform/kernel/CodePage.h"
#include "script/JsonDocument.h"
#include "server/InfoService.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"
#include "service/WebAccess.h"
#include "tests/support/ReferenceService.h"

namespace lumbrix {
namespace {

// A keep-alive client that sends `burst` (`answers` requests at once) and
// reads every answer, again and again until `stop`.
void KeepBusy(int port, const std::string& burst, int answers, const std::atomic<bool>& stop,
              std::atomic<int>& bursts) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(std::uint16_t(port));
  timeval wait{10, 0};  // bounds a hang
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // A failed connect ends the client quietly; the comma expression closes the socket and returns
  // from the void function in one statement.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return close(fd), void();
  char buffer[64 * 1024];
  // Sends the whole burst, then reads until answers status lines have been counted. MSG_NOSIGNAL
  // keeps a closed peer from raising SIGPIPE, so a failed write just ends the loop.
  while (!stop && send(fd, burst.data(), burst.size(), MSG_NOSIGNAL) > 0) {
    std::string pending;
    for (int answered = 0; answered < answers;) {
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return close(fd), void();
      pending.append(buffer, std::size_t(got));
      // Each "HTTP/1.1 " found counts one answer and is cut off with everything before it. A
      // status line split across two reads is therefore found once complete, and counted only
      // once.
      for (std::size_t at; (at = pending.find("HTTP/1.1 ")) != std::string::npos; ++answered) pending.erase(0, at + 9);
    }
    // bursts counts fully answered round trips across all clients; the test waits on it to know
    // the load is running.
    ++bursts;
  }
  close(fd);
}

// Each test gets a freshly started service in its own temporary directory. It also gets a client
// set up with the build's application id, the service's address and the build's key. dir_ is
// declared before service_, so the directory exists when the service is built from its path.
class ServiceProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_.Start());
    client_.Init(build::kAppId, service_.BaseAddress(), build::kAppKey);
  }
  std::string BaseAddress() const { return service_.BaseAddress(); }
  std::string Url() const { return service_.GetInfoUrl(); }
  // Runs the admin set-app command with the given options and returns its exit status; the tests
  // treat 0 as the edit being stored.
  int SetApp(const std::vector<std::string>& fields) {
    std::vector<std::string> args{"set-app"};
    args.insert(args.end(), fields.begin(), fields.end());
    return service_.Admin(args).status;
  }
  // Status line of a raw exchange.
  std::string StatusOf(int method, const std::string& body) {
    // Passes a headers out-parameter to WebAccess and keeps the text up to the first CRLF, such as
    // "HTTP/1.1 404 ...".
    std::string headers;
    WebAccess(Url(), method, body, {}, nullptr, {}, &headers);
    return headers.substr(0, headers.find("\r\n"));
  }

  testing::TempDir dir_;
  testing::ReferenceService service_{dir_.Path()};
  ServiceClient client_;
};

// Notice and static data come back in the ANSI code page and are converted to UTF-8 before
// comparison. update_data is checked only by its loopback prefix, because the port differs each
// run.
TEST_F(ServiceProcess, GetInfoReadsEveryFieldOfTheDemoApplication) {
  JsonDocument answer;
  ASSERT_TRUE(answer.Parse(client_.GetInfo()));
  EXPECT_EQ(answer.GetText("code"), "1");
  EXPECT_EQ(answer.GetText("data.version"), "1.0");
  EXPECT_EQ(answer.GetText("data.software_state"), "1");
  EXPECT_EQ(win::Utf8FromAnsi(answer.GetText("data.notice")),
            "欢迎使用 Lumbrix 启动器！本公告由本地参考服务提供，内容可随时用 set-app 修改。");
  EXPECT_EQ(win::Utf8FromAnsi(answer.GetText("data.static_data")), "静态数据：演示用数据库");
  EXPECT_TRUE(answer.GetText("data.update_data").starts_with("http://127.0.0.1:"));
}

// Edits id 3 and reads it again without a restart. It then adds application 8 with its own key and
// reads it with a client that holds only that key. A set-app for id 9 with no key must fail.
TEST_F(ServiceProcess, AnEditShowsAtTheNextRequest) {
  ASSERT_EQ(SetApp({"--id", "3", "--version", "2.5", "--state", "3", "--notice", "新公告 €"}), 0);
  JsonDocument answer;
  ASSERT_TRUE(answer.Parse(client_.GetInfo()));
  EXPECT_EQ(answer.GetText("data.version"), "2.5");
  EXPECT_EQ(answer.GetText("data.software_state"), "3");
  EXPECT_EQ(win::Utf8FromAnsi(answer.GetText("data.notice")), "新公告 €");

  const std::string key8 = "K8k8K8k8K8k8K8k8K8k8K8k8K8k8K8k8K8k8K8k8";
  ASSERT_EQ(SetApp({"--id", "8", "--key", key8}), 0);
  ServiceClient other;
  other.Init("8", BaseAddress(), key8);
  ASSERT_TRUE(answer.Parse(other.GetInfo()));
  EXPECT_EQ(answer.GetText("code"), "1");
  EXPECT_NE(SetApp({"--id", "9", "--notice", "no key"}), 0);
}

// The service keeps each application's derived keys between requests: a key
// changed while it runs must be the one in force at the very next request.
TEST_F(ServiceProcess, AKeyChangeShowsAtTheNextRequest) {
  JsonDocument answer;
  ASSERT_TRUE(answer.Parse(client_.GetInfo()));
  ASSERT_EQ(answer.GetText("code"), "1");

  const std::string newKey = "N3wk3yN3wk3yN3wk3yN3wk3yN3wk3yN3wk3yN3wk";
  ASSERT_EQ(SetApp({"--id", "3", "--key", newKey}), 0);
  // With the old key the client must get empty text back.
  EXPECT_EQ(client_.GetInfo(), "") << "the old key still deciphers";
  ServiceClient renewed;
  renewed.Init(build::kAppId, BaseAddress(), newKey);
  ASSERT_TRUE(answer.Parse(renewed.GetInfo()));
  EXPECT_EQ(answer.GetText("code"), "1");

  // Restoring the build key must make client_ work again at once, so cached keys are replaced in
  // both directions.
  ASSERT_EQ(SetApp({"--id", "3", "--key", std::string(build::kAppKey)}), 0);
  ASSERT_TRUE(answer.Parse(client_.GetInfo()));
  EXPECT_EQ(answer.GetText("code"), "1");
}

// Under load the service reads the rows of all the requests one wake-up
// found in one read transaction: it must end, or a busy service would go on
// answering from the snapshot it took first.
TEST_F(ServiceProcess, AnEditShowsAtTheNextRequestWhileOtherClientsKeepItBusy) {
  const std::string body = "id=3&data=" + EscapeCipherText(AuthCode::Encode("1", build::kAppKey));
  std::string burst;
  // Fifty pipelined getInfo requests make up one burst, each carrying the same valid body with its
  // exact Content-Length.
  for (int i = 0; i < 50; ++i)
    burst +=
        "POST /index.php/api/Software/getInfo HTTP/1.1\r\nHost: x\r\nContent-Type: "
        "application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
  std::atomic<bool> stop = false;
  std::atomic<int> bursts = 0;
  std::vector<std::jthread> load;
  // Four keep-alive clients repeat the burst. The loop below waits until 8 bursts are fully
  // answered, so the edits land while the service is busy.
  for (int c = 0; c < 4; ++c) load.emplace_back([&] { KeepBusy(service_.Port(), burst, 50, stop, bursts); });
  while (bursts < 8) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Each of three successive versions must be seen by the very next request. This fails if a read
  // snapshot taken before the edit were still in use.
  for (const std::string version : {"7.1", "7.2", "7.3"}) {
    ASSERT_EQ(SetApp({"--id", "3", "--version", version}), 0);
    JsonDocument answer;
    ASSERT_TRUE(answer.Parse(client_.GetInfo()));
    EXPECT_EQ(answer.GetText("data.version"), version);
  }
  // Each KeepBusy loop ends after its current burst; the jthreads join when load goes out of
  // scope.
  stop = true;
}

// Bodies missing data, with bad percent escapes, or with an unknown id get 400 or 404. 70000 bytes
// exceeds the body limit and gets 413. Method 0 must get 405 and a valid POST 200. The final
// request shows the service still answers normally after all of them.
TEST_F(ServiceProcess, MalformedRequestsGetTheirStatusAndTheServiceGoesOn) {
  const std::string valid = "id=3&data=" + EscapeCipherText(AuthCode::Encode("1", build::kAppKey));
  const std::pair<std::string, std::string> cases[] = {
      {"", "HTTP/1.1 400"},
      {"id=3", "HTTP/1.1 400"},
      {"id=3&data=%zz", "HTTP/1.1 400"},
      {"id=3&data=%2", "HTTP/1.1 400"},
      {"id=404&data=abcd", "HTTP/1.1 404"},
      {"id=3&data=" + std::string(70000, 'a'), "HTTP/1.1 413"},
      // Under the stated 64 KiB limit: read whole (and refused by the cipher).
      {"id=3&data=" + std::string(20000, 'a'), "HTTP/1.1 200"},
  };
  for (const auto& [body, status] : cases) {
    EXPECT_TRUE(StatusOf(1, body).starts_with(status)) << body.substr(0, 40);
  }
  EXPECT_TRUE(StatusOf(0, "").starts_with("HTTP/1.1 405"));
  EXPECT_TRUE(StatusOf(1, valid).starts_with("HTTP/1.1 200"));

  // Data that does not decipher: an enciphered answer with code 0.
  const Bytes refused = WebAccess(Url(), 1, std::string("id=3&data=0000garbage"));
  JsonDocument answer;
  // The refusal is itself enciphered with the application's key, so it is deciphered before code
  // and msg are read.
  ASSERT_TRUE(answer.Parse(AuthCode::DecodeNative(std::string(refused.begin(), refused.end()), build::kAppKey)));
  EXPECT_EQ(answer.GetText("code"), "0");
  EXPECT_FALSE(answer.GetText("msg").empty());

  JsonDocument ok;
  ASSERT_TRUE(ok.Parse(client_.GetInfo()));
  EXPECT_EQ(ok.GetText("code"), "1");
}

// The service must exit normally with status 0. Afterwards, a getInfo call must come back as empty
// text.
TEST_F(ServiceProcess, StopsCleanlyOnSigterm) {
  const int status = service_.Stop();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(client_.GetInfo(), "");
}

TEST(InfoService, FormBodiesAndAsciiJson) {
  const auto fields = server::ParseFormBody("id=3&data=a%2Bb%2Fc%26d&x=1+2&flag");
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->at("data"), "a+b/c&d");
  EXPECT_EQ(fields->at("x"), "1 2");
  EXPECT_EQ(fields->at("flag"), "");
  EXPECT_FALSE(server::ParseFormBody("a=%4"));
  EXPECT_FALSE(server::ParseFormBody("a=%g0"));
  EXPECT_EQ(server::AsciiJsonString("a\"b\\c\n数😀"), R"("a\"b\\c\u000a\u6570\ud83d\ude00")");
}

}  // namespace
}  // namespace lumbrix
