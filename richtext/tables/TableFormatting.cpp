// Formats applied to table cells rather than to one text (character attributes, line spacing,
// paragraph and vertical alignment) and the line style and colour of the grid lines around and
// inside the selected cells.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <functional>

// With wholeTable every cell; one selected cell alone; otherwise the cells of the selection
// rectangle. Each cell once, at its first slot, in row-major order.
std::vector<std::pair<CCellPos, CTableCell*>> CTableModel::CellsConcerned(BOOL wholeTable) {
    std::vector<std::pair<CCellPos, CTableCell*>> cells;
    CCellPos tl(0, 0);
    CCellPos br(m_nRows - 1, m_nColumns - 1);
    if (!wholeTable) {
        if (IsSingleCellSelected()) {
            const CCellPos start = GetSelectionStart();
            cells.emplace_back(start, GetCell(start));
            return cells;
        }
        GetSelectionRect(&tl, &br);
    }
    for (int r = tl.m_nRow; r <= br.m_nRow; ++r) {
        for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c) {
            CTableCell* cell = Slot(r, c);
            if (cell->m_nFirstRow == r && cell->m_nFirstColumn == c)
                cells.emplace_back(CCellPos(r, c), cell);
        }
    }
    return cells;
}

// One selected cell changes its text selection; otherwise each cell concerned changes its
// whole text (its caret and anchor stay where they are).
void CTableModel::ChangeCellTexts(BOOL wholeTable,
                                  const std::function<void(CTableCell*, BOOL all)>& change) {
    const BOOL all = wholeTable || !IsSingleCellSelected();
    for (const auto& [position, cell] : CellsConcerned(wholeTable)) {
        change(cell, all);
        FitCellToText(position.m_nRow, position.m_nColumn, FALSE);
    }
    Relayout(FALSE);
}

void CTableModel::ApplyCharFormat(BOOL wholeTable, WORD attribute, const CString& face, WORD size,
                                  BYTE letterItalic, BYTE bold, BYTE italic, BYTE underline,
                                  COLORREF colour) {
    ChangeCellTexts(wholeTable, [&](CTableCell* cell, BOOL all) {
        cell->ApplyCharFormat(all, attribute, face, size, letterItalic, bold, italic, underline,
                              colour);
    });
}

void CTableModel::SetLineSpacing(BOOL wholeTable, BYTE spacingKind) {
    ChangeCellTexts(wholeTable,
                    [&](CTableCell* cell, BOOL all) { cell->SetLineSpacing(all, spacingKind); });
}

void CTableModel::SetAlignment(BOOL wholeTable, BYTE alignment) {
    ChangeCellTexts(wholeTable,
                    [&](CTableCell* cell, BOOL all) { cell->SetAlignment(all, alignment); });
}

BOOL CTableModel::SetCellVerticalAlignment(BOOL wholeTable, BYTE alignment) {
    // The stored form admits only these three; any other would make the table unloadable.
    if (alignment != 16 && alignment != 32 && alignment != 64)
        return FALSE;
    for (const auto& [position, cell] : CellsConcerned(wholeTable)) {
        cell->m_nVAlign = alignment;
        cell->SetPosition(cell->m_x, cell->m_y);
    }
    return TRUE;
}

BOOL CTableModel::HasTextFrame(BOOL wholeTable) {
    for (const auto& [position, cell] : CellsConcerned(wholeTable))
        if (cell->HasTextFrame(TRUE))
            return TRUE;
    return FALSE;
}

void CTableModel::SetTextFrameColor(BOOL wholeTable, COLORREF colour) {
    for (const auto& [position, cell] : CellsConcerned(wholeTable))
        cell->SetTextFrameColor(TRUE, colour);
}

// ---- Borders -------------------------------------------------------------------------------

