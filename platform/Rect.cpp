/*
 * Edge arithmetic for rectangles. The moving and growing methods change the edges in place without
 * checking their order, while IntersectRect and UnionRect compute a fresh result from two operands
 * before storing it, so *this may itself be an operand.
 */
#include "platform/Rect.h"

#include <algorithm>
#include <utility>

void CRect::NormalizeRect() {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

void CRect::InflateRect(LONG dx, LONG dy) {
    InflateRect(dx, dy, dx, dy);
}

void CRect::InflateRect(LONG l, LONG t, LONG r, LONG b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void CRect::OffsetRect(LONG dx, LONG dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

BOOL CRect::IntersectRect(const CRect& a, const CRect& b) {
    // The inner edges win: spans 0..10 and 6..20 give 6..10, while 0..5 and 5..9 give 5..5, which
    // counts as empty.
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    *this = r;
    return TRUE;
}

// GDI ignores empty rectangles in a union; the union of two empty ones is empty.
BOOL CRect::UnionRect(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty() && b.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    if (a.IsRectEmpty()) {
        *this = b;
        return TRUE;
    }
    if (b.IsRectEmpty()) {
        *this = a;
        return TRUE;
    }
    *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
    return TRUE;
}
