#include "launcher/Launcher.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "controls/MarqueeLabel.h"
#include "launcher/Resources.h"
#include "launcher/ServiceInfoDisplay.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "skin/SkinKit.h"

namespace lumbrix {

namespace {

// The process's global objects; the exit routine releases them in their
// creation order, whether the process ends normally or from the failure path.
std::unique_ptr<GlobalObjects> globals;
std::function<void()> afterExit;

win::BOOL CollectWindow(win::HWND window, win::LPARAM list) {
  reinterpret_cast<std::vector<win::HWND>*>(list)->push_back(window);
  return win::TRUE;
}

void ExitRoutine() {
  // The windows still open go first, with their messages, as at the end of
  // a session; then the global objects.
  std::vector<win::HWND> open;
  win::EnumWindows(CollectWindow, reinterpret_cast<win::LPARAM>(&open));
  for (win::HWND window : open) win::DestroyWindow(window);
  if (globals) {
    globals->Release();
    globals.reset();
  }
  if (afterExit) std::exchange(afterExit, nullptr)();
}

}  // namespace

int RunLauncher(LauncherOptions options) {
  // The service is asked on a thread of its own (below); with one malloc
  // arena for the process, what that thread allocated and freed is reused by
  // the main thread instead of staying resident in an arena of its own.
  mallopt(M_ARENA_MAX, 1);
  // The run time: the executable's resources, the display and the toolkit's controls.
  RegisterResources();
  win::display::Initialize(options.useX11);
  win::InitCommonControls();

  globals = std::make_unique<GlobalObjects>();
  globals->Create();
  globals->StartRequest(options.settings);
  afterExit = options.afterExit;
  static const bool registered = std::atexit(ExitRoutine) == 0;
  (void)registered;

  // Module start-ups: the skin kit's, then the label control's.
  SkinKitStartup();
  MarqueeLabel::ModuleStartup();

  auto endProcess = options.endProcess ? options.endProcess : [](int code) { EndLauncherProcess(code); };
  MainWindow window(options.settings,
                    [&](MainWindow& created) { ShowServiceInformation(created, *globals, endProcess); });
  if (!window.Create()) return 1;
  window.Show();
  if (options.onShown) options.onShown(window);
  win::RunModalLoop(window.Handle());
  ExitRoutine();
  return 0;
}

void EndLauncherProcess(int exitCode) {
  ExitRoutine();
#if defined(__SANITIZE_ADDRESS__)
  std::exit(exitCode);
#else
  std::fflush(nullptr);
  std::_Exit(exitCode);
#endif
}

}  // namespace lumbrix
