// CGridPopupDlg: a caption-less popup of image cells in a grid (the line styles, the text-box
// styles). It opens at a screen position (centred on its parent for 0, 0) and holds the mouse:
// the cell under the mouse looks raised, the checked cell (the current choice) pressed. A
// release over a cell posts that cell's command to its target; a release anywhere else or any
// key only closes it.
//
// CGridCell is one cell: its target, command id and image. A cell without a target, a command
// or an image list is not set and is neither drawn nor hit.
#pragma once

#include "objects/gdi/Dib.h"
#include "platform/Rect.h"
#include "platform/Types.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class CDC;
class CImageList;

class CGridCell {
public:
    using Target = std::function<void(UINT id)>;

    CGridCell() = default;
    CGridCell(const CGridCell&) = delete;
    CGridCell& operator=(const CGridCell&) = delete;
    virtual ~CGridCell() = default;

    BOOL IsSet() const { return m_target && m_nCommand != 0 && m_pImageList; }
    // The cell at rect: a raised box around it when hot or raised, else a sunken one when
    // checked; then its image with light grey left out.
    void Draw(CDC* dc, const CRect& rect, BOOL hot);
    void Post() const { m_target(m_nCommand); }

    Target m_target;
    UINT m_nCommand = 0;
    BOOL m_bRaised = FALSE;
    BOOL m_bChecked = FALSE;
    CImageList* m_pImageList = nullptr; // not owned
    int m_nImage = -1;

private:
    CDib m_image; // the list's image on light grey, made at the first paint
};

class CGridPopupDlg : public QDialog {
public:
    static constexpr UINT kTemplateId = 730;

    CGridPopupDlg(int columns, int rows, int cellWidth, int cellHeight, QWidget* parent = nullptr);
    ~CGridPopupDlg() override;

    // FALSE, changing nothing, for a column or row outside the grid.
    BOOL SetCell(CGridCell::Target target, UINT command, CImageList* images, int image, int column,
                 int row, BOOL checked, BOOL raised);
    // Runs the popup at a screen position (0, 0 centres it on its parent); IDOK however it
    // ended. The cells are gone afterwards.
    int ShowAt(int x, int y);

    // The space around each cell: 2 for grids of more than 10 rows or 17 columns, else 6. One
    // value for the process, set by every construction.
    static int GetGap() { return s_nGap; }
    // The cell's place in client pixels, and the grid's size.
    CRect GetCellRect(int column, int row) const;
    CSize GetGridSize() const;
    // The place of the set cell that posts the command; empty when there is none.
    CRect FindCommandCell(UINT command) const;
    // The set cell under a client point, or null.
    const CGridCell* CellAt(const QPoint& point, int* column = nullptr, int* row = nullptr) const;
    int GetHotColumn() const { return m_nHotColumn; }
    int GetHotRow() const { return m_nHotRow; }
    // What the popup shows: the background gradient and every set cell.
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CGridCell* Cell(int column, int row) const;
    void TrackHot(const QPoint& point);

    static int s_nGap;

    int m_nColumns;
    int m_nRows;
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nX = 0;
    int m_nY = 0;
    int m_nHotColumn = -1;
    int m_nHotRow = -1;
    std::vector<std::unique_ptr<CGridCell>> m_cells; // (column, row) at column + row * columns
};
