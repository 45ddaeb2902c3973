/*
 * Drives a MarqueeLabel attached to a static label inside a popup host through a virtual clock,
 * and reads the label's pixels back to check what the marquee shows. Each test builds its label in
 * SetUp and calls Announce, or Attach directly, to set text, motion and colour. It then alternates
 * Tick, which advances the clock and pumps messages so timers and repaints run, with checks of
 * Capture or TextRect. Red ink marks the text against the background, so FirstRedColumn and
 * ShiftedLeft turn captures into positions and shifts. The suite set-up starts the display, the
 * common controls and the marquee module once, before any window exists.
 */
#include "controls/MarqueeLabel.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/CodePage.h"
#include "platform/user/WindowSystem.h"

namespace lumbrix {
namespace {

// Default label size in pixels; Capture reads exactly this many columns and rows, so a label of
// another size is only partly read.
constexpr int kWidth = 373, kHeight = 20;

// The label's client pixels, row by row.
using Picture = std::vector<std::uint32_t>;

class MarqueeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::display::Initialize(false);
    win::InitCommonControls();
    MarqueeLabel::ModuleStartup();
  }
  // The host is a visible popup at the origin, 400 x 200, so a screen point such as (50, 150) lies
  // on the host but below the 20-pixel label.
  void SetUp() override {
    host_ = win::CreateWindowExA(0, win::kTabPageClass, "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    label_ = Label(kWidth, kHeight);
  }
  // Destroying every top-level window also destroys the labels they own; the shell handler is
  // cleared so a lambda holding a test's locals is not called after that test ends.
  void TearDown() override {
    for (win::HWND w : win::user::TopLevelWindows()) win::DestroyWindow(w);
    win::user::SetShellOpenHandler(nullptr);
  }
  // Labels take the stock GUI font so text sizes match in every test; SS_NOTIFY makes the static
  // report clicks to its parent.
  win::HWND Label(int w, int h) {
    win::HWND label = win::CreateWindowExA(0, "Static", "", win::WS_CHILD | win::WS_VISIBLE | win::SS_NOTIFY, 0, 0, w,
                                           h, host_, nullptr, nullptr, nullptr);
    win::SendMessageA(label, win::WM_SETFONT, win::WPARAM(win::GetStockObject(win::DEFAULT_GUI_FONT)), 0);
    return label;
  }
  // The set-up of the announcement: continuous, leftward, 300 ms, red.
  void Announce(const char* text, bool continuous = true) {
    // The text is set before Attach so it is in place when the marquee attaches; the final pump
    // lets the first layout and paint finish before the caller captures.
    win::SetWindowTextA(label_, text);
    ASSERT_TRUE(marquee_.Attach(label_, continuous, MarqueeLabel::Leftward));
    marquee_.SetInterval(300);
    marquee_.SetForeColor(win::RGB(255, 0, 0));
    win::user::PumpPendingMessages();
  }
  // Advancing the virtual clock alone fires nothing; the pump delivers the timer messages that
  // came due and the repaints they cause. The default of 300 ms equals one interval of Announce,
  // so each call makes one step.
  void Tick(int ms = 300) {
    clock_.clock().Advance(std::uint64_t(ms));
    win::user::PumpPendingMessages();
  }
  Picture Capture() { return CaptureOf(label_); }
  // Pixels are stored row by row at index y * kWidth + x, so (10, 2) is entry 2 * 373 + 10 = 756.
  static Picture CaptureOf(win::HWND label) {
    win::HDC dc = win::GetDC(label);
    Picture p;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) p.push_back(win::GetPixel(dc, x, y));
    win::ReleaseDC(label, dc);
    return p;
  }
  // A pixel counts as red when its red channel exceeds its green by more than 60: RGB(255, 0, 0)
  // gives 255, a grey gives 0.
  static bool Red(std::uint32_t c) { return int(win::GetRValue(c)) - int(win::GetGValue(c)) > 60; }
  // Scans column by column, so it returns the leftmost column holding any red pixel, or -1 when
  // the picture has none.
  static int FirstRedColumn(const Picture& p) {
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (Red(p[std::size_t(y * kWidth + x)])) return x;
    return -1;
  }
  // Whether `after` is `before` moved `dx` pixels to the left (the columns
  // both show).
  static bool ShiftedLeft(const Picture& before, const Picture& after, int dx) {
    // Only columns 0 to kWidth - dx - 1 of `after` are compared, against columns dx and up of
    // `before`; with dx = 5 the last 5 columns of `after`, newly uncovered, go unchecked.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x + dx < kWidth; ++x)
        if (after[std::size_t(y * kWidth + x)] != before[std::size_t(y * kWidth + x + dx)]) return false;
    return true;
  }

