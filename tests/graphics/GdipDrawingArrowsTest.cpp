// Arrows: the head of an arrow line pinned exactly, the feathered arrow's
// five lines, and the pixels both leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/ArrowGeometry.h"
#include "graphics/GdipBrush.h"
#include "graphics/GdipPen.h"
#include "tests/graphics/DrawingTarget.h"

namespace lumbrix {
namespace {

using testing::Referenced;
using testing::TestDrawing;

struct HeadCase {
  const char* name;
  PointF start, tip;
  std::array<PointF, 3> head;  // tip, then φ − 30°, then φ + 30°
};

std::ostream& operator<<(std::ostream& os, const HeadCase& c) { return os << c.name; }

// 10 units at 30° either side of the line back from the tip: 8.66… along
// it and 5 across, rounded to whole numbers.
const HeadCase kHeads[] = {
    {"Right", {0, 0}, {100, 0}, {{{100, 0}, {91, 5}, {91, -5}}}},
    {"Left", {100, 0}, {0, 0}, {{{0, 0}, {9, -5}, {9, 5}}}},
    {"Down", {50, 0}, {50, 100}, {{{50, 100}, {45, 91}, {55, 91}}}},
    {"Up", {50, 100}, {50, 0}, {{{50, 0}, {55, 9}, {45, 9}}}},
    // The start and the offset are each cut to whole numbers: 0 + 100.
    {"Fractions", {0.5f, 0.7f}, {100.9f, 0.7f}, {{{100, 0}, {91, 5}, {91, -5}}}},
    {"Diagonal", {0, 0}, {30, 40}, {{{30, 40}, {21, 36}, {29, 30}}}},
    // No direction: φ is π/2.
    {"Point", {5, 5}, {5, 5}, {{{5, 5}, {10, 14}, {0, 14}}}},
};

class ArrowHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ArrowHeadTest, IsPinnedToWholeNumbers) {
  const std::array<PointF, 3> head = ArrowLineHead(GetParam().start, GetParam().tip);
  for (std::size_t i = 0; i < head.size(); ++i) {
    EXPECT_EQ(head[i].x, GetParam().head[i].x) << "point " << i;
    EXPECT_EQ(head[i].y, GetParam().head[i].y) << "point " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Heads, ArrowHeadTest, ::testing::ValuesIn(kHeads),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ArrowDirectionTest, IsExactAtTheEndsOfTheArcFunctions) {
  EXPECT_DOUBLE_EQ(ArrowDirection({0, 0}, {1, 0}), 0);
  EXPECT_DOUBLE_EQ(ArrowDirection({0, 0}, {-1, 0}), 3.1415926535);
  EXPECT_DOUBLE_EQ(ArrowDirection({0, 0}, {0, 1}), 1.57079632675);
  EXPECT_DOUBLE_EQ(ArrowDirection({0, 0}, {0, -1}), -1.57079632675);
  EXPECT_NEAR(ArrowDirection({0, 0}, {-1, -1}), -3 * 3.1415926535 / 4, 1e-9);
  EXPECT_DOUBLE_EQ(ArrowDirection({2, 2}, {2, 2}), 1.57079632675);
}

class ArrowPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pen.Create(0xFFFF0000, 2, win::UnitPixel));
    ASSERT_TRUE(brush.CreateSolid(0xFF0000FF));
  }
  GdipPen pen;
  GdipColorBrush brush;
};

// A line from (5, 10) to (100, 10) in a target 110 wide: the head's back
// edge stands at x = 91 from y = 5 to 15.
TEST_F(ArrowPixelsTest, TheLineAndAnOutlinedHead) {
  TestDrawing target(110, 20);
  EXPECT_TRUE(target.DrawArrowLine(pen, {5, 10}, {100, 10}));
  EXPECT_EQ(target.calls, 2);
  ASSERT_EQ(target.hooked.size(), 1u);
  EXPECT_EQ(target.hooked[0].kind, HookKind::DrawLine);
  EXPECT_EQ(target.Pixel(50, 10), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(91, 7), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(94, 12), 0u);  // inside the head, not filled
  EXPECT_EQ(target.Pixel(50, 3), 0u);
}

TEST_F(ArrowPixelsTest, TheLineAndAFilledHead) {
  TestDrawing target(110, 20);
  EXPECT_TRUE(target.FillArrowLine(brush, pen, {5, 10}, {100, 10}));
  EXPECT_EQ(target.calls, 2);
  EXPECT_EQ(target.Pixel(50, 10), 0xFFFF0000u);
  EXPECT_EQ(target.Pixel(94, 12), 0xFF0000FFu);
  EXPECT_EQ(target.Pixel(89, 13), 0u);
}

TEST_F(ArrowPixelsTest, AFilledHeadAsksTheTargetFirst) {
  TestDrawing target(110, 20);
  target.fillsAllowed = false;
  EXPECT_FALSE(target.FillArrowLine(brush, pen, {5, 10}, {100, 10}));
  EXPECT_EQ(target.Pixel(50, 10), 0xFFFF0000u);  // the line is drawn
  EXPECT_EQ(target.Pixel(94, 12), 0u);
}

// From (0, 50) to (40, 50), barbs 10 long at 30°, back point 5 from the
// tip: shaft, barb to tip, tip to barb, barb to back, back to barb.
TEST(FeatheredArrowTest, DrawsFiveLinesWithATemporaryPen) {
  TestDrawing target;
  std::vector<std::array<float, 4>> lines;
  std::vector<std::intptr_t> pens;
  target.beforeHooked = [&](HookKind kind, const HookArguments& a) {
    EXPECT_EQ(kind, HookKind::DrawLine);
    pens.push_back(a[0]);
    lines.push_back(
        {Referenced<float>(a[1]), Referenced<float>(a[2]), Referenced<float>(a[3]), Referenced<float>(a[4])});
  };
  target.DrawArrow({0, 50}, {40, 50}, 30, 10, 5, 0xFF00FF00, 2);
  const float across = 10 * std::sqrt(3.0f) / 2;
  const std::array<float, 2> barb1{40 - across, 45}, barb2{40 - across, 55}, back{35, 50}, tip{40, 50};
  const std::vector<std::array<float, 4>> expected{{0, 50, back[0], back[1]},
                                                   {barb1[0], barb1[1], tip[0], tip[1]},
                                                   {tip[0], tip[1], barb2[0], barb2[1]},
                                                   {barb2[0], barb2[1], back[0], back[1]},
                                                   {back[0], back[1], barb1[0], barb1[1]}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(lines[i][j], expected[i][j], 1e-4) << "line " << i;
  EXPECT_EQ(std::count(pens.begin(), pens.end(), pens.front()), 5);
  EXPECT_EQ(target.Pixel(20, 50), 0xFF00FF00u);
  EXPECT_EQ(target.Pixel(36, 47), 0xFF00FF00u);  // on the barb from the back point
}

TEST(FeatheredArrowTest, WithoutADirectionTheArrowPointsUp) {
  const ArrowFeathers at = ArrowFeathersOf({5, 5}, {5, 5}, 90, 10, 4);
  EXPECT_NEAR(at.back.x, 5, 1e-5);
  EXPECT_NEAR(at.back.y, 9, 1e-5);
  EXPECT_NEAR(at.barb1.x, -5, 1e-5);
  EXPECT_NEAR(at.barb2.x, 15, 1e-5);
}

}  // namespace
}  // namespace lumbrix
