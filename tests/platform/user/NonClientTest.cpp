// The non-client area of top-level windows, driven by the pointer as a
// display delivers it: hit testing, caption buttons, the caption drag,
// minimising, and how the caption is drawn.
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/Clock.h"
#include "platform/user/User.h"
#include "platform/user/WindowSystem.h"

namespace win {
namespace {

// One logged message and its wParam. lParam is not kept, so the checks below can match only on the
// message and wParam.
struct Received {
  UINT message;
  WPARAM wParam;
};
// Shared by every test in the suite: FrameProc appends to it and SetUp clears it, so each test
// sees only its own traffic.
std::vector<Received> log;
// SetUp resets it to false so a clamp set by one test never carries into the next.
bool constrainMoves = false;  // WM_MOVING keeps the window at y >= 40

// Window procedure of the test class. It can clamp the proposed rectangle, logs what it receives,
// and always ends in DefWindowProcA. The default procedure turns non-client presses into system
// commands and runs the caption drag, so without that call none of the behaviour under test would
// happen.
LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOVING && constrainMoves) {
    auto* r = reinterpret_cast<RECT*>(lParam);
    // OffsetRect moves both edges, so the size is kept. A proposed top of 10 is shifted down by
    // 30, giving top 40 and an unchanged height.
    if (r->top < 40) OffsetRect(r, 0, 40 - r->top);
  }
  // Hit tests, cursor queries, non-client moves and painting arrive constantly. Leaving them out
  // keeps Sequence results down to the presses, commands and move notifications the tests compare
  // exactly.
  if (message != WM_NCHITTEST && message != WM_SETCURSOR && message != WM_NCMOUSEMOVE && message != WM_PAINT &&
      message != WM_ERASEBKGND)
    log.push_back(Received{message, wParam});
  return DefWindowProcA(window, message, wParam, lParam);
}

// True if any logged entry matches both the message and the wParam; order and repeats are ignored.
bool Logged(UINT message, WPARAM wParam) {
  return std::any_of(log.begin(), log.end(),
                     [&](const Received& r) { return r.message == message && r.wParam == wParam; });
}

// Filters the log down to the listed messages, keeping their order and duplicates. Tests can then
// assert an exact order, or absence with a size of 0.
std::vector<UINT> Sequence(std::initializer_list<UINT> interesting) {
  std::vector<UINT> out;
  for (const Received& r : log)
    if (std::find(interesting.begin(), interesting.end(), r.message) != interesting.end()) out.push_back(r.message);
  return out;
}

// The main window's frame: a pop-up with caption, system menu and minimise
// box, 380 × 385 at (50, 50). Frame 3 pixels, caption 22: the caption bar
// runs from y 53 to 75 on the screen, the client area from (53, 75).
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

class NonClientTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The display is initialised before the class is registered, and the
  // background brush uses the system colour index plus one, following the Win32 convention.
  static void SetUpTestSuite() {
    display::Initialize(false);
    WNDCLASSEXA wc;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "LumbrixFrameTest";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_WINDOW + 1));
    RegisterClassExA(&wc);
  }
  // Creates the main window and records the screen centre of each caption button, keyed by its
  // hit-test code. The log is cleared afterwards so creation messages never show up in a test's
  // sequences.
  void SetUp() override {
    log.clear();
    constrainMoves = false;
    window_ = Create(kDialogStyle);
    // Button rectangles are relative to the window, so the window's left and top (both 50) are
    // added. For example, a rect spanning left 350 to right 366 gives a centre x of 50 + 358 =
    // 408.
    for (const user::CaptionButton& b : user::CaptionButtonsOf(*user::FindWindow(window_)))
      centre_[b.hit] = POINT{50 + (b.rect.left + b.rect.right) / 2, 50 + (b.rect.top + b.rect.bottom) / 2};
    log.clear();
  }
  // Destroys every top-level window, including ones a test made itself. MouseUp(0, 0) releases a
  // button a test may have left held, as the snapshot test does, so the next test does not start
  // mid-press. The pump then delivers the resulting messages.
  void TearDown() override {
    for (HWND w : user::TopLevelWindows()) DestroyWindow(w);
    display::MouseUp(0, 0);
    user::PumpPendingMessages();
  }
  // Every test window has an outer rectangle of 380 × 385 at (50, 50). WS_VISIBLE is always added
  // so the window takes pointer input and is composed.
  static HWND Create(DWORD style) {
    return CreateWindowExA(0, "LumbrixFrameTest", "LumbrixV1.0", style | WS_VISIBLE, 50, 50, 380, 385, nullptr, nullptr,
                           nullptr, nullptr);
  }
  // Sends WM_NCHITTEST directly with screen coordinates packed into lParam, without any pointer
  // delivery.
  static LRESULT HitAt(HWND window, int x, int y) { return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }
  // Press, one move to the midpoint, a move to the end, then release, all before a single pump.
  // For (200, 60) to (260, 140) the middle move goes to (230, 100).
  static void Drag(POINT from, POINT to) {
    display::MouseDown(from.x, from.y);
    display::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    display::MouseMove(to.x, to.y);
    display::MouseUp(to.x, to.y);
    user::PumpPendingMessages();
  }

  ScopedVirtualClock clock_{5000};
  HWND window_ = nullptr;
  // Screen centre of each caption button, keyed by HTCLOSE or HTMINBUTTON. operator[] on a code
  // that is absent would insert and return (0, 0).
  std::map<LRESULT, POINT> centre_;
};

