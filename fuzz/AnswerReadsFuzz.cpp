// The display's reading of a service answer: Parse of any text, then the
// reads the launcher's display makes, in its order, then Clear. The text is
// script source, so a hostile one runs under a short script Timeout; after
// it, a fresh Parse must read a plain answer as if nothing had run before.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FastScriptClock.h"
#include "script/JsonDocument.h"

namespace {

void ReadAsTheDisplayDoes(lumbrix::JsonDocument& answer) {
  answer.GetText("code");
  answer.GetText("data.notice");
  answer.GetText("data.version");
  answer.GetText("data.update_data");
  answer.GetText("data.version");
  for (int row = 0; row < 3; ++row) answer.GetText("data.software_state");
  answer.GetText("data.static_data");
}

// Says so once when the engine no longer reads the clock that
// FastScriptClock moves: every looping text would then cost the full 10 s.
bool FastClockWorks() {
  const auto start = std::chrono::system_clock::now();
  {
    const lumbrix::fuzz::FastScriptClock fast;
    lumbrix::JsonDocument probe;
    probe.Parse("(function(){for(;;){}})()");
  }
  const bool works = std::chrono::system_clock::now() - start < std::chrono::seconds(2);
  if (!works) std::fprintf(stderr, "answerreads_fuzz: script time-outs are not shortened; expect slow runs\n");
  return works;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool fastClockWorks = FastClockWorks();
  (void)fastClockWorks;
  static lumbrix::JsonDocument answer;
  {
    const lumbrix::fuzz::FastScriptClock fast;
    answer.Parse(std::string(reinterpret_cast<const char*>(data), size));
    ReadAsTheDisplayDoes(answer);
    answer.Clear();
  }
  // Every Parse starts in a fresh engine: nothing the text did survives.
  answer.Parse(R"({"code":1,"data":{"notice":"n","version":"1.0"}})");
  if (answer.GetText("code") != "1" || answer.GetText("data.notice") != "n" || answer.GetText("data.version") != "1.0")
    __builtin_trap();
  return 0;
}
