/*
 * Edits a character format through lists and check boxes, with a live preview. m_cf is the one
 * source of truth: OnInitDialog fills the controls from it at the first show, each handler writes
 * the user's choice into it, and the preview reads it at every paint. The caller must therefore
 * fill m_cf before the dialog is shown. Changes go into m_cf at once, so a cancel does not bring
 * the earlier values back, and the caller should take the format only after OK.
 */
#include "frame/FontDlg.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"
#include "platform/Font.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/FontSize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>

namespace {

// The preview control: white, sunken, drawn by the dialog.
class CPreviewBox : public QWidget {
public:
    explicit CPreviewBox(CFontDlg* dialog) : QWidget(dialog), m_dialog(dialog) {
        setObjectName(QString::number(CFontDlg::kPreview));
    }

protected:
    // The box keeps no copy of the format. Each paint goes back to the dialog, so after a change
    // in m_cf an update() is enough to show it.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        CDrawExtDialog::PaintThrough(&painter, rect(), Qt::white, [this](CDC* dc, const CRect& r) {
            m_dialog->DrawPreview(dc, r);
        });
    }

private:
    CFontDlg* m_dialog;
};

// The height in place is not used: in a Windows dialog template a combo box's height includes its
// opened list, such as the 120 and 110 passed here, while a Qt geometry covers just the closed
// box. That gets a height of 12 units.
QComboBox* AddList(QDialog* dialog, int id, const QRect& place) {
    auto* list = new QComboBox(dialog);
    list->setObjectName(QString::number(id));
    list->setGeometry(place.x(), place.y(), place.width(),
                      CDrawExtDialog::Place10(0, 0, 0, 12).height());
    return list;
}

// The faces the dialog offers: the usable installed faces without the symbol faces. "SimSun"
// is offered under its Chinese name "宋体".
QStringList OfferedFaces() {
    QStringList faces;
    CFontList& list = GetFontList();
    for (int i = 0; i < list.GetCount(); ++i) {
        const CString& face = list.GetAt(i)->m_strFace;
        if (IsSymbolFontName(face) || face.CompareNoCase(u"SimSun") == 0)
            continue;
        faces.append(face.ToQString());
    }
    // Sorting sets the order shown in the list; removeDuplicates then keeps the first of equal
    // names and does not disturb that order.
    faces.sort();
    faces.removeDuplicates();
    return faces;
}

} // namespace