// For each style, the buttons from CaptionButtonsOf are listed in their order and compared with
// the expected list. Each button is also probed 2 pixels inside its top-left corner, so the hit
// test agrees with the button's own rectangle.
TEST_F(NonClientTest, TheStyleDecidesTheCaptionButtons) {
  const struct {
    DWORD style;
    std::vector<LRESULT> buttons;  // right to left
  } cases[] = {
      {kDialogStyle, {HTCLOSE, HTMINBUTTON}},
      {WS_OVERLAPPEDWINDOW, {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, {HTCLOSE}},
      {WS_POPUP | WS_CAPTION, {}},
      {WS_POPUP | WS_MINIMIZEBOX, {}},  // no caption, no buttons
  };
  for (const auto& c : cases) {
    HWND w = Create(c.style);
    std::vector<LRESULT> hits;
    for (const auto& b : user::CaptionButtonsOf(*user::FindWindow(w))) {
      hits.push_back(b.hit);
      EXPECT_EQ(HitAt(w, 50 + b.rect.left + 2, 50 + b.rect.top + 2), b.hit);
    }
    // On failure the style is printed in hex so its flag bits can be read.
    EXPECT_EQ(hits, c.buttons) << std::hex << c.style;
    DestroyWindow(w);
  }
}

// kDialogStyle's window spans x 50–430 and y 50–435, with a 3-pixel frame. (51, 200) lies in the
// frame, which gives HTBORDER when not sizable and HTLEFT for WS_OVERLAPPEDWINDOW. (430, 435) is
// past the exclusive right and bottom edges, so it gives HTNOWHERE. (428, 433) sits in the
// bottom-right corner of the frame.
TEST_F(NonClientTest, HitTestingNamesEachPartOfTheWindow) {
  HWND sizable = Create(WS_OVERLAPPEDWINDOW);
  const struct {
    HWND window;
    POINT at;
    LRESULT hit;
  } cases[] = {
      {window_, {200, 60}, HTCAPTION},      {window_, {200, 300}, HTCLIENT}, {window_, {51, 200}, HTBORDER},
      {window_, {200, 433}, HTBORDER},      {window_, {20, 20}, HTNOWHERE},  {window_, {430, 435}, HTNOWHERE},
      {sizable, {51, 200}, HTLEFT},         {sizable, {428, 200}, HTRIGHT},  {sizable, {200, 51}, HTTOP},
      {sizable, {428, 433}, HTBOTTOMRIGHT}, {sizable, {51, 51}, HTTOPLEFT},  {sizable, {200, 433}, HTBOTTOM},
  };
  for (const auto& c : cases) EXPECT_EQ(HitAt(c.window, c.at.x, c.at.y), c.hit) << c.at.x << "," << c.at.y;
  EXPECT_EQ(HitAt(window_, centre_[HTCLOSE].x, centre_[HTCLOSE].y), HTCLOSE);
  EXPECT_EQ(HitAt(window_, centre_[HTMINBUTTON].x, centre_[HTMINBUTTON].y), HTMINBUTTON);
}

// Closing takes both halves. The press only marks the box as pressed (press.over); the release
// over the box sends SC_CLOSE, which leads to WM_CLOSE and then WM_DESTROY in that order.
TEST_F(NonClientTest, PressAndReleaseOnTheCloseBoxClosesTheWindow) {
  display::MouseDown(centre_[HTCLOSE].x, centre_[HTCLOSE].y);
  user::PumpPendingMessages();
  EXPECT_TRUE(IsWindow(window_)) << "a press alone does not close";
  EXPECT_TRUE(user::FindWindow(window_)->press.over);
  display::MouseUp(centre_[HTCLOSE].x, centre_[HTCLOSE].y);
  user::PumpPendingMessages();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_TRUE(Logged(WM_NCLBUTTONDOWN, WPARAM(HTCLOSE)));
  EXPECT_TRUE(Logged(WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_EQ(Sequence({WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

// Four release points are tried: the client area, the caption, a point well off the window, and
// the minimise box. In each case, leaving the box clears press.over and the release sends no
// command. No WM_LBUTTONUP appears either, because the press began in the non-client area.
TEST_F(NonClientTest, APressReleasedElsewhereDoesNothing) {
  const POINT close = centre_[HTCLOSE];
  for (POINT release : {POINT{200, 300}, POINT{200, 60}, POINT{900, 700}, centre_[HTMINBUTTON]}) {
    log.clear();
    display::MouseDown(close.x, close.y);
    display::MouseMove(release.x, release.y);
    user::PumpPendingMessages();
    EXPECT_FALSE(user::FindWindow(window_)->press.over) << "shown raised once the pointer leaves it";
    display::MouseUp(release.x, release.y);
    user::PumpPendingMessages();
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_FALSE(IsIconic(window_));
    EXPECT_EQ(Sequence({WM_SYSCOMMAND, WM_CLOSE, WM_LBUTTONUP}).size(), 0u) << release.x << "," << release.y;
  }
  // Pressed in the client area and released over the close box: no close either.
  display::MouseDown(200, 300);
  // The release lands over the close box, but the press was a client press, so no non-client press
  // state exists for it to complete.
  display::MouseUp(close.x, close.y);
  user::PumpPendingMessages();
  EXPECT_TRUE(IsWindow(window_));
}

TEST_F(NonClientTest, TheMinimiseBoxIconifiesAndRestoreBringsItBack) {
  // The second window is placed at the bottom of the z-order, to the right and without activation.
  // After minimising, activation must move to it.
  HWND other = Create(kDialogStyle);
  SetWindowPos(other, HWND_BOTTOM, 600, 50, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  SetActiveWindow(window_);
  display::Click(centre_[HTMINBUTTON].x, centre_[HTMINBUTTON].y);
  user::PumpPendingMessages();
  EXPECT_TRUE(Logged(WM_SYSCOMMAND, SC_MINIMIZE));
  EXPECT_TRUE(IsIconic(window_));
  EXPECT_TRUE(IsWindowVisible(window_));
  EXPECT_EQ(GetActiveWindow(), other);
  // (200, 300) was inside the main window's client area before it was minimised.
  EXPECT_NE(WindowFromPoint(POINT{200, 300}), window_) << "an iconified window takes no input";
  ShowWindow(window_, SW_RESTORE);
  EXPECT_FALSE(IsIconic(window_));
  EXPECT_EQ(GetActiveWindow(), window_);
  EXPECT_EQ(WindowFromPoint(POINT{200, 300}), window_);
}

// The drag moves by (60, 80), taking the window from (50, 50) to (110, 130). The client origin
// then follows as 110 + 3 and 130 + 22 + 3, which is (113, 155).
TEST_F(NonClientTest, DraggingTheCaptionMovesTheWindow) {
  Drag(POINT{200, 60}, POINT{260, 140});
  RECT r;
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 130);
  EXPECT_EQ(r.right - r.left, 380);
  EXPECT_TRUE(Logged(WM_SYSCOMMAND, SC_MOVE | WPARAM(HTCAPTION)));
  const std::vector<UINT> moves = Sequence({WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVE, WM_EXITSIZEMOVE});
  // Each of the two pointer moves may produce its own WM_MOVING and WM_MOVE, so only a minimum
  // count and the first, second and last entries are fixed.
  ASSERT_GE(moves.size(), 4u);
  EXPECT_EQ(moves.front(), WM_ENTERSIZEMOVE);
  EXPECT_EQ(moves[1], WM_MOVING);
  EXPECT_EQ(moves.back(), WM_EXITSIZEMOVE);
  // The window's pixels and its client coordinates went with it.
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  EXPECT_EQ(origin.x, 113);
  EXPECT_EQ(origin.y, 155);
  EXPECT_EQ(WindowFromPoint(POINT{260, 300}), window_);
  // The drag is over: moving the pointer no longer moves the window.
  display::MouseMove(500, 500);
  user::PumpPendingMessages();
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.left, 110);
}

// The drag moves by (10, −40), which proposes a top-left of (60, 10). FrameProc's WM_MOVING clamp
// pushes the top to 40, and the final position shows the edited rectangle was used.
TEST_F(NonClientTest, WmMovingMayChangeWhereTheDragPutsTheWindow) {
  constrainMoves = true;
  Drag(POINT{200, 60}, POINT{210, 20});
  RECT r;
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 40);
}

TEST_F(NonClientTest, ClientPressesStillReachTheWindowAsBefore) {
  // A client press must arrive as WM_LBUTTONDOWN/UP only: no non-client press, and the window
  // stays where it is.
  display::Click(200, 300);
  user::PumpPendingMessages();
  EXPECT_EQ(Sequence({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  RECT r;
  GetWindowRect(window_, &r);
  EXPECT_EQ(r.left, 50);
}

// The composed window shows the caption buttons, a held one sunken.
TEST_F(NonClientTest, TheSnapshotShowsTheCaptionButtons) {
  // Composes a fresh picture on each call so it shows the current pressed state. The picture's
  // origin is the window's top-left, so 50 is subtracted from the screen point. Each pixel is 32
  // bits, and the top byte is masked off before comparing.
  auto pixel = [&](POINT screen) {
    HBITMAP picture = display::ComposeWindow(window_);
    const gdi::PixelView view = gdi::PixelsOf(picture);
    const std::uint32_t value =
        reinterpret_cast<const std::uint32_t*>(view.data + std::size_t(screen.y - 50) * view.stride)[screen.x - 50];
    DeleteObject(picture);
    return value & 0xFFFFFF;
  };
  const POINT close = centre_[HTCLOSE];
  // CaptionButtonsOf lists buttons right to left, so front() is the close box.
  const RECT button = user::CaptionButtonsOf(*user::FindWindow(window_)).front().rect;
  const POINT edge{50 + button.left, 50 + button.top};  // raised: light top-left edge
  const std::uint32_t caption = pixel(POINT{200, 60});
  EXPECT_NE(pixel(close), caption) << "the close box is drawn over the caption";
  // One pixel up and left of the centre lies on the cross, which is drawn in black.
  EXPECT_EQ(pixel(POINT{close.x - 1, close.y - 1}), 0x000000u) << "the cross";
  EXPECT_EQ(pixel(edge), 0xFFFFFFu);
  display::MouseDown(close.x, close.y);
  user::PumpPendingMessages();
  EXPECT_EQ(pixel(edge), 0x404040u) << "sunken while held";
  // Moving off the held box draws it raised again, even though the button is still down.
  display::MouseMove(200, 300);
  user::PumpPendingMessages();
  EXPECT_EQ(pixel(edge), 0xFFFFFFu);
}

}  // namespace
}  // namespace win
