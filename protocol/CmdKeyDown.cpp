#include "protocol/CmdKeyDown.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

CCmdKeyDown::CCmdKeyDown(int key, int control, int shift)
    : m_nKey(key), m_bControl(control), m_bShift(shift) {
    m_nType = cmdKeyDown;
}

void CCmdKeyDown::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nKey >> m_bControl >> m_bShift;
}

void CCmdKeyDown::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nKey << m_bControl << m_bShift;
}

int CCmdKeyDown::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->OnKey(static_cast<UINT>(m_nKey), m_bControl != 0, m_bShift != 0);
    return 1;
}
