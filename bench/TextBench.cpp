// DrawTextA measuring (DT_CALCRECT) one line of 100, 10,000 and 100,000
// Chinese characters, laid out anew each time: the cost grows no faster
// than the text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"

namespace {

// More variants than the layouts DrawTextA keeps, so every call lays out.
constexpr int kVariants = 40;

void MeasureLine(benchmark::State& state) {
  const char* const words[] = {"公", "告", "服", "务", "器", "维", "护", "通", "知", "。"};
  std::vector<std::string> lines;
  for (int v = 0; v < kVariants; ++v) {
    std::string text = std::to_string(v);
    for (std::int64_t i = 0; i < state.range(0); ++i) text += words[i % 10];
    lines.push_back(win::AnsiText(text));
  }
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  std::size_t next = 0;
  for (auto _ : state) {
    win::RECT r{0, 0, 400, 20};
    win::DrawTextA(dc, lines[next].c_str(), -1, &r, win::DT_CALCRECT | win::DT_SINGLELINE | win::DT_NOPREFIX);
    benchmark::DoNotOptimize(r);
    next = (next + 1) % lines.size();
  }
  win::DeleteDC(dc);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(MeasureLine)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
