// Reading a service answer: the launcher's one use of the JSON document.
#include <benchmark/benchmark.h>

#include "platform/automation/ScriptPrograms.h"
#include "platform/kernel/CodePage.h"
#include "script/JsonDocument.h"
#include "script/ScriptHost.h"
#include "script/carried/CarriedScripts.h"

namespace {

const char* kAnswer = R"({"code":1,"msg":"ok","data":{"notice":"\u6b22\u8fce\u4f7f\u7528 Lumbrix","version":"1.2",)"
                      R"("update_data":"http://127.0.0.1/download/lumbrix-1.2.zip","software_state":"1",)"
                      R"("static_data":"\u9759\u6001\u6570\u636e"}})";

void EngineWithSupportScript(benchmark::State& state) {
  for (auto _ : state) {
    lumbrix::JsonDocument doc;
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(EngineWithSupportScript)->Unit(benchmark::kMicrosecond);

// Goal: the whole read under 2 ms.
void ParseAndReadAnswer(benchmark::State& state) {
  lumbrix::JsonDocument doc;
  for (auto _ : state) {
    doc.Parse(kAnswer);
    for (const char* path :
         {"code", "data.notice", "data.version", "data.update_data", "data.software_state", "data.static_data"})
      benchmark::DoNotOptimize(doc.GetText(path));
  }
}
BENCHMARK(ParseAndReadAnswer)->Unit(benchmark::kMicrosecond);

// The carried cipher script in a new host, loaded from the bytecode the
// build made, beside its anchor: compiling the same text in a new engine.
void CarriedScriptFromBytecode(benchmark::State& state) {
  for (auto _ : state) {
    lumbrix::ScriptHost host;
    if (!host.ExecuteStatement(lumbrix::kAuthCodeScript)) state.SkipWithError("the script did not load");
  }
  const bool provided = win::ScriptProgramOriginOf(win::WideFromMultiByte(win::CP_ACP, lumbrix::kAuthCodeScript)) ==
                        win::ScriptProgramOrigin::Provided;
  state.counters["from_build_bytecode"] = provided ? 1 : 0;
}
BENCHMARK(CarriedScriptFromBytecode)->Unit(benchmark::kMicrosecond);

void CarriedScriptCompiledAnchor(benchmark::State& state) {
  const std::u16string text = win::WideFromMultiByte(win::CP_ACP, lumbrix::kAuthCodeScript);
  for (auto _ : state) benchmark::DoNotOptimize(win::CompileScriptProgram(text));
}
BENCHMARK(CarriedScriptCompiledAnchor)->Unit(benchmark::kMicrosecond);

}  // namespace
