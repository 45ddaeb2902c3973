// A loopback HTTP server whose whole answer to every connection is one
// given byte sequence: it reads the request, writes the bytes and closes.
// The fuzz input becomes what the server said, status line and all.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lumbrix::fuzz {

class ReplayServer {
 public:
  // Listens on 127.0.0.1 at an ephemeral port; Port() is 0 when that failed.
  ReplayServer();
  ~ReplayServer();
  ReplayServer(const ReplayServer&) = delete;
  ReplayServer& operator=(const ReplayServer&) = delete;

  int Port() const { return port_; }
  // The bytes that answer the connections from now on.
  void SetAnswer(std::string_view bytes);

 private:
  void Serve();
  void Answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::string answer_;
  std::thread thread_;
};

}  // namespace lumbrix::fuzz
