/*
 * Runs a fixed set of threads that take submitted exchanges from a shared queue and answer them
 * with the handler. Each answer goes onto an answered list, and the worker writes to an eventfd so
 * the waiting loop wakes and calls TakeAnswered. One mutex guards both lists and the stop flag.
 */
#include "server/WorkerPool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <utility>

namespace lumbrix::server {

WorkerPool::WorkerPool(std::size_t threads, Handler handler)
    : handler_(std::move(handler)), readyFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    // The flag is set under the lock, so a worker between its predicate check and its wait cannot
    // miss the notify.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) thread.join();
  close(readyFd_);
}

void WorkerPool::Submit(Exchange exchange) {
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(exchange));
  }
  wake_.notify_one();
}

std::vector<Exchange> WorkerPool::TakeAnswered() {
  std::uint64_t count = 0;
  // The read resets the eventfd counter to zero; because the eventfd is non-blocking, it returns
  // at once when nothing is pending.
  [[maybe_unused]] const auto drained = read(readyFd_, &count, sizeof count);
  std::lock_guard lock(mutex_);
  return std::exchange(answered_, {});
}

void WorkerPool::Work() {
  for (;;) {
    Exchange exchange;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // Work still queued at stop is answered first; a worker returns only once the queue is
      // empty.
      if (waiting_.empty()) return;
      exchange = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // The handler runs outside the lock, so workers answer in parallel.
    handler_(exchange);
    {
      std::lock_guard lock(mutex_);
      answered_.push_back(std::move(exchange));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto signalled = write(readyFd_, &one, sizeof one);
  }
}

}  // namespace lumbrix::server
