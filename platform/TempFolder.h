// The private temporary folder of this user: $TMPDIR (or /tmp) plus "vornazx-<uid>", mode 0700,
// created on first use. Every temporary file of the control lives inside it.
#pragma once

#include "platform/String.h"

// The folder's path without a trailing separator. A folder of that name that is not ours
// (a symbolic link, another owner, open permissions) is never used: a fresh uniquely named
// private folder takes its place. Throws CFileException when no folder can be made.
CString PrivateTempFolder();

// Forgets the cached folder so the next call looks again (tests change TMPDIR).
void ResetPrivateTempFolderForTests();
