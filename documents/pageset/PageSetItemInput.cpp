// The page set's item edits that the mouse and the peer's item commands share: adding a
// created item, the rubber band, and a drag through the page's own mouse handling.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemList.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"

#include "richtext/tables/TableModel.h"
#include <QtGlobal>

// Adds, finds and selects page items, drags them, and can take a press back before its release. A
// drag keeps its state in m_pageAttributes: BeginItemDrag records what was hit, DragItemTo passes
// the moves to that object, and EndItemDrag releases it and lays the items out. ReplayDrag sends a
// list of points through the same three steps. For a press that may be cancelled,
// KeepForPressCancel has to run before the press changes anything; CancelPress then uses up that
// backup, while EndItemDrag discards it.
void CPageSet::AddCreatedItem(std::unique_ptr<CBoardItem> item) {
    CItemList* items = GetItemList();
    if (!items || !item)
        return;
    items->ClearSelection();
    // The creator's page let its caret go when the creation began; the peer's page does the
    // same before the undo step, so that both steps hold the same page.
    m_pageAttributes.SetActiveText(nullptr);
    SaveUndo();
    item->SetSelected(1);
    if (item->IsTextBox()) {
        m_pageAttributes.SetActiveText(static_cast<CTextBoxItem*>(item.get())->GetText());
    } else if (auto* table = dynamic_cast<CTableItem*>(item.get())) {
        table->GetModel()->SetSelection(CCellPos(0, 0), CCellPos(0, 0));
        table->GetModel()->UpdateFocusCell();
    }
    // Moving the pointer leaves the item at its address, so the active text set above still points
    // into it.
    items->Add(std::move(item));
    FinishItemEdit();
}

void CPageSet::SelectBoxItems(const CRect& rect) {
    m_pageAttributes.SetActiveText(nullptr);
    SelectItemsInRect(rect);
    CItemList* items = GetItemList();
    // When the band catches nothing on a board page, the page's own text becomes active again; a
    // missing item list counts as an empty catch.
    if ((!items || items->GetSelectedCount() == 0) && IsBoardPage())
        m_pageAttributes.SetActiveText(this);
    RefreshPageWnd();
}

// Searches the page's own list only: members of a group sit in the group's list and are not found.
// Gives null for an unknown id or a missing list.
CBoardItem* CPageSet::FindItemById(const CString& id) {
    CItemList* items = GetItemList();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        if (items->GetAt(i)->GetId() == id)
            return items->GetAt(i);
    }
    return nullptr;
}

void CPageSet::SelectItemById(const CString& id) {
    CItemList* items = GetItemList();
    if (!items)
        return;
    // Cleared before the lookup, so an unknown id leaves no item selected.
    items->ClearSelection();
    CBoardItem* found = FindItemById(id);
    if (!found)
        return;
    found->SetSelected(1);
    m_pageAttributes.SetActiveText(nullptr);
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->HideCaret();
    SelectWholeTable(found);
    RefreshPageWnd();
}

void CPageSet::SelectWholeTable(CBoardItem* item) {
    if (auto* table = dynamic_cast<CTableItem*>(item)) {
        CTableModel* model = table->GetModel();
        // Cell positions count from zero and both corners are included: 3 rows and 4 columns give
        // (0, 0) to (2, 3).
        model->SetSelection(CCellPos(0, 0),
                            CCellPos(model->GetRowCount() - 1, model->GetColumnCount() - 1));
    }
}

// Any hit code not listed here counts as a geometry change, so BeginItemDrag saves an undo step
// for it.
BOOL CPageSet::HitChangesGeometry(int hitCode) {
    switch (hitCode) {
    case HitCode::none:
    case HitCode::textBoxText:
    case HitCode::tableLeftStrip:
    case HitCode::tableRightStrip:
    case HitCode::tableTopStrip:
    case HitCode::tableBottomStrip:
    case HitCode::tableCell:
        return FALSE;
    default:
        return TRUE;
    }
}

CBoardObject* CPageSet::BeginItemDrag(int x, int y) {
    CPageAttributes& a = m_pageAttributes;
    a.m_bMouseDown = 1;
    a.m_nHitCode = 0;
    a.m_ptLast.SetPoint(x, y);
    int code = 0;
    // The press runs before the undo decision because only it yields the hit code.
    CBoardObject* hit = Press(x, y, &code);
    a.m_nHitCode = code;
    a.m_pHitObject = hit;
    if (HitChangesGeometry(code)) {
        SaveUndo();
        // Tells CancelPress that there is an undo step to drop. ReplayDrag keeps no backup itself,
        // so the pointer may be null here.
        if (m_pPressBackup)
            m_pPressBackup->savedUndo = true;
    }
    return hit;
}

void CPageSet::DragItemTo(int x, int y) {
    CPageAttributes& a = m_pageAttributes;
    if (!a.m_bMouseDown || !a.m_pHitObject)
        return;
    // The object handles the move while m_ptLast still holds the previous point.
    a.m_pHitObject->OnMouseMove(x, y, a.m_nHitCode);
    a.m_ptLast.SetPoint(x, y);
}

