// CCmdOpenWebPage (0x602): a web page the sender opened, by its address. The receiver opens
// the same address as a new web page and waits until it has loaded, or shows its page of that
// address when it has one; an address other than http or https opens nothing.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdOpenWebPage : public CPeerCommand {
public:
    CCmdOpenWebPage();
    explicit CCmdOpenWebPage(const CString& address);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    CString m_strAddress;
};
