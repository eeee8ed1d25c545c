// CGdiPath: figures recorded as points with GDI point types (move-to, line-to, bezier-to,
// close flag), in logical units. The device context records its paths and builds its curved
// shapes (ellipses, arcs, pies, rounded rectangles) with it, so a path read back with GetPath
// has the points GDI would report.
#pragma once

#include "platform/GdiDefs.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QTransform>
#include <vector>

class CGdiPath {
public:
    void Clear();
    bool IsEmpty() const { return m_points.empty(); }
    int GetCount() const { return static_cast<int>(m_points.size()); }
    const std::vector<QPointF>& GetPoints() const { return m_points; }
    const std::vector<BYTE>& GetTypes() const { return m_types; }

    void MoveTo(QPointF p);
    // Starts a figure at the current point first when there is none.
    void LineTo(QPointF p, QPointF current);
    void BezierTo(QPointF c1, QPointF c2, QPointF p, QPointF current);
    void CloseFigure();
    // Closes every open figure (filling a path closes its figures).
    void CloseAllFigures();

    // The ellipse in the box (l, t, r, b, already adjusted for edge rules) from the radial
    // start point to the radial end point; counter-clockwise on screen unless clockwise. Equal
    // radial directions give the whole ellipse. With connect the arc is joined to the figure
    // by a line (ArcTo, Pie, Chord); otherwise it starts a figure. Returns the arc's end.
    QPointF AddArc(const QRectF& box, QPointF start, QPointF end, bool clockwise, bool connect,
                   QPointF current);
    // Closed figures.
    void AddRectangle(const QRectF& box, bool clockwise);
    void AddEllipse(const QRectF& box, bool clockwise);
    void AddRoundRect(const QRectF& box, double cornerWidth, double cornerHeight, bool clockwise);
    void AddPolygon(const std::vector<QPointF>& points);
    void Append(const CGdiPath& other);

    // The figures in device space.
    QPainterPath ToPainterPath(const QTransform& transform, Qt::FillRule rule) const;
    // The figures flattened to polylines in device space, each with its closed flag.
    std::vector<std::pair<QPolygonF, bool>> Flatten(const QTransform& transform) const;
    // The points of a path that is one closed figure of curves (an ellipse) in device space:
    // its start, then three points per curve. False for any other path, and for a figure with
    // a curve collapsed to a point or a point a painter path refuses.
    bool MapClosedCurves(const QTransform& transform, std::vector<QPointF>* points) const;

private:
    void Add(QPointF p, BYTE type);
    bool HasOpenFigure() const;
    // Whether the points from begin to end are a start and whole curves only, closed (if at
    // all) at the last point.
    bool IsCurveFigure(size_t begin, size_t end) const;

    std::vector<QPointF> m_points;
    std::vector<BYTE> m_types;
};
