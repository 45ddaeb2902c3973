// The marquee's geometry as pure functions over a table of its four
// directions: where the text starts, how a tick moves it and where it
// wraps, and where the copies of a continuous band go.
#pragma once

#include <vector>

#include "platform/gdi/Gdi.h"

namespace lumbrix::marquee {

enum Direction : int { Leftward = 0, Upward = 1, Rightward = 2, Downward = 3 };
inline constexpr int kStep = 5;  // pixels a tick, and the gap between copies

// The layer the text moves on, and the inset that clips it.
struct Box {
  int width = 0;
  int height = 0;
  int margin = 0;
};

// Directions outside 0 to 3 are stored as 0.
int ValidDirection(int direction);
bool Horizontal(int direction);

// The rectangle the text is measured in, and the DrawText format bits the
// direction adds (word breaks for upward and downward text).
win::RECT MeasuringRect(int direction, Box box);
win::UINT MeasuringFlags(int direction);

// Where the first copy of a text of `width` x `height` starts. `singleLine`
// centres a leftward or rightward text across; otherwise the alignment
// across the motion (0 near edge, 1 centre, 2 far edge; others 0) places
// it. `alignmentFlags` receives DT_CENTER or DT_RIGHT for upward and
// downward text.
win::RECT StartRect(int direction, bool continuous, Box box, int width, int height, bool singleLine, int alignment,
                    win::UINT& alignmentFlags);

// The rectangle after one tick: moved by kStep, and replaced once it has
// passed the wrap line (by the following copy with `continuous`, else at
// the opposite edge).
win::RECT Step(int direction, bool continuous, Box box, win::RECT rect);

// The rectangles of the copies to draw on a layer of the box's size: the
// first, and with `continuous` the next ones, kStep apart, while they can
// still show.
std::vector<win::RECT> CopyRects(int direction, bool continuous, Box box, win::RECT first);

}  // namespace lumbrix::marquee
