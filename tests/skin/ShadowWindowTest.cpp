// The shadow window: its class, its placement, resizing and destruction,
// and what the layered window shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skin/ShadowWindow.h"
#include "tests/skin/ShadowFixture.h"

namespace lumbrix {
namespace {

using testing::Shown;

// kS is the shadow width for every fixture window, so the shadow window is 264 x 224 around a 240
// x 200 owner.
constexpr int kS = 12;

class ShadowWindowTest : public testing::ShadowFixture {
 protected:
  // The nine-by-nine guide picture is loaded before the windows are made, so each case starts with
  // a loaded skin whose every pixel is opaque.
  void SetUp() override {
    ASSERT_EQ(opaque_.Load(testing::NineByNine()), 1);
    MakeWindows(240, 200, kS);
  }
};

// Both possible names are unregistered first, so the outcome does not depend on earlier cases. The
// first registration takes the base name, and the second takes the base name followed by
// ShadowWindowProc's address in decimal. A third fails and also empties its output string, which
// started as "left over".
TEST(ShadowClass, ASecondRegistrationTakesTheSuffixedName) {
  const std::string suffixed =
      std::string(kShadowClassName) + std::to_string(reinterpret_cast<std::uintptr_t>(&ShadowWindowProc));
  win::UnregisterClassA(kShadowClassName, nullptr);
  win::UnregisterClassA(suffixed.c_str(), nullptr);
  std::string first, second, third = "left over";
  const win::HICON icon = reinterpret_cast<win::HICON>(0x77);
  ASSERT_TRUE(RegisterShadowClass(kShadowClassName, ShadowWindowProc, icon, first));
  EXPECT_EQ(first, "FCckyy");
  ASSERT_TRUE(RegisterShadowClass(kShadowClassName, ShadowWindowProc, icon, second));
  EXPECT_EQ(second, suffixed);
  EXPECT_FALSE(RegisterShadowClass(kShadowClassName, ShadowWindowProc, icon, third));
  EXPECT_EQ(third, "");

  win::WNDCLASSEXA info{};
  ASSERT_TRUE(win::GetClassInfoExA(nullptr, first.c_str(), &info));
  EXPECT_EQ(info.style, win::CS_HREDRAW | win::CS_VREDRAW | win::CS_DBLCLKS);
  EXPECT_EQ(info.lpfnWndProc, &ShadowWindowProc);
  EXPECT_EQ(info.cbWndExtra, 0);
  EXPECT_EQ(info.hIcon, icon);
  EXPECT_NE(info.hCursor, nullptr);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(info.hbrBackground), 16);
}

// WM_CREATE moves the shadow to the owner's origin minus kS on both axes, keeps its size, and
// sends it to the bottom of the z-order. EnumWindows lists top-level windows from top to bottom,
// so the shadow must come last.
TEST_F(ShadowWindowTest, CreationPlacesItBehindTheOwnerAtTheShadowWidth) {
  SetProperties(0, opaque_.Address());
  win::ShowWindow(shadow_, win::SW_SHOWNA);
  ShadowWindowProc(shadow_, win::WM_CREATE, 0, 0);
  win::RECT placed{};
  win::GetWindowRect(shadow_, &placed);
  EXPECT_EQ(placed.left, kOwnerX - kS);
  EXPECT_EQ(placed.top, kOwnerY - kS);
  EXPECT_EQ(placed.right - placed.left, 240 + 2 * kS);  // the size is kept
  std::vector<win::HWND> order;
  win::EnumWindows(
      [](win::HWND window, win::LPARAM list) {
        reinterpret_cast<std::vector<win::HWND>*>(list)->push_back(window);
        return win::TRUE;
      },
      reinterpret_cast<win::LPARAM>(&order));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), shadow_) << "at the bottom of the z-order";
}

// With only the width property set, the window is placed as if the owner sat at the screen origin.
TEST_F(ShadowWindowTest, WithoutAnOwnerCreationMovesItToMinusTheShadowWidth) {
  win::SetPropA(shadow_, kShadowWidthProperty, reinterpret_cast<win::HANDLE>(std::intptr_t(kS)));
  ShadowWindowProc(shadow_, win::WM_CREATE, 0, 0);
  win::RECT placed{};
  win::GetWindowRect(shadow_, &placed);
  EXPECT_EQ(placed.left, -kS);
  EXPECT_EQ(placed.top, -kS);
}

// Each case gives a WM_SIZE client size and the target width and height it should produce.
struct SizeCase {
  int width, height;
  float targetWidth, targetHeight;
};

class ShadowResize : public ShadowWindowTest, public ::testing::WithParamInterface<SizeCase> {};

// WM_SIZE writes only state 0's target, as the size less 2 * kS, and state 1 stays zero. For
// example, 264 - 24 = 240 and 20 - 24 = -4.
TEST_P(ShadowResize, SetsTheSkinsTargetToTheNewSizeLessTwiceTheShadowWidth) {
  const SizeCase& c = GetParam();
  SetProperties(0, opaque_.Address());
  SendSize(c.width, c.height);
  EXPECT_EQ(testing::Values(opaque_.StateTargetSize(0)), (std::array<float, 4>{0, 0, c.targetWidth, c.targetHeight}));
  EXPECT_EQ(testing::Values(opaque_.StateTargetSize(1)), (std::array<float, 4>{}));
}

