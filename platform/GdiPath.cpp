#include "platform/GdiPath.h"

#include "platform/CurveRaster.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The parameter of the ellipse point that lies on the ray from the centre through p.
double RadialParameter(const QRectF& box, QPointF p) {
    const QPointF c = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    return std::atan2(rx * -(p.y() - c.y()), ry * (p.x() - c.x()));
}

// The cosine and sine of an angle.
struct Angle {
    double cos, sin;
};

Angle AngleOf(double t) {
    return {std::cos(t), std::sin(t)};
}

QPointF EllipsePoint(const QRectF& box, Angle t) {
    const QPointF c = box.center();
    return {c.x() + box.width() / 2 * t.cos, c.y() - box.height() / 2 * t.sin};
}

QPointF EllipseTangent(const QRectF& box, Angle t) {
    return {-box.width() / 2 * t.sin, -box.height() / 2 * t.cos};
}

// The tangent scale of an arc's curves.
double TangentScale(double step) {
    return 4.0 / 3.0 * std::tan(step / 4);
}

// The angles an arc's curves take (its start, and each curve's start and end) and their tangent
// scale.
struct ArcAngles {
    static constexpr int kMaxSegments = 4;
    double k;
    Angle start;
    Angle from[kMaxSegments], to[kMaxSegments];
};

// The angles of the arc from t0 in segments steps, computed for the last arc asked for and kept:
// every whole ellipse asks for the same ones. Null when there are more segments than kept.
const ArcAngles* AnglesOf(double t0, double step, int segments) {
    if (segments > ArcAngles::kMaxSegments)
        return nullptr;
    thread_local struct {
        std::uint64_t t0 = 0, step = 0;
        int segments = 0;
        ArcAngles angles;
    } last;
    const auto t0Bits = std::bit_cast<std::uint64_t>(t0);
    const auto stepBits = std::bit_cast<std::uint64_t>(step);
    if (last.segments == segments && last.t0 == t0Bits && last.step == stepBits)
        return &last.angles;
    last.angles.k = TangentScale(step);
    last.angles.start = AngleOf(t0);
    for (int i = 0; i < segments; ++i) {
        const double a = t0 + step * i;
        last.angles.from[i] = AngleOf(a);
        last.angles.to[i] = AngleOf(a + step);
    }
    last.t0 = t0Bits;
    last.step = stepBits;
    last.segments = segments;
    return &last.angles;
}

// A figure of straight lines flattens to its mapped points, each one equal to the one before
// left out as a painter path leaves it out; a figure that collapses to one point that way has
// no polygon (a lone move-to is the figure's single point).
bool FlattenLines(const std::vector<QPointF>& points, size_t begin, size_t end,
                  const QTransform& transform, QPolygonF* poly) {
    poly->reserve(static_cast<qsizetype>(end - begin));
    for (size_t k = begin; k < end; ++k) {
        const QPointF p = transform.map(points[k]);
        if (poly->isEmpty() || !(p == poly->constLast()))
            poly->append(p);
    }
    return poly->size() > 1 || end - begin == 1;
}

// A point a painter path accepts (it refuses the others with a warning).
bool IsValidPoint(QPointF p) {
    constexpr double kLimit = 1e128;
    return std::abs(p.x()) < kLimit && std::abs(p.y()) < kLimit;
}

// A curve the painter path leaves out: all four points equal (within its fuzzy comparison).
bool CollapsedCurve(QPointF from, QPointF c1, QPointF c2, QPointF to) {
    return from == c1 && c1 == c2 && c2 == to;
}

// A figure of curves flattens as the painter path flattens it (collapsed curves left out);
// false, leaving poly alone, when a point is one the painter path refuses, which its own way
// handles.
bool FlattenCurves(const std::vector<QPointF>& points, size_t begin, size_t end,
                   const QTransform& transform, QPolygonF* poly) {
    QPointF from = transform.map(points[begin]);
    QPolygonF out;
    out.reserve(static_cast<qsizetype>(end - begin) * 4);
    out.append(from);
    for (size_t k = begin + 1; k + 2 < end; k += 3) {
        const QPointF c1 = transform.map(points[k]);
        const QPointF c2 = transform.map(points[k + 1]);
        const QPointF to = transform.map(points[k + 2]);
        if (!IsValidPoint(from) || !IsValidPoint(c1) || !IsValidPoint(c2) || !IsValidPoint(to))
            return false;
        if (CollapsedCurve(from, c1, c2, to))
            continue;
        FlattenCubic(from, c1, c2, to, CCurveRaster::kOutlineTolerance, &out);
        from = to;
    }
    *poly = std::move(out);
    return true;
}

} // namespace

void CGdiPath::Clear() {
    m_points.clear();
    m_types.clear();
}

