// CCmdFullScreenOn (0x710) and CCmdFullScreenOff (0x711): switch the shared full-screen
// display on the peer. No payload.
#pragma once

#include "protocol/CommandTypes.h"
#include "protocol/PeerCommand.h"

class CCmdFullScreenOn : public CPeerCommand {
public:
    CCmdFullScreenOn() { m_nType = cmdFullScreenOn; }
    int Execute(CVornaZxCtrl* ctrl) override;
};

class CCmdFullScreenOff : public CPeerCommand {
public:
    CCmdFullScreenOff() { m_nType = cmdFullScreenOff; }
    int Execute(CVornaZxCtrl* ctrl) override;
};
