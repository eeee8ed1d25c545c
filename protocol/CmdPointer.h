// CCmdPointer (0x306): where the sender's pointer and view are. A receiver that follows (full
// sync, or the sender asked for it in the receiver's mode) scrolls to the same relative place
// and moves its cursor there; otherwise it marks the pointer with a small red circle on the
// page window until the next repaint.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdPointer : public CPeerCommand {
public:
    CCmdPointer() : CCmdPointer(0, 0, 0, 0, 0, 0, 0, 0, 0, 0) {}
    CCmdPointer(int clientX, int clientY, int docX, int docY, int scrollX, int scrollY,
                int docWidth, int docHeight, int followInInputSync, int followInAsync);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nClientX; // page-window client pixels
    int m_nClientY;
    int m_nDocX; // document twips
    int m_nDocY;
    int m_nScrollX; // document pixels
    int m_nScrollY;
    int m_nDocWidth; // pixels
    int m_nDocHeight;
    int m_bFollowInInputSync;
    int m_bFollowInAsync;

private:
    void Follow(CVornaZxCtrl* ctrl);
    void Mark(CVornaZxCtrl* ctrl);
};
