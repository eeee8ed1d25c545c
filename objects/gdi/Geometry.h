// Plane geometry in screen coordinates. Angles are radians in [0, 6.2831852), counter-clockwise
// as if the y axis pointed up (screen y grows downward), with the seven-digit constants below.
#pragma once

#include "platform/Point.h"

constexpr double kPi = 3.1415926;
constexpr double kHalfPi = 1.5707963;
constexpr double kThreeHalfPi = 4.7123889;
constexpr double kTwoPi = 6.2831852;

// cos(angle), and -sin(angle) (the screen y component of the direction).
double DirectionX(double angle);
double DirectionY(double angle);
// trunc(sqrt(dx * dx + dy * dy)), squared in 64 bits so large coordinates cannot overflow.
int PointDistanceXY(int x1, int y1, int x2, int y2);
int PointDistance(int x1, int y1, int x2, int y2);
// Direction of point 2 seen from point 1; two equal points give kPi.
double LineAngle(int x1, int y1, int x2, int y2);
// Angle from the ray c->1 to the ray c->2, counter-clockwise.
double AngleBetween(int x1, int y1, int cx, int cy, int x2, int y2);
// The point at (along, across) from point 2 in the frame of the line 1->2; a positive across
// lies to the right of the direction of travel on screen.
CPoint OffsetFromLineEnd(int x1, int y1, int x2, int y2, int along, int across);
// The point at distance |AB| from A in the direction of T.
CPoint RotateToward(int ax, int ay, int bx, int by, int tx, int ty);
// Where line 1-2 crosses line 3-4, in floating point (vertical lines included). Parallel
// lines have no crossing: the result is then point 1.
CPoint LineIntersection(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
