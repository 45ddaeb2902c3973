// The threads that answer whole requests, apart from the thread that reads
// and writes the connections. Results come back through an eventfd that the
// connection loop waits on.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumbrix::server {

struct Exchange {
  std::uint64_t connection = 0;
  std::string peer;
  std::string request;   // one whole request
  std::string response;  // filled by the worker
  bool close = false;    // whether the connection ends after the response
};

class WorkerPool {
 public:
  using Handler = std::function<void(Exchange&)>;
  WorkerPool(std::size_t threads, Handler handler);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(Exchange exchange);
  // The answered exchanges so far; the eventfd is readable while there are any.
  std::vector<Exchange> TakeAnswered();
  int ReadyFd() const { return readyFd_; }

 private:
  void Work();

  Handler handler_;
  int readyFd_ = -1;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Exchange> waiting_;
  std::vector<Exchange> answered_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace lumbrix::server
