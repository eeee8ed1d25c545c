// The web page of the board: its document, view, ink overlay and web toolbar, against pages
// served on 127.0.0.1.
#include "LocalWebServer.h"
#include "WebTestSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/HtmlDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/HtmlPreviewBrowser.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/OpenWebPageDlg.h"
#include "frame/CommandIds.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "objects/ink/InkStrokeList.h"
#include "platform/WebAddress.h"
#include "platform/WebBrowser.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/CmdWeb.h"
#include "protocol/CommandQueue.h"
#include "protocol/MessageFrame.h"

#include "QueuedCommands.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <functional>

namespace {

using vzxtest::Drain;

using vzxtest::WaitFor;
using vzxtest::WaitForPageFrames;

struct ViewEvent {
    enum Kind { down, move, up, wheel } kind;
    int x;
    int y;
};

class WebView : public ::testing::Test {
protected:
    void SetUp() override {
        CHtmlViewExt::SetReadyPollPeriod(40);
        vzxtest::ServeStandardPages(m_server);
        m_ctrl.resize(710, 500);
        m_ctrl.show();
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        Drain();
        m_ctrl.SetEnable(1);
        m_ctrl.SetPageLoadWait(3000);
        // No peer answers here: the holder's waits end at their limit, and the user is told.
        m_ctrl.SetMessageBoxHandler([this](const CString& text) { m_messages.push_back(text); });
        Drain();
    }
    void TearDown() override {
        CHtmlViewExt::SetReadyPollPeriod(CWebReadyPoll::kDefaultMilliseconds);
    }

    // A web page after the current one, loaded until its body stopped growing, then shown.
    CIkoMain* Open(const QString& path) {
        const CString url = CString::FromQString(m_server.Url(path));
        CIkoMain* frame = CIkoMain::CreateWebFrame(&m_ctrl, new CHtmlDoc(url));
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        m_ctrl.HideCurrentFrame();
        m_ctrl.GetFrameList()->InsertAfterCurrent(frame, TRUE);
        m_ctrl.m_bLocalPageLoading = 1;
        frame->GetHtmlView()->Navigate(url);
        EXPECT_TRUE(WaitFor([&] { return !m_ctrl.m_bLocalPageLoading; }));
        frame->ShowFrame(SW_SHOW);
        Drain();
        return frame;
    }
    CIkoMain* Frame() { return m_ctrl.GetActiveFrame(); }
    CHtmlViewExt* View() { return Frame()->GetHtmlView(); }
    CHtmlInkWnd* Overlay() { return m_ctrl.m_pInkWnd.data(); }
    CInkStrokeList* Ink() { return Frame()->GetActivePageSet()->GetInkStrokes(); }
    CHtmlDoc* Doc() { return static_cast<CHtmlDoc*>(Frame()->GetDocument()); }
    void MarkSent() { m_nFirst = m_ctrl.GetCommandQueue()->GetCount(); }
    template <class Command>
    std::vector<Command*> SentOf() {
        return vzxtest::QueuedSince<Command>(m_ctrl.GetCommandQueue(), m_nFirst);
    }
    // A click through the overlay in full screen, once the page draws.
    void ClickThrough(int x, int y) {
        if (!m_ctrl.IsFullScreen())
            m_ctrl.EnterFullScreen();
        m_ctrl.m_nWebPenTool = 0;
        ASSERT_TRUE(WaitForPageFrames(View()->GetBrowser()));
        Deliver({ViewEvent::down, x, y});
        Deliver({ViewEvent::up, x, y});
    }
    CString Url(const char* path) { return CString::FromQString(m_server.Url(path)); }
    int PageScrollY() { return static_cast<int>(View()->GetBrowser()->GetScrollPosition().y()); }

