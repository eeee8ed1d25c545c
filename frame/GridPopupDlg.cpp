/*
 * Lays out image cells in a grid, shows them as a modal popup and reports the cell the mouse is
 * released on. The grid is filled with SetCell before ShowAt, which blocks in exec() until a
 * release or a key accepts the dialog and then drops the cells. Painting and hit testing share
 * GetCellRect and Cell, so a cell is hit where it is drawn. Mouse presses and moves set the hot
 * column and row through TrackHot, and the repaint it asks for draws that cell raised.
 */
#include "frame/GridPopupDlg.h"

#include "frame/DrawExtDialog.h"
#include "frame/DrawExtStyle.h"
#include "objects/gdi/MemoryDC.h"
#include "platform/DC.h"
#include "platform/ImageList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr COLORREF kBufferFill = 0xFEFEFE;
// The image's background, left out when the cell is drawn.
constexpr COLORREF kImageBack = 0xC0C0C0;
// The raised or sunken box stands this far out of the cell.
constexpr int kBoxMargin = 4;
// The window is this much larger than the grid in each direction.
constexpr int kWindowMargin = 10;

} // namespace

// ---- CGridCell -------------------------------------------------------------------------------

void CGridCell::Draw(CDC* dc, const CRect& rect, BOOL hot) {
    CRect box = rect;
    box.InflateRect(kBoxMargin, kBoxMargin);
    // The hot look wins over the checked one, so the current choice rises too while the mouse is
    // on it.
    if (hot || m_bRaised)
        DrawRaisedBox(dc, box);
    else if (m_bChecked)
        DrawSunkenBox(dc, box);
    // The picture is fetched once and kept: a later change to m_nImage or to the list does not
    // show in a cell already painted.
    if (m_image.IsEmpty()) {
        CMemoryDC image(dc, rect.Width(), rect.Height(), kImageBack);
        m_pImageList->Draw(&image, m_nImage, CPoint(0, 0), ILD_NORMAL);
        m_image.CreateFromDC(&image);
    }
    m_image.DrawTransparent(dc, rect.left, rect.top, rect.Width(), rect.Height(), kImageBack);
}

// ---- CGridPopupDlg ---------------------------------------------------------------------------

int CGridPopupDlg::s_nGap = 6;

CGridPopupDlg::CGridPopupDlg(int columns, int rows, int cellWidth, int cellHeight, QWidget* parent)
    : QDialog(parent), m_nColumns(std::max(columns, 0)), m_nRows(std::max(rows, 0)),
      m_nCellWidth(cellWidth), m_nCellHeight(cellHeight) {
    // A grid of 10 rows and 17 columns still gets 6; an 11th row or an 18th column brings it down
    // to 2.
    s_nGap = rows > 10 || columns > 17 ? 2 : 6;
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Without tracking, Qt reports moves only while a button is down, and the hot cell would not
    // follow the mouse.
    setMouseTracking(true);
    m_cells.resize(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows));
}

CGridPopupDlg::~CGridPopupDlg() = default;

BOOL CGridPopupDlg::SetCell(CGridCell::Target target, UINT command, CImageList* images, int image,
                            int column, int row, BOOL checked, BOOL raised) {
    if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows)
        return FALSE;
    auto cell = std::make_unique<CGridCell>();
    cell->m_target = std::move(target);
    cell->m_nCommand = command;
    cell->m_pImageList = images;
    cell->m_nImage = image;
    cell->m_bChecked = checked;
    cell->m_bRaised = raised;
    // Cells are stored row by row: with 5 columns, column 2 of row 1 is entry 7. A cell already
    // there is replaced and freed.
    m_cells[static_cast<size_t>(column + row * m_nColumns)] = std::move(cell);
    return TRUE;
}

CRect CGridPopupDlg::GetCellRect(int column, int row) const {
    // The gap lies on both sides of a cell, so neighbours are two gaps apart: at width 20 and gap
    // 6, column 0 starts at 6 and column 2 at 6 + 2 * 32 = 70.
    const int x = s_nGap + column * (m_nCellWidth + 2 * s_nGap);
    const int y = s_nGap + row * (m_nCellHeight + 2 * s_nGap);
    return CRect(x, y, x + m_nCellWidth, y + m_nCellHeight);
}

