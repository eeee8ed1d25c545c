// What the Word parser reports of a document, in document order, as the records the Word
// import reads. The parser (WordParser.h, over libwv) runs in a child process and writes them
// into a pipe; the import reads them as hostile bytes: every count, length and code is checked
// and a damaged record raises the archive exception.
#pragma once

#include "platform/Archive.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <array>
#include <vector>

enum WordRecordKind : BYTE {
    wordSection = 1,
    wordParagraph = 2,
    wordParagraphEnd = 3,
    wordRun = 4,
    wordChar = 5,
    wordSpecial = 6,
    wordRunColour = 7,
    wordEnd = 0xFF,
};

// The first record: whether the parser could open the document, its version (1 and 5 Word 6 and
// earlier, 6 Word 95, 7 Word 97 and later), and the lengths of the main text and the footnotes
// in characters.
struct WordDocumentInfo {
    enum Status : BYTE { opened = 0, encrypted = 1, unreadable = 2 };
    BYTE status = unreadable;
    int version = 0;
    DWORD textLength = 0;
    DWORD footnoteLength = 0;
};

struct WordSection {
    int width = 0;
    int height = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The list level a list paragraph is numbered by (Word 97 and later: its list's level; older
// documents: the paragraph's own auto-number description).
struct WordListLevel {
    BYTE present = 0;
    DWORD id = 0;
    int level = 0;
    int format = 0;
    int start = 0;
    CString text;
};

struct WordCell {
    BYTE vertMerge = 0;
    BYTE vertRestart = 0;
    BYTE vertAlign = 0;
};

struct WordParagraph {
    static constexpr int kMaxCells = 64;
    static constexpr int kMaxBounds = 4096;
    DWORD cp = 0;
    int justification = 0;
    int left = 0;
    int firstLine = 0;
    int right = 0;
    BYTE inTable = 0;
    // A cell mark was read since the last paragraph.
    BYTE cellEnded = 0;
    BYTE listParagraph = 0;
    WordListLevel list;
    // The table's row count and cell boundaries (of every row), sent with the table's
    // paragraphs; this row's cell left edges (one more than its cells) and cell descriptors.
    int tableRows = 0;
    std::vector<int> tableBounds;
    std::vector<int> cellLefts;
    std::vector<WordCell> cells;
};

struct WordRun {
    CString latinFace;
    CString eastAsianFace;
    int halfPoints = 0;
    BYTE bold = 0;
    BYTE italic = 0;
    int underline = 0;
    int color = 0; // Word's 16-colour index
};

// The exact colour (a COLORREF) of the run last sent, where the run gives one.
struct WordRunColour {
    DWORD color = 0;
};

// A picture's blip: kind (1 EMF, 2 WMF, 3 PICT, 4 JPEG, 5 PNG, 6 DIB), identity, data, and for
// metafiles whether the data are packed, their unpacked size, the bounds and the size in EMU.
struct WordPicture {
    static constexpr size_t kMaxBytes = size_t{64} << 20;
    BYTE kind = 0;
    std::array<BYTE, 16> uid{};
    std::vector<BYTE> data;
    BYTE compressed = 0;
    DWORD unpackedSize = 0;
    int boundsWidth = 0;
    int boundsHeight = 0;
    int emuWidth = 0;
    int emuHeight = 0;
};

// A special character: 1 an inline picture (its goal size and scales), 2 a footnote
// reference, 8 a drawn object (its anchor and wrap side), 19 to 21 field marks.
struct WordSpecial {
    WORD code = 0;
    DWORD cp = 0;
    BYTE hasPicture = 0;
    WordPicture picture;
    int goalWidth = 0;
    int goalHeight = 0;
    int scaleX = 0;
    int scaleY = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int wrapSide = 0;
};

struct WordChar {
    WORD code = 0;
    DWORD cp = 0;
};

struct WordParagraphEnd {
    DWORD cp = 0;
};

void StoreWordRecord(CArchive& ar, const WordDocumentInfo& info);
void StoreWordRecord(CArchive& ar, const WordSection& section);
void StoreWordRecord(CArchive& ar, const WordParagraph& paragraph);
void StoreWordRecord(CArchive& ar, const WordParagraphEnd& end);
void StoreWordRecord(CArchive& ar, const WordRun& run);
void StoreWordRecord(CArchive& ar, const WordRunColour& colour);
void StoreWordRecord(CArchive& ar, const WordChar& ch);
void StoreWordRecord(CArchive& ar, const WordSpecial& special);
void StoreWordEnd(CArchive& ar);

// Each loader reads the record's fields after its kind byte.
void LoadWordRecord(CArchive& ar, WordDocumentInfo* info);
void LoadWordRecord(CArchive& ar, WordSection* section);
void LoadWordRecord(CArchive& ar, WordParagraph* paragraph);
void LoadWordRecord(CArchive& ar, WordRun* run);
void LoadWordRecord(CArchive& ar, WordRunColour* colour);
void LoadWordRecord(CArchive& ar, WordChar* ch);
void LoadWordRecord(CArchive& ar, WordParagraphEnd* end);
void LoadWordRecord(CArchive& ar, WordSpecial* special);
