// CInlineElement: the base of everything a rich-text block holds, one element per character
// plus marks and compound elements. Its type code is its kind (0xFF10..0xFF65); layout fills
// in its box, line and break flag; it carries its own character format.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "objects/items/BoardObject.h"
#include "platform/Rect.h"
#include "richtext/elements/CharFormat.h"
#include "richtext/elements/TextPosition.h"

class CArchive;
class CDC;
class CElementBlock;
class CHtmlWriter;
class CRtfContext;
class CTextMeasure;

// Element kinds (type codes).
enum : WORD {
    kElemPageBreak = 0xFF10,
    kElemEndOfText = 0xFF11,
    kElemParagraph = 0xFF12,
    kElemSpace = 0xFF13,
    kElemLetter = 0xFF14,
    kElemClosing = 0xFF15,
    kElemOpening = 0xFF16,
    kElemDigit = 0xFF17,
    kElemFullStop = 0xFF18,
    kElemUnused19 = 0xFF19,
    kElemCjk = 0xFF1A,
    kElemCjkPercent = 0xFF1B,
    kElemCjkCurrency = 0xFF1C,
    kElemCjkOpening = 0xFF1D,
    kElemCjkClosing = 0xFF1E,
    kElemPinyin = 0xFF20,
    kElemSymbol = 0xFF21,
    kElemSymbolFace = 0xFF22,
    kElemUnitSign = 0xFF23,
    kElemUnused24 = 0xFF24,
    kElemGroupStart = 0xFF41,
    kElemDateField = 0xFF61,
    kElemPicture = 0xFF63,
    kElemTextFrame = 0xFF65,
};

// Paragraph break, page break or end of text.
inline bool IsBreakMark(WORD kind) {
    return kind >= kElemPageBreak && kind <= kElemParagraph;
}
// Paragraph or page break: where a paragraph ends (the end of text does not count).
inline bool IsParagraphEnd(WORD kind) {
    return kind == kElemParagraph || kind == kElemPageBreak;
}
// The kinds a character element can have.
inline bool IsCharKind(WORD kind) {
    return (kind >= kElemSpace && kind <= kElemCjkClosing) ||
           (kind >= kElemPinyin && kind <= kElemUnused24);
}

class CInlineElement : public CBoardObject {
public:
    CInlineElement(CIkoDoc* document, CBoardObject* parent);
    ~CInlineElement() override;

