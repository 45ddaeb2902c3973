// The thirteen hooked calls: each is handed to the target once with its
// kind and its five values in their places, and a hook that runs first may
// change what the values point to before the drawing reads them. The
// integer twins and the other calls are not hooked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/GdipBitmap.h"
#include "graphics/GdipBrush.h"
#include "graphics/GdipFont.h"
#include "graphics/GdipPath.h"
#include "graphics/GdipPen.h"
#include "tests/graphics/DrawingTarget.h"
#include "tests/graphics/Pictures.h"

namespace lumbrix {
namespace {

using testing::Referenced;
using testing::TestDrawing;

// One colour for every tool, so a moved drawing is found by testing a single pixel against it.
constexpr win::ARGB kInk = 0xFFFF0000;

// What the hooked calls draw with, made once.
struct Tools {
  // Makes an 8 x 8 picture of solid ink, a path holding the 10 x 10 square at (10, 10), and a
  // 16-pixel sans-serif font.
  Tools() {
    pen.Create(kInk, 3, win::UnitPixel);
    brush.CreateSolid(kInk);
    testing::Paint(picture, 8, 8, [](int, int) { return kInk; });
    path.Create();
    path.AddRectangle(10, 10, 10, 10);
    family.CreateGeneric(GdipFontFamily::SansSerif);
    font.Create(family, 16, FontRegular, win::UnitPixel);
  }
  GdipPen pen;
  GdipColorBrush brush;
  GdipBitmap picture;
  GdipPath path;
  GdipFontFamily family;
  GdipFont font;
};
// Built on first use and shared by every case, so the handles a hook compares are the ones the
// drawing call passed.
Tools& The() {
  static Tools tools;
  return tools;
}
// The picture's handle in the integer form that hook values take.
std::intptr_t PictureHandle() { return HookValue(The().picture.GetHandle()); }

struct HookCase {
  const char* name;
  std::function<bool(TestDrawing&)> draw;
  HookKind kind;
  // Checks the five values and moves the drawing where it can.
  std::function<void(const HookArguments&)> hook;
  // A first coordinate below zero skips that pixel check.
  std::array<int, 2> movedTo;  // a pixel inked only after the move
  std::array<int, 2> movedFrom;
};

std::ostream& operator<<(std::ostream& os, const HookCase& c) { return os << c.name; }

const HookCase kHookCases[] = {
    {"DrawStringW",
     [](TestDrawing& d) {
       return d.DrawStringW(u"MM", The().font, The().brush, {0, 0, 60, 20});
     },
     HookKind::DrawStringW,
     [](const HookArguments& a) {
       EXPECT_EQ(std::u16string(Referenced<const win::WCHAR*>(a[1])), u"MM");
       EXPECT_EQ(a[2], HookValue(The().brush.Brush()));
       EXPECT_EQ(a[3], HookValue(The().font.Font()));
       EXPECT_EQ(a[4], 0);
       // a[0] points at the layout rectangle; this case moves it to y 40 but checks no pixels.
       Referenced<win::GpRectF>(a[0]).Y = 40;
     },
     {-1, -1},
     {-1, -1}},
    {"DrawRectangle",
     [](TestDrawing& d) { return d.DrawRectangle(The().pen, 10, 10, 10, 10); },
     HookKind::DrawRectangle,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], HookValue(The().pen.Pen()));
       EXPECT_FLOAT_EQ(Referenced<float>(a[1]), 10);
       EXPECT_FLOAT_EQ(Referenced<float>(a[4]), 10);
       // a[1] to a[4] point at x, y, width and height; moving x to 40 puts the 3-pixel left edge
       // through (40, 15) and leaves (10, 15) clear.
       Referenced<float>(a[1]) = 40;
     },
     {40, 15},
     {10, 15}},
    {"FillRectangle",
     [](TestDrawing& d) { return d.FillRectangle(The().brush, 10, 10, 10, 10); },
     HookKind::FillRectangle,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], HookValue(The().brush.Brush()));
       EXPECT_FLOAT_EQ(Referenced<float>(a[3]), 10);
       // a[2] is y, so the fill moves to rows 40 to 49 and (15, 45) is inked instead of (15, 15).
       Referenced<float>(a[2]) = 40;
     },
     {15, 45},
     {15, 15}},
    {"DrawImage",
     [](TestDrawing& d) { return d.DrawImage(The().picture, 10, 10); },
     HookKind::DrawImage,
     [](const HookArguments& a) {
       auto& destination = Referenced<win::GpRectF>(a[0]);
       EXPECT_FLOAT_EQ(destination.Width, 8);
       EXPECT_EQ(a[1], PictureHandle());
       EXPECT_EQ(a[2], win::UnitPixel);
       EXPECT_EQ(a[3], 0);
       EXPECT_EQ(a[4], 0);
       // The 8 x 8 picture drawn from x 10 covers (11, 11); moved to x 40 it covers (41, 11)
       // instead.
       destination.X = 40;
     },
     {41, 11},
     {11, 11}},
    {"DrawImageScaled",
     [](TestDrawing& d) { return d.DrawImageScaled(The().picture, 10, 10, 4.0f, 4.0f); },
     HookKind::DrawImageScaled,
     [](const HookArguments& a) {
       auto& destination = Referenced<win::GpRectF>(a[0]);
       EXPECT_FLOAT_EQ(destination.Height, 4);
       EXPECT_EQ(a[1], PictureHandle());
       // Widening the 4-pixel destination to 30 stretches the picture over x 10 to 39, so (35, 11)
       // is inked only after the change.
       destination.Width = 30;
     },
     {35, 11},
     {-1, -1}},
    {"DrawPath",
     [](TestDrawing& d) { return d.DrawPath(The().pen, The().path); },
     HookKind::DrawPath,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], HookValue(The().path.Path()));
       EXPECT_EQ(a[1], HookValue(The().pen.Pen()));
       // A path call passes two handles and nothing else, so the three spare values are zero.
       EXPECT_EQ(a[2] | a[3] | a[4], 0);
     },
     {-1, -1},
     {-1, -1}},
    {"FillPath",
     [](TestDrawing& d) { return d.FillPath(The().brush, The().path); },
     HookKind::FillPath,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], HookValue(The().path.Path()));
       EXPECT_EQ(a[1], HookValue(The().brush.Brush()));
       EXPECT_EQ(a[2] | a[3] | a[4], 0);
     },
     {-1, -1},
     {-1, -1}},
    {"DrawLine",
     [](TestDrawing& d) { return d.DrawLine(The().pen, 10, 10, 50, 10); },
     HookKind::DrawLine,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], HookValue(The().pen.Pen()));
       EXPECT_FLOAT_EQ(Referenced<float>(a[3]), 50);
       // Both y values, a[2] and a[4], move to 40, so the horizontal line leaves row 10 for row
       // 40.
       Referenced<float>(a[2]) = Referenced<float>(a[4]) = 40;
     },
     {30, 40},
     {30, 10}},
    {"DrawImageRectRect",
     [](TestDrawing& d) {
       return d.DrawImageRectRect(The().picture, {10, 10, 8, 8}, {0, 0, 8, 8});
     },
     HookKind::DrawImageRectRect,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], PictureHandle());
       EXPECT_FLOAT_EQ(Referenced<win::GpRectF>(a[2]).Width, 8);
       EXPECT_EQ(a[3], win::UnitPixel);
       EXPECT_EQ(a[4], 0);
       // a[1] is the destination and a[2] the source rectangle; only the destination moves, to y
       // 40.
       Referenced<win::GpRectF>(a[1]).Y = 40;
     },
     {11, 41},
     {11, 11}},
    {"DrawImageRectRectI",
     [](TestDrawing& d) {
       return d.DrawImageRectRectI(The().picture, {10, 10, 8, 8}, {0, 0, 8, 8});
     },
     HookKind::DrawImageRectRectI,
     [](const HookArguments& a) {
       EXPECT_EQ(a[0], PictureHandle());
       EXPECT_EQ(Referenced<win::GpRect>(a[2]).Height, 8);
       // The integer form points at GpRect values rather than GpRectF.
       Referenced<win::GpRect>(a[1]).X = 40;
     },
     {41, 11},
     {11, 11}},
};

