// Top-level windows behave as desktop windows under X11, without a window
// manager and with openbox: the caption drags the window, the close box and
// the window manager's close close it, keys reach it, and it carries its
// title, class, icon and owner for a window manager to read.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>

#include "platform/display/Display.h"
#include "platform/display/X11Display.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/ResourceTable.h"
#include "platform/user/WindowSystem.h"
#include "tests/platform/display/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win {
namespace {

using lumbrix::testing::RunProgram;

// Each pair is a message and its wParam as DesktopProc received them; SetUp clears the list before
// creating each test's window, so checks see only that window's messages.
std::vector<std::pair<UINT, WPARAM>> seen;

// Records the four messages the tests look for, then hands every message to DefWindowProcA, so
// default handling still applies: for example, SC_CLOSE from the close box leads to WM_CLOSE,
// which destroys the window.
LRESULT DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSCOMMAND)
    seen.emplace_back(message, wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Linear search over everything recorded; it checks only that a pair arrived, not in what order or
// how often.
bool Seen(UINT message, WPARAM wParam) {
  return std::find(seen.begin(), seen.end(), std::pair{message, wParam}) != seen.end();
}

// A 24 × 24 icon drawn here: PNG bytes for the resource table.
std::string IconPng() {
  // A solid 24 × 24 surface of (0.2, 0.5, 0.9); the icon test expects its centre to read back as
  // 0xFF3380E6, which is 51, 128 and 230 out of 255.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  // The capture-less lambda converts to cairo's write callback, and &png is passed as its closure,
  // so each chunk of PNG output is appended to png.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

// Bare runs the tests with no window manager; Openbox starts one per test in SetUp.
enum class Manager { Bare, Openbox };

class X11DesktopTest : public ::testing::TestWithParam<Manager> {
 protected:
  // Runs once for the suite; without Xvfb it registers nothing, and SetUp then skips every test.
  static void SetUpTestSuite() {
    if (lumbrix::testing::SharedXvfb().empty()) return;
    // Static, so the PNG bytes named by the resource table live for the rest of the program.
    static const std::string png = IconPng();
    const ResourceEntry table[] = {{MAKEINTRESOURCEA(129), IMAGE_ICON, png}};
    SetModuleResources(table);
    WNDCLASSEXA wc;
    wc.lpfnWndProc = DesktopProc;
    wc.lpszClassName = "LumbrixDesktopTest";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_BTNFACE + 1));
    // Loads resource 129 from the table registered just above, so SetModuleResources must run
    // first.
    wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(129));
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    if (lumbrix::testing::SharedXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!lumbrix::testing::Installed("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    // A second Xlib connection to the same display, used to read window state and properties the
    // way another X client would see them.
    observer_ = XOpenDisplay(lumbrix::testing::SharedXvfb().c_str());
    ASSERT_NE(observer_, nullptr);
    if (GetParam() == Manager::Openbox) {
      if (!lumbrix::testing::Installed("/usr/bin/openbox")) GTEST_SKIP() << "openbox is not installed";
      // The manager is handed the observer connection, and WaitRunning must succeed before any
      // window is created.
      manager_ = std::make_unique<lumbrix::testing::Openbox>(observer_);
      ASSERT_TRUE(manager_->WaitRunning());
    }
    seen.clear();
    // The title is converted to ANSI text here; the properties test expects it back as UTF-8 in
    // _NET_WM_NAME. The caption, system-menu and minimise styles provide the caption buttons that
    // ButtonCentre looks up.
    window_ = CreateWindowExA(0, "LumbrixDesktopTest", AnsiText("登录器 LumbrixV1.0").c_str(),
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 50, 50, 380, 385,
                              nullptr, nullptr, nullptr, nullptr);
    // Waits until the X window is viewable; on failure the message reports the map state and the
    // first WM_STATE value, or -1 when that property is missing.
    const bool viewable = Pump([&] { return Viewable(Xw()); });
    XWindowAttributes a{};
    XGetWindowAttributes(observer_, Xw(), &a);
    const auto state = lumbrix::testing::ReadProperty(observer_, Xw(), "WM_STATE");
    ASSERT_TRUE(viewable) << "map state " << a.map_state << " wm state " << (state.longs.empty() ? -1 : state.longs[0])
                          << " xw " << Xw();
  }
  void TearDown() override {
    // A key sent to a window that closed on its press is left held: release
    // it. The pointer goes out of the way of the next test's windows.
    if (observer_) Xdotool({"keyup", "Escape", "alt", "F4", "a", "mousemove", "1000", "700"});
    // Destroys every top-level window, any leftover message box included, then lets pending X
    // events run before the manager and connection go.
    for (HWND w : user::TopLevelWindows()) DestroyWindow(w);
    display::x11::ProcessEvents(0);
    // The manager is reset before the connection it was given is closed.
    manager_.reset();
    if (observer_) XCloseDisplay(observer_);
  }
  template <typename Done>
  bool Pump(Done done, int seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      user::PumpPendingMessages();
      display::x11::ProcessEvents(20);
      user::PumpPendingMessages();
      if (done()) return true;
    }
    return false;
  }
  ::Window Xw() const { return ::Window(display::x11::XWindowOf(window_)); }
  bool Viewable(::Window xw) const {
    XWindowAttributes attributes{};
    // A zero window id is reported as not viewable without any call to Xlib.
    return xw && XGetWindowAttributes(observer_, xw, &attributes) && attributes.map_state == IsViewable;
  }
  // The centre of a caption button on the screen.
  POINT ButtonCentre(LRESULT hit) const {
    RECT r{};
    GetWindowRect(window_, &r);
    for (const auto& b : user::CaptionButtonsOf(*user::FindWindow(window_)))
      if (b.hit == hit)
        return POINT{r.left + (b.rect.left + b.rect.right) / 2, r.top + (b.rect.top + b.rect.bottom) / 2};
    return POINT{-1, -1};
  }
  // Returns xdotool's exit status; the tests require 0.
  static int Xdotool(std::vector<std::string> args) { return RunProgram("xdotool", args); }

  Display* observer_ = nullptr;
  std::unique_ptr<lumbrix::testing::Openbox> manager_;
  HWND window_ = nullptr;
};

