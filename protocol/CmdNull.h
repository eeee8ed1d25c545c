// CCmdNull (0x000): the empty command. Nothing of this system sends it; received, it does
// nothing.
#pragma once

#include "protocol/CommandTypes.h"
#include "protocol/PeerCommand.h"

class CCmdNull : public CPeerCommand {
public:
    CCmdNull() { m_nType = cmdNull; }
    int Execute(CVornaZxCtrl*) override { return 1; }
};
