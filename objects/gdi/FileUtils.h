// GUID names, temporary files and the picture file-name test.
#pragma once

#include "platform/String.h"

// A fresh GUID text: 36 characters, lower-case hex, no braces.
CString NewGuidName();
// The private temporary folder of this user, ending with '/'.
CString GetTempFolder();
// The name part of a path: what follows its last '/' or '\\' (the whole path without one).
CString FileNameOf(const CString& path);
// The name cut to at most maxBytes bytes of UTF-8 (a file system's name limit counts
// those): the end of the name goes first, its extension (from the last '.', up to 16
// characters) stays. A name within the limit is returned as it is.
CString BoundedFileName(const CString& name, int maxBytes);
// TRUE when the file's status can be read.
BOOL FileExists(const CString& path);
// The file's size in bytes, 0 when it cannot be read.
ULONGLONG FileSizeOf(const CString& path);
// FALSE when the file does not exist; otherwise makes it writable and deletes it, returning
// whether the delete succeeded.
BOOL DeleteFileForce(const CString& path);
// TRUE when path names an existing file directly inside the private temporary folder. Paths
// read from outside data (clipboard forms, received records) are used only when this holds,
// so such data cannot make us read, show or send any other local file.
BOOL IsPrivateTempFile(const CString& path);
// A new path in the temporary folder named by a fresh GUID, without and with ".tmp". (They
// return the path instead of writing into a caller's buffer of unknown size.)
CString MakeTempPath();
CString MakeTempFileName();
// Whether the extension (from the last '.') is one of the picture types the control opens:
// .BMP .GIF .JPG .TGA .PCX .PNG .TIF .ICO .EMF .WMF .DIB, compared without case.
BOOL IsImageFileName(const CString& name);
BOOL IsImageFile(const CString& name);
