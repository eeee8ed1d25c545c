/*
 * Draws straight lines, the double line, clicked-point polygons and Bezier curves, and keeps the
 * curves' smooth flags in step with their points. A draw copies the point list, gives up below two
 * points, paints the outline and adds measuring marks last. In m_smooth, entry i belongs to point
 * i. The list is empty while points are being clicked and is filled by SetSmoothFlags or Load;
 * once filled, it switches drawing from straight edges to Bezier paths. Inserting or deleting a
 * point changes both lists, then calls Normalize.
 */
#include "objects/shapes/LineShapes.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/PenSelector.h"
#include "platform/Archive.h"
#include "platform/DC.h"

namespace {

constexpr int kInsertOffset = 60;

} // namespace

std::unique_ptr<CShapeItem> CreateLineShape(WORD kind, CIkoDoc* d, CBoardObject* p) {
    switch (kind) {
    case SHAPE_ARROW_LINE:
        return NewKind<CShapeArrowLine>(d, p);
    case SHAPE_CURVE:
        return NewKind<CShapeCurve>(d, p);
    case SHAPE_CLOSED_CURVE:
        return NewKind<CShapeClosedCurve>(d, p);
    case SHAPE_DOUBLE_LINE:
        return NewKind<CShapeDoubleLine>(d, p);
    case SHAPE_LINE:
        return NewKind<CShapeLine>(d, p);
    default:
        return nullptr;
    }
}

// ---- Straight kinds ----

CShapeArrowLine::CShapeArrowLine(CIkoDoc* d, CBoardObject* p, WORD kind) : CAutoShape(d, p, kind) {
    SetArrows(1, 1);
}

// Points after the second are ignored. The arrowheads need the width of the selected pen, so they
// come before Restore; the ruler comes after it.
void CShapeArrowLine::DrawSegment(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                  bool withArrows) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    CPenSelector pen(dc, zoom, ls, lc);
    dc->MoveTo(pts[0]);
    dc->LineTo(pts[1]);
    if (withArrows)
        DrawLineEnds(dc, zoom, pts, lc, pen.GetWidth());
    pen.Restore(dc);
    if (IsMeasuring())
        DrawRuler(dc, zoom, pts[0], pts[1], TRUE);
}

void CShapeArrowLine::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                WORD, COLORREF) {
    DrawSegment(dc, zoom, points, ls, lc, true);
}

void CShapeLine::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD,
                           COLORREF) {
    // The base constructor has set arrowheads for this kind too; passing false is what keeps them
    // off.
    DrawSegment(dc, zoom, points, ls, lc, false);
}

void CShapeDoubleLine::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                 WORD, COLORREF) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const CPoint p0 = pts[0];
    const CPoint p1 = pts[1];
    CPenSelector pen(dc, zoom, ls, lc);
    const int w = pen.GetWidth();
    const int len = PointDistanceXY(p0.x, p0.y, p1.x, p1.y);
    // The lines lie 2 * w to either side of the dragged one: with w = 3 they are 12 pixels apart.
    // The far end's call swaps p0 and p1, which turns left into right, so it needs the opposite
    // sign; with equal signs the lines would cross.
    const CPoint a1 = OffsetFromLineEnd(p0.x, p0.y, p1.x, p1.y, -len, -2 * w);
    const CPoint a2 = OffsetFromLineEnd(p1.x, p1.y, p0.x, p0.y, -len, 2 * w);
    const CPoint b1 = OffsetFromLineEnd(p0.x, p0.y, p1.x, p1.y, -len, 2 * w);
    const CPoint b2 = OffsetFromLineEnd(p1.x, p1.y, p0.x, p0.y, -len, -2 * w);
    dc->MoveTo(a1);
    dc->LineTo(a2);
    dc->MoveTo(b1);
    dc->LineTo(b2);
    pen.Restore(dc);
    if (IsMeasuring())
        DrawRuler(dc, zoom, b1, b2, TRUE);
}

// ---- Clicked-point kinds without flags ----

void CShapePolyline::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD,
                               COLORREF) {
    const CPointVec pts = PointsOf(*points);
    const size_t n = pts.size();
    if (n < 2)
        return;
    CPenSelector pen(dc, zoom, ls, lc);
    dc->Polyline(pts.data(), static_cast<int>(n));
    DrawLineEnds(dc, zoom, pts, lc, pen.GetWidth());
    pen.Restore(dc);
    if (IsMeasuring())
        DrawPointDimensions(dc, zoom, pts, false);
}

void CShapeFreePolygon::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                  WORD fc, COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    // Two points enclose no area, so they give an open line and the fill settings are not used.
    if (pts.size() == 2) {
        CPenSelector pen(dc, zoom, ls, lc);
        dc->MoveTo(pts[0]);
        dc->LineTo(pts[1]);
        pen.Restore(dc);
    } else {
        DrawPolygon(dc, zoom, pts, ls, lc, fc, fcol);
    }
    if (IsMeasuring())
        DrawPointDimensions(dc, zoom, pts, true);
}

// ---- Curves ----

