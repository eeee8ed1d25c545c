// CElementBlock: a named block of inline elements with a nesting level: the base of text
// flows (level 0) and of the one-line groups inside inline text frames (levels 1..3). It
// stores and loads its elements, extracts plain text, finds nested blocks by name and turns
// points into text positions.
#pragma once

#include "richtext/elements/CharFormat.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/TextPosition.h"
#include "richtext/text/ElementContainer.h"

#include <climits>
#include <utility>
#include <vector>

class CArchive;
class CDC;
class CTextMeasure;

class CElementBlock : public CElementContainer {
public:
    // Levels above this exist only in damaged records.
    static constexpr BYTE kMaxLevel = 3;

    CElementBlock(CIkoDoc* document, CBoardObject* parent, BYTE level);
    ~CElementBlock() override;
    CElementBlock* AsElementBlock() override { return this; }

    // Name (schemas 1, 2 take it; schema 3 keeps the block's own), level, count and the
    // elements, each as its type code and its record.
    virtual void Load(CArchive& ar, int schema);
    virtual void Store(CArchive& ar, int schema);
    virtual void RegisterFormats(int mode);
    virtual void MarkImagesUsed(int mode);
    // Draws the laid-out elements with the block's origin at (originX, originY) device pixels;
    // mode 1 shows the editing marks. Runs of ASCII letters are drawn as whole strings.
    // Without a text context (measure null) the block uses one of its own for the paint.
    virtual void Draw(CDC* dc, double scale, int originX, int originY, int mode,
                      CTextMeasure* measure);
    // Draws only the lines that reach into top..bottom (block twips): elements whose line ends
    // above top or that paint nothing above bottom are passed over, and the first element whose
    // line starts below end (end >= bottom) by more than a paragraph mark's picture ends the
    // walk: a text whose later lines can stand higher (a second column, the side of an item)
    // names where none of them can reach bottom any more. The elements before the first whose
    // line reaches top are skipped without a walk.
    void DrawLines(CDC* dc, double scale, int originX, int originY, int mode, CTextMeasure* measure,
                   int top, int bottom, int end);
    // The rows (block twips, top and bottom) that drawing the laid-out element may paint: its
    // line, its box and what reaches past them (a mark's picture, an underline).
    static std::pair<long long, long long> PaintedRows(const CInlineElement* e);
    virtual void Measure();
    virtual void SetPosition(int x, int y);
    virtual void ApplyFormat(WORD attribute, const CString& face, WORD size, BYTE letterItalic,
                             BYTE bold, BYTE italic, BYTE underline, COLORREF colour);

    // The element at index (0 <= index < count).
    CInlineElement* GetElement(int index) const {
        return static_cast<CInlineElement*>(GetAt(index));
    }
    // The first element whose line was placed anew, or that went in or out, since the last
    // WatchLines (INT_MAX when none): the elements before it kept their places and lines.
    void WatchLines() {
        m_nFirstMoved = INT_MAX;
        m_nTouchedEnd = INT_MIN;
        m_nFirstLookChanged = INT_MAX;
    }
    int FirstLineMoved() const { return m_nFirstMoved; }
    // The first element that may look otherwise since the last WatchLines (INT_MAX when none):
    // the elements before it kept their measures, formats, places and lines. A line placed
    // again counts only from its first element that it gave another place, line or width.
    int FirstLookChanged() const { return m_nFirstLookChanged; }
    // The end of the elements measured or placed anew since the last WatchLines (INT_MIN when
    // none; INT_MAX when elements went in or out after one was): the elements from it on kept
    // their measures, formats, places and lines (elements that went in or out before any was
    // shift their indices).
    int TouchedEnd() const { return m_nTouchedEnd; }
    std::unique_ptr<CBoardObject> TakeAt(int index) { return DetachAt(index); }
    const CString& GetName() const { return m_strBlockName; }
    BYTE GetLevel() const { return m_nBlockLevel; }
    BOOL IsTopLevel() const { return GetLevel() == 0; }
    // The level of a group nested in this block: this level when it is 1..3, else 1.
    BYTE GetChildLevel() const;

