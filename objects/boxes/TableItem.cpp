/*
 * Puts a grid model on a board page and converts between the page's coordinates and the model's:
 * the mouse methods subtract the item's origin, the drawing methods add it. HitTest yields a code,
 * and the press, move and release methods choose their action by that code. The selected cells
 * live in the model, while the pointer position and the active text live in the page attributes;
 * copying, deleting and drawing consult them. Methods that may change cells first call ForgetKept
 * on the model, so that stored parts kept from earlier are not reused for changed cells.
 */
#include "objects/boxes/TableItem.h"

#include "documents/document/IkoDoc.h"
#include "documents/views/PageWnd.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemList.h"
#include "objects/items/PageAttributes.h"
#include "objects/items/PointList.h"
#include "platform/DC.h"
#include "platform/MemFile.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The move mark: a square of 160 twips around the top-left corner.
constexpr int kMoveMarkHalf = 80;

bool IsInnerCode(int code) {
    // This relies on the numeric order of the hit codes: whatever lies between the two ends counts
    // as inside. The two line codes must lie in that range, because the move and release methods
    // test for them only after this test has passed.
    return code >= HitCode::tableLeftStrip && code <= HitCode::tableCell;
}

bool IsLineCode(int code) {
    return code == HitCode::tableRowLine || code == HitCode::tableColumnLine;
}

} // namespace

CTableItem::CTableItem(CIkoDoc* document, CBoardObject* parent)
    : CBoardItem(document, parent), m_pModel(std::make_unique<CTableModel>(document, this)) {
    m_nType = typeTable;
    SetWrap(0);
    SetLayer(kTableLayer);
    // The grid is built before the size is taken, since the width and height come from it.
    // Building it here also keeps the model usable before anything is loaded or set.
    m_pModel->Build(1, 1, nullptr);
    SetSize(CSize(m_pModel->GetWidth(), m_pModel->GetHeight()));
}

CTableItem::~CTableItem() = default;

CTableModel* CTableItem::GetModel() {
    // The parts are forgotten at this call, not at the later change, so fetch the pointer again
    // for new changes instead of holding it across a store. Use ReadModel for reading, which keeps
    // the parts.
    m_pModel->ForgetKept();
    return m_pModel.get();
}

void CTableItem::SetModel(std::unique_ptr<CTableModel> model) {
    if (!model)
        return;
    model->ForgetKept();
    // The model may have been built under another parent, so it is attached to this item before it
    // is taken over. The previous model is destroyed by the move, and pointers to it or its cells
    // become invalid.
    model->SetParent(this);
    m_pModel = std::move(model);
}

BOOL CTableItem::TakeModelSize() {
    const CSize size(m_pModel->GetWidth(), m_pModel->GetHeight());
    if (size == GetSize())
        return FALSE;
    SetSize(size);
    // The text is unchanged; setting it again after SetSize lays it out for the new size.
    SetCaption(GetCaption(), TRUE);
    return TRUE;
}

// ---- Stored form ---------------------------------------------------------------------------

void CTableItem::Load(CArchive& ar, int schema) {
    // The item's record and the model are read into locals first, in the order Store writes them.
    // An archive exception from either read leaves before CommitItem, so the old record and the
    // old model stay together.
    const ItemRecord item = ReadItem(ar, schema);
    auto model = std::make_unique<CTableModel>(GetDocument(), this);
    model->Load(ar, schema);
    CommitItem(item, schema);
    m_pModel = std::move(model);
    // The caption is laid out for the loaded size.
    SetCaption(GetCaption(), TRUE);
}

void CTableItem::Store(CArchive& ar, int schema) {
    CBoardItem::Store(ar, schema);
    m_pModel->Store(ar, schema);
}

void CTableItem::StoreParts(CStoredPartWriter& writer, int schema) {
    CBoardItem::Store(writer.Archive(), schema);
    m_pModel->StoreParts(writer, schema);
}

void CTableItem::ForgetStoredParts() {
    m_pModel->ForgetKept();
}

void CTableItem::RegisterFormats(int mode) {
    CBoardItem::RegisterFormats(mode);
    m_pModel->RegisterFormats(mode);
}

void CTableItem::MarkImagesUsed(int mode) {
    m_pModel->MarkImagesUsed(mode);
}

// ---- Mouse ---------------------------------------------------------------------------------

