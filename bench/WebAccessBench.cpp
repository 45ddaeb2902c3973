// Memory while receiving: how far one WebAccess call raises the resident
// set above where it stood, as a multiple of the body it receives.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "service/WebAccess.h"
#include "tests/support/LocalServers.h"

namespace {

// Resets the peak resident set to the present one (Linux: "5" to clear_refs).
void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peak resident set since the last reset, in bytes.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) * 1024;
  return 0;
}

double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) * 1024;
  return 0;
}

void BM_WebAccessPeakMemoryPerBodyByte(benchmark::State& state) {
  const auto bodyBytes = std::uint64_t(state.range(0)) << 20;
  lumbrix::testing::StreamingServer server(64 * 1024, 0, bodyBytes);
  const std::string url = server.BaseUrl() + "/";
  double growth = 0;
  for (auto _ : state) {
    ResetPeakResident();
    const double before = ResidentBytes();
    const lumbrix::Bytes body = lumbrix::WebAccess(url);
    growth = PeakResidentBytes() - before;
    if (body.size() != bodyBytes) state.SkipWithError("the body did not arrive whole");
  }
  state.counters["peak_growth_per_body_byte"] = growth / double(bodyBytes);
}
BENCHMARK(BM_WebAccessPeakMemoryPerBodyByte)->Arg(1)->Arg(4)->Arg(15)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
