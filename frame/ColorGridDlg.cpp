/*
 * Shows 64 colours as a grid and hands back the one clicked. Pick puts the starting colour and
 * position into a grid, DoModal places it, and the mouse and key handlers end the modal loop, with
 * a clicked colour stored in m_crColor first. Painting and clicking both go through ColorCellRect,
 * which reads the layout given to the constructor, so a derived popup's cells are drawn and hit in
 * the same places.
 */
#include "frame/ColorGridDlg.h"

#include "frame/DrawExtStyle.h"
#include "platform/DC.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

// The template's size and cell layout in dialog units, and the dialog font's base units.
constexpr int kWidthUnits = 254;
constexpr int kHeightUnits = 60;
constexpr int kColumns = 16;
constexpr double kBaseX = 6.0 / 4.0;
constexpr double kBaseY = 13.0 / 8.0;

int UnitsToX(int units) {
    return static_cast<int>(std::lround(units * kBaseX));
}

int UnitsToY(int units) {
    return static_cast<int>(std::lround(units * kBaseY));
}

constexpr CColorGridDlg::CellLayout kCellLayout = {4, 15, 3, 13, 13, 10};

// The right and bottom edges are converted as positions, not as sizes, so neighbours given the
// same unit meet at the same pixel. Widths can then differ by one: of two cells 13 units wide, the
// one at 4 spans 6 to 26 and the one at 19 spans 29 to 48.
CRect UnitsRect(int x, int y, int width, int height) {
    return CRect(UnitsToX(x), UnitsToY(y), UnitsToX(x + width), UnitsToY(y + height));
}

CRect LayoutRect(const CColorGridDlg::CellLayout& c, int index) {
    return UnitsRect(c.x + c.dx * (index % kColumns), c.y + c.dy * (index / kColumns), c.width,
                     c.height);
}

} // namespace

CColorGridDlg::CColorGridDlg(QWidget* parent)
    : CColorGridDlg(kTemplateId, kWidthUnits, kHeightUnits, kCellLayout, parent) {}

CColorGridDlg::CColorGridDlg(UINT templateId, int widthUnits, int heightUnits,
                             const CellLayout& cells, QWidget* parent)
    : CDrawExtDialog(templateId, parent), m_cells(cells) {
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedSize(UnitsToX(widthUnits), UnitsToY(heightUnits));
}

CRect CColorGridDlg::UnitsToPixels(int x, int y, int width, int height) {
    return UnitsRect(x, y, width, height);
}

// The four levels are 0, 0x55, 0xAA and 0xFF. Index 27 splits into 1, 2 and 3, which gives
// RGB(0x55, 0xAA, 0xFF).
COLORREF CColorGridDlg::PaletteColor(int index) {
    const auto step = [](int n) { return static_cast<BYTE>(n * 0x55); };
    return RGB(step(index / 16), step((index / 4) % 4), step(index % 4));
}

// Uses the standard layout whatever popup is open; code that serves derived popups needs
// ColorCellRect.
CRect CColorGridDlg::CellRect(int index) {
    return LayoutRect(kCellLayout, index);
}

CRect CColorGridDlg::ColorCellRect(int index) const {
    return LayoutRect(m_cells, index);
}

CRect CColorGridDlg::ItemRect(UINT id) const {
    // Both bounds are tested before the subtraction, which is unsigned and would wrap for an id
    // below kFirstCellId.
    if (id < kFirstCellId || id >= kFirstCellId + kCells)
        return CRect();
    return ColorCellRect(static_cast<int>(id - kFirstCellId));
}

int CColorGridDlg::CellAt(const QPoint& point) {
    for (int i = 0; i < kCells; ++i) {
        if (CellRect(i).PtInRect(CPoint(point.x(), point.y())))
            return i;
    }
    return -1;
}

BOOL CColorGridDlg::Pick(COLORREF* color, CPoint topLeft, QWidget* parent) {
    CColorGridDlg grid(parent);
    // The caller's colour is read as the starting selection and written back after IDOK only, so
    // the pointer must be valid on entry.
    grid.m_crColor = *color;
    grid.m_nX = topLeft.x;
    grid.m_nY = topLeft.y;
    if (grid.DoModal() != IDOK)
        return FALSE;
    *color = grid.m_crColor;
    return TRUE;
}

int CColorGridDlg::DoModal() {
    if (m_nX == 0 && m_nY == 0) {
        if (QWidget* owner = parentWidget())
            move(owner->mapToGlobal(owner->rect().center()) - rect().center());
    } else {
        move(m_nX, m_nY);
    }
    // A toolbar's tooltip would stay above the cells.
    QToolTip::hideText();
    return CDrawExtDialog::DoModal();
}

// The cells are drawn over the dialog's gradient on one opaque surface.
void CColorGridDlg::paintEvent(QPaintEvent*) {
    // The image starts with undefined pixels, so the background has to be filled before the cells
    // go on it.
    QImage cells(size(), QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&cells);
    FillBackground(&dc, width(), height());
    for (int i = 0; i < kCells; ++i) {
        const COLORREF color = PaletteColor(i);
        if (color == m_crColor)
            DrawSelectedColorCell(&dc, ColorCellRect(i), color);
        else
            DrawColorCell(&dc, ColorCellRect(i), color);
    }
    DrawButtons(&dc);
    dc.DetachImage();
    QPainter(this).drawImage(0, 0, cells);
}

// The popup holds the mouse: a click anywhere ends it.
void CColorGridDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A Qt popup also receives presses made outside its window; their position then lies outside
    // rect().
    if (!rect().contains(at)) {
        EndDialog(IDCANCEL);
        return;
    }
    for (int i = 0; i < kCells; ++i) {
        if (ColorCellRect(i).PtInRect(CPoint(at.x(), at.y()))) {
            m_crColor = PaletteColor(i);
            EndDialog(IDOK);
            return;
        }
    }
    // Cells have been tried by now, so a cell wins where it overlaps a derived popup's button. The
    // gaps between cells cancel.
    EndDialog(ClickButtons(at) ? IDOK : IDCANCEL);
}

void CColorGridDlg::keyPressEvent(QKeyEvent*) {
    EndDialog(IDCANCEL);
}
