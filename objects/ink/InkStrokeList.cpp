#include "objects/ink/InkStrokeList.h"

#include "objects/ink/InkStrokeEraser.h"
#include "platform/Archive.h"
#include "platform/DC.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The smallest stored stroke: type, width, colour and a point count.
constexpr unsigned kMinStoredStroke = 16;
// Pixels by which a repaint's clip box is widened to find the strokes it may draw.
constexpr int kCullSlack = 5;
// Far beyond any ink coordinate: what a query of the grid is clamped to.
constexpr double kMaxQueryTwips = 1e15;

// How far from the eraser's centre a stroke's bounds may lie and still pass the eraser's tests.
std::int64_t EraserReach(int size) {
    return std::abs(static_cast<std::int64_t>(size)) + 1;
}

} // namespace

CInkStrokeList::~CInkStrokeList() {
    while (!m_strokes.empty())
        m_strokes.pop_back();
}

CInkStroke* CInkStrokeList::GetAt(int index) const {
    if (index < 0 || index >= GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    return m_strokes[static_cast<size_t>(index)].get();
}

void CInkStrokeList::Add(std::unique_ptr<CInkStroke> stroke) {
    const bool indexed = m_indexRevision == m_nRevision;
    m_strokes.push_back(std::move(stroke));
    ++m_nRevision;
    if (indexed && m_index.Append(GetCount() - 1, *m_strokes.back()))
        m_indexRevision = m_nRevision;
}

const CInkStrokeIndex& CInkStrokeList::Index() const {
    if (m_indexRevision != m_nRevision) {
        m_index.Build(m_strokes);
        m_indexRevision = m_nRevision;
    }
    return m_index;
}

void CInkStrokeList::InsertAt(std::unique_ptr<CInkStroke> stroke, int index) {
    if (index < 0 || index > GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_strokes.insert(m_strokes.begin() + index, std::move(stroke));
    Reshaped();
}

void CInkStrokeList::RemoveAt(int index) {
    if (index < 0 || index >= GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_strokes.erase(m_strokes.begin() + index);
    Reshaped();
}

void CInkStrokeList::RemoveAll() {
    while (!m_strokes.empty())
        m_strokes.pop_back();
    Reshaped();
}

void CInkStrokeList::Swap(CInkStrokeList& other) {
    m_strokes.swap(other.m_strokes);
    Reshaped();
    other.Reshaped();
}

void CInkStrokeList::Reshaped() {
    m_reshapedRevision = ++m_nRevision;
}

int CInkStrokeList::AppendedSince(unsigned long long revision) const {
    if (revision < m_reshapedRevision || revision > m_nRevision)
        return -1;
    return static_cast<int>(m_nRevision - revision);
}

void CInkStrokeList::DrawAll(CDC* dc, double zoom, int originX, int originY, bool masks) const {
    const auto draw = [&](CInkStroke* stroke) {
        if (masks)
            stroke->DrawMask(dc, zoom, originX, originY);
        else
            stroke->Draw(dc, zoom, originX, originY);
    };
    // A repaint of part of the page draws only the strokes that reach into it.
    CRect clip;
    dc->GetClipBox(&clip);
    clip.InflateRect(1, 1);
    const int dpi = dc->GetDeviceCaps(LOGPIXELSY);
    if (!(zoom > 0) || dpi <= 0) {
        for (const auto& stroke : m_strokes) {
            if (!(zoom > 0) || stroke->MayTouch(dc, zoom, originX, originY, clip))
                draw(stroke.get());
        }
        return;
    }
    // The grid finds the strokes whose reach comes near the clip box in twips; the box is
    // widened by a few pixels for the truncations of the mapping and the margin MayTouch adds
    // to the pen, so that every stroke MayTouch takes is among them.
    const double twipsPerPixel = 1440.0 / (dpi * zoom);
    const auto twips = [twipsPerPixel](double pixels) {
        return static_cast<std::int64_t>(
            std::clamp(pixels * twipsPerPixel, -kMaxQueryTwips, kMaxQueryTwips));
    };
    Index().Query(twips(clip.left - originX - kCullSlack) - 1,
                  twips(clip.top - originY - kCullSlack) - 1,
                  twips(clip.right - originX + kCullSlack) + 1,
                  twips(clip.bottom - originY + kCullSlack) + 1, m_candidates);
    for (const int index : m_candidates) {
        CInkStroke* stroke = m_strokes[static_cast<size_t>(index)].get();
        if (stroke->MayTouch(dc, zoom, originX, originY, clip))
            draw(stroke);
    }
}

BOOL CInkStrokeList::EraseAt(int x, int y, int eraserWidth, int eraserHeight) {
    const CRect eraser = EraserRectangle(x, y, eraserWidth, eraserHeight);
    // Only strokes whose bounds come within the eraser's reach can pass either test below.
    Index().Query(x - EraserReach(eraserWidth), y - EraserReach(eraserHeight),
                  x + EraserReach(eraserWidth), y + EraserReach(eraserHeight), m_candidates);
    for (const int index : m_candidates) {
        CInkStroke* stroke = m_strokes[static_cast<size_t>(index)].get();
        // A stroke without points (damaged data) has no place on the page to erase.
        if (stroke->GetPoints().GetCount() == 0)
            continue;
        CRect box = stroke->GetBoundingRect();
        if (eraser.PtInRect(box.TopLeft()) && eraser.PtInRect(box.BottomRight())) {
            RemoveAt(index);
            return TRUE;
        }
        box.InflateRect(eraserWidth / 2, eraserHeight / 2);
        if (box.PtInRect(CPoint(x, y)) &&
            stroke->SplitAtEraser(x, y, eraserWidth, eraserHeight, this, index)) {
            Reshaped();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CInkStrokeList::EraseAll(int x, int y, int eraserWidth, int eraserHeight) {
    // EraseAt changes the first stroke it can, and the strokes before it stay as they are, so
    // repeating it takes each stroke in turn until nothing of it is left to take; the pieces of
    // a stroke lie within its bounds, so the candidates near the eraser are all it changes.
    Index().Query(x - EraserReach(eraserWidth), y - EraserReach(eraserHeight),
                  x + EraserReach(eraserWidth), y + EraserReach(eraserHeight), m_candidates);
    CInkStrokeEraser eraser(x, y, eraserWidth, eraserHeight);
    std::vector<std::unique_ptr<CInkStroke>> strokes;
    size_t kept = 0;
    for (const int index : m_candidates) {
        std::optional<std::vector<std::unique_ptr<CInkStroke>>> left =
            eraser.Erase(*m_strokes[static_cast<size_t>(index)]);
        if (!left)
            continue;
        if (strokes.empty())
            strokes.reserve(m_strokes.size() + left->size());
        for (; kept < static_cast<size_t>(index); ++kept)
            strokes.push_back(std::move(m_strokes[kept]));
        ++kept;
        for (auto& piece : *left)
            strokes.push_back(std::move(piece));
    }
    if (kept == 0)
        return FALSE;
    for (; kept < m_strokes.size(); ++kept)
        strokes.push_back(std::move(m_strokes[kept]));
    m_strokes = std::move(strokes);
    Reshaped();
    return TRUE;
}

void CInkStrokeList::Store(CArchive& ar) const {
    ar << GetCount();
    for (const auto& stroke : m_strokes) {
        ar << stroke->GetType();
        stroke->Store(ar);
    }
}

void CInkStrokeList::Load(CArchive& ar) {
    int count = 0;
    ar >> count;
    if (count > 0 && static_cast<ULONGLONG>(count) > ar.RemainingBytes() / kMinStoredStroke)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    // Read into a list of their own: a failed load leaves the strokes as they were.
    std::vector<std::unique_ptr<CInkStroke>> strokes;
    for (int i = 0; i < count; ++i) {
        int type = 0;
        ar >> type;
        std::unique_ptr<CInkStroke> stroke = CreateInkStroke(type, 0, 0);
        if (!stroke)
            AfxThrowArchiveException(CArchiveException::badClass);
        stroke->Load(ar);
        strokes.push_back(std::move(stroke));
    }
    m_strokes = std::move(strokes);
    Reshaped();
}
