// The line kinds of the gallery: straight lines with optional arrowheads, the double line,
// the creation-only polyline and free polygon, and the two curve kinds whose every point
// carries a smooth flag (a straight corner or one rounded by a Bezier segment).
#pragma once

#include "objects/shapes/AutoShape.h"

#include <memory>
#include <vector>

enum LineShapeKind : WORD {
    SHAPE_ARROW_LINE = 0x1101,
    SHAPE_CURVE = 0x1102,
    SHAPE_CLOSED_CURVE = 0x1103,
    SHAPE_DOUBLE_LINE = 0x1104,
    SHAPE_LINE = 0x1105,
    SHAPE_POLYLINE = 0x1107,
    SHAPE_FREE_POLYGON = 0x1109,
};

// The stored line kind of that code, or null (the creation-only kinds are never stored).
std::unique_ptr<CShapeItem> CreateLineShape(WORD kind, CIkoDoc* document, CBoardObject* parent);

class CShapeArrowLine : public CAutoShape {
public:
    CShapeArrowLine(CIkoDoc* d, CBoardObject* p) : CShapeArrowLine(d, p, SHAPE_ARROW_LINE) {}
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL IsTwoPointLine() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

protected:
    CShapeArrowLine(CIkoDoc* d, CBoardObject* p, WORD kind);
    // The line from point 0 to point 1, its arrowheads when asked, its ruler while measuring.
    void DrawSegment(CDC* dc, double zoom, CPointList* points, WORD lineStyle, COLORREF color,
                     bool withArrows);
};

// The wave of the gallery while it is dragged; a loaded one draws as a plain line.
class CShapeLine : public CShapeArrowLine {
public:
    CShapeLine(CIkoDoc* d, CBoardObject* p) : CShapeArrowLine(d, p, SHAPE_LINE) {}
    BOOL HasLineWidth() const override { return FALSE; }
    BOOL IsTwoPointLine() const override { return FALSE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeDoubleLine : public CAutoShape {
public:
    CShapeDoubleLine(CIkoDoc* d, CBoardObject* p) : CAutoShape(d, p, SHAPE_DOUBLE_LINE) {}
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL IsTwoPointLine() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapePolyline : public CAutoShape {
public:
    CShapePolyline(CIkoDoc* d, CBoardObject* p) : CAutoShape(d, p, SHAPE_POLYLINE) {}
    int GetPointCount() override { return 0; }
    BOOL HasLineWidth() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeFreePolygon : public CAutoShape {
public:
    CShapeFreePolygon(CIkoDoc* d, CBoardObject* p) : CAutoShape(d, p, SHAPE_FREE_POLYGON) {}
    int GetPointCount() override { return 0; }
    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

// The closed curve, and the base of the open one: points with one smooth flag each.
class CShapeClosedCurve : public CAutoShape {
public:
    CShapeClosedCurve(CIkoDoc* d, CBoardObject* p) : CAutoShape(d, p, SHAPE_CLOSED_CURVE) {}

    int GetPointCount() override { return 0; }
    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }
    BOOL HasSizeHandle() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    // The shape's record, then int count and count flag bytes; the count must equal the
    // point count.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // Its own stored fields are not behind setters: stored again every time.
    bool CountsEveryChange(int) const override { return false; }

    // Point operations of the node commands. An index outside the points changes nothing
    // and answers FALSE: the index may come from the peer.
    // Inserts before point i a copy of it moved 60 twips right and down, with its flag.
    BOOL InsertPoint(int i);
    BOOL CanDeletePoint() const { return GetPoints().GetCount() > 3; }
    // Refused while the shape has 3 points or fewer.
    BOOL DeletePoint(int i);
    BYTE IsSmoothPoint(int i) const;
    BOOL SetSmoothPoint(int i, BYTE flag);
    // One flag per point, as the creation tracker sets them when creation ends.
    void SetSmoothFlags(std::vector<BYTE> flags);
    const std::vector<BYTE>& GetSmoothFlags() const { return m_smooth; }

protected:
    CShapeClosedCurve(CIkoDoc* d, CBoardObject* p, WORD kind) : CAutoShape(d, p, kind) {}

    std::vector<BYTE> m_smooth;
};

class CShapeCurve : public CShapeClosedCurve {
public:
    CShapeCurve(CIkoDoc* d, CBoardObject* p);
    BOOL CanFill() const override { return FALSE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};
