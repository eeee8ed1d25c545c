// The basic closed shapes of the gallery, drawn in a box of two drag points: rectangle,
// rounded rectangle, ellipse, diamond, triangles, parallelogram, trapezoid, pentagon,
// hexagon, octagon, plus sign, ring, plaque, cylinder and cube. Some keep a third point, the
// adjust point, that sets a proportion.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <functional>
#include <memory>

enum BasicShapeKind : WORD {
    SHAPE_ROUNDRECT = 0x1201,
    SHAPE_HEXAGON = 0x1204,
    SHAPE_OCTAGON = 0x1205,
    SHAPE_CROSS = 0x1206,
    SHAPE_PENTAGON = 0x1207,
    SHAPE_CYLINDER = 0x1208,
    SHAPE_CUBE = 0x1209,
    SHAPE_PLAQUE = 0x120B,
    SHAPE_DIAMOND = 0x3008,
    SHAPE_ISOSCELES_TRIANGLE = 0x3009,
    SHAPE_ELLIPSE = 0x300A,
    SHAPE_PARALLELOGRAM = 0x300B,
    SHAPE_RECTANGLE = 0x300C,
    SHAPE_TRAPEZOID = 0x300D,
    SHAPE_RING = 0x300E,
    SHAPE_RIGHT_TRIANGLE = 0x300F,
};

// The basic kind of that code, or null.
std::unique_ptr<CShapeItem> CreateBasicShape(WORD kind, CIkoDoc* document, CBoardObject* parent);

// Closed, filled, rotatable and of a settable line width: what every basic kind is.
class CClosedAutoShape : public CAutoShape {
public:
    using CAutoShape::CAutoShape;
    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }

protected:
    // The drag points as device points, and point 2 when there is one.
    static CPointVec Pts(CPointList* points) { return PointsOf(*points); }
    static std::optional<CPoint> Adjust(const CPointVec& pts) {
        return pts.size() >= 3 ? std::optional<CPoint>(pts[2]) : std::nullopt;
    }
    // Point 2, to be held in its range, or null while the shape has none.
    int* AdjustPoint() { return ChangePoints().GetPointPtr(2); }
    ShapeBox StoredBox() const;
    // A kind drawn by one GDI call in the box of points 0 and 1, with box dimensions.
    void DrawInBox(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD fc,
                   COLORREF fcol, const std::function<void(const ShapeBox&)>& draw);
};

class CShapeRectangle : public CClosedAutoShape {
public:
    CShapeRectangle(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_RECTANGLE) {}
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeRoundRect : public CClosedAutoShape {
public:
    CShapeRoundRect(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_ROUNDRECT) {}
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeEllipse : public CClosedAutoShape {
public:
    CShapeEllipse(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_ELLIPSE) {}
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeDiamond : public CClosedAutoShape {
public:
    CShapeDiamond(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_DIAMOND) {}
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapePentagon : public CClosedAutoShape {
public:
    CShapePentagon(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_PENTAGON) {}
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeHexagon : public CClosedAutoShape {
public:
    CShapeHexagon(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_HEXAGON) {}
    BOOL HasSizeHandle() const override { return TRUE; }
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

// Octagon, cross and plaque share the rule of their adjust point (a corner inset).
class CInsetAutoShape : public CClosedAutoShape {
public:
    using CClosedAutoShape::CClosedAutoShape;
    BOOL HasSizeHandle() const override { return TRUE; }
    BOOL KeepsAspect() const override { return TRUE; }
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

class CShapeOctagon : public CInsetAutoShape {
public:
    CShapeOctagon(CIkoDoc* d, CBoardObject* p) : CInsetAutoShape(d, p, SHAPE_OCTAGON) {}
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeCross : public CInsetAutoShape {
public:
    CShapeCross(CIkoDoc* d, CBoardObject* p) : CInsetAutoShape(d, p, SHAPE_CROSS) {}
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapePlaque : public CInsetAutoShape {
public:
    CShapePlaque(CIkoDoc* d, CBoardObject* p) : CInsetAutoShape(d, p, SHAPE_PLAQUE) {}
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
};

class CShapeRing : public CClosedAutoShape {
public:
    CShapeRing(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_RING) {}
    BOOL HasSizeHandle() const override { return TRUE; }
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

class CShapeCylinder : public CClosedAutoShape {
public:
    CShapeCylinder(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_CYLINDER) {}
    BOOL HasSizeHandle() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

class CShapeCube : public CClosedAutoShape {
public:
    CShapeCube(CIkoDoc* d, CBoardObject* p) : CClosedAutoShape(d, p, SHAPE_CUBE) {}
    BOOL HasSizeHandle() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

class CShapeIsoscelesTriangle : public CClosedAutoShape {
public:
    CShapeIsoscelesTriangle(CIkoDoc* d, CBoardObject* p)
        : CClosedAutoShape(d, p, SHAPE_ISOSCELES_TRIANGLE) {}
    BOOL KeepsAspect() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

class CShapeRightTriangle : public CClosedAutoShape {
public:
    CShapeRightTriangle(CIkoDoc* d, CBoardObject* p)
        : CClosedAutoShape(d, p, SHAPE_RIGHT_TRIANGLE) {}
    BOOL HasSizeHandle() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

// Parallelogram and trapezoid: three stored corners, the fourth derived; the base corners
// stay level while a point is dragged.
class CQuadAutoShape : public CClosedAutoShape {
public:
    using CClosedAutoShape::CClosedAutoShape;
    BOOL HasSizeHandle() const override { return TRUE; }
    int OnMouseMove(int x, int y, int hitCode) override;
    // The drag points become the first three corners of the two-point outline.
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

protected:
    virtual CPointVec Outline(const CPointVec& pts) const = 0;
    virtual CPoint FourthCorner(const CPointVec& pts) const = 0;
    virtual void DrawDimensions(CDC* dc, double zoom, const CPointVec& o) = 0;
    virtual bool NormalizesAfterInput() const = 0;
    void DrawTopAndHeightRulers(CDC* dc, double zoom, const CPointVec& o);
    // The angle at corner 1, between corners 0 and 2 in the order that reads it inside.
    void DrawBaseAngle(CDC* dc, const CPointVec& o, bool forward);
};

class CShapeParallelogram : public CQuadAutoShape {
public:
    CShapeParallelogram(CIkoDoc* d, CBoardObject* p) : CQuadAutoShape(d, p, SHAPE_PARALLELOGRAM) {}

protected:
    bool NormalizesAfterInput() const override { return true; }
    CPointVec Outline(const CPointVec& pts) const override;
    CPoint FourthCorner(const CPointVec& pts) const override;
    void DrawDimensions(CDC* dc, double zoom, const CPointVec& o) override;
};

class CShapeTrapezoid : public CQuadAutoShape {
public:
    CShapeTrapezoid(CIkoDoc* d, CBoardObject* p) : CQuadAutoShape(d, p, SHAPE_TRAPEZOID) {}

protected:
    bool NormalizesAfterInput() const override { return false; }
    CPointVec Outline(const CPointVec& pts) const override;
    CPoint FourthCorner(const CPointVec& pts) const override;
    void DrawDimensions(CDC* dc, double zoom, const CPointVec& o) override;
};
