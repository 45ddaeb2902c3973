// What the render hook learns from the control registry: the entry a tag
// window names by "Fc_lbID", and the record the hook value picks in it.
#include "graphics/ControlRegistry.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/GdipGraphics.h"
#include "platform/kernel/CodePage.h"
#include "tests/graphics/SurfaceFixture.h"

namespace lumbrix {
namespace {

using testing::HostWindow;
using testing::MemoryDC;

// One parameter row. entryIndex is the number the host window's "Fc_lbID" property carries, and
// hookValue picks a record in that entry. values, textUtf8 and itemValue are what the hook block
// must then hold at places 9 to 12, 13 and 16.
struct RegistryCase {
  const char* name;
  std::intptr_t entryIndex;  // the window's "Fc_lbID"
  std::intptr_t hookValue;
  std::array<std::intptr_t, 4> values;
  const char* textUtf8;  // null: no record, place 13 is 0
  std::int32_t itemValue;
};

class ControlRegistrySelection : public ::testing::TestWithParam<RegistryCase> {
 protected:
  void SetUp() override {
    // Fills one entry, which gets number 1. It has a default record {1, 2, 3, 4} with value 99 and
    // two items with values 101 and 202. Hook values 1 and 2 pick those items; -1 gives the
    // default record's values and text but an item value of 0.
    AddControlEntry(
        {{{1, 2, 3, 4}, win::AnsiText("默认"), 99},
         {{{11, 12, 13, 14}, win::AnsiText("第一项"), 101}, {{21, -22, 23, 24}, win::AnsiText("第二项"), 202}}});
    hookDC_ = win::CreateCompatibleDC(nullptr);
  }
  void TearDown() override {
    // The registry outlives each test, and the second test expects it to start empty, so it must
    // be emptied here. The hook has usually emptied it already, so clearing twice must do no harm.
    ClearControlRegistry();
    win::DeleteDC(hookDC_);
  }
  win::HDC hookDC_ = nullptr;
};

TEST_P(ControlRegistrySelection, TheHookBlockCarriesTheSelectedRecord) {
  const RegistryCase& c = GetParam();
  HostWindow window;
  window.SetProperty("Fc_lbID", c.entryIndex);
  MemoryDC target(16, 16);
  GdipGraphics graphics;
  ASSERT_TRUE(graphics.CreateFromHDC(target.dc, nullptr, {}, 0, 0, window.Get()));

  HookBlock seen{};
  std::string text;
  // The hook copies every value it is given into seen, and seen is read up to place 16. It then
  // empties the registry before reading the text, so the text read afterwards must not point into
  // registry storage.
  const RenderHookRoutine look = [&](std::span<const std::intptr_t> values) -> std::intptr_t {
    std::copy(values.begin(), values.end(), seen.begin());
    // The text is a copy: it outlives a registry the hook empties.
    ClearControlRegistry();
    // Place 13 holds the address of the record's narrow text, or 0 when no record was picked.
    if (values[13] != 0) text = reinterpret_cast<const char*>(values[13]);
    return 0;
  };
  // The record is looked up through the window's property when the hook is set, so
  // GetRegistryItemValue already reports the item's value before anything is drawn.
  ASSERT_TRUE(graphics.SetRenderHook(look, c.hookValue, hookDC_, 1));
  EXPECT_EQ(graphics.GetRegistryItemValue(), c.itemValue);
  GdipColorBrush brush;
  ASSERT_TRUE(brush.CreateSolid(0xFF102030));
  // This fill is what calls the hook, with kind FillRectangle; place 0 carries the window's hook
  // value.
  EXPECT_TRUE(graphics.FillRectangle(brush, 0, 0, 8, 8));

  EXPECT_EQ(seen[0], HookValue(window.Get()));
  EXPECT_EQ(seen[15], static_cast<int>(HookKind::FillRectangle));
  // The record's four values, or zeros when nothing was picked.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[9 + i], c.values[i]) << "place " << 9 + i;
  if (c.textUtf8 != nullptr) {
    EXPECT_NE(seen[13], 0);
    EXPECT_EQ(text, win::AnsiText(c.textUtf8));
  } else {
    EXPECT_EQ(seen[13], 0);
  }
  EXPECT_EQ(seen[16], c.itemValue);
  graphics.Release();
}

// "ItemBeyondTheEntry" asks for item 3 of an entry that has two items, and
// "EntryBeyondTheRegistry" names entry 2 while only entry 1 exists. In both cases nothing is
// picked, which gives zeros, no text and item value 0.
INSTANTIATE_TEST_SUITE_P(Records, ControlRegistrySelection,
                         ::testing::Values(RegistryCase{"FirstItem", 1, 1, {11, 12, 13, 14}, "第一项", 101},
                                           RegistryCase{"SecondItem", 1, 2, {21, -22, 23, 24}, "第二项", 202},
                                           RegistryCase{"NegativeValueTakesTheDefault", 1, -1, {1, 2, 3, 4}, "默认", 0},
                                           RegistryCase{"ItemBeyondTheEntry", 1, 3, {0, 0, 0, 0}, nullptr, 0},
                                           RegistryCase{"NoProperty", 0, 1, {0, 0, 0, 0}, nullptr, 0},
                                           RegistryCase{"EntryBeyondTheRegistry", 2, 1, {0, 0, 0, 0}, nullptr, 0}),
                         [](const ::testing::TestParamInfo<RegistryCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(ControlRegistry, EntriesAreNumberedFromOneAndClearedTogether) {
  EXPECT_EQ(ControlRegistrySize(), 0u) << "empty unless a caller fills it";
  // AddControlEntry returns the new entry's number, counting from 1.
  EXPECT_EQ(AddControlEntry({}), 1u);
  EXPECT_EQ(AddControlEntry({}), 2u);
  HostWindow window;
  window.SetProperty("Fc_lbID", 2);
  // Entry 2 yields a record for value 0 even though it was added empty. A null window yields none.
  EXPECT_TRUE(SelectControlRecord(window.Get(), 0).has_value());
  EXPECT_FALSE(SelectControlRecord(nullptr, 0).has_value());
  ClearControlRegistry();
  EXPECT_EQ(ControlRegistrySize(), 0u);
  // The window still names entry 2, but after clearing no entry has that number.
  EXPECT_FALSE(SelectControlRecord(window.Get(), 0).has_value());
}

}  // namespace
}  // namespace lumbrix
