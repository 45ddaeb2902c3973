// Deciphering a service answer the way the service client does: the answer
// body's bytes taken as text, then DECODE with the application key. The
// scripted DECODE (the carried script in a script host built per call) and
// the native one side by side, for answers of 1 kB to 8 MB.
//
// Goals for the service client's path: 100 kB under 20 ms, 1 MB under
// 200 ms, 8 MB deciphered at all.
#include <benchmark/benchmark.h>

#include <string>

#include "service/AuthCode.h"

namespace {

constexpr const char* kKey = "Lx7Qm2Vb9Rt4Kp8Zw3Nc6Hd1Fj5Gs0Ya2Ue9Wo4T";

// An answer whose announcement carries a long change log, in the ASCII form
// the service writes (Chinese as \u escapes).
std::string AnswerOfSize(std::size_t bytes) {
  const std::string head = R"({"code":1,"data":{"version":"1.2","software_state":"1","notice":")";
  const std::string tail = R"("}})";
  const std::string line = R"(\u66f4\u65b0\u65e5\u5fd7 - fixed the marquee, faster start-up\r\n)";
  std::string notice;
  while (head.size() + notice.size() + tail.size() < bytes) notice += line;
  notice.resize(bytes - head.size() - tail.size(), '.');
  return head + notice + tail;
}

// As the service client takes the body: bytes up to the first zero, as text.
std::string BodyOfAnswer(std::size_t bytes) {
  const std::string cipher = lumbrix::AuthCode::Encode(AnswerOfSize(bytes), kKey);
  return std::string(cipher.c_str());
}

template <std::string (*Decode)(std::string_view, std::string_view)>
void Decipher(benchmark::State& state) {
  const std::size_t bytes = std::size_t(state.range(0));
  const std::string body = BodyOfAnswer(bytes);
  bool deciphered = true;
  for (auto _ : state) {
    const std::string plain = Decode(body, kKey);
    deciphered = plain.size() == bytes;
    benchmark::DoNotOptimize(plain);
  }
  state.counters["deciphered"] = deciphered ? 1 : 0;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void ScriptedDecode(benchmark::State& state) { Decipher<lumbrix::AuthCode::Decode>(state); }
void NativeDecode(benchmark::State& state) { Decipher<lumbrix::AuthCode::DecodeNative>(state); }

BENCHMARK(ScriptedDecode)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(NativeDecode)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
