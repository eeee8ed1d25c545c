// Text helpers of the Word import: the labels of numbered list paragraphs and the keywords of
// field instructions.
#pragma once

#include "platform/String.h"

#include <string_view>

// The number n + 1 (at most 99 where tens are composed) in Word's number format: 1 upper Roman,
// 2 lower Roman, 3 upper letter, 4 lower letter, 11, 35 (LibreOffice's Chinese counting) and 39
// Chinese numerals, anything else decimal.
CString FormatListNumber(int format, int n);
// A level text split at its first level placeholder (a character below 9): the prefix before
// it, and as suffix the rest when that is at most one character, else ".".
void SplitListLevelText(const CString& text, CString* prefix, CString* suffix);
// The action of a field keyword (1 TIME, 3 HYPERLINK; other known keywords their own codes,
// which do nothing); 0 for any other token. Whole words, compared without case.
int LookupFieldToken(std::u16string_view token);
