// The launcher as a desktop user meets it: without a display it says so and
// ends at once; under X11 (bare Xvfb, and with openbox) its window closes by
// its close box, Escape and the window manager's close, moves by its caption,
// and carries its title and icon. The X11 cases run the launcher in this
// process against a real reference service and act on it with xdotool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "launcher/Launcher.h"
#include "platform/user/WindowSystem.h"
#include "tests/platform/display/XServer.h"

#include <X11/Xlib.h>

extern char** environ;

namespace lumbrix {
namespace {

using testing::ChildProcess;
using testing::RunProgram;

const std::string kLauncher = LUMBRIX_LAUNCHER_BINARY;
const std::string kService = LUMBRIX_SERVICE_BINARY;

struct Finished {
  int status = -1;
  std::string out, err;
  std::chrono::milliseconds took{};
};

// Runs a program without a shell, with DISPLAY set to `display` (unset when
// empty), and collects what it writes.
Finished RunCaptured(const std::string& program, const std::vector<std::string>& args, const std::string& display) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*e);
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const bool spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  Finished result;
  if (spawned) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* targets[2] = {&result.out, &result.err};
    for (int open = 2; open > 0 && poll(fds, 2, 10000) > 0;) {
      for (int i = 0; i < 2; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) targets[i]->append(buffer, std::size_t(n));
        else fds[i].fd = -1, --open;
      }
    }
    waitpid(pid, &result.status, 0);
  }
  result.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  close(out[0]);
  close(err[0]);
  return result;
}