CBorderSet CTableModel::GetSelectionBorders() {
    CBorderSet set;
    if (IsSingleCellSelected()) {
        const CTableCell* cell = GetCell(GetSelectionStart());
        set.m_bHasInnerHorz = 0;
        set.m_bHasInnerVert = 0;
        set.m_top = *Horz(cell->m_nFirstRow, cell->m_nFirstColumn);
        set.m_bottom = *Horz(cell->m_nLastRow + 1, cell->m_nFirstColumn);
        set.m_left = *Vert(cell->m_nFirstRow, cell->m_nFirstColumn);
        set.m_right = *Vert(cell->m_nFirstRow, cell->m_nLastColumn + 1);
        return set;
    }
    CCellPos tl;
    CCellPos br;
    GetSelectionRect(&tl, &br);
    const CTableCell* p = Slot(tl.m_nRow, tl.m_nColumn);
    const CTableCell* q = Slot(br.m_nRow, br.m_nColumn);
    auto startsAt = [this](int r, int c) {
        const CTableCell* cell = Slot(r, c);
        return cell->m_nFirstRow == r && cell->m_nFirstColumn == c;
    };
    set.m_bHasInnerHorz = 0;
    for (int r = tl.m_nRow + 1; r <= br.m_nRow && !set.m_bHasInnerHorz; ++r) {
        for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c) {
            if (startsAt(r, c)) {
                set.m_bHasInnerHorz = 1;
                set.m_innerHorz = *Horz(r, c);
                break;
            }
        }
    }
    set.m_bHasInnerVert = 0;
    for (int c = tl.m_nColumn + 1; c <= br.m_nColumn && !set.m_bHasInnerVert; ++c) {
        for (int r = tl.m_nRow; r <= br.m_nRow; ++r) {
            if (startsAt(r, c)) {
                set.m_bHasInnerVert = 1;
                set.m_innerVert = *Vert(r, c);
                break;
            }
        }
    }
    set.m_top = *Horz(p->m_nFirstRow, p->m_nFirstColumn);
    set.m_left = *Vert(p->m_nFirstRow, p->m_nFirstColumn);
    set.m_bottom = *Horz(q->m_nLastRow + 1, p->m_nFirstColumn);
    set.m_right = *Vert(p->m_nFirstRow, q->m_nLastColumn + 1);
    return set;
}

void CTableModel::OnTableBorders() {
    CIkoDoc* document = GetDocument();
    if (!document)
        return;
    const CBorderSet current = GetSelectionBorders();
    CBorderSet edited = current;
    if (!document->RunTableBorderDialog(&edited) || !(edited != current))
        return;
    ApplyBorders(edited);
    document->SendTableBorders(edited);
}

void CTableModel::ApplyBorders(CBorderSet borders) {
    if (CPageSet* pageSet = GetPageSet())
        pageSet->SaveUndo();
    auto set = [](CTableBorder* border, const CTableBorder& value) {
        if (border)
            *border = value;
    };
    if (IsSingleCellSelected()) {
        const CTableCell* cell = GetCell(GetSelectionStart());
        for (int c = cell->m_nFirstColumn; c <= cell->m_nLastColumn; ++c) {
            set(GetHorzBorder(cell->m_nFirstRow, c), borders.m_top);
            set(GetHorzBorder(cell->m_nLastRow + 1, c), borders.m_bottom);
        }
        for (int r = cell->m_nFirstRow; r <= cell->m_nLastRow; ++r) {
            set(GetVertBorder(r, cell->m_nFirstColumn), borders.m_left);
            set(GetVertBorder(r, cell->m_nLastColumn + 1), borders.m_right);
        }
        return;
    }
    CCellPos tl;
    CCellPos br;
    GetSelectionRect(&tl, &br);
    const CTableCell* p = Slot(tl.m_nRow, tl.m_nColumn);
    const CTableCell* q = Slot(br.m_nRow, br.m_nColumn);
    for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c) {
        set(GetHorzBorder(p->m_nFirstRow, c), borders.m_top);
        set(GetHorzBorder(q->m_nLastRow + 1, c), borders.m_bottom);
    }
    for (int r = tl.m_nRow; r <= br.m_nRow; ++r) {
        set(GetVertBorder(r, p->m_nFirstColumn), borders.m_left);
        set(GetVertBorder(r, q->m_nLastColumn + 1), borders.m_right);
    }
    for (int line = tl.m_nRow + 1; line <= br.m_nRow; ++line)
        for (int c = tl.m_nColumn; c <= br.m_nColumn; ++c)
            set(GetHorzBorder(line, c), borders.m_innerHorz);
    for (int line = tl.m_nColumn + 1; line <= br.m_nColumn; ++line)
        for (int r = tl.m_nRow; r <= br.m_nRow; ++r)
            set(GetVertBorder(r, line), borders.m_innerVert);
}
