// CRtfReader: reads Rich Text Format from a file or from a block of bytes and feeds the import
// sink. It is a single pass over the input with a fixed vocabulary of control words (the rest
// is ignored, the text behind it read as text), one look-back mechanism (input positions it
// returns to for tables and footnotes), and narrow text converted by the character set of the
// current font. Pictures, shapes, tables and footnotes have destination readers of their own
// (RtfReaderPictures.cpp, RtfReaderTables.cpp, RtfReaderFootnotes.cpp).
//
// The input is hostile: every read stops at the end of the bytes, groups nest at most
// kMaxGroupDepth deep, control words and parameters have bounded lengths, \bin data is skipped
// by its length, and the tables, footnotes and pictures it collects have fixed limits.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CRtfReader {
public:
    static constexpr int kMaxGroupDepth = 2048;
    static constexpr int kMaxWordLetters = 254;
    static constexpr int kMaxParameterDigits = 256;
    static constexpr int kMaxTableRows = 100;
    static constexpr int kMaxTableCells = 100;
    static constexpr int kMaxBoundaries = 99;
    static constexpr int kMaxFootnotes = 100;

    CRtfReader();
    ~CRtfReader();
    CRtfReader(const CRtfReader&) = delete;
    CRtfReader& operator=(const CRtfReader&) = delete;

    // The whole file (at most kMaxDocumentFileBytes, ContentLimits.h): a page setup of 12240 x
    // 15840 twips with margins of 1800 left and right and 1440 top and bottom goes to the sink
    // first, the file's own follows. The footnotes are appended after the body. FALSE when the file
    // cannot be read or the parse fails.
    BOOL ReadFile(const CString& path);
    // Exactly size bytes; no page setup.
    BOOL ReadMemory(const BYTE* data, size_t size);

    // Token kinds of ReadToken.
    enum Token {
        tokenEnd = -1,
        tokenOpen = 1,
        tokenClose = 2,
        tokenWord = 3,
        tokenChar = 4,
        tokenHex = 5
    };

