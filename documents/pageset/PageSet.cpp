/*
 * Routes a page's mouse, key and selection requests to the part that should act: the item list, a
 * selected table, the active text or the page text. Clicks ask the items first and fall back to
 * the page text only on a board page; movement keys ask a selected table, then the active text,
 * then the selected items. The item list comes from the virtual GetParent and the active text from
 * the page attributes, and either may be null. Item moves measure the selection, clamp the step,
 * shift the items, then lay out, mark the document modified and repaint.
 */
#include "documents/pageset/PageSet.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TableItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/items/BoardItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemList.h"
#include "platform/VirtualKeys.h"
#include "protocol/CmdPointer.h"
#include "richtext/tables/TableModel.h"

#include <algorithm>

namespace {

// The frame's object-properties command, sent to the view after a double click on an item.
constexpr UINT kObjectPropertiesCommand = 51001;

} // namespace

// The fresh GUID name holds until SetPageSetName replaces it with a sender's name.
CPageSet::CPageSet(CIkoDoc* document)
    : CTextBlock(document, nullptr), m_strPageSetName(NewGuidName()) {}

CPageSet::~CPageSet() {
    // The text block part is destroyed after the attributes: it must not reach for them
    // through the document.
    m_pDocument = nullptr;
}

CRect* CPageSet::GetLayoutBounds(CRect* out) {
    out->SetRect(0, 0, 1, 1);
    return out;
}

CIkoMain* CPageSet::GetMainFrame() const {
    return m_pDocument ? m_pDocument->GetMainFrame() : nullptr;
}

CVornaZxCtrl* CPageSet::GetControl() const {
    CIkoMain* frame = GetMainFrame();
    return frame ? frame->GetOwnerCtrl() : nullptr;
}

CWordView* CPageSet::GetWordView() const {
    return m_pDocument ? m_pDocument->GetWordView() : nullptr;
}

// Also FALSE without a document, which keeps such a page set from offering its own text to clicks
// and typing.
BOOL CPageSet::IsBoardPage() const {
    return m_pDocument && m_pDocument->IsWordDoc();
}

CItemList* CPageSet::GetItemList() {
    // The cast gives null both for a page set without a parent and for a parent of another type,
    // so callers take null as "no items".
    return dynamic_cast<CItemList*>(GetParent());
}

void CPageSet::RefreshPageWnd() {
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->Refresh();
}

void CPageSet::RefreshPageWnd(const CRect& area) {
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->RefreshArea(area);
}

BOOL CPageSet::CanTypeText() {
    CItemList* items = GetItemList();
    const int selected = items ? items->GetSelectedCount() : 0;
    // With no item selected the active text must be this page set itself; a caret in some other
    // text block does not count here.
    if (selected == 0)
        return GetActiveTextBlock() == this && IsBoardPage();
    // One selected item that takes the keyboard is enough, even among others that do not.
    for (int i = 0; i < selected; ++i) {
        if (items->GetSelectedAt(i)->AcceptsKeyboard())
            return TRUE;
    }
    return FALSE;
}

BOOL CPageSet::HasSingleSelection() {
    CItemList* items = GetItemList();
    return items && items->GetSelectedCount() == 1;
}

BOOL CPageSet::HasMultiSelection() {
    CItemList* items = GetItemList();
    return items && items->GetSelectedCount() > 1;
}

BOOL CPageSet::CanFormatItemText() {
    CItemList* items = GetItemList();
    if (!items)
        return FALSE;
    for (int i = 0; i < items->GetSelectedCount(); ++i) {
        if (items->GetSelectedAt(i)->AcceptsKeyboard())
            return TRUE;
    }
    return FALSE;
}

// Without an active text the selected tables' cells answer: the selected cells of a single
// table, every cell of each table among several selected items.
BOOL CPageSet::HasTextSelection() {
    if (CTextBlock* text = GetActiveTextBlock())
        return text->HasTextFrame(FALSE);
    CItemList* items = GetItemList();
    const int selected = items ? items->GetSelectedCount() : 0;
    for (int i = 0; i < selected; ++i) {
        auto* table = dynamic_cast<CTableItem*>(items->GetSelectedAt(i));
        // The argument asks for every cell when several items are selected: a lone table passes
        // FALSE and answers for its selected cells, two selected items pass TRUE.
        if (table && table->GetModel()->HasTextFrame(selected > 1))
            return TRUE;
    }
    return FALSE;
}

CBoardObject* CPageSet::HitTest(int x, int y, int* hitCode) {
    *hitCode = 0;
    if (CItemList* items = GetItemList()) {
        CBoardObject* hit = items->HitTest(x, y, hitCode);
        // The code, not the returned pointer, tells whether an item was hit; 0 lets the page text
        // answer.
        if (*hitCode != 0)
            return hit;
    }
    // The qualified name is needed: a plain HitTest would call this override again without end.
    return IsBoardPage() ? CTextBlock::HitTest(x, y, hitCode) : nullptr;
}

