// The service's connections, all on one thread: accepts, reads requests
// until they are whole, hands them to the worker pool and writes the
// answers back. Because no thread waits on a slow client, slow or idle
// clients cost a buffer each and never hold a worker; every request has a
// deadline for its headers and body, and the number of open connections is
// bounded (the longest-waiting one makes room for a new one).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "server/RequestFraming.h"
#include "server/WorkerPool.h"

namespace lumbrix::server {

struct ConnectionLimits {
  FramingLimits framing;
  std::chrono::milliseconds requestTimeout{5000};  // from a request's first byte to its last
  std::chrono::milliseconds idleTimeout{5000};     // between requests on a kept-alive connection
  std::chrono::milliseconds writeTimeout{5000};
  std::chrono::milliseconds stopGrace{1000};  // for answers in flight when the service stops
  std::size_t maxConnections = 1024;
};

class ConnectionLoop {
 public:
  using Log = std::function<void(const std::string& line)>;
  // Takes the listening socket; `tick` runs every 100 ms (log flushing).
  ConnectionLoop(int listener, ConnectionLimits limits, WorkerPool& workers, Log log, std::function<void()> tick);
  ~ConnectionLoop();
  ConnectionLoop(const ConnectionLoop&) = delete;
  ConnectionLoop& operator=(const ConnectionLoop&) = delete;

  // Serves until `stopFd` becomes readable (a signalfd), then finishes the
  // answers in flight within the stop grace and closes everything.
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
    bool peerDone = false;  // the client shut down its sending side
  };

  void Watch(int fd, std::uint64_t id, std::uint32_t events, bool add);
  void AcceptAll();
  void MakeRoom();
  void OnEvent(std::uint64_t id, std::uint32_t events);
  void ReadFrom(std::uint64_t id, Connection& c);
  void Dispatch(std::uint64_t id, Connection& c);
  void Answer(std::uint64_t id, Connection& c, std::string response, bool close);
  void Flush(std::uint64_t id, Connection& c);
  void TakeAnswers();
  void Sweep(Clock::time_point now);
  void Close(std::uint64_t id);
  void BeginStop();

  int listener_;
  ConnectionLimits limits_;
  WorkerPool& workers_;
  Log log_;
  std::function<void()> tick_;
  int epoll_ = -1;
  std::uint64_t nextId_ = 16;
  std::unordered_map<std::uint64_t, Connection> connections_;
  bool stopping_ = false;
};

}  // namespace lumbrix::server
