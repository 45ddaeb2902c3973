// Finding the guides of a skin picture and cutting it into nine pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "skin/NineGridSkin.h"
#include "skin/SkinSlices.h"
#include "tests/skin/SkinPictures.h"

namespace lumbrix {
namespace {

using testing::PngOf;
using testing::Values;

// A line length, the positions the predicate reports as guides, and the pair ScanGuides should
// return.
struct ScanCase {
  const char* name;
  std::int32_t length;
  std::vector<std::int32_t> guides;
  GuidePair expected;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class ScanGuidesTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanGuidesTest, FindsAndResolvesTheGuides) {
  const ScanCase& c = GetParam();
  // ScanGuides probes positions through the predicate and never reads pixels itself, so a list of
  // positions stands in for one row or column of a picture.
  const GuidePair found = ScanGuides(c.length, [&](std::int32_t position) {
    return std::find(c.guides.begin(), c.guides.end(), position) != c.guides.end();
  });
  EXPECT_EQ(found.first, c.expected.first);
  EXPECT_EQ(found.second, c.expected.second);
}

// With no usable guide the pair is (length, length), for example (13, 13). A single guide at or
// left of the middle serves as both guides, while one right of the middle is dropped.
INSTANTIATE_TEST_SUITE_P(Lines, ScanGuidesTest,
                         ::testing::Values(ScanCase{"TwoGuides", 13, {5, 7}, {5, 7}},
                                           ScanCase{"OneAtTheMiddleServesAsBoth", 13, {6}, {6, 6}},
                                           ScanCase{"OneLeftOfTheMiddleServesAsBoth", 13, {3}, {3, 3}},
                                           ScanCase{"OneRightOfTheMiddleIsIgnored", 13, {9}, {13, 13}},
                                           ScanCase{"NoGuides", 13, {}, {13, 13}},
                                           ScanCase{"ColumnZeroIsNeverScanned", 13, {0}, {13, 13}},
                                           ScanCase{"TwoOnTheLeftAreOrdered", 13, {2, 4}, {2, 4}},
                                           ScanCase{"TwoOnTheRightAreOrdered", 13, {8, 10}, {8, 10}},
                                           // Step 1 finds 6 and 7 and the scan ends: 5 is never seen.
                                           ScanCase{"TheScanEndsWhenBothAreFound", 13, {5, 6, 7}, {6, 7}},
                                           // Step 2: the left hit fills J, then the right hit (I taken) replaces J.
                                           ScanCase{"ASecondRightHitInOneStepGoesToJ", 13, {5, 7, 8}, {7, 8}},
                                           ScanCase{"AnEmptyLine", 0, {}, {0, 0}}),
                         [](const auto& each) { return std::string(each.param.name); });

// The cursors start at length / 2 = 6 and 7 and move one step outwards each round. Each round
// probes the left cursor and then the right cursor before checking, so 8 is probed even though 5
// already completed the pair. The result is ordered (5, 7).
TEST(ScanGuides, TheCursorsRunFromTheMiddleOutwardsLeftFirst) {
  std::vector<std::int32_t> probed;
  const GuidePair found = ScanGuides(13, [&](std::int32_t position) {
    probed.push_back(position);
    return position == 5 || position == 7;
  });
  // I = 7 in step 1 (right cursor), J = 5 in step 2 (left cursor), then stop.
  EXPECT_EQ(probed, (std::vector<std::int32_t>{6, 7, 5, 8}));
  EXPECT_EQ(found.first, 5);
  EXPECT_EQ(found.second, 7);
}

// Picture size, the column and row guide pairs, and the nine expected rects.
struct CutCase {
  const char* name;
  std::int32_t width, height;
  GuidePair columns, rows;
  std::array<std::array<float, 4>, 9> expected;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

class CutSlicesTest : public ::testing::TestWithParam<CutCase> {};

// From AllNinePieces, the table order is top-left, bottom-left, top-right, bottom-right, left
// middle, top middle, right middle, bottom middle and centre. With guides 3 and 5 in 9, corners
// are 3 - 1 = 2 wide, the middle starts at 3 + 1 = 4 and is 5 - 3 - 1 = 1 wide, and the right side
// starts at 6 and is 9 - 6 = 3 wide.
TEST_P(CutSlicesTest, GivesTheSliceTable) {
  const CutCase& c = GetParam();
  const SliceTable table = CutSlices(c.width, c.height, c.columns, c.rows);
  for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(Values(table[i]), c.expected[i]) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CutSlicesTest,
    ::testing::Values(
        // Corners stop one pixel short of the left guide; column 4 belongs to no piece.
        CutCase{"ThirteenWideVerticalGuidesOnly",
                13,
                5,
                {5, 7},
                {5, 5},
                {{{0, 0, 4, 5}, {}, {8, 0, 5, 5}, {}, {}, {6, 0, 1, 5}, {}, {}, {}}}},
        CutCase{"AllNinePieces",
                9,
                9,
                {3, 5},
                {3, 5},
                {{{0, 0, 2, 2},
                  {0, 6, 2, 3},
                  {6, 0, 3, 2},
                  {6, 6, 3, 3},
                  {0, 4, 2, 1},
                  {4, 0, 1, 2},
                  {6, 4, 3, 1},
                  {4, 6, 1, 3},
                  {4, 4, 1, 1}}}},
        CutCase{"SingleGuidesGiveFourCorners",
                9,
                9,
                {3, 3},
                {3, 3},
                {{{0, 0, 2, 2}, {0, 4, 2, 5}, {4, 0, 5, 2}, {4, 4, 5, 5}, {}, {}, {}, {}, {}}}},
        // Guides the scan never gives (N = H with M below it) put the left
        // edge at the origin, where it would repeat the corner: it is emptied.
        CutCase{"APieceAtTheOriginIsEmptied",
                9,
                9,
                {3, 5},
                {9, 5},
                {{{0, 0, 2, 9}, {}, {6, 0, 3, 9}, {}, {}, {4, 0, 1, 9}, {6, 0, 3, -5}, {}, {4, 0, 1, -5}}}},
        // Without vertical guides the bottom-right piece is one pixel less than nothing wide.
        CutCase{"HorizontalGuidesOnly",
                10,
                9,
                {10, 10},
                {3, 5},
                {{{0, 0, 10, 2}, {0, 6, 10, 3}, {}, {0, 6, -1, 3}, {0, 4, 10, 1}, {}, {}, {}, {}}}}),
    [](const auto& each) { return std::string(each.param.name); });

// DecodeState returns width | height << 16, and keeps the bytes and the slices CutSlices gives for
// guides (5, 7) and rows (5, 5). Only the top corners and the top middle have area.
TEST(DecodeState, CutsTheThirteenPixelPicture) {
  NineGridSkin skin;
  SkinStateRecord state;
  const SkinBytes bytes = testing::ThirteenWide();
  EXPECT_EQ(skin.DecodeState(bytes, state), 13 | 5 << 16);
  EXPECT_FALSE(state.noGuides);
  EXPECT_EQ(state.imageBytes, bytes);
  ASSERT_EQ(state.slices.size(), 9u);
  EXPECT_EQ(Values(state.slices[0]), (std::array<float, 4>{0, 0, 4, 5}));
  EXPECT_EQ(Values(state.slices[2]), (std::array<float, 4>{8, 0, 5, 5}));
  EXPECT_EQ(Values(state.slices[5]), (std::array<float, 4>{6, 0, 1, 5}));
  for (std::size_t i : {1u, 3u, 4u, 6u, 7u, 8u}) EXPECT_EQ(Values(state.slices[i]), (std::array<float, 4>{})) << i;
}

// Magenta with alpha 0xFE is not a guide. With no guides found, noGuides is set and all nine
// slices are zero rects.
TEST(DecodeState, OnlyOpaqueMagentaIsAGuide) {
  NineGridSkin skin;
  SkinStateRecord state;
  const SkinBytes almost =
      PngOf(13, 5, [](int x, int y) { return y == 1 && (x == 5 || x == 7) ? 0xFEFF00FFu : 0xFF202020u; });
  EXPECT_EQ(skin.DecodeState(almost, state), 13 | 5 << 16);
  EXPECT_TRUE(state.noGuides);
  EXPECT_EQ(Values(state.slices), Values(std::vector<RectF>(9)));
}

// Undecodable bytes return 0 but are still stored, and the slice list still has its nine entries.
TEST(DecodeState, BytesThatDoNotDecodeGiveNoSizeAndNoGuides) {
  NineGridSkin skin;
  SkinStateRecord state;
  const SkinBytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  EXPECT_EQ(skin.DecodeState(junk, state), 0);
  EXPECT_TRUE(state.noGuides);
  EXPECT_EQ(state.imageBytes, junk);
  EXPECT_EQ(state.slices.size(), 9u);
}

}  // namespace
}  // namespace lumbrix