    // A mouse event on the overlay as the user's hand gives it.
    void Deliver(const ViewEvent& e) {
        static Qt::MouseButtons held;
        const QPointF at(e.x, e.y);
        const QPointF global = Overlay()->mapToGlobal(at);
        if (e.kind == ViewEvent::wheel) {
            QWheelEvent wheel(at, global, QPoint(), QPoint(0, -120), held, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(Overlay(), &wheel);
            return;
        }
        const bool press = e.kind == ViewEvent::down;
        const bool release = e.kind == ViewEvent::up;
        held = press ? Qt::MouseButtons(Qt::LeftButton) : release ? Qt::NoButton : held;
        QMouseEvent event(press     ? QEvent::MouseButtonPress
                          : release ? QEvent::MouseButtonRelease
                                    : QEvent::MouseMove,
                          at, global, press || release ? Qt::LeftButton : Qt::NoButton, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(Overlay(), &event);
    }
    // The first event at once, the others from a timer: inside the capture loop when the
    // first one starts the pen or the eraser.
    void Gesture(const std::vector<ViewEvent>& events) {
        vzxtest::RunGesture(&m_ctrl, events.size(), [&](size_t i) { Deliver(events[i]); });
    }

    vzxtest::LocalWebServer m_server;
    CVornaZxCtrl m_ctrl;
    int m_nFirst = 0;
    std::vector<CString> m_messages;
};

TEST(WebNavigation, RefusesTheEndingsOfFilesItNeverOpens) {
    const struct {
        const char16_t* url;
        BOOL blocked;
    } cases[] = {
        {u"http://a.example/report.docx", TRUE},
        {u"http://a.example/REPORT.DocX", TRUE},
        {u"http://a.example/report.docxy", FALSE},
        {u"http://a.example/setup.msi", TRUE},
        {u"http://a.example/tune.rm", TRUE},
        {u"http://a.example/page.htm", FALSE},
        {u"http://a.example/x.zip", TRUE},
        {u"http://a.example/", FALSE},
        {u"MSI", TRUE},
        {u"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHtmlViewExt::IsBlockedDownload(CString(c.url)), c.blocked)
            << QString::fromUtf16(c.url).toStdString();
}

TEST_F(WebView, LoadsNamesItselfAndLiesUnderTheOverlay) {
    CIkoMain* frame = Open("/");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(Doc()->IsHtmlDoc());
    EXPECT_EQ(Doc()->GetTitle(), CString(u"First page"));
    EXPECT_EQ(Doc()->GetName(), CString(u"First page"));
    EXPECT_EQ(m_ctrl.m_nLastOpenKind, CHtmlViewExt::kKindLoaded);
    EXPECT_GE(View()->GetExpectedPageSize().cy, 3000);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(frame->GetActivePageWnd(), Overlay());
    EXPECT_EQ(Overlay()->GetMainFrame(), frame);
    EXPECT_TRUE(Overlay()->isVisible());
    // A child window of the container, exactly over the view: never a window of its own.
    EXPECT_FALSE(Overlay()->isWindow());
    EXPECT_EQ(Overlay()->parentWidget(), m_ctrl.GetContainerFrame());
    QWidget* port = View()->viewport();
    EXPECT_EQ(Overlay()->mapToGlobal(QPoint(0, 0)), port->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(Overlay()->size(), port->size());

    // The overlay is the page's window: ink changes from the peer repaint it.
    EXPECT_EQ(frame->GetDocument()->GetPageWnd(), Overlay());

    // A second web page takes the overlay over; the first page hidden leaves it alone.
    CIkoMain* second = Open("/second.html");
    EXPECT_EQ(Overlay()->GetMainFrame(), second);
    EXPECT_EQ(second->GetDocument()->GetPageWnd(), Overlay());
    EXPECT_EQ(frame->GetDocument()->GetPageWnd(), nullptr);
    EXPECT_TRUE(Overlay()->isVisible());
    EXPECT_EQ(second->GetActivePageWnd(), frame->GetActivePageWnd());
}

// Opening a web page switches to full screen: its page lies below the full-screen window's
// caption (which shows the title and ends full screen), not over it.
TEST_F(WebView, InFullScreenThePageLiesBelowTheCaption) {
    m_ctrl.EnterFullScreen();
    CIkoMain* frame = Open("/");
    ASSERT_NE(frame, nullptr);
    CContainerFrame* container = m_ctrl.GetContainerFrame();
    EXPECT_GT(container->GetClientArea().top(), 0);
    EXPECT_EQ(frame->geometry(), container->GetClientArea());
}

TEST_F(WebView, ScrollPositionsAreClampedToThePage) {
    Open("/");
    const int height = View()->GetExpectedPageSize().cy;
    const int bottom = height - View()->viewport()->height();
    EXPECT_EQ(View()->ClampScrollY(1 << 30), bottom);
    EXPECT_EQ(View()->ClampScrollY(-40), 0);
    EXPECT_EQ(View()->ClampScrollY(250), 250);
    View()->ScrollToY(View()->ClampScrollY(250));
    EXPECT_EQ(View()->GetScrollY(), 250);
    EXPECT_TRUE(WaitFor([&] { return PageScrollY() == 250; }));
    // A page shorter than the view stays at the top.
    View()->SetExpectedPageSize(CSize(300, 100));
    EXPECT_EQ(View()->ClampScrollY(500), 0);
}

TEST_F(WebView, TheWheelScrollsThePageAndSendsThePosition) {
    Open("/");
    // The first turn outside full screen only switches to it.
    Deliver({ViewEvent::wheel, 100, 100});
    EXPECT_TRUE(m_ctrl.IsFullScreen());
    EXPECT_EQ(View()->GetScrollY(), 0);
    MarkSent();
    Deliver({ViewEvent::wheel, 100, 100});
    Deliver({ViewEvent::wheel, 100, 100});
    EXPECT_EQ(View()->GetScrollY(), 240);
    const auto scrolls = SentOf<CCmdWebScroll>();
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_TRUE(WaitFor([&] { return PageScrollY() == 240; }));
}

TEST_F(WebView, PenAndEraserDrawOnTheOverlayAtTheScrollPosition) {
    Open("/");
    m_ctrl.EnterFullScreen();
    Drain();
    Frame()->OnCommand(ID_WEB_PEN);
    EXPECT_EQ(m_ctrl.m_nWebPenTool, CIkoMain::kPencil);
    EXPECT_TRUE(Frame()->IsPenMode());
    MarkSent();
    Gesture({{ViewEvent::down, 100, 100},
             {ViewEvent::move, 140, 120},
             {ViewEvent::move, 180, 160},
             {ViewEvent::up, 180, 160}});
    ASSERT_EQ(Ink()->GetCount(), 1);
    Gesture({{ViewEvent::down, 100, 200}, {ViewEvent::move, 140, 220}, {ViewEvent::up, 140, 220}});
    ASSERT_EQ(Ink()->GetCount(), 2);
    // Mouse moves in pen mode tell the peer the pen cursor and reach nothing else.
    Deliver({ViewEvent::move, 300, 300});
    const auto moves = SentOf<CCmdWebMouseMove>();
    ASSERT_FALSE(moves.empty());

    // The eraser over the first stroke only.
    Frame()->OnCommand(ID_WEB_ERASER);
    Gesture({{ViewEvent::down, 90, 90}, {ViewEvent::move, 190, 170}, {ViewEvent::up, 190, 170}});
    EXPECT_EQ(Ink()->GetCount(), 1);

    // Erase all takes the rest and hands the pen back instead of the eraser.
    Frame()->OnCommand(ID_WEB_ERASE_ALL);
    EXPECT_EQ(Ink()->GetCount(), 0);
    EXPECT_EQ(m_ctrl.m_nWebPenTool, CIkoMain::kPencil);

    // Scrolled down, a stroke lands lower on the page.
    View()->ScrollToY(400);
    Gesture({{ViewEvent::down, 100, 100}, {ViewEvent::move, 120, 100}, {ViewEvent::up, 120, 100}});
    ASSERT_EQ(Ink()->GetCount(), 1);
    CPoint doc;
    Overlay()->WindowToDoc(&doc, 100, 100);
    EXPECT_EQ(doc, CPoint(100, 500));
}

TEST_F(WebView, AClickThroughTheOverlayBecomesThePendingLink) {
    Open("/");
    // Outside full screen the first click only switches to it.
    Deliver({ViewEvent::down, 50, 30});
    Deliver({ViewEvent::up, 50, 30});
    EXPECT_TRUE(m_ctrl.IsFullScreen());
    EXPECT_TRUE(m_ctrl.m_strPendingLink.IsEmpty());
    ASSERT_TRUE(WaitForPageFrames(View()->GetBrowser()));
    Frame()->OnCommand(ID_WEB_MOUSE);
    ASSERT_FALSE(Frame()->IsPenMode());

    // In the strip at the right edge nothing is passed on.
    MarkSent();
    const int right = Overlay()->width() - 10;
    Deliver({ViewEvent::down, right, 30});
    Deliver({ViewEvent::up, right, 30});
    EXPECT_TRUE(SentOf<CCmdWebClick>().empty());

    CIkoMain* first = Frame();
    Deliver({ViewEvent::down, 50, 30});
    Deliver({ViewEvent::up, 50, 30});
    const auto clicks = SentOf<CCmdWebClick>();
    ASSERT_EQ(clicks.size(), 1u);
    const CString link = CString::FromQString(m_server.Url("/second.html"));
    // The link does not open inside the page: it becomes a page of its own.
    EXPECT_TRUE(WaitFor([&] { return m_ctrl.m_strPendingLink == link; }));
    EXPECT_TRUE(WaitFor([&] {
        auto* doc = dynamic_cast<CHtmlDoc*>(Frame()->GetDocument());
        return doc && doc->GetUrl() == link;
    }));
    EXPECT_EQ(static_cast<CHtmlDoc*>(first->GetDocument())->GetUrl(),
              CString::FromQString(m_server.Url("/")));
    EXPECT_EQ(first->GetHtmlView()->GetBrowser()->GetUrl().path(), QStringLiteral("/"));
}

TEST_F(WebView, APageThatNeverSettlesStopsPollingAfterItsBound) {
    CHtmlViewExt::SetReadyPollPeriod(5);
    Open("/growing.html");
    EXPECT_FALSE(m_ctrl.m_bLocalPageLoading);
    EXPECT_FALSE(View()->IsReadyPollRunning());
}

TEST_F(WebView, APageLeftBehindSettlingDoesNotEndTheWaitForTheCurrentOne) {
    CIkoMain* first = Open("/");
    Open("/second.html");
    CHtmlViewExt* behind = first->GetHtmlView();
    m_ctrl.m_bLocalPageLoading = 1;
    behind->Refresh2(0);
    ASSERT_TRUE(WaitFor([&] { return behind->IsReadyPollRunning(); }));
    EXPECT_FALSE(WaitFor([&] { return !m_ctrl.m_bLocalPageLoading; }, 2000));
    EXPECT_FALSE(behind->IsReadyPollRunning()) << "the page left behind has settled";
}

TEST_F(WebView, DownloadsAreRefused) {
    Open("/");
    std::vector<QWebEngineDownloadRequest::DownloadState> states;
    QObject::connect(
        vzxtest::EngineProfile(View()->GetBrowser()), &QWebEngineProfile::downloadRequested,
        &m_ctrl, [&](QWebEngineDownloadRequest* download) { states.push_back(download->state()); });
    View()->Navigate(CString::FromQString(m_server.Url("/download")));
    ASSERT_TRUE(WaitFor([&] { return !states.empty(); }));
    EXPECT_EQ(states.front(), QWebEngineDownloadRequest::DownloadCancelled);
    // An address with a refused ending is not even asked for.
    View()->Navigate(CString::FromQString(m_server.Url("/file.zip")));
    WaitFor([] { return false; }, 500);
    EXPECT_EQ(m_server.Hits("/file.zip"), 0);
}

TEST_F(WebView, APageAskingForANewWindowBecomesAPageAndGoesToThePeer) {
    Open("/popup.html");
    MarkSent();
    ClickThrough(50, 30);
    ASSERT_TRUE(WaitFor([&] {
        auto* doc = dynamic_cast<CHtmlDoc*>(Frame()->GetDocument());
        return doc && doc->GetUrl() == Url("/second.html") && Frame()->isVisible();
    }));
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 3);
    EXPECT_EQ(Doc()->GetName(), CString(u"Second page"));
    const auto opened = SentOf<CCmdOpenWebPage>();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(Overlay()->GetMainFrame(), Frame());
}

TEST_F(WebView, ANewWindowForAPageAlreadyOpenShowsThatPage) {
    CIkoMain* second = Open("/second.html");
    Open("/popup.html");
    MarkSent();
    ClickThrough(50, 30);
    ASSERT_TRUE(WaitFor([&] { return Frame() == second && second->isVisible(); }));
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 3);
    EXPECT_TRUE(SentOf<CCmdOpenWebPage>().empty());
}

// The peer's open command for a page this side already shows (its own click on a link that
// asks for a new window opened it) shows that page instead of a second one, wherever it is.
TEST_F(WebView, APeersOpenCommandForAPageAlreadyOpenShowsThatPage) {
    CIkoMain* second = Open("/second.html");
    CIkoMain* popup = Open("/popup.html");
    m_ctrl.SetEnable(0);
    for (CIkoMain* shown : {popup, second}) {
        CCmdOpenWebPage open(Url(shown == popup ? "/POPUP.html" : "/second.html"));
        open.Execute(&m_ctrl);
        Drain();
        EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 3);
        EXPECT_EQ(Frame(), shown);
        EXPECT_TRUE(shown->isVisible());
    }
}

TEST_F(WebView, TheWebToolbarFollowsTheRightAndFullScreen) {
    Open("/");
    auto state = [&](UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(Frame(), TRUE);
        return std::make_pair(ui.m_bEnabled, ui.m_nCheck);
    };
    EXPECT_EQ(state(ID_WEB_MOUSE), std::make_pair(TRUE, 1));
    EXPECT_EQ(state(ID_WEB_PEN).second, 0);
    EXPECT_FALSE(state(ID_WEB_REFRESH).first);
    EXPECT_FALSE(state(ID_WEB_COLOR1).first) << "greyed without the drawing tool";
    Frame()->OnCommand(ID_WEB_PEN);
    EXPECT_TRUE(state(ID_WEB_COLOR1).first);
    EXPECT_TRUE(state(ID_WEB_WIDTH).first);
    m_ctrl.EnterFullScreen();
    EXPECT_TRUE(state(ID_WEB_REFRESH).first);
    m_ctrl.SetEnable(0);
    for (UINT id : {ID_WEB_MOUSE, ID_WEB_PEN, ID_WEB_ERASE_ALL, ID_WEB_REFRESH, ID_WEB_COLOR1,
                    ID_WEB_WIDTH, ID_WEB_RECOGNIZE})
        EXPECT_FALSE(state(id).first) << id;
}

TEST_F(WebView, RefreshReloadsWithoutInkAndAsksTheUserToWaitForThePeer) {
    Open("/");
    m_ctrl.SetMessageBoxHandler(nullptr);
    // The message boxes themselves, with their own captions: caption and text, then closed.
    std::vector<QString> messages;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages.push_back(box->windowTitle() + QLatin1Char('|') + box->text());
            box->close();
        }
    });
    watch.start(20);
    m_ctrl.EnterFullScreen();
    Frame()->OnCommand(ID_WEB_PEN);
    Gesture({{ViewEvent::down, 100, 100}, {ViewEvent::move, 140, 120}, {ViewEvent::up, 140, 120}});
    ASSERT_EQ(Ink()->GetCount(), 1);
    View()->ScrollToY(300);
    const int served = m_server.Hits("/");
    Frame()->OnCommand(ID_WEB_REFRESH);
    EXPECT_EQ(Ink()->GetCount(), 0);
    EXPECT_EQ(m_server.Hits("/"), served + 1);
    EXPECT_EQ(View()->GetScrollY(), 0);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(Overlay()->isVisible());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].endsWith(
        QStringLiteral("|对方的网页没有按时打开完毕，双方看到的网页可能不一样。")))
        << "no peer reported its load: " << messages[0].toStdString();
    EXPECT_EQ(messages[1], QStringLiteral("等待提示|请确认对方的刷新已经完成后再继续操作。"));
}

