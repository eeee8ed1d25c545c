// CCmdTextColor (0x109): the colour of the text frames in the sender's selection. The sender
// turns a colour of 0 into 0xFFFFFF before it builds the command.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdTextColor : public CPeerCommand {
public:
    CCmdTextColor() : CCmdTextColor(0) {}
    explicit CCmdTextColor(COLORREF color);
    // Refuses a value that is not an RGB colour.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    COLORREF m_crColor;
};
