// CSketchStroke and CSketch: the recognizer's view of a drawing, with the polygons that can be
// drawn around and inside it (hull, box, largest triangle and quadrilateral, enclosing
// rectangle), each built on first request and kept for the sketch's life.
#pragma once

#include "objects/ink/CursorList.h"
#include "objects/ink/SketchPolygon.h"

#include <memory>

class CSketchStroke {
public:
    void AddPoint(int x, int y);
    int GetCount() const { return m_points.GetCount(); }
    const CSketchPoint& GetAt(int index) const { return m_points.GetAt(index); }
    double GetLength() const { return m_length; }

private:
    CCursorList<CSketchPoint> m_points;
    CSketchPoint m_previous;
    double m_length = 0.0;
};

class CSketch {
public:
    // The sketch refers to the stroke; its creator keeps it alive and frees it.
    void AddStroke(CSketchStroke& stroke);
    int GetStrokeCount() const { return m_strokes.GetCount(); }
    double GetTotalLength() const { return m_totalLength; }

    CSketchPolygon& GetConvexHull();
    CSketchPolygon& GetBoundingBox();
    CSketchPolygon& GetLargestTriangle();
    CSketchPolygon& GetLargestQuadrilateral();
    CSketchPolygon& GetEnclosingRectangle();
    // The largest triangle shrunk toward its sides; not cached.
    std::unique_ptr<CSketchPolygon> GetReducedTriangle();
    // Number of stroke points inside the reduced triangle.
    int CountInnerPoints();

private:
    template <typename Fn>
    void ForEachPoint(Fn&& fn) const;
    std::unique_ptr<CSketchPolygon> BuildHull() const;
    std::unique_ptr<CSketchPolygon> BuildBoundingBox();
    std::unique_ptr<CSketchPolygon> BuildLargestTriangle();
    std::unique_ptr<CSketchPolygon> BuildLargestQuadrilateral();
    std::unique_ptr<CSketchPolygon> BuildEnclosingRectangle();

    CCursorList<CSketchStroke*> m_strokes;
    double m_totalLength = 0.0;
    std::unique_ptr<CSketchPolygon> m_hull;
    std::unique_ptr<CSketchPolygon> m_box;
    std::unique_ptr<CSketchPolygon> m_triangle;
    std::unique_ptr<CSketchPolygon> m_quad;
    std::unique_ptr<CSketchPolygon> m_rectangle;
};
