#include "objects/ink/InkStrokeEraser.h"

#include <algorithm>

namespace {

// Ranges up to this many points are measured point by point; longer ones through the tree.
constexpr int kDirectRange = 32;

} // namespace

CInkStrokeEraser::CInkStrokeEraser(int x, int y, int width, int height)
    : m_x(x), m_y(y), m_width(width), m_height(height),
      m_eraser(EraserRectangle(x, y, width, height)) {}

std::optional<std::vector<std::unique_ptr<CInkStroke>>>
CInkStrokeEraser::Erase(const CInkStroke& stroke) {
    m_pStroke = &stroke;
    m_points = stroke.GetPoints().GetData();
    m_tree.clear();
    m_leaves = 0;
    const Piece whole{std::nullopt, 0, stroke.GetPoints().GetCount() - 1, std::nullopt, 0};
    // A stroke without points (damaged data) has no place on the page to erase.
    if (Count(whole) == 0)
        return std::nullopt;
    // The pieces still to examine, the next on top: a cut piece's first part is examined (and
    // cut again) before its second, as the list's eraser takes the first stroke it can change.
    std::vector<Piece>& pending = m_pending;
    std::vector<Piece>& left = m_left;
    pending.assign(1, whole);
    left.clear();
    bool changed = false;
    while (!pending.empty()) {
        const Piece piece = pending.back();
        pending.pop_back();
        int segment = 0;
        LineRun run;
        switch (Examine(piece, &segment, &run)) {
        case Outcome::kept:
            left.push_back(piece);
            break;
        case Outcome::removed:
            changed = true;
            break;
        case Outcome::cut: {
            changed = true;
            const int n = Count(piece);
            const SegmentCut cut =
                CutOfSegment(PointAt(piece, segment - 1), PointAt(piece, segment), run, segment);
            if (cut.rest < n) {
                Piece second = Part(piece, cut.rest, n - 1);
                second.head = run.last;
                pending.push_back(second);
            }
            if (cut.firstPiece) {
                Piece first = Part(piece, 0, segment - 1);
                first.tail = run.first;
                first.clean = segment - 1;
                pending.push_back(first);
            }
            break;
        }
        }
    }
    if (!changed)
        return std::nullopt;
    std::vector<std::unique_ptr<CInkStroke>> strokes;
    strokes.reserve(left.size());
    for (const Piece& piece : left)
        strokes.push_back(Make(piece));
    return strokes;
}

int CInkStrokeEraser::Count(const Piece& piece) const {
    return (piece.head ? 1 : 0) + std::max(piece.last - piece.first + 1, 0) + (piece.tail ? 1 : 0);
}

CPoint CInkStrokeEraser::PointAt(const Piece& piece, int k) const {
    if (piece.head) {
        if (k == 0)
            return *piece.head;
        --k;
    }
    if (k <= piece.last - piece.first)
        return m_points[piece.first + k];
    return *piece.tail;
}

// The tests of the list's eraser, in its order: a stroke lying wholly under the eraser goes; one
// whose bounds, widened by half the eraser, hold its centre is cut at its first segment that
// meets the eraser in more than one position.
CInkStrokeEraser::Outcome CInkStrokeEraser::Examine(const Piece& piece, int* segment,
                                                    LineRun* run) {
    CRect box = BoundsOf(piece);
    if (m_eraser.PtInRect(box.TopLeft()) && m_eraser.PtInRect(box.BottomRight()))
        return Outcome::removed;
    box.InflateRect(m_width / 2, m_height / 2);
    if (!box.PtInRect(CPoint(m_x, m_y)))
        return Outcome::kept;
    const int n = Count(piece);
    for (int i = std::max(piece.clean + 1, 1); i < n; ++i) {
        const std::optional<LineRun> under = SegmentUnderEraser(
            PointAt(piece, i - 1), PointAt(piece, i), m_eraser, m_width, m_height);
        if (under && under->count > 1) {
            *segment = i;
            *run = *under;
            return Outcome::cut;
        }
    }
    return Outcome::kept;
}

