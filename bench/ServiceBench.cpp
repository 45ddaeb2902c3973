// GetInfo round trips against a real reference service on loopback, beside
// their anchor: the same POST made with libcurl in this process, a new
// connection each time as GetInfo makes one. Goal: GetInfo at most 3 times
// the anchor; the x_libcurl counter is that ratio, measured interleaved.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>

#include "lumbrix/BuildConstants.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"
#include "tests/support/ReferenceService.h"

namespace {

using Clock = std::chrono::steady_clock;

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* answer) {
  static_cast<std::string*>(answer)->append(data, size * count);
  return size * count;
}

// One POST with a handle of its own, as a plain libcurl program would make it.
std::string LibcurlPost(const std::string& url, const std::string& body) {
  std::string answer;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return answer;
}

std::string GetInfoBody() {
  return "id=" + std::string(lumbrix::build::kAppId) +
         "&data=" + lumbrix::EscapeCipherText(lumbrix::AuthCode::Encode("1", lumbrix::build::kAppKey));
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
  const std::string url = service.GetInfoUrl(), body = GetInfoBody();
  Clock::duration own{}, anchor{};
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string answer = client.GetInfo();
    own += Clock::now() - start;
    if (answer.empty()) state.SkipWithError("empty answer");
    benchmark::DoNotOptimize(answer);

    state.PauseTiming();
    const auto anchorStart = Clock::now();
    benchmark::DoNotOptimize(LibcurlPost(url, body));
    anchor += Clock::now() - anchorStart;
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["libcurl_ms"] = Milliseconds(anchor) / n;
  state.counters["x_libcurl"] = Milliseconds(own) / Milliseconds(anchor);
}
BENCHMARK(GetInfoRoundTrip)->Unit(benchmark::kMillisecond);

// The anchor alone.
void LibcurlPostAnchor(benchmark::State& state) {
  namespace t = lumbrix::testing;
  t::TempDir dir;
  t::ReferenceService service(dir.Path());
  if (!service.Start()) {
    state.SkipWithError("the service did not start");
    return;
  }
  const std::string url = service.GetInfoUrl(), body = GetInfoBody();
  for (auto _ : state) benchmark::DoNotOptimize(LibcurlPost(url, body));
}
BENCHMARK(LibcurlPostAnchor)->Unit(benchmark::kMillisecond);

}  // namespace
