// Text files. Writing: a C stream on a file opened for writing in text mode, as the exporters
// expect of their output: every line feed written reaches the file as CR LF. Writing and
// closing report failures as every C stream does (ferror, and the result of fclose), so a
// caller can tell a complete file from a cut-off one. Reading: how the bytes of a text file are
// decoded.
#pragma once

#include "platform/String.h"

#include <cstddef>
#include <cstdio>
#include <string>

// Creates (or truncates) the file; null when it cannot be opened. Close it with fclose.
std::FILE* OpenTextFileForWriting(const CString& path);
// The same stream writing into *out (which must outlive it), for text that goes to the
// clipboard instead of a file.
std::FILE* OpenTextBufferForWriting(std::string* out);

// The text of bytes that are UTF-8: behind the UTF-8 byte-order mark, or valid UTF-8
// throughout. FALSE for any other bytes, which the caller reads in its own code page.
BOOL DecodeUtf8Text(const BYTE* bytes, size_t size, std::u16string* text);