TEST_P(X11DesktopTest, TheCloseBoxClosesTheWindow) {
  const POINT close = ButtonCentre(HTCLOSE);
  // --sync makes xdotool wait until the pointer has arrived before clicking.
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(close.x), std::to_string(close.y), "click", "1"}), 0);
  RECT r{};
  GetWindowRect(window_, &r);
  // r and shown only feed the failure message.
  const auto shown = lumbrix::testing::RootPosition(observer_, Xw());
  EXPECT_TRUE(Pump([&] { return !IsWindow(window_); })) << "window at " << r.left << "," << r.top << ", X window at "
                                                        << shown.first << "," << shown.second << "; " << seen.size();
  EXPECT_TRUE(Seen(WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_TRUE(Seen(WM_CLOSE, 0));
}

TEST_P(X11DesktopTest, DraggingTheCaptionMovesTheXWindowToo) {
  RECT before{};
  GetWindowRect(window_, &before);
  // A point 12 pixels below the window's top edge, on the caption, where a press starts a drag.
  const int x = before.left + 150, y = before.top + 12;
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1", "mousemove",
                     "--sync", std::to_string(x + 60), std::to_string(y + 80), "mouseup", "1"}),
            0);
  RECT after{};
  std::pair<int, int> shown;
  // Settles only when both the window rect and the X window's root position have moved by exactly
  // (60, 80).
  const bool settled = Pump([&] {
    GetWindowRect(window_, &after);
    shown = lumbrix::testing::RootPosition(observer_, Xw());
    return after.left == before.left + 60 && after.top == before.top + 80 && shown.first == after.left &&
           shown.second == after.top;
  });
  EXPECT_TRUE(settled) << "window at " << after.left << "," << after.top << ", X window at " << shown.first << ","
                       << shown.second;
  // The width is unchanged, so the drag moved the window rather than resizing it.
  EXPECT_EQ(after.right - after.left, 380);
}

TEST_P(X11DesktopTest, TheWindowManagersCloseSendsWmClose) {
  // Sends WM_DELETE_WINDOW as a window manager would; it must arrive as WM_CLOSE.
  lumbrix::testing::SendDeleteWindow(observer_, Xw());
  EXPECT_TRUE(Pump([&] { return !IsWindow(window_); }));
  EXPECT_TRUE(Seen(WM_CLOSE, 0));
}

TEST_P(X11DesktopTest, KeysReachTheWindow) {
  const std::string xw = std::to_string(Xw());
  ASSERT_EQ(Xdotool({"key", "--window", xw, "Escape", "a"}), 0);
  // Waits for the last expected message, the 'a' character, before checking the earlier ones:
  // Escape gives VK_ESCAPE and character 0x1B, and 'a' gives virtual key 'A'.
  EXPECT_TRUE(Pump([&] { return Seen(WM_CHAR, 'a'); }));
  EXPECT_TRUE(Seen(WM_KEYDOWN, VK_ESCAPE));
  EXPECT_TRUE(Seen(WM_CHAR, 0x1B));
  EXPECT_TRUE(Seen(WM_KEYDOWN, 'A'));
  // Alt+F4 closes, as the platform's default procedure has it.
  ASSERT_EQ(Xdotool({"key", "--window", xw, "alt+F4"}), 0);
  EXPECT_TRUE(Pump([&] { return !IsWindow(window_); }));
}

