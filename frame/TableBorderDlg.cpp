/*
 * Edits the borders in m_borders through a current mode. The tables kModes and kPreviews tie a
 * mode number to its radio button, the edges it writes and the single edge it shows. A click on a
 * radio button or preview edge goes to SetMode, which moves the check marks and list selection but
 * changes no border. A pick from the style list or colour button goes through ForModeBorders into
 * m_borders, followed by a repaint. The owner-drawn controls hold no drawing state of their own:
 * OnDrawItem reads m_borders and m_nMode each time. The inner-line flags must be set before the
 * first show, when OnInitDialog reads them.
 */
#include "frame/TableBorderDlg.h"

#include "frame/ColorGridDlg.h"
#include "frame/TableDialogLayout.h"
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/ColorCell.h"
#include "objects/gdi/PenSelector.h"
#include "platform/DC.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <array>

using TableDialogLayout::Place;

namespace {

// One bit per border group, so a mode can hold several: top | innerHorz | bottom is 1 + 2 + 4 = 7,
// and all six together make 63.
enum Edge : unsigned { top = 1, innerHorz = 2, bottom = 4, left = 8, innerVert = 16, right = 32 };

// Returns a pointer to member rather than a border, so the same lookup serves reading from a const
// set and writing to a changeable one. It takes a single edge; a combination of bits would fall
// through to the right border.
CTableBorder CBorderSet::*BorderOf(Edge edge) {
    switch (edge) {
    case top:
        return &CBorderSet::m_top;
    case innerHorz:
        return &CBorderSet::m_innerHorz;
    case bottom:
        return &CBorderSet::m_bottom;
    case left:
        return &CBorderSet::m_left;
    case innerVert:
        return &CBorderSet::m_innerVert;
    case right:
    default:
        return &CBorderSet::m_right;
    }
}

// Each mode: its radio button, the borders it changes and the border it shows.
struct ModeEntry {
    int mode;
    int radio;
    unsigned edges;
    Edge shown;
};

// The numbers 5, 8 and 9 have no entry, so FindMode returns null for them as it does for the
// initial mode 0. Every radio id here must also be added in the constructor, because SetMode uses
// the buttons without a null check.
constexpr std::array<ModeEntry, 12> kModes = {{
    {1, 1939, top | innerHorz | bottom | left | innerVert | right, top},
    {2, 1940, top | bottom | left | right, top},
    {3, 1941, top | innerHorz | bottom, top},
    {4, 1942, top | bottom, top},
    {6, 1944, left | innerVert | right, left},
    {7, 1945, left | right, left},
    {10, 1947, top, top},
    {11, 1943, innerHorz, innerHorz},
    {12, 1949, bottom, bottom},
    {13, 1948, left, left},
    {14, 1946, innerVert, innerVert},
    {15, 1950, right, right},
}};

const ModeEntry* FindMode(int mode) {
    for (const ModeEntry& entry : kModes)
        if (entry.mode == mode)
            return &entry;
    return nullptr;
}

// The preview buttons: the edge each shows and the mode a click selects.
struct PreviewEntry {
    int id;
    Edge edge;
    int mode;
};

// The inner vertical line is drawn in two pieces, above and below the inner horizontal one. Both
// pieces carry the same edge and mode, so they light up together and a click on either selects
// mode 14.
constexpr std::array<PreviewEntry, 7> kPreviews = {{
    {CTableBorderDlg::kPreviewTop, top, 10},
    {CTableBorderDlg::kPreviewHorz, innerHorz, 11},
    {CTableBorderDlg::kPreviewBottom, bottom, 12},
    {CTableBorderDlg::kPreviewLeft, left, 13},
    {CTableBorderDlg::kPreviewRight, right, 15},
    {CTableBorderDlg::kPreviewVertUpper, innerVert, 14},
    {CTableBorderDlg::kPreviewVertLower, innerVert, 14},
}};

const PreviewEntry* FindPreview(int id) {
    for (const PreviewEntry& entry : kPreviews)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// The order matters: item i stands for style i + 1, so the 13 names cover styles 1 to 13. The
// delegate and the closed field paint line samples in place of these texts.
constexpr const char* kStyleNames[] = {
    "LNSTYLE_NONE",       "LNSTYLE_0", "LNSTYLE_DASH", "LNSTYLE_DOT", "LNSTYLE_DASHDOT",
    "LNSTYLE_DASHDOTDOT", "LNSTYLE_1", "LNSTYLE_2",    "LNSTYLE_3",   "LNSTYLE_4",
    "LNSTYLE_5",          "LNSTYLE_6", "LNSTYLE_7"};

// A COLORREF keeps red in its lowest byte, so this is red.
constexpr COLORREF kHighlight = 0x0000FF;

// A button whose face is painted by the dialog's OnDrawItem under the button's id. It passes -1 as
// the item, which matters only for the style list.
class COwnerDrawButton : public QAbstractButton {
public:
    COwnerDrawButton(CTableBorderDlg* dialog, int id) : QAbstractButton(dialog), m_dialog(dialog) {
        setObjectName(QString::number(id));
        m_id = id;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        CDrawExtDialog::PaintThrough(
            &painter, rect(), palette().window().color(),
            [this](CDC* dc, const CRect& r) { m_dialog->OnDrawItem(m_id, dc, r, -1); });
    }

private:
    CTableBorderDlg* m_dialog;
    int m_id = 0;
};

// Paints each row of the open list as a line sample, taking the row number as the item for
// OnDrawItem.
class CLineStyleDelegate : public QStyledItemDelegate {
public:
    CLineStyleDelegate(CTableBorderDlg* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        CDrawExtDialog::PaintThrough(painter, option.rect, Qt::white, [&](CDC* dc, const CRect& r) {
            m_dialog->OnDrawItem(CTableBorderDlg::kStyleList, dc, r, index.row());
        });
        // The outline comes after the sample, which fills the whole row with white and would cover
        // it. Moving the rectangle in by one pixel keeps the 2-pixel pen inside the row.
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.highlight().color(), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), CTableBorderDlg::kStyleItemHeight);
    }

private:
    CTableBorderDlg* m_dialog;
};

