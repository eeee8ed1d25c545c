// Web pages on the two sides of the twin host, from the host's own web server: both sides open
// the same page, a peer's scroll position is clamped to the page, and downloads are refused
// whether the address's ending or the server's answer makes them one.
#include "TestSupport.h"
#include "WebTestSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/HtmlDoc.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/WebReadyPoll.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinScript.h"
#include "host/TwinWebServer.h"
#include "host/TwinWindow.h"
#include "protocol/CmdWeb.h"
#include "protocol/MessageFrame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <vector>

namespace {

using Side = CTwinRelay::Side;

using vzxtest::WaitFor;

class WebPage : public ::testing::Test {
protected:
    static constexpr int kPollMs = 200;
    void TearDown() override {
        CHtmlViewExt::SetReadyPollPeriod(CWebReadyPoll::kDefaultMilliseconds);
    }
    // Both sides open index.html of the test pages, served for the whole test (a script's
    // own server ends with the script).
    void SetUp() override {
        // Our small pages settle at once: a short poll keeps the test short.
        CHtmlViewExt::SetReadyPollPeriod(kPollMs);
        ASSERT_TRUE(m_server.Serve(QString::fromStdString(vzxtest::TestDataPath("web"))));
        ASSERT_TRUE(m_window.CreateControls());
        m_window.show();
        CTwinScript runner(m_window);
        ASSERT_TRUE(runner.Run(QStringLiteral("grant left\nrelay\nmenu left 35004\n"
                                              "answer left 341=%1/index.html 345\n"
                                              "button left 35000 arrow\nrelay\nexpect-same\n")
                                   .arg(m_server.Address()),
                               m_out.path()))
            << runner.GetError().toStdString();
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CHtmlViewExt* View(Side side) { return Ctrl(side)->GetActiveFrame()->GetHtmlView(); }
    CHtmlDoc* Page(Side side) {
        return dynamic_cast<CHtmlDoc*>(Ctrl(side)->GetActiveFrame()->GetDocument());
    }

    CTwinWebServer m_server;
    CTwinWindow m_window;
    QTemporaryDir m_out;
};

TEST_F(WebPage, BothSidesShowTheSamePageAfterItLoaded) {
    for (Side side : {CTwinRelay::left, CTwinRelay::right}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(Ctrl(side)->GetFrameList()->GetCount(), 2);
        ASSERT_TRUE(Page(side));
        EXPECT_TRUE(Page(side)->GetUrl().ToQString().endsWith(QLatin1String("/index.html")));
        EXPECT_EQ(Page(side)->GetTitle(), CString(u"白板网页一"));
        EXPECT_EQ(Ctrl(side)->m_bLocalPageLoading, 0);
        EXPECT_GT(View(side)->GetExpectedPageSize().cy, 2000) << "the tall page's body";
    }
    EXPECT_EQ(Ctrl(CTwinRelay::left)->m_bPeerPageLoading, 0) << "the peer's report arrived";
}

// A scroll position from the peer lands inside the page: never below 0, never further than
// the page's height less the window's (a window's height at least is shown).
TEST_F(WebPage, APeersScrollPositionIsClampedToThePage) {
    CVornaZxCtrl* follower = Ctrl(CTwinRelay::right);
    CHtmlViewExt* view = View(CTwinRelay::right);
    const int height = view->GetExpectedPageSize().cy;
    ASSERT_GT(height, view->height());
    const auto scrollTo = [&](int y) {
        CCmdWebScroll scroll(y);
        EXPECT_EQ(follower->PutMessage(EncodeCommandText(scroll, 1)), -1);
        vzxtest::Drain();
        return view->GetScrollY();
    };
    EXPECT_EQ(scrollTo(400), 400);
    const int bottom = scrollTo(1000000);
    EXPECT_GT(bottom, 400);
    EXPECT_LE(bottom, height - view->height() + 50) << "a window's height is left to show";
    EXPECT_EQ(scrollTo(0x3FFFFFFF), bottom);
    EXPECT_EQ(scrollTo(-500), 0);
}

// Files are never downloaded: an address with a file ending is refused before any request
// leaves, and an answer the engine takes for a download (an attachment) is cancelled. The
// page shown stays as it was.
TEST_F(WebPage, DownloadsAreRefused) {
    std::vector<QPointer<QWebEngineDownloadRequest>> requests;
    QObject guard; // the profile outlives the test
    CHtmlViewExt* view = View(CTwinRelay::left);
    QObject::connect(vzxtest::EngineProfile(view->GetBrowser()),
                     &QWebEngineProfile::downloadRequested, &guard,
                     [&](QWebEngineDownloadRequest* request) { requests.emplace_back(request); });
    const CString url = Page(CTwinRelay::left)->GetUrl();
    const QString base = url.ToQString().section(QLatin1Char('/'), 0, 2);
    const struct {
        const char* name;
        bool reachesEngine;
    } cases[] = {{"/notes.zip", false},     {"/NOTES.ZIP", false}, {"/setup.exe", false},
                 {"/talk.PPTX", false},     {"/tune.mp3", false},  {"/package.msi", false},
                 {"/report.download", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        const int asked = m_server.GetRequestCount();
        view->Navigate(CString::FromQString(base + QLatin1String(c.name)));
        if (c.reachesEngine) {
            EXPECT_TRUE(WaitFor([&] { return !requests.empty(); }, 5000));
        } else {
            WaitFor([] { return false; }, 300);
            EXPECT_EQ(m_server.GetRequestCount(), asked) << "no request left";
        }
        for (const auto& request : requests) {
            ASSERT_TRUE(request);
            EXPECT_EQ(request->state(), QWebEngineDownloadRequest::DownloadCancelled);
        }
        EXPECT_EQ(Page(CTwinRelay::left)->GetUrl(), url);
        EXPECT_EQ(Ctrl(CTwinRelay::left)->GetFrameList()->GetCount(), 2);
    }
}

// Links to files the board never opens, one in the page and one that asks for a new window:
// no page is made for either, on either side, and the holder waits for nothing.
TEST_F(WebPage, ALinkToAFileMakesNoPage) {
    CTwinScript runner(m_window);
    ASSERT_TRUE(runner.Run(QStringLiteral("menu left 35004\n"
                                          "answer left 341=%1/blocked-link.html 345\n"
                                          "button left 35000 arrow\nrelay\nexpect-same\n"
                                          "mouse left down 150 50\nmouse left up 150 50\n"
                                          "relay\nexpect-same\n"
                                          "mouse left down 150 150\nmouse left up 150 150\n"
                                          "relay\nexpect-same\n")
                               .arg(m_server.Address()),
                           m_out.path()))
        << runner.GetError().toStdString();
    for (Side side : {CTwinRelay::left, CTwinRelay::right}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(Ctrl(side)->GetFrameList()->GetCount(), 3);
        ASSERT_TRUE(Page(side));
        EXPECT_TRUE(Page(side)->GetUrl().ToQString().endsWith(QLatin1String("/blocked-link.html")));
    }
}

} // namespace
