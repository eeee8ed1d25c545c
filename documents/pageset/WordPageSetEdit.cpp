// What Delete, Backspace and Select All act on in a board page (the page text, the selected
// items, or the text or cells inside the one selected item), and the items in reading order
// for the exporters.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/TextEditArea.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/items/BoardItem.h"
#include "richtext/elements/InlineElement.h"

namespace {

// The values a selected item answers with. Delete has no case for deleteItem: its default branch
// removes the whole item, so a new value without a case would do the same.
enum DeleteMode { deleteNothing = 0, deleteText = 1, deleteItem = 2, deleteCells = 3 };

} // namespace

// Falls back to the page, itself a text block, so callers need no null check.
CTextBlock* CWordPageSet::GetEditedText() {
    CTextBlock* active = GetActiveTextBlock();
    return active ? active : this;
}

BOOL CWordPageSet::CanDelete() {
    if (GetPageAttributes()->m_bMouseDown)
        return FALSE;
    const int selected = m_itemList.GetSelectedCount();
    if (selected == 0)
        return GetEditedText()->CanDelete();
    if (selected == 1)
        return m_itemList.GetSelectedAt(0)->GetDeleteMode() != deleteNothing;
    return TRUE;
}

BOOL CWordPageSet::Delete() {
    if (!CanDelete())
        return FALSE;
    // Saved after the check and before any change, so a refused deletion leaves no undo step.
    SaveUndo();
    const int selected = m_itemList.GetSelectedCount();
    if (selected == 0) {
        GetEditedText()->Delete();
    } else if (selected > 1) {
        // Runs from the last to the first, since each removal may shorten the selection: going up
        // from 0, the item after a removed one would slip into its place and be skipped.
        for (int i = selected - 1; i >= 0; --i)
            DeleteItem(m_itemList.GetSelectedAt(i));
        AfterItemsDeleted();
    } else {
        CBoardItem* item = m_itemList.GetSelectedAt(0);
        switch (item->GetDeleteMode()) {
        case deleteText: {
            // Fetched before the deletion, because the relayout must get the block that was
            // edited.
            CTextBlock* text = GetEditedText();
            text->Delete();
            RelayoutTextOwner(text, TRUE);
            break;
        }
        case deleteCells:
            item->DeleteSelection();
            RefreshPageWnd();
            break;
        default:
            DeleteItem(item);
            AfterItemsDeleted();
            break;
        }
    }
    FinishTextEdit();
    return TRUE;
}

BOOL CWordPageSet::CanBackspace() {
    if (GetPageAttributes()->m_bMouseDown)
        return FALSE;
    const int selected = m_itemList.GetSelectedCount();
    if (selected == 0)
        return GetEditedText()->CanBackspace();
    return selected == 1 && m_itemList.GetSelectedAt(0)->CanBackspace();
}

BOOL CWordPageSet::Backspace() {
    if (!CanBackspace())
        return FALSE;
    SaveUndoBeforeTyping();
    CTextBlock* text = GetEditedText();
    // Built while the text is still unchanged, then handed to FinishTextEdit once the edit is laid
    // out.
    const CTextEditArea edit(this, text);
    text->Backspace();
    RelayoutTextOwner(text, TRUE);
    FinishTextEdit(edit);
    return TRUE;
}

BOOL CWordPageSet::CanSelectAll() {
    return !IsEmpty();
}

void CWordPageSet::SelectAll() {
    // Delete and Copy look at selected items first, so one left selected would be acted on instead
    // of the page text.
    m_itemList.ClearSelection();
    SetSelection(GetEndPosition(), GetStartPosition());
    GetPageAttributes()->SetActiveText(this);
    RefreshPageWnd();
}

// Gives the next item in reading order among those not yet marked m_bExported, or null when none
// is left. The caller has to set the mark to move on. Tops and lefts of 300/50, 100/400 and
// 100/200 come out as third, second, first.
CBoardItem* CWordPageSet::FindTopItem() {
    CBoardItem* top = nullptr;
    CRect topBound;
    for (int i = 0; i < m_itemList.GetCount(); ++i) {
        CBoardItem* item = m_itemList.GetAt(i);
        if (item->m_bExported)
            continue;
        CRect bound;
        item->GetBoundRect(&bound);
        if (!top || bound.top < topBound.top ||
            (bound.top == topBound.top && bound.left < topBound.left)) {
            top = item;
            topBound = bound;
        }
    }
    return top;
}

// Uses the order of FindTopItem; an item exactly at the element's place does not count as before
// it.
BOOL CWordPageSet::IsItemBefore(const CRect& bound, const CInlineElement* element) {
    return bound.top < element->GetY() ||
           (bound.top == element->GetY() && bound.left < element->m_x);
}

// Nothing of the page may keep pointing at the item once it is gone.
void CWordPageSet::DeleteItem(CBoardItem* item) {
    CPageAttributes* attributes = GetPageAttributes();
    if (attributes->m_pHitObject == item)
        attributes->m_pHitObject = nullptr;
    // The item lives until this function returns, so it still exists while the active text, which
    // may be its own, is switched back to the page.
    std::unique_ptr<CBoardItem> owned = m_itemList.Remove(item);
    if (attributes->GetActiveText() != this)
        attributes->SetActiveText(this);
}

void CWordPageSet::AfterItemsDeleted() {
    // The regions are cut around the items, so they are rebuilt before the text is laid out
    // through them.
    Reflow();
    Layout(TRUE);
    GetPageAttributes()->SetActiveText(this);
}
