#include "documents/pageset/TextEditArea.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <algorithm>
#include <climits>

namespace {

CBoardItem* ItemOf(CTableModel* table) {
    return table ? dynamic_cast<CBoardItem*>(table->GetParentObject()) : nullptr;
}

bool TextPastThePages(CPageSet* pageSet) {
    auto* board = dynamic_cast<CWordPageSet*>(pageSet);
    return board && board->HasTextPastThePages();
}

} // namespace

CTextEditArea::CTextEditArea(CPageSet* pageSet, CTextBlock* text, bool insertion)
    : m_pPageSet(pageSet), m_pText(text), m_bTextPastBefore(TextPastThePages(pageSet)) {
    if (!pageSet || !text || text->GetCaret() != text->GetAnchor())
        return;
    CItemList* items = pageSet->GetItemList();
    if (text == pageSet) {
        if (!items || items->GetSelectedCount() == 0) {
            const int caret = CaretIndex(text);
            m_paragraph = Around(text, caret, caret, caret, false);
            if (!m_paragraph)
                return;
            const int first = m_paragraph->first;
            const int last = LastOf(*m_paragraph);
            m_nLooksFrom = insertion ? std::max(first, KeysLooksStart(text, caret)) : first;
            m_nLooksTo = insertion ? ParagraphEnd(text, caret) : last;
            // Letters drawn as one string with a difference before them count whole.
            while (m_nLooksTo < last && CElementLooks::IsLetter(text->GetElement(m_nLooksTo + 1)))
                ++m_nLooksTo;
            m_nCountBefore = text->GetCount();
            m_bLooksShort = m_nLooksTo < last;
            m_looks.emplace(text, m_nLooksFrom, m_nLooksTo);
            text->WatchLines();
            std::optional<std::pair<long long, long long>> looksRows = m_looks->Rows();
            auto rows = looksRows ? *looksRows : RowsOf(text, m_nLooksFrom, m_nLooksTo);
            const auto takeIn = [&rows](const std::pair<long long, long long>& more) {
                rows = {std::min(rows.first, more.first), std::max(rows.second, more.second)};
            };
            if (m_nLooksFrom > first)
                takeIn(RowsOf(text, first, m_nLooksFrom - 1));
            if (m_nLooksTo < last)
                takeIn(RowsOf(text, m_nLooksTo + 1, last));
            m_paragraph->lines = RowsRect(rows);
        }
        return;
    }
    auto* cell = dynamic_cast<CTableCell*>(text);
    CTableModel* table = cell ? cell->GetTable() : nullptr;
    if (!table || !table->IsSingleCellSelected())
        return;
    m_pCell = cell;
    m_table = ShapeOf(cell);
    if (m_table)
        m_cellBefore = PaintedCell(cell, m_table->item.TopLeft());
}

CTextEditArea::CTextEditArea(CPageSet* pageSet, CTextBlock* text, int first, int last,
                             int looksFrom)
    : m_pPageSet(pageSet), m_pText(text), m_bTextPastBefore(TextPastThePages(pageSet)) {
    if (!pageSet || !text)
        return;
    m_paragraph = Paragraphs(text, first, last, false);
    if (!m_paragraph)
        return;
    m_nLooksTo = LastOf(*m_paragraph);
    m_nLooksFrom = std::clamp(looksFrom, m_paragraph->first, m_nLooksTo);
    m_looks.emplace(text, m_nLooksFrom, m_nLooksTo);
    const std::optional<std::pair<long long, long long>> rows = m_looks->Rows();
    m_paragraph->lines = RowsRect(rows ? *rows : RowsOf(text, m_nLooksFrom, m_nLooksTo));
    // The elements before the looks paint the rows they painted when no line there moved: the
    // rows after the edit then tell them.
    m_bRowsFromLooks = m_nLooksFrom > m_paragraph->first;
    if (m_bRowsFromLooks)
        text->WatchLines();
}

std::optional<CRect> CTextEditArea::Changed() const {
    // An edit that ended in another text (or freed this one) changed more than it knows.
    if (m_pPageSet->GetActiveTextBlock() != m_pText)
        return std::nullopt;
    if (m_paragraph)
        return ChangedParagraph();
    if (m_table)
        return ChangedCell();
    return std::nullopt;
}

// Keys typed at the caret have the element before them measured again with them unless it is a
// break mark (CTextBlock::MeasuresChangedByInsertion); the elements before that one keep their
// looks unless their lines are placed otherwise, which FirstLookChanged tells after the edit.
// The ASCII letters right before it are kept as well: a difference next to them counts them
// whole (CElementLooks::ChangedIn).
int CTextEditArea::KeysLooksStart(CTextBlock* text, int caret) {
    int start =
        caret > 0 && !IsBreakMark(text->GetElement(caret - 1)->GetKind()) ? caret - 1 : caret;
    while (start > 0 && CElementLooks::IsLetter(text->GetElement(start - 1)))
        --start;
    return start;
}

