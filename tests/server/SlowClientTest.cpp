// The service under clients that misbehave or race with the admin command:
// slow clients cannot starve others or hold up a stop, and a reader never
// sees an application half made.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "lumbrix/BuildConstants.h"
#include "script/JsonDocument.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"
#include "service/WebAccess.h"
#include "tests/support/ReferenceService.h"

namespace lumbrix {
namespace {

using Clock = std::chrono::steady_clock;
using testing::ReferenceService;

int ConnectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(std::uint16_t(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One getInfo exchange; the time it took and whether it was answered.
std::pair<bool, Clock::duration> Probe(const ReferenceService& service) {
  // The time covers the whole exchange, enciphering included. answered means the deciphered reply
  // contains "code":1.
  const auto start = Clock::now();
  const std::string key(build::kAppKey);
  const Bytes body = WebAccess(service.GetInfoUrl(), 1, "id=3&data=" + EscapeCipherText(AuthCode::Encode("1", key)));
  const std::string plain = AuthCode::DecodeNative(std::string(body.begin(), body.end()), key);
  return {plain.find("\"code\":1") != std::string::npos, Clock::now() - start};
}

// 200 connections each get one more byte of the same request line per round, so none ever finishes
// its headers. After each round, a new request must still be answered within a second. At the end,
// the service must stop within two seconds with status 0 while all 200 connections are still open.
TEST(SlowClients, TwoHundredSlowHeadersLeaveTheServiceAnsweringAndStoppable) {
  testing::TempDir dir;
  ReferenceService service(dir.Path());
  ASSERT_TRUE(service.Start());
  std::vector<int> slow;
  for (int i = 0; i < 200; ++i) {
    const int fd = ConnectTo(service.Port());
    ASSERT_GE(fd, 0);
    slow.push_back(fd);
  }
  // Each sends its request one header byte at a time, as slowly as it likes.
  const std::string header = "POST /index.php/api/Software/getInfo HTTP/1.1\r\n";
  for (std::size_t round = 0; round < 3; ++round) {
    // header[round] is byte number round of the request line, so three rounds send "P", "O" and
    // "S".
    for (int fd : slow) [[maybe_unused]] auto sent = send(fd, &header[round], 1, MSG_NOSIGNAL);
    const auto [answered, took] = Probe(service);
    EXPECT_TRUE(answered) << "round " << round;
    EXPECT_LT(took, std::chrono::seconds(1)) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  const auto stopAt = Clock::now();
  const int status = service.Stop();
  EXPECT_LT(Clock::now() - stopAt, std::chrono::seconds(2));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : slow) close(fd);
}

// Sends a request line and one header with no blank line to end them, then waits at most 10 s. The
// 408 must arrive before 7 s, which leaves a margin over the 5 s deadline.
TEST(SlowClients, AnUnfinishedRequestIsDroppedAtItsDeadline) {
  testing::TempDir dir;
  ReferenceService service(dir.Path());
  ASSERT_TRUE(service.Start());
  const int fd = ConnectTo(service.Port());
  ASSERT_GE(fd, 0);
  const std::string partial = "POST /index.php/api/Software/getInfo HTTP/1.1\r\nHost: x\r\n";
  ASSERT_EQ(send(fd, partial.data(), partial.size(), 0), ssize_t(partial.size()));
  timeval wait{10, 0};  // bounds a hang; the service's deadline is 5 s
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  char answer[256] = {};
  const auto start = Clock::now();
  const ssize_t got = recv(fd, answer, sizeof answer - 1, 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(7));
  ASSERT_GT(got, 0);
  EXPECT_TRUE(std::string(answer).starts_with("HTTP/1.1 408")) << answer;
  close(fd);
}

// Two readers keep asking for the id about to be created, while the admin command creates 40
// applications one at a time with every field set. Any answer with code 1 must already carry both
// notice and version; halfMade counts answers where either was empty. answered above zero shows
// the readers did catch newly made applications.
TEST(ConcurrentEdits, ANewApplicationIsNeverSeenHalfMade) {
  testing::TempDir dir;
  ReferenceService service(dir.Path());
  ASSERT_TRUE(service.Start());
  const std::string key = "Cc4Cc4Cc4Cc4Cc4Cc4Cc4Cc4Cc4Cc4Cc4Cc4Cc4C";
  constexpr int kCreations = 40;
  std::atomic<int> created{0};
  std::atomic<bool> done{false};
  std::atomic<int> answered{0}, halfMade{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        // Ask for the application being created now.
        const std::string id = "new" + std::to_string(created.load());
        const Bytes body =
            WebAccess(service.GetInfoUrl(), 1, "id=" + id + "&data=" + EscapeCipherText(AuthCode::Encode("1", key)));
        JsonDocument answer;
        // Answers that do not decipher or lack code 1 are skipped: that id did not exist yet.
        if (!answer.Parse(AuthCode::DecodeNative(std::string(body.begin(), body.end()), key))) continue;
        if (answer.GetText("code") != "1") continue;
        ++answered;
        if (answer.GetText("data.notice").empty() || answer.GetText("data.version").empty()) ++halfMade;
      }
    });
  }
  for (int i = 0; i < kCreations; ++i) {
    ASSERT_EQ(service
                  .Admin({"set-app", "--id", "new" + std::to_string(i), "--key", key, "--notice", "N", "--version",
                          "2.0", "--state", "1", "--static-data", "S"})
                  .status,
              0);
    // Published only after set-app returns, so readers then move on to the next id.
    created = i + 1;
  }
  done = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(halfMade, 0);
  EXPECT_GT(answered, 0);
}

}  // namespace
}  // namespace lumbrix
