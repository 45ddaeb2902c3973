/*
 * Turns two points into arrow angles and points, using the pinned constants below. ArrowDirection
 * builds an angle from the local arc-sine and arc-cosine. Both public shapes take the direction
 * from the tip back towards the start and step out from a point with Along.
 */
#include "graphics/ArrowGeometry.h"

#include <cmath>

namespace lumbrix {

namespace {

// The constants the arrow geometry has always used; the results are pinned
// to them.
constexpr double kHalfPi = 1.57079632675;
constexpr double kPi = 3.1415926535;
constexpr double kNear = 1e-7;
constexpr double kHeadLength = 10;
constexpr double kHeadHalfAngle = 30 * kPi / 180;

// Arc-sine as atan(v / sqrt(1 − v²)). The two ends are answered directly, since the square root
// nears zero there.
double ArcSine(double value) {
  if (std::abs(value - 1) < kNear) return kHalfPi;
  if (std::abs(value + 1) < kNear) return -kHalfPi;
  return std::atan(value / std::sqrt(1 - value * value));
}

double ArcCosine(double value) {
  if (std::abs(value - 1) < kNear) return 0;
  if (std::abs(value + 1) < kNear) return kPi;
  return kHalfPi - ArcSine(value);
}

// The point `length` away from `origin` at `angle`, computed in double and narrowed to float.
PointF Along(PointF origin, double angle, double length) {
  return {static_cast<float>(origin.x + length * std::cos(angle)),
          static_cast<float>(origin.y + length * std::sin(angle))};
}

}  // namespace

double ArrowDirection(PointF from, PointF to) {
  double dx = double(to.x) - from.x;
  double dy = double(to.y) - from.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length < kNear) {
    dx = dy = 0;
  } else {
    dx /= length;
    dy /= length;
  }
  // The arc-cosine gives 0 to π, and a negative y flips its sign. From (0,0) to (0,−5): dx 0 and
  // dy −1, so π/2 becomes −π/2.
  const double angle = ArcCosine(dx);
  return ArcSine(dy) < 0 ? -angle : angle;
}

std::array<PointF, 3> ArrowLineHead(PointF start, PointF tip) {
  // The offset is truncated, not the tip itself: start 2.7 and tip 6.5 give 2 + 3 = 5, where the
  // tip alone would give 6.
  const PointF head{std::trunc(start.x) + std::trunc(tip.x - start.x),
                    std::trunc(start.y) + std::trunc(tip.y - start.y)};
  const double back = ArrowDirection(tip, start);
  const auto rounded = [](PointF point) { return PointF{std::round(point.x), std::round(point.y)}; };
  // With start (0,0) and tip (20,0) the back direction is π, so the two points land at about (11,
  // 5) and (11, −5) after rounding.
  return {head, rounded(Along(head, back - kHeadHalfAngle, kHeadLength)),
          rounded(Along(head, back + kHeadHalfAngle, kHeadLength))};
}

ArrowFeathers ArrowFeathersOf(PointF start, PointF tip, double headAngle, double headLength, double backLength) {
  const double back = ArrowDirection(tip, start);
  const double spread = headAngle * kPi / 180;
  return {Along(tip, back + spread, headLength), Along(tip, back - spread, headLength), Along(tip, back, backLength)};
}

}  // namespace lumbrix