// The closed list shows the selected style's sample in its field.
class CLineStyleList : public QComboBox {
public:
    explicit CLineStyleList(CTableBorderDlg* dialog) : QComboBox(dialog), m_dialog(dialog) {
        setObjectName(QString::number(CTableBorderDlg::kStyleList));
        setItemDelegate(new CLineStyleDelegate(dialog));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style draws only the frame and arrow; the sample painted below takes the place of
        // the text. With nothing selected the item is -1 and OnDrawItem adds no sample.
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, this);
        const int item = currentIndex();
        CDrawExtDialog::PaintThrough(&painter, field, Qt::white, [&](CDC* dc, const CRect& r) {
            m_dialog->OnDrawItem(CTableBorderDlg::kStyleList, dc, r, item);
        });
    }

private:
    CTableBorderDlg* m_dialog;
};

} // namespace

CTableBorderDlg::CTableBorderDlg(QWidget* parent)
    : CDrawExtDialog(kTemplateId, parent), m_pickColor([this](COLORREF* color, CPoint at) {
          return CColorGridDlg::Pick(color, at, this);
      }) {
    setWindowTitle(QString::fromUtf8("设置表格边框线"));
    setFixedSize(Place(0, 0, 299, 143).size());
    AddGroup(this, "边框选择", Place(7, 7, 149, 83));
    AddGroup(this, "预览", Place(162, 7, 84, 83));
    AddGroup(this, "边框类型", Place(7, 94, 149, 40));
    AddGroup(this, "边框颜色", Place(162, 94, 84, 40));
    CDrawExtButton2* ok = TableDialogLayout::AddOkButton(this, Place(252, 10, 40, 14));
    connect(ok, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
    TableDialogLayout::AddCancelButton(this, Place(252, 38, 40, 14));
    AddRadio(1939, "全部", 12, 16);
    AddRadio(1940, "边框", 85, 16);
    AddRadio(1941, "全部横线", 12, 28);
    AddRadio(1944, "全部竖线", 85, 28);
    AddRadio(1942, "上下边框", 12, 40);
    AddRadio(1945, "左右边框", 85, 40);
    AddRadio(1947, "上边框", 12, 52);
    AddRadio(1948, "左边框", 85, 52);
    AddRadio(1949, "下边框", 12, 64);
    AddRadio(1950, "右边框", 85, 64);
    AddRadio(1943, "横线", 12, 76);
    AddRadio(1946, "竖线", 85, 76);
    AddOwnerDrawn(kPreviewTop, 178, 18, 50, 10);
    AddOwnerDrawn(kPreviewHorz, 178, 45, 50, 10);
    AddOwnerDrawn(kPreviewBottom, 178, 72, 50, 10);
    AddOwnerDrawn(kPreviewLeft, 168, 18, 10, 64);
    AddOwnerDrawn(kPreviewRight, 228, 18, 10, 64);
    AddOwnerDrawn(kPreviewVertUpper, 198, 27, 10, 18);
    AddOwnerDrawn(kPreviewVertLower, 198, 54, 10, 18);
    AddOwnerDrawn(kColorButton, 176, 107, 56, 20);
    m_pStyleList = new CLineStyleList(this);
    const QRect list = Place(14, 110, 134, 0);
    // The height is set in pixels, not dialog units, to hold one sample plus 4 pixels: 32 + 4 =
    // 36.
    m_pStyleList->setGeometry(list.x(), list.y(), list.width(), kStyleItemHeight + 4);
    // The activated signal comes from the user's choice only. SetMode moves the selection with
    // setCurrentIndex, and a signal that also fired then would write the shown border's style to
    // all borders of the new mode.
    connect(m_pStyleList, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { OnSelEndOkStyle(); });
}

void CTableBorderDlg::AddRadio(int id, const char* text, int x, int y) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), this);
    radio->setObjectName(QString::number(id));
    // Qt refuses to uncheck the checked button of an auto-exclusive group, which SetMode must be
    // able to do for a mode without an entry. In exchange, clicking a checked button unchecks it,
    // and the SetMode call that follows checks it again.
    radio->setAutoExclusive(false);
    radio->setGeometry(Place(x, y, 64, 12));
    m_buttons[id] = radio;
    for (const ModeEntry& entry : kModes) {
        if (entry.radio == id) {
            const int mode = entry.mode;
            // Uses clicked, which setChecked does not emit, so the check marks set in SetMode do
            // not call it again.
            connect(radio, &QAbstractButton::clicked, this, [this, mode] { SetMode(mode); });
        }
    }
}

