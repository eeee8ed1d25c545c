/*
 * Supplies fixed tables of alternating on and off run lengths in static storage, so a caller never
 * frees them. PS_DASH gives 18 on and 6 off, a period of 24 pixels.
 */
#include "platform/Raster.h"

namespace gdiraster {

const int* PenStylePattern(int style, int* count) {
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        *count = 2;
        return dash;
    case PS_DOT:
        *count = 2;
        return dot;
    case PS_DASHDOT:
        *count = 4;
        return dashDot;
    case PS_DASHDOTDOT:
        *count = 6;
        return dashDotDot;
    default:
        *count = 0;
        return nullptr;
    }
}

} // namespace gdiraster
