// The control's web pages: the web-page dialog, opening an address here and on the peer,
// the wait until the page has loaded on both sides, and the two commands through which the
// web view hands pages back (a link it declined to follow, a page that asked for a new
// window).
#include "control/VornaZxCtrl.h"

#include "control/WaitCursor.h"
#include "documents/document/HtmlDoc.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/OpenWebPageDlg.h"
#include "documents/views/WebWaitDlg.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "platform/WebAddress.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/CmdWeb.h"
#include "protocol/CommandQueue.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// How often the wait looks at the loading flags.
constexpr int kWaitCheckMs = 20;

// While the control waits for a page, the mouse has no effect on its own pages (a click
// there would act on a page that is not shown yet); every other window, the wait window
// included, keeps its clicks.
class CPageMouseBlocker : public QObject {
public:
    explicit CPageMouseBlocker(CVornaZxCtrl* ctrl) : m_pCtrl(ctrl) {
        qApp->installEventFilter(this);
    }
    ~CPageMouseBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return IsOnPages(watched);
        default:
            return false;
        }
    }

private:
    // The control, or a window inside it or inside one of its frames (frames are windows of
    // their own in full screen).
    bool IsOnPages(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_pCtrl)
            return false;
        if (widget == m_pCtrl || m_pCtrl->isAncestorOf(widget))
            return true;
        CFrameList* frames = m_pCtrl->GetFrameList();
        for (int i = 0; frames && i < frames->GetCount(); ++i) {
            CIkoMain* frame = frames->GetAt(i);
            if (frame && (widget == frame || frame->isAncestorOf(widget)))
                return true;
        }
        return false;
    }

    QPointer<CVornaZxCtrl> m_pCtrl;
};

CHtmlViewExt* WebViewOf(CIkoMain* frame) {
    return frame ? frame->GetHtmlView() : nullptr;
}

} // namespace

void CVornaZxCtrl::OnWebPageList() {
    CIkoMain* frame = GetActiveFrame();
    CIkoDoc* document = GetActiveDocument();
    const bool overWebPage = document && document->IsHtmlDoc() && m_pInkWnd;
    if (overWebPage)
        m_pInkWnd->hide();
    COpenWebPageDlg dialog(GetDialogParent());
    dialog.SetControl(this);
    const bool accepted = dialog.DoModal() == IDOK;
    const CString address = dialog.m_strUrl.Trim();
    const auto restore = [&] {
        if (overWebPage && m_pInkWnd)
            m_pInkWnd->show();
        if (frame && GetActiveFrame() == frame)
            frame->ReactivateControl();
    };
    if (!accepted || address.IsEmpty()) {
        restore();
        return;
    }
    COpenWebPageDlg::LastUrl() = address;
    if (ActivateOpenDocument(address))
        return;
    // The peer opens only http and https addresses; anything else would show on this side
    // alone.
    if (!IsPeerWebAddress(address)) {
        ShowMessage(u"只能打开以 http:// 或 https:// 开头的网址。");
        restore();
        return;
    }
    if (CHtmlViewExt::IsBlockedDownload(address)) {
        ShowMessage(u"这个网址指向一个文件，不能作为网页打开。");
        restore();
        return;
    }
    SendCommand(new CCmdOpenWebPage(address));
    if (!OpenWebPage(address))
        restore();
}

BOOL CVornaZxCtrl::OpenWebPage(const CString& address, BOOL peerNamed) {
    if (!IsPeerWebAddress(address) || CHtmlViewExt::IsBlockedDownload(address)) {
        qWarning("VornaZx: a web page whose address is not http or https, or names a file, is "
                 "not opened");
        return FALSE;
    }
    if (!m_pFrameList || !CanAddPage())
        return FALSE;
    SwitchToFullScreen();
    HideCurrentFrame();
    m_nLastOpenKind = CHtmlViewExt::kKindOpened;
    m_bLocalPageLoading = 1;
    m_bPeerPageLoading = 1;
    QPointer<CIkoMain> frame = CIkoMain::CreateWebFrame(this, new CHtmlDoc(address));
    if (!frame) {
        qWarning("VornaZx: a web page cannot be made");
        m_bLocalPageLoading = 0;
        m_bPeerPageLoading = 0;
        ShowCurrentFrameAgain();
        return FALSE;
    }
    m_pFrameList->InsertAfterCurrent(frame, TRUE);
    if (m_pInkWnd)
        m_pInkWnd->SetMainFrame(frame);
    // A refused page is still made, so that both sides keep the same pages in the same order;
    // it stays empty, and the peer's wait ends on this side's load report at once.
    const bool refused = peerNamed && !IsPeerReachable(QUrl(address.ToQString().trimmed()));
    if (refused) {
        m_bLocalPageLoading = 0;
    } else {
        if (peerNamed)
            WebViewOf(frame)->KeepOffLocalNetwork();
        WebViewOf(frame)->Navigate(address);
    }
    QPointer<CVornaZxCtrl> alive(this);
    WaitForPageLoad();
    if (!alive || !frame)
        return TRUE;
    if (GetEnableMode() && !m_bPeerPageLoading)
        WebViewOf(frame)->SetExpectedPageSize(CSize(m_ptPeerWeb.x, m_ptPeerWeb.y));
    if (GetActiveFrame() == frame)
        ShowWebFrame(frame);
    if (refused)
        ShowMessage(CString(u"对方要打开的网页在本机或本地网络上，为了安全没有在这里打开：") +
                    address);
    return TRUE;
}

