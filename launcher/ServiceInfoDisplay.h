// The service-information display: asks the service for the application's
// published information and shows it in the main window. Its one failure
// path is the self-closing error box and the end of the process.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "controls/MarqueeLabel.h"
#include "launcher/MainWindow.h"
#include "script/JsonDocument.h"
#include "service/ServiceClient.h"

namespace lumbrix {

// The long-lived objects of the display, created in this order before the
// main window and released in the same order at the end of the process.
struct GlobalObjects {
  std::unique_ptr<ServiceClient> client;
  std::unique_ptr<JsonDocument> answer;
  std::unique_ptr<MarqueeLabel> announcement;
  void Create();
  // Asks the service for the answer on a thread of its own, so that the
  // request and its decoding overlap the start-up of the graphics and text
  // libraries on the main thread.
  void StartRequest(const LauncherSettings& settings);
  // The answer parsed: waits for the request started, or makes it now.
  void AwaitAnswer(const LauncherSettings& settings);
  void Release();
  ~GlobalObjects() { Release(); }

 private:
  void Ask(const LauncherSettings& settings);
  std::thread request_;
};

void ShowServiceInformation(MainWindow& window, GlobalObjects& objects, const std::function<void(int)>& endProcess);

}  // namespace lumbrix
