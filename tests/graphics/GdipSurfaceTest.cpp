// The drawing surface's own features: the mirror, the render hook and the
// gradient check.
#include "graphics/GdipSurface.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/GdipGraphics.h"
#include "tests/graphics/SurfaceFixture.h"

namespace lumbrix {
namespace {

using testing::MemoryDC;
using testing::Picture;

// Red with alpha 0x80, so one fill leaves a partly covered pixel whose alpha shows how many coats
// it received.
constexpr win::ARGB kHalfRed = 0x80FF0000;

// One coat of a half-transparent brush leaves alpha 0x80; a second one
// would leave about 0xC0.
bool OneCoat(std::uint8_t alpha) { return alpha >= 0x7E && alpha <= 0x82; }

// The fill covers (4,4) to (14,14): each target gets exactly one coat at (8,8), and (20,20),
// outside the fill, stays untouched on both.
TEST(SurfaceMirror, EveryDrawingCallPaintsTheMirrorOnceThenTheMain) {
  Picture main(32, 32), mirror(32, 32);
  main.graphics.SetMirror(mirror.graphics.DrawingGraphics());
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(kHalfRed));
  EXPECT_TRUE(main.graphics.FillRectangle(brush, 4, 4, 10, 10));
  EXPECT_TRUE(OneCoat(main.AlphaAt(8, 8))) << std::hex << main.At(8, 8);
  EXPECT_TRUE(OneCoat(mirror.AlphaAt(8, 8))) << std::hex << mirror.At(8, 8);
  EXPECT_EQ(main.AlphaAt(20, 20), 0);
  EXPECT_EQ(mirror.AlphaAt(20, 20), 0);
}

TEST(SurfaceMirror, StateCallsReachBothButReadsComeFromTheMainAlone) {
  Picture main(32, 32), mirror(32, 32);
  main.graphics.SetMirror(mirror.graphics.DrawingGraphics());
  // Calls on this pointer go straight to the mirror's graphics, past the main wrapper, so the
  // mirror can be made to differ from the main.
  win::GpGraphics* const mirrorGraphics = mirror.graphics.DrawingGraphics();

  EXPECT_TRUE(main.graphics.SetSmoothingMode(win::SmoothingModeAntiAlias));
  win::SmoothingMode mirrorMode{};
  win::GdipGetSmoothingMode(mirrorGraphics, &mirrorMode);
  EXPECT_EQ(mirrorMode, win::SmoothingModeAntiAlias);

  // The mirror now differs in mode, clip and transform; every read answers
  // what the main holds.
  win::GdipSetSmoothingMode(mirrorGraphics, win::SmoothingModeNone);
  // Only the mirror gets the 5x5 clip and the translation by 10; the main's clip bounds must stay
  // larger than 5 and its transform the identity.
  win::GdipSetClipRectI(mirrorGraphics, 0, 0, 5, 5, win::CombineModeReplace);
  win::GdipTranslateWorldTransform(mirrorGraphics, 10, 10, win::MatrixOrderPrepend);
  EXPECT_EQ(main.graphics.GetSmoothingMode(), win::SmoothingModeAntiAlias);
  const Rect bounds = main.graphics.GetClipBoundsI();
  EXPECT_GT(bounds.width, 5);
  EXPECT_GT(bounds.height, 5);
  EXPECT_FALSE(main.graphics.IsClipEmpty());
  GdipMatrix transform;
  ASSERT_TRUE(main.graphics.GetTransform(transform));
  EXPECT_TRUE(transform.IsIdentity());

  // The same fill lands at different places: each graphics applies its own
  // transform to the one call.
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFF0000FF));
  // The mirror's clip is cleared so that its fill, shifted by 10, is not cut away; the fill at
  // (0,0,4,4) then lands at (10,10) to (14,14) on the mirror, hence (11,11) painted and (1,1)
  // empty there.
  win::GdipResetClip(mirrorGraphics);
  EXPECT_TRUE(main.graphics.FillRectangle(brush, 0, 0, 4, 4));
  EXPECT_NE(main.AlphaAt(1, 1), 0);
  EXPECT_EQ(mirror.AlphaAt(1, 1), 0);
  EXPECT_NE(mirror.AlphaAt(11, 11), 0);
}

// ---- Render hook --------------------------------------------------------------

