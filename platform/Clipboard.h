// Registered clipboard formats: a name gets a number from 0xC000 up, the same number for the
// same name for the life of the process. On the desktop's clipboard a registered format
// travels as a MIME type of its own ("Rich Text Format" as text/rtf).
#pragma once

#include "platform/String.h"

#include <QString>

UINT RegisterClipboardFormat(const CString& name);
// The MIME type of a registered format; empty for a number that was never registered.
QString ClipboardMimeType(UINT format);
