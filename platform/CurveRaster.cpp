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
    return Scan(clip, winding, [this](int y, int left, int right) {
        m_spans.push_back({y, left, right});
    });
}

bool CCurveRaster::Prepare(const QRect& clip) {
    m_edgeCount = 0;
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
    // The edge storage only grows, so its slots are not cleared on every figure.
    if (m_edges.size() < m_fixed.size())
        m_edges.resize(m_fixed.size());
    size_t count = 0;
    for (size_t i = 0; i + 1 < m_fixed.size(); ++i) {
        switch (MakeEdge(m_fixed[i], m_fixed[i + 1], &m_edges[count])) {
        case EdgeKind::outside:
            return false;
        case EdgeKind::crossing:
            ++count;
            break;
        case EdgeKind::none:
            break;
        }
    }
    m_edgeCount = count;
    if (count > 0)
        SortByTop();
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

// Orders the edges by their first row into m_byTop: a counting sort over the rows
// m_top..m_bottom, where every edge starts. The order of edges starting on the same row does not
// matter: edges crossing a row at the same place enclose no pixel.
void CCurveRaster::SortByTop() {
    const size_t total = m_edgeCount;
    m_rowStarts.assign(static_cast<size_t>(m_bottom - m_top) + 2, 0);
    size_t* const starts = m_rowStarts.data();
    Edge* const edges = m_edges.data();
    for (size_t i = 0; i < total; ++i)
        ++starts[edges[i].top - m_top + 1];
    for (size_t row = 1; row < m_rowStarts.size(); ++row)
        starts[row] += starts[row - 1];
    if (m_byTop.size() < total)
        m_byTop.resize(total);
    for (size_t i = 0; i < total; ++i)
        m_byTop[starts[edges[i].top - m_top]++] = &edges[i];
}
