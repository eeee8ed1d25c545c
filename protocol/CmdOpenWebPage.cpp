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

// A page already open here is shown, not opened twice: a link that asks for a new window opens
// one on both sides, as the sender's click reaches this side's page too, and the sender's open
// command for that window runs here only after this side's own page has loaded (commands wait
// while a page loads). An address other than http or https is refused by OpenWebPage: the
// peer may not make this side's browser open local files or run scripts, nor reach this
// machine or its local network.
int CCmdOpenWebPage::Execute(CVornaZxCtrl* ctrl) {
    if (!ctrl->ShowOpenWebPage(m_strAddress))
        ctrl->OpenWebPage(m_strAddress, TRUE);
    return 1;
}
