#include "documents/views/HtmlViewExt.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/HtmlDoc.h"
#include "documents/views/HtmlInkWnd.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "platform/WebAddress.h"
#include "platform/WebBrowser.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/CmdWeb.h"

#include <QHash>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace {

// How long the page's scroll position has to stay put to count as at rest: a scroll by a key
// moves it smoothly over a few frames.
constexpr int kScrollSettleMs = 150;

// Endings of files the board never opens as a page; "MSI" has no dot, so it also matches
// addresses that merely end in those letters.
constexpr std::array<const char16_t*, 31> kBlockedEndings = {
    u".DOC",  u".DOT",  u".DOCM", u".DOCX", u".RTF",  u".TXT",  u".PPT", u".PPS",
    u".PPTM", u".PPTX", u".XLS",  u".XLSB", u".XLSM", u".XLSX", u".XLT", u".XLTM",
    u".XLTX", u".PDF",  u".EXE",  u".BAT",  u".DLL",  u".INI",  u".DAT", u".RAR",
    u".ZIP",  u".ARJ",  u"MSI",   u".CAB",  u".SWF",  u".MP3",  u".RM"};

// A control command posted to the control, as the web view hands work back to it.
void PostControlCommand(CVornaZxCtrl* ctrl, UINT id) {
    QMetaObject::invokeMethod(
        ctrl, [ctrl, id] { ctrl->OnCommand(id, nullptr); }, Qt::QueuedConnection);
}

} // namespace

CHtmlViewExt::CHtmlViewExt(CIkoMain* frame, QWidget* parent) : CIkoView(frame, parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pBrowser = CWebBrowser::Create(viewport());
    m_pBrowser->setGeometry(viewport()->rect());
    m_pBrowser->onNavigate = [this](const QUrl& url, bool followed) {
        return !OnBeforeNavigate2(CString::FromQString(url.toString()), followed);
    };
    m_pBrowser->onNewWindow = [this] { return OnNewWindow2(); };
    m_pBrowser->onTitleChanged = [this](const QString& title) {
        OnTitleChange(CString::FromQString(title));
    };
    m_pBrowser->onLoadFinished = [this](bool ok) { OnDocumentComplete(ok); };
    m_scrollSettle.setSingleShot(true);
    m_scrollSettle.setInterval(kScrollSettleMs);
    connect(&m_scrollSettle, &QTimer::timeout, this, [this] { OnScrollSettled(); });
    m_pBrowser->onScrolled = [this] { m_scrollSettle.start(); };
    m_pPoll =
        std::make_unique<CWebReadyPoll>(m_pBrowser, [this](CSize size) { OnReadyPoll(size); });
    m_pPoll->SetCursorWindow(this);
}

// The browser is a child of the viewport and outlives this body: its events must not reach
// the view any more.
CHtmlViewExt::~CHtmlViewExt() {
    m_pPoll.reset();
    m_pBrowser->onNavigate = nullptr;
    m_pBrowser->onNewWindow = nullptr;
    m_pBrowser->onTitleChanged = nullptr;
    m_pBrowser->onLoadFinished = nullptr;
    m_pBrowser->onScrolled = nullptr;
}

int CHtmlViewExt::OnCreate() {
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (!ctrl)
        return 0;
    if (ctrl->m_pInkWnd) {
        ctrl->m_pInkWnd->SetMainFrame(frame);
        return 0;
    }
    // The overlay is a child of the frame's parent (the container), above every frame; it
    // stays hidden until a web frame is shown, so it never covers a board page.
    QWidget* parent = frame->parentWidget() ? frame->parentWidget() : frame;
    auto* overlay = new CHtmlInkWnd(frame, parent);
    overlay->hide();
    ctrl->m_pInkWnd = overlay;
    return 0;
}

CHtmlDoc* CHtmlViewExt::GetDocument() const {
    CIkoMain* frame = GetMainFrame();
    return frame ? dynamic_cast<CHtmlDoc*>(frame->GetDocument()) : nullptr;
}

CHtmlInkWnd* CHtmlViewExt::GetInkWnd() const {
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    return ctrl ? ctrl->m_pInkWnd.data() : nullptr;
}

void CHtmlViewExt::Navigate(const CString& url) {
    m_bLanded = false;
    m_pBrowser->Navigate(QUrl(url.ToQString()));
}

