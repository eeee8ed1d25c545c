// The inner frame's editing, page, view and control commands: delete and select all, a new
// page and the previous and next page, the control switch, the sync modes and the about box.
// The control's own commands (the document menu and its entries) are routed to the control.
#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/AboutBoxDlg.h"
#include "frame/CommandIds.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

void CIkoMain::MapEditCommands() {
    MapCommand(ID_EDIT_DELETE, [this](UINT id) {
        if (CPageSet* pageSet = GetActivePageSet())
            pageSet->Delete();
        SendMenuCommand(id);
    });
    MapUpdateCommandUI(ID_EDIT_DELETE, [this](CCmdUI* ui) {
        CPageSet* pageSet = GetActivePageSet();
        ui->Enable(pageSet && IsControlEnabled() && !IsPackageBusy() && pageSet->CanDelete());
    });
    MapCommand(ID_EDIT_SELECT_ALL, [this](UINT id) {
        if (CPageSet* pageSet = GetBoardPageSet())
            pageSet->SelectAll();
        if (CPageWnd* wnd = GetActivePageWnd())
            wnd->Refresh();
        SendMenuCommand(id);
    });
    MapUpdateCommandUI(ID_EDIT_SELECT_ALL, [this](CCmdUI* ui) {
        CPageSet* pageSet = GetBoardPageSet();
        ui->Enable(pageSet && IsControlEnabled() && !IsPackageBusy() && pageSet->CanSelectAll());
    });
    MapCommand(ID_NEW_PAGE, [this](UINT) { OnNewPage(); });
    MapCommand(ID_PREVIOUS_PAGE, [this](UINT) { OnPageStep(false); });
    MapCommand(ID_NEXT_PAGE, [this](UINT) { OnPageStep(true); });
    MapUpdateCommandUI(ID_NEW_PAGE, [this](CCmdUI* ui) { ui->Enable(IsControlEnabled()); });
    MapUpdateCommandUIRange(ID_PREVIOUS_PAGE, ID_NEXT_PAGE, [this](CCmdUI* ui) {
        CFrameList* frames = m_pOwnerCtrl ? m_pOwnerCtrl->GetFrameList() : nullptr;
        const BOOL can = ui->m_nID == ID_PREVIOUS_PAGE ? frames && frames->HasPrevious()
                                                       : frames && frames->HasNext();
        ui->Enable(IsControlEnabled() && can);
    });
    MapCommand(ID_CONTROL_SWITCH, [this](UINT) {
        if (m_pOwnerCtrl)
            m_pOwnerCtrl->RequestControlSwitch();
    });
    MapUpdateCommandUI(ID_CONTROL_SWITCH, [this](CCmdUI* ui) { ui->Enable(IsControlEnabled()); });
    // The follower's own choice: never disabled, also without the right.
    MapCommandRange(ID_FULL_SYNC, ID_ASYNC_MODE, [this](UINT id) {
        if (m_pOwnerCtrl)
            m_pOwnerCtrl->m_nSyncMode = static_cast<int>(ID_FULL_SYNC + 2 - id);
    });
    MapUpdateCommandUIRange(ID_FULL_SYNC, ID_ASYNC_MODE, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        const int mode = static_cast<int>(ID_FULL_SYNC + 2 - ui->m_nID);
        ui->SetCheck(m_pOwnerCtrl && m_pOwnerCtrl->m_nSyncMode == mode ? 1 : 0);
    });
    MapCommand(ID_APP_ABOUT,
               [this](UINT) { RunInactive([this] { CAboutBoxDlg(this).DoModal(); }); });
    MapUpdateCommandUI(ID_APP_ABOUT, [](CCmdUI* ui) { ui->SetText(GetAboutMenuText()); });
}

BOOL CIkoMain::IsPackageBusy() const {
    return m_pOwnerCtrl && m_pOwnerCtrl->IsPackageBusy();
}

// The control makes the page after this one, shows it and tells the peer; this frame's timer
// stops first, and runs again when no page could be made.
void CIkoMain::OnNewPage() {
    if (!m_pOwnerCtrl)
        return;
    KillRefreshTimer();
    m_pOwnerCtrl->OnCommand(ID_NEW_PAGE, nullptr);
    if (m_pOwnerCtrl->GetActiveFrame() == this)
        SetRefreshTimer();
}

// The page before or after this one is shown through the control's page switch, which tells
// the peer the new index.
void CIkoMain::OnPageStep(bool next) {
    CFrameList* frames = m_pOwnerCtrl ? m_pOwnerCtrl->GetFrameList() : nullptr;
    if (!frames)
        return;
    m_pOwnerCtrl->HideCurrentFrame();
    next ? frames->MoveNext() : frames->MovePrevious();
    m_pOwnerCtrl->OnSwitchDocument(CVornaZxCtrl::kSwitchDocumentFirst +
                                   static_cast<UINT>(frames->GetCurrentIndex()));
}
