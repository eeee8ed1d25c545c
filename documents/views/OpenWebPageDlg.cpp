/*
 * Lets the user type an address or pick an open web page, preview it, and confirm it. The address
 * travels between the edit line and m_strUrl through UpdateData, so handlers that use the typed
 * text read it in first. A preview runs in a child browser that reports to the dialog as its
 * owner; the owner link is cut before a browser is given up. SetLoading switches the controls
 * between waiting and ready. Listed pages are remembered by frame and looked up again in the
 * control's frame list before use.
 */
#include "documents/views/OpenWebPageDlg.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/HtmlDoc.h"
#include "documents/views/HtmlPreviewBrowser.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

QLabel* AddText(QWidget* parent, const char16_t* text, const QRect& place) {
    auto* label = new QLabel(QString::fromUtf16(text), parent);
    label->setGeometry(place);
    // Wrapping is on for every text made here; the one-line status label turns it off again.
    label->setWordWrap(true);
    return label;
}

CDrawExtButton2* AddButton(QWidget* parent, const char16_t* text, UINT id, const QRect& place) {
    auto* button = new CDrawExtButton2(QString::fromUtf16(text), parent);
    button->setObjectName(QString::number(id));
    button->setGeometry(place);
    // Enter belongs to the preview: no button takes it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The cast is unchecked, so callers must make sure first that this is a key event.
bool IsEnter(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

COpenWebPageDlg::COpenWebPageDlg(QWidget* parent)
    : CDrawExtDialog(kTemplateId, parent), m_strUrl(LastUrl()) {
    setWindowTitle(QString::fromUtf16(u"打开网页"));
    setFixedSize(Place10(0, 0, 465, 334).size());
    BuildControls();
    // The dialog filters its own events, which lets eventFilter take Enter before the dialog's
    // normal key handling sees it.
    installEventFilter(this);
}

// The browsers go with the dialog's windows; nothing they report may reach it meanwhile.
COpenWebPageDlg::~COpenWebPageDlg() {
    // Either pointer may be null. The browsers are child widgets and are destroyed later, by the
    // QWidget base, when this class's members are already gone; without a cleared owner a late
    // report would reach a half-destroyed dialog.
    for (CHtmlPreviewBrowser* browser : {m_pPreview, m_pPendingPreview}) {
        if (browser) {
            browser->StopReadyPoll();
            browser->SetOwner(nullptr);
        }
    }
}

// One string shared by all dialogs of the process; the constructor copies it as the starting
// address.
CString& COpenWebPageDlg::LastUrl() {
    static CString last;
    return last;
}

void COpenWebPageDlg::BuildControls() {
    m_pUrlEdit = new QLineEdit(this);
    m_pUrlEdit->setObjectName(QString::number(kUrlEditId));
    m_pUrlEdit->setGeometry(Place10(8, 9, 377, 14));
    m_pPreviewButton = AddButton(this, u"预览", kPreviewId, Place10(401, 10, 50, 14));
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QString::number(kListId));
    m_pList->setGeometry(Place10(8, 28, 124, 274));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPreviewArea = new QFrame(this);
    m_pPreviewArea->setObjectName(QString::number(kPreviewAreaId));
    m_pPreviewArea->setGeometry(Place10(138, 28, 314, 274));
    static_cast<QFrame*>(m_pPreviewArea)->setFrameShape(QFrame::Box);
    // The notices are children of the preview area, so the user reads them until a preview browser
    // is laid over them.
    AddText(m_pPreviewArea, u"重要提示：", Place10(10, 10, 290, 12));
    AddText(m_pPreviewArea,
            u"1) 为了保证个人信息安全，所有网页的键盘输入需要双方在输入区各自进行输入。",
            Place10(10, 26, 290, 24));
    AddText(m_pPreviewArea, u"2) 需要输入个人帐号与密码的网页，应尽量避免使用这种打开方式。",
            Place10(10, 52, 290, 24));
    AddText(m_pPreviewArea,
            u"3) 如果发现双方的网页出现不一致的情况，请用刷新的功能确保双方页面的一致性。",
            Place10(10, 78, 290, 24));
    m_strStatus = CString(u"当前状态：");
    m_pStatus = AddText(this, u"当前状态：", Place10(8, 311, 312, 12));
    m_pStatus->setObjectName(QString::number(kStatusId));
    m_pStatus->setWordWrap(false);
    m_pOpenButton = AddButton(this, u"打开", kOpenId, Place10(336, 309, 50, 14));
    m_pCancelButton = AddButton(this, u"取消", IDCANCEL, Place10(401, 309, 50, 14));
    connect(static_cast<QPushButton*>(m_pPreviewButton), &QPushButton::clicked, this,
            [this] { OnPreview(); });
    connect(static_cast<QPushButton*>(m_pOpenButton), &QPushButton::clicked, this,
            [this] { OnOpen(); });
    connect(static_cast<QPushButton*>(m_pCancelButton), &QPushButton::clicked, this,
            [this] { EndDialog(IDCANCEL); });
    // A click only takes over the page's address; a double click also starts its preview.
    connect(m_pList, &QTreeWidget::itemClicked, this, [this] { OnListClick(); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnListDblClk(); });
}

BOOL COpenWebPageDlg::OnInitDialog() {
    m_pList->clear();
    m_pList->setColumnCount(1);
    m_pList->setHeaderLabels({QString::fromUtf16(u"网页列表")});
    m_pList->setColumnWidth(0, 400);
    // Without a control or a frame list the loop does not run and the list stays empty.
    CFrameList* frames = m_pControl ? m_pControl->GetFrameList() : nullptr;
    for (int i = 0; frames && i < frames->GetCount(); ++i) {
        CIkoMain* frame = frames->GetAt(i);
        CIkoDoc* document = frame ? frame->GetDocument() : nullptr;
        if (!document || !document->IsHtmlDoc())
            continue;
        auto* row = new QTreeWidgetItem(m_pList);
        row->setText(0, document->GetName().ToQString().left(kMaxRowChars));
        // The row keeps the frame's address as a plain number; SelectedFrame uses it only for
        // comparison with frames that still exist.
        row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(frame)));
    }
    // Selecting by code emits no itemClicked, so the edit line keeps the starting address instead
    // of taking the first row's.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->topLevelItem(0)->setSelected(true);
    UpdateData(FALSE);
    return TRUE;
}