void CHtmlViewExt::RefreshPage() {
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (!ctrl)
        return;
    ctrl->m_nLastOpenKind = kKindRefreshing;
    m_szExpected = CSize(0, 0);
    // The page goes to the top before it reloads, where the engine then puts the reloaded
    // page back. It stays on screen while it reloads, and the engine shows the reloaded page
    // as soon as it has drawn it. The wait below ends on these flags: the own page when its
    // reload settles, the peer's when its load report for its own refresh arrives.
    m_nScrollY = 0;
    m_pBrowser->ScrollWindowTo(0, 0);
    ctrl->m_bLocalPageLoading = 1;
    ctrl->m_bPeerPageLoading = 1;
    Refresh2(0);
    ctrl->WaitForPageLoad();
    m_pBrowser->ScrollWindowTo(0, 0);
    // A page opened over this one meanwhile (a link taken just before the refresh) stays shown.
    if (ctrl->GetActiveFrame() != frame)
        return;
    if (ctrl->GetEnableMode() && !ctrl->m_bPeerPageLoading)
        m_szExpected = CSize(ctrl->m_ptPeerWeb.x, ctrl->m_ptPeerWeb.y);
    SyncInkWnd(TRUE);
    if (ctrl->GetEnableMode()) {
        CHtmlInkWnd* overlay = GetInkWnd();
        if (overlay)
            overlay->hide();
        ctrl->ShowMessage(CString(u"请确认对方的刷新已经完成后再继续操作。"), CString(u"等待提示"));
        if (overlay && ctrl->GetActiveFrame() == frame)
            overlay->show();
    }
}

void CHtmlViewExt::Refresh2(int level) {
    m_bLanded = false;
    m_pBrowser->Reload(level != 0);
}

void CHtmlViewExt::ScrollToY(int y) {
    m_nScrollY = y;
    if (CHtmlInkWnd* overlay = GetInkWnd(); overlay && overlay->GetMainFrame() == GetMainFrame())
        overlay->Refresh();
    m_pBrowser->ScrollWindowTo(0, y);
}

// The page scrolls by itself too (its keys, a link to a place in it, a script), which the
// position kept for the overlay would not know: its ink would then stay where the window was
// instead of on the page, and the peer would not follow. Once the page has come to rest, a
// position other than the kept one is taken over, and the side with the operating right takes
// the peer along as the wheel does (not while a page loads: it is shown from the top then).
// The view's own scrolls come to rest where they were asked to and change nothing.
void CHtmlViewExt::OnScrollSettled() {
    const int y = qRound(m_pBrowser->GetScrollPosition().y());
    if (y == m_nScrollY)
        return;
    CIkoMain* frame = GetMainFrame();
    CHtmlInkWnd* overlay = GetInkWnd();
    if (overlay && overlay->GetMainFrame() != frame)
        overlay = nullptr;
    // A stroke under way keeps the position it began with to its end.
    if (overlay && overlay->IsCapturing()) {
        m_scrollSettle.start();
        return;
    }
    m_nScrollY = y;
    if (overlay)
        overlay->Refresh();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (ctrl && ctrl->GetActiveFrame() == frame && !ctrl->m_bLocalPageLoading &&
        !ctrl->m_bPeerPageLoading)
        ctrl->SendCommand(new CCmdWebScroll(y));
}

BOOL CHtmlViewExt::IsScrollAtRest() const {
    return !m_scrollSettle.isActive() && qRound(m_pBrowser->GetScrollPosition().y()) == m_nScrollY
               ? TRUE
               : FALSE;
}

BOOL CHtmlViewExt::IsLoading() const {
    const QUrl url = m_pBrowser->GetUrl();
    return !m_bLanded && !url.isEmpty() && url != QUrl(QStringLiteral("about:blank")) ? TRUE
                                                                                      : FALSE;
}

// The upper bound first, then the lower one: a page shorter than the view stays at the top.
int CHtmlViewExt::ClampScrollY(int y) const {
    if (m_szExpected.cy > 0)
        y = std::min(y, m_szExpected.cy - viewport()->height());
    return std::max(y, 0);
}

void CHtmlViewExt::SyncInkWnd(BOOL force) {
    CHtmlInkWnd* overlay = GetInkWnd();
    CIkoMain* frame = GetMainFrame();
    if (!overlay || !frame || overlay->GetMainFrame() != frame)
        return;
    QWidget* port = viewport();
    if (port->width() == 0 || port->height() == 0)
        return;
    QWidget* parent = frame->parentWidget() ? frame->parentWidget() : frame;
    if (overlay->parentWidget() != parent) {
        const bool visible = overlay->isVisible();
        overlay->setParent(parent);
        overlay->setVisible(visible);
        force = TRUE;
    }
    const QPoint screen = port->mapToGlobal(QPoint(0, 0));
    if (!force && CPoint(screen.x(), screen.y()) == m_ptLastOverlay &&
        overlay->size() == port->size())
        return;
    m_ptLastOverlay = CPoint(screen.x(), screen.y());
    overlay->setGeometry(QRect(port->mapTo(parent, QPoint(0, 0)), port->size()));
    overlay->raise();
}

