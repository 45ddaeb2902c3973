// One marquee tick of the announcement label (Step, Compose and the copy to
// the window, as the timer drives them) for notices of 100, 10,000 and
// 100,000 characters. A tick draws only what shows, so its cost does not
// grow with the notice. Beside each tick the run times its anchor, one
// memcpy of the label's frame (373 x 20 pixels of 4 bytes), and prints the
// ratio of the two in processor time. Goals: at most 15 us, at most 25
// times the memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "controls/MarqueeLabel.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/CodePage.h"

namespace {

constexpr std::size_t kFrameBytes = 373 * 20 * 4;

// This thread's processor time: on a shared machine a tick and its anchor
// are compared by the time they ran, not by the time others took.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Microseconds for one memcpy of the label's frame, the best of a few rounds.
double FrameMemcpyMicroseconds() {
  std::vector<unsigned char> from(kFrameBytes, 0x5A), to(kFrameBytes);
  constexpr int kCopies = 2000;
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const double start = ThreadMicroseconds();
    for (int i = 0; i < kCopies; ++i) {
      std::memcpy(to.data(), from.data(), kFrameBytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    best = std::min(best, (ThreadMicroseconds() - start) / kCopies);
  }
  return best;
}

// The anchor on its own line.
void FrameMemcpy(benchmark::State& state) {
  std::vector<unsigned char> from(kFrameBytes, 0x5A), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(FrameMemcpy)->Unit(benchmark::kMicrosecond);

std::string Notice(std::int64_t characters) {
  const char* const words[] = {"欢", "迎", "使", "用", " ", "启", "动", "器", "，", "公", "告"};
  std::string text;
  for (std::int64_t i = 0; i < characters; ++i) text += words[i % 11];
  return win::AnsiText(text);
}

void MarqueeTick(benchmark::State& state) {
  win::display::Initialize(false);
  win::InitCommonControls();
  lumbrix::MarqueeLabel::ModuleStartup();
  win::HWND host = win::CreateWindowExA(0, win::kTabPageClass, "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 400, 100,
                                        nullptr, nullptr, nullptr, nullptr);
  win::HWND label = win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, 373, 20, host, nullptr,
                                         nullptr, nullptr);
  win::SendMessageA(label, win::WM_SETFONT, win::WPARAM(win::GetStockObject(win::DEFAULT_GUI_FONT)), 0);
  win::SetWindowTextA(label, Notice(state.range(0)).c_str());
  {
    lumbrix::MarqueeLabel marquee;
    marquee.Attach(label, true, lumbrix::MarqueeLabel::Leftward);
    marquee.SetInterval(300);
    marquee.SetForeColor(win::RGB(255, 0, 0));
    win::UpdateWindow(label);  // the layout, once
    const double start = ThreadMicroseconds();
    for (auto _ : state) {
      win::SendMessageA(label, win::WM_TIMER, lumbrix::MarqueeLabel::kTimerId, 0);
      win::UpdateWindow(label);
    }
    const double tickUs =
        (ThreadMicroseconds() - start) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double memcpyUs = FrameMemcpyMicroseconds();
    state.counters["tick_cpu_us"] = tickUs;
    state.counters["memcpy_us"] = memcpyUs;
    state.counters["x_memcpy"] = tickUs / memcpyUs;
  }
  win::DestroyWindow(host);
}
BENCHMARK(MarqueeTick)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
