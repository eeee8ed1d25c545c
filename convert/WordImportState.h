// CWordImport: the state of one Word import, fed with the Word parser's records in document
// order, and the calls it makes of the import sink: page setup, paragraphs with their formats
// and list labels, runs, characters, fields, footnote references, pictures, and tables through
// the parser's cell marks.
#pragma once

#include "convert/WordRecords.h"

#include <array>
#include <string>
#include <vector>

class CWordImport {
public:
    // Field nesting kept, list records and recorded drawn-object pictures; what does not fit
    // is refused (a deeper field is not collected, a further list gets no number, a further
    // picture is not recorded).
    static constexpr int kMaxFieldDepth = 8;
    static constexpr int kFieldBufferLength = 1024;
    static constexpr int kMaxLists = 128;
    static constexpr int kListLevels = 32;
    static constexpr int kMaxRecordedPictures = 321;

    explicit CWordImport(const WordDocumentInfo& info);

    void Section(const WordSection& section);
    void Paragraph(const WordParagraph& paragraph);
    void ParagraphEnd(DWORD cp);
    void Run(const WordRun& run);
    // The exact colour of the run last read.
    void RunColour(const WordRunColour& colour);
    void Character(const WordChar& ch);
    void Special(const WordSpecial& special);
    // Sends the characters gathered since the last record of another kind as one text (the
    // run's faces and format cannot change in between).
    void FlushText();

private:
    bool InTextArea() const;
    bool InMainText() const;
    // Sets the current run's font in the colour given.
    void SetRunFont(COLORREF colour);

    // Tables (WordImport.cpp).
    void StartTable(const WordParagraph& p);
    void TableRow(const WordParagraph& p);
    void TableCell(const WordParagraph& p);
    // The table's columns: cell boundaries with gaps of 6 twips or less merged, each column
    // with the boundaries it gathered.
    std::vector<std::vector<int>> TableColumns() const;

    // Lists (WordImportLists.cpp).
    void ListLabel(const WordParagraph& p);

    // Fields (WordImportFields.cpp).
    void CollectFieldText(WORD ch);
    void HandleFieldCode(int depth);

    // Pictures (WordImportPictures.cpp): a file in the private temporary folder, or empty when
    // there is none to make (a kind not kept, damaged data, a metafile already placed as a
    // drawn object).
    CString WritePicture(const WordPicture& picture, bool record);
    bool IsRecorded(const std::array<BYTE, 16>& uid) const;
    void Record(const std::array<BYTE, 16>& uid);

    WordDocumentInfo m_info;
    DWORD m_cp = 0;
    bool m_bFirstSection = true;
    CString m_strEastAsianFace;
    CString m_strLatinFace;
    int m_nFontSize = 210;
    WordRun m_run;
    // Characters not yet sent to the sink.
    std::u16string m_text;
    // Double-byte text of Word 95 documents.
    BYTE m_nLeadByte = 0;
    bool m_bExpectLead = true;
    // A cell mark the parser reported and the table has not used yet.
    bool m_bCellEnded = false;

    // Table state: the table's row count and cell boundaries as the parser gave them when it
    // began.
    bool m_bTableActive = false;
    bool m_bTableAccepted = false;
    bool m_bRowEndPending = false;
    int m_nRows = 0;
    int m_nRow = 0;
    int m_nCellsInRow = 0;
    int m_nCell = 0;
    std::vector<int> m_tableBounds;

    // Field state: per depth an instruction and a result, the one being filled.
    struct FieldBuffers {
        std::u16string instruction;
        std::u16string result;
        bool inResult = false;
    };
    std::array<FieldBuffers, kMaxFieldDepth + 1> m_fields;
    int m_nFieldDepth = 0;
    std::u16string* m_pFieldText = nullptr;

    // List state.
    struct ListRecord {
        DWORD id = 0;
        std::array<int, kListLevels> counters{};
    };
    std::vector<ListRecord> m_lists;
    DWORD m_nPrevListId = 0;
    int m_nPrevLevel = -1;
    bool m_bHasPrevList = false;

    int m_nFootnoteNumber = 0;
    bool m_bFootnotesReached = false;
    std::vector<std::array<BYTE, 16>> m_recorded;
};
