#include "objects/ink/InkStroke.h"

#include "objects/ink/InkStrokeList.h"
#include "platform/Archive.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

// Ink widths are in 1/96 inch.
constexpr int kTwipsPerScreenPixel = 1440 / 96;

// An erased position covers a segment's end when PointDistance between them is at most 1, that
// is when their squared distance is below 4; computed in 64 bits, since coordinates from
// damaged data may lie farther apart than an int distance can say.
bool CoversEnd(const CPoint& a, const CPoint& b) {
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
    return dx * dx + dy * dy < 4;
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

std::unique_ptr<CInkStroke> Piece(const CInkStroke& from) {
    return CreateInkStroke(from.GetType(), from.GetWidth(), from.GetColor());
}

void CopyPoints(const CPointList& from, int first, int last, CInkStroke& to) {
    for (int i = first; i <= last; ++i)
        to.AddPoint(from.GetEntry(i));
}

} // namespace

LineRun LineDDARunInRect(const CPoint& a, const CPoint& b, const CRect& r) {
    const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x;
    const std::int64_t dy = static_cast<std::int64_t>(b.y) - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    LineRun run;
    if (major == 0)
        return run;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorStart = xMajor ? a.x : a.y;
    const std::int64_t minorStart = xMajor ? a.y : a.x;
    // The steps k whose major coordinate majorStart + majorStep * k lies inside r.
    const std::int64_t lo = xMajor ? r.left : r.top;
    const std::int64_t hi = xMajor ? r.right - 1LL : r.bottom - 1LL;
    std::int64_t kFirst =
        std::max<std::int64_t>(majorStep > 0 ? lo - majorStart : majorStart - hi, 0);
    std::int64_t kLast =
        std::min<std::int64_t>(majorStep > 0 ? hi - majorStart : majorStart - lo, major - 1);
    // The walk's minor offset at step k: the minor axis steps when the accumulated error
    // passes half a unit. Coordinates span up to 2^32, so the product needs 128 bits.
    const auto offset = [&](std::int64_t k) {
        return static_cast<std::int64_t>((__int128{2} * minor * k + major - 1) /
                                         (__int128{2} * major));
    };
    // The offset never falls as k grows, so the steps whose minor coordinate lies inside r
    // are one stretch too: its ends are found by halving.
    const std::int64_t minorLo = xMajor ? r.top : r.left;
    const std::int64_t minorHi = xMajor ? r.bottom - 1LL : r.right - 1LL;
    const std::int64_t offsetLo = minorStep > 0 ? minorLo - minorStart : minorStart - minorHi;
    const std::int64_t offsetHi = minorStep > 0 ? minorHi - minorStart : minorStart - minorLo;
    const auto firstWhere = [](std::int64_t from, std::int64_t to, const auto& holds) {
        // The first k in [from, to] for which holds is true (holds is monotone), or to + 1.
        while (from <= to) {
            const std::int64_t mid = from + (to - from) / 2;
            if (holds(mid))
                to = mid - 1;
            else
                from = mid + 1;
        }
        return from;
    };
    kFirst = firstWhere(kFirst, kLast, [&](std::int64_t k) { return offset(k) >= offsetLo; });
    kLast = firstWhere(kFirst, kLast, [&](std::int64_t k) { return offset(k) > offsetHi; }) - 1;
    if (kFirst > kLast)
        return run;
    const auto position = [&](std::int64_t k) {
        const int p = ClampToInt(majorStart + majorStep * k);
        const int q = ClampToInt(minorStart + minorStep * offset(k));
        return xMajor ? CPoint(p, q) : CPoint(q, p);
    };
    run.count = kLast - kFirst + 1;
    run.first = position(kFirst);
    run.last = position(kLast);
    return run;
}

CPoint ClampToInkBounds(const CPoint& point) {
    return CPoint(std::clamp<int>(point.x, -kMaxInkCoordinate, kMaxInkCoordinate),
                  std::clamp<int>(point.y, -kMaxInkCoordinate, kMaxInkCoordinate));
}

CRect EraserRectangle(int x, int y, int width, int height) {
    const std::int64_t left = static_cast<std::int64_t>(x) - width / 2;
    const std::int64_t top = static_cast<std::int64_t>(y) - height / 2;
    return CRect(ClampToInt(left), ClampToInt(top), ClampToInt(left + width),
                 ClampToInt(top + height));
}

CInkStroke::CInkStroke(int type, int width, COLORREF color)
    : m_type(type), m_width(width), m_color(color) {}

CInkStroke::~CInkStroke() = default;