void CHtmlViewExt::OnReadyPoll(CSize size) {
    if (size != m_szExpected && !m_pPoll->IsExhausted()) {
        m_szExpected = size;
        StartReadyPoll(CWebReadyPoll::GetPeriod());
        return;
    }
    // Settled, or given up on: the page is shown from the top.
    m_szExpected = size;
    m_nScrollY = 0;
    m_pBrowser->ScrollWindowTo(0, 0);
    if (CHtmlInkWnd* overlay = GetInkWnd(); overlay && overlay->GetMainFrame() == GetMainFrame())
        overlay->Refresh();
    // The control's loading flag belongs to the page it waits for, the current one: a page
    // left behind (whose link was taken as a new page) settling later must not end that wait.
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (ctrl && ctrl->GetActiveFrame() == frame)
        ctrl->m_bLocalPageLoading = 0;
}

BOOL CHtmlViewExt::IsBlockedDownload(const CString& url) {
    CString upper = url;
    upper.MakeUpper();
    const int length = upper.GetLength();
    return std::any_of(kBlockedEndings.begin(), kBlockedEndings.end(), [&](const char16_t* end) {
        const int n = static_cast<int>(std::char_traits<char16_t>::length(end));
        return n <= length && upper.Right(n) == end;
    });
}

// Blocked files are never followed and make no page. A page that asked for a new window
// takes its first address. Until the page's own load has finished, its navigations (redirects,
// a script moving on while the page loads) are part of that load; a link taken or a form sent
// never is (a key that took a link just before a reload is handled after the reload began).
// Otherwise the page stays where it is: see MoveElsewhere.
BOOL CHtmlViewExt::OnBeforeNavigate2(const CString& url, bool followed) {
    if (IsBlockedDownload(url))
        return TRUE;
    CHtmlDoc* document = GetDocument();
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (ctrl && document && url != u"about:blank" && ctrl->m_nLastOpenKind == kKindNewWindow &&
        document->GetUrl().IsEmpty()) {
        document->SetUrl(url);
        if (IsOpenElsewhere(url))
            return TRUE;
        if (!document->GetTitle().IsEmpty()) {
            NameDocument();
            ctrl->m_nLastOpenKind = kKindLoaded;
        }
    } else if (ctrl && document && (m_bLanded || followed)) {
        return MoveElsewhere(url);
    }
    StopReadyPoll();
    return FALSE;
}

// A loaded page would move to another address (a link clicked or taken with the keyboard, a
// form sent, a script): each side would go where its own page leads, which differs as soon as
// the pages differ. So the page stays, and on the side that holds the operating right the
// address becomes a page of its own, opened on the peer too by its address (kOpenLinkId). The
// other side's pages never move by themselves: they follow the holder's.
BOOL CHtmlViewExt::MoveElsewhere(const CString& url) {
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame->GetOwnerCtrl();
    if (ctrl->GetEnableMode() && ctrl->GetActiveFrame() == frame && IsPeerWebAddress(url)) {
        ctrl->m_strPendingLink = url;
        PostControlCommand(ctrl, kOpenLinkId);
    }
    return TRUE;
}

void CHtmlViewExt::OnTitleChange(const CString& text) {
    if (!IsAddressTitle(text))
        TakeTitle(text);
}

BOOL CHtmlViewExt::IsAddressTitle(const CString& text) const {
    auto bare = [](QString address) {
        const int scheme = address.indexOf(QLatin1String("://"));
        if (scheme >= 0)
            address = address.mid(scheme + 3);
        while (address.endsWith(QLatin1Char('/')))
            address.chop(1);
        return address;
    };
    const QString title = bare(text.ToQString());
    return title.isEmpty() || title == bare(m_pBrowser->GetUrl().toString()) ||
           title == bare(m_pBrowser->GetRequestedUrl().toString());
}

void CHtmlViewExt::TakeTitle(const CString& text) {
    CHtmlDoc* document = GetDocument();
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (!ctrl || !document || text.IsEmpty() || ctrl->m_nLastOpenKind == kKindRefreshing ||
        !document->GetTitle().IsEmpty())
        return;
    document->SetTitle(text);
    if (document->GetUrl().IsEmpty())
        return;
    NameDocument();
    if (ctrl->m_nLastOpenKind == kKindNewWindow && !IsOpenElsewhere(document->GetUrl())) {
        ctrl->m_bPeerPageLoading = ctrl->CanSend();
        ctrl->SendCommand(new CCmdOpenWebPage(document->GetUrl()));
    }
    ctrl->m_nLastOpenKind = kKindLoaded;
}

