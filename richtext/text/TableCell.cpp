/*
 * Ties a block of text to a rectangle in a table. A change of size or text leads to Layout, which
 * measures the text and then calls SetPosition to place it by the vertical alignment. The stored
 * form of the cell is cached, so changes to position, size or layout first go through
 * ForgetStoredPart, which also tells the table. Methods that move or delete elements reset the
 * caret and anchor before laying out, because the old positions may no longer exist.
 */
#include "richtext/text/TableCell.h"

#include "objects/gdi/Units.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"

#include <algorithm>

CTableCell::CTableCell(CIkoDoc* document, CTableModel* table)
    : CBoxTextBlock(document, table, typeTableCell, 0, 0, 1) {}

CTableCell::CTableCell(CIkoDoc* document, CTableModel* table, int firstRow, int firstColumn,
                       int lastRow, int lastColumn, int x, int y, int width, int height)
    : CBoxTextBlock(document, table, typeTableCell, width - 2 * kInset, height - 2 * kInset, 1),
      m_nFirstRow(firstRow), m_nFirstColumn(firstColumn), m_nLastRow(lastRow),
      m_nLastColumn(lastColumn), m_x(x), m_y(y), m_nWidth(width), m_nHeight(height),
      m_nTextX(x + kInset), m_nTextY(y + kInset), m_nTextWidth(width - 2 * kInset),
      m_nTextHeight(height - 2 * kInset) {
    // Named with its class because a virtual call in a constructor would not reach a further
    // derived override anyway. It replaces the provisional text height and text y with measured
    // ones.
    CTableCell::Layout(1);
}

CTableCell::~CTableCell() = default;

void CTableCell::Draw(CDC* dc, double scale, int originX, int originY, int mode,
                      CTextMeasure* measure) {
    CElementBlock::Draw(dc, scale, originX + TwipsToPixels(dc, scale, m_nTextX),
                        originY + TwipsToPixels(dc, scale, m_nTextY), mode, measure);
}

void CTableCell::Layout(int) {
    // A layout measures the text again, which may change what is stored (a break mark takes
    // the format before it, the content height).
    ForgetStoredPart();
    CBoxTextBlock::Layout(0);
    m_nTextWidth = GetBoxWidth();
    m_nTextHeight = GetContentHeight();
    // The position is the same, but the content height may have changed, and the text y depends on
    // it.
    SetPosition(m_x, m_y);
}

void CTableCell::SetPosition(int x, int y) {
    int textY = m_nTextY;
    switch (m_nVAlign) {
    case 16:
        textY = y + kInset;
        break;
    case 32:
        // With y 1000, a box height of 400 and a content height of 200, the text starts at 1000 +
        // 40 + 100 = 1140.
        textY = y + kInset + (GetBoxHeight() - GetContentHeight()) / 2;
        break;
    case 64:
        textY = y + kInset + GetBoxHeight() - GetContentHeight();
        break;
    default:
        break;
    }
    // The table sets every cell of a row or column that moves, most of them where they are.
    if (x == m_x && y == m_y && m_nTextX == x + kInset && textY == m_nTextY)
        return;
    ForgetStoredPart();
    m_x = x;
    m_y = y;
    m_nTextX = x + kInset;
    m_nTextY = textY;
}

void CTableCell::SetSize(int width, int height) {
    ForgetStoredPart();
    m_nWidth = width;
    m_nHeight = height;
    // The box is the cell less the inset on both sides: a cell 1000 wide has a box 920 wide.
    SetBoxSize(width - 2 * kInset, height - 2 * kInset);
    Layout(1);
}

CRect CTableCell::GetTextRect() const {
    return CRect(m_nTextX, m_nTextY, m_nTextX + m_nTextWidth, m_nTextY + m_nTextHeight);
}

CSize CTableCell::GetMinContentSize() const {
    // The height starts at 0, so a cell without elements asks for the minimum width and no height.
    CSize size(kMinContentWidth, 0);
    for (int i = 0; i < GetCount(); ++i) {
        const CInlineElement* e = GetElement(i);
        size.cx = std::max<int>(size.cx, e->m_nWidth);
        size.cy = std::max<int>(size.cy, e->m_nHeight);
    }
    return size;
}

void CTableCell::AppendContentOf(CTableCell* other) {
    if (!other || other == this || GetCount() == 0)
        return;
    // The last element is the end-of-text mark, so count - 1 is the place just before it.
    MoveElementsFrom(other, GetCount() - 1);
    // The other cell keeps only its mark: its caret goes back to it.
    other->ChangeCaret() = CTextPosition(0, other->GetName());
    other->SetAnchor(other->GetCaret());
    Layout(1);
}

void CTableCell::ClearText() {
    // Deletes count - 1 elements from the front, which leaves the last one, the mark.
    for (int n = GetCount() - 1; n > 0; --n)
        DeleteAt(0);
    ChangeCaret() = CTextPosition(0, GetName());
    SetAnchor(GetCaret());
    Layout(1);
}

void CTableCell::TakeTextFrom(CTableCell* other) {
    // The own text goes first, so other must be a different cell.
    DeleteAll();
    while (other->GetCount() > 0) {
        std::unique_ptr<CBoardObject> element = other->DetachAt(0);
        // Neither DetachAt nor Add sets the parent, so it is set here, between the two.
        element->SetParent(this);
        Add(std::move(element));
    }
    SetCharFormat(other->GetCharFormat());
    SetParaFormat(other->GetParaFormat());
    ChangeCaret() = CTextPosition(0, GetName());
    SetAnchor(GetCaret());
    // A drag start left from the old text could name an element that is gone.
    m_dragStart = GetCaret();
    Layout(1);
}

void CTableCell::ForgetStoredPart() {
    m_storedParts.reset();
    if (CTableModel* table = GetTable())
        table->CellChanged(this);
}

CTableModel* CTableCell::GetTable() const {
    return static_cast<CTableModel*>(m_pParent);
}

BOOL CTableCell::CanMoveLeft() {
    return GetCaret().m_nIndex > 0;
}

BOOL CTableCell::CanMoveRight() {
    // The mark is the last place for the caret: with 5 elements, index 3 can still move right and
    // index 4 cannot.
    return GetCaret().m_nIndex < GetCount() - 1;
}

BOOL CTableCell::CanMoveUp() {
    CTextPosition caret = GetCaret();
    // The caret may be in a nested block, whose indexes do not count in this cell; lifting gives
    // the cell's own element that contains it.
    LiftToTopLevel(&caret);
    if (caret.m_nIndex < 0 || caret.m_nIndex >= GetCount())
        return FALSE;
    return GetElement(0)->GetLineTop() < GetElement(caret.m_nIndex)->GetLineTop();
}

BOOL CTableCell::CanMoveDown() {
    CTextPosition caret = GetCaret();
    LiftToTopLevel(&caret);
    if (caret.m_nIndex < 0 || caret.m_nIndex >= GetCount())
        return FALSE;
    return GetElement(caret.m_nIndex)->GetLineTop() < GetElement(GetCount() - 1)->GetLineTop();
}

BOOL CTableCell::WriteRtf(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors) {
    return WriteRtfRange(file, 0, GetCount(), fonts, colors);
}
