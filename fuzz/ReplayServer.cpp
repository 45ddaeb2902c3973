/*
 * Answers every connection on a loopback port with the same set bytes, one connection at a time,
 * on a thread of its own. The constructor binds a port the system picks and starts Serve.
 * SetAnswer swaps the bytes under the mutex, and Answer copies them for each connection. For each
 * connection, Answer reads the whole request, sends the bytes unchanged, then ends its side. The
 * destructor sets stopping_ and joins the thread.
 */
#include "fuzz/ReplayServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace lumbrix::fuzz {

namespace {

// A client that stalls must not stall the fuzzer.
constexpr int kReadTimeoutMs = 1000;
constexpr int kAcceptPollMs = 100;
// Reading stops at 1 MiB, even when the request announces a longer body.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

// The body length the request announces; 0 without a Content-Length line.
std::size_t ContentLength(std::string_view head) {
  // The leading CRLF ties the match to the start of a header line. The comparison ignores case,
  // and strtoul skips any spaces after the colon.
  constexpr std::string_view name = "\r\ncontent-length:";
  for (std::size_t at = head.find("\r\n"); at != std::string_view::npos; at = head.find("\r\n", at + 2)) {
    if (head.size() - at >= name.size() && strncasecmp(head.data() + at, name.data(), name.size()) == 0)
      return std::strtoul(std::string(head.substr(at + name.size())).c_str(), nullptr, 10);
  }
  return 0;
}

// Reads the request head and its body, so that closing afterwards does not
// reset the connection under the client's feet.
void ReadRequest(int connection) {
  std::string request;
  char buffer[4096];
  std::size_t wanted = std::string::npos;
  // wanted stays npos until the blank line ends the head; then it becomes head plus body. For
  // example, a blank line at 100 and Content-Length 12 give 116. A timeout, error or close ends
  // the loop early.
  while (request.size() < wanted && request.size() < kMaxRequestBytes) {
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    request.append(buffer, std::size_t(got));
    const std::size_t headEnd = request.find("\r\n\r\n");
    if (wanted == std::string::npos && headEnd != std::string::npos)
      wanted = headEnd + 4 + ContentLength(std::string_view(request).substr(0, headEnd + 2));
  }
}

}  // namespace

ReplayServer::ReplayServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address asks for port 0, so the system chooses the port; getsockname then reads
  // which one it chose.
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  // The thread starts only when every socket step succeeded.
  thread_ = std::thread([this] { Serve(); });
}

ReplayServer::~ReplayServer() {
  // Serve checks the flag after each poll of at most 100 ms, so the join also waits for any
  // connection being answered.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

void ReplayServer::SetAnswer(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  answer_.assign(bytes);
}

void ReplayServer::Serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, kAcceptPollMs) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void ReplayServer::Answer(int connection) {
  // That is {1, 0}: one second for each recv and send.
  const timeval timeout{kReadTimeoutMs / 1000, (kReadTimeoutMs % 1000) * 1000};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  ReadRequest(connection);
  std::string answer;
  {
    std::lock_guard lock(mutex_);
    // Copying under the lock lets SetAnswer run while the copy is being sent.
    answer = answer_;
  }
  for (std::size_t sent = 0; sent < answer.size();) {
    // MSG_NOSIGNAL turns a client that already closed into an error here instead of a SIGPIPE.
    const ssize_t put = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) break;
    sent += std::size_t(put);
  }
  // Ending the write side tells the client that the answer is complete.
  shutdown(connection, SHUT_WR);
}

}  // namespace lumbrix::fuzz
