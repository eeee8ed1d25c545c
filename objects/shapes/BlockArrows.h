// The filled block arrows of the arrow gallery: single, double, triple and four-headed block
// arrows, bent arrows, striped and notched arrows, pentagon and chevron arrows and the arrow
// callouts. Each computes its outline from its points on every draw; twelve of them keep an
// adjust point (point 2) that sets the head length and the shaft width.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <memory>
#include <vector>

enum BlockArrowKind : WORD {
    SHAPE_BLOCK_ARROW_HORZ = 0x1305,
    SHAPE_BLOCK_ARROW_VERT = 0x1306,
    SHAPE_DOUBLE_BLOCK_ARROW_HORZ = 0x1307,
    SHAPE_DOUBLE_BLOCK_ARROW_VERT = 0x1308,
    SHAPE_TRIPLE_BLOCK_ARROW_HORZ = 0x1309,
    SHAPE_TRIPLE_BLOCK_ARROW_VERT = 0x130A,
    SHAPE_BENT_DOUBLE_ARROW = 0x130B,
    SHAPE_BENT_ARROW = 0x130C,
    SHAPE_STRIPED_ARROW_HORZ = 0x130D,
    SHAPE_STRIPED_ARROW_VERT = 0x130E,
    SHAPE_NOTCHED_ARROW_HORZ = 0x130F,
    SHAPE_NOTCHED_ARROW_VERT = 0x1310,
    SHAPE_PENTAGON_ARROW_HORZ = 0x1311,
    SHAPE_PENTAGON_ARROW_VERT = 0x1312,
    SHAPE_CHEVRON_HORZ = 0x1313,
    SHAPE_CHEVRON_VERT = 0x1314,
    SHAPE_ARROW_CALLOUT_HORZ = 0x1315,
    SHAPE_ARROW_CALLOUT_VERT = 0x1316,
    SHAPE_DOUBLE_ARROW_CALLOUT_HORZ = 0x1317,
    SHAPE_DOUBLE_ARROW_CALLOUT_VERT = 0x1318,
    SHAPE_QUAD_ARROW = 0x1319,
    SHAPE_QUAD_ARROW_CALLOUT = 0x131A,
};

// The block arrow kind of that code, or null.
std::unique_ptr<CShapeItem> CreateBlockArrowShape(WORD kind, CIkoDoc* document,
                                                  CBoardObject* parent);

// The polygons of a kind's outline from its points (two drag points, and the adjust point when
// there is one): one polygon, three for the striped arrows, none with fewer than two points.
std::vector<CPointVec> BlockArrowOutline(WORD kind, const CPointVec& points);
// Where a new shape's adjust point goes, and the range Normalize holds it in, for the kinds
// that have one; points 0 and 1 are the drag points.
bool HasBlockArrowAdjust(WORD kind);
CPoint BlockArrowAdjustDefault(WORD kind, const CPoint& p0, const CPoint& p1);
CPoint BlockArrowAdjustClamp(WORD kind, const CPoint& p0, const CPoint& p1, const CPoint& adjust);

class CBlockArrowShape : public CAutoShape {
public:
    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }
    BOOL HasSizeHandle() const override { return HasBlockArrowAdjust(m_nKind); }
    BOOL KeepsAspect() const override {
        return m_nKind == SHAPE_QUAD_ARROW || m_nKind == SHAPE_QUAD_ARROW_CALLOUT;
    }
    // The outline as closed filled polygons; the adjustable kinds scale it while their size
    // handle is dragged.
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    // The adjustable kinds add and hold their adjust point.
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;

protected:
    using CAutoShape::CAutoShape;
};

template <WORD Kind>
class CBlockArrowKind : public CBlockArrowShape {
public:
    CBlockArrowKind(CIkoDoc* document, CBoardObject* parent)
        : CBlockArrowShape(document, parent, Kind) {}
};

using CShapeBlockArrowHorz = CBlockArrowKind<SHAPE_BLOCK_ARROW_HORZ>;
using CShapeBlockArrowVert = CBlockArrowKind<SHAPE_BLOCK_ARROW_VERT>;
using CShapeDoubleBlockArrowHorz = CBlockArrowKind<SHAPE_DOUBLE_BLOCK_ARROW_HORZ>;
using CShapeDoubleBlockArrowVert = CBlockArrowKind<SHAPE_DOUBLE_BLOCK_ARROW_VERT>;
using CShapeTripleBlockArrowHorz = CBlockArrowKind<SHAPE_TRIPLE_BLOCK_ARROW_HORZ>;
using CShapeTripleBlockArrowVert = CBlockArrowKind<SHAPE_TRIPLE_BLOCK_ARROW_VERT>;
using CShapeBentDoubleArrow = CBlockArrowKind<SHAPE_BENT_DOUBLE_ARROW>;
using CShapeBentArrow = CBlockArrowKind<SHAPE_BENT_ARROW>;
using CShapeStripedArrowHorz = CBlockArrowKind<SHAPE_STRIPED_ARROW_HORZ>;
using CShapeStripedArrowVert = CBlockArrowKind<SHAPE_STRIPED_ARROW_VERT>;
using CShapeNotchedArrowHorz = CBlockArrowKind<SHAPE_NOTCHED_ARROW_HORZ>;
using CShapeNotchedArrowVert = CBlockArrowKind<SHAPE_NOTCHED_ARROW_VERT>;
using CShapePentagonArrowHorz = CBlockArrowKind<SHAPE_PENTAGON_ARROW_HORZ>;
using CShapePentagonArrowVert = CBlockArrowKind<SHAPE_PENTAGON_ARROW_VERT>;
using CShapeChevronHorz = CBlockArrowKind<SHAPE_CHEVRON_HORZ>;
using CShapeChevronVert = CBlockArrowKind<SHAPE_CHEVRON_VERT>;
using CShapeArrowCalloutHorz = CBlockArrowKind<SHAPE_ARROW_CALLOUT_HORZ>;
using CShapeArrowCalloutVert = CBlockArrowKind<SHAPE_ARROW_CALLOUT_VERT>;
using CShapeDoubleArrowCalloutHorz = CBlockArrowKind<SHAPE_DOUBLE_ARROW_CALLOUT_HORZ>;
using CShapeDoubleArrowCalloutVert = CBlockArrowKind<SHAPE_DOUBLE_ARROW_CALLOUT_VERT>;
using CShapeQuadArrow = CBlockArrowKind<SHAPE_QUAD_ARROW>;
using CShapeQuadArrowCallout = CBlockArrowKind<SHAPE_QUAD_ARROW_CALLOUT>;
