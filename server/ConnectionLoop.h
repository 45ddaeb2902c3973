// One thread's share of the service's connections: accepts, reads requests
// until they are whole, answers each whole request on this thread and writes
// the answer back. The service runs one loop per core on the same listening
// socket, so a request costs no hand-over between threads. Because no thread
// waits on a slow client (only whole requests are answered), slow or idle
// clients cost a buffer each; every request has a deadline for its headers
// and body, and the number of open connections is bounded (the
// longest-waiting one makes room for a new one).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/ConnectionShare.h"
#include "server/Exchange.h"
#include "server/RequestFraming.h"

namespace lumbrix::server {

struct ConnectionLimits {
  FramingLimits framing;
  std::chrono::milliseconds requestTimeout{5000};  // from a request's first byte to its last
  std::chrono::milliseconds idleTimeout{5000};     // between requests on a kept-alive connection
  std::chrono::milliseconds writeTimeout{5000};
  std::chrono::milliseconds stopGrace{1000};  // for answers in flight when the service stops
  std::size_t maxConnections = 1024;
};

// What a loop calls, all on its own thread.
struct LoopCalls {
  // Fills an exchange's response.
  std::function<void(Exchange& exchange)> answer;
  // Runs `serveAll`, which answers every request one wake-up found whole:
  // their bytes were all read before it starts, so the service reads its
  // database in one transaction per batch and still answers each request
  // from data no older than the request.
  std::function<void(const std::function<void()>& serveAll)> batch = [](const std::function<void()>& serveAll) {
    serveAll();
  };
  std::function<void(const std::string& line)> log;
  std::function<void()> tick;  // every 100 ms (log flushing)
};

class ConnectionLoop {
 public:
  // Shares the listening socket, which stays open (other loops may accept
  // on it), and is loop `index` of `share`.
  ConnectionLoop(int listener, ConnectionShare& share, std::size_t index, ConnectionLimits limits, LoopCalls calls);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // Serves until `stopFd` becomes readable (it is only watched, never read,
  // so that every loop sees it), then finishes the answers in flight within
  // the stop grace and closes everything.
  void Run(int stopFd);

 private:
  using Clock = std::chrono::steady_clock;
  enum class Phase { Idle, Reading, Busy, Writing };
  struct Connection {
    int fd = -1;
    std::string peer;
    std::string in, out;
    std::size_t sent = 0;
    Phase phase = Phase::Idle;
    Clock::time_point deadline, since;
    bool closeAfterWrite = false;
    bool continueSent = false;
    bool peerDone = false;      // the client shut down its sending side
    std::uint32_t watched = 0;  // the events epoll reports for it
  };

  void Watch(int fd, std::uint64_t id, std::uint32_t events, bool add);
  void WatchConnection(std::uint64_t id, Connection& c, std::uint32_t events);
  void AcceptAll();
  void Adopt(int fd, std::string peer);
  void TakeHanded();
  void MakeRoom();
  void OnEvent(std::uint64_t id, std::uint32_t events);
  void ReadFrom(std::uint64_t id, Connection& c);
  void ServeBatch();
  void Serve(std::uint64_t id, Connection& c);
  // Each is true when the connection is open and ready for its next request.
  bool Answer(std::uint64_t id, Connection& c, std::string response, bool close);
  bool Flush(std::uint64_t id, Connection& c);
  void Sweep(Clock::time_point now);
  void Close(std::uint64_t id);
  void BeginStop();

  int listener_;
  ConnectionShare& share_;
  std::size_t index_;
  ConnectionLimits limits_;
  LoopCalls calls_;
  int epoll_ = -1;
  std::uint64_t nextId_ = 16;
  std::unordered_map<std::uint64_t, Connection> connections_;
  std::vector<std::uint64_t> toServe_;  // connections holding input, this wake-up
  bool stopping_ = false;
};

}  // namespace lumbrix::server