// The peer's refresh: the page reloads here too, from the top and without ink, and the load
// report that the sender's wait ends on goes back once the page has settled.
TEST_F(WebView, APeersRefreshReloadsThePageAndReportsTheLoad) {
    Open("/");
    m_ctrl.EnterFullScreen();
    Frame()->OnCommand(ID_WEB_PEN);
    Gesture({{ViewEvent::down, 100, 100}, {ViewEvent::move, 140, 120}, {ViewEvent::up, 140, 120}});
    ASSERT_EQ(Ink()->GetCount(), 1);
    View()->ScrollToY(300);
    m_ctrl.SetEnable(0);
    MarkSent();
    const int served = m_server.Hits("/");
    CCmdMenuCommand refresh(ID_WEB_REFRESH);
    refresh.Execute(&m_ctrl);
    EXPECT_EQ(Ink()->GetCount(), 0);
    EXPECT_EQ(m_server.Hits("/"), served + 1);
    EXPECT_EQ(View()->GetScrollY(), 0);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(SentOf<CCmdWebLoaded>().size(), 1u);
}

// A peer may not make this side's browser reach this machine or its local network. The page
// it names there is made, so that both sides keep the same pages in the same order, but not
// loaded; its load is reported at once and the user is told. Decided on the address, a name
// through a stub resolver: nothing is contacted.
TEST_F(WebView, APeersAddressOnThisMachineOrItsNetworkIsNotLoaded) {
    SetWebHostResolver([](const QString&) { return std::vector<QString>{"192.168.7.7"}; });
    m_ctrl.SetEnable(0);
    int pages = m_ctrl.GetFrameList()->GetCount();
    // Loopback first: code that loads what it is given stops the test there, before any other
    // address.
    for (const char* address :
         {"http://127.0.0.1:9/", "http://[::1]:9/", "http://10.1.2.3/", "http://[fe80::1]:8080/",
          "http://169.254.169.254/latest/", "http://router.example/admin"}) {
        SCOPED_TRACE(address);
        MarkSent();
        m_messages.clear();
        CCmdOpenWebPage open(CString::FromQString(QString::fromLatin1(address)));
        EXPECT_EQ(m_ctrl.PutMessage(EncodeCommandText(open, 1)), -1);
        ASSERT_TRUE(WaitFor([&] { return !m_messages.empty(); }));
        EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), ++pages);
        EXPECT_EQ(Doc()->GetUrl(), open.m_strAddress);
        EXPECT_TRUE(View()->GetBrowser()->GetUrl().isEmpty()) << "nothing was loaded";
        EXPECT_EQ(SentOf<CCmdWebLoaded>().size(), 1u);
        EXPECT_TRUE(m_messages.front().ToQString().contains(QString::fromLatin1(address)));
    }
    SetWebHostResolver({});
}

