// The surface over a window, a DC or an image: creation, release with the
// owner's notification, and the DC operations.
#include "graphics/GdipGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/CodePage.h"
#include "tests/graphics/SurfaceFixture.h"

namespace lumbrix {
namespace {

using testing::HostWindow;
using testing::MemoryDC;
using testing::Picture;

using Values = std::vector<std::intptr_t>;

// Every call of an owner routine, and the completion text it was shown.
struct OwnerCalls {
  // One entry per routine call holding all the values it was passed; `texts` keeps the index-13
  // string, copied while the call runs.
  std::vector<Values> calls;
  std::vector<std::string> texts;
  RenderHookRoutine Routine() {
    // The lambda captures `this`, so the OwnerCalls must outlive any graphics that holds the
    // routine.
    return [this](std::span<const std::intptr_t> values) -> std::intptr_t {
      calls.emplace_back(values.begin(), values.end());
      // Index 13 is read as a char pointer only when more than 13 values arrived and it is
      // nonzero; otherwise an empty string is stored.
      texts.emplace_back(values.size() > 13 && values[13] != 0 ? reinterpret_cast<const char*>(values[13]) : "");
      return 0;
    };
  }
};

class GdipGraphicsTest : public ::testing::Test {
 protected:
  // Set once for the suite and reset to empty afterward, so suites elsewhere run with no
  // completion text.
  static void SetUpTestSuite() { SetCompletionText(win::AnsiText("绘画完毕")); }
  static void TearDownTestSuite() { SetCompletionText({}); }
};

TEST_F(GdipGraphicsTest, ReleaseTwiceAnswersFalseTheSecondTime) {
  GdipBitmap bitmap;
  ASSERT_TRUE(bitmap.Create(8, 8));
  GdipGraphics graphics;
  // An empty holder has nothing to release.
  EXPECT_FALSE(graphics.Release()) << "nothing held yet";
  ASSERT_TRUE(graphics.FromImage(bitmap));
  EXPECT_NE(graphics.GetHandle(), nullptr);
  // A surface over an image has no window, so its tag is 0.
  EXPECT_EQ(graphics.GetTag(), 0);
  // Recreate needs an acquired DC, and an image surface has none.
  EXPECT_FALSE(graphics.Recreate()) << "no acquired DC";
  EXPECT_TRUE(graphics.Release());
  // Release clears both the handle and the drawing graphics.
  EXPECT_EQ(graphics.GetHandle(), nullptr);
  EXPECT_EQ(graphics.DrawingGraphics(), nullptr);
  EXPECT_FALSE(graphics.Release());
}

TEST_F(GdipGraphicsTest, AWindowSurfaceDrawsOnTheWindowDCAndReleasesItFirst) {
  HostWindow window;
  GdipGraphics graphics;
  win::HDC hookDC = nullptr;
  const RenderHookRoutine seeDC = [&](std::span<const std::intptr_t> values) -> std::intptr_t {
    // The hook is shown the DC at index 3 of its values.
    hookDC = reinterpret_cast<win::HDC>(values[3]);
    return 0;
  };
  ASSERT_TRUE(graphics.CreateFromWindow(window.Get(), false, nullptr, seeDC, 1, 2));
  // A window surface's tag is the window handle.
  EXPECT_EQ(graphics.GetTag(), HookValue(window.Get()));
  EXPECT_EQ(graphics.GetHDC(), nullptr) << "only CreateFromHDC is given a DC";

  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFFFF0000));
  EXPECT_TRUE(graphics.FillRectangle(brush, 0, 0, 10, 10));
  // The fill went through the hook, which was shown a live DC.
  ASSERT_NE(hookDC, nullptr);
  EXPECT_EQ(win::GetObjectType(hookDC), win::OBJ_DC);
  // GDI reads back a COLORREF, so the red fill compares as RGB(255, 0, 0).
  EXPECT_EQ(graphics.GetPixel(5, 5), win::RGB(255, 0, 0)) << "GDI reads what the surface drew";
  EXPECT_TRUE(graphics.SetPixel(20, 20, win::RGB(1, 2, 3)));
  EXPECT_EQ(graphics.GetPixel(20, 20), win::RGB(1, 2, 3));
  // With a window DC held, Recreate succeeds and the surface can still be drawn on afterward.
  EXPECT_TRUE(graphics.Recreate());
  EXPECT_TRUE(graphics.FillRectangle(brush, 30, 0, 4, 4));

