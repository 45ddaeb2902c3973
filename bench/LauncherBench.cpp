// The launcher from process start to its first painted window, against the
// local reference service, and its resident memory then, each beside the
// floor program (the same libraries linked, nothing run, from start to exit)
// started in turn in the same run. The launcher run is lumbrix-snapshot with
// no virtual time to spend: it paints, snapshots once and ends; the clock
// stops when its first frame is ready (its timing.json), before the frame is
// encoded and the process ends, which the whole run's time also shows.
// Goals: at most 2.5 times the floor's time, at most 25 MiB peak resident
// memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ReferenceService.h"

namespace {

namespace t = lumbrix::testing;

struct Run {
  std::chrono::steady_clock::time_point start;
  double seconds = 0;  // start to exit
  long maxRssKiB = 0;
};

Run TimeRun(const std::string& program, const std::vector<std::string>& arguments) {
  const auto start = std::chrono::steady_clock::now();
  t::ChildProcess run(program, arguments, true);
  int status = 0;
  rusage usage{};
  wait4(run.Pid(), &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.Wait();
  return Run{start, seconds, usage.ru_maxrss};
}

// Seconds from the run's start to its first frame, as its timing.json gives
// the moment on the same monotonic clock; 0 when it has none.
double FirstFrameSeconds(const Run& run, const std::filesystem::path& out) {
  std::ifstream in(out / "timing.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto colon = text.find(':');
  if (colon == std::string::npos) return 0;
  const long long ns = std::atoll(text.c_str() + colon + 1);
  if (ns <= 0) return 0;
  const std::chrono::steady_clock::time_point frame{std::chrono::nanoseconds(ns)};
  return std::chrono::duration<double>(frame - run.start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void StartToFirstPaint(benchmark::State& state) {
  t::TempDir dir;
  t::ReferenceService server(dir.Path());
  if (!server.Start()) {
    state.SkipWithError("the service did not start");
    return;
  }
  const std::vector<std::string> arguments{"--out",     (dir.Path() / "out").string(), "--ms", "0",
                                           "--service", server.BaseAddress()};
  std::vector<double> launcher, whole, floor;
  long peakKiB = 0, floorPeakKiB = 0;
  for (auto _ : state) {
    // The pair in turn, so both see the same machine.
    const Run base = TimeRun(LUMBRIX_FLOOR_BINARY, {});
    const Run run = TimeRun(LUMBRIX_SNAPSHOT_BINARY, arguments);
    const double firstFrame = FirstFrameSeconds(run, dir.Path() / "out");
    if (firstFrame <= 0) {
      state.SkipWithError("the launcher wrote no first frame time");
      return;
    }
    state.SetIterationTime(firstFrame);
    launcher.push_back(firstFrame * 1e3);
    whole.push_back(run.seconds * 1e3);
    floor.push_back(base.seconds * 1e3);
    peakKiB = std::max(peakKiB, run.maxRssKiB);
    floorPeakKiB = std::max(floorPeakKiB, base.maxRssKiB);
  }
  state.counters["median_ms"] = Median(launcher);
  state.counters["floor_ms"] = Median(floor);
  state.counters["x_floor"] = Median(launcher) / std::max(1e-9, Median(floor));
  state.counters["whole_run_ms"] = Median(whole);
  state.counters["max_rss_MiB"] = double(peakKiB) / 1024.0;
  state.counters["floor_rss_MiB"] = double(floorPeakKiB) / 1024.0;
}
BENCHMARK(StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
