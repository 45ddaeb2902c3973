/*
 * Exercises the window system through its Win32-style API: class registration, creation and
 * destruction order, subclassing, properties, timers, painting, pointer routing, message boxes,
 * rejected handles, composition and snapshots, layered windows and shell open. RecordingProc logs
 * every (window, message) pair into one shared vector and paints its client area in a fixed blue,
 * which MessagesOf and the pixel checks rely on. Each test holds a virtual clock, so timers, hover
 * and timeouts move only when a test advances it. Posted and timed messages reach windows only
 * through user::PumpPendingMessages. Tests clear the log before the steps they check, and TearDown
 * destroys top-level windows and drops the idle handler.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display/Display.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/User.h"
#include "platform/user/WindowSystem.h"

namespace win {
namespace {

// Every message each window received, in order.
std::vector<std::pair<HWND, UINT>> received;

// Logs on entry, before any handling, so messages nested inside another one (such as WM_ERASEBKGND
// sent from within BeginPaint) appear after the outer one. WM_PAINT is answered here with a fill
// of the invalid rectangle and never reaches DefWindowProcA.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.emplace_back(window, message);
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
    FillRect(dc, &ps.rcPaint, brush);
    DeleteObject(brush);
    // EndPaint ends the paint that BeginPaint opened. The single-paint test relies on this pair
    // leaving no further paint pending.
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Messages received by one window, restricted to the listed ones, in arrival order and with
// repeats.
std::vector<UINT> MessagesOf(HWND window, std::initializer_list<UINT> interesting) {
  std::vector<UINT> out;
  for (auto [w, m] : received)
    if (w == window && std::find(interesting.begin(), interesting.end(), m) != interesting.end()) out.push_back(m);
  return out;
}

class WindowSystemTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display::Initialize(false);
    WNDCLASSEXA wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "LumbrixRecorder";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(ULONG_PTR(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void SetUp() override { received.clear(); }
  // The idle handler set by the message-box tests captures this test's clock by reference, so it
  // is cleared before the fixture goes away.
  void TearDown() override {
    for (HWND w : user::TopLevelWindows()) DestroyWindow(w);
    user::SetIdleHandler(nullptr);
  }
  // The sizes given are the outer rectangle; the client area is smaller by the frame and caption.
  HWND TopLevel(int x = 100, int y = 100, int w = 200, int h = 150, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
    return CreateWindowExA(0, "LumbrixRecorder", "top", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  // The control id travels in the HMENU argument, as Win32 child windows do, and is read back by
  // GetDlgItem and GetDlgCtrlID.
  HWND Child(HWND parent, int id, int x, int y, int w, int h) {
    return CreateWindowExA(0, "LumbrixRecorder", "child", WS_CHILD | WS_VISIBLE, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(ULONG_PTR(id)), nullptr, nullptr);
  }
  ScopedVirtualClock clock_{10000};
};

// The name differs from the registered one only in case, and registration returns 0. This shows
// class names are compared without regard to case. Creating a window of an unknown class gives a
// null handle.
TEST_F(WindowSystemTest, ClassNamesAreTakenOnce) {
  WNDCLASSEXA wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "lumbrixrecorder";
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// The client area is 200 − 3 − 3 = 194 wide and 150 − 25 − 3 = 122 high: a 3-pixel frame, plus a
// caption that makes the top inset 25. The child's screen position adds those insets to its own
// (10, 10). On destruction, the parent's WM_DESTROY comes before the child's, and the parent's
// WM_NCDESTROY comes last.
TEST_F(WindowSystemTest, CreationAndDestructionComeInTheirOrder) {
  HWND top = TopLevel();
  HWND child = Child(top, 7, 10, 10, 50, 20);
  EXPECT_EQ(MessagesOf(top, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  EXPECT_EQ(GetParent(child), top);
  EXPECT_TRUE(IsChild(top, child));
  EXPECT_EQ(GetDlgItem(top, 7), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  RECT outer, client;
  GetWindowRect(top, &outer);
  GetClientRect(top, &client);
  EXPECT_EQ(outer, (RECT{100, 100, 300, 250}));  // the outer size is what was asked
  EXPECT_EQ(client, (RECT{0, 0, 194, 122}));
  GetWindowRect(child, &outer);
  EXPECT_EQ(outer.left, 100 + 3 + 10);
  EXPECT_EQ(outer.top, 100 + 25 + 10);

  received.clear();
  EXPECT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> destroys;
  for (auto e : received)
    if (e.second == WM_DESTROY || e.second == WM_NCDESTROY) destroys.push_back(e);
  EXPECT_EQ(destroys, (std::vector<std::pair<HWND, UINT>>{
                          {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
}

// Logs each message offset by WM_USER, to tell its entries apart from RecordingProc's. It then
// forwards to the procedure stored in the "saved" property. On WM_DESTROY it puts that procedure
// back first, so later messages skip the subclass.
LRESULT CountingSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.emplace_back(window, WM_USER + message);
  auto saved = reinterpret_cast<WNDPROC>(GetPropA(window, "saved"));
  if (message == WM_DESTROY) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
  return CallWindowProcA(saved, window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, SubclassingAndRestoringOnDestroy) {
  HWND top = TopLevel();
  const LONG_PTR original = SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass));
  EXPECT_EQ(original, reinterpret_cast<LONG_PTR>(RecordingProc));
  SetPropA(top, "saved", reinterpret_cast<HANDLE>(original));
  received.clear();
  SendMessageA(top, WM_USER + 5, 0, 0);
  // One send gives two entries: the subclass's offset one first, then the original procedure's.
  EXPECT_EQ(received, (std::vector<std::pair<HWND, UINT>>{{top, WM_USER + WM_USER + 5}, {top, WM_USER + 5}}));
  received.clear();
  DestroyWindow(top);
  // WM_DESTROY passed through the subclass, which put the original back;
  // WM_NCDESTROY reached the original directly.
  EXPECT_EQ(MessagesOf(top, {WM_USER + WM_DESTROY, WM_USER + WM_NCDESTROY}), (std::vector<UINT>{WM_USER + WM_DESTROY}));
  EXPECT_EQ(MessagesOf(top, {WM_NCDESTROY}), (std::vector<UINT>{WM_NCDESTROY}));
}

// The name is read back in a different case and still found, so property names are
// case-insensitive. RemovePropA returns the stored value, and the property then reads as null.
TEST_F(WindowSystemTest, PropertiesReadZeroOnceRemoved) {
  HWND top = TopLevel();
  EXPECT_EQ(GetPropA(top, "Yyck_yykd"), nullptr);
  SetPropA(top, "Yyck_yykd", reinterpret_cast<HANDLE>(8));
  EXPECT_EQ(GetPropA(top, "yyck_YYKD"), reinterpret_cast<HANDLE>(8));
  EXPECT_EQ(RemovePropA(top, "Yyck_yykd"), reinterpret_cast<HANDLE>(8));
  EXPECT_EQ(GetPropA(top, "Yyck_yykd"), nullptr);
}

// The timer has a 300 ms period and fires only when pumped. At 299 ms nothing has fired; at 300,
// 600 and 900 ms there is one more WM_TIMER each. After KillTimer, 3000 more milliseconds add
// nothing, and a second kill of the same id fails.
TEST_F(WindowSystemTest, TimersFireAtTheirPeriodOnTheVirtualClockUntilKilled) {
  HWND top = TopLevel();
  user::PumpPendingMessages();
  received.clear();
  ASSERT_EQ(SetTimer(top, 100, 300, nullptr), 100u);
  auto ticks = [&] { return MessagesOf(top, {WM_TIMER}).size(); };
  clock_.clock().Advance(299);
  user::PumpPendingMessages();
  EXPECT_EQ(ticks(), 0u);
  for (int i = 1; i <= 3; ++i) {
    clock_.clock().Advance(i == 1 ? 1 : 300);
    user::PumpPendingMessages();
    EXPECT_EQ(ticks(), std::size_t(i));
  }
  EXPECT_TRUE(KillTimer(top, 100));
  clock_.clock().Advance(3000);
  user::PumpPendingMessages();
  EXPECT_EQ(ticks(), 3u);
  EXPECT_FALSE(KillTimer(top, 100));
}

// Two invalidations before a pump merge into one WM_PAINT. With the erase flag FALSE no
// WM_ERASEBKGND comes; with TRUE it comes, logged after WM_PAINT because it is sent from inside
// BeginPaint.
TEST_F(WindowSystemTest, OneInvalidationGivesOnePaintWithTheEraseFirst) {
  HWND top = TopLevel();
  user::PumpPendingMessages();
  received.clear();
  InvalidateRect(top, nullptr, FALSE);
  InvalidateRect(top, nullptr, FALSE);
  user::PumpPendingMessages();
  EXPECT_EQ(MessagesOf(top, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT}));
  received.clear();
  InvalidateRect(top, nullptr, TRUE);
  user::PumpPendingMessages();
  EXPECT_EQ(MessagesOf(top, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
}

// The pointer is placed inside the window before tracking starts. With a 50 ms hover time, 49 ms
// gives no WM_MOUSEHOVER and the 50th gives one. A move outside the 200 × 150 window gives one
// WM_MOUSELEAVE.
TEST_F(WindowSystemTest, HoverAfterItsTimeAndLeaveWhenThePointerGoes) {
  HWND top = TopLevel(0, 0, 200, 150);
  display::MouseMove(50, 60);
  user::PumpPendingMessages();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, top, 50};
  ASSERT_TRUE(TrackMouseEvent(&track));
  received.clear();
  clock_.clock().Advance(49);
  user::PumpPendingMessages();
  EXPECT_TRUE(MessagesOf(top, {WM_MOUSEHOVER}).empty());
  clock_.clock().Advance(1);
  user::PumpPendingMessages();
  EXPECT_EQ(MessagesOf(top, {WM_MOUSEHOVER}).size(), 1u);
  display::MouseMove(500, 500);
  user::PumpPendingMessages();
  EXPECT_EQ(MessagesOf(top, {WM_MOUSELEAVE}).size(), 1u);
}

// The client origin is at (3, 25), so the click at (23, 40) is client point (20, 15), inside the
// child's (10, 10)–(60, 30). Under capture, a move to (150, 100) is outside the child yet still
// goes to it.
TEST_F(WindowSystemTest, MouseMessagesGoToTheWindowUnderThePointerOrTheCapture) {
  HWND top = TopLevel(0, 0, 200, 150);
  HWND child = Child(top, 1, 10, 10, 50, 20);
  received.clear();
  display::Click(3 + 20, 25 + 15);
  user::PumpPendingMessages();
  EXPECT_EQ(MessagesOf(child, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(MessagesOf(top, {WM_LBUTTONDOWN}).size(), 0u);
  SetCapture(child);
  received.clear();
  display::MouseMove(150, 100);
  user::PumpPendingMessages();
  EXPECT_EQ(MessagesOf(child, {WM_MOUSEMOVE}).size(), 1u);
  ReleaseCapture();
}

// The idle handler jumps the clock straight to the next due timer, so the 8000 ms timeout passes
// at once and exactly 8000 ms of virtual time elapse. It returns false when nothing is due.
// "#32770" is the dialog class the box is looked up by, and it must be gone afterwards.
TEST_F(WindowSystemTest, AMessageBoxClosesItselfAfterItsTimeout) {
  // Nothing answers: the idle loop moves virtual time to the next timer.
  user::SetIdleHandler([&] {
    auto next = user::NextDue();
    if (!next) return false;
    // Advances only when the due time is still ahead; otherwise the unsigned difference would
    // wrap.
    if (*next > GetTickCount64()) clock_.clock().Advance(*next - GetTickCount64());
    return true;
  });
  const std::uint64_t start = GetTickCount64();
  const int result = MessageBoxTimeoutA(nullptr, AnsiText("服务器连接失败！").c_str(), AnsiText("错误").c_str(),
                                        MB_ICONERROR | MB_OK, 0, 8000);
  EXPECT_EQ(result, MB_TIMEDOUT);
  EXPECT_EQ(GetTickCount64() - start, 8000u);
  EXPECT_EQ(FindWindowA("#32770", nullptr), nullptr);
}

// The handler answers the box with IDOK as soon as it exists and never touches the clock, so no
// time passes. The owner, disabled while the box is up, must be enabled again afterwards.
TEST_F(WindowSystemTest, AMessageBoxReturnsAtOnceWhenAnswered) {
  HWND owner = TopLevel();
  user::SetIdleHandler([] {
    HWND box = FindWindowA("#32770", nullptr);
    if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
    return box != nullptr;
  });
  const std::uint64_t start = GetTickCount64();
  EXPECT_EQ(MessageBoxTimeoutA(owner, "text", "caption", MB_OK, 0, 8000), IDOK);
  EXPECT_EQ(GetTickCount64(), start);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// A destroyed handle and one that was never issued are both rejected by every call tried, with 0,
// false or null as the result.
TEST_F(WindowSystemTest, DestroyedAndMadeUpHandlesFailSafely) {
  HWND top = TopLevel();
  DestroyWindow(top);
  const HWND madeUp = reinterpret_cast<HWND>(0xDEAD0);
  for (HWND dead : {top, madeUp}) {
    EXPECT_FALSE(IsWindow(dead));
    EXPECT_FALSE(DestroyWindow(dead));
    EXPECT_EQ(SendMessageA(dead, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(dead, WM_USER, 0, 0));
    EXPECT_EQ(SetTimer(dead, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetWindowLongPtrA(dead, GWL_STYLE), 0);
    EXPECT_EQ(GetPropA(dead, "x"), nullptr);
    RECT r;
    EXPECT_FALSE(GetClientRect(dead, &r));
    EXPECT_EQ(GetDC(dead), nullptr);
  }
}

// The window's outer rectangle is (20, 30)–(140, 110), and the composed picture is relative to it.
// So (60, 50) lies in the painted client area below the 25-pixel top inset, and (60, 10) in the
// caption. Screen pixel (80, 80) is the same point as picture (60, 50).
TEST_F(WindowSystemTest, ASnapshotShowsWhatWasPainted) {
  HWND top = TopLevel(20, 30, 120, 80);
  user::PumpPendingMessages();
  HBITMAP picture = display::ComposeWindow(top);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, picture);
  EXPECT_EQ(GetPixel(dc, 60, 50), RGB(0, 128, 255));  // painted client
  EXPECT_NE(GetPixel(dc, 60, 10), RGB(0, 128, 255));  // caption
  DeleteDC(dc);
  DeleteObject(picture);
  const auto path = std::filesystem::temp_directory_path() / "lumbrix-snapshot-test.png";
  ASSERT_TRUE(display::SnapshotScreen(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);
  const std::string tree = display::WindowTreeJson();
  EXPECT_NE(tree.find("\"class\":\"LumbrixRecorder\""), std::string::npos);
  EXPECT_NE(tree.find("\"rect\":[20,30,140,110]"), std::string::npos);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, 80, 80), RGB(0, 128, 255));
  ReleaseDC(nullptr, screen);
}

// Any band of rows of a window's picture, the caption's included, is those
// rows of the whole picture; a snapshot written band by band reads back as
// the whole picture.
TEST_F(WindowSystemTest, BandsOfAWindowsPictureAreItsRows) {
  HWND top = TopLevel(20, 30, 120, 80);
  Child(top, 7, 10, 10, 50, 30);
  user::PumpPendingMessages();
  HBITMAP whole = display::ComposeWindow(top);
  const gdi::PixelView all = gdi::PixelsOf(whole);
  const auto row = [](const gdi::PixelView& view, int y) {
    const auto* start = reinterpret_cast<const std::uint32_t*>(view.data + std::size_t(y) * view.stride);
    return std::vector<std::uint32_t>(start, start + view.width);
  };
  // Each pair is a first row and a row count: the whole picture, the top 3 frame rows, bands
  // inside and across the caption (20 + 13 spans row 25, where the client begins), and the single
  // last row.
  for (const auto& [first, rows] :
       {std::pair{0, 80}, std::pair{0, 3}, std::pair{5, 7}, std::pair{20, 13}, std::pair{26, 30}, std::pair{79, 1}}) {
    HBITMAP band = display::ComposeWindowRows(top, first, rows);
    const gdi::PixelView part = gdi::PixelsOf(band);
    for (int y = 0; y < rows; ++y) EXPECT_EQ(row(part, y), row(all, first + y)) << "band at " << first << ", row " << y;
    DeleteObject(band);
  }

  const auto path = std::filesystem::temp_directory_path() / "lumbrix-band-test.png";
  ASSERT_TRUE(display::SnapshotWindow(top, path.string()));
  // Reads the PNG back with cairo and compares it row by row with the composed picture, so both
  // must use the same 32-bit pixel layout.
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.string().c_str());
  ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  const gdi::PixelView back{cairo_image_surface_get_data(read), cairo_image_surface_get_width(read),
                            cairo_image_surface_get_height(read), cairo_image_surface_get_stride(read)};
  ASSERT_EQ(back.height, 80);
  for (int y = 0; y < 80; ++y) EXPECT_EQ(row(back, y), row(all, y)) << "row " << y;
  cairo_surface_destroy(read);
  std::filesystem::remove(path);
  DeleteObject(whole);
}

// A window's painting leaves out its visible children's client areas: its
// surface there stays as made (zero) until a hidden child uncovers it.
TEST_F(WindowSystemTest, PaintingLeavesVisibleChildrenOutUntilOneIsHidden) {
  // The child covers (10, 10)–(60, 30) of the parent's client area, so (35, 25) lies under it and
  // (5, 5) does not. Hiding the child makes the parent paint the uncovered part.
  HWND top = TopLevel(20, 30, 120, 80);
  HWND child = Child(top, 7, 10, 10, 50, 30);
  user::PumpPendingMessages();
  const auto surfacePixel = [&](int x, int y) {
    const gdi::PixelView view = gdi::PixelsOf(user::FindWindow(top)->surface);
    return reinterpret_cast<const std::uint32_t*>(view.data + std::size_t(y) * view.stride)[x];
  };
  const std::uint32_t painted = 0x000080FF;  // RGB(0, 128, 255) as GDI leaves it, alpha 0
  EXPECT_EQ(surfacePixel(5, 5), painted);
  EXPECT_EQ(surfacePixel(35, 25), 0u) << "painted under the child";
  ShowWindow(child, SW_HIDE);
  user::PumpPendingMessages();
  EXPECT_EQ(surfacePixel(35, 25), painted) << "not painted when uncovered";
}

// A 4 × 4 top-down (negative height) 32-bit bitmap is set as the layered content at (300, 200).
// The window's rectangle takes its position and size from that call. Each pixel has alpha 0x80 and
// red 0x80 with per-pixel alpha blending, so the red result is 0x80 plus half of what lay below.
// (310, 210) is outside the window and supplies the below value.
TEST_F(WindowSystemTest, LayeredWindowsShowTheirPerPixelContent) {
  HWND layered = CreateWindowExA(WS_EX_LAYERED, "LumbrixRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::uint32_t* bits = nullptr;
  HBITMAP content = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  std::fill(bits, bits + 16, 0x80800000u);  // half-transparent red
  HDC source = CreateCompatibleDC(nullptr);
  SelectObject(source, content);
  POINT at{300, 200}, from{0, 0};
  SIZE size{4, 4};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, source, &from, 0, &blend, ULW_ALPHA));
  RECT r;
  GetWindowRect(layered, &r);
  EXPECT_EQ(r, (RECT{300, 200, 304, 204}));
  HDC screen = GetDC(nullptr);
  const COLORREF below = GetPixel(screen, 310, 210), over = GetPixel(screen, 301, 201);
  EXPECT_EQ(GetRValue(over), 0x80 + GetRValue(below) / 2);
  ReleaseDC(nullptr, screen);
  DeleteDC(source);
  DeleteObject(content);
}

// A non-empty target goes to the handler and returns a value above 32, the success range for
// ShellExecute. An empty target returns 2, the file-not-found code, without calling the handler.
TEST_F(WindowSystemTest, ShellOpenGoesToTheHandler) {
  std::vector<std::string> opened;
  user::SetShellOpenHandler([&](const std::string&, const std::string& file) {
    opened.push_back(file);
    return true;
  });
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(ShellExecuteA(nullptr, "Open", "http://example.com/x", "", "", SW_SHOW)), 32u);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ShellExecuteA(nullptr, "Open", "", "", "", SW_SHOW)), 2u);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/x"}));
  // The handler captures a local vector by reference, so it is removed before the vector goes out
  // of scope.
  user::SetShellOpenHandler(nullptr);
}

}  // namespace
}  // namespace win
