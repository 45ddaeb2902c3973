/*
 * Keeps, for each connection loop, a connection count, a mutex-guarded list of connections handed
 * to it and an eventfd that wakes it. Hand appends to the list and writes 1 to the eventfd. Take
 * reads the eventfd to reset it, then swaps out the whole list under the lock.
 */
#include "server/ConnectionShare.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace lumbrix::server {

ConnectionShare::ConnectionShare(std::size_t loops) {
  for (std::size_t i = 0; i < loops; ++i) {
    auto loop = std::make_unique<Loop>();
    loop->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    loops_.push_back(std::move(loop));
  }
}

ConnectionShare::~ConnectionShare() {
  for (auto& loop : loops_) {
    for (const HandedConnection& connection : loop->handed) close(connection.fd);
    if (loop->wake >= 0) close(loop->wake);
  }
}

std::size_t ConnectionShare::LeastBusy() const {
  std::size_t least = 0;
  for (std::size_t i = 1; i < loops_.size(); ++i)
    if (loops_[i]->connections < loops_[least]->connections) least = i;
  return least;
}

void ConnectionShare::Hand(std::size_t loop, HandedConnection connection) {
  Loop& target = *loops_[loop];
  ++target.connections;  // so the next LeastBusy sees it before it is taken
  {
    std::lock_guard lock(target.mutex);
    target.handed.push_back(std::move(connection));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(target.wake, &one, sizeof one);
}

std::vector<HandedConnection> ConnectionShare::Take(std::size_t loop) {
  Loop& target = *loops_[loop];
  std::uint64_t count = 0;
  // An eventfd read returns the summed count and resets it, so one read consumes every pending
  // wake-up; a Hand after this read leaves the descriptor readable again.
  [[maybe_unused]] const auto drained = read(target.wake, &count, sizeof count);
  std::lock_guard lock(target.mutex);
  return std::exchange(target.handed, {});
}

}  // namespace lumbrix::server
