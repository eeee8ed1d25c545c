/*
 * Builds two wrap-mode dialogs from one body: a Layout record gives the template id, control ids
 * and places, and a shared constructor creates the buttons from it. The first show runs
 * OnInitDialog, which copies the caller's values into the controls, so those values must be set
 * before then. A click changes m_nWrap at once, while the table dialog's comment is copied back
 * only in OnOK; after a cancel m_nWrap can therefore differ from what the caller set.
 */
#include "frame/FigurePropDlg.h"

#include "frame/DrawExtButton.h"
#include "frame/TableDialogLayout.h"
#include "protocol/CmdItemProperties.h"

#include <QEvent>
#include <QLineEdit>

using TableDialogLayout::Place;

namespace {

// Pictures of the options in wrap-mode order: none, left, right, both.
constexpr std::array<UINT, 4> kOptionImages = {8240, 8239, 8237, 8241};
constexpr int kOptionSize = 40;

// Declared ahead because the public constructor delegates with this record before the function's
// body appears.
const CFigurePropDlg::Layout* FigureLayout();

} // namespace

// Dialog 766 "图形属性"; its caption is the caller's.
CFigurePropDlg::CFigurePropDlg(const CString& caption, QWidget* parent)
    : CFigurePropDlg(caption, parent, *FigureLayout()) {}

CFigurePropDlg::CFigurePropDlg(const CString& caption, QWidget* parent, const Layout& layout)
    : CDrawExtDialog(layout.templateId, parent), m_strCaption(caption) {
    setFixedSize(layout.size.size());
    AddGroup(this, "排版方式：", layout.wrapGroup);
    static constexpr std::array<const char*, 4> kNames = {"None", "Left", "Right", "Both"};
    for (int wrap = 0; wrap < 4; ++wrap) {
        auto* option = new CDrawExtButton(this);
        const QRect& place = layout.options[static_cast<size_t>(wrap)];
        // Ids run on from firstOption in wrap order: 1321 to 1324 in the figure dialog, 1922 to
        // 1925 in the table dialog.
        const UINT id = static_cast<UINT>(layout.firstOption + wrap);
        // QRect::right() and bottom() name the last pixel inside, while a CRect ends one past it,
        // hence the + 1. A QRect at left 10 with width 40 has right() 49 and becomes a CRect from
        // 10 to 50.
        option->Create({CRect(place.left(), place.top(), place.right() + 1, place.bottom() + 1)},
                       this, id, QString::fromLatin1(kNames[static_cast<size_t>(wrap)]), 0);
        option->setCheckable(true);
        // QAbstractButton has no double-click signal, so the dialog watches each button's events
        // and picks the double-click out in eventFilter.
        option->installEventFilter(this);
        connect(option, &QAbstractButton::clicked, this, [this, wrap] { OnOption(wrap); });
        m_options[static_cast<size_t>(wrap)] = option;
    }
    CDrawExtButton2* ok = TableDialogLayout::AddOkButton(this, layout.ok);
    // OnOK is virtual and is looked up at the click, so the table dialog's override runs from this
    // shared connection.
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    TableDialogLayout::AddCancelButton(this, layout.cancel);
}

CDrawExtButton* CFigurePropDlg::GetOption(int wrap) const {
    return wrap >= 0 && wrap < 4 ? m_options[static_cast<size_t>(wrap)] : nullptr;
}

// Called from showEvent and not from the constructor: there a virtual call would stop at this
// class, before the table dialog has its edit, and the caller would not yet have set m_nWrap.
void CFigurePropDlg::OnInitDialog() {
    setWindowTitle(m_strCaption.ToQString());
    for (size_t i = 0; i < m_options.size(); ++i)
        m_options[i]->SetImageSized({CRect(0, 0, kOptionSize, kOptionSize), kOptionImages[i]}, 0);
    CheckCurrentOption();
    // An override must call this version, or the flag stays false and the next show loads the
    // controls again.
    m_bInitialized = true;
}

void CFigurePropDlg::OnOption(int wrap) {
    m_nWrap = wrap;
    // Qt has already toggled the clicked button, so a click on the current option would leave it
    // unchecked; setting all four from m_nWrap puts that right.
    CheckCurrentOption();
}

void CFigurePropDlg::OnOptionDoubleClicked(int wrap) {
    OnOption(wrap);
    OnOK();
}

void CFigurePropDlg::OnOK() {
    EndDialog(IDOK);
}

// A mode outside 0..3 checks no button.
void CFigurePropDlg::CheckCurrentOption() {
    // setChecked does not emit clicked, so this cannot lead back into OnOption.
    for (size_t i = 0; i < m_options.size(); ++i)
        m_options[i]->setChecked(static_cast<int>(i) == m_nWrap);
}

void CFigurePropDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

bool CFigurePropDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int wrap = 0; wrap < 4; ++wrap) {
            if (watched == m_options[static_cast<size_t>(wrap)]) {
                OnOptionDoubleClicked(wrap);
                // Taking the event keeps the button from handling it as a second press on a dialog
                // that is already ending.
                return true;
            }
        }
    }
    return CDrawExtDialog::eventFilter(watched, event);
}

namespace {

const CFigurePropDlg::Layout* FigureLayout() {
    // A function-local static is built at the first call and lives until the program ends, so the
    // returned pointer stays valid.
    static const CFigurePropDlg::Layout layout{CFigurePropDlg::kTemplateId,
                                               CFigurePropDlg::kFirstOption,
                                               Place(0, 0, 203, 57),
                                               Place(154, 11, 40, 14),
                                               Place(154, 33, 40, 14),
                                               Place(9, 6, 136, 41),
                                               {Place(17, 18, 21, 21), Place(50, 18, 21, 21),
                                                Place(83, 18, 21, 21), Place(116, 18, 21, 21)}};
    return &layout;
}

const CFigurePropDlg::Layout* TableLayout() {
    static const CFigurePropDlg::Layout layout{CTablePropDlg::kTemplateId,
                                               CTablePropDlg::kFirstOption,
                                               Place(0, 0, 187, 95),
                                               Place(137, 10, 40, 14),
                                               Place(137, 33, 40, 14),
                                               Place(8, 7, 120, 41),
                                               {Place(14, 19, 21, 21), Place(43, 19, 21, 21),
                                                Place(72, 19, 21, 21), Place(101, 19, 21, 21)}};
    return &layout;
}

} // namespace

// Dialog 768 "表格属性".
CTablePropDlg::CTablePropDlg(const CString& caption, QWidget* parent)
    : CFigurePropDlg(caption, parent, *TableLayout()) {
    AddGroup(this, "注释：", Place(8, 55, 120, 33));
    m_pCommentEdit = new QLineEdit(this);
    m_pCommentEdit->setObjectName(QString::number(kCommentEdit));
    // The comment travels to the peer in the properties command, whose reader refuses a
    // longer one: the peer would drop the change and the two pages would differ.
    m_pCommentEdit->setMaxLength(static_cast<int>(CCmdItemProperties::kMaxCaptionLength));
    m_pCommentEdit->setGeometry(Place(14, 68, 108, 12));
}

void CTablePropDlg::OnInitDialog() {
    // The length limit also holds for setText: a longer comment is cut here, and OK then stores
    // the cut text.
    m_pCommentEdit->setText(m_strComment.ToQString());
    CFigurePropDlg::OnInitDialog();
}

void CTablePropDlg::OnOK() {
    // The comment must be stored before the base call ends the dialog, because the caller reads it
    // afterwards.
    m_strComment = CString::FromQString(m_pCommentEdit->text());
    CFigurePropDlg::OnOK();
}
