// The page window's mouse handlers: creations fed to the pending creation tracker, the pen and
// the eraser, the rubber band, drags of items and text, double clicks, the right button and
// the wheel, each with the commands that tell the peer what happened.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/IkoCat.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"
#include "frame/WsGraphList.h"
#include "objects/gdi/FileUtils.h"
#include "objects/ink/CursorManager.h"
#include "objects/items/BoardItem.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemList.h"
#include "objects/items/SelectBoxItem.h"
#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "protocol/CmdAddItem.h"
#include "protocol/CmdInsertPicture.h"
#include "protocol/CmdItemLayout.h"
#include "protocol/CmdMouseDrag.h"
#include "protocol/CmdPointer.h"
#include "protocol/CmdSelect.h"

namespace {

// Cursor codes of the pen, the eraser and Ctrl's rubber band.
constexpr DWORD kPenCursor = 0xB000001;
constexpr DWORD kEraserCursor = 0xC000001;
constexpr DWORD kSelectCursor = 1;

void SetHitCursor(DWORD code, BOOL force) {
    GetCursorManager()->SetHitCursor(code, force);
}

} // namespace

// ---- Shared steps ----

CVornaZxCtrl* CPageWnd::EditingControl() const {
    CVornaZxCtrl* ctrl = GetControl();
    if (!ctrl || !ctrl->GetEnableMode() || !GetPageSet() || !GetDocument())
        return nullptr;
    return ctrl;
}

CPoint CPageWnd::DocToTwips(const CPoint& doc) const {
    CPoint twips;
    GetDocument()->PixelsToTwipsPt(&twips, doc.x, doc.y);
    return twips;
}

CPoint CPageWnd::WindowToTwips(const CPoint& window) {
    CPoint doc;
    WindowToDoc(&doc, window.x, window.y);
    return DocToTwips(doc);
}

void CPageWnd::SendCommand(CPeerCommand* command) const {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(command);
    else
        delete command;
}

// The pointer with the follow flags (1, 0): the peer follows in input sync.
void CPageWnd::SendViewState() const {
    if (CPageSet* pageSet = GetPageSet())
        pageSet->SendViewState(TRUE, FALSE);
}

void CPageWnd::SendPointer(const CPoint& window, const CPoint& twips) const {
    CWordView* view = GetWordView();
    if (!view)
        return;
    CPoint scroll;
    view->GetScrollPos(&scroll);
    CSize size;
    view->GetDocSize(&size);
    SendCommand(new CCmdPointer(window.x, window.y, twips.x, twips.y, scroll.x, scroll.y, size.cx,
                                size.cy, FALSE, FALSE));
}

void CPageWnd::ResetGallerySelection() const {
    CIkoCat* cat = m_pMainFrame ? m_pMainFrame->GetCatView() : nullptr;
    if (CWsGraphList* gallery = cat ? cat->GetBuiltGalleryList() : nullptr)
        gallery->ResetSelection();
}

// ---- Left button down ----

void CPageWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->Activate();
    CVornaZxCtrl* ctrl = EditingControl();
    if (!ctrl || ctrl->IsPackageBusy()) {
        Default();
        return;
    }
    CPageAttributes* attributes = GetPageAttributes();
    CPoint doc;
    WindowToDoc(&doc, point.x, point.y);
    if (CCreateTracker* tracker = attributes->GetTracker()) {
        // A click while the creation is under way is ignored; the release adds its point.
        if (!tracker->IsActive())
            PlaceNewItem(doc.x, doc.y);
        return;
    }
    const BOOL ctrlHeld = (flags & MK_CONTROL) != 0;
    if (m_pMainFrame && m_pMainFrame->IsPenMode() && !ctrlHeld) {
        if (m_pMainFrame->IsDrawPenTool()) {
            SetHitCursor(kPenCursor, TRUE);
            CaptureInkStroke(point);
        } else if (m_pMainFrame->IsEraserTool()) {
            SetHitCursor(kEraserCursor, TRUE);
            CaptureEraserRect(point);
        }
        return;
    }
    SetHitCursor(ctrlHeld ? kSelectCursor : 0, FALSE);
    if (ctrlHeld)
        BeginSelectBox(doc);
    else
        BeginDrag(DocToTwips(doc));
}

// The band drops the selection and the caret at once; the peer hears of the band only at its
// release, so the page keeps what the press changes, as a drag's press does.
void CPageWnd::BeginSelectBox(const CPoint& doc) {
    CPageSet* pageSet = GetPageSet();
    CPageAttributes* attributes = GetPageAttributes();
    pageSet->KeepForPressCancel();
    auto box = std::make_unique<CSelectBoxItem>(GetDocument(), pageSet->GetParent());
    attributes->CancelCreate();
    attributes->SetTracker(std::make_unique<CCreateTracker>(GetDocument(), std::move(box)));
    if (CItemList* items = pageSet->GetItemList())
        items->ClearSelection();
    attributes->SetActiveText(nullptr);
    PlaceNewItem(doc.x, doc.y);
}

