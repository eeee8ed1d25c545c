// Point records and the plane measures of the shape recognizer. Coordinates are device pixels;
// areas, lengths and angles are doubles.
#pragma once

struct CSketchPoint {
    int x = 0;
    int y = 0;
    double weight = 0.0; // room kept in the record; always 0 here

    bool operator==(const CSketchPoint& o) const { return x == o.x && y == o.y; }
};

double SketchDistance(const CSketchPoint& p, const CSketchPoint& q);
double TriangleArea(const CSketchPoint& a, const CSketchPoint& b, const CSketchPoint& c);
double QuadrilateralArea(const CSketchPoint& a, const CSketchPoint& b, const CSketchPoint& c,
                         const CSketchPoint& d);
// A cheap monotone stand-in for the direction's angle, from 0 up to just below 360.
double PseudoAngle(const CSketchPoint& pivot, const CSketchPoint& p);
bool IsLeftTurn(const CSketchPoint& p1, const CSketchPoint& p2, const CSketchPoint& p3);
// Signed angle from segment s to segment t, each given by its start and end.
double SegmentAngle(const CSketchPoint& s0, const CSketchPoint& s1, const CSketchPoint& t0,
                    const CSketchPoint& t1);
// The point of the line through a and b nearest to p, truncated to ints.
CSketchPoint PerpendicularFoot(const CSketchPoint& a, const CSketchPoint& b, const CSketchPoint& p);
