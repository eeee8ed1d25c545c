#include "platform/CurveRaster.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>

namespace {

constexpr std::int64_t kOne = 1 << 16; // 1.0 in 16.16
constexpr std::int64_t kHalf = kOne / 2;

// Polygons reaching past this (in pixels) are left to the painter.
constexpr double kCoordinateLimit = 1 << 20;

std::int64_t FixedMultiply(std::int64_t a, std::int64_t b) {
    return (a * b) >> 16;
}

} // namespace

bool CCurveRaster::FlattenFigure(const std::vector<QPointF>& points, bool outline) {
    const size_t n = points.size();
    const QPointF first = points.front(), last = points.back();
    const bool exact = first.x() == last.x() && first.y() == last.y();
    if (!exact && (!qFuzzyCompare(first.x(), last.x()) || !qFuzzyCompare(first.y(), last.y())))
        return false;
    m_polygon.assign(1, first);
    m_outline.clear();
    if (outline)
        m_outline.push_back(first);
    std::vector<QPointF>* coarse = outline ? &m_outline : nullptr;
    // The last curve is flattened apart when the fill moves its end.
    const size_t shared = exact ? n : n - 3;
    for (size_t k = 0; k + 3 < shared; k += 3)
        FlattenCubic(points[k], points[k + 1], points[k + 2], points[k + 3], kFillTolerance,
                     &m_polygon, kOutlineTolerance, coarse);
    if (exact)
        return true;
    const size_t k = n - 4;
    FlattenCubic(points[k], points[k + 1], points[k + 2], first, kFillTolerance, &m_polygon);
    if (outline)
        FlattenCubic(points[k], points[k + 1], points[k + 2], last, kOutlineTolerance, &m_outline);
    return true;
}

bool CCurveRaster::Scan(const QRect& clip, bool winding) {
    m_spans.clear();
    m_edges.clear();
    if (m_polygon.size() < 3 || clip.isEmpty())
        return false;
    // Points in 1/64 pixel, rounded half away from zero.
    m_fixed.resize(m_polygon.size());
    int minY = INT_MAX, maxY = INT_MIN;
    for (size_t i = 0; i < m_polygon.size(); ++i) {
        const QPointF p = m_polygon[i];
        if (!(std::abs(p.x()) < kCoordinateLimit && std::abs(p.y()) < kCoordinateLimit))
            return false;
        const QPoint q(qRound(p.x() * 64), qRound(p.y() * 64));
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
        m_fixed[i] = q;
    }
    m_top = std::max(clip.top(), (minY + 32) >> 6);
    m_bottom = std::min(clip.bottom(), (maxY - 32) >> 6);
    m_leftLimit = clip.left() * kOne;
    m_rightLimit = (clip.right() + 1) * kOne;
    if (m_top > m_bottom)
        return true;
    m_edges.resize(m_fixed.size());
    size_t count = 0;
    for (size_t i = 0; i + 1 < m_fixed.size(); ++i) {
        switch (MakeEdge(m_fixed[i], m_fixed[i + 1], &m_edges[count])) {
        case EdgeKind::outside:
            m_edges.clear();
            return false;
        case EdgeKind::crossing:
            ++count;
            break;
        case EdgeKind::none:
            break;
        }
    }
    m_edges.resize(count);
    ScanRows(winding);
    return true;
}

// The edge from a to b (1/64 pixel): the rows whose centres lie in (upper end, lower end], and
// its crossing of the first of them. Outside when the edge does not stay strictly inside the
// clip's columns over those rows.
CCurveRaster::EdgeKind CCurveRaster::MakeEdge(QPoint a, QPoint b, Edge* edge) const {
    int winding = 1;
    if (a.y() > b.y()) {
        std::swap(a, b);
        winding = -1;
    }
    const int top = std::max(m_top, (a.y() + 32) >> 6);
    const int bottom = std::min(m_bottom, (b.y() - 32) >> 6);
    if (top > bottom)
        return EdgeKind::none;
    const std::int64_t start = kHalf + std::int64_t{a.x()} * (1 << 10);
    if (a.x() == b.x()) {
        *edge = {std::clamp(start, m_leftLimit, m_rightLimit), 0, top, bottom, winding};
        return EdgeKind::crossing;
    }
    const double slope = static_cast<double>(b.x() - a.x()) / static_cast<double>(b.y() - a.y());
    const auto delta = static_cast<std::int64_t>(slope * 65536.);
    const std::int64_t x = start + FixedMultiply(delta, std::int64_t{top} * kOne + kHalf -
                                                            std::int64_t{a.y()} * (1 << 10));
    const std::int64_t last = x + delta * (bottom - top);
    if (std::min(x, last) <= m_leftLimit || std::max(x, last) >= m_rightLimit)
        return EdgeKind::outside;
    *edge = {x, delta, top, bottom, winding};
    return EdgeKind::crossing;
}

// Walks the rows with the edges crossing each, ordered by crossing, and keeps the runs between
// crossings where the fill rule holds.
void CCurveRaster::ScanRows(bool winding) {
    if (m_edges.empty())
        return;
    std::sort(m_edges.begin(), m_edges.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });
    const int mask = winding ? ~0 : 1;
    m_active.resize(m_edges.size());
    Edge** active = m_active.data();
    Edge* const edges = m_edges.data();
    const size_t total = m_edges.size();
    size_t count = 0;
    size_t next = 0;
    for (int y = edges[0].top; y <= m_bottom; ++y) {
        if (count == 0) {
            if (next == total)
                break;
            y = edges[next].top;
        }
        for (; next < total && edges[next].top == y; ++next)
            active[count++] = &edges[next];
        // Insertion sort: the order changes little from one row to the next.
        for (size_t i = 1; i < count; ++i) {
            Edge* e = active[i];
            size_t j = i;
            for (; j > 0 && e->x < active[j - 1]->x; --j)
                active[j] = active[j - 1];
            active[j] = e;
        }
        int x = 0;
        int inside = 0;
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            Edge* e = active[i];
            const auto crossing = static_cast<int>(e->x >> 16);
            if ((inside & mask) && crossing > x)
                m_spans.push_back({y, x, crossing});
            x = crossing;
            inside += e->winding;
            if (e->bottom != y) {
                e->x += e->delta;
                active[kept++] = e;
            }
        }
        count = kept;
    }
}
