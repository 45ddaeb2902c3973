// One marquee tick of the announcement label (Step, Compose and the copy to
// the window, as the timer drives them) for notices of 100, 10,000 and
// 100,000 characters. A tick draws only what shows, so its cost does not
// grow with the notice. Goal: under 100 us.
#include <benchmark/benchmark.h>

#include "controls/MarqueeLabel.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/CodePage.h"

namespace {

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
    for (auto _ : state) {
      win::SendMessageA(label, win::WM_TIMER, lumbrix::MarqueeLabel::kTimerId, 0);
      win::UpdateWindow(label);
    }
  }
  win::DestroyWindow(host);
}
BENCHMARK(MarqueeTick)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
