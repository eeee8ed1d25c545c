// Conversions between UTF-16 text and code page 936 (GBK) for the RTF writer and reader, the
// Word import and the narrow texts the control exchanges. They return owned strings, so a
// result stays valid across later calls.
#pragma once

#include "platform/String.h"

#include <string>

// The text in code page 936; characters without a form there become '?'.
std::string WideToGbk(const CString& text);
// A zero-terminated code page 936 text as UTF-16 (precomposed characters); null gives "".
CString GbkToWide(const char* text);
// One double-byte character (lead byte high, trail byte low) as one UTF-16 unit; 0 when it
// does not convert to exactly one unit.
WORD GbkCodeToWide(WORD code);
// The code page 936 form of one character as first byte x 256 + second byte; a one-byte form
// gives that byte x 256, a character without a form '?' x 256, and 0 gives 0.
WORD WideToGbkCode(WORD ch);
