#include "protocol/CmdCloseDocument.h"

#include "control/VornaZxCtrl.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

CCmdCloseDocument::CCmdCloseDocument(int index) : m_nIndex(index) {
    m_nType = cmdCloseDocument;
}

void CCmdCloseDocument::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nIndex;
}

void CCmdCloseDocument::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nIndex;
}

int CCmdCloseDocument::Execute(CVornaZxCtrl* ctrl) {
    ctrl->CloseCurrentFrame();
    return 1;
}
