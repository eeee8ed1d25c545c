#include "frame/FillStyleDlg.h"

#include "frame/DrawExtStyle.h"
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/PenSelector.h"
#include "platform/DC.h"

namespace {

// The template's size and its colour cells in dialog units.
constexpr int kWidthUnits = 252;
constexpr int kHeightUnits = 60;
constexpr CColorGridDlg::CellLayout kCellLayout = {3, 11, 3, 14, 10, 9};

// The style buttons: their places in dialog units (each 20 by 15) and fill codes, in id order.
struct StyleButton {
    int x, y;
    int code;
};
constexpr StyleButton kButtons[CFillStyleDlg::kStyles] = {
    {182, 1, 1000}, {204, 1, 1001}, {226, 1, 0},  {182, 19, 1},
    {204, 19, 4},   {226, 19, 2},   {182, 39, 3}, {204, 39, 5},
};
constexpr int kButtonWidth = 20;
constexpr int kButtonHeight = 15;
// The sample stands this far inside its button.
constexpr int kSampleInset = 4;

} // namespace

CFillStyleDlg::CFillStyleDlg(QWidget* parent)
    : CColorGridDlg(kTemplateId, kWidthUnits, kHeightUnits, kCellLayout, parent) {
    m_crColor = 0x00FFFF;
}

int CFillStyleDlg::StyleCode(int index) {
    return kButtons[index].code;
}

CRect CFillStyleDlg::ItemRect(UINT id) const {
    if (id < kFirstStyleId || id >= kFirstStyleId + kStyles)
        return CColorGridDlg::ItemRect(id);
    const StyleButton& b = kButtons[id - kFirstStyleId];
    return UnitsToPixels(b.x, b.y, kButtonWidth, kButtonHeight);
}

// Each button: pressed for the current style, raised otherwise, with a sample of its fill
// in the current colour inside a thin black outline ("NULL" shows only the outline).
void CFillStyleDlg::DrawButtons(CDC* dc) {
    for (int i = 0; i < kStyles; ++i) {
        const CRect button = ItemRect(kFirstStyleId + static_cast<UINT>(i));
        if (kButtons[i].code == m_nFillStyle)
            DrawSunkenBox(dc, button);
        else
            DrawRaisedBox(dc, button);
        CRect sample = button;
        sample.DeflateRect(kSampleInset, kSampleInset);
        CPenSelector pen(dc, PS_SOLID, 1, 0x000000);
        CBrushSelector brush(dc, kButtons[i].code, m_crColor);
        dc->Rectangle(&sample);
        brush.Restore(dc);
        pen.Restore(dc);
    }
}

BOOL CFillStyleDlg::ClickButtons(const QPoint& point) {
    for (int i = 0; i < kStyles; ++i) {
        if (ItemRect(kFirstStyleId + static_cast<UINT>(i)).PtInRect(CPoint(point.x(), point.y()))) {
            m_nFillStyle = kButtons[i].code;
            return TRUE;
        }
    }
    return FALSE;
}
