// The addresses a peer may make this side's browser open: http and https only. Anything else
// (local files, scripts, inline data, other schemes) would let the peer reach this machine's
// files or run code in a page's context.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

// TRUE for a well-formed absolute http or https address with a host.
BOOL IsPeerWebAddress(const CString& address);
