// The launcher from process start to its first painted window, against the
// local reference service, and its resident memory then. The run is
// lumbrix-snapshot with no virtual time to spend: it paints, snapshots once
// and ends. Goals: under 150 ms, under 40 MiB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

#include "tests/support/ReferenceService.h"

namespace {

void StartToFirstPaint(benchmark::State& state) {
  namespace t = lumbrix::testing;
  const std::string snapshot = LUMBRIX_SNAPSHOT_BINARY;
  t::TempDir dir;
  t::ReferenceService server(dir.Path());
  if (!server.Start()) {
    state.SkipWithError("the service did not start");
    return;
  }
  long peakKiB = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    t::ChildProcess run(snapshot,
                        {"--out", (dir.Path() / "out").string(), "--ms", "0", "--service", server.BaseAddress()}, true);
    int status = 0;
    rusage usage{};
    wait4(run.Pid(), &status, 0, &usage);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
    run.Wait();
  }
  state.counters["max_rss_MiB"] = double(peakKiB) / 1024.0;
}
BENCHMARK(StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