// Nor may a page the peer named request anything else on this machine: its picture, frame and
// script's request to another local port are blocked, which this side's own page makes.
TEST_F(WebView, APeersPageRequestsNothingElseOnThisMachine) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    int contacts = 0;
    QObject::connect(&other, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = other.nextPendingConnection()) {
            ++contacts;
            socket->close();
        }
    });
    const QByteArray page =
        QStringLiteral("<html><head><title>Embeds</title></head><body>"
                       "<img src='http://127.0.0.1:%1/a.png'>"
                       "<iframe src='http://127.0.0.1:%1/frame'></iframe>"
                       "<script>fetch('http://127.0.0.1:%1/data')</script></body></html>")
            .arg(other.serverPort())
            .toUtf8();
    m_server.Serve("/own.html", page);
    m_server.Serve("/named.html", page);
    Open("/own.html");
    EXPECT_TRUE(WaitFor([&] { return contacts > 0; })) << "this side's own page reaches it";
    m_ctrl.SetEnable(0);
    contacts = 0;
    CCmdOpenWebPage open(Url("/named.html"));
    EXPECT_EQ(m_ctrl.PutMessage(EncodeCommandText(open, 1)), -1);
    ASSERT_TRUE(WaitFor([&] { return Doc()->GetUrl() == open.m_strAddress; }));
    ASSERT_TRUE(WaitFor([&] { return m_server.Hits("/named.html") == 1; }));
    ASSERT_TRUE(WaitFor([&] { return !m_ctrl.m_bLocalPageLoading; }));
    EXPECT_EQ(contacts, 0);
}

