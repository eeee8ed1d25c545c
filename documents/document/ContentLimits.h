// The most that one open or paste may bring onto a board page, on the side that does it and on
// the peer that repeats it: what a page can show and store. Content beyond these is refused
// before any of it is read into the page, and the user is told.
#pragma once

#include "platform/String.h"

#include <cstddef>

// Characters of text: the layout covers 500 pages (CWordPageSet::kBoundPages), and an A4 page
// of Chinese text at the default 10.5 points holds about 2,000 characters.
inline constexpr int kMaxContentChars = 1'000'000;
// A text file: the most bytes kMaxContentChars characters take (UTF-8, with its mark).
inline constexpr size_t kMaxTextFileBytes = size_t{4} * kMaxContentChars + 3;
// A document or picture file, and the pasted forms other than plain text: a page keeps its
// pictures compressed (at most 1,280 pixels a side), so a file beyond this is not one whose
// content a page can hold.
inline constexpr size_t kMaxDocumentFileBytes = size_t{64} << 20;

// What an open that brings more text than kMaxContentChars says (%s: the file's name).
inline constexpr const char16_t* kTooMuchTextMessage =
    u"%s holds more text than a page can show (at most 1,000,000 characters), open failure.";
// What an open says whose text runs past the 500 pages the layout covers.
inline constexpr const char16_t* kLongerThanThePagesMessage =
    u"%s is longer than a page can show (at most 500 pages), open failure.";
// What a paste that brings more, or runs past the last page, says.
inline constexpr const char16_t* kTooMuchToPasteMessage =
    u"粘贴的内容超过一页能显示的文字（最多1,000,000个字符），没有粘贴。";

// The limit for a file by its name's last four characters: a text file's, or a document's.
inline size_t MaxOpenFileBytes(const CString& name) {
    CString ext = name.Right(4);
    ext.MakeUpper();
    return ext == u".TXT" ? kMaxTextFileBytes : kMaxDocumentFileBytes;
}
