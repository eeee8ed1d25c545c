/*
 * Lets the user pick a row count and a column count from two drop-down lists whose choices the
 * caller supplies. The setters copy the choices into fixed arrays, the first show fills the lists
 * from them, and OK turns the selected positions back into values. The choices must therefore be
 * set before the dialog is first shown.
 */
#include "frame/SplitCellDlg.h"

#include "frame/TableDialogLayout.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

using TableDialogLayout::Place;

namespace {

QComboBox* AddList(QDialog* dialog, int id, const QRect& place) {
    auto* list = new QComboBox(dialog);
    list->setObjectName(QString::number(id));
    // Only the position and width of place are used: a caller's height of 49 is replaced by 14
    // dialog units, the height of the closed box.
    list->setGeometry(place.x(), place.y(), place.width(), Place(0, 0, 0, 14).height());
    return list;
}

void AddLabel(QDialog* dialog, const char* text, const QRect& place) {
    auto* label = new QLabel(QString::fromUtf8(text), dialog);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(place);
}

// Choices beyond N are dropped without notice, and the returned count tells how many leading
// entries of out are valid.
template <size_t N>
WORD CopyChoices(const std::vector<WORD>& choices, std::array<WORD, N>* out) {
    const size_t n = std::min(choices.size(), N);
    std::copy_n(choices.begin(), n, out->begin());
    return static_cast<WORD>(n);
}

template <size_t N>
void FillList(QComboBox* list, const std::array<WORD, N>& choices, WORD count) {
    list->clear();
    for (WORD i = 0; i < count && i < N; ++i)
        list->addItem(QString::number(choices[i]));
    // With no choices the list stays empty and its index is -1, which OnOK checks for.
    list->setCurrentIndex(0);
}

} // namespace

CSplitCellDlg::CSplitCellDlg(QWidget* parent) : CDrawExtDialog(kTemplateId, parent) {
    setWindowTitle(QString::fromUtf8("拆分单元"));
    setFixedSize(Place(0, 0, 130, 55).size());
    CDrawExtButton2* ok = TableDialogLayout::AddOkButton(this, Place(82, 7, 40, 14));
    connect(ok, &QPushButton::clicked, this, &CSplitCellDlg::OnOK);
    TableDialogLayout::AddCancelButton(this, Place(82, 32, 40, 14));
    AddLabel(this, "行数:", Place(2, 9, 25, 10));
    AddLabel(this, "列数:", Place(2, 34, 25, 10));
    m_pRowList = AddList(this, kRowList, Place(29, 7, 40, 49));
    m_pColumnList = AddList(this, kColumnList, Place(29, 32, 40, 49));
}

void CSplitCellDlg::SetRowChoices(const std::vector<WORD>& choices) {
    m_nRowChoiceCount = CopyChoices(choices, &m_rowChoices);
}

void CSplitCellDlg::SetColumnChoices(const std::vector<WORD>& choices) {
    m_nColumnChoiceCount = CopyChoices(choices, &m_columnChoices);
}

void CSplitCellDlg::OnInitDialog() {
    FillList(m_pRowList, m_rowChoices, m_nRowChoiceCount);
    FillList(m_pColumnList, m_columnChoices, m_nColumnChoiceCount);
    m_bInitialized = true;
}

void CSplitCellDlg::OnOK() {
    const int row = m_pRowList->currentIndex();
    const int column = m_pColumnList->currentIndex();
    // An index outside the stored choices leaves m_nRows as it was; the columns follow the same
    // rule.
    if (row >= 0 && row < m_nRowChoiceCount)
        m_nRows = m_rowChoices[static_cast<size_t>(row)];
    if (column >= 0 && column < m_nColumnChoiceCount)
        m_nColumns = m_columnChoices[static_cast<size_t>(column)];
    EndDialog(IDOK);
}

void CSplitCellDlg::showEvent(QShowEvent* event) {
    // The lists are filled once, so showing the dialog again keeps the user's selection.
    if (!m_bInitialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
