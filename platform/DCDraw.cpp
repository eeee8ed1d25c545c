// The device context's lines, shapes and paths. Shapes are built as GDI paths in logical
// units and mapped to device space. In the copy mode with a solid brush and a solid pen they
// are painted straight onto the surface (a rectangle on whole pixels row by row, other areas
// with an aliased painter, one-pixel lines pixel by pixel). Otherwise they are rendered aliased
// into a small mask over the shape's bounds (brush area, pen pixels, pen gaps), which is then
// combined with the surface pixel by pixel through the binary raster operation, so every pixel
// is written once per call. Both give the same pixels wherever both apply.
#include "platform/DC.h"

#include "platform/CurveRaster.h"
#include "platform/MaskCanvas.h"
#include "platform/Raster.h"
#include "platform/SurfacePainter.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

using namespace gdiraster;

namespace {

// Mask values, later ones painted over earlier ones.
constexpr uchar kBrushArea = 1;
constexpr uchar kPenGap = 2;
constexpr uchar kPenOn = 3;

// Device coordinates are kept within +-2^29 so that differences fit in an int. Rounded half
// away from zero (as lround, without the library call): the fraction v - trunc(v) is exact. A
// coordinate that is not a number rounds to 0. Both coordinates of a point at once.
[[gnu::always_inline]] inline QPoint RoundPoint(QPointF point) {
    using curve_detail::IntPair;
    using curve_detail::Pair;
    constexpr double kLimit = 1 << 29;
    Pair v = curve_detail::ToPair(point);
    v = v == v ? v : Pair{0, 0};
#if defined(__SSE2__)
    v = _mm_min_pd(_mm_max_pd(v, Pair{-kLimit, -kLimit}), Pair{kLimit, kLimit});
#else
    v = v < -kLimit ? Pair{-kLimit, -kLimit} : v;
    v = v > kLimit ? Pair{kLimit, kLimit} : v;
#endif
    const IntPair whole = __builtin_convertvector(v, IntPair);
    const Pair fraction = v - __builtin_convertvector(whole, Pair);
    // Comparisons give -1 where they hold.
    const IntPair rounded =
        whole + __builtin_convertvector((fraction <= -.5) - (fraction >= .5), IntPair);
    return {rounded[0], rounded[1]};
}

// Rounds the points into out (its storage reused), leaving out repeated ones; returns their
// bounding box (empty for no points).
QRect RoundPolygon(const QPointF* points, qsizetype count, QPolygon* out) {
    out->resize(count);
    QPoint* data = out->data();
    qsizetype n = 0;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (qsizetype i = 0; i < count; ++i) {
        const QPoint q = RoundPoint(points[i]);
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
        if (n == 0 || data[n - 1] != q)
            data[n++] = q;
    }
    out->resize(n);
    return n == 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QPolygon RoundPolygon(const QPointF* points, qsizetype count) {
    QPolygon out;
    RoundPolygon(points, count, &out);
    return out;
}

// Segments longer than this are clipped to the visible area before they are walked.
constexpr long long kLongSegment = 1 << 14;

// The parameter range [t0, t1] of the segment a->b inside r (Liang-Barsky); false when the
// segment misses r.
bool ClipSegment(QPoint a, QPoint b, const QRect& r, double* t0, double* t1) {
    const double dx = static_cast<double>(b.x()) - a.x();
    const double dy = static_cast<double>(b.y()) - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {
        static_cast<double>(a.x()) - r.left(), static_cast<double>(r.right()) - a.x(),
        static_cast<double>(a.y()) - r.top(), static_cast<double>(r.bottom()) - a.y()};
    *t0 = 0;
    *t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            *t0 = std::max(*t0, t);
        else
            *t1 = std::min(*t1, t);
    }
    return *t0 <= *t1;
}

QPoint PointAt(QPoint a, QPoint b, double t) {
    return RoundPoint(QPointF(a.x() + (static_cast<double>(b.x()) - a.x()) * t,
                              a.y() + (static_cast<double>(b.y()) - a.y()) * t));
}

// The pixels of an area that is one axis-aligned rectangle with corners on whole device
// units: an aliased fill covers exactly the pixels from its left and top edges up to, not
// including, its right and bottom edges. Nothing for any other area.
std::optional<QRect> WholePixelRect(const QPainterPath& area) {
    const int n = area.elementCount();
    auto same = [&](int i, int k) {
        return area.elementAt(i).x == area.elementAt(k).x &&
               area.elementAt(i).y == area.elementAt(k).y;
    };
    if (n < 4 || n > 5 || (n == 5 && !same(4, 0)))
        return std::nullopt;
    // Four different corners.
    for (int i = 0; i < 4; ++i) {
        for (int k = i + 1; k < 4; ++k) {
            if (same(i, k))
                return std::nullopt;
        }
    }
    const QRectF box = area.controlPointRect();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = area.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()) ||
            (e.x != box.left() && e.x != box.right()) || (e.y != box.top() && e.y != box.bottom()))
            return std::nullopt;
        // Each edge is vertical or horizontal.
        const QPainterPath::Element& next = area.elementAt((i + 1) % n);
        if (e.x != next.x && e.y != next.y)
            return std::nullopt;
    }
    constexpr double kLimit = 1 << 29;
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    if (l != std::floor(l) || t != std::floor(t) || r != std::floor(r) || b != std::floor(b) ||
        l < -kLimit || t < -kLimit || r > kLimit || b > kLimit)
        return std::nullopt;
    return QRect(QPoint(static_cast<int>(l), static_cast<int>(t)),
                 QPoint(static_cast<int>(r) - 1, static_cast<int>(b) - 1));
}