int COpenWebPageDlg::DoModal() {
    // The list and the fields are filled before the base class starts the modal loop.
    OnInitDialog();
    return CDrawExtDialog::DoModal();
}

// TRUE reads the edit line into m_strUrl, FALSE writes the address and the status to the screen.
// The status is never read back, and FALSE overwrites whatever was typed.
void COpenWebPageDlg::UpdateData(BOOL save) {
    if (save) {
        m_strUrl = CString::FromQString(m_pUrlEdit->text());
        return;
    }
    m_pUrlEdit->setText(m_strUrl.ToQString());
    m_pStatus->setText(m_strStatus.ToQString());
}

bool COpenWebPageDlg::eventFilter(QObject* watched, QEvent* event) {
    // The type test must stand before IsEnter, which casts the event. The press starts the preview
    // and the release is only swallowed, so one keystroke does not start two.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        IsEnter(event)) {
        if (event->type() == QEvent::KeyPress)
            OnPreview();
        return true;
    }
    return CDrawExtDialog::eventFilter(watched, event);
}

void COpenWebPageDlg::Discard(CHtmlPreviewBrowser* browser) {
    if (!browser)
        return;
    // The owner is cleared first, so nothing that stopping or hiding sets off is reported to the
    // dialog. Deletion waits for the event loop, which keeps the object valid if the call came
    // from one of its own signals. The caller's pointer is left as it was and must be replaced.
    browser->SetOwner(nullptr);
    browser->StopReadyPoll();
    browser->hide();
    browser->deleteLater();
}

CHtmlPreviewBrowser* COpenWebPageDlg::CreatePreviewBrowser() {
    auto* browser = new CHtmlPreviewBrowser(m_pPreviewArea);
    browser->SetOwner(this);
    browser->setObjectName(QString::number(kPreviewBrowserId));
    browser->setGeometry(m_pPreviewArea->rect());
    // Qt does not show a child by itself when it is added to a parent that is already visible, so
    // it has to be shown here.
    browser->show();
    return browser;
}

void COpenWebPageDlg::OnPreview() {
    UpdateData(TRUE);
    // A new browser is made for each preview, so no late report from the previous page can be
    // taken for this one.
    Discard(m_pPreview);
    m_pPreview = CreatePreviewBrowser();
    m_pPreview->Navigate(m_strUrl);
    SetLoading(TRUE);
}

void COpenWebPageDlg::OnOpen() {
    // The text is read before the dialog closes, so m_strUrl holds what the user last typed.
    // Cancel skips this and leaves the member unchanged.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void COpenWebPageDlg::OnSwapPreview() {
    if (!m_pPendingPreview)
        return;
    Discard(m_pPreview);
    m_pPreview = m_pPendingPreview;
    // Clearing the pending pointer leaves each browser with one holder, and a repeated call
    // returns at the top instead of discarding the browser just taken over.
    m_pPendingPreview = nullptr;
    SetLoading(TRUE);
}

// Cancel stays usable while a preview loads: a page that never settles must not trap the
// user in the dialog.
void COpenWebPageDlg::SetLoading(BOOL loading) {
    m_bLoading = loading;
    // The preview browser is a child of the preview area and is hidden and shown along with it.
    m_pList->setVisible(!loading);
    m_pPreviewArea->setVisible(!loading);
    m_pPreviewButton->setEnabled(!loading);
    m_pOpenButton->setEnabled(!loading);
}

CIkoMain* COpenWebPageDlg::SelectedFrame() const {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    CFrameList* frames = m_pControl ? m_pControl->GetFrameList() : nullptr;
    // Needs exactly one selected row; none or several give null.
    if (selected.size() != 1 || !frames)
        return nullptr;
    const auto wanted =
        reinterpret_cast<CIkoMain*>(selected.front()->data(0, Qt::UserRole).value<quintptr>());
    // The frame may have been closed since the list was filled. The stored pointer is therefore
    // only compared, and returned only if the control still lists it.
    for (int i = 0; i < frames->GetCount(); ++i) {
        if (frames->GetAt(i) == wanted)
            return wanted;
    }
    return nullptr;
}

BOOL COpenWebPageDlg::SelectListedPage() {
    CIkoMain* frame = SelectedFrame();
    // A frame that is gone, has no document or shows another kind of document ends here, with the
    // typed address untouched.
    auto* document = frame ? dynamic_cast<CHtmlDoc*>(frame->GetDocument()) : nullptr;
    if (!document)
        return FALSE;
    m_strUrl = document->GetUrl();
    UpdateData(FALSE);
    return TRUE;
}

void COpenWebPageDlg::OnListClick() {
    SelectListedPage();
}

void COpenWebPageDlg::OnListDblClk() {
    // No preview starts if the row's page no longer exists, so the edit line's old address is not
    // loaded by mistake.
    if (SelectListedPage())
        OnPreview();
}

QWidget* COpenWebPageDlg::GetButton(UINT id) const {
    switch (id) {
    case kPreviewId:
        return m_pPreviewButton;
    case kOpenId:
        return m_pOpenButton;
    case IDCANCEL:
        return m_pCancelButton;
    default:
        return nullptr;
    }
}