int CTextEditArea::CaretIndex(CTextBlock* text) {
    CTextPosition caret = text->GetCaret();
    text->LiftToTopLevel(&caret);
    return caret.m_nIndex;
}

std::optional<CTextEditArea::Paragraph> CTextEditArea::Around(CTextBlock* text, int first, int last,
                                                              int from, bool withRows) {
    const int count = text->GetCount();
    if (first < 0 || first > last || last >= count)
        return std::nullopt;
    return Paragraphs(text,
                      std::clamp(std::min(ParagraphStart(text, first) - 1, from), 0, count - 1),
                      std::min(ParagraphEnd(text, last) + 1, count - 1), withRows);
}

int CTextEditArea::ParagraphStart(CTextBlock* text, int index) {
    while (index > 0 && !IsParagraphEnd(text->GetElement(index - 1)->GetKind()))
        --index;
    return index;
}

int CTextEditArea::ParagraphEnd(CTextBlock* text, int index) {
    while (index < text->GetCount() - 1 && !IsBreakMark(text->GetElement(index)->GetKind()))
        ++index;
    return index;
}

std::optional<CTextEditArea::Paragraph> CTextEditArea::Paragraphs(CTextBlock* text, int from,
                                                                  int to, bool withRows) {
    const int count = text->GetCount();
    if (from < 0 || from > to || to >= count)
        return std::nullopt;
    const int first = ParagraphStart(text, from);
    const int last = ParagraphEnd(text, to);
    Paragraph paragraph;
    if (withRows)
        paragraph.lines = RowsRect(RowsOf(text, first, last));
    paragraph.first = first;
    paragraph.restCount = count - last - 1;
    if (last + 1 < count) {
        const CInlineElement* next = text->GetElement(last + 1);
        paragraph.restStart.SetPoint(next->m_x, next->GetLineTop());
    }
    return paragraph;
}

std::pair<long long, long long> CTextEditArea::RowsOf(CTextBlock* text, int first, int last) {
    auto rows = CElementBlock::PaintedRows(text->GetElement(first));
    for (int i = first + 1; i <= last; ++i) {
        const auto [top, bottom] = CElementBlock::PaintedRows(text->GetElement(i));
        rows = {std::min(rows.first, top), std::max(rows.second, bottom)};
    }
    return rows;
}

CRect CTextEditArea::RowsRect(const std::pair<long long, long long>& rows) {
    return CRect(0, static_cast<int>(std::clamp<long long>(rows.first, INT_MIN, INT_MAX)), 0,
                 static_cast<int>(std::clamp<long long>(rows.second, INT_MIN, INT_MAX)));
}

int CTextEditArea::LastOf(const Paragraph& paragraph) const {
    return m_pText->GetCount() - paragraph.restCount - 1;
}

std::optional<CRect> CTextEditArea::ChangedParagraph() const {
    const int caret = CaretIndex(m_pText);
    return AreaAfter(Around(m_pText, caret, caret, m_paragraph->first, false));
}

// The differing looks lie among the paragraphs' rows, before or after: when they are known,
// the paragraphs' rows after the edit are not needed.
std::optional<CRect> CTextEditArea::AreaAfter(std::optional<Paragraph> after) const {
    CRect bounds;
    m_pPageSet->GetLayoutBounds(&bounds);
    if (!after || bounds.IsRectEmpty())
        return std::nullopt;
    if (const std::optional<CRect> changed = ChangedLooks(*after))
        return CRect(std::max(bounds.left, changed->left), changed->top, bounds.right,
                     changed->bottom);
    if (m_bRowsFromLooks && m_pText->FirstLineMoved() < m_nLooksFrom)
        return std::nullopt;
    after->lines = RowsRect(RowsOf(m_pText, after->first, LastOf(*after)));
    return AreaBetween(after);
}

std::optional<CRect> CTextEditArea::ChangedLooks(const Paragraph& after) const {
    const Paragraph& before = *m_paragraph;
    if (!m_looks || after.first != before.first || after.restCount != before.restCount ||
        after.restStart != before.restStart)
        return std::nullopt;
    // The elements before the kept looks are as they were only when the edit and the layout
    // changed the looks of none of them.
    if (m_nLooksFrom > before.first && m_pText->FirstLookChanged() < m_nLooksFrom)
        return std::nullopt;
    int to = LastOf(after);
    if (m_bLooksShort) {
        // The looks end with the caret's paragraph (and the letters that follow it): the
        // elements after them are as they were only when the edit put none in after them and
        // the layout touched none of them.
        const int inserted = m_pText->GetCount() - m_nCountBefore;
        to = m_nLooksTo + inserted;
        if (inserted < 0 || m_pText->TouchedEnd() > to + 1)
            return std::nullopt;
    }
    // The twips a pixel stands for, rounded up: a pixel left of an area in twips is then
    // left of it in pixels.
    CIkoDoc* document = m_pPageSet->GetDocument();
    int pixel = std::max(document->PixelsToTwips(1), 1);
    if (document->TwipsToPixels(pixel) < 1)
        ++pixel;
    return m_looks->ChangedIn(m_pText, m_nLooksFrom, to, pixel);
}