// The pixels of the logical rectangle from a to b when the transform maps it, axis-aligned
// and with some area, onto corners on whole device units: what WholePixelRect gives for its
// mapped outline. Nothing for any other rectangle or transform.
std::optional<QRect> MappedWholePixelRect(const QTransform& transform, QPointF a, QPointF b) {
    if (transform.type() > QTransform::TxScale)
        return std::nullopt;
    const QPointF p = transform.map(a);
    const QPointF q = transform.map(b);
    constexpr double kLimit = 1 << 29;
    const double l = std::min(p.x(), q.x()), r = std::max(p.x(), q.x());
    const double t = std::min(p.y(), q.y()), bottom = std::max(p.y(), q.y());
    if (l == r || t == bottom || l != std::floor(l) || t != std::floor(t) || r != std::floor(r) ||
        bottom != std::floor(bottom) || l < -kLimit || t < -kLimit || r > kLimit || bottom > kLimit)
        return std::nullopt;
    return QRect(QPoint(static_cast<int>(l), static_cast<int>(t)),
                 QPoint(static_cast<int>(r) - 1, static_cast<int>(bottom) - 1));
}

#if defined(__x86_64__)
// Eight pixels per store, where the processor has AVX2.
__attribute__((target("avx2"))) void FillRowWide(QRgb* row, int count, QRgb color) {
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(color));
    // The last store may overlap the one before it: it writes the same colour again. Four
    // stores a turn keep the loop's own instructions few on long rows.
    if (count >= 8) {
        int i = 0;
        for (; i + 32 < count; i += 32) {
            auto* at = reinterpret_cast<__m256i*>(row + i);
            _mm256_storeu_si256(at, eight);
            _mm256_storeu_si256(at + 1, eight);
            _mm256_storeu_si256(at + 2, eight);
            _mm256_storeu_si256(at + 3, eight);
        }
        for (; i + 8 < count; i += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), eight);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + count - 8), eight);
        return;
    }
    if (count >= 4) {
        const __m128i four = _mm256_castsi256_si128(eight);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + count - 4), four);
        return;
    }
    for (int i = 0; i < count; ++i)
        row[i] = color;
}
#endif

// Sets count pixels from row on to color, four or eight at a time where the processor allows.
[[gnu::always_inline]] inline void FillRow(QRgb* row, int count, QRgb color) {
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        FillRowWide(row, count, color);
        return;
    }
#endif
    int i = 0;
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(color));
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
#endif
    for (; i < count; ++i)
        row[i] = color;
}

// Sets the pixels of r (inside the surface) to color.
void FillPixels(QImage* surface, const QRect& r, QRgb color) {
    const QRect inside = r & surface->rect();
    if (inside.isEmpty())
        return;
    uchar* bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        FillRow(reinterpret_cast<QRgb*>(bits + y * stride) + inside.left(), inside.width(), color);
}

// Sets the pixels of r inside the surface and the clip region to color.
void FillClipped(QImage* surface, const std::optional<QRegion>& clip, const QRect& r, QRgb color) {
    if (!clip || clip->rectCount() == 1) {
        FillPixels(surface, clip ? r & clip->boundingRect() : r, color);
        return;
    }
    for (const QRect& part : *clip)
        FillPixels(surface, part & r, color);
}

// The centre line of a wide pen in device units, on the pixel centres of the thin line.
QPainterPath PenCentre(const CGdiPath& path, const QTransform& toDevice) {
    return path.ToPainterPath(toDevice * QTransform::fromTranslate(0.5, 0.5), Qt::WindingFill);
}

Qt::PenCapStyle PainterCap(int cap) {
    return cap == PS_ENDCAP_FLAT     ? Qt::FlatCap
           : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                     : Qt::RoundCap;
}

Qt::PenJoinStyle PainterJoin(int join) {
    return join == PS_JOIN_BEVEL   ? Qt::BevelJoin
           : join == PS_JOIN_MITER ? Qt::MiterJoin
                                   : Qt::RoundJoin;
}

