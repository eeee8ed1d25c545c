// CPoint: an integer point with GDI semantics.
#pragma once

#include "platform/Types.h"

class CSize;

// A pair of public coordinates starting at (0, 0); the compound operators change the point through
// Offset, while the binary ones return a new point.
class CPoint {
public:
    LONG x = 0;
    LONG y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(LONG px, LONG py) : x(px), y(py) {}

    void Offset(LONG dx, LONG dy) {
        x += dx;
        y += dy;
    }
    // Passes the coordinates by value, so adding a point to itself doubles both: (3, 4) becomes
    // (6, 8).
    void Offset(const CPoint& p) { Offset(p.x, p.y); }
    void SetPoint(LONG px, LONG py) {
        x = px;
        y = py;
    }

    constexpr bool operator==(const CPoint& o) const = default;
    CPoint& operator+=(const CPoint& o) {
        Offset(o);
        return *this;
    }
    CPoint& operator-=(const CPoint& o) {
        Offset(-o.x, -o.y);
        return *this;
    }
    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
};