void CGdiPath::Add(QPointF p, BYTE type) {
    m_points.push_back(p);
    m_types.push_back(type);
}

bool CGdiPath::HasOpenFigure() const {
    return !m_types.empty() && !(m_types.back() & PT_CLOSEFIGURE);
}

void CGdiPath::MoveTo(QPointF p) {
    // A move after a move replaces it, as consecutive moves leave only the last one.
    if (!m_types.empty() && m_types.back() == PT_MOVETO) {
        m_points.back() = p;
        return;
    }
    Add(p, PT_MOVETO);
}

void CGdiPath::LineTo(QPointF p, QPointF current) {
    if (!HasOpenFigure())
        MoveTo(current);
    Add(p, PT_LINETO);
}

void CGdiPath::BezierTo(QPointF c1, QPointF c2, QPointF p, QPointF current) {
    if (!HasOpenFigure())
        MoveTo(current);
    Add(c1, PT_BEZIERTO);
    Add(c2, PT_BEZIERTO);
    Add(p, PT_BEZIERTO);
}

void CGdiPath::CloseFigure() {
    if (HasOpenFigure() && m_types.back() != PT_MOVETO)
        m_types.back() |= PT_CLOSEFIGURE;
}

void CGdiPath::CloseAllFigures() {
    for (size_t i = 0; i < m_types.size(); ++i) {
        const bool last =
            i + 1 == m_types.size() || (m_types[i + 1] & ~PT_CLOSEFIGURE) == PT_MOVETO;
        if (last && (m_types[i] & ~PT_CLOSEFIGURE) != PT_MOVETO)
            m_types[i] |= PT_CLOSEFIGURE;
    }
}

QPointF CGdiPath::AddArc(const QRectF& box, QPointF start, QPointF end, bool clockwise,
                         bool connect, QPointF current) {
    const double t0 = RadialParameter(box, start);
    double sweep = RadialParameter(box, end) - t0;
    if (clockwise) {
        while (sweep >= 0)
            sweep -= kTwoPi;
    } else {
        while (sweep <= 0)
            sweep += kTwoPi;
    }
    const int segments =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    m_points.reserve(m_points.size() + 2 + 3 * static_cast<size_t>(segments));
    m_types.reserve(m_types.size() + 2 + 3 * static_cast<size_t>(segments));
    const double step = sweep / segments;
    const ArcAngles* angles = AnglesOf(t0, step, segments);
    const QPointF first = EllipsePoint(box, angles ? angles->start : AngleOf(t0));
    if (connect)
        LineTo(first, current);
    else
        MoveTo(first);
    const double k = angles ? angles->k : TangentScale(step);
    QPointF from = first;
    for (int i = 0; i < segments; ++i) {
        const double a = t0 + step * i;
        const Angle at = angles ? angles->from[i] : AngleOf(a);
        const Angle bt = angles ? angles->to[i] : AngleOf(a + step);
        const QPointF to = EllipsePoint(box, bt);
        Add(from + k * EllipseTangent(box, at), PT_BEZIERTO);
        Add(to - k * EllipseTangent(box, bt), PT_BEZIERTO);
        Add(to, PT_BEZIERTO);
        from = to;
    }
    return from;
}

void CGdiPath::AddRectangle(const QRectF& box, bool clockwise) {
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    MoveTo({l, t});
    if (clockwise) {
        Add({r, t}, PT_LINETO);
        Add({r, b}, PT_LINETO);
        Add({l, b}, PT_LINETO);
    } else {
        Add({l, b}, PT_LINETO);
        Add({r, b}, PT_LINETO);
        Add({r, t}, PT_LINETO);
    }
    CloseFigure();
}

void CGdiPath::AddEllipse(const QRectF& box, bool clockwise) {
    // Starts at the right-hand end of the horizontal axis, as GDI's ellipse figures do.
    const QPointF right(box.right(), box.center().y());
    AddArc(box, right, right, clockwise, false, right);
    CloseFigure();
}

void CGdiPath::AddRoundRect(const QRectF& box, double cornerWidth, double cornerHeight,
                            bool clockwise) {
    const double w = std::min(std::abs(cornerWidth), box.width());
    const double h = std::min(std::abs(cornerHeight), box.height());
    if (w <= 0 || h <= 0) {
        AddRectangle(box, clockwise);
        return;
    }
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    // Corner boxes in counter-clockwise order from the top right, each arc a quarter.
    const QRectF corners[4] = {
        {r - w, t, w, h}, {l, t, w, h}, {l, b - h, w, h}, {r - w, b - h, w, h}};
    const QPointF starts[4] = {{r, t + h / 2}, {l + w / 2, t}, {l, b - h / 2}, {r - w / 2, b}};
    const QPointF ends[4] = {{r - w / 2, t}, {l, t + h / 2}, {l + w / 2, b}, {r, b - h / 2}};
    QPointF current = starts[0];
    bool first = true;
    for (int n = 0; n < 4; ++n) {
        const int i = clockwise ? (4 - n) % 4 : n;
        const QPointF s = clockwise ? ends[i] : starts[i];
        const QPointF e = clockwise ? starts[i] : ends[i];
        current = AddArc(corners[i], s, e, clockwise, !first, current);
        first = false;
    }
    CloseFigure();
}

