// Fresh GUID texts: 36 characters, lower-case hex, no braces.
#pragma once

#include "platform/String.h"

CString NewGuidText();
