// CTextBlock: a top-level flow of rich text (paragraphs of inline elements ending with one
// end-of-text mark) with its editing state: caret, selection anchor, drag start and the
// formats that typing uses. Also the shared line machinery of text layout.
#pragma once

#include "platform/Point.h"
#include "richtext/elements/CharFormat.h"
#include "richtext/elements/ParaFormat.h"
#include "richtext/text/ElementBlock.h"

#include <climits>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

class CDC;
class CRtfColorTable;
class CRtfFontTable;
class CRtfRunState;

class CTextBlock : public CElementBlock {
public:
    // The words gathered for one line: their summed width, the line's ascent and height (the
    // largest ascent plus the largest descent) and the counts of spaces and other elements.
    struct LineState {
        int width = 0;
        int height = 0;
        int ascent = 0;
        int others = 0;
        int spaces = 0;

        void Join(int w, int h, int a, int o, int s);
        // Takes an element of height h and ascent a into the metrics.
        static void TakeIn(int* height, int* ascent, int h, int a);
    };

    // How a line ends: at the end-of-text mark, a paragraph mark or a page break (the mark is
    // the line's last element), or inside a paragraph before a word that does not fit.
    // lineEndScanStopped is no line's end: ScanLine stopped inside a run wider than its limit.
    enum LineEnd {
        lineEndText = 0,
        lineEndParagraph = 1,
        lineEndPage = 2,
        lineEndWrap = 3,
        lineEndScanStopped = 4
    };

    // One line for PlaceLine: its elements start .. end-1 with their gathered metrics, how it
    // ends, whether it is its paragraph's first line, its top-left corner and its room (block
    // twips) and its paragraph's alignment.
    struct LinePlacement {
        int start = 0;
        int end = 0;
        LineState metrics;
        int endKind = lineEndWrap;
        bool firstLine = false;
        int x = 0;
        int y = 0;
        int alignment = CParaFormat::alignLeft;
        int availableWidth = 0;
    };

    CTextBlock(CIkoDoc* document, CBoardObject* parent);
    ~CTextBlock() override;

    // Mouse protocol: the block itself is the hit object.
    CBoardObject* HitTest(int x, int y, int* code) override;
    int OnLButtonDown(int x, int y, int* code) override;
    int OnMouseMove(int x, int y, int code) override;
    int OnLButtonUp(int x, int y, int code) override;
    int OnLButtonDblClk(int x, int y, int* code) override;

    // Current formats, caret and anchor (schemas 1, 2), the active flag (schema 2), then the
    // element block. Caret and anchor are checked against the loaded elements.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // Lays the block out; a plain flow has no layout of its own.
    virtual void Layout(int mode);
    // Lays the block out after the elements from the anchor to the caret, both in this block,
    // went in there (typed, or inserted in place of a selection): as Layout(0).
    virtual void LayoutInserted() { Layout(0); }
    // Drops what the block keeps of its stored form (a table cell's part of its table's
    // stored form): it becomes the text that holds the keyboard, where anything may change it.
    virtual void ForgetStoredPart() {}
    // The element range an edit at the position can affect.
    virtual int GetLayoutStart(const CTextPosition& position);
    virtual int GetLayoutEnd(const CTextPosition& position);

    // Positions and selection.
    const CTextPosition& GetCaret() const { return m_textCaret; }
    const CTextPosition& GetAnchor() const { return m_textAnchor; }
    void GetSelection(CTextPosition* caret, CTextPosition* anchor) const;
    void SetCaret(const CTextPosition& position);
    void SetSelection(const CTextPosition& caret, const CTextPosition& anchor);
    BOOL HasSelection() const { return GetCaret().m_nIndex != GetAnchor().m_nIndex; }
    // (anchor, caret) or (caret, anchor) in order; without a selection the element after the
    // caret.
    void GetSelectionRange(int* start, int* end) const;
    CTextPosition GetStartPosition() const;
    CTextPosition GetEndPosition() const;
    BOOL IsEmpty() const { return GetCount() == 1; }
    BOOL HasElementCount(int n) const { return GetCount() == n + 1; }
    // Moves a position out of nested groups into this block.
    void LiftToTopLevel(CTextPosition* position);
    // Sets caret and anchor so that both lie in one block.
    void NormalizeSelection(CTextPosition caret, CTextPosition anchor);
    static BOOL IsAncestorOf(const CElementBlock* a, const CElementBlock* b);
    // Page twips of the element at a position.
    CPoint GetCaretPoint(const CTextPosition& position);
    void GetCaretMetrics(int* height, CPoint* topLeft);
    // Brings the current formats and the page attributes up to date with the caret.
    void SyncFormatWithCaret(BOOL withCharacterFormat);

    // The selected elements as a copied element range in the clipboard form; empty without a
    // selection.
    std::vector<BYTE> CopySelection();
    CString GetSelectedText();

