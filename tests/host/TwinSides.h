// The two sides of the twin host, as the replay tests name them.
#pragma once

#include "host/TwinRelay.h"

using Side = CTwinRelay::Side;
inline constexpr Side kLeft = CTwinRelay::left;
inline constexpr Side kRight = CTwinRelay::right;
