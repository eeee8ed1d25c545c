/*
 * Computes angles, distances and points for drawing in integer coordinates whose y grows downward.
 * Angles are in radians, counter-clockwise from the positive x axis, and LineAngle supplies them
 * to the functions that place points. Results are truncated toward zero.
 */
#include "objects/gdi/Geometry.h"

#include <cmath>
#include <cstdlib>

namespace {

// Corrects by one turn at most, so angles must lie between -kTwoPi and 2 * kTwoPi.
double Fold(double angle) {
    if (angle < 0)
        return angle + kTwoPi;
    if (angle > kTwoPi)
        return angle - kTwoPi;
    return angle;
}

int Truncate(double v) {
    return static_cast<int>(v);
}

} // namespace

double DirectionX(double angle) {
    const double a = Fold(angle);
    if (a < kHalfPi)
        return std::cos(a);
    if (a < kPi)
        return -std::cos(kPi - a);
    if (a < kThreeHalfPi)
        return -std::cos(a - kPi);
    return std::cos(kTwoPi - a);
}

// The sine is negated because y grows downward: kHalfPi gives -1, which is up.
double DirectionY(double angle) {
    const double a = Fold(angle);
    if (a < kHalfPi)
        return -std::sin(a);
    if (a < kPi)
        return -std::sin(kPi - a);
    if (a < kThreeHalfPi)
        return std::sin(a - kPi);
    return std::sin(kTwoPi - a);
}

int PointDistanceXY(int x1, int y1, int x2, int y2) {
    // The differences are taken in 64 bits, as subtracting two distant ints could overflow.
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    return Truncate(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

int PointDistance(int x1, int y1, int x2, int y2) {
    return PointDistanceXY(x1, y1, x2, y2);
}

// Axis-parallel lines return exact constants and avoid a division by zero; two equal points give
// kPi. From (0, 0) to (1, 1), down and right, the result is kTwoPi minus a quarter of kPi.
double LineAngle(int x1, int y1, int x2, int y2) {
    if (y1 == y2)
        return x1 < x2 ? 0 : kPi;
    if (x1 == x2)
        return y2 < y1 ? kHalfPi : kThreeHalfPi;
    const double a =
        std::atan(std::abs(static_cast<double>(y2) - y1) / std::abs(static_cast<double>(x2) - x1));
    const bool up = y2 < y1;
    const bool right = x2 > x1;
    if (up)
        return right ? a : kPi - a;
    return right ? kTwoPi - a : kPi + a;
}

double AngleBetween(int x1, int y1, int cx, int cy, int x2, int y2) {
    const double g = LineAngle(cx, cy, x1, y1);
    const double h = LineAngle(cx, cy, x2, y2);
    // The counter-clockwise sweep from the first point to the second: from kThreeHalfPi to 0 it is
    // kTwoPi - kThreeHalfPi = kHalfPi.
    return (h >= g ? h : h + kTwoPi) - g;
}

CPoint OffsetFromLineEnd(int x1, int y1, int x2, int y2, int along, int across) {
    const double g = LineAngle(x1, y1, x2, y2);
    if (g == 0)
        return {x2 + along, y2 + across};
    if (g == kPi)
        return {x2 - along, y2 - across};
    // The offset is added to the line's length as if the line lay flat, then turned by its angle
    // about the start. For (0, 0) to (0, 10) with along 5 and across 0, this gives (0, 15).
    const int h = PointDistanceXY(x1, y1, x2, y2);
    const int l = PointDistanceXY(0, 0, h + along, across);
    double b = LineAngle(0, 0, h + along, across) + g;
    if (b >= kTwoPi)
        b -= kTwoPi;
    else if (b < 0)
        b += kTwoPi;
    return {x1 + Truncate(l * DirectionX(b)), y1 + Truncate(l * DirectionY(b))};
}

// Returns the point on the ray from a to t that is as far from a as b is: a (0, 0), b (3, 4), t
// (10, 0) give (5, 0).
CPoint RotateToward(int ax, int ay, int bx, int by, int tx, int ty) {
    const double dx = static_cast<double>(ax) - bx;
    const double dy = static_cast<double>(ay) - by;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (ax == tx)
        return {tx, ty < ay ? ay - Truncate(d) : ay + Truncate(d)};
    const double a = LineAngle(ax, ay, tx, ty);
    return {ax + Truncate(d * std::cos(a)), ay - Truncate(d * std::sin(a))};
}

CPoint LineIntersection(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const bool vertical12 = x1 == x2;
    const bool vertical34 = x3 == x4;
    // Parallel lines return the first point, so callers cannot tell them from a real crossing
    // there. The lines are treated as endless.
    if (vertical12 && vertical34)
        return {x1, y1};
    // Line 3-4 as y = g x + h, line 1-2 as y = l x + m (when not vertical).
    const double g =
        vertical34 ? 0 : (static_cast<double>(y3) - y4) / (static_cast<double>(x3) - x4);
    const double h = y3 - g * x3;
    if (vertical12)
        return {x1, Truncate(h + g * x1)};
    const double l = (static_cast<double>(y1) - y2) / (static_cast<double>(x1) - x2);
    const double m = y1 - l * x1;
    if (vertical34)
        return {x3, Truncate(m + l * x3)};
    if (l == g)
        return {x1, y1};
    const int X = Truncate((h - m) / (l - g));
    // X is already truncated, so Y is taken from the flatter line, where that error is multiplied
    // by the smaller slope.
    const int Y = std::abs(g) > std::abs(l) ? Truncate(m + l * X) : Truncate(g * X + h);
    return {X, Y};
}