class HookedCallTest : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookedCallTest, ShowsItsValuesAndDrawsWhatTheHookLeft) {
  const HookCase& c = GetParam();
  TestDrawing target;
  // The hook runs before the drawing reads its values, so whatever it writes through the pointers
  // is what gets drawn.
  target.beforeHooked = [&](HookKind, const HookArguments& a) { c.hook(a); };
  EXPECT_TRUE(c.draw(target));
  ASSERT_EQ(target.hooked.size(), 1u);
  EXPECT_EQ(target.hooked[0].kind, c.kind);
  // calls counts every drawing call and hooked only the hooked ones; each case makes exactly one
  // of each.
  EXPECT_EQ(target.calls, 1);
  if (c.movedTo[0] >= 0) {
    EXPECT_EQ(target.Pixel(c.movedTo[0], c.movedTo[1]), kInk);
  }
  if (c.movedFrom[0] >= 0) {
    EXPECT_EQ(target.Pixel(c.movedFrom[0], c.movedFrom[1]), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HookedCallTest, ::testing::ValuesIn(kHookCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Calls outside the thirteen reach the target as plain calls.
TEST(UnhookedCallTest, TwinsAndOtherCallsAreNotHooked) {
  // Five integer twins of hooked calls, plus three calls outside the hooked set.
  const std::function<bool(TestDrawing&)> calls[] = {
      [](TestDrawing& d) { return d.DrawLineI(The().pen, 1, 1, 5, 5); },
      [](TestDrawing& d) { return d.DrawRectangleI(The().pen, 1, 1, 5, 5); },
      [](TestDrawing& d) { return d.FillRectangleI(The().brush, 1, 1, 5, 5); },
      [](TestDrawing& d) { return d.DrawImageI(The().picture, 1, 1); },
      [](TestDrawing& d) { return d.DrawImageScaledI(The().picture, 1, 1, 4, 4); },
      [](TestDrawing& d) { return d.DrawImageRect(The().picture, 1, 1, 4, 4); },
      [](TestDrawing& d) { return d.FillEllipse(The().brush, 1, 1, 4, 4); },
      [](TestDrawing& d) { return d.DrawPoint(The().pen, 1, 1); },
  };
  for (const auto& call : calls) {
    // A fresh target per call, so its counts start from zero.
    TestDrawing target;
    EXPECT_TRUE(call(target));
    EXPECT_EQ(target.calls, 1);
    EXPECT_TRUE(target.hooked.empty());
  }
}

}  // namespace
}  // namespace lumbrix