// The button is registered under its id, which is how RepaintOwnerDrawn reaches it. The dialog is
// its parent and owns it; m_buttons only refers to it.
void CTableBorderDlg::AddOwnerDrawn(int id, int x, int y, int width, int height) {
    auto* button = new COwnerDrawButton(this, id);
    button->setGeometry(Place(x, y, width, height));
    m_buttons[id] = button;
    if (id == kColorButton) {
        connect(button, &QAbstractButton::clicked, this, [this] { OnColor(); });
    } else if (const PreviewEntry* preview = FindPreview(id)) {
        const int mode = preview->mode;
        connect(button, &QAbstractButton::clicked, this, [this, mode] { SetMode(mode); });
    }
}

QAbstractButton* CTableBorderDlg::GetButton(int id) const {
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

void CTableBorderDlg::OnInitDialog() {
    const bool horz = m_borders.m_bHasInnerHorz != 0;
    const bool vert = m_borders.m_bHasInnerVert != 0;
    GetButton(kPreviewHorz)->setVisible(horz);
    GetButton(kPreviewVertUpper)->setVisible(vert);
    GetButton(kPreviewVertLower)->setVisible(vert);
    GetButton(1939)->setEnabled(horz || vert);
    GetButton(1941)->setEnabled(horz);
    GetButton(1943)->setEnabled(horz);
    GetButton(1944)->setEnabled(vert);
    GetButton(1946)->setEnabled(vert);
    // Clearing first keeps a repeated call from doubling the entries. The list must be filled
    // before SetMode, which selects an item in it.
    m_pStyleList->clear();
    for (const char* name : kStyleNames)
        m_pStyleList->addItem(QString::fromLatin1(name));
    SetMode(horz || vert ? 1 : 2);
    m_bInitialized = true;
}

// Fills the controls on the first show only, so hiding and showing the dialog again keeps the mode
// and the edits.
void CTableBorderDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

void CTableBorderDlg::SetMode(int mode) {
    m_nMode = mode;
    const ModeEntry* entry = FindMode(mode);
    // An unknown mode leaves all radio buttons unchecked.
    for (const ModeEntry& each : kModes)
        GetButton(each.radio)->setChecked(entry && each.radio == entry->radio);
    // Reverses the item-to-style step of OnSelEndOkStyle: style 7 selects item 6, and style 0
    // gives -1, which clears the selection.
    m_pStyleList->setCurrentIndex(GetModeBorder().m_nStyle - 1);
    RepaintOwnerDrawn();
}

// The result is a copy, so changing it leaves the set alone. When a mode's borders differ, only
// the one named by its entry is shown: mode 1 shows the top border.
CTableBorder CTableBorderDlg::GetModeBorder() const {
    const ModeEntry* entry = FindMode(m_nMode);
    return entry ? m_borders.*BorderOf(entry->shown) : CTableBorder();
}

// Changes the set only; the caller repaints, as OnSelEndOkStyle does.
void CTableBorderDlg::SetModeStyle(int style) {
    ForModeBorders([style](CTableBorder& border) { border.m_nStyle = style; });
}

void CTableBorderDlg::SetModeColor(COLORREF colour) {
    ForModeBorders([colour](CTableBorder& border) { border.m_crColor = colour; });
}

// Visits the six edges and changes those whose bit is in the mode's mask. Mode 1 therefore writes
// both inner borders even if the selection has just one of them. An unknown mode changes nothing.
void CTableBorderDlg::ForModeBorders(const std::function<void(CTableBorder&)>& change) {
    const ModeEntry* entry = FindMode(m_nMode);
    if (!entry)
        return;
    for (const Edge edge : {top, innerHorz, bottom, left, innerVert, right})
        if (entry->edges & edge)
            change(m_borders.*BorderOf(edge));
}

void CTableBorderDlg::OnSelEndOkStyle() {
    const int item = m_pStyleList->currentIndex();
    if (item < 0)
        return;
    SetModeStyle(item + 1);
    RepaintOwnerDrawn();
}

void CTableBorderDlg::OnColor() {
    if (!m_pickColor)
        return;
    QAbstractButton* button = GetButton(kColorButton);
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height() + 4));
    // The picker works on a local copy, so a cancelled pick leaves the borders as they were.
    COLORREF colour = GetModeBorder().m_crColor;
    if (!m_pickColor(&colour, CPoint(corner.x(), corner.y())))
        return;
    SetModeColor(colour);
    RepaintOwnerDrawn();
}

