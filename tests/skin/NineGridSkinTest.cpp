// The nine-grid skin's records: loading, updating, clearing, reading back,
// copying and naming by address.
#include <gtest/gtest.h>

#include <memory>

#include "skin/NineGridSkin.h"
#include "skin/SkinAddress.h"
#include "tests/skin/SkinPictures.h"

namespace lumbrix {
namespace {

using testing::PngOf;
using testing::Values;

using Rect4 = std::array<float, 4>;

// A w x h PNG of one opaque colour with no magenta guide pixels, so a decode gives its size with
// noGuides set, as state 2 shows in DecodesTheStatesThatAreGiven.
SkinBytes Plain(int w, int h) {
  return PngOf(w, h, [](int, int) { return 0xFF336699u; });
}

// With no options, Load sets SpareValue to 10 and BorderWidth to 3. Each of the four states
// reports the decoded 13 x 5 size, because states 1 to 3 are filled from state 0.
TEST(NineGridSkinLoad, UsesTheDefaultsAndTheDecodedSize) {
  NineGridSkin skin;
  EXPECT_FALSE(skin.IsLoaded());
  // Load returns 1 on success and 0 on failure. ASSERT ends the case there, so the reads below
  // never run on a skin that failed to load.
  ASSERT_EQ(skin.Load(testing::ThirteenWide()), 1);
  EXPECT_TRUE(skin.IsLoaded());
  EXPECT_EQ(skin.SpareValue(), 10);
  EXPECT_EQ(skin.BorderWidth(), 3);
  for (int state = 0; state < 4; ++state) {
    EXPECT_EQ(skin.StateSize(state).width, 13) << state;
    EXPECT_EQ(skin.StateSize(state).height, 5) << state;
  }
}

// Given option values are kept as they are, so a spare value of 0 is not replaced by the default
// 10.
TEST(NineGridSkinLoad, KeepsGivenValuesEvenZero) {
  NineGridSkin skin;
  SkinLoadOptions options;
  options.spareValue = 0;
  options.borderWidth = 7;
  ASSERT_EQ(skin.Load(Plain(4, 4), options), 1);
  EXPECT_EQ(skin.SpareValue(), 0);
  EXPECT_EQ(skin.BorderWidth(), 7);
}

TEST(NineGridSkinLoad, FailsAndStaysUnloadedWithoutAPicture) {
  const SkinBytes junk{1, 2, 3, 4};
  // Both inputs make Load return 0 and clear the flag that MarkLoaded(9, 9) set, and both drop the
  // 9. Empty bytes leave the border width at 0, while junk bytes get the default 3 before the
  // decode fails.
  for (const SkinBytes& bytes : {SkinBytes{}, junk}) {
    NineGridSkin skin;
    skin.MarkLoaded(9, 9);
    EXPECT_EQ(skin.Load(bytes), 0);
    EXPECT_FALSE(skin.IsLoaded());
    EXPECT_EQ(skin.BorderWidth(), bytes.empty() ? 0 : 3);
  }
}

TEST(NineGridSkinLoad, StatesWithoutAPictureGetIndependentCopiesOfStateZero) {
  NineGridSkin skin;
  ASSERT_EQ(skin.Load(testing::ThirteenWide()), 1);
  for (int state = 1; state < 4; ++state) {
    EXPECT_EQ(skin.State(state).imageBytes, skin.State(0).imageBytes);
    EXPECT_EQ(Values(skin.State(state).slices), Values(skin.State(0).slices));
  }
  skin.State(1).slices[0].width = 99;
  skin.State(2).imageBytes.clear();
  skin.StateTargetSize(3, RectF{1, 2, 3, 4});
  EXPECT_EQ(skin.State(0).slices[0].width, 4);
  EXPECT_FALSE(skin.State(0).imageBytes.empty());
  EXPECT_EQ(Values(skin.StateTargetSize(0)), (Rect4{}));
  EXPECT_EQ(skin.State(2).slices[0].width, 4);
}

// moreStates[i] feeds state i + 1. State 1, given nothing, copies state 0's 13 width. State 3's
// two bytes fail to decode and leave width 0 with noGuides set, rather than falling back to state
// 0.
TEST(NineGridSkinLoad, DecodesTheStatesThatAreGiven) {
  NineGridSkin skin;
  SkinLoadOptions options;
  options.moreStates[1] = Plain(6, 2);      // state 2
  options.moreStates[2] = SkinBytes{7, 7};  // state 3: does not decode
  ASSERT_EQ(skin.Load(testing::ThirteenWide(), options), 1);
  EXPECT_EQ(skin.StateSize(1).width, 13);
  EXPECT_EQ(skin.StateSize(2).width, 6);
  EXPECT_EQ(skin.StateSize(2).height, 2);
  EXPECT_TRUE(skin.State(2).noGuides);
  EXPECT_EQ(skin.StateSize(3).width, 0);
  EXPECT_TRUE(skin.State(3).noGuides);
}

TEST(NineGridSkinLoad, SetsTheStateSettingsInAllFourStates) {
  NineGridSkin skin;
  SkinLoadOptions options;
  // The settings fields, in order, are mode, spare rect, target rect, window and size callback
  // index. The loop below checks that each is written into all four states.
  options.settings = {kFrameMode, RectF{1, 2, 3, 4}, RectF{0, 0, 50, 40}, reinterpret_cast<win::HWND>(0x1234), 2};
  ASSERT_EQ(skin.Load(Plain(4, 4), options), 1);
  for (int state = 0; state < 4; ++state) {
    EXPECT_EQ(skin.State(state).mode, kFrameMode);
    EXPECT_EQ(Values(skin.StateSpareRect(state)), (Rect4{1, 2, 3, 4}));
    EXPECT_EQ(Values(skin.StateTargetSize(state)), (Rect4{0, 0, 50, 40}));
    EXPECT_EQ(skin.State(state).window, reinterpret_cast<win::HWND>(0x1234));
    EXPECT_EQ(skin.State(state).sizeCallbackIndex, 2);
  }
}

TEST(NineGridSkinRects, AnIndexOutsideZeroToThreeSetsNothingAndReadsStateZero) {
  NineGridSkin skin;
  skin.SetStateRects(RectF{1, 1, 1, 1}, RectF{0, 0, 10, 10});
  skin.StateTargetSize(2, RectF{0, 0, 20, 20});
  for (int index : {7, -1, 4}) {
    EXPECT_EQ(Values(skin.StateTargetSize(index, RectF{5, 5, 5, 5})), (Rect4{0, 0, 10, 10})) << index;
    EXPECT_EQ(Values(skin.StateSpareRect(index, RectF{6, 6, 6, 6})), (Rect4{1, 1, 1, 1})) << index;
  }
  for (int state : {0, 1, 3}) EXPECT_EQ(Values(skin.StateTargetSize(state)), (Rect4{0, 0, 10, 10})) << state;
  EXPECT_EQ(Values(skin.StateTargetSize(2)), (Rect4{0, 0, 20, 20}));
  EXPECT_EQ(skin.StateSize(7).width, 0);
}

// Update changes only the fields it is given: border width and mode keep their loaded values, and
// state 1 keeps its 13 width. A rect whose width is 0 or as small as 1e-8 is ignored. The second
// update shows that a width of -20 is accepted and written to every state, so the test is not for
// a positive width.
TEST(NineGridSkinUpdate, ReplacesOnlyWhatIsGiven) {
  NineGridSkin skin;
  SkinLoadOptions options;
  options.settings = {0, RectF{1, 1, 1, 1}, RectF{0, 0, 10, 10}, nullptr, 0};
  ASSERT_EQ(skin.Load(testing::ThirteenWide(), options), 1);
  SkinUpdate update;
  update.spareValue = 4;
  update.images[2] = Plain(8, 3);
  update.spareRect = RectF{9, 9, 0, 9};        // a zero width keeps the old one
  update.targetRect = RectF{0, 0, 1e-8f, 30};  // too small a width keeps the old one
  skin.Update(update);
  EXPECT_EQ(skin.BorderWidth(), 3);
  EXPECT_EQ(skin.SpareValue(), 4);
  EXPECT_EQ(skin.StateSize(2).width, 8);
  EXPECT_EQ(skin.StateSize(1).width, 13);
  EXPECT_EQ(skin.State(0).mode, 0);
  EXPECT_EQ(Values(skin.StateSpareRect(1)), (Rect4{1, 1, 1, 1}));
  EXPECT_EQ(Values(skin.StateTargetSize(1)), (Rect4{0, 0, 10, 10}));

  SkinUpdate second;
  second.mode = kFrameMode;
  second.sizeCallbackIndex = 3;
  second.targetRect = RectF{0, 0, -20, 30};
  skin.Update(second);
  for (int state = 0; state < 4; ++state) {
    EXPECT_EQ(skin.State(state).mode, kFrameMode);
    EXPECT_EQ(skin.State(state).sizeCallbackIndex, 3);
    EXPECT_EQ(Values(skin.StateTargetSize(state)), (Rect4{0, 0, -20, 30}));
  }
}

// Update decodes images even into a skin never loaded, giving state 0 its size of 5 while IsLoaded
// stays false.
TEST(NineGridSkinUpdate, DecodesIntoAnUnloadedSkinWithoutLoadingIt) {
  NineGridSkin skin;
  SkinUpdate update;
  update.images[0] = Plain(5, 5);
  skin.Update(update);
  EXPECT_FALSE(skin.IsLoaded());
  EXPECT_EQ(skin.StateSize(0).width, 5);
}

TEST(NineGridSkinSettings, ReadsTheImagesAndStateZero) {
  NineGridSkin skin;
  SkinLoadOptions options;
  options.moreStates[0] = Plain(2, 2);
  options.settings = {kFrameMode, RectF{1, 2, 3, 4}, RectF{0, 0, 5, 6}, nullptr, 8};
  options.borderWidth = 6;
  ASSERT_EQ(skin.Load(Plain(4, 4), options), 1);
  skin.StateSpareRect(1, RectF{7, 7, 7, 7});
  const SkinSettings settings = skin.GetSettings();
  EXPECT_EQ(settings.borderWidth, 6);
  EXPECT_EQ(settings.spareValue, 10);
  EXPECT_EQ(settings.images[0], skin.State(0).imageBytes);
  EXPECT_EQ(settings.images[1], *options.moreStates[0]);
  EXPECT_EQ(settings.mode, kFrameMode);
  EXPECT_EQ(settings.sizeCallbackIndex, 8);
  EXPECT_EQ(Values(settings.spareRect), (Rect4{1, 2, 3, 4}));
  EXPECT_EQ(Values(settings.targetRect), (Rect4{0, 0, 5, 6}));
}

// Clear resets everything Load and SetDestination set. Slices become an empty list, not nine zero
// rects, and noGuides goes back to false.
TEST(NineGridSkinClear, ReturnsToTheUnloadedState) {
  NineGridSkin skin;
  ASSERT_EQ(skin.Load(testing::ThirteenWide()), 1);
  skin.SetDestination(1, 2, 3, 4);
  skin.Clear();
  EXPECT_FALSE(skin.IsLoaded());
  EXPECT_EQ(skin.SpareValue(), 0);
  EXPECT_EQ(skin.BorderWidth(), 0);
  EXPECT_EQ(skin.Destination().width, 0);
  for (int state = 0; state < 4; ++state) {
    EXPECT_TRUE(skin.State(state).imageBytes.empty());
    EXPECT_TRUE(skin.State(state).slices.empty());
    EXPECT_FALSE(skin.State(state).noGuides);
    EXPECT_EQ(skin.StateSize(state).width, 0);
  }
}

TEST(NineGridSkinMarkLoaded, SetsTheFlagAndTheValuesGiven) {
  NineGridSkin skin;
  skin.MarkLoaded();
  EXPECT_TRUE(skin.IsLoaded());
  EXPECT_EQ(skin.BorderWidth(), 0);
  skin.MarkLoaded(5);
  EXPECT_EQ(skin.BorderWidth(), 5);
  EXPECT_EQ(skin.SpareValue(), 0);
  skin.MarkLoaded(std::nullopt, 12);
  EXPECT_EQ(skin.BorderWidth(), 5);
  EXPECT_EQ(skin.SpareValue(), 12);
}

// The copy constructor copies bytes, slices and text deeply. Slice 5 is ThirteenWide's one-pixel
// middle column between the guides, so the original still reads 1 after the copy's slice is
// changed to 50.
TEST(NineGridSkinCopy, CopiesEveryMemberDeeply) {
  NineGridSkin skin;
  ASSERT_EQ(skin.Load(testing::ThirteenWide()), 1);
  skin.Text("按钮");
  NineGridSkin copy(skin);
  EXPECT_TRUE(copy.IsLoaded());
  EXPECT_EQ(copy.Text(), "按钮");
  EXPECT_EQ(copy.State(0).imageBytes, skin.State(0).imageBytes);
  copy.State(0).slices[5].width = 50;
  copy.State(0).imageBytes.clear();
  copy.Text("other");
  EXPECT_EQ(skin.State(0).slices[5].width, 1);
  EXPECT_FALSE(skin.State(0).imageBytes.empty());
  EXPECT_EQ(skin.Text(), "按钮");

  // Assignment copies the content but not the address. An address names the object, so `assigned`
  // keeps the one it was given at construction.
  NineGridSkin assigned;
  const SkinAddress address = assigned.Address();
  assigned = skin;
  EXPECT_EQ(assigned.Address(), address);
  EXPECT_EQ(assigned.StateSize(0).width, 13);
}

// Each live skin can be found by its address, and a copy gets an address of its own. After
// destruction the address finds nothing, as do 0 and a value that was never given out.
TEST(SkinAddressTest, NamesOnlyLiveSkins) {
  auto skin = std::make_unique<NineGridSkin>();
  const SkinAddress address = skin->Address();
  EXPECT_EQ(FindSkin(address), skin.get());
  const NineGridSkin copy(*skin);
  EXPECT_NE(copy.Address(), address);
  skin.reset();
  EXPECT_EQ(FindSkin(address), nullptr);
  EXPECT_EQ(FindSkin(0), nullptr);
  EXPECT_EQ(FindSkin(0x1234), nullptr);
  // A new skin never takes the address of one that went.
  const NineGridSkin later;
  EXPECT_NE(later.Address(), address);
}

// Rebinding to a live address switches the reference and leaves the first skin registered.
// Rebinding to a stale address returns false and leaves Get returning null.
TEST(SkinAddressTest, RebindDenotesAnotherSkinWithoutReleasingTheFirst) {
  NineGridSkin first, second;
  SkinReference reference(first);
  EXPECT_EQ(reference.Get(), &first);
  EXPECT_TRUE(reference.Rebind(second.Address()));
  EXPECT_EQ(reference.Get(), &second);
  EXPECT_EQ(FindSkin(first.Address()), &first);
  auto gone = std::make_unique<NineGridSkin>();
  const SkinAddress stale = gone->Address();
  gone.reset();
  EXPECT_FALSE(reference.Rebind(stale));
  EXPECT_EQ(reference.Get(), nullptr);
}

}  // namespace
}  // namespace lumbrix