// A wide pen's area is what the painter's stroker outlines around the centre line (with its
// default miter limit) and fills aliased with the winding rule. The painter strokes a centre
// line that way itself, writing the outline into its own buffers, except that it rasterizes a
// path made only of separate two-point segments as lines when the caps are flat or square;
// such a centre line is outlined here and filled instead.
bool PainterStrokesLikeOutline(const QPainterPath& centre, int cap) {
    if (PainterCap(cap) == Qt::RoundCap)
        return true;
    const int n = centre.elementCount();
    for (int i = 0; i < n; ++i) {
        if (centre.elementAt(i).type !=
            (i % 2 == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return true;
    }
    return false;
}

QPainterPath PenOutline(const QPainterPath& centre, double width, int cap, int join) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(PainterCap(cap));
    stroker.setJoinStyle(PainterJoin(join));
    QPainterPath outline = stroker.createStroke(centre);
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

// In the copy mode every pixel a shape touches simply takes the colour of the last part drawn
// there, so the brush area and then the pen can be painted straight onto the surface with the
// result the mask gives. Other raster operations, hatches (whose gaps depend on the background
// mode) and styled one-pixel pens (the same) go through the mask.
bool PaintsDirectly(int rop2, UINT brushStyle, int penStyle, int penWidth, bool fill, bool stroke) {
    if (rop2 != R2_COPYPEN || (fill && brushStyle != BS_SOLID))
        return false;
    int patternCount = 0;
    return !stroke || penWidth > 1 || PenStylePattern(penStyle, &patternCount) == nullptr;
}

// The surface's painter, drawing through mode within bounds and the clip region. A figure that
// lies inside its bounds (inBounds) covers the same pixels clipped to the whole visible area:
// the painter's scan starts and ends on the same rows either way. Such figures share one clip
// rectangle, which the painter then keeps from call to call.
QPainter& OpenClipped(QImage* surface, CSurfacePainter* painter, const std::optional<QRegion>& clip,
                      const QRect& bounds, bool inBounds, QPainter::CompositionMode mode) {
    QPainter& p = painter->Open(surface);
    if (clip && clip->rectCount() > 1)
        painter->ClipTo(clip->intersected(bounds));
    else if (inBounds)
        painter->ClipTo(clip ? surface->rect() & clip->boundingRect() : surface->rect());
    else
        painter->ClipTo(bounds);
    p.setCompositionMode(mode);
    return p;
}

// Whether a wide pen's area lies inside the centre line's control box widened by the pen
// width: its straight segments and their round or bevel joins reach half the width from the
// line, square caps 0.71 of it. Miter joins reach further at sharp turns, and the offset curves
// of bezier segments are not bound that tightly.
bool PenStaysInBounds(const QPainterPath& centre, int join) {
    if (PainterJoin(join) == Qt::MiterJoin)
        return false;
    const int n = centre.elementCount();
    for (int i = 0; i < n; ++i) {
        if (centre.elementAt(i).isCurveTo())
            return false;
    }
    return true;
}

// Paints the area, which lies inside bounds, in one colour within bounds and the clip region,
// combined with the surface through mode: a rectangle on whole pixels in the copy mode row by
// row, any other area with the surface's aliased painter (which covers exactly the pixels it
// covers in the mask).
void PaintArea(QImage* surface, CSurfacePainter* painter, const std::optional<QRegion>& clip,
               const QPainterPath& area, const QRect& bounds, QRgb color,
               QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
    if (mode == QPainter::CompositionMode_SourceOver) {
        if (const std::optional<QRect> box = WholePixelRect(area)) {
            FillClipped(surface, clip, *box & bounds, color);
            return;
        }
    }
    OpenClipped(surface, painter, clip, bounds, true, mode).fillPath(area, QColor::fromRgb(color));
}

// Paints a wide pen along its centre line in one colour within bounds and the clip region,
// combined with the surface through mode.
void PaintWidePen(QImage* surface, CSurfacePainter* painter, const std::optional<QRegion>& clip,
                  const QPainterPath& centre, double width, int cap, int join, const QRect& bounds,
                  QRgb color,
                  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) {
    if (!PainterStrokesLikeOutline(centre, cap)) {
        PaintArea(surface, painter, clip, PenOutline(centre, width, cap, join), bounds, color,
                  mode);
        return;
    }
    OpenClipped(surface, painter, clip, bounds, PenStaysInBounds(centre, join), mode)
        .strokePath(centre, painter->Pen(color, width, PainterCap(cap), PainterJoin(join)));
}

// The painter's raster operation that combines an opaque colour with the surface's pixels as
// the binary raster operation does; nothing for the copy, which needs none, and for R2_NOP.
std::optional<QPainter::CompositionMode> PainterRasterOp(int rop2) {
    switch (rop2) {
    case R2_BLACK:
        return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
        return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE:
        return QPainter::RasterOp_SetDestination;
    default:
        return std::nullopt;
    }
}

} // namespace

double CDC::DevicePenWidth() const {
    if (m_state.penWidth <= 1)
        return 1;
    const QTransform t = GetDeviceTransform();
    return m_state.penWidth * std::sqrt(std::abs(t.determinant()));
}

bool CDC::PenIsNull() const {
    return m_state.penStyle == PS_NULL;
}

bool CDC::BrushIsNull() const {
    return m_state.brushStyle == BS_NULL;
}

QRect CDC::DeviceBounds(const QRectF& r, double margin) const {
    const QRect bounds(QPoint(static_cast<int>(std::floor(r.left() - margin)) - 1,
                              static_cast<int>(std::floor(r.top() - margin)) - 1),
                       QPoint(static_cast<int>(std::ceil(r.right() + margin)) + 1,
                              static_cast<int>(std::ceil(r.bottom() + margin)) + 1));
    return bounds & VisibleBounds();
}

// Walks the thin polyline through its pixels: each segment omits its last pixel, so a shared
// vertex is visited once; styled pens alternate on and off runs that carry on across
// segments.
template <typename Plot>
void CDC::WalkThinPolyline(const QPolygon& points, bool closed, Plot&& plot) const {
    int patternCount = 0;
    const int* pattern =
        m_state.penWidth <= 1 ? PenStylePattern(m_state.penStyle, &patternCount) : nullptr;
    int run = 0;
    int inRun = 0;
    auto advance = [&] {
        if (++inRun >= pattern[run]) {
            inRun = 0;
            run = (run + 1) % patternCount;
        }
    };
    auto visit = [&](int x, int y) {
        const bool on = !pattern || (run % 2) == 0;
        if (pattern)
            advance();
        plot(x, y, on);
    };
    // Moves the style on by pixels that are not drawn.
    auto skip = [&](long long count) {
        if (!pattern || count <= 0)
            return;
        long long period = 0;
        for (int i = 0; i < patternCount; ++i)
            period += pattern[i];
        for (long long i = count % period; i > 0; --i)
            advance();
    };
    const QRect window = VisibleBounds().adjusted(-2, -2, 2, 2);
    auto segment = [&](QPoint a, QPoint b) {
        const long long steps = std::max(std::llabs(static_cast<long long>(b.x()) - a.x()),
                                         std::llabs(static_cast<long long>(b.y()) - a.y()));
        if (steps <= kLongSegment) {
            WalkLine(a.x(), a.y(), b.x(), b.y(), visit);
            return;
        }
        // A long segment is walked only inside the visible area (with a margin, so the pixel
        // a clipped walk leaves out is never a visible one).
        double t0 = 0, t1 = 0;
        if (!ClipSegment(a, b, window, &t0, &t1)) {
            skip(steps);
            return;
        }
        const QPoint from = PointAt(a, b, t0);
        const QPoint to = PointAt(a, b, t1);
        skip(std::llround(t0 * static_cast<double>(steps)));
        WalkLine(from.x(), from.y(), to.x(), to.y(), visit);
        skip(steps - std::llround(t1 * static_cast<double>(steps)));
    };
    const int n = static_cast<int>(points.size());
    if (n <= 1) {
        if (n == 1 && closed)
            visit(points[0].x(), points[0].y());
        return;
    }
    for (int i = 0; i + 1 < n; ++i)
        segment(points[i], points[i + 1]);
    if (closed && points.front() != points.back())
        segment(points.back(), points.front());
}

void CDC::RenderPen(const CGdiPath& path, CMaskCanvas* mask) const {
    if (DevicePenWidth() <= 1.0) {
        for (const auto& [poly, closed] : path.Flatten(GetDeviceTransform())) {
            WalkThinPolyline(
                RoundPolygon(poly.data(), poly.size()), closed,
                [&](int x, int y, bool on) { mask->Set(x, y, on ? kPenOn : kPenGap); });
        }
        return;
    }
    const QPainterPath centre = PenCentre(path, GetDeviceTransform());
    const double width = DevicePenWidth();
    if (PainterStrokesLikeOutline(centre, m_state.penCap))
        mask->StrokePath(centre, QPen(QColor(0, 0, 0, kPenOn), width, Qt::SolidLine,
                                      PainterCap(m_state.penCap), PainterJoin(m_state.penJoin)));
    else
        mask->FillPath(PenOutline(centre, width, m_state.penCap, m_state.penJoin), kPenOn);
}

bool CDC::PaintsOnePart(bool fill, bool stroke, double penWidth) const {
    if (!PainterRasterOp(m_state.rop2))
        return false;
    return fill ? !stroke && m_state.brushStyle == BS_SOLID : penWidth > 1.0;
}

CMaskCanvas& CDC::BeginMask(const QRectF& reach, const QRect& bounds,
                            std::optional<CMaskCanvas>* spare) {
    CMaskCanvas* canvas = m_mask.get();
    if (!CMaskCanvas::Holds(reach, bounds))
        canvas = &spare->emplace();
    canvas->Begin(bounds);
    return *canvas;
}

namespace {

// The colour each mask value gives, and whether it draws at all.
struct MaskPaint {
    QRgb color[4] = {};
    bool draws[4] = {};
    // Hatched brushes: the brush area's pixels off the hatch lines take the background colour,
    // or nothing when gapDraws is false.
    bool hatched = false;
    int hatch = 0;
    bool gapDraws = false;
    QRgb gap = 0;
};

std::uint64_t ReadWord(const uchar* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Combines the mask with the surface inside r with one raster operation, fixed at compile time
// so that the inner loop has no decision left but the mask value.
template <int Rop>
void CompositeRect(const CMaskCanvas& mask, const MaskPaint& paint, QImage* surface,
                   const QRect& r) {
    uchar* bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    const int left = mask.Bounds().left();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* m = mask.Row(y) - left;
        auto* dst = reinterpret_cast<QRgb*>(bits + y * stride);
        for (int x = r.left(); x <= r.right(); ++x) {
            // Most of a shape's bounds is outside the shape: eight empty values at a time.
            if (x + 8 <= r.right() + 1 && ReadWord(m + x) == 0) {
                x += 7;
                continue;
            }
            const uchar v = m[x];
            if (!paint.draws[v])
                continue;
            QRgb color = paint.color[v];
            if (v == kBrushArea && paint.hatched && !HatchBit(paint.hatch, x, y)) {
                if (!paint.gapDraws)
                    continue;
                color = paint.gap;
            }
            dst[x] = Rop == R2_COPYPEN ? color : Rop2(Rop, color, dst[x]);
        }
    }
}

using CompositeFn = void (*)(const CMaskCanvas&, const MaskPaint&, QImage*, const QRect&);

template <int... Rops>
constexpr std::array<CompositeFn, sizeof...(Rops)>
CompositeTable(std::integer_sequence<int, Rops...>) {
    return {&CompositeRect<Rops + 1>...};
}

// The combining loop of each binary raster operation, R2_BLACK (1) to R2_WHITE (16).
constexpr std::array<CompositeFn, 16> kComposite =
    CompositeTable(std::make_integer_sequence<int, 16>());

} // namespace

void CDC::Composite(const CMaskCanvas& mask, bool brushOnlyPatBlt) {
    QImage* surface = GetSurface();
    if (!surface)
        return;
    const bool opaque = m_state.bkMode == OPAQUE;
    MaskPaint paint;
    const QRgb bk = ToRgb(SurfaceColor(m_state.bkColor));
    paint.color[kBrushArea] = ToRgb(SurfaceColor(m_state.brushColor));
    paint.draws[kBrushArea] = true;
    paint.color[kPenGap] = bk;
    paint.draws[kPenGap] = opaque;
    paint.color[kPenOn] = ToRgb(SurfaceColor(m_state.penColor));
    paint.draws[kPenOn] = true;
    paint.hatched = m_state.brushStyle == BS_HATCHED;
    paint.hatch = m_state.brushHatch;
    // A pattern fill (FillRect) ignores the raster operation and always paints hatch gaps.
    paint.gapDraws = opaque || brushOnlyPatBlt;
    paint.gap = bk;
    const int rop = brushOnlyPatBlt ? R2_COPYPEN : m_state.rop2;
    const CompositeFn combine = kComposite[static_cast<size_t>((rop - 1) & 15)];
    const QRect& bounds = mask.Bounds();
    if (!m_state.clip) {
        combine(mask, paint, surface, bounds);
        return;
    }
    for (const QRect& r : m_state.clip->intersected(bounds))
        combine(mask, paint, surface, r);
}

// A one-pixel outline without a fill touches only its own pixels: no mask is needed.
void CDC::DrawThinOutline(const CGdiPath& shape) {
    QPolygon rounded;
    for (const auto& [poly, closed] : shape.Flatten(GetDeviceTransform())) {
        const QRect box = RoundPolygon(poly.data(), poly.size(), &rounded);
        PlotThinFigure(rounded, closed, box);
    }
}

// A solid pen in the copy mode without a clip region, and a figure whose points' box lies in
// the visible area (the walk stays within that box) and is small enough to be walked whole.
bool CDC::StoresThinFigure(const QRect& box) const {
    int patternCount = 0;
    const bool solid =
        m_state.penWidth > 1 || PenStylePattern(m_state.penStyle, &patternCount) == nullptr;
    const bool region = m_state.clip && m_state.clip->rectCount() > 1;
    return solid && m_state.rop2 == R2_COPYPEN && !region && VisibleBounds().contains(box) &&
           box.width() <= kLongSegment && box.height() <= kLongSegment;
}

void CDC::PlotThinFigure(const QPolygon& points, bool closed, const QRect& box) {
    QImage* surface = GetSurface();
    const bool opaque = m_state.bkMode == OPAQUE;
    const QRgb pen = ToRgb(SurfaceColor(m_state.penColor));
    const QRgb bk = ToRgb(SurfaceColor(m_state.bkColor));
    const int rop = m_state.rop2;
    // The clip test per pixel: the visible box, and the region itself only when it is more
    // than that box.
    const QRect visible = VisibleBounds();
    const int left = visible.left(), top = visible.top();
    const int right = visible.right(), bottom = visible.bottom();
    const QRegion* region =
        m_state.clip && m_state.clip->rectCount() > 1 ? &*m_state.clip : nullptr;
    uchar* bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    if (StoresThinFigure(box)) {
        StepThinFigure(bits, stride, points.data(), points.size(), closed,
                       [pen](QRgb* pixel) { *pixel = pen; });
        return;
    }
    int patternCount = 0;
    const bool solid =
        m_state.penWidth > 1 || PenStylePattern(m_state.penStyle, &patternCount) == nullptr;
    // The walk stays within its points' box: a solid copy inside the box needs no test.
    if (solid && rop == R2_COPYPEN && !region && visible.contains(box)) {
        WalkThinPolyline(points, closed, [&](int x, int y, bool) {
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = pen;
        });
        return;
    }
    WalkThinPolyline(points, closed, [&](int x, int y, bool on) {
        if ((!on && !opaque) || x < left || x > right || y < top || y > bottom ||
            (region && !region->contains(QPoint(x, y))))
            return;
        QRgb& p = reinterpret_cast<QRgb*>(bits + y * stride)[x];
        const QRgb color = on ? pen : bk;
        p = rop == R2_COPYPEN ? color : Rop2(rop, color, p);
    });
}

// A closed figure of curves (an ellipse) in the copy mode with a solid brush and a solid thin
// pen or none: the brush area scanned by our own scan converter, which covers exactly the
// pixels the painter's fill covers as long as the figure lies inside the painter's clip box
// with a pixel to spare, and the outline walked from the same flattening. False, drawing
// nothing, for any other shape or place; those take the painter's way.
bool CDC::PaintClosedCurves(const CGdiPath& shape, double margin, bool stroke) {
    if (!m_curves)
        m_curves = std::make_unique<CCurveRaster>();
    std::vector<QPointF>& points = m_curves->Points();
    if (!shape.MapClosedCurves(GetDeviceTransform(), &points))
        return false;
    if (!m_curves->FlattenFigure(points, stroke))
        return false;
    // The control box of the closed figure, whose end is its start.
    QPointF low = points.front(), high = low;
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        low = QPointF(std::min(low.x(), points[k].x()), std::min(low.y(), points[k].y()));
        high = QPointF(std::max(high.x(), points[k].x()), std::max(high.y(), points[k].y()));
    }
    // The painter fills nothing for a control box without area.
    if (!(high.x() > low.x() && high.y() > low.y()))
        return false;
    const QRect bounds = DeviceBounds(QRectF(low, high), margin);
    if (bounds.isEmpty())
        return true;
    const bool region = m_state.clip && m_state.clip->rectCount() > 1;
    const QRect clipBox = region ? m_state.clip->intersected(bounds).boundingRect() : bounds;
    QImage* surface = GetSurface();
    uchar* bits = surface->bits();
    const qsizetype stride = surface->bytesPerLine();
    const QRgb color = ToRgb(SurfaceColor(m_state.brushColor));
    const bool winding = m_state.fillMode == WINDING;
    // Each span goes straight into its row; nothing is painted when the scan is refused.
    const bool scanned =
        region
            ? m_curves->Scan(clipBox, winding,
                             [&](int y, int left, int right) {
                                 FillClipped(surface, m_state.clip, QRect(left, y, right - left, 1),
                                             color);
                             })
            : m_curves->Scan(clipBox, winding, [&](int y, int left, int right) {
                  FillRow(reinterpret_cast<QRgb*>(bits + y * stride) + left, right - left, color);
              });
    if (!scanned)
        return false;
    if (stroke) {
        const std::vector<QPointF>& outline = m_curves->Outline();
        QPolygon& rounded = m_curves->RoundedOutline();
        const QRect box =
            RoundPolygon(outline.data(), static_cast<qsizetype>(outline.size()), &rounded);
        if (StoresThinFigure(box))
            m_curves->StoreOutline(rounded, bits, stride, ToRgb(SurfaceColor(m_state.penColor)));
        else
            PlotThinFigure(rounded, true, box);
    }
    return true;
}

