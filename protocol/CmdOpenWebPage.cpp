#include "protocol/CmdOpenWebPage.h"

#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

#include <QtGlobal>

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

int CCmdOpenWebPage::Execute(CVornaZxCtrl*) {
    qWarning("VornaZx: the peer opened a web page; web pages cannot be shown yet");
    return 1;
}