// The press goes to the page set, which notes what it hit and records an undo step when the
// drag can change the page; the control collects the drag's points for the peer. The page
// keeps what the press can change, to take it back if the right goes before the release.
void CPageWnd::BeginDrag(const CPoint& twips) {
    CPageSet* pageSet = GetPageSet();
    pageSet->KeepForPressCancel();
    pageSet->BeginItemDrag(twips.x, twips.y);
    SetHitCursor(static_cast<DWORD>(GetPageAttributes()->m_nHitCode), FALSE);
    GetControl()->BeginDragTrack(twips.x, twips.y);
    HideCaret();
    Refresh();
}

void CPageWnd::PlaceNewItem(int x, int y) {
    CPageSet* pageSet = GetPageSet();
    CCreateTracker* tracker = pageSet ? GetPageAttributes()->GetTracker() : nullptr;
    if (!tracker)
        return;
    // The selection stays until the item is added, which drops it on both sides: a placement
    // cancelled before then must leave this page as the peer has it.
    tracker->Begin(x, y);
    HideCaret();
    if (tracker->GetRequiredPoints() != 1)
        return;
    FinishCreation(TRUE);
}

// ---- Creation ----

void CPageWnd::FinishCreation(BOOL resetGallery) {
    CPageSet* pageSet = GetPageSet();
    CPageAttributes* attributes = GetPageAttributes();
    CCreateTracker* tracker = attributes->GetTracker();
    tracker->Finish();
    std::unique_ptr<CBoardItem> item = tracker->DetachItem();
    attributes->CancelCreate();
    if (!item)
        return;
    if (!item->IsSelectBox()) {
        if (resetGallery || item->IsShape())
            ResetGallerySelection();
        AddCreatedItem(std::move(item));
        return;
    }
    const CRect rect = item->GetRect();
    item.reset();
    pageSet->ForgetPressBackup();
    pageSet->SelectBoxItems(rect);
    Refresh();
    if (m_pMainFrame)
        m_pMainFrame->ReactivateControl();
    SendCommand(new CCmdSelectRect(rect));
    SendViewState();
}

// The page set adds the item selected (the same step the peer's command takes); the command
// stores the item's record when it is built, before anything can change the item. A picture
// travels with its file from the image store, as a package.
void CPageWnd::AddCreatedItem(std::unique_ptr<CBoardItem> item) {
    CPageSet* pageSet = GetPageSet();
    CVornaZxCtrl* ctrl = GetControl();
    auto* picture = dynamic_cast<CImageItem*>(item.get());
    CImageStore* store = GetDocument()->GetImageStore();
    if (picture && ctrl &&
        !ctrl->CanSendPackageOf(FileSizeOf(store->GetTempFilePath(picture->GetId()))))
        return;
    CBoardItem* added = item.get();
    pageSet->AddCreatedItem(std::move(item));
    Refresh();
    OnSelectionChanged();
    if (m_pMainFrame)
        m_pMainFrame->ReactivateControl();
    if (picture && ctrl && ctrl->GetEnableMode()) {
        const CString file = store->GetTempFilePath(picture->GetId());
        ctrl->SendCommandAsPackage(new CCmdInsertPicture(picture, file));
    } else if (!picture) {
        SendCommand(new CCmdAddItem(added));
    }
    SendViewState();
}

// ---- Moves ----

void CPageWnd::OnMouseMove(UINT flags, CPoint point) {
    CVornaZxCtrl* ctrl = EditingControl();
    if (!ctrl) {
        Default();
        return;
    }
    if (ctrl->IsPackageBusy())
        return;
    CPageAttributes* attributes = GetPageAttributes();
    CPoint doc;
    WindowToDoc(&doc, point.x, point.y);
    if (CCreateTracker* tracker = attributes->GetTracker()) {
        if (tracker->OnMouseMove(doc.x, doc.y, (flags & MK_SHIFT) != 0))
            EnsureVisible(doc.x, doc.y);
        return;
    }
    const CPoint twips = DocToTwips(doc);
    if (!attributes->m_bMouseDown) {
        SendPointer(point, twips);
        SetCursorFor(flags, twips);
        return;
    }
    if (!attributes->m_pHitObject)
        return;
    GetPageSet()->DragItemTo(twips.x, twips.y);
    EnsureVisible(doc.x, doc.y);
    ctrl->AddDragPoint(twips.x, twips.y);
}