TEST_P(X11DesktopTest, TheWindowCarriesTitleClassIconAndPosition) {
  using lumbrix::testing::ReadProperty;
  const ::Window xw = Xw();
  const auto name = ReadProperty(observer_, xw, "_NET_WM_NAME");
  EXPECT_EQ(name.type, XInternAtom(observer_, "UTF8_STRING", False));
  EXPECT_EQ(name.bytes, "登录器 LumbrixV1.0");
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(observer_, xw, &hint));
  EXPECT_STREQ(hint.res_class, "Lumbrix");
  EXPECT_STRNE(hint.res_name, "");
  // XGetClassHint allocates both strings, so each is freed.
  XFree(hint.res_name);
  XFree(hint.res_class);
  const auto icon = ReadProperty(observer_, xw, "_NET_WM_ICON");
  ASSERT_GE(icon.longs.size(), 2u);
  EXPECT_GE(icon.longs[0], 16);
  EXPECT_GE(icon.longs[1], 16);
  // _NET_WM_ICON holds width, height, then one long per pixel; this size rules out any second
  // image.
  EXPECT_EQ(icon.longs.size(), std::size_t(2 + icon.longs[0] * icon.longs[1]));
  const long width = icon.longs[0], height = icon.longs[1];
  // Index of the centre pixel; the mask keeps 32 bits, since long may be wider.
  EXPECT_EQ(icon.longs[std::size_t(2 + width * (height / 2) + width / 2)] & 0xFFFFFFFF, 0xFF3380E6)
      << "opaque straight ARGB";
  XSizeHints size{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(observer_, xw, &size, &supplied));
  EXPECT_TRUE(size.flags & USPosition);
  EXPECT_EQ(size.x, 50);
  EXPECT_EQ(size.y, 50);
  XWMHints* wmHints = XGetWMHints(observer_, xw);
  ASSERT_NE(wmHints, nullptr);
  EXPECT_TRUE((wmHints->flags & InputHint) && wmHints->input);
  XFree(wmHints);
}

TEST_P(X11DesktopTest, AMessageBoxIsTransientForItsOwnerAndAbove) {
  ::Window transientFor = 0, box = 0;
  bool boxOnTop = false;
  lumbrix::testing::Property boxType;
  // MessageBoxTimeoutA runs its own modal loop, so the checks run from the idle handler: it
  // returns false until the box is viewable, then records its state and posts WM_CLOSE, which ends
  // the box with IDOK.
  user::SetIdleHandler([&] {
    HWND handle = FindWindowA("#32770", nullptr);
    box = ::Window(display::x11::XWindowOf(handle));
    if (!box || !Viewable(box)) return false;
    XGetTransientForHint(observer_, box, &transientFor);
    boxOnTop = user::TopLevelWindows().front() == handle;
    boxType = lumbrix::testing::ReadProperty(observer_, box, "_NET_WM_WINDOW_TYPE");
    PostMessageA(handle, WM_CLOSE, 0, 0);
    return true;
  });
  EXPECT_EQ(MessageBoxTimeoutA(window_, "text", AnsiText("错误").c_str(), MB_ICONERROR, 0, 20000), IDOK);
  // Cleared, so the handler cannot run in later tests.
  user::SetIdleHandler(nullptr);
  EXPECT_NE(box, 0u);
  EXPECT_EQ(transientFor, Xw());
  EXPECT_TRUE(boxOnTop);
  ASSERT_EQ(boxType.longs.size(), 1u);
  EXPECT_EQ(Atom(boxType.longs[0]), XInternAtom(observer_, "_NET_WM_WINDOW_TYPE_DIALOG", False));
}

// A window manager is needed to show the icon: without one the window stays.
TEST_P(X11DesktopTest, TheMinimiseBoxIconifiesTheXWindow) {
  if (GetParam() != Manager::Openbox) GTEST_SKIP() << "iconifying needs a window manager";
  const POINT minimise = ButtonCentre(HTMINBUTTON);
  ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(minimise.x), std::to_string(minimise.y), "click", "1"}), 0);
  // Requires both the platform's iconic state and the X window being unmapped; WM_STATE then must
  // read IconicState.
  EXPECT_TRUE(Pump([&] { return IsIconic(window_) && !Viewable(Xw()); }));
  const auto state = lumbrix::testing::ReadProperty(observer_, Xw(), "WM_STATE");
  ASSERT_FALSE(state.longs.empty());
  EXPECT_EQ(state.longs[0], IconicState);
  ShowWindow(window_, SW_RESTORE);
  EXPECT_TRUE(Pump([&] { return Viewable(Xw()); }));
}

// Gives the instances readable names instead of parameter indices.
INSTANTIATE_TEST_SUITE_P(WindowManagers, X11DesktopTest, ::testing::Values(Manager::Bare, Manager::Openbox),
                         [](const auto& instance) {
                           return instance.param == Manager::Bare ? "NoManager" : "Openbox";
                         });

}  // namespace
}  // namespace win