int CPageSet::OnLButtonDown(int x, int y, int* hitCode) {
    // Success is judged by the object Press returns, not by the hit code, so a press in the page
    // text counts whatever code the text block reports.
    return Press(x, y, hitCode) ? 1 : 0;
}

CBoardObject* CPageSet::Press(int x, int y, int* hitCode) {
    *hitCode = 0;
    CItemList* items = GetItemList();
    if (items) {
        CBoardObject* hit = items->Press(x, y, hitCode);
        if (*hitCode != 0) {
            // The item list has already handled the press, so the table looked up here is the one
            // selected after it; a grab of its frame then selects the whole grid.
            CTableModel* table = GetSelectedTable();
            if (table && *hitCode == HitCode::tableMove)
                SelectWholeTable(table);
            return hit;
        }
        // The items must let go before the text takes the caret, since RouteKey prefers a selected
        // table to the active text and would keep sending it the keys.
        items->ClearSelection();
    }
    if (!IsBoardPage())
        return nullptr;
    m_pageAttributes.SetActiveText(this);
    // Called by its base name because the override of OnLButtonDown leads back to Press and would
    // recurse.
    CTextBlock::OnLButtonDown(x, y, hitCode);
    return this;
}

BOOL CPageSet::OnDoubleClick(int x, int y) {
    BOOL propertiesDue = FALSE;
    const BOOL handled = OnDoubleClick(x, y, &propertiesDue);
    if (propertiesDue)
        OpenItemProperties();
    return handled;
}

void CPageSet::OpenItemProperties() {
    if (CWordView* view = GetWordView())
        view->SendCommand(kObjectPropertiesCommand);
}

BOOL CPageSet::OnDoubleClick(int x, int y, BOOL* propertiesDue) {
    *propertiesDue = FALSE;
    int code = 0;
    CItemList* items = GetItemList();
    CBoardObject* hit = items ? items->HitTest(x, y, &code) : nullptr;
    if (code == HitCode::textBoxText || code == HitCode::tableCell) {
        // The handler gets a copy of the code, so whatever it writes there cannot change the tests
        // on code that follow.
        int inner = code;
        if (hit->OnLButtonDblClk(x, y, &inner)) {
            // Only a table cell's double click lays the items out again; a text box's does not.
            if (code == HitCode::tableCell)
                RelayoutItems();
            return TRUE;
        }
    }
    // Reached also when a text box or table cell declined the double click: it is then treated
    // like any other item. A non-zero code implies a list, so items needs no test here.
    if (code != 0) {
        items->ClearSelection();
        if (auto* item = dynamic_cast<CBoardItem*>(hit))
            item->SetSelected(1);
        *propertiesDue = TRUE;
        return TRUE;
    }
    if (IsBoardPage())
        CTextBlock::OnLButtonDblClk(x, y, &code);
    // FALSE even after the page text was given the double click, as the result speaks only for
    // items.
    return FALSE;
}

void CPageSet::SelectItemsInRect(const CRect& rect) {
    CItemList* items = GetItemList();
    if (!items)
        return;
    items->ClearSelection();
    for (int i = 0; i < items->GetCount(); ++i) {
        CBoardItem* item = items->GetAt(i);
        CRect bound;
        item->GetBoundRect(&bound);
        // Testing two corners is enough for a whole bounding rectangle. PtInRect leaves out the
        // right and bottom edges: with a band from 0 to 100, an item ending at 99 is taken and one
        // ending at 100 is not.
        if (rect.PtInRect(bound.TopLeft()) && rect.PtInRect(bound.BottomRight()))
            item->SetSelected(1);
    }
    // Runs after the loop because it needs the final selection: a band around a table and a second
    // item leaves no single selected table, and no grid is selected.
    if (CTableModel* table = GetSelectedTable()) {
        SelectWholeTable(table);
        table->UpdateFocusCell();
    }
    RefreshPageWnd();
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->OnSelectionChanged();
}

void CPageSet::MoveToDocStart(BOOL extend) {
    // This and the seven moves below only name the direction; RouteKey alone decides who receives
    // it.
    RouteKey(KeyMove::docStart, extend);
}

void CPageSet::MoveToDocEnd(BOOL extend) {
    RouteKey(KeyMove::docEnd, extend);
}

void CPageSet::MoveToLineStart(BOOL extend) {
    RouteKey(KeyMove::lineStart, extend);
}

void CPageSet::MoveToLineEnd(BOOL extend) {
    RouteKey(KeyMove::lineEnd, extend);
}