void CVornaZxCtrl::ShowWebFrame(CIkoMain* frame) {
    frame->ShowFrame(SW_SHOW);
    frame->SetRefreshTimer();
    frame->HideResourceDir();
    if (CHtmlViewExt* view = WebViewOf(frame))
        view->SyncInkWnd(TRUE);
    Activate();
    UpdateFullScreenTitle();
}

void CVornaZxCtrl::WaitForPageLoad() {
    QPointer<CVornaZxCtrl> alive(this);
    // The load report goes out whatever the right: the holder's wait ends on it. It leaves as
    // soon as this side's page has settled, also while a wait begun inside this one still runs
    // (the holder's own wait for this report, where both sides share one event loop).
    bool reported = false;
    bool timedOut = false;
    const auto report = [&] {
        if (reported || !alive || GetEnableMode())
            return;
        reported = true;
        CHtmlViewExt* view = WebViewOf(GetActiveFrame());
        const CSize size = view ? view->GetExpectedPageSize() : CSize();
        m_pQueue->Append(new CCmdWebLoaded(size.cx, size.cy));
        FireMessageAndActivate();
    };
    {
        CWebWaitDlg dialog;
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
        dialog.setModal(false);
        dialog.adjustSize();
        dialog.move(GetScreenArea().center() - dialog.rect().center());
        dialog.show();
        CWaitCursor wait;
        CPageMouseBlocker blocker(this);
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (alive && !m_bLocalPageLoading)
                report();
            if (!alive || !(m_bLocalPageLoading || (GetEnableMode() && m_bPeerPageLoading)))
                loop.quit();
        });
        check.start(kWaitCheckMs);
        QTimer::singleShot(m_nPageLoadWaitMs, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        RunNestedLoop(loop);
    }
    report();
    if (alive && timedOut && GetEnableMode() && m_bPeerPageLoading)
        ShowMessage(u"对方的网页没有按时打开完毕，双方看到的网页可能不一样。");
}

int CVornaZxCtrl::FindWebPageIndex(const CString& address, const CIkoMain* except) const {
    const int count = m_pFrameList ? m_pFrameList->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CIkoMain* frame = m_pFrameList->GetAt(i);
        auto* document =
            frame && frame != except ? dynamic_cast<CHtmlDoc*>(frame->GetDocument()) : nullptr;
        if (document && document->GetUrl().CompareNoCase(address) == 0)
            return i;
    }
    return -1;
}

BOOL CVornaZxCtrl::FindWebDocument(const CString& address, BOOL activate) {
    const int index = FindWebPageIndex(address, GetActiveFrame());
    if (index < 0 || !activate)
        return index >= 0;
    CIkoMain* found = m_pFrameList->GetAt(index);
    HideCurrentFrame();
    m_pFrameList->RemoveCurrent();
    m_pFrameList->SetCurrent(found);
    const UINT id = kSwitchDocumentFirst + static_cast<UINT>(m_pFrameList->GetCurrentIndex());
    QTimer::singleShot(0, this, [this, id] { OnSwitchDocument(id); });
    return TRUE;
}

// The page it replaces was made only on this side (the peer heard of no address), so the page
// numbering goes back too.
void CVornaZxCtrl::DiscardNewWindow() {
    CIkoMain* frame = GetActiveFrame();
    auto* page = dynamic_cast<CHtmlDoc*>(frame->GetDocument());
    if (!page->GetUrl().IsEmpty() && FindWebDocument(page->GetUrl(), TRUE)) {
        m_pFrameList->DropNumber();
        return;
    }
    const int index = m_pFrameList->GetCurrentIndex();
    HideCurrentFrame();
    m_pFrameList->RemoveCurrent();
    m_pFrameList->DropNumber();
    OnSwitchDocument(kSwitchDocumentFirst + static_cast<UINT>(std::max(index - 1, 0)));
}

BOOL CVornaZxCtrl::ShowOpenWebPage(const CString& address) {
    const int index = FindWebPageIndex(address, nullptr);
    if (index < 0)
        return FALSE;
    OnSwitchDocument(kSwitchDocumentFirst + static_cast<UINT>(index));
    return TRUE;
}

// The peer opens the link by its address as well: a click replayed on its own page could
// land elsewhere when the two pages differ.
void CVornaZxCtrl::OnOpenLink() {
    const CString link = m_strPendingLink;
    if (link.IsEmpty() || ActivateOpenDocument(link) || !IsPeerWebAddress(link))
        return;
    SendCommand(new CCmdOpenWebPage(link));
    OpenWebPage(link);
}

void CVornaZxCtrl::OnReloadWebPage() {
    SwitchToFullScreen();
    CIkoDoc* document = GetActiveDocument();
    if (!document || !document->IsHtmlDoc())
        return;
    QPointer<CVornaZxCtrl> alive(this);
    WaitForPageLoad();
    CIkoMain* frame = alive ? GetActiveFrame() : nullptr;
    auto* page = frame ? dynamic_cast<CHtmlDoc*>(frame->GetDocument()) : nullptr;
    if (!page)
        return;
    if (page->GetUrl().IsEmpty() || FindWebPageIndex(page->GetUrl(), frame) >= 0) {
        DiscardNewWindow();
        return;
    }
    if (m_pInkWnd)
        m_pInkWnd->SetMainFrame(frame);
    if (GetEnableMode() && !m_bPeerPageLoading)
        WebViewOf(frame)->SetExpectedPageSize(CSize(m_ptPeerWeb.x, m_ptPeerWeb.y));
    ShowWebFrame(frame);
}
