// Conversion between UTF-16 and code page 936 (simplified Chinese, GBK with the Windows
// additions), the narrow text of stored strings, RTF files and the messenger boundary.
#pragma once

#include "platform/String.h"

#include <string>

// Decodes code page 936 bytes. A byte sequence that forms no character decodes as U+FFFD;
// *lossless (when given) tells whether every byte decoded.
CString Cp936ToUtf16(const char* bytes, size_t size, bool* lossless = nullptr);
// Encodes text; a character without a code page 936 form becomes '?', as Windows substitutes
// its default character; *lossless (when given) tells whether every character converted.
std::string Utf16ToCp936(const CString& text, bool* lossless = nullptr);