std::string AbsentDisplay() {
  for (int n = 99;; ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

TEST(LauncherWithoutDisplay, SaysSoAndEndsAtOnce) {
  const std::string absent = AbsentDisplay();
  const std::pair<std::string, const char*> cases[] = {
      {"", "DISPLAY is not set"},
      {absent, "cannot open the X display"},
  };
  for (const auto& [display, reason] : cases) {
    SCOPED_TRACE("DISPLAY=" + display);
    const Finished run = RunCaptured(kLauncher, {}, display);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_NE(WEXITSTATUS(run.status), 0);
    EXPECT_LT(run.took.count(), 1000);
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("lumbrix-snapshot"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line";
    EXPECT_EQ(run.out, "");
  }
}

TEST(LauncherWithoutDisplay, HelpAndUnknownArguments) {
  const Finished help = RunCaptured(kLauncher, {"--help"}, "");
  ASSERT_TRUE(WIFEXITED(help.status));
  EXPECT_EQ(WEXITSTATUS(help.status), 0);
  EXPECT_EQ(help.out.rfind("usage: lumbrix", 0), 0u) << help.out;
  const Finished wrong = RunCaptured(kLauncher, {"--colour", "blue"}, "");
  ASSERT_TRUE(WIFEXITED(wrong.status));
  EXPECT_EQ(WEXITSTATUS(wrong.status), 2);
  EXPECT_NE(wrong.err.find("--colour"), std::string::npos);
}

// ---- Under X11 ---------------------------------------------------------------

enum class Manager { Bare, Openbox };

// Where the main window is and what it carries, as the test thread saw it.
struct Observed {
  std::mutex mutex;
  win::RECT rect{};  // GetWindowRect of the main window, from the launcher's thread
};

class LauncherOnX11 : public ::testing::TestWithParam<Manager> {
 protected:
  void SetUp() override {
    if (testing::SharedXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!testing::Installed("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    observer_ = XOpenDisplay(testing::SharedXvfb().c_str());
    ASSERT_NE(observer_, nullptr);
    if (GetParam() == Manager::Openbox) {
      if (!testing::Installed("/usr/bin/openbox")) GTEST_SKIP() << "openbox is not installed";
      manager_ = std::make_unique<testing::Openbox>(observer_);
      ASSERT_TRUE(manager_->WaitRunning());
    }
    const std::string db = (dir_.Path() / "service.db").string();
    ASSERT_EQ(RunProgram(kService, {"admin", "--db", db, "init", "--demo"}), 0);
    port_ = testing::ClosedPort();
    service_ = std::make_unique<ChildProcess>(
        kService, std::vector<std::string>{"serve", "--db", db, "--listen", "127.0.0.1:" + std::to_string(port_)},
        true);
    ASSERT_TRUE(testing::WaitForPort(port_));
  }
  void TearDown() override {
    // A key sent to a window that closed on its press is left held: release
    // it. The pointer goes out of the way of the next test's windows.
    if (observer_) RunProgram("xdotool", {"keyup", "Escape", "mousemove", "1000", "700"});
    win::user::SetIdleHandler(nullptr);
    manager_.reset();
    if (observer_) XCloseDisplay(observer_);
  }

  // Runs the launcher until its window closes while `act` works on the
  // window's X id from another thread. Returns the launcher's exit code.
  int RunWhile(std::function<void(::Window)> act) {
    LauncherOptions options;
    options.settings.baseAddress = "http://127.0.0.1:" + std::to_string(port_) + "/";
    options.afterExit = [&] { exitRoutineRan_ = true; };
    win::HWND main = nullptr;
    options.onShown = [&](MainWindow& window) { main = window.Handle(); };
    // The launcher's own thread notes where its window is; if the test
    // fails to close it, it closes after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    win::user::SetIdleHandler([&] {
      std::lock_guard lock(observed_.mutex);
      win::GetWindowRect(main, &observed_.rect);
      if (std::chrono::steady_clock::now() > deadline && win::IsWindow(main)) {
        ADD_FAILURE() << "the window did not close";
        win::PostMessageA(main, win::WM_CLOSE, 0, 0);
      }
      return false;
    });
    std::thread actor([&] {
      if (const ::Window xw = FindLauncherWindow()) act(xw);
      else
        ADD_FAILURE() << "no window named LumbrixV1.0 appeared: "
                      << " on " << testing::SharedXvfb();
    });
    const int code = RunLauncher(options);
    actor.join();
    return code;
  }
  ::Window FindLauncherWindow() const {
    for (int i = 0; i < 250; ++i) {
      const Finished found = RunCapturedHere("xdotool", {"search", "--onlyvisible", "--name", "^LumbrixV1\\.0$"});
      if (!found.out.empty()) return ::Window(std::stoul(found.out));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
  static Finished RunCapturedHere(const std::string& program, const std::vector<std::string>& args) {
    return RunCaptured(program, args, testing::SharedXvfb());
  }
  win::RECT LastRect() {
    std::lock_guard lock(observed_.mutex);
    return observed_.rect;
  }

  Display* observer_ = nullptr;
  std::unique_ptr<testing::Openbox> manager_;
  testing::TempDir dir_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> service_;
  std::atomic<bool> exitRoutineRan_{false};
  Observed observed_;
};

TEST_P(LauncherOnX11, TheCloseBoxEndsTheLauncher) {
  // The close box sits at the caption's right: 15 pixels in from the
  // window's right edge and 14 down, for the 380-pixel-wide main window.
  const int code = RunWhile([&](::Window xw) {
    const auto [x, y] = testing::RootPosition(observer_, xw);
    RunProgram("xdotool", {"mousemove", "--sync", std::to_string(x + 365), std::to_string(y + 14), "click", "1"});
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(exitRoutineRan_);
  EXPECT_TRUE(win::user::TopLevelWindows().empty());
}

TEST_P(LauncherOnX11, EscapeAndTheWindowManagersCloseEndIt) {
  const std::pair<const char*, std::function<void(Display*, ::Window)>> ways[] = {
      {"Escape",
       [](Display*, ::Window xw) {
         RunProgram("xdotool", {"key", "--window", std::to_string(xw), "Escape"});
       }},
      {"WM_DELETE_WINDOW", [](Display* d, ::Window xw) { testing::SendDeleteWindow(d, xw); }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    exitRoutineRan_ = false;
    EXPECT_EQ(RunWhile([&](::Window xw) { way(observer_, xw); }), 0);
    EXPECT_TRUE(exitRoutineRan_);
  }
}

TEST_P(LauncherOnX11, TheCaptionMovesTheWindowAndItCarriesTitleAndIcon) {
  std::pair<int, int> before{}, after{};
  win::RECT rect{};
  testing::Property name, icon;
  const int code = RunWhile([&](::Window xw) {
    name = testing::ReadProperty(observer_, xw, "_NET_WM_NAME");
    icon = testing::ReadProperty(observer_, xw, "_NET_WM_ICON");
    before = testing::RootPosition(observer_, xw);
    const std::string x = std::to_string(before.first + 150), y = std::to_string(before.second + 12);
    const std::string x2 = std::to_string(before.first + 210), y2 = std::to_string(before.second + 92);
    RunProgram("xdotool",
               {"mousemove", "--sync", x, y, "mousedown", "1", "mousemove", "--sync", x2, y2, "mouseup", "1"});
    for (int i = 0; i < 250; ++i) {
      after = testing::RootPosition(observer_, xw);
      rect = LastRect();
      if (after.first == before.first + 60 && rect.left == after.first && rect.top == after.second) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    RunProgram("xdotool", {"key", "--window", std::to_string(xw), "Escape"});
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(before, (std::pair{50, 50}));
  EXPECT_EQ(after, (std::pair{110, 130}));
  EXPECT_EQ(rect.left, after.first);
  EXPECT_EQ(rect.top, after.second);
  EXPECT_EQ(name.bytes, "LumbrixV1.0");
  ASSERT_GE(icon.longs.size(), 2u);
  EXPECT_GE(icon.longs[0], 16);
  EXPECT_GE(icon.longs[1], 16);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, LauncherOnX11, ::testing::Values(Manager::Bare, Manager::Openbox),
                         [](const auto& instance) {
                           return instance.param == Manager::Bare ? "NoManager" : "Openbox";
                         });

}  // namespace
}  // namespace lumbrix
