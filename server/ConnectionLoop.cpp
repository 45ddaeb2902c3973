/*
 * Runs one epoll loop over the shared listening socket, this loop's wake-up descriptor for handed
 * connections, the stop descriptor and its own connections. Each connection moves from Idle to
 * Reading as bytes arrive, to Busy while calls_.answer fills its response, to Writing until the
 * response is sent, then back to Idle or Reading. Reads only queue connections in toServe_, and
 * ServeBatch answers them together once per wake-up. Every 100 ms Sweep closes connections past
 * their deadline. Every open and close is reported to the share so the counts other loops compare
 * stay right.
 */
#include "server/ConnectionLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "server/ListenAddress.h"

namespace lumbrix::server {

namespace {

// Ids of the three descriptors that are not connections; nextId_ starts at 16, so no connection id
// equals one of them.
constexpr std::uint64_t kListenerId = 1, kHandedId = 2, kStopId = 3;
constexpr std::chrono::milliseconds kTick{100};
constexpr std::size_t kReadChunk = 16 * 1024;

}  // namespace

ConnectionLoop::ConnectionLoop(int listener, ConnectionShare& share, std::size_t index, ConnectionLimits limits,
                               LoopCalls calls)
    : listener_(listener),
      share_(share),
      index_(index),
      limits_(limits),
      calls_(std::move(calls)),
      epoll_(epoll_create1(EPOLL_CLOEXEC)) {}

ConnectionLoop::~ConnectionLoop() {
  // Connections still open are closed and reported to the share, so its count for this loop drops
  // back.
  for (auto& [id, c] : connections_) {
    close(c.fd);
    share_.Closed(index_);
  }
  close(epoll_);
}

void ConnectionLoop::Watch(int fd, std::uint64_t id, std::uint32_t events, bool add) {
  epoll_event event{};
  event.events = events;
  event.data.u64 = id;
  epoll_ctl(epoll_, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event);
}

void ConnectionLoop::WatchConnection(std::uint64_t id, Connection& c, std::uint32_t events) {
  if (c.watched == events) return;  // spares a system call per request
  Watch(c.fd, id, events, false);
  c.watched = events;
}

void ConnectionLoop::Run(int stopFd) {
  // Exclusive: a new connection wakes one loop, not all of them.
  Watch(listener_, kListenerId, EPOLLIN | EPOLLEXCLUSIVE, true);
  Watch(share_.WakeFd(index_), kHandedId, EPOLLIN, true);
  Watch(stopFd, kStopId, EPOLLIN, true);
  Clock::time_point nextSweep = Clock::now() + kTick, stopBy = Clock::time_point::max();
  std::vector<epoll_event> events(256);
  // Before a stop this runs forever; after one it runs only while connections remain and the grace
  // has not passed, so with stopGrace 1000 ms it ends at most about one second and one 100 ms wait
  // after the stop.
  while (!stopping_ || (!connections_.empty() && Clock::now() < stopBy)) {
    const int ready = epoll_wait(epoll_, events.data(), int(events.size()), int(kTick.count()));
    for (int i = 0; i < ready; ++i) {
      const std::uint64_t id = events[i].data.u64;
      if (id == kListenerId) {
        if (!stopping_) AcceptAll();
      } else if (id == kHandedId) {
        TakeHanded();
      } else if (id == kStopId) {
        // The stop descriptor is never read and stays readable, so it is removed here to keep it
        // from waking this loop again while other loops still see it.
        epoll_ctl(epoll_, EPOLL_CTL_DEL, stopFd, nullptr);
        if (!stopping_) BeginStop();
        stopBy = std::min(stopBy, Clock::now() + limits_.stopGrace);
      } else if (connections_.count(id)) OnEvent(id, events[i].events);
    }
    // Served after every event of this wake-up, so one batch covers all connections that received
    // input in it.
    if (!toServe_.empty()) ServeBatch();
    const auto now = Clock::now();
    if (now >= nextSweep) {
      Sweep(now);
      calls_.tick();
      nextSweep = now + kTick;
    }
  }
  calls_.tick();
}

void ConnectionLoop::BeginStop() {
  stopping_ = true;
  epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
  // Only answers already being made are finished.
  std::vector<std::uint64_t> waiting;
  // Ids are gathered first because Close erases from connections_, which would break the
  // iteration.
  for (const auto& [id, c] : connections_)
    if (c.phase == Phase::Idle || c.phase == Phase::Reading) waiting.push_back(id);
  for (const auto id : waiting) Close(id);
}

void ConnectionLoop::AcceptAll() {
  for (;;) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // Accepts until accept4 fails; any failure ends this call.
    const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors: make room and let the next wake-up accept again.
      if (errno == EMFILE || errno == ENFILE) MakeRoom();
      return;
    }
    const int yes = 1;
    // TCP_NODELAY sends small answers at once instead of holding them under Nagle's algorithm.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // The accepting loop keeps the connection only when it is itself the least busy, counting it
    // with Opened; otherwise Hand counts it for the target.
    const std::size_t target = share_.LeastBusy();
    if (target == index_) {
      share_.Opened(index_);
      Adopt(fd, DescribeAddress(address));
    } else {
      share_.Hand(target, {fd, DescribeAddress(address)});
    }
  }
}

