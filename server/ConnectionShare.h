// Spreads the accepted connections evenly over the service's connection
// loops. Whichever loop the kernel wakes for a new connection accepts it and
// hands it to the loop with the fewest connections; left to the kernel, one
// loop would take nearly every connection of a burst and the other cores
// would idle.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lumbrix::server {

struct HandedConnection {
  int fd = -1;
  std::string peer;
};

class ConnectionShare {
 public:
  explicit ConnectionShare(std::size_t loops);
  // Closes the sockets handed to loops that ended before taking them.
  ~ConnectionShare();
  ConnectionShare(const ConnectionShare&) = delete;
  ConnectionShare& operator=(const ConnectionShare&) = delete;

  std::size_t Loops() const { return loops_.size(); }
  std::size_t LeastBusy() const;
  void Opened(std::size_t loop) { ++loops_[loop]->connections; }
  void Closed(std::size_t loop) { --loops_[loop]->connections; }

  // Gives `connection` to `loop` and wakes it; it counts as that loop's at once.
  void Hand(std::size_t loop, HandedConnection connection);
  // The connections handed to `loop` so far; its wake-up descriptor is
  // readable while there are any.
  std::vector<HandedConnection> Take(std::size_t loop);
  int WakeFd(std::size_t loop) const { return loops_[loop]->wake; }

 private:
  struct Loop {
    std::atomic<long> connections{0};
    std::mutex mutex;
    std::vector<HandedConnection> handed;
    int wake = -1;
  };
  std::vector<std::unique_ptr<Loop>> loops_;
};

}  // namespace lumbrix::server
