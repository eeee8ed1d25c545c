// CSketchPolygon: a polygon derived from a sketch, with its area and perimeter computed once.
// Closed polygons repeat their first vertex at the end; the count includes the repeat.
#pragma once

#include "objects/ink/CursorList.h"
#include "objects/ink/SketchGeometry.h"

#include <memory>

class CSketchPolygon {
public:
    void AddVertex(const CSketchPoint& p) { m_vertices.Add(p); }
    int GetCount() const { return m_vertices.GetCount(); }
    const CSketchPoint& GetAt(int index) const { return m_vertices.GetAt(index); }

    // Degenerate polygons (fewer than 3 vertices, or a zero result) measure 1e-30, so that
    // ratios of them never divide by zero.
    double GetArea();
    double GetPerimeter();

private:
    CCursorList<CSketchPoint> m_vertices;
    double m_area = 0.0;
    double m_perimeter = 0.0;
};

// The outline of the ellipse inscribed in the rectangle with corners c0 ... c3 (in polygon
// order, c0 to c1 being its first side): 4n vertices of a rotated midpoint arc, not closed.
std::unique_ptr<CSketchPolygon> MakeEllipsePolygon(const CSketchPoint& c0, const CSketchPoint& c1,
                                                   const CSketchPoint& c2, const CSketchPoint& c3);
