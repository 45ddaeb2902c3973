// The launcher process: global objects, module start-ups, the main window as
// a modal dialog, the message loop, the end.
#pragma once

#include <functional>

#include "launcher/MainWindow.h"
#include "launcher/Settings.h"

namespace lumbrix {

struct LauncherOptions {
  LauncherSettings settings;
  bool useX11 = true;
  // How the process ends from inside the window's creation (the failure
  // path); the default runs the exit routine and exits.
  std::function<void(int exitCode)> endProcess;
  // Called once the main window is created and shown.
  std::function<void(MainWindow&)> onShown;
  // Called as the last step of the exit routine, once the windows are
  // closed and the global objects released.
  std::function<void()> afterExit;
};

// Runs the launcher until its main window closes; returns the exit code.
int RunLauncher(LauncherOptions options);

// Ends the process once the launcher is done: the exit routine closes the
// windows and releases the global objects, the standard streams are
// flushed, and the libraries' own teardown (TLS, text, graphics) is skipped:
// it only frees memory the system takes back, and touching its code made
// the end of a run the peak of resident memory. Under the address sanitizer
// the process ends normally, so that its leak check runs.
[[noreturn]] void EndLauncherProcess(int exitCode);

}  // namespace lumbrix