// 0xFFFF read as a signed 16-bit word is -1, so the width is -1 - 24 = -25, and the height is 30 -
// 24 = 6.
INSTANTIATE_TEST_SUITE_P(Sizes, ShadowResize,
                         ::testing::Values(SizeCase{264, 224, 240, 200}, SizeCase{20, 10, -4, -14},
                                           SizeCase{0xFFFF, 30, -25, 6}));  // the low word is signed

// The first SendSize draws and sets the target to 240 x 200. Once the skin is cleared, a resize
// neither rewrites that target nor repaints the window.
TEST_F(ShadowWindowTest, AnUnloadedSkinPaintsNothingAndKeepsWhatTheWindowShowed) {
  SetProperties(0, opaque_.Address());
  SendSize();
  const Shown before(shadow_);
  EXPECT_EQ(before.Alpha(0, 0), 255);
  opaque_.Clear();
  SendSize(100, 100);
  EXPECT_EQ(testing::Values(opaque_.StateTargetSize(0)), (std::array<float, 4>{0, 0, 240, 200}))
      << "an unloaded skin's target is left alone";
  EXPECT_EQ(Shown(shadow_).Pixels(), before.Pixels());
}

// None of the three addresses names a live skin: a destroyed one, a value never given out, and 0.
// So each resize leaves the earlier picture in place.
TEST_F(ShadowWindowTest, AStaleOrForeignSkinAddressDrawsNothing) {
  SetProperties(0, opaque_.Address());
  SendSize();
  const Shown before(shadow_);
  auto gone = std::make_unique<NineGridSkin>();
  ASSERT_EQ(gone->Load(testing::NineByNine()), 1);
  const SkinAddress stale = gone->Address();
  gone.reset();
  for (SkinAddress address : {stale, SkinAddress(0x1234), SkinAddress(0)}) {
    SetProperties(0, address);
    SendSize();
    EXPECT_EQ(Shown(shadow_).Pixels(), before.Pixels()) << address;
  }
}

// With corner size 0 the shadow ring is fully opaque and the owner's rectangle, from kS to kS +
// 240 by kS to kS + 200, is fully transparent.
TEST_F(ShadowWindowTest, TheOwnersClientAreaStaysFullyTransparent) {
  SetProperties(0, opaque_.Address());
  SendSize();
  const Shown shown(shadow_);
  ASSERT_EQ(shown.Width(), 240 + 2 * kS);
  ASSERT_EQ(shown.Height(), 200 + 2 * kS);
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) {
      const bool owner = x >= kS && y >= kS && x < kS + 240 && y < kS + 200;
      ASSERT_EQ(shown.Alpha(x, y), owner ? 0 : 255) << x << "," << y;
    }
}

struct CornerCase {
  int corner;
  bool squareCut;  // the owner's top-left client pixel is cut out
};

class ShadowCorner : public ShadowWindowTest, public ::testing::WithParamInterface<CornerCase> {};

// Zero or negative corner sizes cut a square, so the owner's top-left pixel is transparent.
// Positive sizes round the corner and leave that pixel opaque. kS + 120 is the middle of the
// 240-wide owner, and kS + 100 is its vertical middle.
TEST_P(ShadowCorner, CutsASquareOrRoundedOutline) {
  SetProperties(GetParam().corner, opaque_.Address());
  SendSize();
  const Shown shown(shadow_);
  EXPECT_EQ(shown.Alpha(kS, kS), GetParam().squareCut ? 0 : 255);
  EXPECT_EQ(shown.Alpha(kS + 120, kS), 0);  // the middle of the top edge is always cut
  EXPECT_EQ(shown.Alpha(kS + 120, kS + 100), 0);
}

INSTANTIATE_TEST_SUITE_P(Corners, ShadowCorner,
                         ::testing::Values(CornerCase{0, true}, CornerCase{-5, true}, CornerCase{8, false},
                                           CornerCase{250, false}));

// Corner sizes are capped at 100: 250 gives the same pixels as 100, and 60 gives different ones.
TEST_F(ShadowWindowTest, ACornerSizeAbove100CutsTheShapeOf100) {
  auto shownWith = [&](int corner) {
    SetProperties(corner, opaque_.Address());
    SendSize();
    return Shown(shadow_).Pixels();
  };
  const auto hundred = shownWith(100);
  EXPECT_EQ(shownWith(250), hundred);
  EXPECT_NE(shownWith(60), hundred);
}

// WM_DESTROY zeroes the skin and owner properties but leaves width and corner as they were.
TEST_F(ShadowWindowTest, DestroyZeroesTheSkinAndOwnerButKeepsWidthAndCorner) {
  SetProperties(8, opaque_.Address());
  ShadowWindowProc(shadow_, win::WM_DESTROY, 0, 0);
  EXPECT_EQ(Property(kShadowSkinProperty), 0);
  EXPECT_EQ(Property(kShadowOwnerProperty), 0);
  EXPECT_EQ(Property(kShadowWidthProperty), kS);
  EXPECT_EQ(Property(kShadowCornerProperty), 8);
}

// ReadShadowProperties on a null window gives every field as zero.
TEST(ShadowProperties, AMissingPropertyReadsZero) {
  const ShadowProperties none = ReadShadowProperties(nullptr);
  EXPECT_EQ(none.owner, nullptr);
  EXPECT_EQ(none.shadowWidth, 0);
  EXPECT_EQ(none.cornerSize, 0);
  EXPECT_EQ(none.skin, 0u);
}

}  // namespace
}  // namespace lumbrix
