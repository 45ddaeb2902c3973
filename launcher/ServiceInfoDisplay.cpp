/*
 * Owns the launcher's long-lived service objects and fills the main window from the service's
 * answer. StartRequest starts the request thread only while none is joinable. AwaitAnswer joins
 * that thread, or asks on the calling thread when none was started. Release joins before freeing,
 * because the thread uses the client and the answer. ShowServiceInformation runs from the window's
 * creation: it shows the notice, version, state and static data, or reports the failure and ends
 * the process through endProcess.
 */
#include "launcher/ServiceInfoDisplay.h"

#include <cstdio>

#include "launcher/TimedMessageBox.h"
#include "platform/kernel/CodePage.h"

namespace lumbrix {

namespace {

constexpr win::DWORD kErrorBoxMs = 8000;
constexpr win::UINT kErrorBoxStyle = win::MB_OK | win::MB_ICONERROR;

struct StateText {
  const char* value;
  const char* utf8;
};
constexpr StateText kStates[] = {
    {"1", "运营状态：正常运营中"},
    {"2", "运营状态：已停止运营"},
    {"3", "运营状态：免费运营中"},
};

// The cause of a failed display, for whoever set the launcher up: the box
// says only that the connection failed.
std::string FailureCause(const ServiceClient& client, JsonDocument& answer) {
  const RequestFailure& failure = client.LastFailure();
  // A failure of the request itself is reported in place of the service's code.
  if (failure.kind != RequestFailure::Kind::None) return DescribeFailure(failure);
  // The service's own text, kept to one short line.
  std::string code = win::Utf8FromAnsi(answer.GetText("code").substr(0, 64));
  for (char& c : code)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return failure.address + ": the service answered " + (code.empty() ? "without a code" : "code " + code);
}

}  // namespace

void GlobalObjects::Create() {
  client = std::make_unique<ServiceClient>();
  answer = std::make_unique<JsonDocument>();
  announcement = std::make_unique<MarqueeLabel>();
}

void GlobalObjects::StartRequest(const LauncherSettings& settings) {
  // Settings are captured by value, so the thread does not depend on the caller's copy.
  if (!request_.joinable()) request_ = std::thread([this, settings] { Ask(settings); });
}

void GlobalObjects::AwaitAnswer(const LauncherSettings& settings) {
  if (request_.joinable()) request_.join();
  else Ask(settings);
}

void GlobalObjects::Ask(const LauncherSettings& settings) {
  client->Init(settings.appId, settings.baseAddress, settings.appKey);
  answer->Parse(client->GetInfo());
}

void GlobalObjects::Release() {
  if (request_.joinable()) request_.join();  // it uses the client and the answer
  client.reset();
  answer.reset();
  announcement.reset();
}

void ShowServiceInformation(MainWindow& window, GlobalObjects& objects, const std::function<void(int)>& endProcess) {
  const LauncherSettings& settings = window.Settings();
  objects.AwaitAnswer(settings);
  JsonDocument& answer = *objects.answer;

  if (answer.GetText("code") != "1") {
    const std::string line = "lumbrix: service request failed: " + FailureCause(*objects.client, answer) + "\n";
    std::fputs(line.c_str(), stderr);
    TimedMessageBox(win::AnsiText("错误"), win::AnsiText("服务器连接失败！"), kErrorBoxMs, kErrorBoxStyle);
    // The return covers an endProcess that comes back, so nothing below runs on a failed answer.
    endProcess(0);
    return;
  }

  win::HWND label = window.Control(标签1);
  win::SetWindowTextA(label, answer.GetText("data.notice").c_str());
  MarqueeLabel& marquee = *objects.announcement;
  marquee.Attach(label, true, MarqueeLabel::Leftward);
  marquee.SetInterval(300);
  marquee.SetForeColor(255);

  const std::string own = settings.version;
  // Any difference counts, not only a newer version: an own "1.2" against a published "1.1" also
  // shows the link.
  if (answer.GetText("data.version") != own) {
    window.SetDownloadAddress(answer.GetText("data.update_data"));
    window.SetStatusText(
        1, win::AnsiText("当前版本：") + own + win::AnsiText("  最新版本：") + answer.GetText("data.version"));
    win::ShowWindow(window.Control(下载新版本), win::SW_SHOW);
  } else {
    window.SetStatusText(1, win::AnsiText("当前版本：") + own + win::AnsiText("  已是最新版本"));
  }

  // The path is read once per row; any other value leaves part 0 as it is.
  for (const StateText& state : kStates)
    if (answer.GetText("data.software_state") == state.value) window.SetStatusText(0, win::AnsiText(state.utf8));

  win::SetWindowTextA(window.Control(静态数据), answer.GetText("data.static_data").c_str());
  // Cleared only after the last field has been read.
  answer.Clear();
}

}  // namespace lumbrix
