/*
 * Tests WindowSubclass, which hooks a window's procedure with a callable and forwards through
 * CallNext, by stacking several on one window and removing them in every order. SetUp puts
 * CountingProcedure over the window's real procedure, so the bottom of the chain counts the probes
 * it receives, and each Counted handler counts its own. After every removal one probe is sent, and
 * each handler still installed and the bottom procedure must see it exactly once; when all have
 * left, the window must be back on CountingProcedure. Further tests add a hand-installed foreign
 * procedure, an invalid window and removal during WM_DESTROY.
 */
#include "controls/WindowSubclass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/comctl/CommCtrl.h"
#include "platform/display/Display.h"
#include "platform/user/WindowSystem.h"
#include "tests/controls/SubclassChecks.h"

namespace lumbrix {
namespace {

using testing::Permutations;
using testing::ProcedureOf;

constexpr win::UINT kProbe = win::WM_USER + 7;

// The window's own procedure, counting the probes that reach it.
int originalProbes = 0;
// The window's procedure before SetUp replaced it, so CountingProcedure can forward to it.
win::WNDPROC realProcedure = nullptr;
win::LRESULT CountingProcedure(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message == kProbe) ++originalProbes;
  return win::CallWindowProcA(realProcedure, window, message, wParam, lParam);
}

// A procedure of somebody else, put in between by hand.
win::WNDPROC foreignNext = nullptr;
int foreignProbes = 0;
// Forwards to whatever procedure it replaced, so the handler beneath it stays in the chain.
win::LRESULT ForeignProcedure(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message == kProbe) ++foreignProbes;
  return win::CallWindowProcA(foreignNext, window, message, wParam, lParam);
}

// A handler that counts what reaches it and passes everything on.
struct Counted {
  WindowSubclass subclass;
  int probes = 0;
  // The lambda captures this, so a Counted must stay at one address while installed; the tests
  // keep them behind unique_ptr or in place.
  bool Install(win::HWND window) {
    return subclass.Install(window, [this](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
      if (m == kProbe) ++probes;
      return subclass.CallNext(w, m, wp, lp);
    });
  }
};

class WindowSubclassTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    win::display::Initialize(false);
    win::InitCommonControls();
  }
  void SetUp() override {
    window_ = win::CreateWindowExA(0, win::kTabPageClass, "", win::WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                   nullptr);
    realProcedure = ProcedureOf(window_);
    win::SetWindowLongPtrA(window_, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(CountingProcedure));
    originalProbes = foreignProbes = 0;
  }
  void TearDown() override {
    for (win::HWND w : win::user::TopLevelWindows()) win::DestroyWindow(w);
  }
  // Sends one probe; every handler still in place must see it once.
  void ProbeOnce(const std::vector<std::unique_ptr<Counted>>& handlers) {
    std::vector<int> before;
    // A removed handler, a null entry, is recorded as 0 and skipped below.
    for (const auto& h : handlers) before.push_back(h ? h->probes : 0);
    const int originalBefore = originalProbes;
    win::SendMessageA(window_, kProbe, 1, 2);
    for (std::size_t i = 0; i < handlers.size(); ++i)
      if (handlers[i]) {
        EXPECT_EQ(handlers[i]->probes, before[i] + 1) << "handler " << i;
      }
    EXPECT_EQ(originalProbes, originalBefore + 1);
  }
  win::HWND window_ = nullptr;
};

// Two and three handlers, removed in every order.
class EveryRemovalOrder : public WindowSubclassTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(EveryRemovalOrder, EachHandlerSeesEachMessageOnceAndTheLastOutRestoresTheProcedure) {
  const std::vector<int>& order = GetParam();
  std::vector<std::unique_ptr<Counted>> handlers;
  for (std::size_t i = 0; i < order.size(); ++i) {
    handlers.push_back(std::make_unique<Counted>());
    ASSERT_TRUE(handlers.back()->Install(window_));
  }
  ProbeOnce(handlers);
  for (int index : order) {
    // Resetting destroys the Counted and with it its WindowSubclass, which must take it out of the
    // chain.
    handlers[std::size_t(index)].reset();
    ProbeOnce(handlers);
  }
  EXPECT_EQ(ProcedureOf(window_), CountingProcedure);
}

INSTANTIATE_TEST_SUITE_P(Two, EveryRemovalOrder, ::testing::ValuesIn(Permutations(2)));
INSTANTIATE_TEST_SUITE_P(Three, EveryRemovalOrder, ::testing::ValuesIn(Permutations(3)));

// A procedure of somebody else between two handlers: the message still
// takes every step once, whichever handler leaves first.
class ForeignInBetween : public WindowSubclassTest, public ::testing::WithParamInterface<int> {};

TEST_P(ForeignInBetween, EveryStepSeesTheMessageOnce) {
  std::vector<std::unique_ptr<Counted>> handlers;
  handlers.push_back(std::make_unique<Counted>());
  ASSERT_TRUE(handlers[0]->Install(window_));
  // The foreign procedure goes on top of the first handler through a raw SetWindowLongPtrA,
  // keeping what it replaced in foreignNext; the second handler then installs above it.
  foreignNext = reinterpret_cast<win::WNDPROC>(
      win::SetWindowLongPtrA(window_, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(ForeignProcedure)));
  handlers.push_back(std::make_unique<Counted>());
  ASSERT_TRUE(handlers[1]->Install(window_));
  ProbeOnce(handlers);
  EXPECT_EQ(foreignProbes, 1);
  // Param 0 removes the lower handler, beneath the foreign procedure, first; 1 removes the upper
  // one first.
  handlers[std::size_t(GetParam())].reset();
  ProbeOnce(handlers);
  EXPECT_EQ(foreignProbes, 2);
  handlers[std::size_t(1 - GetParam())].reset();
  ProbeOnce(handlers);
  EXPECT_EQ(foreignProbes, 3);
}

INSTANTIATE_TEST_SUITE_P(WhicheverLeavesFirst, ForeignInBetween, ::testing::Values(0, 1));

TEST_F(WindowSubclassTest, InstallRefusesDeadWindowsAndASecondLiveOne) {
  Counted handler;
  // 0x4321 names no window, so Install fails.
  EXPECT_FALSE(handler.Install(reinterpret_cast<win::HWND>(0x4321)));
  ASSERT_TRUE(handler.Install(window_));
  // A second Install on a subclass already on a live window fails and keeps the first window.
  EXPECT_FALSE(handler.Install(window_));
  EXPECT_EQ(handler.subclass.Window(), window_);
}

TEST_F(WindowSubclassTest, HandlersThatLeaveOnDestroyHandTheMessageOnOnce) {
  int destroysSeen = 0;
  std::array<WindowSubclass, 3> subclasses;
  for (WindowSubclass& s : subclasses)
    ASSERT_TRUE(s.Install(window_, [&s, &destroysSeen](win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp) {
      if (m != win::WM_DESTROY) return s.CallNext(w, m, wp, lp);
      ++destroysSeen;
      // Each handler removes itself while handling WM_DESTROY and still passes the message on, so
      // all three see it once.
      return s.RemoveAndCallNext(w, m, wp, lp);
    }));
  win::DestroyWindow(window_);
  EXPECT_EQ(destroysSeen, 3);
  for (const WindowSubclass& s : subclasses) EXPECT_FALSE(s.Installed());
}

}  // namespace
}  // namespace lumbrix