CBoardObject* CTableItem::HitTest(int x, int y, int* hitCode) {
    // The mark is tested before the rectangle because half of it lies outside the table. With the
    // origin at (1000, 1000), the point (930, 1070) hits the mark although it is left of the
    // table, while (1081, 1000) goes on to the rectangle test and reaches the model as (81, 0).
    if (std::abs(x - GetOrigin().x) <= kMoveMarkHalf &&
        std::abs(y - GetOrigin().y) <= kMoveMarkHalf) {
        *hitCode = HitCode::tableMove;
        return this;
    }
    if (!GetRect().PtInRect(CPoint(x, y))) {
        *hitCode = HitCode::none;
        return nullptr;
    }
    *hitCode = m_pModel->HitTest(x - GetOrigin().x, y - GetOrigin().y);
    return this;
}

int CTableItem::OnLButtonDown(int x, int y, int* hitCode) {
    // The mouse selects cells and moves carets and grid lines.
    m_pModel->ForgetKept();
    CPageAttributes* attrs = GetPageAttributes();
    auto* list = dynamic_cast<CItemList*>(GetParentObject());
    const int code = *hitCode;
    if (code == HitCode::tableMove) {
        // The list is cleared before this item is selected; the other order could deselect it
        // again.
        if (list)
            list->ClearSelection();
        SetSelected(1);
        if (attrs) {
            attrs->m_ptLast.SetPoint(x, y);
            attrs->SetActiveText(nullptr);
        }
        // Taking the mark selects the whole grid: a table of 3 rows and 4 columns gets (0, 0) to
        // (2, 3). The active text was dropped above, as no single cell is being edited then.
        m_pModel->SetSelection(
            CCellPos(0, 0), CCellPos(m_pModel->GetRowCount() - 1, m_pModel->GetColumnCount() - 1));
        return 1;
    }
    if (!IsInnerCode(code))
        return 0;
    // This must run before the list is cleared, while IsSelected still tells whether the item was
    // selected before the press. A newly selected table starts from cell (0, 0) instead of the
    // start left over from last time.
    if (!IsSelected())
        m_pModel->SetSelection(CCellPos(0, 0), m_pModel->GetSelectionEnd());
    if (list)
        list->ClearSelection();
    SetSelected(1);
    const CCellPos start = m_pModel->GetSelectionStart();
    // A range is reduced to its start cell, so (1, 1) to (2, 3) becomes (1, 1) alone. The model
    // then handles the press at the pointer with a single cell selected.
    m_pModel->SetSelection(start, start);
    m_pModel->UpdateFocusCell();
    m_pModel->OnLButtonDown(x - GetOrigin().x, y - GetOrigin().y);
    return 1;
}

int CTableItem::OnMouseMove(int x, int y, int hitCode) {
    m_pModel->ForgetKept();
    if (hitCode == HitCode::tableMove)
        return CBoardItem::OnMouseMove(x, y, hitCode);
    if (!IsInnerCode(hitCode))
        return 1;
    // While a grid line is dragged just the pointer position is recorded, from which DrawHandles
    // places the guide line. The model learns of the drag on release.
    if (IsLineCode(hitCode)) {
        if (CPageAttributes* attrs = GetPageAttributes())
            attrs->m_ptLast.SetPoint(x, y);
        return 1;
    }
    m_pModel->OnMouseMove(x - GetOrigin().x, y - GetOrigin().y);
    return 1;
}

int CTableItem::OnLButtonUp(int x, int y, int hitCode) {
    m_pModel->ForgetKept();
    if (!IsInnerCode(hitCode))
        return 1;
    if (IsLineCode(hitCode)) {
        m_pModel->OnLButtonUp(x - GetOrigin().x, y - GetOrigin().y);
        // The model has handled the line's release by now, so the item adopts whatever size the
        // grid has.
        TakeModelSize();
        return 1;
    }
    // With a range selected no cell's text may stay active; with one cell the focus is brought to
    // that cell.
    if (!m_pModel->IsSingleCellSelected()) {
        if (CPageAttributes* attrs = GetPageAttributes())
            attrs->SetActiveText(nullptr);
    } else {
        m_pModel->UpdateFocusCell();
    }
    return 1;
}

int CTableItem::OnLButtonDblClk(int x, int y, int* /*hitCode*/) {
    m_pModel->ForgetKept();
    return m_pModel->OnLButtonDblClk(x - GetOrigin().x, y - GetOrigin().y);
}

// ---- Drawing -------------------------------------------------------------------------------

void CTableItem::Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) {
    // The origin is in twips and dx and dy are in pixels, so the origin is converted before they
    // are added. The base class draws after the grid and thus on top of it.
    m_pModel->Draw(pDC, scale, dx + TwipsToPixels(pDC, scale, GetOrigin().x),
                   dy + TwipsToPixels(pDC, scale, GetOrigin().y), flags, measure);
    CBoardItem::Draw(pDC, scale, dx, dy, flags, measure);
}