class OpenWebPageDialog : public WebView {
protected:
    void SetUp() override {
        WebView::SetUp();
        COpenWebPageDlg::LastUrl() = CString();
    }
    void Enter(QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }
};

TEST_F(OpenWebPageDialog, ListsTheOpenWebPagesAndTakesTheirAddress) {
    {
        COpenWebPageDlg empty;
        empty.SetControl(&m_ctrl);
        EXPECT_TRUE(empty.OnInitDialog());
        EXPECT_EQ(empty.GetList()->topLevelItemCount(), 0);
        EXPECT_FALSE(empty.SelectListedPage());
    }
    Open("/");
    Open("/second.html");
    COpenWebPageDlg dialog;
    dialog.SetControl(&m_ctrl);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.GetList()->topLevelItem(0)->text(0), QStringLiteral("First page"));
    EXPECT_EQ(dialog.GetList()->topLevelItem(1)->text(0), QStringLiteral("Second page"));
    dialog.GetList()->clearSelection();
    dialog.GetList()->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(dialog.SelectListedPage());
    EXPECT_EQ(dialog.GetUrlEdit()->text(), m_server.Url("/second.html"));
    // A page closed while the dialog is open is not taken.
    m_ctrl.CloseCurrentFrame();
    EXPECT_FALSE(dialog.SelectListedPage());
}

