// Pasting copied items and table cells. A block of items is read whole before the page
// changes, so a damaged block pastes nothing; its placement follows where it came from: below
// the caret or the selection when it is new here, at the same place when it comes from another
// page of the same size, and a step further on when the same copy is pasted again.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "objects/boxes/TableItem.h"
#include "objects/shapes/ShapeItem.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"

#include <algorithm>

namespace {

constexpr int kGap = 105;
constexpr int kStep = 200;
constexpr int kScrollInset = 400;
constexpr long long kLimit = CBoardItem::kMaxCoordinate;

// Moves an item, keeping its origin within the coordinates an item may have.
void OffsetWithin(CBoardItem* item, long long dx, long long dy) {
    const CPoint origin = item->GetOrigin();
    const long long x = std::clamp(origin.x + dx, -kLimit, kLimit);
    const long long y = std::clamp(origin.y + dy, -kLimit, kLimit);
    item->Offset(static_cast<int>(x - origin.x), static_cast<int>(y - origin.y));
}

bool IsWithinLimits(const CRect& r) {
    for (long long v : {r.left, r.top, r.right, r.bottom}) {
        if (v < -kLimit || v > kLimit)
            return false;
    }
    return true;
}

} // namespace

CPoint CWordPageSet::BlockPlacement(const CString& source, const CString& copyId,
                                    CSize sourceCanvas, const CRect& bounds) {
    CSize canvas;
    GetTotalSize(&canvas);
    CPageAttributes* attributes = GetPageAttributes();
    CSize& offset = attributes->m_szPasteOffset;
    // The offset may come from the peer: sums are worked out wide and kept within the page's
    // coordinates.
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
    const long long centred = std::max<long long>((canvas.cx - bounds.Width()) / 2, kGap);
    const auto below = [&](long long bottom) {
        const CPoint delta(clamp(centred - bounds.left), clamp(bottom + kGap - bounds.top));
        offset = CSize(clamp(delta.x + kStep), clamp(delta.y + kStep));
        return delta;
    };
    CBoardItem* selected = m_itemList.GetSelectedAt(0);
    if (!selected) {
        CTextPosition caret = GetCaret();
        LiftToTopLevel(&caret);
        const CInlineElement* element = GetElement(std::clamp(caret.m_nIndex, 0, GetCount() - 1));
        return below(static_cast<long long>(element->GetY()) + element->m_nHeight);
    }
    if (copyId != attributes->m_strLastCopyId) {
        if (source != GetPageSetName() && sourceCanvas == canvas)
            return CPoint(0, 0);
        CRect rect;
        selected->GetBoundRect(&rect);
        return below(rect.bottom);
    }
    // The same copy again: a step on from the last place, or near the view's top-left corner
    // when that step leaves the canvas.
    const long long dx = offset.cx;
    const long long dy = offset.cy;
    offset = CSize(clamp(dx + kStep), clamp(dy + kStep));
    if (bounds.right + dx <= canvas.cx && bounds.bottom + dy <= canvas.cy)
        return CPoint(clamp(dx), clamp(dy));
    CPoint scroll;
    if (CWordView* view = GetWordView())
        view->GetScrollPos(&scroll);
    CPoint twips;
    m_pDocument->PixelsToTwipsPt(&twips, scroll.x, scroll.y);
    const long long x = static_cast<long long>(twips.x) + kScrollInset;
    const long long y = static_cast<long long>(twips.y) + kScrollInset;
    offset = CSize(clamp(x - bounds.left + kStep), clamp(y - bounds.top + kStep));
    return CPoint(clamp(x - bounds.left), clamp(y - bounds.top));
}

BOOL CWordPageSet::PasteBlockData(const BYTE* data, int length) {
    if (!data || length <= 0)
        return FALSE;
    CString source;
    CString copyId;
    CSize sourceCanvas;
    CRect bounds;
    std::vector<std::unique_ptr<CBoardItem>> items;
    try {
        CMemFile file(data, static_cast<size_t>(length));
        CArchive ar(&file, CArchive::load);
        int count = 0;
        ar >> source >> copyId >> sourceCanvas.cx >> sourceCanvas.cy >> count >> bounds.left >>
            bounds.top >> bounds.right >> bounds.bottom;
        if (!IsWithinLimits(bounds))
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Every item takes at least its two type bytes.
        if (count < 0 || static_cast<ULONGLONG>(count) > ar.RemainingBytes() / 2)
            AfxThrowArchiveException(CArchiveException::badIndex);
        for (int i = 0; i < count; ++i)
            items.push_back(m_itemList.LoadItem(ar, 3));
        ar.Close();
    } catch (const CException&) {
        qWarning("VornaZx: the pasted items are damaged; nothing is pasted");
        return FALSE;
    }
    bounds.NormalizeRect();
    SaveUndo();
    const CPoint delta = BlockPlacement(source, copyId, sourceCanvas, bounds);
    CPageAttributes* attributes = GetPageAttributes();
    attributes->m_strLastCopyId = copyId;
    m_itemList.ClearSelection();
    attributes->SetActiveText(nullptr);
    CSize canvas;
    GetTotalSize(&canvas);
    const bool single = items.size() == 1;
    for (std::unique_ptr<CBoardItem>& item : items) {
        CBoardItem* added = item.get();
        m_itemList.Add(std::move(item));
        added->SetSelected(1);
        OffsetWithin(added, delta.x, delta.y);
        CRect rect;
        added->GetBoundRect(&rect);
        if (rect.right > canvas.cx)
            OffsetWithin(added, static_cast<long long>(canvas.cx) - rect.right, 0);
        else if (rect.left < 0)
            OffsetWithin(added, -static_cast<long long>(rect.left), 0);
        if (single)
            SelectWholeTable(added);
    }
    return TRUE;
}

BOOL CWordPageSet::PasteUnitData(const BYTE* data, int length) {
    CTableItem* item = GetSelectedTableItem();
    if (!item || !data || length <= 0)
        return FALSE;
    SaveUndo();
    try {
        item->PasteSelection(data, static_cast<size_t>(length));
    } catch (const CException&) {
        qWarning("VornaZx: the pasted cells are damaged; nothing is pasted");
        RevertLastStep();
        return FALSE;
    }
    item->GetModel()->Relayout(FALSE);
    if (item->TakeModelSize())
        RelayoutItems();
    m_pDocument->SetModifiedFlag();
    RefreshPageWnd();
    return TRUE;
}