void CTableItem::DrawRubberBand(CDC* pDC, double scale, CPointList* points) {
    if (!points || points->GetCount() < 2)
        return;
    CPoint a;
    CPoint b;
    points->GetAt(&a, 0);
    points->GetAt(&b, 1);
    CRect r(a, b);
    // The drag may run in any direction, so its corners are put in order before the width and
    // height are used.
    r.NormalizeRect();
    const int cellWidth = TwipsToPixels(pDC, scale, CTableModel::kDefaultColumnWidth);
    const int cellHeight = TwipsToPixels(pDC, scale, CTableModel::kDefaultRowHeight);
    // At a small scale a cell can shrink to zero pixels; the test prevents a division by zero, and
    // then just the base class draws.
    if (cellWidth > 0 && cellHeight > 0) {
        // Only whole cells are shown: 200 pixels at 60 a column give 3 columns, with lines at 0,
        // 60, 120 and 180. The loops include the last index because a grid has one more line than
        // it has cells.
        const int columns = r.Width() / cellWidth;
        const int rows = r.Height() / cellHeight;
        CPenSelector pen(pDC, PS_SOLID, 1, 0);
        for (int k = 0; k <= rows; ++k) {
            pDC->MoveTo(r.left, r.top + k * cellHeight);
            pDC->LineTo(r.left + columns * cellWidth, r.top + k * cellHeight);
        }
        for (int k = 0; k <= columns; ++k) {
            pDC->MoveTo(r.left + k * cellWidth, r.top);
            pDC->LineTo(r.left + k * cellWidth, r.top + rows * cellHeight);
        }
        pen.Restore(pDC);
    }
    CBoardItem::DrawRubberBand(pDC, scale, points);
}

void CTableItem::DrawHandles(CDC* pDC, double scale, int dx, int dy) {
    DrawMoveFrame(pDC, scale, dx, dy, GetOrigin().x, GetOrigin().y);
    auto* list = dynamic_cast<CItemList*>(GetParentObject());
    auto px = [&](int twips) { return TwipsToPixels(pDC, scale, twips); };
    // Cell selection is shown just while this is the sole selected item; the move frame above is
    // drawn in any case.
    if (list && list->GetSelectedCount() == 1) {
        const CRect r = GetRect();
        if (m_pModel->IsSingleCellSelected()) {
            CTableCell* cell = m_pModel->GetCell(m_pModel->GetSelectionStart());
            cell->DrawSelection(pDC, scale, dx + px(r.left + cell->m_nTextX),
                                dy + px(r.top + cell->m_nTextY));
        } else {
            // A range has no text position, so a caret left from editing one cell is removed.
            if (CPageWnd* wnd = GetPageWnd()) {
                wnd->HideCaret();
                wnd->DestroyCaret();
            }
            CCellPos tl;
            CCellPos br;
            m_pModel->GetSelectionRect(&tl, &br);
            for (int row = tl.m_nRow; row <= br.m_nRow; ++row) {
                for (int column = tl.m_nColumn; column <= br.m_nColumn; ++column) {
                    const CTableCell* cell = m_pModel->GetCellAt(row, column);
                    // A merged cell is found at every position it covers but is handled at its
                    // first row and column alone. A cell spanning 2 by 2 would otherwise be
                    // inverted four times, which would cancel out.
                    if (cell->m_nFirstRow != row || cell->m_nFirstColumn != column)
                        continue;
                    // The rectangle is drawn in by one pixel on each side to leave the grid lines
                    // uninverted: a cell from 100 to 160 is inverted from 101 to 159.
                    CRect inverted(dx + px(r.left + cell->m_x) + 1, dy + px(r.top + cell->m_y) + 1,
                                   dx + px(r.left + cell->m_x + cell->m_nWidth) - 1,
                                   dy + px(r.top + cell->m_y + cell->m_nHeight) - 1);
                    pDC->InvertRect(&inverted);
                }
            }
        }
    }
    CPageAttributes* attrs = GetPageAttributes();
    if (!attrs || !attrs->m_bMouseDown || !IsLineCode(attrs->m_nHitCode))
        return;
    RECT client{};
    pDC->GetClipBox(&client);
    // m_ptLast follows the pointer, since OnMouseMove updates it, so the guide line moves with the
    // mouse and not with the point first pressed. It spans the whole clip box, beyond the table's
    // edges.
    const CPoint press = TwipsToPixelsPt(pDC, scale, attrs->m_ptLast.x, attrs->m_ptLast.y);
    CPenSelector pen(pDC, PS_DOT, 1, CIkoDoc::GetGridColor());
    if (attrs->m_nHitCode == HitCode::tableRowLine) {
        pDC->MoveTo(client.left, press.y + dy);
        pDC->LineTo(client.right, press.y + dy);
    } else {
        pDC->MoveTo(press.x + dx, client.top);
        pDC->LineTo(press.x + dx, client.bottom);
    }
    pen.Restore(pDC);
}