// The paragraphs' looks are kept whole, from where they start to where the text after them
// starts, which the comparison of the looks asks to stay.
std::optional<CRect> CTextEditArea::ChangedParagraphs(int first, int last) const {
    if (!m_paragraph || m_pPageSet->GetActiveTextBlock() != m_pText)
        return std::nullopt;
    return AreaAfter(Paragraphs(m_pText, std::min(first, m_paragraph->first), last, false));
}

std::optional<CRect> CTextEditArea::AreaBetween(const std::optional<Paragraph>& after) const {
    CRect bounds;
    m_pPageSet->GetLayoutBounds(&bounds);
    if (!after || bounds.IsRectEmpty())
        return std::nullopt;
    const Paragraph& before = *m_paragraph;
    CRect area(bounds.left, std::min(before.lines.top, after->lines.top), bounds.right,
               std::max(before.lines.bottom, after->lines.bottom));
    // The text after the paragraphs keeps its layout only where it starts where it did.
    if (after->restCount != before.restCount || after->restStart != before.restStart) {
        const std::optional<int> restTop = RestTop(*after);
        area.top = restTop ? std::min(area.top, *restTop) : std::max(PageTop(area.top), bounds.top);
        area.bottom = bounds.bottom;
    }
    return area;
}

// A region's lines go down, and a page's regions in order start below the bottoms of the
// regions filled before them; later pages lie lower. So each element of the text after the
// paragraphs has its line's top at or below that of the first, and paints no higher than
// its line's top but for a mark's picture. The regions are those of the layout before: an
// edit with an area keeps the items.
std::optional<int> CTextEditArea::RestTop(const Paragraph& after) const {
    auto* board = dynamic_cast<CWordPageSet*>(m_pPageSet);
    if (!board || m_bTextPastBefore)
        return std::nullopt;
    int top = INT_MAX;
    for (const Paragraph* side : {&*m_paragraph, &after}) {
        if (side->restCount == 0)
            continue;
        if (!board->LinesStandInOrderAt(side->restStart.y))
            return std::nullopt;
        top = std::min(top, side->restStart.y);
    }
    return top - CParagraphMark::PictureHeight();
}

int CTextEditArea::PageTop(int y) const {
    auto* board = dynamic_cast<CWordPageSet*>(m_pPageSet);
    const int page = board ? board->PageIndexFromY(0, y) : -1;
    if (page < 0)
        return INT_MIN;
    CRect rect;
    board->GetPageRect(&rect, page);
    return std::min(rect.top, y);
}

std::optional<CTextEditArea::TableShape> CTextEditArea::ShapeOf(CTableCell* cell) {
    CTableModel* table = cell->GetTable();
    CBoardItem* item = ItemOf(table);
    if (!item)
        return std::nullopt;
    return TableShape{item->GetRect(), table->GetColumnWidths(), table->GetRowHeights()};
}

CRect CTextEditArea::PaintedCell(CTableCell* cell, const CPoint& table) {
    long long left = cell->m_x;
    long long top = cell->m_y;
    long long right = left + cell->m_nWidth;
    long long bottom = top + cell->m_nHeight;
    for (int i = 0; i < cell->GetCount(); ++i) {
        const CInlineElement* element = cell->GetElement(i);
        const auto [elementTop, elementBottom] = CElementBlock::PaintedRows(element);
        left = std::min(left, static_cast<long long>(cell->m_nTextX) + element->m_x);
        top = std::min(top, cell->m_nTextY + elementTop);
        right =
            std::max(right, static_cast<long long>(cell->m_nTextX) + element->GetPaintedRight());
        bottom = std::max(bottom, cell->m_nTextY + elementBottom);
    }
    const auto clamped = [](long long twips, int offset) {
        return static_cast<int>(std::clamp<long long>(twips + offset, INT_MIN, INT_MAX));
    };
    return CRect(clamped(left, table.x), clamped(top, table.y), clamped(right, table.x),
                 clamped(bottom, table.y));
}

std::optional<CRect> CTextEditArea::ChangedCell() const {
    if (ShapeOf(m_pCell) != m_table)
        return std::nullopt;
    CRect area = PaintedCell(m_pCell, m_table->item.TopLeft());
    area.UnionRect(area, m_cellBefore);
    return area;
}