private:
    // The text's size until the document sets one, in twentieths of a point.
    static constexpr int kDefaultSize = 210;

    // The value of one hexadecimal digit, -1 for any other byte.
    static int HexDigit(int c);

    struct FontDef {
        int number = 0;
        int charset = 0;
        CString face;
    };
    // The part of the reader's state that groups save and restore.
    struct EscapeState {
        bool hexPending = false;
        // \uc: the fallback characters after a \u character; -1 when not set (one).
        int ucCount = -1;
        int skip = 0;
    };
    struct TableCell {
        BYTE alignment = 4;
        BYTE verticalAlignment = 32;
        BYTE verticalMerge = 0;
        int left = 0;
    };
    struct TableRow {
        TableCell cells[kMaxTableCells];
        int cellCount = 0;
    };
    // What the pre-scan learns of a table before its body is read.
    struct TableLayout {
        int rowCount = 0;
        int currentRow = 0;
        int currentCell = 0;
        std::vector<TableRow> rows = std::vector<TableRow>(kMaxTableRows);
        std::vector<int> boundaries; // sorted, distinct
        bool tooManyBoundaries = false;
        // The last row's last cell has been read: the rest up to the end is text.
        bool finished = false;
        size_t end = 0;
    };
    struct Footnote {
        size_t start = 0;
        size_t end = 0;
        int size = 180;
    };
    // The formats that \dbch text takes from the associated words (\af, \afs, \ab, \ai):
    // its East-Asian face (a font index), size in half points, bold and italic; -1 where the
    // text's own format applies.
    struct EastAsianFormat {
        int font = -1;
        int size = -1;
        int bold = -1;
        int italic = -1;
        bool IsSet() const { return font >= 0 || size >= 0 || bold >= 0 || italic >= 0; }
    };
    // A control word as read: letters, parameter.
    struct Word {
        std::string name;
        int parameter = 0;
        bool hasParameter = false;
    };

    // ---- Input (RtfReader.cpp) ----
    int ReadByte();
    int ReadChar();
    void UngetChar();
    size_t Tell() const { return m_pos; }
    void Seek(size_t position) { m_pos = std::min(position, m_size); }
    bool AtEnd() const { return m_pos >= m_size; }

    // ---- Main loop, control words, output (RtfReader.cpp) ----
    BOOL Parse();
    // One step of the main loop for the character c; FALSE ends the parse.
    BOOL Step(int c);
    BOOL ParseControl();
    BOOL ReadControlWord(Word* word);
    int ReadToken(Word* word, bool skipSpaces);
    BOOL DispatchKeyword(const Word& word);
    BOOL DispatchFormat(const Word& word, bool* handled);
    BOOL DispatchDestination(const Word& word, bool* handled);
    BOOL PushGroup();
    void PopGroup();
    // Skips to the end of the current group; the closing brace is left for the caller unless
    // consume is set. FALSE at the end of input.
    BOOL SkipGroup(bool consume);
    // Skips \bin data: the given count of raw bytes.
    void SkipBinary(int count);
    void ResetCharacterState();
    void EndParagraph();
    void PushCharacterState();
    // Text is gathered into a run while only characters follow each other, and goes to the
    // sink as one piece at the next control word that is not a character, brace or paragraph.
    BOOL OutputChar(int byte);
    void OutputString(const CString& text);
    void OutputUnicode(int parameter);
    // A footnote's number, at once with the formats in effect.
    void OutputReference(const CString& text);
    // rawFace: the text is shown in the font's own face even when that is Wingdings (named
    // characters and \u); otherwise Wingdings text is shown in the default face.
    void AppendText(const std::u16string& text, bool rawFace);
    void FlushText();
    void AddEastAsianText(const CString& face, const std::u16string& text);
    // The current font, font 0 when none is current (its face then goes to the sink), the
    // document's default when there is no font table.
    const FontDef* CurrentFont();
    // The index in the font table of font number, -1 when there is none.
    int FindFontIndex(int number) const;

    // ---- Font and colour tables (RtfReaderTables.cpp) ----
    BOOL ReadFontTableGroup();
    BOOL ReadFontDefinition(bool braced);
    BOOL ReadColorTable();

    // ---- Pictures and shapes (RtfReaderPictures.cpp) ----
    BOOL ReadPictureProps(bool floating, int width, int height, int wrap, int x);
    // kind: 1 PNG, 2 JPEG, 3 WMF, 4 EMF. 1 when the picture went to the sink, 0 when it was
    // dropped (a kind not kept, damaged data), -1 at the end of the input.
    int SavePicture(int kind, bool floating, int width, int height, int wrap, int x);
    BOOL ReadPicture();
    BOOL ReadShape();

    // ---- Tables (RtfReaderTables.cpp) ----
    BOOL ReadTableRow();
    BOOL ReadTable();
    void SendRowMerges(int row);
    void SelectTableCell(int row, int cell);

    // ---- Footnotes (RtfReaderFootnotes.cpp) ----
    BOOL ReadFootnote();
    BOOL EmitFootnotes();
    BOOL EmitFootnote(int index);

    // Input: the bytes (a file is read whole first), the cursor.
    std::vector<BYTE> m_fileBytes;
    const BYTE* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;

    std::vector<EscapeState> m_groups;
    EscapeState m_escape;
    std::vector<FontDef> m_fonts;
    std::vector<COLORREF> m_colors;
    int m_nCurrentFont = -1; // index into m_fonts
    // Text with no font table: Times New Roman in the character set of \ansicpg.
    FontDef m_defaultFont;
    std::u16string m_pending;
    bool m_pendingRawFace = false;
    // \dbch came after the last \loch, \hich, \rtlch or \ltrch: the associated words describe
    // double-byte text.
    bool m_dbch = false;
    EastAsianFormat m_eastAsian;
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    COLORREF m_color = 0;
    bool m_formatChanged = false;
    int m_firstIndent = 0;
    int m_leftIndent = 0;
    int m_rightIndent = 0;
    int m_alignment = 0;
    int m_lowering = 0;
    std::unique_ptr<TableLayout> m_pTable;
    int m_ignoreRowDefs = 0;
    // A table pre-scan that ran to the end of the input: later ones would too, so the rest
    // of the input is read as text instead of being scanned again for every row.
    bool m_tableScanExhausted = false;
    // The end of the last table the pre-scan refused: its further row definitions are text too.
    size_t m_rejectedTableEnd = 0;
    // While a table body is read: the cell boundary words and row ends belong to it.
    bool m_inTableBody = false;
    std::vector<Footnote> m_footnotes;
    bool m_emittingFootnote = false;
    BYTE m_leadByte = 0;
    bool m_expectLead = true;
    bool m_fileMode = false;
};
