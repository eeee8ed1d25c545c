// The control's string table: for each command id a status prompt and a tooltip separated by a
// line break. There is no status bar, so only the tooltip is ever shown.
#pragma once

#include "platform/String.h"

// The whole entry ("prompt\ntooltip"); empty for an id without a string.
CString LoadStringResource(UINT id);
// The part after the line break; empty for an id without a string.
CString LoadTooltip(UINT id);