void CPageSet::MoveLeft(BOOL extend) {
    RouteKey(KeyMove::left, extend);
}

void CPageSet::MoveRight(BOOL extend) {
    RouteKey(KeyMove::right, extend);
}

void CPageSet::MoveUp(BOOL extend) {
    RouteKey(KeyMove::up, extend);
}

void CPageSet::MoveDown(BOOL extend) {
    RouteKey(KeyMove::down, extend);
}

void CPageSet::RouteKey(KeyMove move, BOOL extend) {
    // The table is asked before the active text, so while a single table is selected its cells get
    // the movement even if a text is active.
    if (CTableModel* table = GetSelectedTable()) {
        MoveInTable(table, move, extend);
        RefreshPageWnd();
        return;
    }
    if (CTextBlock* text = GetActiveTextBlock()) {
        MoveActiveText(text, move, extend);
        return;
    }
    // With neither table nor active text the same moves act on the selected items: the document
    // and line moves change their layer, and the arrows shift or align them.
    switch (move) {
    case KeyMove::docStart:
        BringToFront();
        break;
    case KeyMove::docEnd:
        SendToBack();
        break;
    case KeyMove::lineStart:
        BringForward();
        break;
    case KeyMove::lineEnd:
        SendBackward();
        break;
    case KeyMove::left:
        // Here extend chooses another operation instead of growing a selection: Left moves the
        // items one pixel, Shift+Left aligns their left edges.
        extend ? AlignLeft() : MoveSelectedItems(-1, 0);
        break;
    case KeyMove::right:
        extend ? AlignRight() : MoveSelectedItems(1, 0);
        break;
    case KeyMove::up:
        extend ? AlignTop() : MoveSelectedItems(0, -1);
        break;
    case KeyMove::down:
        extend ? AlignBottom() : MoveSelectedItems(0, 1);
        break;
    }
}

void CPageSet::MoveInTable(CTableModel* table, KeyMove move, BOOL extend) {
    switch (move) {
    case KeyMove::docStart:
        table->MoveToTextStart(extend);
        break;
    case KeyMove::docEnd:
        table->MoveToTextEnd(extend);
        break;
    case KeyMove::lineStart:
        table->MoveToLineStart(extend);
        break;
    case KeyMove::lineEnd:
        table->MoveToLineEnd(extend);
        break;
    case KeyMove::left:
        table->MoveLeft(extend);
        break;
    case KeyMove::right:
        table->MoveRight(extend);
        break;
    case KeyMove::up:
        table->MoveUp(extend);
        break;
    case KeyMove::down:
        table->MoveDown(extend);
        break;
    }
}

// The text block's own caret operations (the page set's names hide them).
void CPageSet::MoveActiveText(CTextBlock* text, KeyMove move, BOOL extend) {
    // The text may be this page set, whose own MoveLeft and the like lead back to RouteKey; the
    // qualified calls reach the caret operations directly.
    switch (move) {
    case KeyMove::docStart:
        text->CTextBlock::MoveToTextStart(extend);
        break;
    case KeyMove::docEnd:
        text->CTextBlock::MoveToTextEnd(extend);
        break;
    case KeyMove::lineStart:
        text->CTextBlock::MoveToLineStart(extend);
        break;
    case KeyMove::lineEnd:
        text->CTextBlock::MoveToLineEnd(extend);
        break;
    case KeyMove::left:
        text->CTextBlock::MoveLeft(extend);
        break;
    case KeyMove::right:
        text->CTextBlock::MoveRight(extend);
        break;
    case KeyMove::up:
        text->CTextBlock::MoveUp(extend);
        break;
    case KeyMove::down:
        text->CTextBlock::MoveDown(extend);
        break;
    }
}

void CPageSet::OnKey(UINT key, BOOL control, BOOL shift) {
    switch (key) {
    case VK_BACK:
        // The question comes first because it is virtual and FALSE in the base: a page set that
        // does not override it ignores the key.
        if (CanBackspace())
            Backspace();
        break;
    case VK_DELETE:
        if (CanDelete())
            Delete();
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // A page step is a fixed 200 screen pixels, converted to twips, whatever the height of the
        // window; without a document it is 0.
        const int distance = m_pDocument ? m_pDocument->PixelsToTwips(200) : 0;
        key == VK_PRIOR ? PageUp(shift, distance) : PageDown(shift, distance);
        break;
    }
    case VK_END:
        // Control matters only for Home and End; the arrow keys ignore it.
        control ? MoveToDocEnd(shift) : MoveToLineEnd(shift);
        break;
    case VK_HOME:
        control ? MoveToDocStart(shift) : MoveToLineStart(shift);
        break;
    case VK_LEFT:
        MoveLeft(shift);
        break;
    case VK_UP:
        MoveUp(shift);
        break;
    case VK_RIGHT:
        MoveRight(shift);
        break;
    case VK_DOWN:
        MoveDown(shift);
        break;
    default:
        break;
    }
}