  EXPECT_TRUE(graphics.Release());
  EXPECT_EQ(win::GetObjectType(hookDC), 0u) << "the window DC went with the first Release";
  // Once released, pixel writes and Recreate both fail.
  EXPECT_FALSE(graphics.SetPixel(1, 1, 0));
  EXPECT_FALSE(graphics.Recreate());
  EXPECT_FALSE(graphics.Release());
}

TEST_F(GdipGraphicsTest, ANewWindowSurfaceReleasesTheOldOne) {
  HostWindow window;
  GdipGraphics graphics;
  ASSERT_TRUE(graphics.CreateFromWindow(window.Get(), true));
  win::HDC first = graphics.GetDC();
  ASSERT_NE(first, nullptr);
  // ReleaseDC succeeds, but the DC object still exists afterward.
  EXPECT_TRUE(graphics.ReleaseDC(first));
  const int before = static_cast<int>(win::GetObjectType(first));
  EXPECT_NE(before, 0);
  // Creating again on the same holder discards the old surface and, with it, the first DC.
  ASSERT_TRUE(graphics.CreateFromWindow(window.Get()));
  EXPECT_EQ(win::GetObjectType(first), 0u);
  EXPECT_TRUE(graphics.Release());
}

TEST_F(GdipGraphicsTest, AnOwnedDCIsReleasedAndNamesItsWindow) {
  HostWindow window;
  GdipGraphics graphics;
  win::HDC dc = win::GetDC(window.Get());
  // Handed a raw window DC with ownership, the surface takes its tag from the DC's window and
  // destroys the DC on Release.
  ASSERT_TRUE(graphics.CreateFromHDCOwned(dc));
  EXPECT_EQ(graphics.GetTag(), HookValue(window.Get()));
  EXPECT_TRUE(graphics.Release());
  EXPECT_EQ(win::GetObjectType(dc), 0u);
}

// ---- Owner notification ---------------------------------------------------------

TEST_F(GdipGraphicsTest, ReleaseTellsTheOwnerWithTheCompletionTextAndCloseTellsItAgain) {
  HostWindow window;
  MemoryDC target(16, 16);
  GdipGraphics graphics;
  OwnerCalls owner;
  // Owner value 7, with the owner window as the last argument.
  ASSERT_TRUE(graphics.CreateFromHDC(target.dc, nullptr, owner.Routine(), 7, 0, window.Get()));
  EXPECT_EQ(graphics.GetHDC(), target.dc);
  EXPECT_EQ(graphics.GetTag(), 0) << "the window field, which CreateFromHDC leaves empty";
  // Captured now, because Release clears the handle.
  const std::intptr_t native = HookValue(graphics.GetHandle());

  EXPECT_TRUE(graphics.Release());
  ASSERT_EQ(owner.calls.size(), 1u);
  // Release passes 17 values: window at 0, owner value at 1, native handle at 2, DC at 3 and the
  // text pointer at 13; all the rest are zero.
  Values release(17, 0);
  release[0] = HookValue(window.Get());
  release[1] = 7;
  release[2] = native;
  release[3] = HookValue(target.dc);
  // The pointer's value cannot be predicted, so it is copied from the actual call and its text is
  // compared separately.
  release[13] = owner.calls[0][13];
  EXPECT_EQ(owner.calls[0], release);
  EXPECT_EQ(owner.texts[0], win::AnsiText("绘画完毕"));
  EXPECT_NE(owner.calls[0][13], HookValue(CompletionText().c_str())) << "the routine gets a copy";

  graphics.Close();
  ASSERT_EQ(owner.calls.size(), 2u);
  // Close passes 15 values: the owner value at 0 and the DC at 2, with no window or handle.
  Values close(15, 0);
  close[0] = 7;
  close[2] = HookValue(target.dc);
  EXPECT_EQ(owner.calls[1], close);
  // Close also drops the held DC.
  EXPECT_EQ(graphics.GetHDC(), nullptr);

  graphics.Close();
  EXPECT_EQ(owner.calls.size(), 2u) << "the owner routine went with the first Close";
}

struct OwnerCase {
  // Names the instantiated test.
  const char* name;
  // Builds the surface from the window, the DC and the owner routine.
  std::function<bool(GdipGraphics&, win::HWND, win::HDC, const RenderHookRoutine&)> create;
  // How many owner calls the first Release should make.
  std::size_t callsOnRelease;
};

class GdipGraphicsOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(GdipGraphicsOwner, ReleaseTellsOnlyAnOwnerWithWindowValueAndRoutine) {
  HostWindow window;
  MemoryDC target(16, 16);
  GdipGraphics graphics;
  OwnerCalls owner;
  ASSERT_TRUE(GetParam().create(graphics, window.Get(), target.dc, owner.Routine()));
  EXPECT_TRUE(graphics.Release());
  EXPECT_EQ(owner.calls.size(), GetParam().callsOnRelease);
  // The second Release fails and makes no further owner call.
  EXPECT_FALSE(graphics.Release());
  EXPECT_EQ(owner.calls.size(), GetParam().callsOnRelease) << "the owner window was cleared";
}

// Only a DC surface given an owner window, a nonzero value and a live routine tells its owner. A
// missing window, a value of 0, the hook turned off or a window surface each give zero calls on
// Release.
INSTANTIATE_TEST_SUITE_P(
    Creations, GdipGraphicsOwner,
    ::testing::Values(OwnerCase{"HdcWithOwnerWindow",
                                [](GdipGraphics& g, win::HWND w, win::HDC dc, const RenderHookRoutine& r) {
                                  return g.CreateFromHDC(dc, nullptr, r, 3, 0, w);
                                },
                                1},
                      OwnerCase{"HdcWithoutOwnerWindow",
                                [](GdipGraphics& g, win::HWND, win::HDC dc, const RenderHookRoutine& r) {
                                  return g.CreateFromHDC(dc, nullptr, r, 3, 0, nullptr);
                                },
                                0},
                      OwnerCase{"HdcWithValueZero",
                                [](GdipGraphics& g, win::HWND w, win::HDC dc, const RenderHookRoutine& r) {
                                  return g.CreateFromHDC(dc, nullptr, r, 0, 0, w);
                                },
                                0},
                      OwnerCase{"HdcWithTheHookOff",
                                [](GdipGraphics& g, win::HWND w, win::HDC dc, const RenderHookRoutine&) {
                                  return g.CreateFromHDC(dc, nullptr, HookRoutine::Off(), 3, 0, w);
                                },
                                0},
                      OwnerCase{"Window",
                                [](GdipGraphics& g, win::HWND w, win::HDC, const RenderHookRoutine& r) {
                                  return g.CreateFromWindow(w, false, nullptr, r, 3, 0);
                                },
                                0}),
    [](const ::testing::TestParamInfo<OwnerCase>& param) { return std::string(param.param.name); });

TEST_F(GdipGraphicsTest, CloseOfAWindowSurfaceTellsTheOwnerFifteenValues) {
  HostWindow window;
  GdipGraphics graphics;
  OwnerCalls owner;
  ASSERT_TRUE(graphics.CreateFromWindow(window.Get(), false, nullptr, owner.Routine(), 4, 0));
  graphics.Close();
  ASSERT_EQ(owner.calls.size(), 1u);
  // A window surface's Close sends only the owner value at 0; index 2 stays zero because no DC was
  // passed in.
  Values close(15, 0);
  close[0] = 4;
  EXPECT_EQ(owner.calls[0], close);
  // Close also clears the tag and the handle.
  EXPECT_EQ(graphics.GetTag(), 0);
  EXPECT_EQ(graphics.GetHandle(), nullptr);
}

TEST_F(GdipGraphicsTest, CreationFailuresAnswerFalseAndHoldNothing) {
  GdipGraphics graphics;
  // A null DC is refused with a non-Ok status.
  EXPECT_FALSE(graphics.CreateFromHDC(nullptr));
  EXPECT_NE(LastStatus(), win::Ok);
  EXPECT_EQ(graphics.GetHandle(), nullptr);
  GdipBitmap empty;
  EXPECT_FALSE(graphics.FromImage(empty));
  // The window is destroyed at the end of the block, so `gone` is a stale handle.
  win::HWND gone = nullptr;
  {
    HostWindow window;
    gone = window.Get();
  }
  EXPECT_FALSE(graphics.CreateFromWindow(gone));
  // The failed creations leave no tag, and there is nothing to release.
  EXPECT_EQ(graphics.GetTag(), 0);
  EXPECT_FALSE(graphics.Release());
}

}  // namespace
}  // namespace lumbrix
