// GetInfo round trips against a real reference service on loopback, with the
// launcher's scripted DECODE included. Goal: each under 10 ms.
#include <benchmark/benchmark.h>

#include "lumbrix/BuildConstants.h"
#include "service/ServiceClient.h"
#include "tests/support/ReferenceService.h"

namespace {

void GetInfoRoundTrip(benchmark::State& state) {
  namespace t = lumbrix::testing;
  t::TempDir dir;
  t::ReferenceService service(dir.Path());
  if (!service.Start()) {
    state.SkipWithError("the service did not start");
    return;
  }
  lumbrix::ServiceClient client;
  client.Init(lumbrix::build::kAppId, service.BaseAddress(), lumbrix::build::kAppKey);
  for (auto _ : state) {
    const std::string answer = client.GetInfo();
    if (answer.empty()) state.SkipWithError("empty answer");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(GetInfoRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
