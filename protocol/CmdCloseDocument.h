// CCmdCloseDocument (0x610): the sender closed its current page. The receiver closes its own
// current page; the sender's page-switch command that follows shows the new current one.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdCloseDocument : public CPeerCommand {
public:
    CCmdCloseDocument() : CCmdCloseDocument(0) {}
    explicit CCmdCloseDocument(int index);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Nothing at all (the page is not even hidden) when it is the receiver's only page.
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nIndex; // the closed page's index on the sender; not used by the receiver
};
