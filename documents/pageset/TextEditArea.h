// CTextEditArea: the part of the page (twips) that one text edit at the caret may change, so
// that the page window paints only that part again. Taken before the edit and asked after it:
// in the page's own text, the rows that the caret's paragraph and its neighbours paint before
// and after the edit (a Backspace or Delete joins a neighbour, a new paragraph mark leaves the
// first part of the paragraph behind), across the page; when the text after them moved, from
// the top of their page down to the end of the pages (on one page a later column or the side
// of an item can stand higher), or from the paragraphs' rows down when the lines stand in
// order before and after the edit; in a table cell, the cell and what its text paints past it
// before and after the edit, when the table kept its place and every row and column its size.
// An edit that starts with a selection, or in any other text, has no area: the whole view is
// painted. An edit that replaces elements of the page text away from the caret (an undo) names
// them instead.
#pragma once

#include "documents/pageset/ElementLooks.h"
#include "platform/Rect.h"

#include <optional>
#include <utility>
#include <vector>

class CPageSet;
class CTableCell;
class CTextBlock;

class CTextEditArea {
public:
    // insertion: the edit only puts elements in at the caret of the page text; the looks of
    // the elements before KeysLooksStart of the caret are then not kept, and are known
    // unchanged when the edit and its layout changed none of them (FirstLookChanged), nor
    // those after the caret's paragraph, known unchanged when the layout touched none of them.
    CTextEditArea(CPageSet* pageSet, CTextBlock* text, bool insertion = false);
    // The paragraphs of text that hold the elements first to last, taken before an edit that
    // changes, and measures again, only elements among them; their looks are kept from element
    // looksFrom on (from their start when that is earlier), those before it being known
    // unchanged when the edit moves no line before it.
    CTextEditArea(CPageSet* pageSet, CTextBlock* text, int first, int last, int looksFrom = 0);

    // The area after the edit, or nothing when the whole view has to be painted.
    std::optional<CRect> Changed() const;
    // The area after an edit of the second form, whose elements are now first to last.
    std::optional<CRect> ChangedParagraphs(int first, int last) const;

private:
    // The rows some paragraphs of the page text paint (twips), their first element and where
    // the text after them begins.
    struct Paragraph {
        CRect lines;
        int first = 0;
        int restCount = 0;
        CPoint restStart;
    };
    // The table geometry a cell edit must keep for only its cell to change.
    struct TableShape {
        CRect item;
        std::vector<int> widths;
        std::vector<int> heights;
        bool operator==(const TableShape&) const = default;
    };
    static int CaretIndex(CTextBlock* text);
    // The first element whose looks keys typed at the caret may change.
    static int KeysLooksStart(CTextBlock* text, int caret);
    // The paragraphs from the one before the paragraph holding element first to the one after
    // the paragraph holding element last, starting no later than element from; without their
    // rows unless withRows.
    static std::optional<Paragraph> Around(CTextBlock* text, int first, int last, int from,
                                           bool withRows = true);
    // The first and the last element of the paragraph that holds element index.
    static int ParagraphStart(CTextBlock* text, int index);
    static int ParagraphEnd(CTextBlock* text, int index);
    // The paragraphs from the one holding element first to the one holding element last.
    static std::optional<Paragraph> Paragraphs(CTextBlock* text, int first, int last,
                                               bool withRows);
    // The rows (top, bottom) that elements first to last paint.
    static std::pair<long long, long long> RowsOf(CTextBlock* text, int first, int last);
    static CRect RowsRect(const std::pair<long long, long long>& rows);
    // The last element of the paragraphs.
    int LastOf(const Paragraph& paragraph) const;
    static std::optional<TableShape> ShapeOf(CTableCell* cell);
    // The cell and what its text paints past it (a paragraph mark's picture after a line that
    // fills the cell), in page twips; table is the table item's top-left.
    static CRect PaintedCell(CTableCell* cell, const CPoint& table);
    std::optional<CRect> ChangedParagraph() const;
    // The area after the edit of the paragraphs that now hold the edited elements (without
    // their rows).
    std::optional<CRect> AreaAfter(std::optional<Paragraph> after) const;
    std::optional<CRect> AreaBetween(const std::optional<Paragraph>& after) const;
    // Where a keystroke's paragraphs paint otherwise than before, when that can be told from
    // their looks.
    std::optional<CRect> ChangedLooks(const Paragraph& after) const;
    // The top (twips) of the page that holds y on a board page, no lower than y; the top of all
    // else.
    int PageTop(int y) const;
    // The highest row (twips) the text after the paragraphs paints, before and after the edit,
    // when that text starts on both sides and its lines stand in order then and now.
    std::optional<int> RestTop(const Paragraph& after) const;
    std::optional<CRect> ChangedCell() const;

    CPageSet* m_pPageSet;
    CTextBlock* m_pText;
    CTableCell* m_pCell = nullptr;
    std::optional<Paragraph> m_paragraph;
    std::optional<CElementLooks> m_looks;
    // The first and the last element whose looks are kept, and the text's count then.
    int m_nLooksFrom = 0;
    int m_nLooksTo = 0;
    int m_nCountBefore = 0;
    // The looks end before the paragraphs do.
    bool m_bLooksShort = false;
    // The last layout before the edit left text past the pages.
    bool m_bTextPastBefore = false;
    // The paragraphs' rows before the edit are those of the looks alone, which start after
    // the paragraphs do.
    bool m_bRowsFromLooks = false;
    std::optional<TableShape> m_table;
    CRect m_cellBefore;
};
