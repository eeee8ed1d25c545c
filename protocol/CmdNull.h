// CCmdNull (0x000): the empty command. Nothing of this system sends it; received, it does
// nothing.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdNull : public CPeerCommand {
public:
    CCmdNull() { m_nType = 0x000; }
    int Execute(CVornaZxCtrl*) override { return 1; }
};
