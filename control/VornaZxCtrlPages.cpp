// The control's pages: new and imported board pages go in after the current one, and the
// page-switch command shows another one.
#include "control/VornaZxCtrl.h"

#include "control/WaitCursor.h"
#include "documents/document/WordDoc.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "protocol/CmdMenuCommand.h"

CIkoMain* CVornaZxCtrl::CreateBoardFrame() {
    auto* frame = new CIkoMain;
    frame->SetOwnerCtrl(this);
    frame->SetDocument(new CWordDoc);
    if (!frame->LoadFrame(CIkoMain::kResourceId, m_pContainerFrame)) {
        delete frame;
        return nullptr;
    }
    const CSize client = m_pContainerFrame->GetClientSize();
    frame->setGeometry(0, 0, client.cx, client.cy);
    return frame;
}

void CVornaZxCtrl::ShowNewFrame(CIkoMain* frame) {
    frame->ShowFrame(SW_SHOW);
    frame->SetRefreshTimer();
    if (CWordView* view = frame->GetWordView()) {
        view->KeepScrollPosition();
        view->ScrollTo(0, 0);
    }
    frame->HideResourceDir();
    if (CPageWnd* wnd = frame->GetActivePageWnd())
        wnd->Refresh();
    Activate();
    UpdateFullScreenTitle();
}

void CVornaZxCtrl::HideCurrentFrame() {
    CIkoMain* frame = GetActiveFrame();
    if (!frame)
        return;
    frame->LeavePenMode();
    frame->KillRefreshTimer();
    frame->ShowFrame(SW_HIDE);
}

void CVornaZxCtrl::NewBoard() {
    if (!m_pFrameList)
        return;
    HideCurrentFrame();
    m_nLastOpenKind = 1;
    CIkoMain* frame = CreateBoardFrame();
    if (!frame) {
        qWarning("VornaZx: a new page cannot be made");
        if (CIkoMain* current = GetActiveFrame())
            ShowNewFrame(current);
        return;
    }
    m_pFrameList->InsertAfterCurrent(frame, TRUE);
    frame->GetDocument()->SetPathAndTitle(CString(), CString());
    ShowNewFrame(frame);
}

void CVornaZxCtrl::OnNewBoard() {
    NewBoard();
    SendMenuCommand(kNewBoardId);
}

BOOL CVornaZxCtrl::OpenBoardFile(const CString& importPath, const CString& documentPath) {
    if (!m_pFrameList)
        return TRUE;
    m_nLastOpenKind = 1;
    CWaitCursor wait;
    m_bCreatingFrame = 1;
    CIkoMain* frame = CreateBoardFrame();
    if (!frame) {
        qWarning("VornaZx: no page can be made for the opened file");
        m_bCreatingFrame = 0;
        return TRUE;
    }
    if (auto* document = dynamic_cast<CWordDoc*>(frame->GetDocument()))
        document->OpenFile(importPath);
    m_pFrameList->InsertAfterCurrent(frame, TRUE);
    frame->GetDocument()->SetPathAndTitle(documentPath, CString());
    ShowNewFrame(frame);
    m_bCreatingFrame = 0;
    return TRUE;
}

void CVornaZxCtrl::OnSwitchDocument(UINT id) {
    if (!m_pFrameList)
        return;
    const int index = static_cast<int>(id - kSwitchDocumentFirst);
    if (index != m_pFrameList->GetCurrentIndex())
        HideCurrentFrame();
    CIkoMain* frame = m_pFrameList->SelectIndex(index);
    if (!frame)
        return;
    frame->ShowFrame(SW_SHOW);
    frame->SetRefreshTimer();
    if (frame->GetDocument() && frame->GetDocument()->IsWordDoc()) {
        if (CPageWnd* wnd = frame->GetActivePageWnd())
            wnd->Refresh();
    }
    Activate();
    UpdateFullScreenTitle();
    if (CanSend()) {
        SendMenuCommand(id);
        return;
    }
    frame->HideResourceDir();
    frame->HidePenPanel();
}

BOOL CVornaZxCtrl::CloseCurrentFrame() {
    if (!m_pFrameList || !m_pFrameList->HasSeveral())
        return FALSE;
    HideCurrentFrame();
    m_pFrameList->RemoveCurrent();
    return TRUE;
}