// A hook that records what it was given (and what the main target showed at
// the time) and answers `answer`.
struct RecordingHook {
  std::intptr_t answer = 0;
  std::vector<HookBlock> blocks;
  std::vector<bool> mainDrawnAtCall;
  Picture* main = nullptr;

  // The returned routine copies the values into a block, notes whether the main already shows the
  // line at (30,10), and returns answer; it captures this, so the hook object must outlive every
  // call, and the values must fit in one block.
  RenderHookRoutine Routine() {
    return [this](std::span<const std::intptr_t> values) {
      HookBlock block{};
      std::copy(values.begin(), values.end(), block.begin());
      blocks.push_back(block);
      // (30,10) lies on the line the mode tests draw from (5,10) to (60,10), so a nonzero alpha
      // means the main was drawn before the hook ran.
      mainDrawnAtCall.push_back(main != nullptr && main->AlphaAt(30, 10) != 0);
      return answer;
    };
  }
};

struct HookCase {
  const char* name;
  int mode;
  std::intptr_t value;
  std::intptr_t answer;
  bool mainDrawn;
  int calls;
};

class SurfaceHookModes : public ::testing::TestWithParam<HookCase> {
 protected:
  // One memory DC, compatible with the screen, serves every test in the suite: made before the
  // first and deleted after the last.
  static void SetUpTestSuite() { hookDC_ = win::CreateCompatibleDC(nullptr); }
  static void TearDownTestSuite() { win::DeleteDC(hookDC_); }
  static inline win::HDC hookDC_ = nullptr;
};

TEST_P(SurfaceHookModes, DrawLineFollowsTheMode) {
  const HookCase& c = GetParam();
  Picture main(64, 24), mirror(64, 24);
  main.graphics.SetMirror(mirror.graphics.DrawingGraphics());
  RecordingHook hook{c.answer, {}, {}, &main};
  ASSERT_TRUE(main.graphics.SetRenderHook(hook.Routine(), c.value, hookDC_, c.mode));
  GdipPen pen;
  ASSERT_TRUE(pen.Create(0xFF00FF00, 3));

  // Setting Aborted beforehand shows whether the draw records a status: a vetoed draw leaves
  // Aborted in place, a finished one records Ok.
  RecordStatus(win::Aborted);  // an earlier failure, answered after a veto
  EXPECT_EQ(main.graphics.DrawLine(pen, 5, 10, 60, 10), c.mainDrawn);
  EXPECT_EQ(LastStatus(), c.mainDrawn ? win::Ok : win::Aborted);

  EXPECT_EQ(main.AlphaAt(30, 10) != 0, c.mainDrawn);
  EXPECT_NE(mirror.AlphaAt(30, 10), 0) << "the mirror is painted in every mode";
  // The counter advances only when the mode is not 0, even if the routine is never called.
  EXPECT_EQ(main.graphics.HookCount(HookKind::DrawLine), c.mode != 0 ? 1u : 0u) << "mode 0 counts nothing";
  EXPECT_EQ(main.graphics.HookCount(HookKind::FillRectangle), 0u);
  ASSERT_EQ(static_cast<int>(hook.blocks.size()), c.calls);
  if (c.calls == 1) {
    EXPECT_EQ(hook.mainDrawnAtCall[0], c.mode == 2) << "mode 1 asks first, mode 2 draws first";
  }
}

// Mode 1 calls the hook first and draws only on answer 0; mode 2 draws first and ignores the
// answer; mode 3 leaves the main undrawn without a call; value 0 suppresses the call so the line
// is drawn; mode 0 draws and neither calls nor counts.
INSTANTIATE_TEST_SUITE_P(Modes, SurfaceHookModes,
                         ::testing::Values(HookCase{"BeforeVetoes", 1, 5, 1, false, 1},
                                           HookCase{"BeforeProceeds", 1, 5, 0, true, 1},
                                           HookCase{"AfterDrawsThenCalls", 2, 5, 1, true, 1},
                                           HookCase{"OtherModeDrawsNothing", 3, 5, 0, false, 0},
                                           HookCase{"ValueZeroIsNeverCalled", 1, 0, 1, true, 0},
                                           HookCase{"ModeZeroOnlyDraws", 0, 5, 1, true, 0}),
                         [](const ::testing::TestParamInfo<HookCase>& param) { return std::string(param.param.name); });

// Inherits the suite's shared hook DC without taking parameters.
class SurfaceHook : public SurfaceHookModes {};

