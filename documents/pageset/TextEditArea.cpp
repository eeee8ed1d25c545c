#include "documents/pageset/TextEditArea.h"

#include "documents/pageset/PageSet.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <algorithm>

namespace {

CBoardItem* ItemOf(CTableModel* table) {
    return table ? dynamic_cast<CBoardItem*>(table->GetParentObject()) : nullptr;
}

} // namespace

CTextEditArea::CTextEditArea(CPageSet* pageSet, CTextBlock* text)
    : m_pPageSet(pageSet), m_pText(text) {
    if (!pageSet || !text || text->m_caret != text->m_anchor)
        return;
    CItemList* items = pageSet->GetItemList();
    if (text == pageSet) {
        if (!items || items->GetSelectedCount() == 0)
            m_paragraph = CaretParagraph(text);
        return;
    }
    auto* cell = dynamic_cast<CTableCell*>(text);
    CTableModel* table = cell ? cell->GetTable() : nullptr;
    if (!table || !table->IsSingleCellSelected())
        return;
    m_pCell = cell;
    m_table = ShapeOf(cell);
}

CTextEditArea::CTextEditArea(CPageSet* pageSet, CTextBlock* text, int first, int last)
    : m_pPageSet(pageSet), m_pText(text) {
    if (pageSet && text)
        m_paragraph = Paragraphs(text, first, last);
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

std::optional<CTextEditArea::Paragraph> CTextEditArea::CaretParagraph(CTextBlock* text) {
    CTextPosition caret = text->m_caret;
    text->LiftToTopLevel(&caret);
    return Paragraphs(text, caret.m_nIndex, caret.m_nIndex);
}

std::optional<CTextEditArea::Paragraph> CTextEditArea::Paragraphs(CTextBlock* text, int from,
                                                                  int to) {
    const int count = text->GetCount();
    if (from < 0 || from > to || to >= count)
        return std::nullopt;
    int first = from;
    while (first > 0 && !IsParagraphEnd(text->GetElement(first - 1)->GetKind()))
        --first;
    int last = to;
    while (last < count - 1 && !IsBreakMark(text->GetElement(last)->GetKind()))
        ++last;
    long long top = text->GetElement(first)->m_nLineTop;
    long long bottom = top;
    for (int i = first; i <= last; ++i) {
        const CInlineElement* e = text->GetElement(i);
        top = std::min<long long>({top, e->m_nLineTop, e->m_y});
        bottom =
            std::max<long long>({bottom, static_cast<long long>(e->m_nLineTop) + e->m_nLineHeight,
                                 static_cast<long long>(e->m_y) + e->m_nHeight});
    }
    Paragraph paragraph;
    paragraph.lines.SetRect(0, static_cast<int>(top), 0, static_cast<int>(bottom));
    paragraph.restCount = count - last - 1;
    if (last + 1 < count) {
        const CInlineElement* next = text->GetElement(last + 1);
        paragraph.restStart.SetPoint(next->m_x, next->m_nLineTop);
    }
    return paragraph;
}

std::optional<CRect> CTextEditArea::ChangedParagraph() const {
    return AreaBetween(CaretParagraph(m_pText));
}

std::optional<CRect> CTextEditArea::ChangedParagraphs(int first, int last) const {
    if (!m_paragraph || m_pPageSet->GetActiveTextBlock() != m_pText)
        return std::nullopt;
    return AreaBetween(Paragraphs(m_pText, first, last));
}

std::optional<CRect> CTextEditArea::AreaBetween(const std::optional<Paragraph>& after) const {
    CRect bounds;
    m_pPageSet->GetLayoutBounds(&bounds);
    if (!after || bounds.IsRectEmpty())
        return std::nullopt;
    const Paragraph& before = *m_paragraph;
    CRect area(bounds.left, std::min(before.lines.top, after->lines.top), bounds.right,
               std::max(before.lines.bottom, after->lines.bottom));
    // The text after the paragraph keeps its layout only where it starts where it did.
    if (after->restCount != before.restCount || after->restStart != before.restStart)
        area.bottom = bounds.bottom;
    return area;
}

std::optional<CTextEditArea::TableShape> CTextEditArea::ShapeOf(CTableCell* cell) {
    CTableModel* table = cell->GetTable();
    CBoardItem* item = ItemOf(table);
    if (!item)
        return std::nullopt;
    return TableShape{item->GetRect(), table->GetColumnWidths(), table->GetRowHeights()};
}

std::optional<CRect> CTextEditArea::ChangedCell() const {
    if (ShapeOf(m_pCell) != m_table)
        return std::nullopt;
    CRect cell(m_pCell->m_x, m_pCell->m_y, m_pCell->m_x + m_pCell->m_nWidth,
               m_pCell->m_y + m_pCell->m_nHeight);
    cell.OffsetRect(m_table->item.TopLeft());
    return cell;
}
