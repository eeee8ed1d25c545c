#include "objects/ink/InkStrokeList.h"

#include "platform/Archive.h"
#include "platform/DC.h"

#include <cstdlib>

namespace {

// The smallest stored stroke: type, width, colour and a point count.
constexpr unsigned kMinStoredStroke = 16;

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
    m_strokes.push_back(std::move(stroke));
    ++m_nRevision;
}

void CInkStrokeList::InsertAt(std::unique_ptr<CInkStroke> stroke, int index) {
    if (index < 0 || index > GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_strokes.insert(m_strokes.begin() + index, std::move(stroke));
    ++m_nRevision;
}

void CInkStrokeList::RemoveAt(int index) {
    if (index < 0 || index >= GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_strokes.erase(m_strokes.begin() + index);
    ++m_nRevision;
}

void CInkStrokeList::RemoveAll() {
    while (!m_strokes.empty())
        m_strokes.pop_back();
    ++m_nRevision;
}

void CInkStrokeList::Swap(CInkStrokeList& other) {
    m_strokes.swap(other.m_strokes);
    ++m_nRevision;
    ++other.m_nRevision;
}

void CInkStrokeList::DrawAll(CDC* dc, double zoom, int originX, int originY) const {
    // A repaint of part of the page draws only the strokes that reach into it.
    CRect clip;
    dc->GetClipBox(&clip);
    clip.InflateRect(1, 1);
    const bool cull = zoom > 0;
    for (const auto& stroke : m_strokes) {
        if (!cull || stroke->MayTouch(dc, zoom, originX, originY, clip))
            stroke->Draw(dc, zoom, originX, originY);
    }
}

BOOL CInkStrokeList::EraseAt(int x, int y, int eraserWidth, int eraserHeight) {
    const CRect eraser = EraserRectangle(x, y, eraserWidth, eraserHeight);
    if (m_indexRevision != m_nRevision) {
        m_index.Build(m_strokes);
        m_indexRevision = m_nRevision;
    }
    // Only strokes whose bounds come within the eraser's reach can pass either test below.
    const std::int64_t reachX = std::abs(static_cast<std::int64_t>(eraserWidth)) + 1;
    const std::int64_t reachY = std::abs(static_cast<std::int64_t>(eraserHeight)) + 1;
    m_index.Query(x - reachX, y - reachY, x + reachX, y + reachY, m_candidates);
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
            ++m_nRevision;
            return TRUE;
        }
    }
    return FALSE;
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
    ++m_nRevision;
}