void CPageSet::EndItemDrag(int x, int y) {
    // From the release on, the press can no longer be cancelled.
    m_pPressBackup.reset();
    CPageAttributes& a = m_pageAttributes;
    a.m_bMouseDown = 0;
    CBoardObject* hit = a.m_pHitObject;
    a.m_pHitObject = nullptr;
    const int code = a.m_nHitCode;
    if (hit) {
        hit->OnLButtonUp(x, y, code);
        CItemList* items = GetItemList();
        // A table moved as the only selected item ends with all its cells selected.
        if (code == HitCode::tableMove && items && items->GetSelectedCount() == 1)
            SelectWholeTable(items->GetSelectedAt(0));
        if (code != HitCode::none) {
            RelayoutItems();
            if (m_pDocument)
                m_pDocument->SetModifiedFlag();
        }
    }
    RefreshPageWnd();
}

namespace {

// The schema of the page's stored form: every field a press can change, the selection
// included.
constexpr int kWorkingSchema = 2;

template <typename Stored>
std::vector<BYTE> WorkingRecord(Stored& stored) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    stored.Store(ar, kWorkingSchema);
    // Closing flushes what the archive still buffers, so the bytes copied below are complete.
    ar.Close();
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

template <typename Stored>
void LoadWorkingRecord(Stored& stored, const std::vector<BYTE>& record, const char* what) {
    // A record that fails to load is only logged, so the remaining items and attributes are still
    // restored.
    try {
        CMemFile file(record.data(), record.size());
        CArchive ar(&file, CArchive::load);
        stored.Load(ar, kWorkingSchema);
    } catch (const CException&) {
        qWarning("VornaZx: %s cannot be put back as it was before the press", what);
    }
}

} // namespace

void CPageSet::KeepForPressCancel() {
    auto backup = std::make_unique<PressBackup>();
    if (CItemList* items = GetItemList()) {
        backup->items.reserve(static_cast<size_t>(items->GetCount()));
        // The records follow the list's order, which RestoreItems relies on to match them by
        // index.
        for (int i = 0; i < items->GetCount(); ++i)
            backup->items.push_back(WorkingRecord(*items->GetAt(i)));
    }
    backup->charFormat = GetCharFormat();
    backup->paraFormat = GetParaFormat();
    backup->caret = GetCaret();
    backup->anchor = GetAnchor();
    backup->attributes = WorkingRecord(m_pageAttributes);
    backup->latinFace = m_pageAttributes.m_strLatinFace;
    backup->eastAsianFace = m_pageAttributes.m_strEastAsianFace;
    backup->activeText = m_pageAttributes.GetActiveText();
    m_pPressBackup = std::move(backup);
}

// The items are loaded back in place (a press neither adds nor removes one), so that whatever
// points at them stays valid; a text of an item that held the caret takes it again as it
// loads. The page attributes come last: taking the caret copies a text's formats into them.
void CPageSet::CancelPress() {
    // Taking the backup out empties the member, so a second cancel only resets the mouse state.
    std::unique_ptr<PressBackup> backup = std::move(m_pPressBackup);
    CPageAttributes& a = m_pageAttributes;
    // A point handle's press made the item draw its rulers until the release.
    if (auto* item = dynamic_cast<CBoardItem*>(a.m_pHitObject))
        item->m_bMeasuring = 0;
    a.m_bMouseDown = 0;
    a.m_pHitObject = nullptr;
    a.m_nHitCode = 0;
    if (const CCreateTracker* tracker = a.GetTracker(); tracker && tracker->IsActive())
        a.CancelCreate();
    if (!backup)
        return;
    // The step is dropped rather than undone, since the backup itself brings the old state back.
    if (backup->savedUndo)
        DropLastUndo();
    RestoreItems(backup->items);
    SetCharFormat(backup->charFormat);
    SetParaFormat(backup->paraFormat);
    ChangeCaret() = backup->caret;
    SetAnchor(backup->anchor);
    if (backup->activeText == this || !backup->activeText)
        a.SetActiveText(backup->activeText);
    RestoreAttributes(*backup);
    RelayoutItems();
    RefreshPageWnd();
}

void CPageSet::RestoreItems(const std::vector<std::vector<BYTE>>& records) {
    CItemList* items = GetItemList();
    // With a different count, an index could put one item's state into another, so nothing is
    // loaded.
    if (!items || static_cast<int>(records.size()) != items->GetCount())
        return;
    for (int i = 0; i < items->GetCount(); ++i)
        LoadWorkingRecord(*items->GetAt(i), records[static_cast<size_t>(i)], "an item");
}

void CPageSet::RestoreAttributes(const PressBackup& backup) {
    LoadWorkingRecord(m_pageAttributes, backup.attributes, "the page's formats");
    // Set after the load, so the kept face names win over whatever loading left there.
    m_pageAttributes.m_strLatinFace = backup.latinFace;
    m_pageAttributes.m_strEastAsianFace = backup.eastAsianFace;
}

void CPageSet::ReplayDrag(const CPointList& points) {
    const int count = points.GetCount();
    if (count == 0)
        return;
    const CPoint* p = points.GetData();
    // With nothing hit, EndItemDrag is not reached, so the mouse flag is cleared here.
    if (!BeginItemDrag(p[0].x, p[0].y)) {
        m_pageAttributes.m_bMouseDown = 0;
        RefreshPageWnd();
        return;
    }
    // Moves skip the first and last points: of four, p[0] presses, p[1] and p[2] move, p[3]
    // releases. A single point presses and releases in place.
    for (int i = 1; i + 1 < count; ++i)
        DragItemTo(p[i].x, p[i].y);
    EndItemDrag(p[count - 1].x, p[count - 1].y);
}

void CPageSet::FinishItemEdit() {
    // Layout comes first, so the repaint at the end shows the items where they finally lie.
    RelayoutItems();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->HideCaret();
    RefreshPageWnd();
}
