// CSize: an integer extent.
#pragma once

#include "platform/Types.h"

class CSize {
public:
    LONG cx = 0;
    LONG cy = 0;

    constexpr CSize() = default;
    constexpr CSize(LONG w, LONG h) : cx(w), cy(h) {}

    constexpr bool operator==(const CSize& o) const = default;
    // Sums and differences treat each axis alone and may turn negative: (3, 5) minus (4, 1) gives
    // (-1, 4).
    constexpr CSize operator+(const CSize& o) const { return {cx + o.cx, cy + o.cy}; }
    constexpr CSize operator-(const CSize& o) const { return {cx - o.cx, cy - o.cy}; }
};
