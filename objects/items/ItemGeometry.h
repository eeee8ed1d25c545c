// Geometry shared by the page items with points (shapes and text boxes): their points in
// device units, the measured box of what they paint, drawn unturned at their origin into a
// white off-screen surface, and moving their points into a new box while the item keeps its
// place on the page.
#pragma once

#include "objects/items/PointList.h"
#include "platform/Rect.h"

#include <functional>

class CBoardItem;
class CDC;

// Item-local twips to device units at the scale.
CPointList DevicePoints(CDC* dc, double scale, const CPointList& twips);

// Lets draw(surface, margin) paint the item with its origin at (margin, margin) pixels of a
// white surface of the item's size plus margin on every side (the width raised to a multiple
// of 32), and returns the box of the painted pixels in twips, widened to hold every point.
// When nothing is painted (or the surface would be too large to make) the box is (0, 0, 0, 0)
// widened to the points.
CRect MeasurePaintedBox(const CSize& size, int margin, const CPointList& points,
                        const std::function<void(CDC*, int)>& draw);

// Moves the points by -(box.left, box.top), moves the item's origin by that corner turned with
// the item's own rotation and gives the item the box's size.
void MoveItemBox(CBoardItem& item, CPointList& points, const CRect& box);