  // Members are destroyed in reverse order, so marquee_ goes first, after TearDown has already
  // destroyed its label, and the virtual clock goes last.
  win::ScopedVirtualClock clock_{1000};
  win::HWND host_ = nullptr;
  win::HWND label_ = nullptr;
  MarqueeLabel marquee_;
};

TEST_F(MarqueeTest, TheAnnouncementStartsRedAtTheLeftAndMovesFivePixelsEvery300ms) {
  Announce("Lumbrix announcement");
  const Picture first = Capture();
  EXPECT_GE(FirstRedColumn(first), 0);
  EXPECT_LE(FirstRedColumn(first), 2);
  EXPECT_EQ(marquee_.TextRect().left, 0);
  // One millisecond short of the 300 ms interval nothing may change; the next millisecond makes
  // one step of 5 pixels, from left 0 to -5.
  Tick(299);
  EXPECT_EQ(Capture(), first);
  Tick(1);
  EXPECT_EQ(marquee_.TextRect().left, -5);
  EXPECT_TRUE(ShiftedLeft(first, Capture(), 5));
}

TEST_F(MarqueeTest, CopiesRepeatFivePixelsApartAndWrapWithoutAJump) {
  Announce("short");
  const int w = marquee_.TextRect().right - marquee_.TextRect().left;
  ASSERT_GT(w, 10);
  EXPECT_GT(FirstRedColumn(Capture()), -1);
  Picture before = Capture();
  bool wrapped = false;
  // Enough ticks for the first copy, w pixels wide plus its 5-pixel gap, to move fully out: for w
  // = 30 that is 35 / 5 + 3 = 10 ticks. Every tick must be an exact 5-pixel shift, so the wrap
  // shows no jump.
  for (int tick = 0; tick < (w + 5) / 5 + 3; ++tick) {
    Tick();
    const Picture after = Capture();
    EXPECT_TRUE(ShiftedLeft(before, after, 5)) << "tick " << tick;
    // TextRect follows the first copy; a left above -5 after a step means the next copy, 5 pixels
    // behind, took its place.
    if (marquee_.TextRect().left > -5) wrapped = true;
    before = after;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_LT(marquee_.TextRect().left, 5);
}

TEST_F(MarqueeTest, WithoutContinuousTheTextEntersFromTheRightAndRestartsThere) {
  // Without continuous the text starts just outside the right edge, at left 373, so nothing red
  // shows yet.
  Announce("enter", false);
  EXPECT_EQ(marquee_.TextRect().left, kWidth);
  EXPECT_EQ(FirstRedColumn(Capture()), -1);
  const int w = marquee_.TextRect().right - marquee_.TextRect().left;
  for (int i = 0; i < 20; ++i) Tick();
  // Twenty ticks of 5 pixels bring it 100 pixels in: 373 - 100 = 273.
  EXPECT_EQ(marquee_.TextRect().left, kWidth - 100);
  EXPECT_GE(FirstRedColumn(Capture()), kWidth - 100);
  // Ticks for the text to travel from 273 past its own width: for w = 40, 313 / 5 + 1 = 63 ticks,
  // 315 pixels, the last of which restarts it at the right edge.
  const int ticksToLeave = (kWidth - 100 + w) / 5 + 1;
  for (int i = 0; i < ticksToLeave; ++i) Tick();
  EXPECT_EQ(marquee_.TextRect().left, kWidth);
}

TEST_F(MarqueeTest, AnEmptyTextDrawsOnlyTheBackground) {
  Announce("");
  const Picture p = Capture();
  // ASSERT stops at the first differing pixel instead of reporting all 373 x 20 = 7460.
  for (std::uint32_t c : p) ASSERT_EQ(c, win::GetSysColor(win::COLOR_BTNFACE));
  Tick();
  EXPECT_EQ(Capture(), p);
  // An empty text measures zero wide, so the rectangle's right edge stays at 0.
  EXPECT_EQ(marquee_.TextRect().right, 0);
}

TEST_F(MarqueeTest, IntervalZeroOrNegativeStopsAndPositiveRestarts) {
  Announce("interval");
  // A zero and a negative interval must both read back as 0 and hold the text still through 3000
  // ms, ten normal intervals.
  for (int stop : {0, -20}) {
    marquee_.SetInterval(stop);
    EXPECT_EQ(marquee_.Interval(), 0);
    const int left = marquee_.TextRect().left;
    Tick(3000);
    EXPECT_EQ(marquee_.TextRect().left, left);
  }
  // A positive interval restarts the timer with the new period: one 100 ms tick moves the text one
  // step.
  marquee_.SetInterval(100);
  const int left = marquee_.TextRect().left;
  Tick(100);
  EXPECT_EQ(marquee_.TextRect().left, left - 5);
}

TEST_F(MarqueeTest, MultiLineLeftwardTextIsPlacedByVerticalAlignment) {
  // The fixture's 20-pixel label is replaced by an 80-pixel one so two lines fit.
  win::DestroyWindow(label_);
  label_ = Label(kWidth, 80);
  win::SetWindowTextA(label_, "first line\r\nsecond line");
  ASSERT_TRUE(marquee_.Attach(label_, true, MarqueeLabel::Leftward));
  win::user::PumpPendingMessages();
  const int h = marquee_.TextRect().bottom - marquee_.TextRect().top;
  EXPECT_GT(h, 20);                                  // two lines
  // With no margin, centring gives top = (80 - h) / 2, e.g. 27 for h = 26.
  EXPECT_EQ(marquee_.TextRect().top, (80 - h) / 2);  // centred by default
  marquee_.SetMargin(4);
  // Alignment 0 puts the text against the top margin, 2 against the bottom one: bottom 80 - 4 =
  // 76.
  marquee_.SetVerticalAlignment(0);
  win::user::PumpPendingMessages();
  EXPECT_EQ(marquee_.TextRect().top, 4);
  marquee_.SetVerticalAlignment(2);
  win::user::PumpPendingMessages();
  EXPECT_EQ(marquee_.TextRect().bottom, 80 - 4);
}

TEST_F(MarqueeTest, PausesWhileHoveredAndGoesOnWhenThePointerLeaves) {
  Announce("hover pauses");
  marquee_.SetPauseOnHover(true);
  // The point (50, 10) lies inside the 373 x 20 label at the host's origin.
  win::display::MouseMove(50, 10);
  win::user::PumpPendingMessages();
  Tick(50);  // hover after 50 ms stops the timer
  const int left = marquee_.TextRect().left;
  // Had the timer run, 900 ms would have been three steps.
  Tick(900);
  EXPECT_EQ(marquee_.TextRect().left, left);
  win::display::MouseMove(50, 150);  // off the label
  win::user::PumpPendingMessages();
  // Once the pointer has left, the next full interval moves the text one step from where it
  // paused.
  Tick(300);
  EXPECT_EQ(marquee_.TextRect().left, left - 5);
}

TEST_F(MarqueeTest, APressAndReleaseOpensTheLinkOncePressLeaveReleaseNothing) {
  std::vector<std::string> opened;
  win::user::SetShellOpenHandler([&](const std::string& verb, const std::string& file) {
    EXPECT_EQ(verb, "Open");
    opened.push_back(file);
    return true;
  });
  Announce("click me");
  // Surrounding spaces are trimmed from the link.
  marquee_.SetLink("  http://127.0.0.1/download  ", true);
  EXPECT_EQ(marquee_.Link(), "http://127.0.0.1/download");
  // A click, a press and release on the label, opens the link once with the verb Open.
  win::display::Click(20, 10);
  win::user::PumpPendingMessages();
  EXPECT_EQ(opened, (std::vector<std::string>{"http://127.0.0.1/download"}));
  win::display::MouseDown(20, 10);
  win::user::PumpPendingMessages();
  // A press on the label followed by a move and release below it, on the host, must not open the
  // link again.
  win::display::MouseMove(20, 150);
  win::user::PumpPendingMessages();
  win::display::MouseUp(20, 150);
  win::user::PumpPendingMessages();
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MarqueeTest, SettersClampTheirValues) {
  Announce("clamp");
  // A direction outside 0 to 3 becomes 0 and a valid one such as 3 is kept; a negative margin
  // becomes 0.
  marquee_.SetDirection(7);
  EXPECT_EQ(marquee_.DirectionValue(), 0);
  marquee_.SetDirection(3);
  EXPECT_EQ(marquee_.DirectionValue(), 3);
  marquee_.SetMargin(-3);
  EXPECT_EQ(marquee_.Margin(), 0);
  marquee_.SetInterval(0);
  EXPECT_EQ(marquee_.Interval(), 0);
}

TEST_F(MarqueeTest, AttachIsRefusedWhileTheFirstWindowLives) {
  Announce("first");
  win::HWND second = Label(100, 20);
  // A second Attach while the first label still exists fails and leaves the marquee on the first.
  EXPECT_FALSE(marquee_.Attach(second, true, 0));
  EXPECT_EQ(marquee_.Window(), label_);
  // Destroying the label detaches the marquee by itself, which frees it for the next Attach.
  win::DestroyWindow(label_);
  EXPECT_EQ(marquee_.GetSubclassedWindow(), nullptr);  // the saved procedure went back
  EXPECT_TRUE(marquee_.Attach(second, true, 0));
  EXPECT_EQ(marquee_.Window(), second);
}

TEST_F(MarqueeTest, TooltipsGetIdentifiersOneTwoThreeAndAreRemoved) {
  Announce("tips");
  // Three 10-pixel-wide tools side by side along the label, at x = 0, 10 and 20.
  for (int i = 0; i < 3; ++i) marquee_.AddTooltip("tip", win::RECT{i * 10, 0, i * 10 + 10, 20}, true);
  EXPECT_EQ(marquee_.TooltipCount(), 3);
  win::HWND tip = marquee_.TooltipWindow();
  ASSERT_TRUE(win::IsWindow(tip));
  EXPECT_EQ(win::SendMessageA(tip, win::TTM_GETTOOLCOUNT, 0, 0), 3);
  const std::string tree = win::display::WindowTreeJson();
  // The window tree in JSON must show the first tool with id 1 and the second with id 2.
  EXPECT_NE(tree.find("\"tools\":[{\"id\":1,\"text\":\"tip\"},{\"id\":2,"), std::string::npos);
  marquee_.RemoveTooltips();
  EXPECT_EQ(marquee_.TooltipCount(), 0);
  EXPECT_EQ(win::SendMessageA(tip, win::TTM_GETTOOLCOUNT, 0, 0), 0);
  // A tool added with false goes to the tooltip window but not into TooltipCount, so the counts
  // read 0 and 1.
  marquee_.AddTooltip("whole", win::RECT{}, false);
  EXPECT_EQ(marquee_.TooltipCount(), 0);
  EXPECT_EQ(win::SendMessageA(tip, win::TTM_GETTOOLCOUNT, 0, 0), 1);
}

TEST_F(MarqueeTest, CreateMakesItsOwnStaticWindow) {
  MarqueeLabel own;
  // 0x1234 names no window, so Create refuses it as a parent.
  EXPECT_FALSE(own.Create(reinterpret_cast<win::HWND>(0x1234), 0, 0, 10, 10, true, 0));
  ASSERT_TRUE(own.Create(host_, 0, 40, 200, 20, false, MarqueeLabel::Rightward));
  EXPECT_TRUE(win::IsWindowVisible(own.Window()));
  EXPECT_EQ(win::SendMessageA(own.Window(), win::WM_GETFONT, 0, 0),
            win::LRESULT(win::GetStockObject(win::DEFAULT_GUI_FONT)));
  // A second Create on an instance that already has its window returns true without making
  // another.
  EXPECT_TRUE(own.Create(host_, 0, 0, 1, 1, true, 0));  // already made
}

// Every direction, with and without repetition, with and without a margin:
// a tick moves the text 5 pixels its way, and no ink reaches the margin.
struct MotionCase {
  // Direction value passed to Attach.
  int direction;
  int dx, dy;  // the way one tick moves the text
};

// Parameters are the motion, whether the text repeats, and the margin: 4 directions x 2 x 2
// margins make 16 cases.
class MarqueeMotion : public MarqueeTest, public ::testing::WithParamInterface<std::tuple<MotionCase, bool, int>> {};

TEST_P(MarqueeMotion, ATickMovesTheTextItsWayAndTheMarginStaysClear) {
  const auto& [motion, continuous, margin] = GetParam();
  constexpr int w = 200, h = 60;
  win::DestroyWindow(label_);
  label_ = Label(w, h);
  win::SetWindowTextA(label_, "Lumbrix news");
  ASSERT_TRUE(marquee_.Attach(label_, continuous, motion.direction));
  marquee_.SetForeColor(win::RGB(255, 0, 0));
  marquee_.SetMargin(margin);
  marquee_.SetInterval(300);
  win::user::PumpPendingMessages();
  const win::RECT start = marquee_.TextRect();
  ASSERT_GT(start.right - start.left, 0);
  Tick();
  win::RECT moved = start;
  // The expected rectangle is the start moved one kStep along (dx, dy), e.g. 5 pixels left for
  // Leftward.
  win::OffsetRect(&moved, motion.dx * MarqueeLabel::kStep, motion.dy * MarqueeLabel::kStep);
  EXPECT_EQ(marquee_.TextRect(), moved);

  win::HDC dc = win::GetDC(label_);
  int inked = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Every red pixel must lie inside the margin: with margin 6 on the 200 x 60 label, x from 6
      // to 193 and y from 6 to 53.
      if (!Red(win::GetPixel(dc, x, y))) continue;
      ++inked;
      EXPECT_TRUE(x >= margin && x < w - margin && y >= margin && y < h - margin) << x << "," << y;
    }
  win::ReleaseDC(label_, dc);
  // A text that does not repeat may still be entering from outside after one tick, so ink is
  // required only when continuous.
  if (continuous) {
    EXPECT_GT(inked, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DirectionsRepetitionAndMargins, MarqueeMotion,
                         ::testing::Combine(::testing::Values(MotionCase{MarqueeLabel::Leftward, -1, 0},
                                                              MotionCase{MarqueeLabel::Upward, 0, -1},
                                                              MotionCase{MarqueeLabel::Rightward, 1, 0},
                                                              MotionCase{MarqueeLabel::Downward, 0, 1}),
                                            ::testing::Bool(), ::testing::Values(0, 6)));

// A notice far longer than the label is drawn a stretch at a time; what
// shows is what its beginning alone would show, tick after tick, also where
// the stretches meet.
TEST_F(MarqueeTest, ALongNoticeShowsWhatItsBeginningAloneWould) {
  std::string notice, beginning;
  // Nine characters repeated make a 3000-character notice and a 150-character beginning that
  // matches its start exactly.
  const char* const characters[] = {"公", "告", "服", "务", "器", "维", "护", "通", "知"};
  for (int i = 0; i < 3000; ++i) notice += characters[i % 9];
  for (int i = 0; i < 150; ++i) beginning += characters[i % 9];
  Announce(win::AnsiText(notice).c_str());
  win::HWND shortLabel = Label(kWidth, kHeight);
  win::SetWindowTextA(shortLabel, win::AnsiText(beginning).c_str());
  MarqueeLabel alone;
  ASSERT_TRUE(alone.Attach(shortLabel, true, MarqueeLabel::Leftward));
  alone.SetInterval(300);
  alone.SetForeColor(win::RGB(255, 0, 0));
  win::user::PumpPendingMessages();
  // After 150 ticks the text has moved 150 x 5 = 750 pixels; a right edge beyond 373 + 750 keeps
  // the beginning's end, and any copy after it, off the label throughout.
  ASSERT_GT(alone.TextRect().right, kWidth + 150 * MarqueeLabel::kStep);  // no second copy shows in this test
  for (int tick = 0; tick <= 150; ++tick) {
    // Every tenth tick, 16 comparisons from tick 0 to 150, the long and the short label must match
    // pixel for pixel.
    if (tick % 10 == 0) {
      ASSERT_EQ(Capture(), CaptureOf(shortLabel)) << "tick " << tick;
    }
    Tick();
  }
  // Both marquees have moved by the same amount, so their first copies stand at the same left.
  EXPECT_EQ(marquee_.TextRect().left, alone.TextRect().left);
}

}  // namespace
}  // namespace lumbrix
