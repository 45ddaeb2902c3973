// The X11 display under Xvfb: started by the test, skipped when missing.
// Xlib last: its macros (None, Status) clash with names in the others.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/display/Display.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/user/WindowSystem.h"
#include "tests/platform/display/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace win {
namespace {

// Filled by TargetProc with each WM_LBUTTONDOWN and WM_LBUTTONUP it receives, for both windows of
// the class. The xdotool test clears it before clicking.
std::vector<UINT> clicks;

// Both test windows use this procedure, so each paints its whole client area in RGB(200, 40, 40).
// The X window then reads back 0xC82828 (0xC8 is 200, 0x28 is 40).
LRESULT TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) clicks.push_back(message);
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// One X server for the whole suite: the display stays connected to it for
// the life of the process.
class X11DisplayTest : public ::testing::Test {
 protected:
  // Runs once per suite. SharedXvfb starts the server and opens the platform display on first use,
  // so the window class is registered against that display once.
  static void SetUpTestSuite() {
    display_ = lumbrix::testing::SharedXvfb();
    WNDCLASSEXA wc;
    wc.lpfnWndProc = TargetProc;
    wc.lpszClassName = "LumbrixX11Target";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // The name is empty when Xvfb is missing or reported no display number. Each test therefore
    // skips here, before any window is made.
    if (display_.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
    ASSERT_TRUE(display::X11Active());
    // A second Xlib connection, separate from the platform's own. Everything the tests read back
    // from the X window goes through it, the way another client on the server would see it.
    observer_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(observer_, nullptr);
    // The 300x200 size is checked against the X window's attributes, and it is also the area the
    // pixel tests compare.
    top_ = CreateWindowExA(0, "LumbrixX11Target", "Lumbrix X11", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200,
                           nullptr, nullptr, nullptr, nullptr);
    // The child sits at (20, 20) in the top window's client area and is 100x40.
    child_ = CreateWindowExA(0, "LumbrixX11Target", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 40, top_, nullptr, nullptr,
                             nullptr);
    Pump([&] { return display::x11::XWindowOf(top_) != 0; });
  }
  void TearDown() override {
    // These guards cover a SetUp that skipped or stopped before creating the window or opening the
    // observer. ProcessEvents then handles the X side of the destruction before the observer's
    // connection closes.
    if (IsWindow(top_)) DestroyWindow(top_);
    display::x11::ProcessEvents(0);
    if (observer_) XCloseDisplay(observer_);
  }
  template <typename Done>
  bool Pump(Done done) {
    // Each round drains the message queue, waits up to 20 for X events, then drains again.
    // Messages posted while handling X events are thus dispatched before done() is checked. Gives
    // up after 5 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      user::PumpPendingMessages();
      display::x11::ProcessEvents(20);
      user::PumpPendingMessages();
      if (done()) return true;
    }
    return false;
  }

  // Shared by the static SetUpTestSuite and every fixture instance.
  static inline std::string display_;
  Display* observer_ = nullptr;
  HWND top_ = nullptr;
  HWND child_ = nullptr;
};

TEST_F(X11DisplayTest, AWindowAppearsWithItsCaption) {
  const auto xw = ::Window(display::x11::XWindowOf(top_));
  ASSERT_NE(xw, 0u);
  char* name = nullptr;
  // The name reaches the server asynchronously, so poll for it. XFetchName returns nonzero with a
  // string the caller must XFree.
  ASSERT_TRUE(Pump([&] { return XFetchName(observer_, xw, &name) && name; }));
  EXPECT_STREQ(name, "Lumbrix X11");
  XFree(name);
  XWindowAttributes attributes{};
  XGetWindowAttributes(observer_, xw, &attributes);
  EXPECT_EQ(attributes.width, 300);
  EXPECT_EQ(attributes.height, 200);
  EXPECT_EQ(attributes.map_state, IsViewable);
}

