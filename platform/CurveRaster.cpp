#include "platform/CurveRaster.h"

#include "platform/Raster.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstring>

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

// Rounds the polygon to 1/64 pixel (half away from zero, as qRound does) and finds its rows,
// the pixel holding its first point and the key of its shape within that pixel.
bool CCurveRaster::RoundFigure(const QRect& clip, bool winding) {
    using curve_detail::Pair;
    using curve_detail::PairBits;
    m_edgeCount = 0;
    m_current = nullptr;
    const size_t n = m_polygon.size();
    if (n < 3 || clip.isEmpty())
        return false;
    m_fixed.resize(n);
    const QPointF* polygon = m_polygon.data();
    QPoint* fixed = m_fixed.data();
    constexpr PairBits kSign = {INT64_MIN, INT64_MIN};
    const PairBits half = reinterpret_cast<PairBits>(Pair{.5, .5});
    const Pair limit = {kCoordinateLimit, kCoordinateLimit};
    int minY = INT_MAX, maxY = INT_MIN;
    for (size_t i = 0; i < n; ++i) {
        const Pair p = curve_detail::ToPair(polygon[i]);
        const PairBits inside = curve_detail::Abs(p) < limit;
        if (!(inside[0] & inside[1]))
            return false;
        const Pair scaled = p * 64.;
        const Pair away =
            reinterpret_cast<Pair>((reinterpret_cast<PairBits>(scaled) & kSign) | half);
        const auto q = __builtin_convertvector(scaled + away, curve_detail::IntPair);
        const int x = q[0], y = q[1];
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        fixed[i] = QPoint(x, y);
    }
    m_figureTop = (minY + 32) >> 6;
    m_figureBottom = (maxY - 32) >> 6;
    const QPoint first = fixed[0];
    m_origin = QPoint(first.x() >> 6, first.y() >> 6);
    std::uint64_t key = (n << 14) ^ static_cast<std::uint64_t>(first.x() & 63) << 7 ^
                        static_cast<std::uint64_t>(first.y() & 63) << 1 ^ (winding ? 1 : 0);
    m_relative.resize(n);
    QPoint* relative = m_relative.data();
    for (size_t i = 0; i < n; ++i) {
        relative[i] = fixed[i] - first;
        const auto dx = static_cast<std::uint32_t>(relative[i].x());
        const auto dy = static_cast<std::uint32_t>(relative[i].y());
        key = (key ^ (std::uint64_t{dx} << 32 | dy)) * 0x9E3779B97F4A7C15ull;
    }
    m_key = key;
    return true;
}

bool CCurveRaster::Prepare(const QRect& clip) {
    m_top = std::max(clip.top(), m_figureTop);
    m_bottom = std::min(clip.bottom(), m_figureBottom);
    m_leftLimit = clip.left() * kOne;
    m_rightLimit = (clip.right() + 1) * kOne;
    m_minCrossing = INT64_MAX;
    m_maxCrossing = INT64_MIN;
    if (m_top > m_bottom)
        return true;
    // The edge storage only grows, so its slots are not cleared on every figure.
    if (m_edges.size() < m_fixed.size())
        m_edges.resize(m_fixed.size());
    const Bounds bounds{m_top, m_bottom, m_leftLimit, m_rightLimit};
    Crossings crossings{INT64_MAX, INT64_MIN};
    const QPoint* fixed = m_fixed.data();
    Edge* const edges = m_edges.data();
    size_t count = 0;
    for (size_t i = 0; i + 1 < m_fixed.size(); ++i) {
        switch (MakeEdge(fixed[i], fixed[i + 1], bounds, &edges[count], &crossings)) {
        case EdgeKind::outside:
            return false;
        case EdgeKind::crossing:
            ++count;
            break;
        case EdgeKind::none:
            break;
        }
    }
    m_minCrossing = crossings.min;
    m_maxCrossing = crossings.max;
    m_edgeCount = count;
    if (count > 0)
        SortByTop();
    return true;
}

// Whether the kept figure, moved to the current figure's pixel, lies within the clip's rows
// and strictly inside its columns, where its scan is the same as a fresh one.
bool CCurveRaster::Fits(const KeptFigure& figure, const QRect& clip) const {
    const std::int64_t shift = std::int64_t{m_origin.x()} * kOne;
    return clip.top() <= figure.top + m_origin.y() &&
           clip.bottom() >= figure.bottom + m_origin.y() &&
           figure.minCrossing + shift > std::int64_t{clip.left()} * kOne &&
           figure.maxCrossing + shift < std::int64_t{clip.right() + 1} * kOne;
}

// The kept figure with the rounded polygon's shape and place within a pixel, if any.
CCurveRaster::KeptFigure* CCurveRaster::FindKept(bool winding) {
    KeptFigure& figure = m_kept[KeptSlot()];
    const QPoint first = m_fixed[0];
    if (!figure.valid || figure.key != m_key || figure.winding != winding ||
        figure.relative.size() != m_relative.size() ||
        figure.within != QPoint(first.x() & 63, first.y() & 63) ||
        std::memcmp(figure.relative.data(), m_relative.data(),
                    m_relative.size() * sizeof(QPoint)) != 0)
        return nullptr;
    return &figure;
}

