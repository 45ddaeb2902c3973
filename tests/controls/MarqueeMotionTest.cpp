// The marquee's geometry, direction by direction, from its tables: where a
// text starts, how a tick moves and wraps it, and where the copies go.
#include "controls/MarqueeMotion.h"

#include <gtest/gtest.h>

#include <ostream>

namespace win {
// For readable failures.
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  // Lets gtest print a RECT in failure messages; argument-dependent lookup finds it because it
  // sits in namespace win beside RECT.
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace win

namespace lumbrix::marquee {
namespace {

// A layer of 300 x 100 and a text of 50 x 20 throughout.
constexpr int kW = 50, kH = 20;
// The layer is 300 wide and 100 high; the margin is the only value the cases vary.
Box BoxWithMargin(int margin) { return Box{300, 100, margin}; }

struct StartCase {
  int direction;
  bool continuous;
  int margin;
  // Expected rectangle of the 50 x 20 text.
  win::RECT start;
};

class Start : public ::testing::TestWithParam<StartCase> {};

TEST_P(Start, SingleLinesStartAtTheirDirectionsPlace) {
  const StartCase& c = GetParam();
  win::UINT flags = 0;
  // A single line (true) with alignment 0 must set no drawing flags.
  EXPECT_EQ(StartRect(c.direction, c.continuous, BoxWithMargin(c.margin), kW, kH, true, 0, flags), c.start);
  EXPECT_EQ(flags, 0u);
}

// Leftward continuous with margin 4 starts at x = 4; non-continuous starts at 300 - 4 = 296, at
// the inner edge; rightward continuous ends at 296, so its left is 246.
INSTANTIATE_TEST_SUITE_P(
    EveryDirection, Start,
    ::testing::Values(
        // Leftward and rightward single lines are centred across: y = (100 - 20) / 2.
        StartCase{Leftward, true, 0, {0, 40, 50, 60}}, StartCase{Leftward, true, 4, {4, 40, 54, 60}},
        StartCase{Leftward, false, 0, {300, 40, 350, 60}}, StartCase{Leftward, false, 4, {296, 40, 346, 60}},
        StartCase{Rightward, true, 0, {250, 40, 300, 60}}, StartCase{Rightward, true, 4, {246, 40, 296, 60}},
        StartCase{Rightward, false, 0, {-50, 40, 0, 60}}, StartCase{Rightward, false, 4, {-46, 40, 4, 60}},
        // Upward and downward text sits at the margin with alignment 0;
        // continuous upward starts against the bottom, as downward does.
        StartCase{Upward, true, 0, {0, 80, 50, 100}}, StartCase{Upward, true, 4, {4, 76, 54, 96}},
        StartCase{Upward, false, 0, {0, 100, 50, 120}}, StartCase{Upward, false, 4, {4, 96, 54, 116}},
        StartCase{Downward, true, 0, {0, 80, 50, 100}}, StartCase{Downward, true, 4, {4, 76, 54, 96}},
        StartCase{Downward, false, 0, {0, -20, 50, 0}}, StartCase{Downward, false, 4, {4, -16, 54, 4}}));

struct AlignmentCase {
  int direction;
  int alignment;
  int across;  // y for leftward and rightward, x for upward and downward
  win::UINT flags;
};

class Alignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(Alignment, PlacesSeveralLinesAcrossTheMotion) {
  const AlignmentCase& c = GetParam();
  // flags starts at 1234 so the test sees StartRect overwrite it rather than leave it.
  win::UINT flags = 1234;
  const win::RECT r = StartRect(c.direction, true, BoxWithMargin(4), kW, kH, false, c.alignment, flags);
  EXPECT_EQ(Horizontal(c.direction) ? r.top : r.left, c.across);
  EXPECT_EQ(flags, c.flags);
}

// With margin 4, alignment 1 centres, (100 - 20) / 2 = 40 down or (300 - 50) / 2 = 125 across, the
// margins cancelling; alignment 2 sits on the far margin, 100 - 4 - 20 = 76 or 300 - 4 - 50 = 246.
// Upward and downward text also gets DT_CENTER or DT_RIGHT; alignments outside 0 to 2 give 0 and
// no flags.
INSTANTIATE_TEST_SUITE_P(NearCentreFarAndOther, Alignment,
                         ::testing::Values(AlignmentCase{Leftward, 0, 4, 0}, AlignmentCase{Leftward, 1, 40, 0},
                                           AlignmentCase{Leftward, 2, 76, 0}, AlignmentCase{Rightward, 7, 0, 0},
                                           AlignmentCase{Upward, 0, 4, 0},
                                           AlignmentCase{Upward, 1, 125, win::DT_CENTER},
                                           AlignmentCase{Downward, 2, 246, win::DT_RIGHT},
                                           AlignmentCase{Downward, -1, 0, 0}));

struct StepCase {
  int direction;
  bool continuous;
  win::RECT before;
  win::RECT after;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, MoveFivePixelsAndWrapPastTheMarginLine) {
  const StepCase& c = GetParam();
  EXPECT_EQ(Step(c.direction, c.continuous, BoxWithMargin(4), c.before), c.after);
}

// With margin 4, a continuous text whose step would cross the margin line is replaced by the copy
// behind it: a leftward right edge of 8 would go to 3, so the copy at 8 + 5 = 13 steps to 8. A
// non-continuous text restarts outside the far edge instead.
INSTANTIATE_TEST_SUITE_P(
    EveryDirection, Steps,
    ::testing::Values(StepCase{Leftward, true, {10, 40, 60, 60}, {5, 40, 55, 60}},
                      StepCase{Leftward, true, {-42, 40, 8, 60}, {8, 40, 58, 60}},      // the next copy takes its place
                      StepCase{Leftward, false, {-42, 40, 8, 60}, {300, 40, 350, 60}},  // in again from the right
                      StepCase{Rightward, true, {10, 40, 60, 60}, {15, 40, 65, 60}},
                      StepCase{Rightward, true, {292, 40, 342, 60}, {242, 40, 292, 60}},
                      StepCase{Rightward, false, {292, 40, 342, 60}, {-50, 40, 0, 60}},
                      StepCase{Upward, true, {4, 50, 54, 70}, {4, 45, 54, 65}},
                      StepCase{Upward, true, {4, -12, 54, 8}, {4, 8, 54, 28}},
                      StepCase{Upward, false, {4, -12, 54, 8}, {4, 100, 54, 120}},
                      StepCase{Downward, true, {4, 50, 54, 70}, {4, 55, 54, 75}},
                      StepCase{Downward, true, {4, 92, 54, 112}, {4, 72, 54, 92}},
                      StepCase{Downward, false, {4, 92, 54, 112}, {4, -20, 54, 0}}));

struct CopiesCase {
  int direction;
  bool continuous;
  win::RECT first;
  std::size_t count;
  win::RECT last;
};

class Copies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(Copies, FollowFivePixelsApartWhileTheyCanShow) {
  const CopiesCase& c = GetParam();
  // Margin 0 here, so copies run to the layer's edges.
  const std::vector<win::RECT> copies = CopyRects(c.direction, c.continuous, BoxWithMargin(0), c.first);
  ASSERT_EQ(copies.size(), c.count);
  EXPECT_EQ(copies.front(), c.first);
  EXPECT_EQ(copies.back(), c.last);
}

// Copies stand one text length plus 5 apart, 55 across or 25 down: leftward from -30, -30 + 5 x 55
// = 245 is the last that starts before 300; downward from 80, 80 - 3 x 25 = 5 is the last whose
// bottom stays above 0. Non-continuous text has only its first rectangle.
INSTANTIATE_TEST_SUITE_P(EveryDirection, Copies,
                         ::testing::Values(CopiesCase{Leftward, true, {-30, 40, 20, 60}, 6, {245, 40, 295, 60}},
                                           CopiesCase{Leftward, false, {-30, 40, 20, 60}, 1, {-30, 40, 20, 60}},
                                           CopiesCase{Rightward, true, {250, 40, 300, 60}, 6, {-25, 40, 25, 60}},
                                           CopiesCase{Upward, true, {4, -10, 54, 10}, 5, {4, 90, 54, 110}},
                                           CopiesCase{Downward, true, {4, 80, 54, 100}, 4, {4, 5, 54, 25}},
                                           CopiesCase{Downward, false, {4, 80, 54, 100}, 1, {4, 80, 54, 100}}));

// Values 0 to 3 pass unchanged; anything below or above maps to Leftward.
TEST(Directions, OutsideTheFourAreLeftward) {
  for (int direction : {-1, 4, 7}) EXPECT_EQ(ValidDirection(direction), Leftward);
  for (int direction : {0, 1, 2, 3}) EXPECT_EQ(ValidDirection(direction), direction);
}

}  // namespace
}  // namespace lumbrix::marquee