BOOL CPageSet::SendViewState(BOOL followInInputSync, BOOL followInAsync) {
    CVornaZxCtrl* ctrl = GetControl();
    CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr;
    CWordView* view = GetWordView();
    // A window can only have come from a document, so this test also covers the use of m_pDocument
    // below.
    if (!IsBoardPage() || !ctrl || !ctrl->CanSend() || !wnd || !view)
        return FALSE;
    // The pointer is sent twice, as window pixels and as document twips: the window point is first
    // turned into document pixels, and those into twips.
    const CPoint local = wnd->GetLastMousePoint();
    CPoint doc;
    wnd->WindowToDoc(&doc, local.x, local.y);
    CPoint twips;
    m_pDocument->PixelsToTwipsPt(&twips, doc.x, doc.y);
    CPoint scroll;
    view->GetScrollPos(&scroll);
    CSize size;
    view->GetDocSize(&size);
    ctrl->SendCommand(new CCmdPointer(local.x, local.y, twips.x, twips.y, scroll.x, scroll.y,
                                      size.cx, size.cy, followInInputSync, followInAsync));
    return TRUE;
}

void CPageSet::PageUp(BOOL extend, int distance) {
    if (CTextBlock* text = GetActiveTextBlock())
        text->MovePageUp(extend, distance);
}

void CPageSet::PageDown(BOOL extend, int distance) {
    if (CTextBlock* text = GetActiveTextBlock())
        text->MovePageDown(extend, distance);
}

CRect CPageSet::SelectionUnion() {
    CRect all;
    CItemList* items = GetItemList();
    if (!items)
        return all;
    const std::vector<CBoardItem*>& selected = items->GetSelected();
    for (size_t i = 0; i < selected.size(); ++i) {
        CRect bound;
        selected[i]->GetBoundRect(&bound);
        // The first bound replaces the default rectangle rather than joining it, so the default
        // adds nothing to the union. An empty selection returns that default.
        if (i == 0)
            all = bound;
        else
            all.UnionRect(all, bound);
    }
    return all;
}

void CPageSet::OffsetSelection(int dx, int dy) {
    CItemList* items = GetItemList();
    if (!items)
        return;
    // A copy: each item's move moves the list's stamp, and with it the list's own selection.
    const std::vector<CBoardItem*> selected = items->GetSelected();
    for (CBoardItem* item : selected)
        item->Offset(dx, dy);
}

void CPageSet::AfterItemsChanged(BOOL relayout) {
    // Layout runs before the repaint is requested, so that the window is refreshed with the items
    // and text in their new places.
    if (relayout)
        RelayoutItems();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    RefreshPageWnd();
}

void CPageSet::MoveSelectedItems(int dx, int dy) {
    CItemList* items = GetItemList();
    if (!items || items->GetSelectedCount() == 0 || !m_pDocument)
        return;
    dx = m_pDocument->PixelsToTwips(dx);
    dy = m_pDocument->PixelsToTwips(dy);
    // The selection is clamped as one rectangle and all items get the same step, which keeps their
    // distances from each other.
    const CRect all = SelectionUnion();
    CRect bounds;
    GetLayoutBounds(&bounds);
    // 64-bit sums: a loaded item may lie far outside the page.
    if (static_cast<LONGLONG>(all.right) + dx > bounds.right)
        dx = bounds.right - all.right;
    // Tested after the right edge, with dx as already limited, so the left edge wins for a
    // selection wider than the bounds. Example: bounds 0 to 1000, selection 900 to 990, step 15:
    // 1005 passes 1000, dx becomes 10, and 910 needs no further change.
    if (static_cast<LONGLONG>(all.left) + dx < bounds.left)
        dx = bounds.left - all.left;
    // There is no matching test for the bottom: items may move below the bounds.
    if (static_cast<LONGLONG>(all.top) + dy < bounds.top)
        dy = bounds.top - all.top;
    OffsetSelection(dx, dy);
    AfterItemsChanged(TRUE);
}

void CPageSet::Relayout() {
    // Other page sets fail the cast and do nothing. On a board page the text is reflowed first,
    // and the layout then follows.
    if (auto* board = dynamic_cast<CWordPageSet*>(this)) {
        board->Reflow();
        board->Layout(TRUE);
    }
}

void CPageSet::RelayoutItems() {
    if (auto* board = dynamic_cast<CWordPageSet*>(this))
        board->RelayoutItems();
}
