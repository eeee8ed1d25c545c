// The inner frame's clipboard commands: cut (echoed, so the peer deletes the same), copy
// (local) and paste (the page set sends the peer what it pasted). Each needs the operating
// right, a board page and no package transfer under way.
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/CommandIds.h"
#include "frame/IkoMain.h"
#include "platform/CmdTarget.h"

void CIkoMain::MapClipboardCommands() {
    MapCommand(ID_EDIT_CUT, [this](UINT id) {
        if (CPageSet* pageSet = GetBoardPageSet(); pageSet && pageSet->Cut())
            SendMenuCommand(id);
    });
    MapCommand(ID_EDIT_COPY, [this](UINT) {
        if (CPageSet* pageSet = GetBoardPageSet())
            pageSet->Copy();
    });
    MapCommand(ID_EDIT_PASTE, [this](UINT) {
        if (CPageSet* pageSet = GetBoardPageSet())
            pageSet->Paste();
    });
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
        MapUpdateCommandUI(id, [this](CCmdUI* ui) { OnUpdateClipboardCommand(ui); });
}

void CIkoMain::OnUpdateClipboardCommand(CCmdUI* ui) {
    CPageSet* pageSet = GetBoardPageSet();
    if (!pageSet || !IsControlEnabled() || IsPackageBusy()) {
        ui->Enable(FALSE);
        return;
    }
    switch (ui->m_nID) {
    case ID_EDIT_CUT:
        ui->Enable(pageSet->CanCut());
        break;
    case ID_EDIT_COPY:
        ui->Enable(pageSet->CanCopy());
        break;
    default:
        ui->Enable(pageSet->CanPaste());
        break;
    }
}
