// The document menu: what the new-page button's drop-down part opens. Its entries are commands
// of the control, greyed as their update handlers say; the chosen one runs as if it had come
// from the frame. The control's own command map and every popup menu of the control are here.
#include "control/VornaZxCtrl.h"

#include "documents/document/IkoDoc.h"
#include "frame/DrawExtBars.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <QEventLoop>
#include <QMenu>
#include <QTimer>

namespace {

constexpr UINT kNewBoardId = CVornaZxCtrl::kNewBoardId;

void AddEntry(QMenu* menu, const QString& text, UINT id) {
    menu->addAction(text)->setData(id);
}

// Every entry of the menu and its submenus takes its command's enabled state.
void UpdateEntries(QMenu* menu, CVornaZxCtrl* ctrl) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu())
            UpdateEntries(sub, ctrl);
        else if (!action->isSeparator())
            action->setEnabled(ctrl->QueryCommandState(action->data().toUInt()).m_bEnabled);
    }
}

// "★ title" for the current page, "   title" for the others; a modified board page's title
// ends in "*".
QString PageEntryText(CIkoMain* frame, BOOL current) {
    CIkoDoc* document = frame->GetDocument();
    QString title = document ? document->GetName().ToQString() : QString();
    if (document && document->IsWordDoc() && document->IsModified())
        title += u'*';
    return (current ? QStringLiteral("★ ") : QStringLiteral("   ")) + title;
}

// The left edge of the new-page button, 2 pixels below it, or the screen's corner while the
// current page's main toolbar is hidden.
QPoint MenuPosition(CIkoMain* frame) {
    CDrawExtToolBar* bar = frame ? frame->GetMainToolBar() : nullptr;
    const int index = bar ? bar->CommandToIndex(kNewBoardId) : -1;
    QWidget* button = index >= 0 ? bar->GetButtonWidget(index) : nullptr;
    if (!button || !bar->isVisible())
        return QPoint(0, 0);
    button->update();
    return button->mapToGlobal(QPoint(0, button->height() + 2));
}

} // namespace

std::unique_ptr<QMenu> CVornaZxCtrl::BuildDocumentMenu() {
    auto menu = std::make_unique<QMenu>(this);
    AddEntry(menu.get(), QStringLiteral("新建"), kNewBoardId);
    AddEntry(menu.get(), QStringLiteral("打开文件..."), kFileOpenId);
    AddEntry(menu.get(), QStringLiteral("打开网页..."), kWebPageListId);
    menu->addSeparator();
    AddEntry(menu.get(), QStringLiteral("窗口捕捉"), kWindowCaptureId);
    AddEntry(menu.get(), QStringLiteral("摄像捕捉"), kCameraCaptureId);
    CIkoDoc* document = GetActiveDocument();
    if (document && document->IsWordDoc()) {
        menu->addSeparator();
        QMenu* exports = menu->addMenu(QStringLiteral("导出"));
        AddEntry(exports, QStringLiteral("MsWord文件"), kExportWordId);
        AddEntry(exports, QStringLiteral("网页文件"), kExportHtmlId);
        AddEntry(exports, QStringLiteral("Acrobat文件"), kExportPdfId);
    }
    menu->addSeparator();
    QMenu* pages = menu->addMenu(QStringLiteral("全部"));
    const int count = m_pFrameList ? m_pFrameList->GetCount() : 0;
    for (int i = count - 1; i >= 0; --i) {
        CIkoMain* frame = m_pFrameList->GetAt(i);
        if (!frame)
            continue;
        AddEntry(pages, PageEntryText(frame, frame == m_pFrameList->GetCurrent()),
                 kSwitchDocumentFirst + static_cast<UINT>(i));
    }
    menu->addSeparator();
    AddEntry(menu.get(), QStringLiteral("关闭"), kFileCloseId);
    UpdateEntries(menu.get(), this);
    return menu;
}

// The menu and every entry in it change the pages, so all need the operating right with its
// hand-over complete (the peer's last commands must run on the pages they were made on); the
// camera also needs a camera. The web view's own two commands (a link to open, a new window's
// page to finish) run on either side: each side's view follows the same links.
void CVornaZxCtrl::MapControlCommands() {
    const auto withRight = [this](CCmdUI* ui) { ui->Enable(GetEnableMode()); };
    MapCommand(kNewBoardId, [this](UINT) { OnNewBoard(); });
    MapCommand(kDocumentMenuId, [this](UINT) { OnDocumentMenu(); });
    MapCommand(kFileOpenId, [this](UINT) { OnFileOpen(); });
    MapCommand(kWindowCaptureId, [this](UINT) { OnWindowCapture(); });
    MapCommand(kCameraCaptureId, [this](UINT) { OnCameraCapture(); });
    MapCommand(kWebPageListId, [this](UINT) { OnWebPageList(); });
    MapCommand(kOpenLinkId, [this](UINT) { OnOpenLink(); });
    MapCommand(kReloadWebPageId, [this](UINT) { OnReloadWebPage(); });
    MapCommand(kFileCloseId, [this](UINT) { OnFileClose(); });
    MapCommandRange(kSwitchDocumentFirst, kSwitchDocumentLast,
                    [this](UINT id) { OnSwitchDocument(id); });
    MapCommandRange(kExportWordId, kExportHtmlId, [this](UINT id) { OnExport(id); });
    MapUpdateCommandUIRange(kNewBoardId, kWindowCaptureId, withRight);
    MapUpdateCommandUI(kCameraCaptureId, [this](CCmdUI* ui) { OnUpdateCameraCapture(ui); });
    MapUpdateCommandUI(kFileOpenId, withRight);
    MapUpdateCommandUI(kWebPageListId, withRight);
    MapUpdateCommandUI(kFileCloseId, [this](CCmdUI* ui) {
        ui->Enable(GetEnableMode() && m_pFrameList && m_pFrameList->HasSeveral());
    });
    MapUpdateCommandUIRange(kSwitchDocumentFirst, kSwitchDocumentLast, withRight);
    MapUpdateCommandUIRange(kExportWordId, kExportHtmlId,
                            [this](CCmdUI* ui) { OnUpdateExport(ui); });
}

CCmdUI CVornaZxCtrl::QueryCommandState(UINT id) {
    CCmdUI state(id);
    state.DoUpdate(this, TRUE);
    return state;
}

// The chosen entry runs after the click that opened the menu has been handled: closing the
// page deletes the toolbar button that opened it.
void CVornaZxCtrl::OnDocumentMenu() {
    const QPoint at = MenuPosition(GetActiveFrame());
    std::unique_ptr<QMenu> menu = BuildDocumentMenu();
    if (const UINT id = TrackPopupMenu(*menu, at))
        QTimer::singleShot(0, this, [this, id] { OnCommand(id, nullptr); });
}

UINT CVornaZxCtrl::TrackPopupMenu(QMenu& menu, const QPoint& at) {
    if (m_fnMenu)
        return m_fnMenu(menu, at);
    UINT id = 0;
    QEventLoop loop;
    QObject::connect(&menu, &QMenu::triggered, &loop,
                     [&id](QAction* chosen) { id = chosen->data().toUInt(); });
    // Queued: a chosen entry hides the menu before it reports itself.
    QObject::connect(&menu, &QMenu::aboutToHide, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    menu.popup(at);
    RunNestedLoop(loop);
    return m_bDestroyPending ? 0 : id;
}