TEST_F(OpenWebPageDialog, EnterPreviewsWhileCancelStaysUsable) {
    COpenWebPageDlg dialog;
    dialog.SetControl(&m_ctrl);
    dialog.OnInitDialog();
    dialog.show();
    dialog.GetUrlEdit()->setText(m_server.Url("/"));
    Enter(dialog.GetUrlEdit());
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_NE(dialog.GetPreview(), nullptr);
    EXPECT_TRUE(dialog.IsLoading());
    EXPECT_FALSE(dialog.GetButton(COpenWebPageDlg::kPreviewId)->isEnabled());
    EXPECT_FALSE(dialog.GetButton(COpenWebPageDlg::kOpenId)->isEnabled());
    EXPECT_TRUE(dialog.GetButton(IDCANCEL)->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsLoading(); }));
    EXPECT_TRUE(dialog.GetButton(COpenWebPageDlg::kOpenId)->isEnabled());
    EXPECT_TRUE(dialog.GetList()->isVisible());

    // A link followed in the preview becomes the dialog's address, once per load.
    dialog.GetPreview()->GetBrowser()->RunJavaScript(
        QStringLiteral("location.href='/second.html'"));
    EXPECT_TRUE(
        WaitFor([&] { return dialog.GetUrlEdit()->text() == m_server.Url("/second.html"); }));
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsLoading(); }));
    dialog.OnOpen();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strUrl, Url("/second.html"));
}

TEST_F(OpenWebPageDialog, APopupInThePreviewReplacesIt) {
    COpenWebPageDlg dialog;
    dialog.SetControl(&m_ctrl);
    dialog.OnInitDialog();
    dialog.show();
    dialog.m_strUrl = Url("/popup.html");
    dialog.UpdateData(FALSE);
    dialog.OnPreview();
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsLoading(); }));
    CHtmlPreviewBrowser* first = dialog.GetPreview();
    first->GetBrowser()->RunJavaScript(QStringLiteral("window.open('/second.html')"));
    ASSERT_TRUE(WaitFor([&] { return dialog.GetPreview() != first; }));
    ASSERT_TRUE(WaitFor([&] { return !dialog.IsLoading(); }));
    EXPECT_EQ(dialog.GetUrlEdit()->text(), m_server.Url("/second.html"));
}

} // namespace