void CShapeClosedCurve::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                  WORD fc, COLORREF fcol) {
    const CPointVec raw = PointsOf(*points);
    if (raw.size() < 2)
        return;
    const CPointVec pts = Preview().Apply(raw);
    if (pts.size() == 2) {
        CPenSelector pen(dc, zoom, ls, lc);
        dc->MoveTo(raw[0]);
        dc->LineTo(raw[1]);
        pen.Restore(dc);
    } else if (m_smooth.empty()) {
        DrawPolygon(dc, zoom, raw, ls, lc, fc, fcol);
    } else {
        FillPathSteps(dc, zoom, ls, lc, fc, fcol, ClosedCurvePath(pts, m_smooth));
    }
    if (IsMeasuring())
        DrawPointDimensions(dc, zoom, pts, true);
}

void CShapeClosedCurve::Load(CArchive& ar, int schema) {
    // All reading goes into locals before CommitShape, so an exception leaves the old flags with
    // the old points. Comparing the counts first also keeps a negative count from sizing the
    // vector.
    const ShapeRecord shape = ReadShape(ar, schema);
    int count = 0;
    ar >> count;
    // Each point pairs with its flag; a record that breaks the pairing is damaged.
    if (count != shape.points.GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<BYTE> flags(static_cast<size_t>(count));
    if (count > 0)
        ar.ReadExact(flags.data(), static_cast<UINT>(count));
    CommitShape(shape, schema);
    m_smooth = std::move(flags);
}

void CShapeClosedCurve::Store(CArchive& ar, int schema) {
    CShapeItem::Store(ar, schema);
    // Load refuses a flag count that differs from the point count, so the flags must be set before
    // the shape is stored.
    ar << static_cast<int>(m_smooth.size());
    if (!m_smooth.empty())
        ar.Write(m_smooth.data(), static_cast<UINT>(m_smooth.size()));
}

BOOL CShapeClosedCurve::InsertPoint(int i) {
    if (!GetPoints().IsValidIndex(i))
        return FALSE;
    // Both values are read before the insert shifts the entries. For points A B C with flags 1 0
    // 1, inserting at 1 gives A B' B C with 1 0 0 1; a B at (100, 200) puts B' at (160, 260).
    const CPointEntry e = GetPoints().GetEntry(i);
    const BYTE flag = IsSmoothPoint(i);
    ChangePoints().InsertAt(i, e.x + kInsertOffset, e.y + kInsertOffset);
    if (static_cast<size_t>(i) <= m_smooth.size())
        m_smooth.insert(m_smooth.begin() + i, flag);
    Normalize();
    return TRUE;
}

BOOL CShapeClosedCurve::DeletePoint(int i) {
    if (!GetPoints().IsValidIndex(i) || !CanDeletePoint())
        return FALSE;
    // Point and flag go together; removing only one would shift the flags of the later points.
    // Four points may become three, never fewer.
    ChangePoints().RemoveAt(nullptr, i);
    if (static_cast<size_t>(i) < m_smooth.size())
        m_smooth.erase(m_smooth.begin() + i);
    Normalize();
    return TRUE;
}

BYTE CShapeClosedCurve::IsSmoothPoint(int i) const {
    return i >= 0 && static_cast<size_t>(i) < m_smooth.size() ? m_smooth[static_cast<size_t>(i)]
                                                              : 0;
}

// The range is that of the flags: until they are filled, even a valid point index answers FALSE.
BOOL CShapeClosedCurve::SetSmoothPoint(int i, BYTE flag) {
    if (i < 0 || static_cast<size_t>(i) >= m_smooth.size())
        return FALSE;
    m_smooth[static_cast<size_t>(i)] = flag;
    return TRUE;
}

void CShapeClosedCurve::SetSmoothFlags(std::vector<BYTE> flags) {
    // The points must be in place first, since their count fixes the length: 5 points and 3 flags
    // add two zeros, and surplus flags are cut off.
    flags.resize(static_cast<size_t>(GetPoints().GetCount()), 0);
    m_smooth = std::move(flags);
}

CShapeCurve::CShapeCurve(CIkoDoc* d, CBoardObject* p) : CShapeClosedCurve(d, p, SHAPE_CURVE) {
    SetArrows(1, 1);
}

void CShapeCurve::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD,
                            COLORREF) {
    const CPointVec raw = PointsOf(*points);
    const size_t n = raw.size();
    if (n < 2)
        return;
    const CPointVec pts = Preview().Apply(raw);
    CPenSelector pen(dc, zoom, ls, lc);
    // Without flags the raw points are joined directly and get no arrowheads. The early return
    // needs its own pen restore.
    if (m_smooth.empty()) {
        dc->Polyline(raw.data(), static_cast<int>(n));
        pen.Restore(dc);
        if (IsMeasuring())
            DrawPointDimensions(dc, zoom, pts, false);
        return;
    }
    TracePath(dc, OpenCurvePath(pts, m_smooth));
    DrawLineEnds(dc, zoom, pts, lc, pen.GetWidth());
    pen.Restore(dc);
    if (IsMeasuring())
        DrawPointDimensions(dc, zoom, pts, false);
}
