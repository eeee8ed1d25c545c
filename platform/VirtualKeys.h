// The virtual key codes of the keys the control keeps for itself; the peer's key command
// carries them.
#pragma once

#include "platform/Types.h"

enum VirtualKey : UINT {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46,
};
