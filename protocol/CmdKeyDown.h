// CCmdKeyDown (0x301): an editing or navigation key (Backspace, Page Up and Down, End, Home,
// the arrows, Delete) with the Ctrl and Shift states, replayed on the receiver's board page.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdKeyDown : public CPeerCommand {
public:
    CCmdKeyDown() : CCmdKeyDown(0, 0, 0) {}
    CCmdKeyDown(int key, int control, int shift);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nKey;
    int m_bControl;
    int m_bShift;
};
