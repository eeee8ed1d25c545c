// The line and curved arrows of the arrow gallery: two reaction (equilibrium) arrows of
// half-barbed parallel lines, two filled thin arrows along a dragged line, four curved band
// arrows built from elliptic arcs that follow the direction of the drag, and two three-segment
// connectors with arrowheads.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <memory>
#include <utility>

enum LineArrowKind : WORD {
    SHAPE_EQUILIBRIUM_ARROW = 0x1301,
    SHAPE_EQUILIBRIUM_ARROW2 = 0x1302,
    SHAPE_FILLED_ARROW_LINE = 0x1303,
    SHAPE_FILLED_DOUBLE_ARROW_LINE = 0x1304,
    SHAPE_CURVED_ARROW_HORZ = 0x131B,
    SHAPE_UTURN_ARROW = 0x131C,
    SHAPE_CURVED_ARROW_VERT = 0x131D,
    SHAPE_CURVED_ARROW_BACK = 0x131E,
    SHAPE_ELBOW_ARROW_HORZ = 0x131F,
    SHAPE_ELBOW_ARROW_VERT = 0x1320,
};

// The line or curved arrow kind of that code, or null.
std::unique_ptr<CShapeItem> CreateLineArrowShape(WORD kind, CIkoDoc* document,
                                                 CBoardObject* parent);

// The two barbed lines of an equilibrium arrow from p0 to p1, for a pen d pixels wide.
std::pair<CPointVec, CPointVec> EquilibriumPolylines(WORD kind, const CPoint& p0, const CPoint& p1,
                                                     int d);
// The outline of a filled thin arrow from p0 to p1 with unit g (3/96 inch in pixels).
CPointVec FilledArrowOutline(WORD kind, const CPoint& p0, const CPoint& p1, int g);
// The three segments of a connector.
CPointVec ElbowPolyline(WORD kind, const CPoint& p0, const CPoint& p1);

class CLineArrowShape : public CAutoShape {
public:
    BOOL CanFill() const override;
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return !IsTwoPointLine(); }
    BOOL IsTwoPointLine() const override { return m_nKind <= SHAPE_FILLED_DOUBLE_ARROW_LINE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

protected:
    // The connectors start without a head and end with an arrow.
    CLineArrowShape(CIkoDoc* document, CBoardObject* parent, WORD kind);

private:
    void DrawEquilibrium(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1, WORD ls,
                         COLORREF lc);
    void DrawFilledArrow(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1, WORD ls,
                         COLORREF lc, WORD fc, COLORREF fcol);
    void DrawCurvedBand(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1, WORD ls,
                        COLORREF lc, WORD fc, COLORREF fcol);
    void DrawElbow(CDC* dc, double zoom, const CPoint& p0, const CPoint& p1, WORD ls, COLORREF lc);
};

template <WORD Kind>
class CLineArrowKind : public CLineArrowShape {
public:
    CLineArrowKind(CIkoDoc* document, CBoardObject* parent)
        : CLineArrowShape(document, parent, Kind) {}
};

using CShapeEquilibriumArrow = CLineArrowKind<SHAPE_EQUILIBRIUM_ARROW>;
using CShapeEquilibriumArrow2 = CLineArrowKind<SHAPE_EQUILIBRIUM_ARROW2>;
using CShapeFilledArrowLine = CLineArrowKind<SHAPE_FILLED_ARROW_LINE>;
using CShapeFilledDoubleArrowLine = CLineArrowKind<SHAPE_FILLED_DOUBLE_ARROW_LINE>;
using CShapeCurvedArrowHorz = CLineArrowKind<SHAPE_CURVED_ARROW_HORZ>;
using CShapeUTurnArrow = CLineArrowKind<SHAPE_UTURN_ARROW>;
using CShapeCurvedArrowVert = CLineArrowKind<SHAPE_CURVED_ARROW_VERT>;
using CShapeCurvedArrowBack = CLineArrowKind<SHAPE_CURVED_ARROW_BACK>;
using CShapeElbowArrowHorz = CLineArrowKind<SHAPE_ELBOW_ARROW_HORZ>;
using CShapeElbowArrowVert = CLineArrowKind<SHAPE_ELBOW_ARROW_VERT>;
