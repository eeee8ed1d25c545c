#include "protocol/CmdOpenWebPage.h"

#include "control/VornaZxCtrl.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

CCmdOpenWebPage::CCmdOpenWebPage() {
    m_nType = cmdOpenWebPage;
}

CCmdOpenWebPage::CCmdOpenWebPage(const CString& address) : m_strAddress(address) {
    m_nType = cmdOpenWebPage;
}

void CCmdOpenWebPage::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_strAddress;
}

void CCmdOpenWebPage::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strAddress;
}

// An address other than http or https is refused there: the peer may not make this side's
// browser open local files or run scripts.
int CCmdOpenWebPage::Execute(CVornaZxCtrl* ctrl) {
    ctrl->OpenWebPage(m_strAddress);
    return 1;
}
