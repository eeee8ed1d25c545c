/*
 * Fits an item's box to what it paints. MeasurePaintedBox draws into an off-screen surface and
 * returns the painted area in item-local twips, the form MoveItemBox takes to change points,
 * origin and size together. DevicePoints converts points for a given device and scale.
 */
#include "objects/items/ItemGeometry.h"

#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/items/BoardItem.h"

#include <algorithm>

CPointList DevicePoints(CDC* dc, double scale, const CPointList& twips) {
    CPointList device;
    for (int i = 0; i < twips.GetCount(); ++i) {
        const CPointEntry e = twips.GetEntry(i);
        const CPoint p = TwipsToPixelsPt(dc, scale, e.x, e.y);
        device.Add(p.x, p.y);
    }
    return device;
}

CRect MeasurePaintedBox(const CSize& size, int margin, const CPointList& points,
                        const std::function<void(CDC*, int)>& draw) {
    CReferenceDC ref;
    const int w = TwipsToPixels(&ref, 1.0, size.cx);
    const int h = TwipsToPixels(&ref, 1.0, size.cy);
    // For w = 100 and margin = 4 this is (139 / 32) * 32 = 128. The 64-bit sums keep huge sizes
    // from overflowing before the limit check.
    const long long cx = ((static_cast<long long>(w) + 2 * margin + 31) / 32) * 32;
    const long long cy = static_cast<long long>(h) + 2 * margin;
    CRect box;
    bool painted = false;
    if (cx > 0 && cy > 0 && cx * cy <= kMaxMeasurePixels) {
        CMemoryDC mem(&ref, static_cast<int>(cx), static_cast<int>(cy), 0xFFFFFF);
        draw(&mem, margin);
        painted = FindPaintedBox(mem, &box);
        if (painted) {
            // Taking off the margin puts the item's origin back at (0, 0), so parts painted left
            // of or above it come out negative.
            box.SetRect(PixelsToTwips(&ref, 1.0, box.left - margin),
                        PixelsToTwips(&ref, 1.0, box.top - margin),
                        PixelsToTwips(&ref, 1.0, box.right - margin),
                        PixelsToTwips(&ref, 1.0, box.bottom - margin));
        }
    }
    for (int i = 0; i < points.GetCount(); ++i) {
        const CPointEntry e = points.GetEntry(i);
        box.left = std::min(box.left, e.x);
        box.top = std::min(box.top, e.y);
        box.right = std::max(box.right, e.x);
        box.bottom = std::max(box.bottom, e.y);
    }
    return box;
}

void MoveItemBox(CBoardItem& item, CPointList& points, const CRect& box) {
    for (int i = 0; i < points.GetCount(); ++i) {
        int* p = points.GetPointPtr(i);
        p[0] -= box.left;
        p[1] -= box.top;
    }
    // The corner is in unturned item coordinates, so it is rotated before it moves the origin.
    // With no rotation and box.left = -30, points gain 30 and the origin moves by -30, so they
    // stay put on the page.
    CPoint shift;
    item.RotatePoint(&shift, box.left, box.top);
    item.Offset(shift.x, shift.y);
    item.SetSize(CSize(box.Width(), box.Height()));
}
