#include "server/ServiceRun.h"

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "server/AppDatabase.h"
#include "server/ConnectionLoop.h"
#include "server/RequestLog.h"
#include "server/RequestProcessor.h"

namespace lumbrix::server {

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

// Each worker reads through a connection of its own (reopened after a
// failure), and reads the row anew for every request, so an edit shows at
// the next one.
AppDatabase& ThreadDatabase(const std::string& path) {
  thread_local std::unique_ptr<AppDatabase> db;
  if (!db || !db->Ok()) db = std::make_unique<AppDatabase>(path, AppDatabase::Open::ExistingOnly);
  return *db;
}

RequestProcessor::Lookup DatabaseLookup(const std::string& path) {
  return [path](const std::string& id) -> std::optional<Application> {
    AppDatabase& db = ThreadDatabase(path);
    return db.Ok() ? db.Find(id) : std::nullopt;
  };
}

// The requests of one wake-up are read in one transaction.
void ReadInOneTransaction(const std::string& path, const std::function<void()>& serveAll) {
  AppDatabase& db = ThreadDatabase(path);
  if (db.Ok()) db.BeginReads();
  serveAll();
  if (db.Ok()) db.EndReads();
}

// Room for the connection bound and the files beside it: the usual soft
// limit of 1024 descriptors would be reached first.
void RaiseDescriptorLimit(std::size_t connections) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, connections + 256);
  if (limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

void BlockStopSignals() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

int RunService(const ServeOptions& options, ServiceSetup& setup) {
  const sigset_t signals = StopSignals();
  const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
  // Readable once a stop signal came: every loop watches it.
  const int stopFd = eventfd(0, EFD_CLOEXEC);
  if (signalFd < 0 || stopFd < 0) {
    std::perror("lumbrix-service: signalfd");
    return 1;
  }
  const unsigned loops = std::max(1u, std::thread::hardware_concurrency());
  ConnectionLimits limits;
  RaiseDescriptorLimit(limits.maxConnections);
  limits.maxConnections = std::max<std::size_t>(1, limits.maxConnections / loops);
  RequestLog log;
  RequestProcessor processor(DatabaseLookup(options.database), log, limits.framing.maxBodyBytes);
  const int listener = setup.TakeListener();
  std::fprintf(stderr, "lumbrix-service: listening on %s\n", setup.Bound().c_str());
  std::fflush(stderr);
  {
    ConnectionShare share(loops);
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < loops; ++i) {
      threads.emplace_back([&, i] {
        LoopCalls calls;
        calls.answer = [&processor](Exchange& exchange) { processor.Process(exchange); };
        calls.batch = [&options](const std::function<void()>& serveAll) {
          ReadInOneTransaction(options.database, serveAll);
        };
        calls.log = [&log](const std::string& line) { log.Write(line); };
        calls.tick = [&log] { log.Flush(); };
        ConnectionLoop loop(listener, share, i, limits, std::move(calls));
        loop.Run(stopFd);
      });
    }
    signalfd_siginfo info{};
    while (read(signalFd, &info, sizeof info) < 0 && errno == EINTR) {}
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(stopFd, &one, sizeof one);
  }
  close(listener);
  log.Flush();
  close(stopFd);
  close(signalFd);
  std::fputs("lumbrix-service: stopped\n", stderr);
  return 0;
}

}  // namespace lumbrix::server
