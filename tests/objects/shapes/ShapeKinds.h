// Every shape kind of the gallery with its family and its capabilities, and a maker that
// builds any kind (the creation-only ones too) ready to take creation points.
#pragma once

#include "PageFixture.h"

#include "objects/shapes/ShapeItem.h"

#include <memory>
#include <vector>

namespace vzxtest {

struct KindRow {
    WORD kind;
    const char* name;
    const char* family;
    bool stored; // reaches the factory; the others live only while they are created
    // CanFill, HasLineWidth, CanRotate, HasSizeHandle, IsTwoPointLine, KeepsAspect
    bool caps[6];
};

const std::vector<KindRow>& AllKinds();
// The kinds of one family, in table order.
std::vector<KindRow> KindsOf(const char* family);

// Any kind, with the constructor arguments its gallery entry uses: five corners for the
// polygons, burst variant 1, a pair of braces, and a small fixed outline for the outline kinds
// (so that their drawing does not depend on a font file).
std::unique_ptr<CShapeItem> MakeKind(TestDoc& doc, WORD kind);

// The creation points of a kind in pixels for a drag from a to b: the centre and a corner for
// polygons and stars, four clicks for the open-ended kinds, the two drag points otherwise.
CPointList CreationPoints(WORD kind, const CPoint& a, const CPoint& b);
// The kind made as a creation would make it, with a thin dark blue line and a light orange
// fill: points from CreationPoints, turned into item points by the kind's SetPointsFromInput
// (curves get their smooth flags).
std::unique_ptr<CShapeItem> CreateKind(TestDoc& doc, WORD kind, const CPoint& a, const CPoint& b);

} // namespace vzxtest