    // A copied element range: a count, then the elements in the clipboard form. Loading
    // inserts them at *position and leaves *position after the last one.
    void LoadElements(CArchive& ar, int schema, int* position);
    void StoreElements(CArchive& ar, int start, int n);
    // Plain text of the elements start .. end-1: characters, and "\n" for paragraph and page
    // breaks.
    CString GetText(int start, int end) const;
    // Moves every element but the end-of-text mark of other to index, index + 1, ...; returns
    // other's count before the move.
    int MoveElementsFrom(CElementBlock* other, int index);
    // This block or the block nested in it that the position names; null when none does.
    CElementBlock* FindBlock(const CTextPosition& position);

    // Editing (TextBlockEditing.cpp): a text at *position, which advances past what was
    // inserted; returns how many elements were inserted. A tab becomes four spaces, CR, LF and
    // CR LF a paragraph mark; other control characters are left out.
    int InsertText(int* position, const char16_t* text, const CCharFormat& format,
                   const CString& eastAsianFace, const CString& latinFace);
    // The faces a text's characters take, worked out once for the whole text: the Chinese
    // face of ideographs (SimSun when the face given is not Chinese), the allowed Latin face of
    // spaces and punctuation, and whether the text is in Wingdings.
    struct TextFaces {
        TextFaces(const CString& eastAsianFace, const CString& latinFace);
        CString eastAsian;
        CString latin;
        bool wingdings;
    };
    std::unique_ptr<CInlineElement> CreateCharElement(WORD code, const CCharFormat& format,
                                                      const TextFaces& faces);
    // The position under (or, in a top-level block, nearest to) a point in block twips.
    BOOL HitTestElements(int x, int y, CTextPosition* out);
    BOOL HitTestNearest(int x, int y, CTextPosition* out);

protected:
    // The elements of one character of a text, appended to out.
    void AppendCharElements(std::vector<std::unique_ptr<CBoardObject>>* out, WORD code,
                            const CCharFormat& format, const TextFaces& faces);
    // A block record read but not yet applied.
    struct BlockRecord {
        CString name;
        BYTE level = 0;
        std::vector<std::unique_ptr<CInlineElement>> elements;
        // The element count of the block the position names in this record, or -1 when it
        // names none.
        int CountAt(const CTextPosition& position) const;
    };
    // Reads and checks the block's record without touching the block.
    BlockRecord ReadBlock(CArchive& ar, int schema);
    void CommitBlock(BlockRecord&& record);
    // Reads count elements into a list without touching the block.
    std::vector<std::unique_ptr<CInlineElement>> ReadElements(CArchive& ar, int schema);
    // The lines of the elements from index on were placed anew.
    void LinesMoved(int index);
    // Some elements before end were measured or placed anew.
    void ElementsTouchedBefore(int end) {
        if (end > m_nTouchedEnd)
            m_nTouchedEnd = end;
    }
    // The element at index, or one after it, may look otherwise (FirstLookChanged).
    void LooksChangedFrom(int index) {
        if (index < m_nFirstLookChanged)
            m_nFirstLookChanged = index;
    }
    // Elements went in or out: the lines move and the stored form changes.
    void ChildrenChanged(int index) override;
    // The name and level are stored: they change only through these, which count the change.
    void SetName(const CString& name) { SetStoredField(m_strBlockName, name); }
    void SetLevel(BYTE level) { SetStoredField(m_nBlockLevel, level); }

private:
    CString m_strBlockName;
    BYTE m_nBlockLevel;
    // The index from which DrawLines walks for a visible top: no element before it has a line
    // reaching top. m_lineBottoms[k] is the lowest line bottom of the elements before
    // (k + 1) * kLineChunk, kept for the chunks whose lines have not moved since.
    static constexpr int kLineChunk = 32;
    int FirstLineReaching(int top);
    std::vector<long long> m_lineBottoms;
    int m_nFirstMoved = INT_MAX;
    int m_nTouchedEnd = INT_MIN;
    int m_nFirstLookChanged = INT_MAX;
};