bool CCurveRaster::Keepable() const {
    return m_edgeCount > 0 && m_fixed.size() <= kKeptPoints && m_top == m_figureTop &&
           m_bottom == m_figureBottom && m_minCrossing > m_leftLimit &&
           m_maxCrossing < m_rightLimit;
}

// Takes the figure's slot for its shape alone.
void CCurveRaster::Remember(bool winding) {
    KeptFigure& figure = m_kept[KeptSlot()];
    const QPoint first = m_fixed[0];
    figure.key = m_key;
    figure.valid = true;
    figure.scanned = false;
    figure.winding = winding;
    figure.within = QPoint(first.x() & 63, first.y() & 63);
    figure.relative = m_relative;
    figure.outlineStride = 0;
}

// Keeps the prepared scan's rows and crossings with the figure, ready for its spans.
void CCurveRaster::BeginKeeping(KeptFigure* figure) {
    const std::int64_t shift = std::int64_t{m_origin.x()} * kOne;
    figure->scanned = true;
    figure->top = m_figureTop - m_origin.y();
    figure->bottom = m_figureBottom - m_origin.y();
    figure->minCrossing = m_minCrossing - shift;
    figure->maxCrossing = m_maxCrossing - shift;
    figure->spans.clear();
    figure->outlineStride = 0;
}

void CCurveRaster::StoreOutline(const QPolygon& outline, uchar* bits, qsizetype stride,
                                QRgb color) {
    const auto store = [color](QRgb* pixel) { *pixel = color; };
    const qsizetype n = outline.size();
    KeptFigure* kept = m_current && m_current->valid ? m_current : nullptr;
    if (!kept || n == 0 || static_cast<size_t>(n) > kKeptPoints) {
        gdiraster::StepThinFigure(bits, stride, outline.data(), n, true, store);
        return;
    }
    const QPoint first = outline[0];
    QRgb* const origin = reinterpret_cast<QRgb*>(bits + first.y() * stride) + first.x();
    bool same = kept->outlineStride == stride && kept->outline.size() == static_cast<size_t>(n);
    for (qsizetype i = 1; i < n && same; ++i)
        same = outline[i] - first == kept->outline[static_cast<size_t>(i)];
    if (same) {
        for (const qsizetype offset : kept->outlinePixels)
            origin[offset] = color;
        return;
    }
    kept->outline.resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        kept->outline[static_cast<size_t>(i)] = outline[i] - first;
    std::vector<qsizetype>& pixels = kept->outlinePixels;
    pixels.clear();
    bool fits = true;
    gdiraster::StepThinFigure(bits, stride, outline.data(), n, true, [&](QRgb* pixel) {
        *pixel = color;
        if (pixels.size() < kKeptOutlinePixels)
            pixels.push_back(pixel - origin);
        else
            fits = false;
    });
    kept->outlineStride = fits ? stride : 0;
}

// The edge from a to b (1/64 pixel): the rows whose centres lie in (upper end, lower end], and
// its crossing of the first of them. Outside when the edge does not stay strictly inside the
// clip's columns over those rows.
[[gnu::always_inline]] inline CCurveRaster::EdgeKind
CCurveRaster::MakeEdge(QPoint a, QPoint b, const Bounds& bounds, Edge* edge, Crossings* crossings) {
    int winding = 1;
    if (a.y() > b.y()) {
        std::swap(a, b);
        winding = -1;
    }
    const int top = std::max(bounds.top, (a.y() + 32) >> 6);
    const int bottom = std::min(bounds.bottom, (b.y() - 32) >> 6);
    if (top > bottom)
        return EdgeKind::none;
    const std::int64_t start = kHalf + std::int64_t{a.x()} * (1 << 10);
    if (a.x() == b.x()) {
        crossings->min = std::min(crossings->min, start);
        crossings->max = std::max(crossings->max, start);
        *edge = {std::clamp(start, bounds.left, bounds.right), 0, top, bottom, winding};
        return EdgeKind::crossing;
    }
    const double slope = static_cast<double>(b.x() - a.x()) / static_cast<double>(b.y() - a.y());
    const auto delta = static_cast<std::int64_t>(slope * 65536.);
    const std::int64_t x = start + FixedMultiply(delta, std::int64_t{top} * kOne + kHalf -
                                                            std::int64_t{a.y()} * (1 << 10));
    const std::int64_t last = x + delta * (bottom - top);
    const std::int64_t low = std::min(x, last), high = std::max(x, last);
    if (low <= bounds.left || high >= bounds.right)
        return EdgeKind::outside;
    crossings->min = std::min(crossings->min, low);
    crossings->max = std::max(crossings->max, high);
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