void CTableBorderDlg::RepaintOwnerDrawn() {
    // The ids 1931 to 1938 are the preview edges and the colour button; the radio buttons start at
    // 1939 and are skipped. The style list is not in the map and is updated separately.
    for (const auto& [id, button] : m_buttons)
        if (id >= kPreviewTop && id <= kColorButton)
            button->update();
    m_pStyleList->update();
}

bool CTableBorderDlg::IsEdgeHighlighted(int id) const {
    const PreviewEntry* preview = FindPreview(id);
    const ModeEntry* entry = FindMode(m_nMode);
    return preview && entry && (entry->edges & preview->edge) != 0;
}

void CTableBorderDlg::OnDrawItem(int id, CDC* dc, const CRect& rect, int item) {
    if (id == kStyleList) {
        if (item < 0)
            return;
        dc->FillSolidRect(&rect, 0xFFFFFF);
        const int middle = (rect.top + rect.bottom) / 2;
        DrawLineSample(dc, rect.left, middle, rect.right, middle, item + 1, 0);
        return;
    }
    if (id == kColorButton) {
        DrawSelectedColorCell(dc, rect, GetModeBorder().m_crColor);
        return;
    }
    const PreviewEntry* preview = FindPreview(id);
    if (!preview)
        return;
    // The outline, the white inside and the border line are drawn in this order, since the fill
    // would otherwise erase the line.
    const bool lit = IsEdgeHighlighted(id);
    {
        CPenSelector pen(dc, PS_SOLID, 1, lit ? kHighlight : 0);
        CBrushSelector brush(dc, FILL_NONE, 0);
        dc->Rectangle(&rect);
        brush.Restore(dc);
        pen.Restore(dc);
    }
    if (lit) {
        CRect inside = rect;
        inside.DeflateRect(1, 1);
        dc->FillSolidRect(&inside, 0xFFFFFF);
    }
    const CTableBorder& border = m_borders.*BorderOf(preview->edge);
    if (preview->edge == top || preview->edge == innerHorz || preview->edge == bottom) {
        const int middle = (rect.top + rect.bottom) / 2;
        DrawLineSample(dc, rect.left, middle, rect.right, middle, border.m_nStyle,
                       border.m_crColor);
    } else {
        const int middle = (rect.left + rect.right) / 2;
        DrawLineSample(dc, middle, rect.top, middle, rect.bottom, border.m_nStyle,
                       border.m_crColor);
    }
}

void CTableBorderDlg::DrawLineSample(CDC* dc, int x1, int y1, int x2, int y2, int code,
                                     COLORREF colour) {
    if (code == 0 || code == 1) {
        const CString none(u"无");
        const CSize extent = dc->GetTextExtent(none);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = dc->SetTextColor(0);
        if (y1 == y2)
            dc->TextOut((x2 - x1 - extent.cx) / 2, y1 - extent.cy / 2, none);
        else
            dc->TextOut(x1 - extent.cx / 2, (y2 - y1 - extent.cy) / 2, none);
        dc->SetTextColor(oldColour);
        dc->SetBkMode(oldMode);
        return;
    }
    if (code < 2 || code > CTableBorder::kMaxStyle)
        return;
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    static constexpr int kWidths[] = {2, 4, 6, 8, 10, 12, 16};
    const int penStyle = code <= 6 ? kStyles[code - 2] : PS_SOLID;
    const int width = code <= 6 ? 1 : kWidths[code - 7];
    CPenSelector pen(dc, penStyle, width, colour);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    pen.Restore(dc);
}