void CInkStroke::Load(CArchive& ar) {
    int width = 0;
    DWORD color = 0;
    ar >> width >> color;
    // Strokes come from the peer: a width beyond any pen, or a colour that is not an RGB
    // value, is damage.
    if (width < 0 || width > kMaxInkWidth || (color & 0xFF000000) != 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    CPointList points;
    points.Load(ar);
    for (int i = 0; i < points.GetCount(); ++i) {
        const CPointEntry p = points.GetEntry(i);
        if (!IsInkPointInBounds(p.x, p.y))
            AfxThrowArchiveException(CArchiveException::badClass);
    }
    m_width = width;
    m_color = color;
    m_points = std::move(points);
    m_boundsKnown = false;
}

void CInkStroke::Store(CArchive& ar) const {
    ar << m_width << static_cast<DWORD>(m_color);
    m_points.Store(ar);
}

BOOL CInkStroke::IsNewPoint(const CPoint& a, const CPoint& b) const {
    return a.x != b.x || a.y != b.y;
}

void CInkStroke::AddPoint(const CPointEntry& point) {
    m_points.Add(point);
    if (m_boundsKnown && m_points.GetCount() > 1) {
        m_bounds.left = std::min<LONG>(m_bounds.left, point.x);
        m_bounds.top = std::min<LONG>(m_bounds.top, point.y);
        m_bounds.right = std::max<LONG>(m_bounds.right, point.x);
        m_bounds.bottom = std::max<LONG>(m_bounds.bottom, point.y);
    } else {
        m_boundsKnown = false;
    }
}

void CInkStroke::DrawTo(CDC*, int, int) {}
void CInkStroke::Draw(CDC*, double, int, int) {}
void CInkStroke::DrawLastSegment(CDC*, double, int, int) {}
void CInkStroke::BeginDraw(CDC*, double, int, int) {}
void CInkStroke::EndDraw(CDC*) {}

CRect CInkStroke::GetBoundingRect() const {
    if (m_boundsKnown)
        return m_bounds;
    const int n = m_points.GetCount();
    const CPoint* p = m_points.GetData();
    CRect r;
    if (n > 0)
        r.SetRect(p[0].x, p[0].y, p[0].x, p[0].y);
    for (int i = 1; i < n; ++i) {
        r.left = std::min<LONG>(r.left, p[i].x);
        r.top = std::min<LONG>(r.top, p[i].y);
        r.right = std::max<LONG>(r.right, p[i].x);
        r.bottom = std::max<LONG>(r.bottom, p[i].y);
    }
    m_bounds = r;
    m_boundsKnown = true;
    return r;
}

CRect CInkStroke::GetReachRect() const {
    CRect reach = GetBoundingRect();
    const int pen = m_width * kTwipsPerScreenPixel;
    reach.InflateRect(pen, pen);
    return reach;
}

std::optional<LineRun> SegmentUnderEraser(const CPoint& a, const CPoint& b, const CRect& eraser,
                                          int width, int height) {
    CRect box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    box.InflateRect(width / 2, height / 2);
    CRect meet;
    if (!meet.IntersectRect(box, eraser))
        return std::nullopt;
    return LineDDARunInRect(a, b, eraser);
}

SegmentCut CutOfSegment(const CPoint& start, const CPoint& end, const LineRun& run, int i) {
    const bool coversStart = CoversEnd(start, run.first);
    const bool coversEnd = CoversEnd(end, run.last);
    // When the run reaches the segment's end, that end lies under the eraser and is dropped.
    return {!coversStart || i > 1, !coversStart && coversEnd ? i + 1 : i};
}

int CInkStroke::FindCutSegment() {
    const CRect eraser = EraserRectangle(m_eraserX, m_eraserY, m_eraserWidth, m_eraserHeight);
    const CPoint* points = m_points.GetData();
    for (int i = 1; i < m_points.GetCount(); ++i) {
        const std::optional<LineRun> run =
            SegmentUnderEraser(points[i - 1], points[i], eraser, m_eraserWidth, m_eraserHeight);
        if (run && run->count > 1) {
            m_eraserRun = *run;
            return i;
        }
    }
    return 0;
}

BOOL CInkStroke::SplitAtEraser(int x, int y, int eraserWidth, int eraserHeight,
                               CInkStrokeList* list, int index) {
    m_eraserX = x;
    m_eraserY = y;
    m_eraserWidth = eraserWidth;
    m_eraserHeight = eraserHeight;
    if (m_points.GetCount() < 2)
        return FALSE;
    const int segment = FindCutSegment();
    if (segment == 0)
        return FALSE;
    CutSegment(segment, list, index);
    // The pieces take this stroke's place; removing it deletes it, so nothing of it may be
    // touched afterwards.
    list->RemoveAt(index);
    return TRUE;
}

void CInkStroke::CutSegment(int i, CInkStrokeList* list, int index) const {
    const int n = m_points.GetCount();
    const CPointEntry e0(m_eraserRun.first.x, m_eraserRun.first.y);
    const CPointEntry eL(m_eraserRun.last.x, m_eraserRun.last.y);
    const SegmentCut cut =
        CutOfSegment(m_points.GetData()[i - 1], m_points.GetData()[i], m_eraserRun, i);

    int pos = index + 1;
    if (cut.firstPiece) {
        auto first = Piece(*this);
        CopyPoints(m_points, 0, i - 1, *first);
        first->AddPoint(e0);
        list->InsertAt(std::move(first), pos++);
    }
    const int rest = cut.rest;
    if (rest <= n - 1) {
        auto second = Piece(*this);
        second->AddPoint(eL);
        CopyPoints(m_points, rest, n - 1, *second);
        list->InsertAt(std::move(second), pos);
    }
}

std::unique_ptr<CInkStroke> CreateInkStroke(int type, int width, COLORREF color) {
    switch (type) {
    case INK_STROKE_PEN:
        return std::make_unique<CPenStroke>(width, color);
    case INK_STROKE_HIGHLIGHTER:
        return std::make_unique<CHighlighterStroke>(width, color);
    default:
        return nullptr;
    }
}