// In mode 1 the hook runs before the draw, so setting x2 to 20 shortens the line: (15,10) is
// painted and (30,10) is not. Slots 5 to 8 hold the addresses of x1, y1, x2 and y2.
TEST_F(SurfaceHook, TheBlockCarriesTheCallAndAHookFirstMayMoveTheLine) {
  Picture main(64, 24);
  GdipPen pen;
  ASSERT_TRUE(pen.Create(0xFF00FF00, 3));
  std::vector<HookBlock> blocks;
  // The slots point at the call's own arguments, so the values are copied inside the routine,
  // while those arguments still exist.
  std::array<float, 4> coordinates{};  // read while the call's arguments live
  const RenderHookRoutine shorten = [&](std::span<const std::intptr_t> values) -> std::intptr_t {
    HookBlock block{};
    std::copy(values.begin(), values.end(), block.begin());
    blocks.push_back(block);
    for (int i = 0; i < 4; ++i) coordinates[i] = *reinterpret_cast<const float*>(values[5 + i]);
    *reinterpret_cast<float*>(values[7]) = 20;  // x2
    return 0;
  };
  ASSERT_TRUE(main.graphics.SetRenderHook(shorten, 9, hookDC_, 1));
  EXPECT_TRUE(main.graphics.DrawLine(pen, 5, 10, 60, 10));
  EXPECT_NE(main.AlphaAt(15, 10), 0);
  EXPECT_EQ(main.AlphaAt(30, 10), 0) << "the line ends where the hook moved it";

  ASSERT_EQ(blocks.size(), 1u);
  const HookBlock& block = blocks[0];
  EXPECT_EQ(block[0], 0) << "an image surface has no tag window";
  EXPECT_EQ(block[1], 9);
  EXPECT_EQ(block[2], HookValue(main.graphics.DrawingGraphics()));
  EXPECT_EQ(block[3], HookValue(hookDC_));
  EXPECT_EQ(block[4], HookValue(pen.GetHandle()));
  EXPECT_EQ(coordinates, (std::array<float, 4>{5, 10, 60, 10}));
  // Slots 9 to 13 are zero here; slot 14 is the counter including this call, 15 the kind of call,
  // and 16 zero.
  for (int i = 9; i <= 13; ++i) EXPECT_EQ(block[i], 0) << "registry place " << i;
  EXPECT_EQ(block[14], 1) << "the counter, this call included";
  EXPECT_EQ(block[15], static_cast<int>(HookKind::DrawLine));
  EXPECT_EQ(block[16], 0);
}

// Two fills in mode 2 call the routine twice and bring the FillRectangle counter to 2.
TEST_F(SurfaceHook, SettingARoutineZeroesTheCountersAndOffKeepsDrawing) {
  Picture main(64, 24);
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFF0000FF));
  int calls = 0;
  const RenderHookRoutine count = [&](std::span<const std::intptr_t>) -> std::intptr_t { return ++calls, 0; };
  ASSERT_TRUE(main.graphics.SetRenderHook(count, 1, hookDC_, 2));
  main.graphics.FillRectangle(brush, 0, 0, 4, 4);
  main.graphics.FillRectangle(brush, 0, 0, 4, 4);
  EXPECT_EQ(main.graphics.HookCount(HookKind::FillRectangle), 2u);
  EXPECT_EQ(calls, 2);

  // An empty routine leaves the earlier hook in place, so the next fill still calls it and brings
  // calls to 3.
  ASSERT_TRUE(main.graphics.SetRenderHook(HookRoutine{}, 0, nullptr, 0)) << "Unchanged";
  main.graphics.FillRectangle(brush, 0, 0, 4, 4);
  EXPECT_EQ(calls, 3);

  // Setting a routine again zeroes the counters.
  ASSERT_TRUE(main.graphics.SetRenderHook(count, 1, hookDC_, 2));
  EXPECT_EQ(main.graphics.HookCount(HookKind::FillRectangle), 0u);

  // Off stops the calls and the counting, but the fill is still drawn.
  ASSERT_TRUE(main.graphics.SetRenderHook(HookRoutine::Off(), 1, hookDC_, 2));
  EXPECT_TRUE(main.graphics.FillRectangle(brush, 10, 10, 4, 4));
  EXPECT_NE(main.AlphaAt(11, 11), 0);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(main.graphics.HookCount(HookKind::FillRectangle), 0u);

  // Without a hook DC the routine is not called and the drawing proceeds.
  ASSERT_TRUE(main.graphics.SetRenderHook(count, 1, nullptr, 1));
  EXPECT_TRUE(main.graphics.FillRectangle(brush, 20, 10, 4, 4));
  EXPECT_NE(main.AlphaAt(21, 11), 0);
  EXPECT_EQ(calls, 3);
  // Without a hook DC the routine is skipped, yet the counter still counts the fill.
  EXPECT_EQ(main.graphics.HookCount(HookKind::FillRectangle), 1u);
}