CRect CInkStrokeEraser::BoundsOf(const Piece& piece) {
    // The whole stroke's bounds are kept by the stroke: most strokes the list offers lie away
    // from the eraser and are settled by them alone.
    if (!piece.head && !piece.tail && piece.first == 0 &&
        piece.last == m_pStroke->GetPoints().GetCount() - 1)
        return m_pStroke->GetBoundingRect();
    std::optional<Box> box;
    const auto add = [&box](const Box& b) {
        if (!box) {
            box = b;
            return;
        }
        box->left = std::min(box->left, b.left);
        box->top = std::min(box->top, b.top);
        box->right = std::max(box->right, b.right);
        box->bottom = std::max(box->bottom, b.bottom);
    };
    if (piece.head)
        add({piece.head->x, piece.head->y, piece.head->x, piece.head->y});
    if (piece.first <= piece.last)
        add(RangeBox(piece.first, piece.last));
    if (piece.tail)
        add({piece.tail->x, piece.tail->y, piece.tail->x, piece.tail->y});
    return CRect(box->left, box->top, box->right, box->bottom);
}

CInkStrokeEraser::Box CInkStrokeEraser::RangeBox(int first, int last) {
    const auto point = [this](int i) {
        const CPoint& p = m_points[i];
        return Box{p.x, p.y, p.x, p.y};
    };
    const auto join = [](Box a, const Box& b) {
        a.left = std::min(a.left, b.left);
        a.top = std::min(a.top, b.top);
        a.right = std::max(a.right, b.right);
        a.bottom = std::max(a.bottom, b.bottom);
        return a;
    };
    if (last - first < kDirectRange) {
        Box box = point(first);
        for (int i = first + 1; i <= last; ++i)
            box = join(box, point(i));
        return box;
    }
    if (m_tree.empty())
        BuildRangeTree();
    Box box = point(first);
    for (int lo = first + m_leaves, hi = last + m_leaves + 1; lo < hi; lo /= 2, hi /= 2) {
        if (lo & 1)
            box = join(box, m_tree[static_cast<size_t>(lo++)]);
        if (hi & 1)
            box = join(box, m_tree[static_cast<size_t>(--hi)]);
    }
    return box;
}

void CInkStrokeEraser::BuildRangeTree() {
    m_leaves = m_pStroke->GetPoints().GetCount();
    m_tree.resize(2 * static_cast<size_t>(m_leaves));
    for (int i = 0; i < m_leaves; ++i) {
        const CPoint& p = m_points[i];
        m_tree[static_cast<size_t>(m_leaves + i)] = {p.x, p.y, p.x, p.y};
    }
    for (int i = m_leaves - 1; i > 0; --i) {
        const Box& a = m_tree[static_cast<size_t>(2 * i)];
        const Box& b = m_tree[static_cast<size_t>(2 * i + 1)];
        m_tree[static_cast<size_t>(i)] = {std::min(a.left, b.left), std::min(a.top, b.top),
                                          std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
    }
}

CInkStrokeEraser::Piece CInkStrokeEraser::Part(const Piece& piece, int from, int to) const {
    Piece part;
    const int lead = piece.head ? 1 : 0;
    if (piece.head && from == 0)
        part.head = piece.head;
    // The range's own points among from..to.
    part.first = piece.first + std::max(from - lead, 0);
    part.last = std::min(piece.last, piece.first + to - lead);
    if (piece.tail && to == Count(piece) - 1)
        part.tail = piece.tail;
    return part;
}

std::unique_ptr<CInkStroke> CInkStrokeEraser::Make(const Piece& piece) const {
    auto stroke =
        CreateInkStroke(m_pStroke->GetType(), m_pStroke->GetWidth(), m_pStroke->GetColor());
    const int n = Count(piece);
    for (int k = 0; k < n; ++k) {
        const CPoint p = PointAt(piece, k);
        stroke->AddPoint(CPointEntry(p.x, p.y));
    }
    return stroke;
}