// Hovering: the pen or the eraser in pen mode, else what a press would do there (a rubber band
// with Ctrl over nothing).
void CPageWnd::SetCursorFor(UINT flags, const CPoint& twips) {
    const BOOL ctrlHeld = (flags & MK_CONTROL) != 0;
    if (m_pMainFrame && m_pMainFrame->IsPenMode() && !ctrlHeld) {
        if (m_pMainFrame->IsDrawPenTool())
            SetHitCursor(kPenCursor, TRUE);
        else if (m_pMainFrame->IsEraserTool())
            SetHitCursor(kEraserCursor, TRUE);
        return;
    }
    int code = 0;
    GetPageSet()->HitTest(twips.x, twips.y, &code);
    if (code == 0 && ctrlHeld)
        code = static_cast<int>(kSelectCursor);
    SetHitCursor(static_cast<DWORD>(code), TRUE);
}

// ---- Left button up ----

void CPageWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (!EditingControl()) {
        Default();
        return;
    }
    CPageAttributes* attributes = GetPageAttributes();
    CPoint doc;
    WindowToDoc(&doc, point.x, point.y);
    if (CCreateTracker* tracker = attributes->GetTracker()) {
        if (tracker->IsActive() && tracker->AddPoint(doc.x, doc.y, (flags & MK_SHIFT) != 0))
            FinishCreation(FALSE);
        return;
    }
    if (!attributes->m_bMouseDown)
        return;
    if (!attributes->m_pHitObject) {
        attributes->m_bMouseDown = 0;
        GetPageSet()->ForgetPressBackup();
        return;
    }
    EndDrag(DocToTwips(doc));
}

// The drag ends on the page; the peer gets the whole drag and, when items are selected after
// it, their exact layout. The peer replays the drag at once, and a press into text scrolls its
// view to its caret there, wherever this side's view went meanwhile: a peer in full sync is
// given this side's view after the drag in any case.
void CPageWnd::EndDrag(const CPoint& twips) {
    CPageSet* pageSet = GetPageSet();
    pageSet->EndItemDrag(twips.x, twips.y);
    Refresh();
    OnSelectionChanged();
    GetControl()->EndDragTrack(twips.x, twips.y);
    CItemList* items = pageSet->GetItemList();
    if (items && items->GetSelectedCount() > 0) {
        SendCommand(new CCmdItemLayout(items));
        SendViewState();
    } else {
        pageSet->SendViewState(FALSE, FALSE);
    }
}

// ---- Double click, right button, wheel ----

void CPageWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl)
        ctrl->Activate();
    if (!EditingControl() || ctrl->IsPackageBusy() || ctrl->m_bCreatingFrame) {
        Default();
        return;
    }
    CPoint doc;
    WindowToDoc(&doc, point.x, point.y);
    if (m_pMainFrame)
        m_pMainFrame->ReactivateControl();
    if (CCreateTracker* tracker = GetPageAttributes()->GetTracker()) {
        if (tracker->IsActive() && tracker->AddPoint(doc.x, doc.y, (flags & MK_SHIFT) != 0))
            FinishCreation(TRUE);
        return;
    }
    const CPoint twips = DocToTwips(doc);
    BOOL propertiesDue = FALSE;
    GetPageSet()->OnDoubleClick(twips.x, twips.y, &propertiesDue);
    SendCommand(new CCmdDoubleClick(twips.x, twips.y));
    // The dialog's change goes to the peer for its selected item: the double click that
    // selects that item there must go first.
    if (propertiesDue)
        GetPageSet()->OpenItemProperties();
}

// A menu in the middle of a left-button drag would take the release, and the drag would never
// end: the right button is eaten then, as the wheel is.
void CPageWnd::OnRightButtonDown(UINT, CPoint point) {
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl && ctrl->IsPackageBusy())
        return;
    if (m_pMainFrame)
        m_pMainFrame->ReactivateControl();
    CPageAttributes* attributes = GetPageAttributes();
    CCreateTracker* tracker = attributes ? attributes->GetTracker() : nullptr;
    if (tracker && tracker->IsActive()) {
        ResetGallerySelection();
        attributes->CancelCreate();
        Refresh();
        return;
    }
    if (attributes && attributes->m_bMouseDown)
        return;
    if (ctrl && attributes && ctrl->GetEnableMode())
        ShowContextMenu(point);
    else if (ctrl && GetDocument() && GetDocument()->IsWordDoc())
        ShowSyncMenu(point);
    else
        Default();
}

BOOL CPageWnd::OnMouseWheel(UINT, short, CPoint) {
    CVornaZxCtrl* ctrl = GetControl();
    const CPageAttributes* attributes = GetPageAttributes();
    if ((ctrl && ctrl->IsPackageBusy()) ||
        (attributes && (attributes->GetTracker() || attributes->m_bMouseDown)))
        return TRUE;
    Default();
    Refresh();
    return FALSE;
}
