// How the service spreads connections over its loops, and a loop answering
// many requests that arrive at once.
#include "server/ConnectionShare.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "tests/support/ReferenceService.h"

namespace lumbrix::server {
namespace {

// Left to the kernel, the loop woken for a burst of connections took them
// all and the other cores idled: each accepted connection goes to the loop
// with the fewest, counted at once so a burst is spread evenly.
TEST(ConnectionShare, ABurstOfConnectionsIsSpreadEvenly) {
  ConnectionShare share(2);
  for (int i = 0; i < 32; ++i) {
    const std::size_t target = share.LeastBusy();
    if (target == 0) share.Opened(0);  // the accepting loop keeps it
    else share.Hand(target, {socket(AF_INET, SOCK_STREAM, 0), "peer"});
  }
  const auto handed = share.Take(1);
  EXPECT_EQ(handed.size(), 16u);
  for (const auto& connection : handed) close(connection.fd);
  share.Closed(1);
  EXPECT_EQ(share.LeastBusy(), 1u);
  EXPECT_TRUE(share.Take(1).empty());
}

TEST(ConnectionShare, SocketsNeverTakenAreClosedWithTheShare) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  {
    ConnectionShare share(2);
    share.Hand(1, {pair[0], "peer"});
  }
  char byte;
  EXPECT_EQ(read(pair[1], &byte, 1), 0) << "the handed socket is still open";
  close(pair[1]);
}

// A client may send many requests at once: each is answered, in order, and
// the connection stays usable.
TEST(ConnectionLoop, ManyRequestsSentAtOnceAreAllAnswered) {
  testing::TempDir dir;
  testing::ReferenceService service(dir.Path());
  ASSERT_TRUE(service.Start());
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(std::uint16_t(service.Port()));
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  timeval wait{10, 0};  // bounds a hang
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

  constexpr int kRequests = 1000;
  std::string requests;
  for (int i = 0; i < kRequests; ++i) requests += "GET /index.php/api/Software/getInfo HTTP/1.1\r\nHost: x\r\n\r\n";
  std::thread sender([&] { [[maybe_unused]] auto sent = send(fd, requests.data(), requests.size(), MSG_NOSIGNAL); });
  std::string answers;
  const std::string status = "HTTP/1.1 405";
  std::size_t answered = 0;
  char buffer[64 * 1024];
  while (answered < kRequests) {
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answers.append(buffer, std::size_t(got));
    answered = 0;
    for (std::size_t at = answers.find(status); at != std::string::npos; at = answers.find(status, at + 1)) ++answered;
  }
  sender.join();
  close(fd);
  EXPECT_EQ(answered, std::size_t(kRequests));
}

}  // namespace
}  // namespace lumbrix::server