CWebBrowser* CHtmlViewExt::OnNewWindow2() {
    CIkoMain* current = GetMainFrame();
    CVornaZxCtrl* ctrl = current ? current->GetOwnerCtrl() : nullptr;
    // The side without the operating right opens the holder's new pages by their addresses.
    if (!ctrl || !ctrl->GetEnableMode() || !ctrl->GetContainerFrame() || !ctrl->CanAddPage())
        return nullptr;
    if (CIkoMain* shown = ctrl->GetActiveFrame()) {
        shown->LeavePenMode();
        shown->KillRefreshTimer();
        shown->ShowFrame(SW_HIDE);
    }
    ctrl->m_nLastOpenKind = kKindNewWindow;
    ctrl->m_bLocalPageLoading = 1;
    // The peer's load is waited for once the page's address has gone to it (TakeTitle).
    ctrl->m_bPeerPageLoading = 0;
    CIkoMain* frame = CIkoMain::CreateWebFrame(ctrl, new CHtmlDoc);
    if (!frame) {
        if (ctrl->GetActiveFrame())
            ctrl->ShowCurrentFrameAgain();
        return nullptr;
    }
    ctrl->GetFrameList()->InsertAfterCurrent(frame, TRUE);
    CHtmlViewExt* view = frame->GetHtmlView();
    view->StartReadyPoll(CWebReadyPoll::GetPeriod());
    PostControlCommand(ctrl, kReloadWebPageId);
    return view->GetBrowser();
}

// A page without a title of its own is named after its address once it has loaded. The page
// is shown as soon as the engine has drawn it, while the ready poll still decides when work
// goes on.
void CHtmlViewExt::OnDocumentComplete(bool) {
    const QUrl shown = m_pBrowser->GetUrl();
    if (!shown.isEmpty() && shown != QUrl(QStringLiteral("about:blank")))
        m_bLanded = true;
    CHtmlDoc* document = GetDocument();
    if (document && document->GetTitle().IsEmpty())
        TakeTitle(CString::FromQString(m_pBrowser->GetTitle()));
    m_pPoll->Restart();
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    if (ctrl && document && m_bLanded && ctrl->GetActiveFrame() == frame && !frame->isVisible() &&
        !document->GetUrl().IsEmpty() && !IsOpenElsewhere(document->GetUrl()))
        ctrl->ShowWebFrame(frame);
}

// A page the peer named requests nothing on this machine or its local network: its address was
// checked before the page was made, and so are its redirects, frames, pictures, scripts and a
// script's own requests, host by host. Other schemes (inline data, blobs) stay in the browser.
void CHtmlViewExt::KeepOffLocalNetwork() {
    auto decided = std::make_shared<QHash<QString, bool>>();
    m_pBrowser->onRequest = [decided](const QUrl& url) {
        QUrl origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                   QUrl::RemoveFragment);
        const QString scheme = origin.scheme().toLower();
        if (scheme == QLatin1String("ws") || scheme == QLatin1String("wss"))
            origin.setScheme(scheme == QLatin1String("ws") ? QStringLiteral("http")
                                                           : QStringLiteral("https"));
        else if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return true;
        const QString key = origin.toString();
        auto found = decided->constFind(key);
        if (found == decided->constEnd())
            found = decided->insert(key, IsPeerReachable(origin) != FALSE);
        return *found;
    };
}

BOOL CHtmlViewExt::OnMouseWheel(UINT, short, CPoint) {
    return TRUE;
}

void CHtmlViewExt::OnSize() {
    m_pBrowser->setGeometry(viewport()->rect());
    SyncInkWnd(TRUE);
}

BOOL CHtmlViewExt::IsOpenElsewhere(const CString& url) const {
    CIkoMain* frame = GetMainFrame();
    CVornaZxCtrl* ctrl = frame ? frame->GetOwnerCtrl() : nullptr;
    return ctrl && ctrl->FindWebDocument(url, FALSE);
}

void CHtmlViewExt::NameDocument() {
    CHtmlDoc* document = GetDocument();
    document->SetPathAndTitle(document->GetUrl(), document->GetTitle());
    if (CVornaZxCtrl* ctrl = GetMainFrame()->GetOwnerCtrl())
        ctrl->UpdateFullScreenTitle();
}
