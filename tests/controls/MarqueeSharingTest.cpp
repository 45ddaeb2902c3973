// Several marquee labels on one window, or on one parent: every instance
// hears each message once and leaving in any order restores the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/MarqueeLabel.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "platform/user/WindowSystem.h"
#include "tests/controls/SubclassChecks.h"

namespace lumbrix {
namespace {

using testing::Permutations;
using testing::ProcedureOf;

// A private message sent to the parent only to count how often it reaches the parent's own
// procedure.
constexpr win::UINT kProbe = win::WM_USER + 9;

int parentProbes = 0;
win::WNDPROC parentOwnProcedure = nullptr;
// Installed by hand in SetUp beneath any marquee subclass; it must be the parent's procedure again
// once every marquee has left.
win::LRESULT CountingParent(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message == kProbe) ++parentProbes;
  return win::CallWindowProcA(parentOwnProcedure, window, message, wParam, lParam);
}

class SharedMarquees : public ::testing::TestWithParam<std::vector<int>> {
 protected:
  static void SetUpTestSuite() {
    win::display::Initialize(false);
    win::InitCommonControls();
    MarqueeLabel::ModuleStartup();
  }
  void SetUp() override {
    parent_ = win::CreateWindowExA(0, win::kTabPageClass, "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 400, 200, nullptr,
                                   nullptr, nullptr, nullptr);
    // The class procedure is saved before CountingParent replaces it, so CountingParent can
    // forward everything to it.
    parentOwnProcedure = ProcedureOf(parent_);
    win::SetWindowLongPtrA(parent_, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(CountingParent));
    parentProbes = 0;
    // Records each opened link instead of opening it.
    win::user::SetShellOpenHandler([this](const std::string&, const std::string& file) {
      opened_.push_back(file);
      return true;
    });
  }
  void TearDown() override {
    // Marquees are destroyed first, while their windows still exist, then the handler is cleared,
    // then the windows go.
    marquees_.clear();
    win::user::SetShellOpenHandler(nullptr);
    for (win::HWND w : win::user::TopLevelWindows()) win::DestroyWindow(w);
  }
  win::HWND Label(int y) {
    win::HWND label = win::CreateWindowExA(0, "Static", "shared", win::WS_CHILD | win::WS_VISIBLE | win::SS_NOTIFY, 0,
                                           y, 300, 20, parent_, nullptr, nullptr, nullptr);
    win::SendMessageA(label, win::WM_SETFONT, win::WPARAM(win::GetStockObject(win::DEFAULT_GUI_FONT)), 0);
    return label;
  }
  void AddMarquee(win::HWND label, bool onParent) {
    marquees_.push_back(std::make_unique<MarqueeLabel>());
    ASSERT_TRUE(marquees_.back()->Attach(label, true, MarqueeLabel::Leftward));
    // Each marquee's link ends in its 1-based position, so every opened link tells which instance
    // opened it.
    marquees_.back()->SetLink("http://127.0.0.1/" + std::to_string(marquees_.size()), false);
    if (onParent) {
      ASSERT_TRUE(marquees_.back()->SubclassParent());
    }
  }
  // A press and release on `label`: every instance still on it opens its
  // own link, once.
  void ClickOpensEachOnce(win::HWND label) {
    opened_.clear();
    // The press and release are sent straight to the label, with no pointer position.
    win::SendMessageA(label, win::WM_LBUTTONDOWN, 0, 0);
    win::SendMessageA(label, win::WM_LBUTTONUP, 0, 0);
    std::vector<std::string> expected;
    for (const auto& m : marquees_)
      if (m && m->Window() == label) expected.push_back(m->Link());
    // The order in which instances on one window answer is not fixed by the test, so both lists
    // are sorted before comparing.
    std::sort(opened_.begin(), opened_.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened_, expected);
  }
  void ProbeParentOnce() {
    const int before = parentProbes;
    win::SendMessageA(parent_, kProbe, 0, 0);
    EXPECT_EQ(parentProbes, before + 1);
  }

  std::vector<std::string> opened_;
  win::HWND parent_ = nullptr;
  std::vector<std::unique_ptr<MarqueeLabel>> marquees_;
};

TEST_P(SharedMarquees, OnOneWindowEachHearsAClickOnceAndTheStaticGetsItsProcedureBack) {
  win::HWND label = Label(0);
  const win::WNDPROC own = ProcedureOf(label);
  // All instances share one label; resetting an entry leaves a null pointer, so indices stay
  // stable and ClickOpensEachOnce skips it.
  for (std::size_t i = 0; i < GetParam().size(); ++i) AddMarquee(label, false);
  ClickOpensEachOnce(label);
  for (int index : GetParam()) {
    marquees_[std::size_t(index)].reset();
    ClickOpensEachOnce(label);
  }
  EXPECT_EQ(ProcedureOf(label), own);
}

TEST_P(SharedMarquees, OnOneParentMessagesPassOnceAndTheParentGetsItsProcedureBack) {
  // One label per instance, 25 pixels apart, with each instance also subclassing the shared
  // parent.
  for (std::size_t i = 0; i < GetParam().size(); ++i) AddMarquee(Label(int(i) * 25), true);
  ProbeParentOnce();
  for (const auto& m : marquees_) ClickOpensEachOnce(m->Window());
  for (int index : GetParam()) {
    marquees_[std::size_t(index)].reset();
    ProbeParentOnce();
  }
  EXPECT_EQ(ProcedureOf(parent_), CountingParent);
}

TEST_P(SharedMarquees, DestroyingTheWindowsDetachesEveryInstance) {
  win::HWND label = Label(0);
  for (std::size_t i = 0; i < GetParam().size(); ++i) AddMarquee(label, false);
  for (std::size_t i = 0; i < GetParam().size(); ++i) AddMarquee(Label(25 + int(i) * 25), true);
  // Destroying the parent destroys every label with it, and each instance must end detached.
  win::DestroyWindow(parent_);
  for (const auto& m : marquees_) EXPECT_EQ(m->GetSubclassedWindow(), nullptr);
}

// Two instances leave in 2 orders, three in 6.
INSTANTIATE_TEST_SUITE_P(Two, SharedMarquees, ::testing::ValuesIn(Permutations(2)));
INSTANTIATE_TEST_SUITE_P(Three, SharedMarquees, ::testing::ValuesIn(Permutations(3)));

}  // namespace
}  // namespace lumbrix