void ConnectionLoop::TakeHanded() {
  for (HandedConnection& handed : share_.Take(index_)) {
    // Connections handed during a stop are closed at once, and Closed undoes the count Hand added.
    if (stopping_) {
      close(handed.fd);
      share_.Closed(index_);
    } else {
      Adopt(handed.fd, std::move(handed.peer));
    }
  }
}

// The connection is already counted as this loop's.
void ConnectionLoop::Adopt(int fd, std::string peer) {
  // MakeRoom closes nothing when every connection is Busy or Writing; the new connection is
  // adopted either way.
  if (connections_.size() >= limits_.maxConnections) MakeRoom();
  const std::uint64_t id = nextId_++;
  Connection& c = connections_[id];
  c.fd = fd;
  c.peer = std::move(peer);
  c.since = Clock::now();
  c.deadline = c.since + limits_.idleTimeout;
  // The recorded mask lets WatchConnection skip an epoll_ctl when the events wanted have not
  // changed.
  c.watched = EPOLLIN | EPOLLRDHUP;
  Watch(fd, id, c.watched, true);
}

// Closes the connection that has waited longest without a request being
// answered on it; connections whose answer is being made are left alone.
void ConnectionLoop::MakeRoom() {
  // Id 0 is never given to a connection, so it marks that no candidate was found.
  std::uint64_t oldest = 0;
  Clock::time_point oldestSince = Clock::time_point::max();
  for (const auto& [id, c] : connections_) {
    if ((c.phase == Phase::Idle || c.phase == Phase::Reading) && c.since < oldestSince) {
      oldest = id;
      oldestSince = c.since;
    }
  }
  if (oldest) Close(oldest);
}

void ConnectionLoop::OnEvent(std::uint64_t id, std::uint32_t events) {
  Connection& c = connections_[id];
  // EPOLLOUT is handled before EPOLLHUP, so a connection that is Writing gets its pending answer
  // attempted first.
  if (events & EPOLLERR) return Close(id);
  if ((events & EPOLLOUT) && c.phase == Phase::Writing) {
    // Once the answer is fully written, input that arrived meanwhile is queued to be served in
    // this wake-up.
    if (Flush(id, c) && !c.in.empty()) toServe_.push_back(id);
    return;
  }
  if (events & EPOLLHUP) return Close(id);  // gone both ways: no answer can reach it
  if ((events & (EPOLLIN | EPOLLRDHUP)) && !c.peerDone && (c.phase == Phase::Idle || c.phase == Phase::Reading))
    ReadFrom(id, c);
}

void ConnectionLoop::ReadFrom(std::uint64_t id, Connection& c) {
  // The cap is the largest request the framing limits allow plus one spare chunk; reading stops
  // once the buffer passes it.
  const std::size_t cap = limits_.framing.maxHeaderBytes + limits_.framing.maxBodyBytes + kReadChunk;
  char buffer[kReadChunk];
  for (;;) {
    const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      // The request timeout starts at a request's first byte, not at the accept.
      if (c.phase == Phase::Idle) {
        c.phase = Phase::Reading;
        c.deadline = Clock::now() + limits_.requestTimeout;
      }
      c.in.append(buffer, std::size_t(got));
      if (c.in.size() > cap) break;  // framing refuses it below
      // A short read emptied the socket: no second call only to hear
      // EAGAIN (epoll reports what arrives later).
      if (std::size_t(got) < sizeof buffer) break;
      continue;
    }
    if (got == 0) {
      // The client has sent all it will: answer a whole request, then close.
      c.peerDone = true;
      // A client that closed its sending side in mid-request can never complete it, so it is
      // closed unanswered; a whole or refusable buffer is still served.
      if (FrameRequest(c.in, limits_.framing).kind == Framing::Kind::Incomplete) return Close(id);
      break;
    }
    // EINTR retries the recv, EAGAIN or EWOULDBLOCK ends reading for this wake-up, and any other
    // error closes the connection.
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return Close(id);
    if (errno != EINTR) break;
  }
  // Queued even when no whole request arrived; Serve returns at once on an incomplete one.
  toServe_.push_back(id);
}

