// A C stream on a file opened for writing in text mode, as the exporters expect of their
// output: every line feed written reaches the file as CR LF. Writing and closing report
// failures as every C stream does (ferror, and the result of fclose), so a caller can tell a
// complete file from a cut-off one.
#pragma once

#include "platform/String.h"

#include <cstdio>
#include <string>

// Creates (or truncates) the file; null when it cannot be opened. Close it with fclose.
std::FILE* OpenTextFileForWriting(const CString& path);
// The same stream writing into *out (which must outlive it), for text that goes to the
// clipboard instead of a file.
std::FILE* OpenTextBufferForWriting(std::string* out);
