// CCmdPoint: the base of the commands whose payload is one point: in document twips the ink
// point 0x404 and the double click 0x307, in the web overlay's pixels the web click 0x311, and
// as a width and height the web page's load report 0x320. A point beyond the page items'
// bound refuses the message.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdPoint : public CPeerCommand {
public:
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;

    int m_nX;
    int m_nY;

protected:
    CCmdPoint(WORD type, int x, int y);
};
