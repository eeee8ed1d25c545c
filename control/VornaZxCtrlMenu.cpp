// The document menu: what the new-page button's drop-down part opens. Its entries are commands
// of the control; the chosen one runs as if it had come from the frame. Every popup menu of the
// control is tracked here.
#include "control/VornaZxCtrl.h"

#include "documents/document/IkoDoc.h"
#include "frame/DrawExtBars.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <QEventLoop>
#include <QMenu>

namespace {

void AddEntry(QMenu* menu, const QString& text, UINT id) {
    menu->addAction(text)->setData(id);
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
    const int index = bar ? bar->CommandToIndex(CVornaZxCtrl::kNewBoardId) : -1;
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
    AddEntry(menu.get(), QStringLiteral("打开文件..."), 57601);
    AddEntry(menu.get(), QStringLiteral("打开网页..."), 35004);
    menu->addSeparator();
    AddEntry(menu.get(), QStringLiteral("窗口捕捉"), 35002);
    AddEntry(menu.get(), QStringLiteral("摄像捕捉"), 35003);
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
    AddEntry(menu.get(), QStringLiteral("关闭"), 57602);
    return menu;
}

void CVornaZxCtrl::OnDocumentMenu() {
    const QPoint at = MenuPosition(GetActiveFrame());
    std::unique_ptr<QMenu> menu = BuildDocumentMenu();
    if (const UINT id = TrackPopupMenu(*menu, at))
        OnCommand(id, nullptr);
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
