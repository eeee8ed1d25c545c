// The web-page commands: the holder's pointer over the web page's ink overlay
// (CCmdWebMouseMove 0x310), a click passed through the overlay to the page (CCmdWebClick
// 0x311), the page's vertical scroll position (CCmdWebScroll 0x312), and the load report of
// the side without the operating right (CCmdWebLoaded 0x320): the size its page body settled
// on, which ends the holder's wait for the peer's load.
#pragma once

#include "protocol/CmdPoint.h"
#include "protocol/PeerCommand.h"

class CCmdWebMouseMove : public CPeerCommand {
public:
    // The cursor kinds: the arrow over the page, the pen and the eraser.
    static constexpr DWORD kPointer = 0;
    static constexpr DWORD kPen = 0xB000001;
    static constexpr DWORD kEraser = 0xC000001;

    CCmdWebMouseMove() : CCmdWebMouseMove(kPointer, 0, 0, 0) {}
    CCmdWebMouseMove(DWORD kind, DWORD keyFlags, int x, int y);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    DWORD m_nKind;
    DWORD m_nKeyFlags;
    int m_nX;
    int m_nY;
};

// The point is in the overlay's client pixels.
class CCmdWebClick : public CCmdPoint {
public:
    CCmdWebClick() : CCmdWebClick(0, 0) {}
    CCmdWebClick(int x, int y);
    int Execute(CVornaZxCtrl* ctrl) override;
};

class CCmdWebScroll : public CPeerCommand {
public:
    CCmdWebScroll() : CCmdWebScroll(0) {}
    explicit CCmdWebScroll(int y);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nY;
};

// The width and height travel as the point's x and y.
class CCmdWebLoaded : public CCmdPoint {
public:
    CCmdWebLoaded() : CCmdWebLoaded(0, 0) {}
    CCmdWebLoaded(int width, int height);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    int Execute(CVornaZxCtrl* ctrl) override;
};
