// CImportSink: the receiver that both document readers fill (the RTF reader and the Word
// import). A reader walks its input in document order and calls the sink for page setup,
// formats, text, hyperlinks, date fields, pictures, paragraph ends and tables; the sink turns
// them into text elements of the receiving block and into table and picture items of the board
// page. The state belongs to the one import under way, so an import started while another runs
// (nested, or reached again from inside a reader) is refused and changes nothing.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"
#include "richtext/elements/CharFormat.h"
#include "richtext/elements/ParaFormat.h"

#include <cstddef>
#include <memory>
#include <vector>

class CElementBlock;
class CIkoDoc;
class CTableItem;
class CTextBlock;
class CWordPageSet;

class CImportSink {
public:
    enum Mode : short { modeIdle = 0, modeFile = 1, modePaste = 3 };

    // The state of one import, set up for the document and target (the paste target, or the
    // page text of a file import) and taken down again when it ends, whatever the reader did
    // (a pending table is deleted). The entry points open one; only one can be open at a time,
    // so a second one is not open (IsOpen FALSE) and the sink's calls do nothing for it.
    class Session {
    public:
        Session(CIkoDoc* document, CTextBlock* target, Mode mode);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
        bool IsOpen() const { return m_bOpen; }

    private:
        bool m_bOpen;
        int m_before[4] = {};
    };

    // The file entry points fill the document's page text from its start; FALSE when the
    // reader failed or another import is under way.
    static BOOL ReadRtfFile(CIkoDoc* document, const CString& path);
    static BOOL ReadWordFile(CIkoDoc* document, const CString& path);
    // RTF bytes (exactly size of them) pasted at the target's caret (top-level; no target:
    // tables and pictures only). Afterwards the target's caret and anchor stand after what
    // was pasted. FALSE when the reader failed or another import is under way.
    static BOOL ReadRtfText(CIkoDoc* document, const BYTE* data, size_t size, CTextBlock* target);
    static BOOL IsBusy() { return s.mode != modeIdle; }
    // Text beyond kMaxContentChars characters (ContentLimits.h) is not taken: the import is
    // full, its reader stops and the entry point fails.
    static BOOL IsFull() { return s.full; }
    // Whether the last import that ended failed because its text was more than a page shows.
    static BOOL LastImportWasTooLarge() { return s_bLastTooLarge; }

    // Page setup in twips, in file imports of a board document only. A paper side outside 1 to
    // 22 inches or a margin outside 0 to 11 inches is ignored; margins that leave less than half
    // an inch of text between them go back to what they were before the import.
    static void SetPageSetup(int paperWidth, int paperHeight, int left, int right, int top,
                             int bottom);
    static void SetPaperWidth(int twips);
    static void SetPaperHeight(int twips);
    static void SetMarginLeft(int twips);
    static void SetMarginRight(int twips);
    static void SetMarginTop(int twips);
    static void SetMarginBottom(int twips);

    // The paragraph format for the next paragraph mark (alignment 1 left, 2 right, 3 centre,
    // 4 justify); the character format goes back to the default, keeping its size.
    static void SetParagraphFormat(int firstLine, int left, int right, int alignment);
    static void SetFont(const CString& face, int size, BYTE bold, BYTE italic, BYTE underline,
                        COLORREF colour);
    static void SetFontFace(const CString& face);
    static void SetFontSize(int twips);
    static void SetBold(BYTE bold);
    static void SetItalic(BYTE italic);
    static void SetUnderline(BYTE kind);
    static void SetColor(COLORREF colour);
    static int GetFontSize() { return s.charFormat.m_nSize; }

    // Content at the receiving block's insertion point (the current cell, else the target);
    // nothing without one. The East-Asian face serves CJK characters, the Latin face the rest.
    static void AddText(const CString& eastAsianFace, const CString& latinFace,
                        const CString& text);
    static void AddHyperlink(const CString& shownText, const CString& target);
    static void AddDateField();
    // A picture file (the sink deletes it): inline in the receiving block, sized by the goal
    // and per-mille scales when all four are given; without a receiving block a free picture.
    static void AddPicture(const CString& path, int lowering, int width, int height, int scaleX,
                           int scaleY);
    // A free picture item of that size (twips) and wrap mode, at x (0: centred).
    static void AddPictureItem(const CString& path, int width, int height, BYTE wrap, int x);
    static void NewParagraph();

    // Tables: refused (FALSE) for 60 rows or more, 40 columns or more, or a single cell. A table
    // reaches the page at EndTable; until then cells are made current by SelectCell.
    static BOOL BeginTable(int rows, int columns, const int* widths);
    // flags[j] set: column j of the row merges into the cell on its left (missing flags: 0).
    static void MergeRowCells(int row, const std::vector<char>& flags);
    static void SelectCell(int row, int column, BYTE alignment, BYTE verticalAlignment,
                           BYTE mergeUp);
    static void EndTable();

private:
    struct State {
        CCharFormat charFormat;
        CParaFormat paraFormat;
        Mode mode = modeIdle;
        CIkoDoc* document = nullptr;
        CTextBlock* target = nullptr;
        int targetPos = 0;
        CTableItem* table = nullptr; // owned while pending
        CElementBlock* cell = nullptr;
        int cellPos = 0;
        int lastBottom = 0;
        long long chars = 0;
        bool full = false;
        // The page text before this element was laid out by the import (file imports).
        int laidOut = 0;
    };
    // Counts characters about to be added; FALSE once the import is full.
    static bool TakeChars(int count);

    static CCharFormat DefaultCharFormat();
    // The block that receives content and its insertion index; null when there is none.
    static CElementBlock* Receiver(int** position);
    static void Insert(CElementBlock* block, int* position, std::unique_ptr<class CInlineElement>);
    // "<prefix>-<counter>" of the control, the counter advanced; a fresh name without one.
    static CString NextObjectName();
    static void DiscardTable();
    static BOOL IsBoardFileImport();
    static void StorePageValue(int* field, int twips, int low, int high);
    // Margins that leave too little text area return to the values the import started with.
    static void FixPageSetup(const int (&before)[4]);
    static int TargetElementBottom();
    static void LayoutAddedText(CWordPageSet* pageSet);

    static State s;
    static bool s_bLastTooLarge;
};
