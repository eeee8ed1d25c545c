// CColorGridDlg: the colour picker: a caption-less popup of 64 colour cells (16 columns, 4
// rows). It opens at a screen position (centred on its parent for 0, 0) with the current
// colour's cell drawn selected, and ends at the first click: on a cell with IDOK and that
// colour, anywhere else, or at any key, with IDCANCEL and the colour unchanged. The fill
// popup derives from it with smaller cells and buttons of its own.
#pragma once

#include "frame/DrawExtDialog.h"
#include "platform/Rect.h"

class CDC;

class CColorGridDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 711;
    static constexpr int kCells = 64;
    static constexpr UINT kFirstCellId = 5001;

    explicit CColorGridDlg(QWidget* parent = nullptr);

    int DoModal() override;
    // Opens the grid at a screen point with a starting colour; TRUE with the chosen colour.
    static BOOL Pick(COLORREF* color, CPoint topLeft, QWidget* parent = nullptr);
    // The colour of cell i (0..63): red from i / 16, green from (i / 4) mod 4, blue from
    // i mod 4, each in steps of 0x55.
    static COLORREF PaletteColor(int index);
    // The cell's rectangle in client pixels.
    static CRect CellRect(int index);
    // The cell under a client point, or -1.
    static int CellAt(const QPoint& point);
    // Where the control of an id lies in client pixels (a colour cell 5001 to 5064, or a
    // button of a derived popup); empty for an id the popup does not have.
    virtual CRect ItemRect(UINT id) const;

    COLORREF m_crColor = 0xFF0000;
    int m_nX = 0;
    int m_nY = 0;

    // The place and size of a colour cell in dialog units: cell i at (x + dx (i mod 16),
    // y + dy (i div 16)).
    struct CellLayout {
        int x, dx, y, dy, width, height;
    };

protected:
    CColorGridDlg(UINT templateId, int widthUnits, int heightUnits, const CellLayout& cells,
                  QWidget* parent);
    static CRect UnitsToPixels(int x, int y, int width, int height);
    // The derived popup's own buttons: drawn over the cells, and tried after them by a click
    // (TRUE when one was hit and took its choice).
    virtual void DrawButtons(CDC*) {}
    virtual BOOL ClickButtons(const QPoint&) { return FALSE; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CRect ColorCellRect(int index) const;

    CellLayout m_cells;
};
