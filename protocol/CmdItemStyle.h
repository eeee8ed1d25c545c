// The line and fill of the selected items: CCmdLineColor (0x210) and CCmdFillStyle (0x211).
// The receiver makes them its frame's current line colour or fill and applies them to its
// selection as the frame's own commands do.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdLineColor : public CPeerCommand {
public:
    CCmdLineColor() : CCmdLineColor(0) {}
    explicit CCmdLineColor(COLORREF color);
    // A colour above RGB refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    COLORREF m_crColor;
};

class CCmdFillStyle : public CPeerCommand {
public:
    CCmdFillStyle() : CCmdFillStyle(1000, 0) {}
    CCmdFillStyle(WORD fillCode, COLORREF color);
    // Fill codes other than the hatches 0 to 5, 1000 (none) and 1001 (solid), or a colour
    // above RGB, refuse the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    WORD m_nFillCode;
    COLORREF m_crColor;
};
