#include "protocol/CmdTextColor.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "platform/Archive.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdTextColor::CCmdTextColor(COLORREF color) : m_crColor(color) {
    m_nType = cmdTextColor;
}

void CCmdTextColor::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    COLORREF color = 0;
    ar >> color;
    commandchecks::CheckColor(color);
    m_crColor = color;
}

void CCmdTextColor::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_crColor;
}

int CCmdTextColor::Execute(CVornaZxCtrl* ctrl) {
    CPageSet* pageSet = ctrl->GetBoardPageSet();
    if (!pageSet)
        return 1;
    pageSet->SetTextFrameColor(m_crColor);
    if (CPageWnd* wnd = ctrl->GetActivePageWnd())
        wnd->Refresh();
    return 1;
}
