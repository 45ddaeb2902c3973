// The keyboard and dialogs: focus follows activation, keys become key and
// character messages, and a modal dialog ends on Escape, on WM_CLOSE and on
// its close box as cancelling does; the message box answers Enter and Escape.
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/user/User.h"
#include "platform/user/WindowSystem.h"

namespace win {
namespace {

// Messages the dialog procedure received, with their wParam, in arrival order. Every window of the
// class shares it, and it is cleared before each test.
std::vector<std::pair<UINT, WPARAM>> seen;

bool Seen(UINT message, WPARAM wParam) {
  return std::find(seen.begin(), seen.end(), std::pair{message, wParam}) != seen.end();
}

// A dialog procedure as the launcher's main window has it: cancelling ends it.
LRESULT DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only key, character, focus, command and close messages are recorded. For focus messages wParam
  // names the other window, which the focus test checks.
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SETFOCUS ||
      message == WM_KILLFOCUS || message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_CLOSE)
    seen.emplace_back(message, wParam);
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(window, IDCANCEL);
    return 0;
  }
  // Everything else goes to DefDlgProcA, including Escape, WM_CLOSE, Alt+F4 and the close box, all
  // of which the tests expect to arrive back here as IDCANCEL.
  return DefDlgProcA(window, message, wParam, lParam);
}

class DialogKeysTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the display and the registered class are shared by all its tests.
  static void SetUpTestSuite() {
    display::Initialize(false);
    WNDCLASSEXA wc;
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = "LumbrixDialogTest";
    RegisterClassExA(&wc);
  }
  void SetUp() override { seen.clear(); }
  // Destroys every top-level window and removes the idle handler, so no window or handler carries
  // into the next test.
  void TearDown() override {
    for (HWND w : user::TopLevelWindows()) DestroyWindow(w);
    user::SetIdleHandler(nullptr);
  }
  // A visible captioned popup at (x, 50). The close-box test relies on y being 50 and x defaulting
  // to 50.
  static HWND Dialog(int x = 50) {
    return CreateWindowExA(0, "LumbrixDialogTest", "dialog",
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, x, 50, 380, 385, nullptr,
                           nullptr, nullptr, nullptr);
  }
  // Sends a key-down then a key-up. A non-zero typed value is the character the key produces and
  // gives the WM_CHAR the key test expects.
  static void Press(WPARAM key, char16_t typed = 0, bool alt = false) {
    user::DeliverKey(key, true, alt, typed);
    user::DeliverKey(key, false, alt, typed);
  }
  // Runs the dialog's modal loop; `act` runs once when the loop is first idle.
  static void RunModal(HWND dialog, std::function<void()> act) {
    user::SetIdleHandler([act = std::move(act)]() mutable {
      if (!act) return false;
      // act is cleared before it is called, so it runs only once even if the loop goes idle again
      // during the call. Every later idle call returns false.
      std::exchange(act, nullptr)();
      return true;
    });
    RunModalLoop(dialog);
    user::SetIdleHandler(nullptr);
  }

  // A virtual clock starting at 5000 ms for each test; the message box test checks that it has not
  // moved.
  ScopedVirtualClock clock_{5000};
};

TEST_F(DialogKeysTest, TheActivatedWindowTakesTheFocus) {
  HWND first = Dialog();
  EXPECT_EQ(GetFocus(), first);
  HWND second = Dialog(500);
  EXPECT_EQ(GetFocus(), second);
  // Opening the second dialog takes the focus from the first. The first records WM_KILLFOCUS
  // naming the second, and the second records WM_SETFOCUS naming the first.
  EXPECT_TRUE(Seen(WM_KILLFOCUS, WPARAM(second)));
  EXPECT_TRUE(Seen(WM_SETFOCUS, WPARAM(first)));
  DestroyWindow(second);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_NE(GetFocus(), second);
}

TEST_F(DialogKeysTest, KeysReachTheFocusAndTypeCharacters) {
  HWND dialog = Dialog();
  // Drops the focus messages from creating the dialog, so only the presses are compared.
  seen.clear();
  Press('A', u'a');
  Press(VK_LEFT);
  user::PumpPendingMessages();
  // WM_CHAR falls between key-down and key-up. VK_LEFT, pressed with no character, brings none.
  const std::vector<std::pair<UINT, WPARAM>> expected{
      {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}, {WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(IsWindow(dialog));
}

TEST_F(DialogKeysTest, AModalDialogEndsAsCancellingDoes) {
  const std::pair<const char*, std::function<void(HWND)>> ways[] = {
      {"Escape", [](HWND) { Press(VK_ESCAPE); }},
      {"WM_CLOSE", [](HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }},
      {"Alt+F4", [](HWND) { Press(VK_F4, 0, true); }},
      {"close box",
       [](HWND d) {
         // Clicks 5 px inside the first caption button. The button rect is relative to the window,
         // so the dialog's origin (50, 50) is added.
         const RECT box = user::CaptionButtonsOf(*user::FindWindow(d)).front().rect;
         display::Click(50 + box.left + 5, 50 + box.top + 5);
       }},
  };
  for (const auto& [name, act] : ways) {
    SCOPED_TRACE(name);
    seen.clear();
    HWND dialog = Dialog();
    RunModal(dialog, [&, d = dialog] { act(d); });
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(Seen(WM_COMMAND, WPARAM(IDCANCEL)));
    EXPECT_FALSE(Seen(WM_CHAR, 0x1B)) << "the dialog took the key itself";
  }
}

TEST_F(DialogKeysTest, OtherKeysLeaveTheDialogRunning) {
  HWND dialog = Dialog();
  RunModal(dialog, [] {
    Press('X', u'x');
    Press(VK_TAB, u'\t');
    PostQuitMessage(0);  // ends the loop from outside, as the end of a session does
  });
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(Seen(WM_CHAR, 'x'));
  MSG quit;
  // The modal loop ended on the quit message but left it in the queue, where it is found here.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(quit.message, UINT(WM_QUIT));
}

TEST_F(DialogKeysTest, TheMessageBoxAnswersEnterAndEscapeWithOk) {
  HWND owner = Dialog();
  for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
    user::SetIdleHandler([key, pressed = false]() mutable {
      // Waits until a window of the message box class exists, presses the key once, and returns
      // false on every later idle call.
      if (pressed || !FindWindowA("#32770", nullptr)) return false;
      EXPECT_EQ(GetFocus(), FindWindowA("#32770", nullptr));
      Press(key);
      return pressed = true;
    });
    const std::uint64_t start = GetTickCount64();
    EXPECT_EQ(MessageBoxTimeoutA(owner, "text", "caption", MB_OK | MB_ICONERROR, 0, 8000), IDOK) << key;
    // The box closed on the key, not on its 8000 ms time-out: the virtual clock shows that no time
    // passed.
    EXPECT_EQ(GetTickCount64(), start);
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_EQ(GetFocus(), owner);
  }
}

}  // namespace
}  // namespace win
