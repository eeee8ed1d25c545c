// The web toolbar's commands: the mouse, pen and eraser tools over the page, erasing all ink,
// refreshing the page on both sides, and the web pen's colours, width and recognition. The
// tools and colours are local settings; erasing and refreshing go to the peer.
#include "control/VornaZxCtrl.h"
#include "documents/document/HtmlDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/HtmlViewExt.h"
#include "frame/CommandIds.h"
#include "frame/ContainerFrame.h"
#include "frame/IkoMain.h"
#include "objects/ink/InkStrokeList.h"

namespace {

// The web pen shares the transparent pen's record.
constexpr int kWebPenSetting = 4;

} // namespace

// The control and document are attached before LoadFrame runs, and a failed load deletes the frame
// and returns null, so callers must test the result. ctrl is dereferenced at once and must not be
// null, while its container may be. The new frame is returned hidden.
CIkoMain* CIkoMain::CreateWebFrame(CVornaZxCtrl* ctrl, CHtmlDoc* document) {
    auto* frame = new CIkoMain;
    frame->SetOwnerCtrl(ctrl);
    frame->SetDocument(document);
    CContainerFrame* container = ctrl->GetContainerFrame();
    if (!frame->LoadFrame(kResourceId, container)) {
        delete frame;
        return nullptr;
    }
    if (container)
        frame->setGeometry(container->GetClientArea());
    frame->hide();
    return frame;
}

// Returns a pointer into the control's own array, so a colour picked through OnPenColor is stored
// there directly. Unlike GetBoardPen, the record does not follow the selected tool. Without a
// control the result is null, which the shared colour and width handlers accept.
CPenSetting* CIkoMain::GetWebPen() {
    return m_pOwnerCtrl ? &m_pOwnerCtrl->m_aPenSettings[kWebPenSetting] : nullptr;
}

void CIkoMain::MapWebCommands() {
    // Tool 0 is the mouse; the other two reuse the tool values of the pen panel but are stored in
    // m_nWebPenTool, so choosing one here leaves the board's m_nPenTool alone.
    const std::pair<UINT, WORD> tools[] = {
        {ID_WEB_MOUSE, 0}, {ID_WEB_PEN, kPencil}, {ID_WEB_ERASER, kEraser}};
    for (const auto& entry : tools) {
        const WORD tool = entry.second;
        MapCommand(entry.first, [this, tool](UINT) { SelectWebTool(tool); });
        MapUpdateCommandUI(entry.first, [this, tool](CCmdUI* ui) {
            if (!IsControlEnabled()) {
                ui->Enable(FALSE);
                return;
            }
            ui->Enable(TRUE);
            ui->SetCheck(m_pOwnerCtrl->m_nWebPenTool == tool ? 1 : 0);
        });
    }
    MapCommand(ID_WEB_ERASE_ALL, [this](UINT) { OnWebEraseAll(); });
    MapUpdateCommandUI(ID_WEB_ERASE_ALL, [this](CCmdUI* ui) { ui->Enable(IsControlEnabled()); });
    MapCommand(ID_WEB_REFRESH, [this](UINT) { OnWebRefresh(); });
    MapUpdateCommandUI(ID_WEB_REFRESH, [this](CCmdUI* ui) {
        ui->Enable(IsControlEnabled() && m_pOwnerCtrl->IsFullScreen());
    });
    for (const int slot : {0, 1}) {
        const UINT id = slot == 0 ? ID_WEB_COLOR1 : ID_WEB_COLOR2;
        MapCommand(id, [this, slot, id](UINT) { OnPenColor(GetWebPen(), HtmlBar(), id, slot); });
        MapUpdateCommandUI(id, [this, slot, id](CCmdUI* ui) {
            if (!IsControlEnabled()) {
                ui->Enable(FALSE);
                return;
            }
            OnUpdatePenColor(ui, GetWebPen(), HtmlBar(), id, slot);
        });
    }
    MapCommand(ID_WEB_WIDTH, [](UINT) {});
    MapUpdateCommandUI(ID_WEB_WIDTH, [this](CCmdUI* ui) {
        if (!IsControlEnabled()) {
            ui->Enable(FALSE);
            return;
        }
        OnUpdatePenWidth(ui, GetWebPen(), HtmlBar(), ID_WEB_WIDTH);
    });
    // This flips the same flag as the pen panel's recognition button, so a change made in either
    // place shows in both.
    MapCommand(ID_WEB_RECOGNIZE, [this](UINT) {
        if (m_pOwnerCtrl)
            m_pOwnerCtrl->m_bRecognize = !m_pOwnerCtrl->m_bRecognize;
    });
    MapUpdateCommandUI(ID_WEB_RECOGNIZE, [this](CCmdUI* ui) {
        if (!IsControlEnabled()) {
            ui->Enable(FALSE);
            return;
        }
        OnUpdateRecognition(ui);
    });
}

void CIkoMain::SelectWebTool(WORD tool) {
    if (!m_pOwnerCtrl)
        return;
    m_pOwnerCtrl->m_nWebPenTool = tool;
    RaiseInkWnd(FALSE);
    ReactivateControl();
}

// Does nothing while no ink window exists. Callers pass TRUE after removing strokes, so the
// overlay is refreshed before it is raised, and FALSE when only the tool changed.
void CIkoMain::RaiseInkWnd(BOOL refresh) {
    CHtmlInkWnd* overlay = m_pOwnerCtrl ? m_pOwnerCtrl->m_pInkWnd.data() : nullptr;
    if (!overlay)
        return;
    if (refresh)
        overlay->Refresh();
    overlay->raise();
}

// Once all ink is gone the eraser has nothing to work on, so it gives way to the pencil; the mouse
// and pencil stay selected.
void CIkoMain::LeaveWebEraser() {
    if (m_pOwnerCtrl && m_pOwnerCtrl->m_nWebPenTool == kEraser)
        m_pOwnerCtrl->m_nWebPenTool = kPencil;
}

// The strokes must be removed before RaiseInkWnd refreshes the overlay, or it would refresh with
// the old ink still in the list.
void CIkoMain::OnWebEraseAll() {
    if (CPageSet* pageSet = GetActivePageSet())
        pageSet->GetInkStrokes()->RemoveAll();
    RaiseInkWnd(TRUE);
    ReactivateControl();
    SendMenuCommand(ID_WEB_ERASE_ALL);
    LeaveWebEraser();
}

// The peer hears of the refresh first, so that both pages reload together.
void CIkoMain::OnWebRefresh() {
    SendMenuCommand(ID_WEB_REFRESH);
    if (CPageSet* pageSet = GetActivePageSet())
        pageSet->GetInkStrokes()->RemoveAll();
    if (m_pHtmlView)
        m_pHtmlView->RefreshPage();
    // This comes after the strokes are removed and the page reload is requested, so the overlay is
    // refreshed with an empty list and ends up on top.
    RaiseInkWnd(TRUE);
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->Activate();
    LeaveWebEraser();
}
