#include "protocol/CmdMenuCommand.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/PageWnd.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

#include <utility>

namespace {

enum MenuId : UINT {
    idEraseAllInk = 33023,
    idRefreshWebPage = 33024,
    idIndentMore = 34080,
    idIndentLess = 34081,
    idFirstLineMore = 34082,
    idFirstLineLess = 34083,
    idParagraphMore = 34084,
    idParagraphLess = 34085,
    idLeftMore = 34086,
    idLeftLess = 34087,
    idRightMore = 34088,
    idRightLess = 34089,
    idNewPage = 35000,
    idDelete = 35030,
    idSelectAll = 35031,
    idBringForward = 51006,
    idSendBackward = 51007,
    idBringToFront = 51008,
    idSendToBack = 51009,
    idAlignLeft = 51010,
    idAlignRight = 51011,
    idAlignTop = 51012,
    idAlignBottom = 51013,
    idSwitchFirst = 52000,
    idSwitchLast = 52999,
    idCut = 57635,
    idUndo = 57643,
    idRedo = 57644,
};

// The ids this system sends as menu commands, as inclusive ranges.
constexpr std::pair<UINT, UINT> kSentIds[] = {
    {33023, 33024}, {34080, 34089}, {35000, 35000}, {35030, 35031}, {51004, 51015},
    {51020, 51023}, {51026, 51026}, {51062, 51075}, {51081, 51098}, {51100, 51102},
    {52000, 52999}, {57635, 57635}, {57643, 57644},
};

} // namespace

CCmdMenuCommand::CCmdMenuCommand(UINT id) : m_nId(id) {
    m_nType = cmdMenuCommand;
}

BOOL CCmdMenuCommand::IsSentId(UINT id) {
    for (const auto& [first, last] : kSentIds) {
        if (id >= first && id <= last)
            return TRUE;
    }
    return FALSE;
}

void CCmdMenuCommand::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    UINT id = 0;
    ar >> id;
    if (!IsSentId(id))
        AfxThrowArchiveException(CArchiveException::badClass);
    m_nId = id;
}

void CCmdMenuCommand::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nId;
}

int CCmdMenuCommand::Execute(CVornaZxCtrl* ctrl) {
    if (!ctrl->GetActiveFrame())
        return 1;
    if (m_nId >= idSwitchFirst && m_nId <= idSwitchLast) {
        ctrl->OnSwitchDocument(m_nId);
        return 1;
    }
    if (ExecuteOnPage(ctrl))
        return 1;
    // The frame's handler runs as if the user had chosen the command, whatever this side's
    // enabled state; its own attempt to send the id again is dropped here.
    ctrl->RouteToFrame(m_nId);
    return 1;
}

BOOL CCmdMenuCommand::ExecuteOnPage(CVornaZxCtrl* ctrl) {
    if (m_nId == idEraseAllInk || m_nId == idRefreshWebPage) {
        // Both clear the ink of any kind of page. The refresh also reloads a web page as the
        // sender's does; once it has settled, the load report ends the sender's wait.
        if (CPageSet* pageSet = ctrl->GetActivePageSet())
            pageSet->GetInkStrokes()->RemoveAll();
        if (CHtmlViewExt* view = m_nId == idRefreshWebPage ? ctrl->GetActiveHtmlView() : nullptr)
            view->RefreshPage();
        if (CPageWnd* wnd = ctrl->GetActivePageWnd())
            wnd->Refresh();
        if (m_nId == idEraseAllInk)
            ctrl->ReactivateFrame();
        else
            ctrl->Activate();
        return TRUE;
    }
    if (m_nId == idNewPage) {
        ctrl->NewBoard();
        return TRUE;
    }
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    if (!pageSet)
        return FALSE;
    switch (m_nId) {
    case idIndentMore:
    case idIndentLess:
        pageSet->StepIndent(m_nId == idIndentMore);
        return TRUE;
    case idFirstLineMore:
    case idFirstLineLess:
        pageSet->StepFirstLineIndent(m_nId == idFirstLineMore);
        return TRUE;
    case idParagraphMore:
    case idParagraphLess:
        pageSet->StepParagraphIndent(m_nId == idParagraphMore);
        return TRUE;
    case idLeftMore:
    case idLeftLess:
        pageSet->StepLeftIndent(m_nId == idLeftMore);
        return TRUE;
    case idRightMore:
    case idRightLess:
        pageSet->StepRightIndent(m_nId == idRightMore);
        return TRUE;
    case idDelete:
        pageSet->Delete();
        return TRUE;
    case idSelectAll:
        pageSet->SelectAll();
        if (CPageWnd* wnd = ctrl->GetActivePageWnd())
            wnd->Refresh();
        return TRUE;
    case idBringForward:
        pageSet->BringForward();
        return TRUE;
    case idSendBackward:
        pageSet->SendBackward();
        return TRUE;
    case idBringToFront:
        pageSet->BringToFront();
        return TRUE;
    case idSendToBack:
        pageSet->SendToBack();
        return TRUE;
    case idAlignLeft:
        pageSet->AlignLeft();
        return TRUE;
    case idAlignRight:
        pageSet->AlignRight();
        return TRUE;
    case idAlignTop:
        pageSet->AlignTop();
        return TRUE;
    case idAlignBottom:
        pageSet->AlignBottom();
        return TRUE;
    case idCut:
        pageSet->ReplayCut();
        return TRUE;
    case idUndo:
        pageSet->Undo();
        return TRUE;
    case idRedo:
        pageSet->Redo();
        return TRUE;
    default:
        return FALSE;
    }
}
