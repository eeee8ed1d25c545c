/*
 * Offers the desktop's windows in a sorted list and hands back the id and title of the chosen one.
 * The first show fills the list through OnInitDialog; the OK button and a double click both end in
 * OnOK, which stores the result before accepting.
 */
#include "frame/WindowCaptureDlg.h"

#include "frame/DrawExtDialog.h"
#include "platform/DesktopWindows.h"

#include <QListWidget>
#include <QPushButton>

namespace {

QPushButton* AddButton(QDialog* dialog, int id, const char* text, const QRect& place) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    button->setObjectName(QString::number(id));
    button->setGeometry(place);
    return button;
}

} // namespace

CWindowCaptureDlg::CWindowCaptureDlg(QWidget* parent)
    : QDialog(parent), m_pList(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8("桌面捕捉"));
    QFont face(QStringLiteral("宋体"));
    face.setPointSize(10);
    setFont(face);
    setFixedSize(CDrawExtDialog::Place10(0, 0, 298, 180).size());
    QPushButton* ok = AddButton(this, 1, "确认", CDrawExtDialog::Place10(198, 158, 40, 15));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CWindowCaptureDlg::OnOK);
    connect(AddButton(this, 2, "取消", CDrawExtDialog::Place10(251, 158, 40, 15)),
            &QPushButton::clicked, this, &QDialog::reject);
    m_pList->setObjectName(QString::number(kWindowList));
    m_pList->setGeometry(CDrawExtDialog::Place10(6, 5, 285, 146));
    m_pList->setSortingEnabled(true);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

// The desktop itself (a window that only draws the background) is not offered.
void CWindowCaptureDlg::OnInitDialog() {
    // Set here rather than in showEvent, so a direct call before the first show is not followed by
    // a second filling.
    m_bInitialized = true;
    m_pList->clear();
    int collected = 0;
    for (const CDesktopWindow& window : CDesktopWindows::Get().List()) {
        // Only accepted windows count towards the limit. It applies in desktop order, before
        // sorting.
        if (collected >= kMaxWindows)
            break;
        if (window.id == reinterpret_cast<quintptr>(this) || window.id == effectiveWinId() ||
            window.desktop || !window.shownOrMinimised || window.clientWidth <= 4 ||
            window.clientHeight <= 4 || window.title.IsEmpty())
            continue;
        auto* line = new QListWidgetItem(window.title.Left(kMaxTitle).ToQString());
        // The id travels with its line, because sorting separates the row number from the order of
        // the desktop list.
        line->setData(Qt::UserRole, QVariant::fromValue<quintptr>(window.id));
        m_pList->addItem(line);
        ++collected;
    }
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
}

void CWindowCaptureDlg::OnOK() {
    QListWidgetItem* line = m_pList->currentItem();
    if (!line)
        return;
    m_hWndChosen = line->data(Qt::UserRole).value<quintptr>();
    // The title is read back from the line, so it is the text already cut to kMaxTitle characters.
    m_strTitle = CString::FromQString(line->text());
    accept();
}

void CWindowCaptureDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialized)
        OnInitDialog();
    QDialog::showEvent(event);
}
