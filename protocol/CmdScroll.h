// The scroll commands of the board view, which the receiver follows only in full sync:
// CCmdVScroll (0x303, the wheel's absolute vertical position in scroll units) and, with one
// layout, CCmdVScrollRatio (0x304) and CCmdHScrollRatio (0x305): a scroll bar's position with
// the sender's total size, which the receiver scales to its own range.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdVScroll : public CPeerCommand {
public:
    CCmdVScroll() : CCmdVScroll(0) {}
    explicit CCmdVScroll(int position);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nPosition;
};

class CCmdScrollRatio : public CPeerCommand {
public:
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nPosition;
    int m_nTotalWidth;
    int m_nTotalHeight;

protected:
    CCmdScrollRatio(WORD type, int position, int width, int height);
};

class CCmdVScrollRatio : public CCmdScrollRatio {
public:
    CCmdVScrollRatio() : CCmdVScrollRatio(0, 0, 0) {}
    CCmdVScrollRatio(int position, int width, int height);
};

class CCmdHScrollRatio : public CCmdScrollRatio {
public:
    CCmdHScrollRatio() : CCmdHScrollRatio(0, 0, 0) {}
    CCmdHScrollRatio(int position, int width, int height);
};