TEST_F(SurfaceHook, AHookMaySwitchItselfOffWhileItRuns) {
  Picture main(16, 16);
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFF0000FF));
  int calls = 0;
  const RenderHookRoutine once = [&](std::span<const std::intptr_t>) -> std::intptr_t {
    ++calls;
    // Reset while the routine runs; the draw that called it must carry on, and the counter reads 0
    // afterwards.
    main.graphics.ResetRenderHook();
    return 0;
  };
  ASSERT_TRUE(main.graphics.SetRenderHook(once, 1, hookDC_, 2));
  main.graphics.FillRectangle(brush, 0, 0, 4, 4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(main.graphics.HookCount(HookKind::FillRectangle), 0u);
}

// ---- Gradient check ------------------------------------------------------------

enum class BrushKind { Solid, Linear };

// tagWindow decides whether the graphics is given the window; jzjb is the property value set on
// that window; drawn is whether the fill lands.
struct GradientCase {
  const char* name;
  bool tagWindow;
  std::intptr_t jzjb;
  BrushKind brush;
  bool drawn;
};

class SurfaceGradientCheck : public ::testing::TestWithParam<GradientCase> {};

// Only a linear gradient is refused, and only when the tag window is given and its property is 1;
// the solid brush, the values 0 and 2, and the missing window all draw. A refused fill leaves both
// the target and the mirror unpainted.
TEST_P(SurfaceGradientCheck, GradientFillsWaitForTheTagWindow) {
  const GradientCase& c = GetParam();
  testing::HostWindow window;
  window.SetProperty("jzjb", c.jzjb);
  MemoryDC target(32, 32);
  Picture mirror(32, 32);
  GdipGraphics graphics;
  ASSERT_TRUE(graphics.CreateFromHDC(target.dc, nullptr, {}, 0, 0, c.tagWindow ? window.Get() : nullptr));
  graphics.SetMirror(mirror.graphics.DrawingGraphics());

  GdipBrush brush;
  if (c.brush == BrushKind::Linear) {
    // A horizontal gradient across the whole 32-pixel width, from opaque red to opaque blue, tiled
    // beyond its ends.
    const win::GpPointF start{0, 0}, end{32, 0};
    win::GpLineGradient* made = nullptr;
    ASSERT_EQ(win::GdipCreateLineBrush(&start, &end, 0xFFFF0000, 0xFF0000FF, win::WrapModeTile, &made), win::Ok);
    brush.Attach(made);
  } else {
    win::GpSolidFill* made = nullptr;
    ASSERT_EQ(win::GdipCreateSolidFill(0xFF00FF00, &made), win::Ok);
    brush.Attach(made);
  }

  // ObjectBusy is set beforehand so that a refused fill can be seen to leave the status as it was.
  RecordStatus(win::ObjectBusy);
  EXPECT_EQ(graphics.FillRectangle(brush, 0, 0, 32, 32), c.drawn);
  EXPECT_EQ(LastStatus(), c.drawn ? win::Ok : win::ObjectBusy) << "a refused fill records nothing";
  EXPECT_EQ(target.At(16, 16) != 0, c.drawn);
  EXPECT_EQ(mirror.AlphaAt(16, 16) != 0, c.drawn);
  graphics.Release();
}

INSTANTIATE_TEST_SUITE_P(Fills, SurfaceGradientCheck,
                         ::testing::Values(GradientCase{"LinearRefused", true, 1, BrushKind::Linear, false},
                                           GradientCase{"SolidProceeds", true, 1, BrushKind::Solid, true},
                                           GradientCase{"LinearWithoutTheProperty", true, 0, BrushKind::Linear, true},
                                           GradientCase{"LinearWithAnotherValue", true, 2, BrushKind::Linear, true},
                                           GradientCase{"LinearWithoutATagWindow", false, 1, BrushKind::Linear, true}),
                         [](const ::testing::TestParamInfo<GradientCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace lumbrix