void CGdiPath::AddPolygon(const std::vector<QPointF>& points) {
    if (points.empty())
        return;
    MoveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        Add(points[i], PT_LINETO);
    CloseFigure();
}

void CGdiPath::Append(const CGdiPath& other) {
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
    m_types.insert(m_types.end(), other.m_types.begin(), other.m_types.end());
}

QPainterPath CGdiPath::ToPainterPath(const QTransform& transform, Qt::FillRule rule) const {
    QPainterPath path;
    path.setFillRule(rule);
    for (size_t i = 0; i < m_points.size(); ++i) {
        const BYTE type = m_types[i] & ~PT_CLOSEFIGURE;
        const QPointF p = transform.map(m_points[i]);
        if (type == PT_MOVETO) {
            path.moveTo(p);
        } else if (type == PT_BEZIERTO && i + 2 < m_points.size()) {
            path.cubicTo(p, transform.map(m_points[i + 1]), transform.map(m_points[i + 2]));
            i += 2;
        } else {
            path.lineTo(p);
        }
        if (m_types[i] & PT_CLOSEFIGURE)
            path.closeSubpath();
    }
    return path;
}

std::vector<std::pair<QPolygonF, bool>> CGdiPath::Flatten(const QTransform& transform) const {
    std::vector<std::pair<QPolygonF, bool>> figures;
    size_t i = 0;
    while (i < m_points.size()) {
        size_t end = i + 1;
        // Curves, and a figure closed before its last point, take the painter path's way.
        bool general = (m_types[i] & PT_CLOSEFIGURE) != 0;
        while (end < m_points.size() && (m_types[end] & ~PT_CLOSEFIGURE) != PT_MOVETO) {
            general |= (m_types[end] & ~PT_CLOSEFIGURE) == PT_BEZIERTO ||
                       (m_types[end - 1] & PT_CLOSEFIGURE) != 0;
            ++end;
        }
        const bool closed = (m_types[end - 1] & PT_CLOSEFIGURE) != 0;
        if (!general) {
            QPolygonF poly;
            if (FlattenLines(m_points, i, end, transform, &poly))
                figures.emplace_back(std::move(poly), closed);
            i = end;
            continue;
        }
        if (IsCurveFigure(i, end)) {
            QPolygonF poly;
            if (FlattenCurves(m_points, i, end, transform, &poly)) {
                if (poly.size() > 1)
                    figures.emplace_back(std::move(poly), closed);
                i = end;
                continue;
            }
        }
        CGdiPath figure;
        figure.m_points.assign(m_points.begin() + i, m_points.begin() + end);
        figure.m_types.assign(m_types.begin() + i, m_types.begin() + end);
        figure.m_types.back() &= ~PT_CLOSEFIGURE;
        const QList<QPolygonF> polys =
            figure.ToPainterPath(transform, Qt::OddEvenFill).toSubpathPolygons();
        if (!polys.isEmpty())
            figures.emplace_back(polys.front(), closed);
        else if (end - i == 1)
            figures.emplace_back(QPolygonF{transform.map(m_points[i])}, closed);
        i = end;
    }
    return figures;
}

bool CGdiPath::IsCurveFigure(size_t begin, size_t end) const {
    if (end - begin < 4 || (end - begin - 1) % 3 != 0 || m_types[begin] != PT_MOVETO)
        return false;
    for (size_t k = begin + 1; k < end; ++k) {
        const BYTE type = k + 1 == end ? m_types[k] & ~PT_CLOSEFIGURE : m_types[k];
        if (type != PT_BEZIERTO)
            return false;
    }
    return true;
}

bool CGdiPath::MapClosedCurves(const QTransform& transform, std::vector<QPointF>* points) const {
    if (!IsCurveFigure(0, m_points.size()) || !(m_types.back() & PT_CLOSEFIGURE))
        return false;
    points->clear();
    for (const QPointF& p : m_points) {
        const QPointF q = transform.map(p);
        if (!IsValidPoint(q))
            return false;
        points->push_back(q);
    }
    for (size_t k = 0; k + 3 < points->size(); k += 3) {
        if (CollapsedCurve((*points)[k], (*points)[k + 1], (*points)[k + 2], (*points)[k + 3]))
            return false;
    }
    return true;
}