CSize CGridPopupDlg::GetGridSize() const {
    return CSize(m_nColumns * (m_nCellWidth + 2 * s_nGap), m_nRows * (m_nCellHeight + 2 * s_nGap));
}

// Null for an empty place as well as for a cell that is not set. The column and row are not
// checked; the callers stay inside the grid.
CGridCell* CGridPopupDlg::Cell(int column, int row) const {
    CGridCell* cell = m_cells[static_cast<size_t>(column + row * m_nColumns)].get();
    return cell && cell->IsSet() ? cell : nullptr;
}

CRect CGridPopupDlg::FindCommandCell(UINT command) const {
    for (int row = 0; row < m_nRows; ++row) {
        for (int column = 0; column < m_nColumns; ++column) {
            const CGridCell* cell = Cell(column, row);
            if (cell && cell->m_nCommand == command)
                return GetCellRect(column, row);
        }
    }
    return CRect();
}

const CGridCell* CGridPopupDlg::CellAt(const QPoint& point, int* column, int* row) const {
    if (!rect().contains(point))
        return nullptr;
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nColumns; ++c) {
            const CGridCell* cell = Cell(c, r);
            if (cell && GetCellRect(c, r).PtInRect(CPoint(point.x(), point.y()))) {
                if (column)
                    *column = c;
                if (row)
                    *row = r;
                return cell;
            }
        }
    }
    return nullptr;
}

int CGridPopupDlg::ShowAt(int x, int y) {
    m_nX = x;
    m_nY = y;
    const CSize grid = GetGridSize();
    resize(grid.cx + kWindowMargin, grid.cy + kWindowMargin);
    if (m_nX == 0 && m_nY == 0) {
        if (QWidget* owner = parentWidget())
            move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    } else {
        move(m_nX, m_nY);
    }
    // A toolbar's tooltip would stay above the cells.
    QToolTip::hideText();
    exec();
    // Another ShowAt needs the cells set again.
    for (std::unique_ptr<CGridCell>& cell : m_cells)
        cell.reset();
    return IDOK;
}

QImage CGridPopupDlg::Render() {
    CDC screen;
    QImage target(size(), QImage::Format_RGB32);
    screen.AttachImage(&target);
    CMemoryDC buffer(&screen, width(), height(), kBufferFill);
    CDrawExtDialog::FillBackground(&buffer, width(), height());
    for (int row = 0; row < m_nRows; ++row) {
        for (int column = 0; column < m_nColumns; ++column) {
            if (CGridCell* cell = Cell(column, row))
                cell->Draw(&buffer, GetCellRect(column, row),
                           column == m_nHotColumn && row == m_nHotRow);
        }
    }
    screen.BitBlt(0, 0, width(), height(), &buffer, 0, 0, SRCCOPY);
    // The DC was given the address of target, so it lets go of the image before that is returned.
    screen.DetachImage();
    return target;
}

void CGridPopupDlg::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, Render());
}

void CGridPopupDlg::TrackHot(const QPoint& point) {
    // CellAt writes only on a hit, so clearing first leaves -1, -1 when the mouse is off the
    // cells.
    m_nHotColumn = -1;
    m_nHotRow = -1;
    CellAt(point, &m_nHotColumn, &m_nHotRow);
    update();
}

// The popup holds the mouse, so these arrive wherever the mouse is; a press outside does not
// close it, the release does.
void CGridPopupDlg::mousePressEvent(QMouseEvent* event) {
    TrackHot(event->position().toPoint());
}

void CGridPopupDlg::mouseMoveEvent(QMouseEvent* event) {
    TrackHot(event->position().toPoint());
}

// The command reaches its target after the popup has closed.
void CGridPopupDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (const CGridCell* cell = CellAt(event->position().toPoint()))
        cell->Post();
    accept();
}

void CGridPopupDlg::keyPressEvent(QKeyEvent*) {
    accept();
}
