// CItemRotation: an item turned about its origin by an angle (radians, counter-clockwise on
// screen): the world transform that draws it turned, and the mappings between the page and the
// item's own coordinates.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/Point.h"

class CDC;

class CItemRotation {
public:
    // Saves the context's world transform and graphics mode and selects the rotation by angle
    // about (x, y) in the advanced graphics mode.
    void Begin(CDC* dc, double angle, int x, int y);
    // Selects the saved transform and graphics mode again.
    void End(CDC* dc);

    // An item-local offset turned by the angle: (x cos a + y sin a, y cos a - x sin a).
    static CPoint Rotate(double angle, int x, int y);
    // A page point in the item's own coordinates.
    static CPoint ToLocal(double angle, const CPoint& origin, int x, int y);

private:
    XFORM m_saved{};
    int m_nSavedMode = 0;
};
