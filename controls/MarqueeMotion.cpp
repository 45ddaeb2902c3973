#include "controls/MarqueeMotion.h"

namespace lumbrix::marquee {

namespace {

// B, L and M are the box's extent, the text's extent and the margin along
// the motion; a start is b·B + l·L + m·M.
struct Start {
  int b, l, m;
  int At(int extent, int length, int margin) const { return b * extent + l * length + m * margin; }
};

struct Rule {
  bool horizontal;
  int sign;          // -1 toward the left or top, +1 toward the right or bottom
  Start continuous;  // where the band starts
  Start single;      // where a lone text starts
};

// Upward, continuous: the band starts against the bottom, as downward does.
constexpr Rule kRules[] = {
    /* Leftward  */ {true, -1, {0, 0, 1}, {1, 0, -1}},
    /* Upward    */ {false, -1, {1, -1, -1}, {1, 0, -1}},
    /* Rightward */ {true, +1, {1, -1, -1}, {0, -1, 1}},
    /* Downward  */ {false, +1, {1, -1, -1}, {0, -1, 1}},
};

const Rule& RuleOf(int direction) { return kRules[ValidDirection(direction)]; }

// A rectangle seen along the motion's axis (a) and across it (c).
struct Span {
  int start, end;
};
Span Along(const Rule& rule, const win::RECT& r) {
  return rule.horizontal ? Span{r.left, r.right} : Span{r.top, r.bottom};
}
Span Across(const Rule& rule, const win::RECT& r) {
  return rule.horizontal ? Span{r.top, r.bottom} : Span{r.left, r.right};
}
win::RECT Compose(const Rule& rule, Span along, Span across) {
  return rule.horizontal ? win::RECT{along.start, across.start, along.end, across.end}
                         : win::RECT{across.start, along.start, across.end, along.end};
}
int ExtentAlong(const Rule& rule, const Box& box) { return rule.horizontal ? box.width : box.height; }
int ExtentAcross(const Rule& rule, const Box& box) { return rule.horizontal ? box.height : box.width; }

// Near edge, centre or far edge; halves truncate toward zero.
int Aligned(int alignment, int extent, int length, int margin) {
  switch (alignment) {
    case 0: return margin;
    case 1: return (extent - length) / 2;
    case 2: return extent - length - margin;
    default: return 0;
  }
}

}  // namespace

int ValidDirection(int direction) { return direction >= Leftward && direction <= Downward ? direction : Leftward; }

bool Horizontal(int direction) { return RuleOf(direction).horizontal; }

win::RECT MeasuringRect(int direction, Box box) {
  // Room past the layer, so a text wider (or taller) than it is measured whole.
  constexpr int kSlack = 1000;
  return Horizontal(direction) ? win::RECT{0, box.margin, box.width + kSlack, box.height - box.margin}
                               : win::RECT{box.margin, 0, box.width - box.margin, box.height + kSlack};
}

win::UINT MeasuringFlags(int direction) {
  return Horizontal(direction) ? 0u : win::UINT(win::DT_WORDBREAK | win::DT_EDITCONTROL);
}

win::RECT StartRect(int direction, bool continuous, Box box, int width, int height, bool singleLine, int alignment,
                    win::UINT& alignmentFlags) {
  const Rule& rule = RuleOf(direction);
  const int length = rule.horizontal ? width : height, thickness = rule.horizontal ? height : width;
  const Start& start = continuous ? rule.continuous : rule.single;
  const int along = start.At(ExtentAlong(rule, box), length, box.margin);
  if (rule.horizontal && singleLine) alignment = 1;
  const int across = Aligned(alignment, ExtentAcross(rule, box), thickness, box.margin);
  alignmentFlags = 0;
  if (!rule.horizontal && alignment == 1) alignmentFlags = win::DT_CENTER;
  if (!rule.horizontal && alignment == 2) alignmentFlags = win::DT_RIGHT;
  return Compose(rule, Span{along, along + length}, Span{across, across + thickness});
}

win::RECT Step(int direction, bool continuous, Box box, win::RECT rect) {
  const Rule& rule = RuleOf(direction);
  Span along = Along(rule, rect);
  const int length = along.end - along.start, extent = ExtentAlong(rule, box);
  along = Span{along.start + rule.sign * kStep, along.end + rule.sign * kStep};
  if (rule.sign < 0 && along.end < box.margin)
    along = continuous ? Span{along.end + kStep, along.end + kStep + length} : Span{extent, extent + length};
  if (rule.sign > 0 && along.start > extent - box.margin)
    along = continuous ? Span{along.start - kStep - length, along.start - kStep} : Span{-length, 0};
  return Compose(rule, along, Across(rule, rect));
}

std::vector<win::RECT> CopyRects(int direction, bool continuous, Box box, win::RECT first) {
  const Rule& rule = RuleOf(direction);
  const Span across = Across(rule, first);
  Span along = Along(rule, first);
  const int advance = -rule.sign * (along.end - along.start + kStep), extent = ExtentAlong(rule, box);
  std::vector<win::RECT> copies;
  do {
    copies.push_back(Compose(rule, along, across));
    along = Span{along.start + advance, along.end + advance};
  } while (continuous && (rule.sign < 0 ? along.start < extent : along.end > 0));
  return copies;
}

}  // namespace lumbrix::marquee