// ---- Copy, paste and delete ----------------------------------------------------------------

BOOL CTableItem::IsWholeTableSelected() {
    CCellPos tl;
    CCellPos br;
    m_pModel->GetSelectionRect(&tl, &br);
    // In a table of one cell this is true for that cell, which is why the copy and delete modes
    // ask for a single cell first.
    return tl == CCellPos(0, 0) &&
           br == CCellPos(m_pModel->GetRowCount() - 1, m_pModel->GetColumnCount() - 1);
}

CTextBlock* CTableItem::ActiveText() {
    CPageAttributes* attrs = GetPageAttributes();
    return attrs ? attrs->GetActiveText() : nullptr;
}

int CTableItem::GetCopyMode() {
    if (m_pModel->IsSingleCellSelected()) {
        CTextBlock* text = ActiveText();
        return text && text->HasSelection() ? 1 : 0;
    }
    // In a table of 3 rows and 4 columns, (0, 0) to (2, 3) gives 4 and (0, 0) to (2, 2) gives 3.
    return IsWholeTableSelected() ? 4 : 3;
}

std::vector<BYTE> CTableItem::CopySelection() {
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        m_pModel->StoreCellUnit(ar);
        // The archive is closed before the buffer is read, since it may still hold bytes that have
        // not reached the file. The bytes are then copied out, because the buffer belongs to the
        // local file.
        ar.Close();
    }
    const BYTE* data = file.GetBuffer();
    return std::vector<BYTE>(data, data + file.GetLength());
}

void CTableItem::PasteSelection(const BYTE* data, size_t size) {
    m_pModel->ForgetKept();
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    BYTE shape = 0;
    int rows = 0;
    int columns = 0;
    // The unit starts with its shape and its row and column counts. The archive is passed on
    // positioned just behind them, so a shape of 2 with 2 rows and 4 columns calls PasteRows to
    // read the cells from there.
    ar >> shape >> rows >> columns;
    switch (shape) {
    case 1:
        m_pModel->PasteCells(ar, rows, columns);
        break;
    case 2:
        m_pModel->PasteRows(ar, rows, columns);
        break;
    case 3:
        m_pModel->PasteColumns(ar, rows, columns);
        break;
    default:
        break;
    }
}

int CTableItem::GetDeleteMode() {
    if (m_pModel->IsSingleCellSelected()) {
        CTextBlock* text = ActiveText();
        return text && text->CanDelete() ? 1 : 0;
    }
    return IsWholeTableSelected() ? 2 : 3;
}

void CTableItem::DeleteSelection() {
    m_pModel->ForgetKept();
    CCellPos tl;
    CCellPos br;
    m_pModel->GetSelectionRect(&tl, &br);
    for (int row = tl.m_nRow; row <= br.m_nRow; ++row) {
        for (int column = tl.m_nColumn; column <= br.m_nColumn; ++column) {
            CTableCell* cell = m_pModel->GetCellAt(row, column);
            // As in DrawHandles, a merged cell is handled once, at its first position. The cells
            // themselves stay; their texts are emptied.
            if (cell->m_nFirstRow == row && cell->m_nFirstColumn == column)
                cell->ClearText();
        }
    }
    // One layout pass after the loop serves all the cleared cells.
    m_pModel->Relayout(FALSE);
}

BOOL CTableItem::CanBackspace() {
    if (!m_pModel->IsSingleCellSelected())
        return FALSE;
    CTextBlock* text = ActiveText();
    return text && text->CanBackspace();
}

BOOL CTableItem::IsEditingText() {
    // Both tests are needed: the model keeps its cell selection while the item is not selected.
    return IsSelected() && m_pModel->IsSingleCellSelected();
}

void CTableItem::SetWrapAndCaption(BYTE wrap, CString caption) {
    SetWrap(wrap);
    SetCaption(caption, FALSE);
}

BOOL CTableItem::EditProperties() {
    CIkoDoc* document = GetDocument();
    if (!document)
        return FALSE;
    CString caption = GetCaption();
    BYTE wrap = GetWrap();
    const BOOL result = document->EditTableProperties(u"表格属性", &wrap, &caption);
    SetWrap(wrap);
    if (result)
        SetCaption(caption, FALSE);
    document->ReactivateControl();
    return result;
}

int CTableItem::ExportRtfPicture(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors) {
    return m_pModel->WriteRtf(file, fonts, colors) ? 1 : 0;
}

int CTableItem::ExportRtfShape(FILE* file, int, int, CRtfFontTable* fonts, CRtfColorTable* colors) {
    return ExportRtfPicture(file, fonts, colors);
}