void ConnectionLoop::ServeBatch() {
  calls_.batch([this] {
    for (const std::uint64_t id : toServe_) {
      const auto it = connections_.find(id);
      // Connections closed since they were queued are no longer in connections_ and are skipped.
      if (it != connections_.end()) Serve(id, it->second);
    }
  });
  toServe_.clear();
}

// Answers the whole requests in the buffer one after another (a client may
// send several at once), until one is incomplete or an answer has to wait for
// the client to take it. A loop, not a recursion, however many there are.
void ConnectionLoop::Serve(std::uint64_t id, Connection& c) {
  while (!c.in.empty()) {
    const Framing framing = FrameRequest(c.in, limits_.framing);
    if (framing.kind == Framing::Kind::Refused) {
      calls_.log(c.peer + " - - " + std::to_string(framing.status) + " id=- bad request (" + framing.reason + ")");
      Answer(id, c, ClosingAnswer(framing.status, framing.reason), true);
      return;
    }
    if (framing.kind == Framing::Kind::Incomplete) {
      // The interim 100 Continue is sent once per request, unbuffered and best effort; Flush
      // resets continueSent after the answer is written.
      if (framing.expectsContinue && !c.continueSent) {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        [[maybe_unused]] const auto sent = send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
        c.continueSent = true;
      }
      return;
    }
    Exchange exchange;
    exchange.connection = id;
    exchange.peer = c.peer;
    // Only the framed length is passed on and erased, so the bytes of a following pipelined
    // request stay in c.in for the next pass.
    exchange.request = WithoutExpectHeader(std::string_view(c.in).substr(0, framing.length));
    c.in.erase(0, framing.length);
    // Busy keeps Sweep and MakeRoom away from the connection while its answer is built.
    c.phase = Phase::Busy;
    calls_.answer(exchange);
    // Stops when the answer could not be written at once or the connection closed; OnEvent queues
    // the rest again once the write finishes.
    if (!Answer(id, c, std::move(exchange.response), exchange.close || stopping_)) return;
  }
}

bool ConnectionLoop::Answer(std::uint64_t id, Connection& c, std::string response, bool close) {
  c.out = std::move(response);
  c.sent = 0;
  // A client that has shut its sending side gets this answer, and then its connection closes.
  c.closeAfterWrite = close || c.peerDone;
  c.phase = Phase::Writing;
  // The write timeout counts from the moment the answer is ready, so Sweep drops a client that
  // does not take it in time.
  c.deadline = Clock::now() + limits_.writeTimeout;
  return Flush(id, c);
}

bool ConnectionLoop::Flush(std::uint64_t id, Connection& c) {
  while (c.sent < c.out.size()) {
    const ssize_t put = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
    if (put > 0) {
      c.sent += std::size_t(put);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A partial write waits for EPOLLOUT only, leaving read events unwatched until the answer is
      // out.
      WatchConnection(id, c, EPOLLOUT);
      return false;
    } else if (errno != EINTR) {
      Close(id);
      return false;
    }
  }
  if (c.closeAfterWrite) {
    Close(id);
    return false;
  }
  // Ready for the next request, which may already be in the buffer.
  c.out.clear();
  // Leftover bytes mean the next request has begun, so it gets the request timeout instead of the
  // idle one.
  c.phase = c.in.empty() ? Phase::Idle : Phase::Reading;
  c.since = Clock::now();
  c.deadline = c.since + (c.in.empty() ? limits_.idleTimeout : limits_.requestTimeout);
  c.continueSent = false;
  WatchConnection(id, c, EPOLLIN | EPOLLRDHUP);
  return true;
}

void ConnectionLoop::Sweep(Clock::time_point now) {
  std::vector<std::uint64_t> late;
  for (const auto& [id, c] : connections_)
    if (c.phase != Phase::Busy && c.deadline <= now) late.push_back(id);
  for (const auto id : late) {
    Connection& c = connections_[id];
    // Only a connection in mid-request gets the 408; Idle and Writing ones are closed without a
    // word.
    if (c.phase == Phase::Reading) {
      // Best effort: tell the client why, without waiting for it.
      const std::string answer = ClosingAnswer(408, "the request did not arrive in time");
      [[maybe_unused]] const auto sent = send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    Close(id);
  }
}

void ConnectionLoop::Close(std::uint64_t id) {
  const auto it = connections_.find(id);
  // An unknown id does nothing, so closing one connection twice is harmless.
  if (it == connections_.end()) return;
  close(it->second.fd);
  connections_.erase(it);
  share_.Closed(index_);
}

}  // namespace lumbrix::server
