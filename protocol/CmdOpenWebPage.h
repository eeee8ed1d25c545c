// CCmdOpenWebPage (0x602): a web page the sender opened, by its address. The receiver opens
// the same address as a new page once this system shows web pages; until then it refuses
// nothing and opens nothing.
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