    // Layout building blocks (lengths in block twips).
    void MeasureElements(int start, int end);
    // Measures again the spaces of start..end-1 that placing a line left without width (at a
    // line's end or start), so that lines placed again from the kept measures break as before.
    // With restored, the indices of the spaces given a width back are appended and the caller
    // counts them as touched.
    void MeasureCollapsedSpaces(int start, int end, std::vector<int>* restored = nullptr);
    // The elements of rangeFirst..rangeEnd-1 (whole paragraphs, every element a character or
    // a break mark: InsertionSpan::plain) whose measures, as MeasureElements(rangeFirst,
    // rangeEnd) gives them, elements first..end-1 that went in at first can change: those from
    // the first to the second of the pair less one. Nothing when that cannot be told from
    // kinds alone: the first of them is a break mark whose format comes from before the marks
    // before it.
    std::optional<std::pair<int, int>>
    MeasuresChangedByInsertion(int first, int end, int rangeFirst, int rangeEnd) const;
    // What laying out elements first..end-1 that went in at first needs, from one walk back
    // from first and one on from end: the range GetLayoutStart of first to GetLayoutEnd of end
    // (positions in this block itself), CTextBlock::InsertionFlowStart(first), and whether every
    // element of the range is a character or a break mark.
    struct InsertionSpan {
        int rangeFirst = 0;
        int rangeEnd = 0;
        int flowStart = 0;
        bool plain = true;
    };
    InsertionSpan InsertionSpanOf(int first, int end) const;
    // Where the lines an insertion at index can change begin: at the start of its paragraph,
    // or of the paragraph before when index starts one (the new elements have no place yet
    // to flow from).
    virtual int InsertionFlowStart(int index);
    // The break opportunities of the elements start..end-1, as the classes of the elements from
    // start on give them, written from from on. With cleared, the indices whose opportunity
    // went (one a word cut at a line's width had set) are appended.
    void ComputeBreakClasses(int start, int end, int from = INT_MIN,
                             std::vector<int>* cleared = nullptr);
    // Whether the break opportunities after an element of the kind are the same whatever
    // elements came before it.
    static bool BreakClassesRestartAt(WORD kind);
    // The run from start up to the next break opportunity (a break mark ends it and belongs
    // to it) with its metrics. Once the run holds two elements and is wider than maxWidth the
    // scan stops there with lineEndScanStopped: the caller cuts such a run into lines, and a
    // run without break opportunities is then not walked to its end again for every line.
    int ScanLine(int start, int* width, int* height, int* ascent, int* endKind, int* otherCount,
                 int* spaceCount, int maxWidth = INT_MAX);
    int MeasureWord(int start, int* width, int* height, int* ascent, int* endKind, int* otherCount,
                    int* spaceCount, int maxWidth);
    // Positions the line's elements. Unless forced, a line whose first element (at or after
    // stableFrom) already stands at the line's place is left alone and 1 is returned: the
    // text from there on is in place. Otherwise 0.
    int PlaceLine(const LinePlacement& line, bool force = true, int stableFrom = 0);
    // Whether an element was ever placed with its top above its line's top: until then an
    // element's line top bounds its own top, which is what drawing tells the rows it passes
    // over by.
    bool PlacedAboveALine() const { return m_bPlacedAboveALine; }
    // Lays the whole block out into a box of the given width; returns the content height.
    int LayoutBox(int boxWidth);
    // The format of the paragraph that holds index: that of the first mark from index on with
    // a format of its own. The marks without one met on the way take it over.
    CParaFormat GetParagraphFormat(int index);
    // The same format, the marks left as they are: for what only reads the text (a copy, an
    // export), which runs on one side only and must not change that side's page.
    CParaFormat FindParagraphFormat(int index) const;
    // The line gap of a spacing kind (0 outside 0..5).
    static int GetLineGap(int spacingKind);

    // Drawing (TextBlockDraw.cpp): the inverted selection, or the page window's caret at the
    // caret when nothing is selected.
    virtual void DrawSelection(CDC* dc, double scale, int originX, int originY);

    // Editing (TextBlockEditing.cpp). Text and pasted elements go in at the caret, replacing
    // the selection; positions are checked against the block before use. Text inserted in
    // several pieces is laid out once after the last (layout FALSE for the others).
    int InsertText(const char16_t* text, const CCharFormat& format, const CString& eastAsianFace,
                   const CString& latinFace, BOOL layout = TRUE);
    void PasteElements(const BYTE* data, int length, int schema);
    // A picture of the image store at the caret, in the current character format; the caret
    // moves past it.
    void InsertPicture(const CString& imageId, int width, int height, int transparent);
    void DeleteSelection();
    void Delete();
    void Backspace();
    BOOL CanDelete();
    BOOL CanBackspace();
    // Attribute codes 1 face, 2 size, 3 letter italic, 4 bold, 5 italic, 6 underline, 7 colour.
    void ApplyCharFormat(BOOL all, WORD attribute, const CString& face, WORD size,
                         BYTE letterItalic, BYTE bold, BYTE italic, BYTE underline,
                         COLORREF colour);
    void SetAlignment(BOOL all, BYTE alignment);
    void SetLineSpacing(BOOL all, BYTE spacingKind);
    void SetIndents(int firstLine, int left, int right);
    // Text frames of the whole text (all), of the selection lifted to the top level, or the
    // element at the caret: whether one has a style drawn in the frame colour (1, 2, 8), and
    // setting the colour of every one.
    BOOL HasTextFrame(BOOL all);
    void SetTextFrameColor(BOOL all, COLORREF colour);

