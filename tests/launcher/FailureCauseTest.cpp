// The launcher keeps its one error box and exit code for every failure of
// the service request, and names the cause in one line on standard error.
#include <gtest/gtest.h>

#include "tests/launcher/HeadlessLauncher.h"

namespace lumbrix {
namespace {

using testing::ReferenceService;
using testing::TempDir;

class FailureCause : public ::testing::Test {
 protected:
  // Runs the launcher against `baseAddress` through the box's eight seconds:
  // the box closes itself and the process ends with code 0, having written
  // exactly one line that names the cause.
  void ExpectFailureLine(const std::string& baseAddress, const std::string& cause) {
    const auto out = dir_.Path() / ("run" + std::to_string(runs_++));
    const testing::CapturedRun run = testing::RunHeadless(out, baseAddress, 9000);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(testing::ReadText(out / "exit.json"), "{\"ms\":8000,\"code\":0}\n");
    const std::string line =
        "lumbrix: service request failed: " + baseAddress + "index.php/api/Software/getInfo: " + cause + "\n";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("service request failed"), run.err.rfind("service request failed")) << run.err;
  }

  TempDir dir_;
  int runs_ = 0;
};

TEST_F(FailureCause, AClosedPortIsARefusedConnection) {
  ExpectFailureLine("http://127.0.0.1:" + std::to_string(testing::ClosedPort()) + "/", "connection refused");
}

TEST_F(FailureCause, AnotherKeyLeavesTheAnswerUndeciphered) {
  ReferenceService service(dir_.Path());
  ASSERT_EQ(service.Admin({"set-app", "--id", "3", "--key", "AnotherKeyAnotherKeyAnotherKeyAnotherKey"}).status, 0);
  ASSERT_TRUE(service.Start());
  ExpectFailureLine(service.BaseAddress(), "the answer did not decipher with the application key");
}

TEST_F(FailureCause, AnUnknownIdIsTheServicesHttpStatus) {
  ReferenceService service(dir_.Path(), /*demo=*/false);  // no application at all
  ASSERT_TRUE(service.Start());
  ExpectFailureLine(service.BaseAddress(), "HTTP status 404");
}

TEST_F(FailureCause, AnAnswerWithAnotherCodeNamesTheCode) {
  testing::RecordingServer fake;
  const std::string base = fake.BaseUrl() + "/";
  testing::AnswerGetInfo(fake, R"({"code":0,"msg":"the request data could not be deciphered","data":{}})");
  ExpectFailureLine(base, "the service answered code 0");
  testing::AnswerGetInfo(fake, R"({"msg":"no code"})");
  ExpectFailureLine(base, "the service answered without a code");
  testing::AnswerGetInfo(fake, R"({"code":"0\nforged line"})");  // still one line
  ExpectFailureLine(base, "the service answered code 0?forged line");
}

}  // namespace
}  // namespace lumbrix