void CDC::DrawShape(const CGdiPath& shape, bool fill, bool stroke) {
    if (Recording()) {
        m_path.Append(shape);
        return;
    }
    if (!GetSurface())
        return;
    fill = fill && !BrushIsNull();
    stroke = stroke && !PenIsNull();
    if (!fill && !stroke)
        return;
    const double penWidth = DevicePenWidth();
    if (!fill && penWidth <= 1.0) {
        DrawThinOutline(shape);
        return;
    }
    const double margin = stroke ? penWidth : 0;
    const bool direct = PaintsDirectly(m_state.rop2, m_state.brushStyle, m_state.penStyle,
                                       m_state.penWidth, fill, stroke);
    if (direct && fill && penWidth <= 1.0 && PaintClosedCurves(shape, margin, stroke))
        return;
    const QTransform t = GetDeviceTransform();
    const Qt::FillRule rule = m_state.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    if (!fill && (direct || PaintsOnePart(false, true, penWidth))) {
        // A wide pen alone, straight onto the surface or combined with it by the painter. When
        // it stays inside its bounds, its centre line gives them: they may then differ from
        // the area's by a rounding, which moves no pixel of a pen that far inside them.
        const QPainterPath centre = PenCentre(shape, t);
        const QRect bounds = DeviceBounds(PenStaysInBounds(centre, m_state.penJoin)
                                              ? centre.controlPointRect().translated(-0.5, -0.5)
                                              : shape.ToPainterPath(t, rule).controlPointRect(),
                                          margin);
        if (!bounds.isEmpty())
            PaintWidePen(
                GetSurface(), m_painter.get(), m_state.clip, centre, penWidth, m_state.penCap,
                m_state.penJoin, bounds, ToRgb(SurfaceColor(m_state.penColor)),
                direct ? QPainter::CompositionMode_SourceOver : *PainterRasterOp(m_state.rop2));
        return;
    }
    const QPainterPath area = shape.ToPainterPath(t, rule);
    const QRect bounds = DeviceBounds(area.controlPointRect(), margin);
    if (bounds.isEmpty())
        return;
    if (direct) {
        QImage* surface = GetSurface();
        PaintArea(surface, m_painter.get(), m_state.clip, area, bounds,
                  ToRgb(SurfaceColor(m_state.brushColor)));
        if (stroke && penWidth <= 1.0)
            DrawThinOutline(shape);
        else if (stroke)
            PaintWidePen(surface, m_painter.get(), m_state.clip, PenCentre(shape, t), penWidth,
                         m_state.penCap, m_state.penJoin, bounds,
                         ToRgb(SurfaceColor(m_state.penColor)));
        return;
    }
    if (PaintsOnePart(fill, stroke, penWidth)) {
        // The brush area alone writes each of its pixels once: the painter combines it with
        // the surface itself.
        PaintArea(GetSurface(), m_painter.get(), m_state.clip, area, bounds,
                  ToRgb(SurfaceColor(m_state.brushColor)), *PainterRasterOp(m_state.rop2));
        return;
    }
    const QRectF reach = area.controlPointRect().adjusted(-margin, -margin, margin, margin);
    std::optional<CMaskCanvas> spare;
    CMaskCanvas& mask = BeginMask(reach, bounds, &spare);
    if (fill)
        mask.FillPath(area, kBrushArea);
    if (stroke)
        RenderPen(shape, &mask);
    Composite(mask, false);
}

