/*
 * Turns an item's drawing and its points by one angle. Begin and End bracket the drawing; the
 * object holds a single saved state, so pairs must not nest on it. Rotate applies the world
 * transform's turn to a bare offset, and ToLocal undoes it.
 */
#include "objects/items/ItemRotation.h"

#include "platform/DC.h"

#include <cmath>

void CItemRotation::Begin(CDC* dc, double angle, int x, int y) {
    dc->GetWorldTransform(&m_saved);
    m_nSavedMode = dc->SetGraphicsMode(GM_ADVANCED);
    XFORM xf{};
    xf.eM11 = xf.eM22 = static_cast<float>(std::cos(angle));
    xf.eM12 = static_cast<float>(-std::sin(angle));
    xf.eM21 = static_cast<float>(std::sin(angle));
    xf.eDx = static_cast<float>(x);
    xf.eDy = static_cast<float>(y);
    dc->SetWorldTransform(&xf);
}

void CItemRotation::End(CDC* dc) {
    // The transform goes back before the mode: GDI takes SetWorldTransform only in the advanced
    // mode, and refuses to leave that mode while a transform other than the identity is set.
    dc->SetWorldTransform(&m_saved);
    dc->SetGraphicsMode(m_nSavedMode);
}

CPoint CItemRotation::Rotate(double angle, int x, int y) {
    // Unturned, as most items are: the same point without the trigonometry.
    if (angle == 0.0)
        return {x, y};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A quarter turn takes (10, 0) to (0, -10), up on the screen.
    return {static_cast<int>(x * c + y * s), static_cast<int>(y * c - x * s)};
}

CPoint CItemRotation::ToLocal(double angle, const CPoint& origin, int x, int y) {
    const double u = static_cast<double>(x) - origin.x;
    const double v = static_cast<double>(y) - origin.y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {static_cast<int>(u * c - v * s), static_cast<int>(v * c + u * s)};
}