    // The common record: the format index (schema 1) or the format record (schemas 2, 3).
    virtual void Load(CArchive& ar, int schema);
    virtual void Store(CArchive& ar, int schema);
    // The kind, then the element's record: what a block stores for each element.
    virtual void StoreWithKind(CArchive& ar, int schema);
    // A paragraph mark's name, null for every other element: the undo looks for a named mark
    // element by element, which a dynamic cast made a sixth of an undo.
    virtual const CString* GetMarkName() const { return nullptr; }
    // Adds the element's format to the document's format table.
    virtual void RegisterFormats(int mode);
    virtual void MarkImagesUsed(int mode);
    // The element's own HTML and RTF forms; the base writes nothing (the exporters render
    // elements without a form of their own as pictures).
    virtual void WriteHtml(CHtmlWriter* writer, int* pictureCounter);
    virtual void WriteRtf(CRtfContext& context);
    virtual void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure);
    // The top (block twips) of what Draw may paint: the element's box, unless it draws above.
    virtual int GetPaintedTop() const { return GetY(); }
    // The right edge (block twips) of what Draw may paint: the element's box, unless it draws
    // past it.
    virtual int GetPaintedRight() const { return m_x + m_nWidth; }
    virtual void Measure();
    virtual void SetPosition(int x, int y);
    // Sets one attribute (1 face, 2 size, 3 letter italic, 4 bold, 5 italic, 6 underline,
    // 7 colour) of the format from the given values; faces follow the kind (Latin faces go to
    // Latin characters, Chinese faces to CJK characters).
    virtual void ApplyFormat(WORD attribute, const CString& face, WORD size, BYTE letterItalic,
                             BYTE bold, BYTE italic, BYTE underline, COLORREF colour);
    // The nested block with the position's name inside this element, if any.
    virtual CElementBlock* FindBlock(const CTextPosition& position);
    using CBoardObject::HitTest;
    // Resolves a point inside this element to a position of a nested block.
    virtual BOOL HitTest(int x, int y, CTextPosition* out);
    virtual BOOL HandleDblClk();
    // Whether the element takes the caret over when it leaves the nested group in that
    // direction.
    virtual BOOL OfferCaretLeft(CTextPosition* caret, CElementBlock* group);
    virtual BOOL OfferCaretRight(CTextPosition* caret, CElementBlock* group);
    virtual BOOL OfferCaretUp(CTextPosition* caret, CElementBlock* group);
    virtual BOOL OfferCaretDown(CTextPosition* caret, CElementBlock* group);

    // The stored-change clock: an element whose stamp is not later than a reading of the clock
    // stores the bytes it stored at that reading. The stamp is taken when the element is made
    // (a copy takes its own) and at every change of what it stores, its group's included.
    static uint64_t StoredClock() { return s_storedClock.load(std::memory_order_relaxed); }
    uint64_t GetStoredStamp() const { return m_storedStamp.value; }
    void CountStoredChange() override {
        BreakShiftRun();
        m_storedStamp.Renew();
        CBoardObject::CountStoredChange();
    }

    WORD GetKind() const { return m_nType; }
    void SetKind(WORD kind) { SetStoredField(m_nType, kind); }
    // The format is stored: it changes only through these, which count the change.
    const CCharFormat& GetFormat() const { return m_elementFormat; }
    void SetFormat(const CCharFormat& format) { SetStoredField(m_elementFormat, format); }
    // Counts the change and hands out the format for an edit in place, made at once.
    CCharFormat& ChangeFormat() {
        CountStoredChange();
        return m_elementFormat;
    }
    // The parent block, or null when the parent is not a block.
    CElementBlock* GetBlock() const;
    // The format size at the parent block's level.
    int GetScaledFontSize() const;
    // Levels 0 and 1 keep the size, level 2 takes two thirds and level 3 half of it.
    int ScaleFontSize(int level) const;
    // Height and ascent of the element's font, one pixel standing for one twip.
    void GetFontMetrics(int* height, int* ascent) const;
    int GetFontHeight() const;
    CRect GetRect() const;
    CPoint GetCenter() const;
    BOOL IsTopLeftInRect(const CRect& rect) const;

    // Elements a layout moved down together, as whole paragraphs: each member holds its top and
    // line top less the run's shift, so moving them all again is one addition. A member placed
    // on its own, changed in what it stores, or removed takes the shift with it and leaves; an
    // element going in or out beside a member, or any member leaving, makes the run no longer
    // whole. Only a whole run still holds every member it was made with, side by side from the
    // first, and only a whole run is moved as one again. The last member to leave deletes it.
    struct ShiftRun {
        int dy = 0;
        int members = 0;
        bool whole = true;
        const CInlineElement* first = nullptr;
        // The members that are paragraph marks or the end of text, as offsets from the first.
        std::vector<int> marks;
    };

    // The box's top and the line's top (block twips).
    int GetY() const { return m_yUnshifted + Shift(); }
    int GetLineTop() const { return m_nLineTopUnshifted + Shift(); }
    void SetY(int y) {
        LeaveShiftRun();
        m_yUnshifted = y;
    }
    void SetLineTop(int top) {
        LeaveShiftRun();
        m_nLineTopUnshifted = top;
    }
    // Moves the box and its line down by dy, on its own.
    void ShiftDown(int dy) {
        LeaveShiftRun();
        m_yUnshifted += dy;
        m_nLineTopUnshifted += dy;
    }
    ShiftRun* GetShiftRun() const { return m_pShiftRun; }
    // Moves the element down by dy into run, which it joins after the members it has.
    void ShiftDownInto(ShiftRun* run, int dy);
    // An element in no run joins run where it stands: its top and line top stay.
    void JoinShiftRun(ShiftRun* run) {
        m_yUnshifted -= run->dy;
        m_nLineTopUnshifted -= run->dy;
        m_pShiftRun = run;
        ++run->members;
    }
    // Takes the element out of its run with its shift, as LeaveShiftRun does, but leaves the
    // run whole: the caller takes whole paragraphs off the run's front and sets the run's first
    // member and marks to what stays.
    void LeaveShiftRunWhole();
    // The run of this element, if any, is no longer whole: an element went in or out beside it.
    void BreakShiftRun() const {
        if (m_pShiftRun)
            m_pShiftRun->whole = false;
    }

    int m_x = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nAscent = 0;
    WORD m_nLineHeight = 0;
    WORD m_nSelWidth = 0;
    BYTE m_bBreakBefore = 0;

private:
    struct StoredStamp {
        uint64_t value = Next();
        StoredStamp() = default;
        StoredStamp(const StoredStamp&) : value(Next()) {}
        StoredStamp& operator=(const StoredStamp&) {
            Renew();
            return *this;
        }
        void Renew() { value = Next(); }
        static uint64_t Next() { return s_storedClock.fetch_add(1, std::memory_order_relaxed) + 1; }
    };
    static inline std::atomic<uint64_t> s_storedClock{0};

    CCharFormat m_elementFormat;
    StoredStamp m_storedStamp;
    int Shift() const { return m_pShiftRun ? m_pShiftRun->dy : 0; }
    // Takes the run's shift into the element's own top and line top and leaves the run.
    void LeaveShiftRun();

    int m_yUnshifted = 0;
    int m_nLineTopUnshifted = 0;
    ShiftRun* m_pShiftRun = nullptr;
};