CFontDlg::CFontDlg(QWidget* parent)
    : QDialog(parent),
      m_pFaceList(AddList(this, kFaceList, CDrawExtDialog::Place10(13, 19, 90, 120))),
      m_pSizeList(AddList(this, kSizeList, CDrawExtDialog::Place10(107, 19, 90, 110))),
      m_pPreview(new CPreviewBox(this)) {
    setWindowTitle(QString::fromUtf8("字体"));
    setFixedSize(CDrawExtDialog::Place10(0, 0, 263, 182).size());
    auto* ok = new CDrawExtButton2(QString::fromUtf8("确定"), this);
    // "1" and "2" are the values of IDOK and IDCANCEL, so these buttons are named by control id
    // like the other controls.
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(CDrawExtDialog::Place10(215, 10, 40, 13));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new CDrawExtButton2(QString::fromUtf8("取消"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setGeometry(CDrawExtDialog::Place10(215, 40, 40, 13));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CDrawExtDialog::AddGroup(this, "字体", CDrawExtDialog::Place10(5, 4, 202, 71));
    CDrawExtDialog::AddGroup(this, "字体预览", CDrawExtDialog::Place10(5, 83, 202, 92));
    const struct {
        int id;
        const char* text;
        QRect place;
    } boxes[] = {{kBold, "粗体", CDrawExtDialog::Place10(13, 40, 76, 11)},
                 {kItalic, "斜体", CDrawExtDialog::Place10(93, 40, 76, 11)},
                 {kSingleUnderline, "单下划线", CDrawExtDialog::Place10(13, 56, 76, 11)},
                 {kSingleUnderline + 1, "双下划线", CDrawExtDialog::Place10(93, 56, 76, 11)},
                 {kDottedUnderline, "点线", CDrawExtDialog::Place10(173, 56, 26, 11)}};
    for (const auto& box : boxes) {
        auto* check = new QCheckBox(QString::fromUtf8(box.text), this);
        check->setObjectName(QString::number(box.id));
        check->setGeometry(box.place);
        // The box ids are consecutive, so the distance from kBold is the array index: 1303 gives 0
        // and 1307 gives 4. A new box needs the next id and a larger array.
        m_boxes[static_cast<size_t>(box.id - kBold)] = check;
        // The dialog sets every box itself after a click.
        connect(check, &QCheckBox::clicked, this, [this, id = box.id] {
            if (id == kBold)
                OnBold();
            else if (id == kItalic)
                OnItalic();
            else
                OnUnderline(id);
        });
    }
    m_pPreview->setGeometry(CDrawExtDialog::Place10(12, 96, 188, 71));
    // activated is sent when the user picks an entry and not when code sets the index, so filling
    // the lists in OnInitDialog does not write back into m_cf.
    connect(m_pFaceList, &QComboBox::activated, this, &CFontDlg::OnSelChangeFace);
    connect(m_pSizeList, &QComboBox::activated, this, &CFontDlg::OnSelChangeSize);
}

QCheckBox* CFontDlg::GetBox(int id) const {
    // Ids outside 1303..1307 give null; the calls in this class pass ids inside the range and use
    // the result unchecked.
    return id >= kBold && id <= kDottedUnderline ? m_boxes[static_cast<size_t>(id - kBold)]
                                                 : nullptr;
}

void CFontDlg::OnInitDialog() {
    m_bInitialized = true;
    // Cleared first, so that a second call does not add the entries twice.
    m_pFaceList->clear();
    m_pFaceList->addItems(OfferedFaces());
    // Face names match without regard to case, as the fonts they name do.
    m_pFaceList->setCurrentIndex(
        m_pFaceList->findText(m_cf.m_strFace.ToQString(), Qt::MatchFixedString));
    m_pSizeList->clear();
    // Snapping serves only to find the row to select. m_cf.m_nSize keeps the caller's value until
    // the user picks a size.
    const int snapped = SnapFontSize(m_cf.m_nSize);
    int selected = 0;
    // The size table is walked from its end, so with 30 sizes table index 29 becomes row 0 and
    // index 27 becomes row 2. The row to select is the count before the entry is added. If no size
    // matches, row 0 is selected.
    for (int i = GetFontSizeCount() - 1; i >= 0; --i) {
        if (GetFontSizeValue(i) == snapped)
            selected = m_pSizeList->count();
        m_pSizeList->addItem(GetFontSizeName(i).ToQString(), GetFontSizeValue(i));
    }
    m_pSizeList->setCurrentIndex(selected);
    GetBox(kBold)->setChecked(m_cf.m_bBold != 0);
    GetBox(kItalic)->setChecked(m_cf.m_bItalic != 0);
    ShowUnderline();
}

void CFontDlg::OnSelChangeFace() {
    // The index is -1 when the format's face is not among those offered; the face in m_cf is then
    // left as it is.
    if (m_pFaceList->currentIndex() >= 0)
        m_cf.m_strFace = CString::FromQString(m_pFaceList->currentText());
    RepaintPreview();
}

void CFontDlg::OnSelChangeSize() {
    // The shown text is just a name; the number behind it was stored as the entry's data and is
    // the value the format holds.
    if (m_pSizeList->currentIndex() >= 0)
        m_cf.m_nSize = static_cast<WORD>(m_pSizeList->currentData().toInt());
    RepaintPreview();
}

void CFontDlg::OnBold() {
    // The new state comes from the format and not from the box, which Qt has already toggled; the
    // box is then set to match.
    m_cf.m_bBold = m_cf.m_bBold ? 0 : 1;
    GetBox(kBold)->setChecked(m_cf.m_bBold != 0);
    RepaintPreview();
}

void CFontDlg::OnItalic() {
    m_cf.m_bItalic = m_cf.m_bItalic ? 0 : 1;
    GetBox(kItalic)->setChecked(m_cf.m_bItalic != 0);
    RepaintPreview();
}

void CFontDlg::OnUnderline(int id) {
    // Turns the box id into the underline kind: 1305 gives 1, 1306 gives 2 and 1307 gives 3.
    // Choosing the kind already set gives 0, which is no underline.
    const int kind = id - kBold - 1;
    m_cf.m_nUnderline = static_cast<BYTE>(m_cf.m_nUnderline == kind ? 0 : kind);
    ShowUnderline();
    RepaintPreview();
}

void CFontDlg::ShowUnderline() {
    // The reverse of the step in OnUnderline: kind 2 belongs to box 1306. At most one of the three
    // boxes ends up checked, and none for kind 0.
    for (int kind = 1; kind <= 3; ++kind)
        GetBox(kBold + 1 + kind)->setChecked(m_cf.m_nUnderline == kind);
}

void CFontDlg::RepaintPreview() {
    // update() only asks for a repaint; Qt calls the box's paintEvent later and joins several
    // requests into one.
    m_pPreview->update();
}

void CFontDlg::DrawPreview(CDC* dc, const CRect& client) const {
    dc->FillSolidRect(&client, 0xFFFFFF);
    CFont font;
    // The font is made without an underline of its own, because DrawUnderlineSample draws the
    // chosen kind separately. 700 and 400 are the usual bold and normal weights.
    font.CreateFont(TwipsToPixels(dc, 1.0, m_cf.m_nSize), 0, 0, 0, m_cf.m_bBold ? 700 : 400,
                    m_cf.m_bItalic ? 1 : 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                    m_cf.m_strFace.GetString());
    CFont* old = dc->SelectObject(&font);
    const CString& text = m_cf.m_strFace;
    const CSize extent = dc->GetTextExtent(text);
    // Centring assumes a client area that starts at 0,0. For 200 by 80 pixels and a text of 120 by
    // 20, x is 40, y is 30 and the underline lies at 54. A text wider than the box gets a negative
    // x and loses both ends equally.
    int x = (client.Width() - extent.cx) / 2;
    const int y = (client.Height() - extent.cy) / 2;
    const int underline = y + extent.cy + 4;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (m_cf.m_nUnderline != CCharFormat::underlineDotted) {
        dc->TextOut(x, y, text);
        DrawUnderlineSample(dc, x, x + extent.cx, underline);
    } else {
        // The dotted kind has one dot under each character, so the characters are drawn singly and
        // x moves on by each one's width. An empty face name draws nothing.
        for (int i = 0; i < text.GetLength(); ++i) {
            const CString one = text.Mid(i, 1);
            const int width = dc->GetTextExtent(one).cx;
            dc->TextOut(x, y, one);
            DrawUnderlineSample(dc, x, x + width, underline);
            x += width;
        }
    }
    dc->SetBkMode(oldMode);
    // The font is a local object, so the earlier one must be selected again before this function
    // ends and destroys it.
    dc->SelectObject(old);
}

void CFontDlg::DrawUnderlineSample(CDC* dc, int left, int right, int y) const {
    switch (m_cf.m_nUnderline) {
    case CCharFormat::underlineSingle:
    // The braces limit the pen to this case; without them the jump to a later label would cross
    // its initialisation, which C++ refuses.
    case CCharFormat::underlineDouble: {
        CPenSelector pen(dc, PS_SOLID, 1, 0x000000);
        dc->MoveTo(left, y);
        dc->LineTo(right, y);
        if (m_cf.m_nUnderline == CCharFormat::underlineDouble) {
            dc->MoveTo(left, y + 2);
            dc->LineTo(right, y + 2);
        }
        break;
    }
    case CCharFormat::underlineDotted: {
        // Centres a dot two pixels wide under the character: from 10 to 26, c is 17 and the dot
        // spans 17 to 19 around the middle at 18.
        const int c = (left + right - 2) / 2;
        CPenSelector pen(dc, PS_SOLID, 2, 0x000000);
        CBrushSelector brush(dc, 0x000000);
        dc->Ellipse(c, y, c + 2, y + 2);
        break;
    }
    default:
        break;
    }
}

void CFontDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