    // RTF (TextBlockRtf.cpp). The exporter first lets the block register the faces and colours
    // of its characters in its tables, then the writers refer to them by table position. All
    // output is 7-bit text.
    void CollectRtfFonts(CRtfFontTable* fonts);
    void CollectRtfColors(CRtfColorTable* colors);
    // Writes the elements start .. end-1 (clamped to the block). Elements RTF cannot express
    // become JPEG pictures; one that cannot be rendered is left out, the text around it is
    // written, and the result is FALSE.
    BOOL WriteRtfRange(FILE* file, int start, int end, CRtfFontTable* fonts,
                       CRtfColorTable* colors);
    // The selected range; a selection inside an inline group writes the group's frame.
    BOOL WriteRtfSelection(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors);
    // One element that is not a break: spaces and characters in their face, symbols by
    // their glyphs, date fields by their own writer, everything else as a picture. FALSE when
    // a picture could not be rendered (nothing is written for it then).
    BOOL WriteRtfElement(FILE* file, CInlineElement* element, CRtfFontTable* fonts,
                         CRtfColorTable* colors, CRtfRunState* run);
    // Alignment, indents and line spacing of the paragraph holding the element at index.
    void WriteRtfParagraphFormat(FILE* file, int index);
    // Starts a run in the element's format, writing every attribute.
    static void WriteRtfRunReset(FILE* file, CIkoDoc* document, CRtfFontTable* fonts,
                                 CRtfColorTable* colors, CInlineElement* element,
                                 CRtfRunState* run);
    // Writes text in the element's format and the given face, preceded by the attributes that
    // differ from the run.
    static void WriteRtfChars(FILE* file, CIkoDoc* document, CRtfFontTable* fonts,
                              CRtfColorTable* colors, CInlineElement* element, const CString& face,
                              const char16_t* text, CRtfRunState* run);
    // The element drawn into a JPEG picture, lowered by its descent. An element without area
    // writes nothing; FALSE when it cannot be rendered (nothing is written then).
    static BOOL WriteRtfPicture(FILE* file, CIkoDoc* document, CInlineElement* element);

    // Caret movement by keys (TextBlockCaret.cpp); extend keeps the anchor.
    void MoveToTextStart(BOOL extend);
    void MoveToTextEnd(BOOL extend);
    void MoveToLineStart(BOOL extend);
    void MoveToLineEnd(BOOL extend);
    void MoveLeft(BOOL extend);
    void MoveRight(BOOL extend);
    void MoveUp(BOOL extend);
    void MoveDown(BOOL extend);
    void MovePageUp(BOOL extend, int height);
    void MovePageDown(BOOL extend, int height);
    // The top-level position for a point in block twips (index only).
    CTextPosition PositionAtPoint(int x, int y);
    BOOL IsCaretOnParagraphFirstLine();

    // Counts the change and hands out the caret or anchor for an edit in place, made at once.
    CTextPosition& ChangeCaret() {
        CountStoredChange();
        return m_textCaret;
    }
    CTextPosition& ChangeAnchor() {
        CountStoredChange();
        return m_textAnchor;
    }
    void SetAnchor(const CTextPosition& anchor) { SetStoredField(m_textAnchor, anchor); }
    // The formats typing uses are stored: they change only through these, which count the
    // change.
    const CCharFormat& GetCharFormat() const { return m_typingCharFormat; }
    void SetCharFormat(const CCharFormat& format) { SetStoredField(m_typingCharFormat, format); }
    CCharFormat& ChangeCharFormat() {
        CountStoredChange();
        return m_typingCharFormat;
    }
    const CParaFormat& GetParaFormat() const { return m_typingParaFormat; }
    void SetParaFormat(const CParaFormat& format) { SetStoredField(m_typingParaFormat, format); }
    CParaFormat& ChangeParaFormat() {
        CountStoredChange();
        return m_typingParaFormat;
    }

    CTextPosition m_dragStart;

private:
    CTextPosition m_textCaret;
    CTextPosition m_textAnchor;
    CCharFormat m_typingCharFormat;
    CParaFormat m_typingParaFormat;
    bool m_bPlacedAboveALine = false;

    // The first paragraph or page break mark from index on with a format of its own (alignment
    // set), or the count when none follows.
    int FormattedMarkFrom(int index) const;
    // Whether only spaces lie between element index and its paragraph's start.
    bool OnlySpacesBefore(int index);
    // Checks that a loaded position names an element of the block it names.
    static void CheckPosition(const BlockRecord& record, const CTextPosition& position);
    // The position of the element of `outer` that holds `inner` through nested frames.
    CTextPosition ClimbTo(CElementBlock* outer, CElementBlock* inner, int index);
    // The face of the nearest element of the given kinds before the caret, climbing out of
    // nested groups; empty when none.
    CString FindFaceBeforeCaret(WORD firstKind, WORD lastKind);
};