// The headless composition of the window must match the X window to within 1%: fewer than 300 *
// 200 / 100 = 600 pixels. Alpha is masked off on both sides.
TEST_F(X11DisplayTest, TheScreenShowsWhatTheHeadlessSnapshotShows) {
  const auto xw = ::Window(display::x11::XWindowOf(top_));
  HBITMAP picture = display::ComposeWindow(top_);
  const gdi::PixelView expected = gdi::PixelsOf(picture);
  int differing = 0;
  Pump([&] {
    // XGetImage fails while the window cannot be read yet. Returning false makes Pump try again.
    XImage* image = XGetImage(observer_, xw, 0, 0, 300, 200, AllPlanes, ZPixmap);
    if (!image) return false;
    differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) {
        const std::uint32_t want =
            reinterpret_cast<const std::uint32_t*>(expected.data + std::size_t(y) * expected.stride)[x] & 0xFFFFFF;
        if ((XGetPixel(image, x, y) & 0xFFFFFF) != want) ++differing;
      }
    XDestroyImage(image);
    return differing < 300 * 200 / 100;
  });
  EXPECT_LT(differing, 300 * 200 / 100);
  DeleteObject(picture);
}

// The X window's pixel at (x, y), window coordinates, without alpha.
std::uint32_t XPixel(Display* display, ::Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  // 0xFFFFFFFF is used because every real result is masked to 24 bits. A failed read therefore
  // never equals a colour a wait is looking for.
  if (!image) return 0xFFFFFFFF;
  const auto pixel = std::uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

// A control drawing its client area again is composed and sent alone: a mark
// another client painted on the X window outside it stays, the control's
// new pixels arrive, and a change of structure sends the whole again.
TEST_F(X11DisplayTest, ARepaintedControlIsSentAloneAndAStructuralChangeWhole) {
  const auto xw = ::Window(display::x11::XWindowOf(top_));
  // The child's client area starts at (24, 47) in the window: frame 4, caption 23.
  ASSERT_TRUE(Pump([&] { return XPixel(observer_, xw, 30, 50) == 0xC82828; }));
  // A 10x10 magenta mark drawn by the observer at (200, 150), outside the child. XSync makes sure
  // the server has drawn it before the child repaints.
  GC gc = XCreateGC(observer_, xw, 0, nullptr);
  XSetForeground(observer_, gc, 0xFF00FF);
  XFillRectangle(observer_, xw, gc, 200, 150, 10, 10);
  XFreeGC(observer_, gc);
  XSync(observer_, False);

  // Drawing through GetDC, outside WM_PAINT. The green RGB(0, 160, 0) reads back as 0x00A000.
  HDC dc = GetDC(child_);
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  RECT all{0, 0, 100, 40};
  FillRect(dc, &all, green);
  DeleteObject(green);
  ReleaseDC(child_, dc);
  EXPECT_TRUE(Pump([&] { return XPixel(observer_, xw, 30, 50) == 0x00A000; }));
  EXPECT_EQ(XPixel(observer_, xw, 205, 155), 0xFF00FFu) << "the whole window was sent again";

  // Hiding the child is a structural change, so the whole window is sent again and covers the
  // mark. After that the X window must match the composition exactly, not within 1%.
  ShowWindow(child_, SW_HIDE);
  EXPECT_TRUE(Pump([&] { return XPixel(observer_, xw, 205, 155) != 0xFF00FFu; }));
  HBITMAP picture = display::ComposeWindow(top_);
  const gdi::PixelView expected = gdi::PixelsOf(picture);
  XImage* image = XGetImage(observer_, xw, 0, 0, 300, 200, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) !=
          (reinterpret_cast<const std::uint32_t*>(expected.data + std::size_t(y) * expected.stride)[x] & 0xFFFFFF))
        ++differing;
  XDestroyImage(image);
  DeleteObject(picture);
  EXPECT_EQ(differing, 0);
}

TEST_F(X11DisplayTest, AClickMadeWithXdotoolReachesTheControlUnderIt) {
  if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
  clicks.clear();
  RECT r;
  GetWindowRect(child_, &r);
  // GetWindowRect's coordinates are given to xdotool as root-window coordinates. The offset of 10
  // lands inside the child's 100x40 area.
  const std::string x = std::to_string(r.left + 10), y = std::to_string(r.top + 10);
  // --sync makes xdotool wait until the pointer has moved before it clicks.
  ASSERT_EQ(lumbrix::testing::RunProgram("xdotool", {"mousemove", "--sync", x, y, "click", "1"}), 0);
  // Wait for two messages, then require exactly a press followed by a release.
  EXPECT_TRUE(Pump([] { return clicks.size() >= 2; }));
  EXPECT_EQ(clicks, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
}  // namespace win