// Lines.

CPoint CDC::MoveTo(int x, int y) {
    const CPoint old = m_state.position;
    m_state.position = CPoint(x, y);
    if (Recording())
        m_path.MoveTo(QPointF(x, y));
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    if (!IsCreated())
        return FALSE;
    const CPoint from = m_state.position;
    m_state.position = CPoint(x, y);
    if (Recording()) {
        m_path.LineTo(QPointF(x, y), QPointF(from.x, from.y));
        return TRUE;
    }
    CGdiPath segment;
    segment.MoveTo(QPointF(from.x, from.y));
    segment.LineTo(QPointF(x, y), QPointF(from.x, from.y));
    DrawShape(segment, false, true);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (!points || count < 2)
        return FALSE;
    CGdiPath line;
    line.MoveTo(QPointF(points[0].x, points[0].y));
    for (int i = 1; i < count; ++i)
        line.LineTo(QPointF(points[i].x, points[i].y), {});
    DrawShape(line, false, true);
    return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count) {
    if (!points || count < 1)
        return FALSE;
    const QPointF from(m_state.position.x, m_state.position.y);
    if (Recording()) {
        for (int i = 0; i < count; ++i)
            m_path.LineTo(QPointF(points[i].x, points[i].y), from);
    } else {
        CGdiPath line;
        line.MoveTo(from);
        for (int i = 0; i < count; ++i)
            line.LineTo(QPointF(points[i].x, points[i].y), from);
        DrawShape(line, false, true);
    }
    m_state.position = points[count - 1];
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* points, int count) {
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    CGdiPath curve;
    curve.MoveTo(QPointF(points[0].x, points[0].y));
    for (int i = 1; i + 2 < count; i += 3)
        curve.BezierTo(QPointF(points[i].x, points[i].y), QPointF(points[i + 1].x, points[i + 1].y),
                       QPointF(points[i + 2].x, points[i + 2].y), {});
    DrawShape(curve, false, true);
    return TRUE;
}

