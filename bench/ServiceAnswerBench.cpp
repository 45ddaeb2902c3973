// The service's own work for one GetInfo request, in process and without
// sockets: framing, the row read (64 requests to a read transaction, as a
// busy connection loop batches them), deciphering, the enciphered answer and
// its log line. What the load test's CPU per request adds to this is the
// kernel's share (loopback sends and receives).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "lumbrix/BuildConstants.h"
#include "server/AppDatabase.h"
#include "server/RequestLog.h"
#include "server/RequestProcessor.h"
#include "service/AuthCode.h"
#include "service/ServiceClient.h"
#include "tests/support/ReferenceService.h"

namespace {

namespace s = lumbrix::server;

// The launcher's request as a load generator posts it.
std::string GetInfoRequest() {
  const std::string body = "id=" + std::string(lumbrix::build::kAppId) + "&data=" +
                           lumbrix::EscapeCipherText(lumbrix::AuthCode::Encode("1", lumbrix::build::kAppKey));
  return "POST /index.php/api/Software/getInfo HTTP/1.1\r\nHost: 127.0.0.1\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The log's lines go nowhere while the benchmark runs.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(2)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietStandardError() {
    dup2(saved_, 2);
    close(saved_);
  }

 private:
  int saved_;
};

void AnswerGetInfoInProcess(benchmark::State& state) {
  lumbrix::testing::TempDir dir;
  const std::string path = (dir.Path() / "service.db").string();
  {
    s::AppDatabase created(path, s::AppDatabase::Open::CreateIfMissing);
    s::ApplicationEdit demo;
    demo.id = std::string(lumbrix::build::kAppId);
    demo.key = std::string(lumbrix::build::kAppKey);
    demo.notice = "欢迎使用 Lumbrix 启动器！本公告由本地参考服务提供，内容可随时用 set-app 修改。";
    demo.version = "1.0";
    demo.updateData = "http://127.0.0.1:18803/download/lumbrix-latest.zip";
    demo.softwareState = "1";
    demo.staticData = "静态数据：演示用数据库";
    if (!created.CreateSchema({demo})) {
      state.SkipWithError("no database");
      return;
    }
  }
  s::AppDatabase db(path, s::AppDatabase::Open::ExistingOnly);
  s::RequestLog log;
  s::RequestProcessor processor([&db](const std::string& id) { return db.Find(id); }, log, 64 * 1024);
  const std::string request = GetInfoRequest();
  const QuietStandardError quiet;
  std::int64_t served = 0;
  db.BeginReads();
  for (auto _ : state) {
    s::Exchange exchange;
    exchange.peer = "127.0.0.1";
    exchange.request = request;
    processor.Process(exchange);
    benchmark::DoNotOptimize(exchange.response);
    if (++served % 64 == 0) {
      db.EndReads();
      log.Flush();
      db.BeginReads();
    }
  }
  db.EndReads();
  log.Flush();
}
BENCHMARK(AnswerGetInfoInProcess)->Unit(benchmark::kMicrosecond);

}  // namespace