BOOL CDC::PolyBezierTo(const POINT* points, int count) {
    if (!points || count < 3 || count % 3 != 0)
        return FALSE;
    const QPointF from(m_state.position.x, m_state.position.y);
    CGdiPath curve;
    CGdiPath* target = Recording() ? &m_path : &curve;
    if (!Recording())
        curve.MoveTo(from);
    for (int i = 0; i + 2 < count; i += 3)
        target->BezierTo(QPointF(points[i].x, points[i].y),
                         QPointF(points[i + 1].x, points[i + 1].y),
                         QPointF(points[i + 2].x, points[i + 2].y), from);
    if (!Recording())
        DrawShape(curve, false, true);
    m_state.position = points[count - 1];
    return TRUE;
}

// The box of a rectangle, ellipse or arc: GDI's compatible mode leaves the right and bottom
// edges outside, so the outline runs one unit inside them.
QRectF CDC::ShapeBox(int l, int t, int r, int b) const {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (!InclusiveBoxes()) {
        r = std::max(l, r - 1);
        b = std::max(t, b - 1);
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

bool CDC::Clockwise() const {
    return m_state.arcDirection == AD_CLOCKWISE;
}

BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    CGdiPath arc;
    arc.AddArc(ShapeBox(l, t, r, b), QPointF(x1, y1), QPointF(x2, y2), Clockwise(), false, {});
    DrawShape(arc, false, true);
    return TRUE;
}

BOOL CDC::Arc(const RECT* rect, POINT start, POINT end) {
    return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

BOOL CDC::ArcTo(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const QPointF from(m_state.position.x, m_state.position.y);
    CGdiPath arc;
    CGdiPath* target = Recording() ? &m_path : &arc;
    if (!Recording())
        arc.MoveTo(from);
    const QPointF end = target->AddArc(ShapeBox(l, t, r, b), QPointF(x1, y1), QPointF(x2, y2),
                                       Clockwise(), true, from);
    if (!Recording())
        DrawShape(arc, false, true);
    m_state.position =
        CPoint(static_cast<LONG>(std::lround(end.x())), static_cast<LONG>(std::lround(end.y())));
    return TRUE;
}

BOOL CDC::ArcTo(const RECT* rect, POINT start, POINT end) {
    return ArcTo(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

// Shapes.

// A rectangle with corners on whole device units, in the copy mode, filled with a solid brush
// (or none) and outlined with a solid one-pixel pen (or none), is a few row fills: the brush
// inside, and the pen on the pixels its outline walks through (the mapped corners' pixels, one
// past the brush area on the right and bottom). False for any other rectangle.
bool CDC::FillPixelRectangle(int l, int t, int r, int b) {
    QImage* surface = GetSurface();
    if (Recording() || !surface || m_state.rop2 != R2_COPYPEN)
        return false;
    const bool fill = !BrushIsNull();
    const bool stroke = !PenIsNull();
    int patternCount = 0;
    if ((fill && m_state.brushStyle != BS_SOLID) ||
        (stroke && (DevicePenWidth() > 1.0 ||
                    (m_state.penWidth <= 1 && PenStylePattern(m_state.penStyle, &patternCount)))))
        return false;
    const QRectF box = ShapeBox(l, t, r, b);
    const std::optional<QRect> area =
        MappedWholePixelRect(GetDeviceTransform(), box.topLeft(), box.bottomRight());
    if (!area)
        return false;
    const QRect visible = VisibleBounds();
    const QRgb brush = ToRgb(SurfaceColor(m_state.brushColor));
    if (!stroke) {
        if (fill)
            FillClipped(surface, m_state.clip, *area & visible, brush);
        return true;
    }
    const QRect frame = area->adjusted(0, 0, 1, 1);
    if (fill)
        FillClipped(surface, m_state.clip, frame.adjusted(1, 1, -1, -1) & visible, brush);
    const QRgb pen = ToRgb(SurfaceColor(m_state.penColor));
    const int inner = frame.height() - 2;
    for (const QRect& side : {QRect(frame.left(), frame.top(), frame.width(), 1),
                              QRect(frame.left(), frame.bottom(), frame.width(), 1),
                              QRect(frame.left(), frame.top() + 1, 1, inner),
                              QRect(frame.right(), frame.top() + 1, 1, inner)})
        FillClipped(surface, m_state.clip, side & visible, pen);
    return true;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    if (FillPixelRectangle(l, t, r, b))
        return TRUE;
    CGdiPath shape;
    shape.AddRectangle(ShapeBox(l, t, r, b), Clockwise());
    DrawShape(shape, true, true);
    return TRUE;
}

BOOL CDC::Rectangle(const RECT* rect) {
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    m_shape.Clear();
    m_shape.AddEllipse(ShapeBox(l, t, r, b), Clockwise());
    DrawShape(m_shape, true, true);
    return TRUE;
}

BOOL CDC::Ellipse(const RECT* rect) {
    return Ellipse(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int width, int height) {
    CGdiPath shape;
    shape.AddRoundRect(ShapeBox(l, t, r, b), width, height, Clockwise());
    DrawShape(shape, true, true);
    return TRUE;
}

BOOL CDC::RoundRect(const RECT* rect, POINT corner) {
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (!points || count < 2)
        return FALSE;
    std::vector<QPointF> pts;
    pts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pts.emplace_back(points[i].x, points[i].y);
    CGdiPath shape;
    shape.AddPolygon(pts);
    DrawShape(shape, true, true);
    return TRUE;
}

BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    const QRectF box = ShapeBox(l, t, r, b);
    CGdiPath shape;
    shape.MoveTo(box.center());
    shape.AddArc(box, QPointF(x1, y1), QPointF(x2, y2), Clockwise(), true, box.center());
    shape.CloseFigure();
    DrawShape(shape, true, true);
    return TRUE;
}

BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    CGdiPath shape;
    shape.AddArc(ShapeBox(l, t, r, b), QPointF(x1, y1), QPointF(x2, y2), Clockwise(), false, {});
    shape.CloseFigure();
    DrawShape(shape, true, true);
    return TRUE;
}

// Rectangles without the pen: the whole rectangle, right and bottom edges excluded.

void CDC::FillRectWith(const RECT& rect, UINT style, int hatch, COLORREF color) {
    if (!GetSurface())
        return;
    if (style == BS_SOLID) {
        if (const std::optional<QRect> box =
                MappedWholePixelRect(GetDeviceTransform(), QPointF(rect.left, rect.top),
                                     QPointF(rect.right, rect.bottom))) {
            FillClipped(GetSurface(), m_state.clip, *box & VisibleBounds(),
                        ToRgb(SurfaceColor(color)));
            return;
        }
    }
    const QPainterPath area = [&] {
        QPainterPath p;
        p.addPolygon(GetDeviceTransform().map(
            QPolygonF(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)))));
        p.closeSubpath();
        return p;
    }();
    const QRect bounds = DeviceBounds(area.controlPointRect(), 0);
    if (bounds.isEmpty() || style == BS_NULL)
        return;
    if (style == BS_SOLID) {
        PaintArea(GetSurface(), m_painter.get(), m_state.clip, area, bounds,
                  ToRgb(SurfaceColor(color)));
        return;
    }
    std::optional<CMaskCanvas> spare;
    CMaskCanvas& mask = BeginMask(area.controlPointRect(), bounds, &spare);
    mask.FillPath(area, kBrushArea);
    // The rectangle's own paint stands in for the selected brush while it is combined.
    const UINT oldStyle = std::exchange(m_state.brushStyle, style);
    const int oldHatch = std::exchange(m_state.brushHatch, hatch);
    const COLORREF oldColor = std::exchange(m_state.brushColor, color);
    Composite(mask, true);
    m_state.brushStyle = oldStyle;
    m_state.brushHatch = oldHatch;
    m_state.brushColor = oldColor;
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    if (rect && brush && brush->IsCreated())
        FillRectWith(*rect, brush->GetStyle(), brush->GetHatch(), brush->GetColor());
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    if (!rect)
        return;
    SetBkColor(color);
    FillRectWith(*rect, BS_SOLID, 0, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (!rect || !brush || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    const CRect r = *rect;
    FillRect(CRect(r.left, r.top, r.right, r.top + 1), brush);
    FillRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), brush);
    FillRect(CRect(r.left, r.top, r.left + 1, r.bottom), brush);
    FillRect(CRect(r.right - 1, r.top, r.right, r.bottom), brush);
}

void CDC::FillRect(const RECT& rect, CBrush* brush) {
    FillRect(&rect, brush);
}

void CDC::InvertRect(const RECT* rect) {
    if (rect)
        PatBlt(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               DSTINVERT);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    const COLORREF bk = GetBkColor();
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
    SetBkColor(bk);
}

// A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
void CDC::DrawFocusRect(const RECT* rect) {
    QImage* surface = GetSurface();
    if (!rect || !surface)
        return;
    const QRect r = ToDeviceRect(*rect);
    auto invert = [&](int x, int y) {
        if (PixelVisible(x, y)) {
            QRgb& p = reinterpret_cast<QRgb*>(surface->scanLine(y))[x];
            p = Rop2(R2_NOT, 0, p);
        }
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        if (((x - r.left()) & 1) == 0) {
            invert(x, r.top());
            if (r.bottom() != r.top())
                invert(x, r.bottom());
        }
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        if (((y - r.top()) & 1) == 0) {
            invert(r.left(), y);
            if (r.right() != r.left())
                invert(r.right(), y);
        }
    }
}

namespace {

// Colours of raised and sunken edges: highlight, light, shadow, dark shadow, face.
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(227, 227, 227);
constexpr COLORREF kShadow = RGB(160, 160, 160);
constexpr COLORREF kDarkShadow = RGB(105, 105, 105);
constexpr COLORREF kFace = RGB(240, 240, 240);

} // namespace

BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags) {
    if (!rect)
        return FALSE;
    CRect r = *rect;
    // Outer ring, then inner ring; each side in the colour its bevel gives.
    const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    auto ring = [&](COLORREF tl, COLORREF br) {
        if (flags & BF_TOP)
            FillSolidRect(r.left, r.top, r.Width(), 1, tl);
        if (flags & BF_LEFT)
            FillSolidRect(r.left, r.top, 1, r.Height(), tl);
        if (flags & BF_BOTTOM)
            FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, br);
        if (flags & BF_RIGHT)
            FillSolidRect(r.right - 1, r.top, 1, r.Height(), br);
        r.DeflateRect(1, 1);
    };
    const COLORREF bk = GetBkColor();
    if (outer == BDR_RAISEDOUTER)
        ring(kLight, kDarkShadow);
    else if (outer == BDR_SUNKENOUTER)
        ring(kShadow, kHighlight);
    if (inner == BDR_RAISEDINNER)
        ring(kHighlight, kShadow);
    else if (inner == BDR_SUNKENINNER)
        ring(kDarkShadow, kLight);
    SetBkColor(bk);
    return TRUE;
}

BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state) {
    if (!rect || type != DFC_BUTTON)
        return FALSE;
    const COLORREF bk = GetBkColor();
    CRect r = *rect;
    FillSolidRect(&r, kFace);
    SetBkColor(bk);
    return DrawEdge(&r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

// Paths.

BOOL CDC::BeginPath() {
    if (!IsCreated())
        return FALSE;
    m_path.Clear();
    m_pathOpen = true;
    m_pathDone = false;
    return TRUE;
}

BOOL CDC::EndPath() {
    if (!m_pathOpen)
        return FALSE;
    m_pathOpen = false;
    m_pathDone = true;
    return TRUE;
}

BOOL CDC::AbortPath() {
    m_path.Clear();
    m_pathOpen = false;
    m_pathDone = false;
    return TRUE;
}

BOOL CDC::CloseFigure() {
    if (!m_pathOpen)
        return FALSE;
    m_path.CloseFigure();
    return TRUE;
}

BOOL CDC::RenderPath(bool fill, bool stroke) {
    if (!m_pathDone)
        return FALSE;
    CGdiPath path = std::move(m_path);
    AbortPath();
    // A filled path closes its open figures.
    if (fill) {
        CGdiPath closed;
        closed.Append(path);
        closed.CloseAllFigures();
        path = std::move(closed);
    }
    DrawShape(path, fill, stroke);
    return TRUE;
}

BOOL CDC::StrokePath() {
    return RenderPath(false, true);
}
BOOL CDC::FillPath() {
    return RenderPath(true, false);
}
BOOL CDC::StrokeAndFillPath() {
    return RenderPath(true, true);
}

int CDC::GetPath(POINT* points, BYTE* types, int count) const {
    if (!m_pathDone)
        return -1;
    const int n = m_path.GetCount();
    if (count == 0)
        return n;
    if (count < n || !points || !types)
        return -1;
    for (int i = 0; i < n; ++i) {
        const QPointF& p = m_path.GetPoints()[static_cast<size_t>(i)];
        points[i] =
            CPoint(static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y())));
        types[i] = m_path.GetTypes()[static_cast<size_t>(i)];
    }
    return n;
}
