// Web pages driven with the mouse and keys: a link that asks for a new window, the refresh
// button of the web toolbar and a key that scrolls the page leave both sides with the same
// pages, shown alike.
#include "RealTwin.h"

#include "TestSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/HtmlDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/WebReadyPoll.h"
#include "frame/CommandIds.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinScript.h"
#include "host/TwinWebServer.h"
#include "objects/ink/InkStroke.h"
#include "objects/ink/InkStrokeList.h"
#include "platform/WebBrowser.h"

#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace vzxtest {

namespace {

// A wait for a page ends on the peer's load report, or after this long without it.
constexpr int kPageLoadWaitMs = 15000;
constexpr int kReadyPollMs = 200;

class WebPage : public RealTwin {
protected:
    void SetUp() override {
        RealTwin::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_server.Serve(QString::fromStdString(TestDataPath("web"))));
        for (Side side : {kLeft, kRight})
            Ctrl(side)->SetPageLoadWait(kPageLoadWaitMs);
        // The test pages settle at once: a short poll keeps the test short.
        CHtmlViewExt::SetReadyPollPeriod(kReadyPollMs);
    }
    void TearDown() override {
        CHtmlViewExt::SetReadyPollPeriod(CWebReadyPoll::kDefaultMilliseconds);
        RealTwin::TearDown();
    }

    // The holder opens a test page through the web-page dialog; the peer opens it too.
    void OpenPage(const QString& name) {
        CTwinScript runner(Window());
        ASSERT_TRUE(runner.Run(QStringLiteral("grant left\nrelay\nmenu left 35004\n"
                                              "answer left 341=%1/%2 345\n"
                                              "button left 35000 arrow\nrelay\nexpect-same\n")
                                   .arg(m_server.Address(), name),
                               m_out.path()))
            << runner.GetError().toStdString();
    }

    // The side's pages by their addresses (a board page as "board"), the shown one marked.
    QStringList Pages(Side side) const {
        QStringList pages;
        CFrameList* frames = Ctrl(side)->GetFrameList();
        for (int i = 0; i < frames->GetCount(); ++i) {
            auto* web = dynamic_cast<CHtmlDoc*>(frames->GetAt(i)->GetDocument());
            const QString page = web ? web->GetUrl().ToQString().section(QLatin1Char('/'), -1)
                                     : QStringLiteral("board");
            pages << (frames->GetAt(i) == frames->GetCurrent() ? QLatin1Char('*') + page : page);
        }
        return pages;
    }

    CHtmlViewExt* View(Side side) const { return Ctrl(side)->GetActiveHtmlView(); }

    CTwinWebServer m_server;
    QTemporaryDir m_out;
};

// The click reaches the link on both sides, so each side's page asks for a window of its own;
// the holder's page also tells the peer to open the address, which the peer does only after its
// own new page has loaded. The peer shows its page then instead of a second one.
TEST_F(WebPage, ALinkThatAsksForANewWindowOpensOnePageOnEachSide) {
    OpenPage(QStringLiteral("new-window.html"));
    const QStringList expected = {QStringLiteral("board"), QStringLiteral("new-window.html"),
                                  QStringLiteral("*second.html")};
    Display().Click(OnPage(kLeft, 150, 50));
    // The holder's new page is shown once the peer's load report has ended its wait; the
    // holder's open command reaches the peer's queue before that report leaves the peer.
    EXPECT_TRUE(WaitUntil(
        [&] {
            CVornaZxCtrl* holder = Ctrl(kLeft);
            return Pages(kLeft) == expected && !holder->m_bLocalPageLoading &&
                   !holder->m_bPeerPageLoading && holder->GetActiveFrame()->isVisible();
        },
        kPageLoadWaitMs))
        << Pages(kLeft).join(QLatin1Char(' ')).toStdString();
    WaitUntil([&] { return Pages(kRight) == expected; });
    // A second page of the address would come at once after the peer's own page.
    WaitUntil([] { return false; }, 1000);
    Settle();
    EXPECT_EQ(Pages(kRight), expected) << Pages(kRight).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(BothSidesAlike());
}

// The refresh button: both sides reload the page, from the top and without the ink, and the
// holder's wait ends on the peer's load report instead of its time limit.
TEST_F(WebPage, TheRefreshButtonReloadsThePageOnBothSides) {
    OpenPage(QStringLiteral("index.html"));
    ClickButton(kLeft, ID_WEB_PEN);
    DragOnPage(kLeft, {100, 200}, {400, 300});
    Display().MoveTo(OnPage(kLeft, 200, 200));
    for (int notch = 0; notch < 3; ++notch) {
        Display().Press(5);
        Display().Release(5);
    }
    ASSERT_TRUE(WaitUntil([&] { return View(kRight)->GetScrollY() > 0; }));
    ClickButton(kLeft, ID_WEB_REFRESH);
    Settle();
    EXPECT_EQ(Ctrl(kLeft)->m_bPeerPageLoading, 0) << "the peer's load report arrived";
    for (Side side : {kLeft, kRight}) {
        EXPECT_EQ(View(side)->GetScrollY(), 0) << side;
        EXPECT_EQ(Ctrl(side)->GetActivePageSet()->GetInkStrokes()->GetCount(), 0) << side;
    }
    EXPECT_TRUE(BothSidesAlike());
}

// A key that scrolls the page (Page Down, passed to the page through the overlay) takes the
// peer along as the wheel does, and ink drawn after it lies on the part of the page it was
// drawn over: lower on the page than the same stroke drawn before the key. A key pressed while
// a stroke is drawn does not break the stroke.
TEST_F(WebPage, AKeyThatScrollsThePageTakesThePeerAndTheInkAlong) {
    OpenPage(QStringLiteral("index.html"));
    const auto strokeTop = [&](int index) {
        return Ctrl(kLeft)
            ->GetActivePageSet()
            ->GetInkStrokes()
            ->GetAt(index)
            ->GetBoundingRect()
            .top;
    };
    ClickButton(kLeft, ID_WEB_PEN);
    DragOnPage(kLeft, {100, 200}, {300, 250});
    ClickButton(kLeft, ID_WEB_MOUSE);
    Display().Click(OnPage(kLeft, 400, 300));
    Settle();
    Display().Key("Next");
    ASSERT_TRUE(WaitUntil([&] { return View(kLeft)->GetScrollY() > 0; }))
        << "the key did not scroll the page";
    EXPECT_TRUE(WaitUntil([&] { return View(kRight)->GetScrollY() == View(kLeft)->GetScrollY(); }))
        << View(kLeft)->GetScrollY() << " against " << View(kRight)->GetScrollY();
    ClickButton(kLeft, ID_WEB_PEN);
    DragOnPage(kLeft, {100, 200}, {300, 250});
    Settle();
    SavePicture(QStringLiteral("web-key-scroll"));
    ASSERT_EQ(Ctrl(kLeft)->GetActivePageSet()->GetInkStrokes()->GetCount(), 2);
    // Ink lies on the page in twips, 15 to a pixel.
    EXPECT_EQ(strokeTop(1) - strokeTop(0), 15 * View(kLeft)->GetScrollY());
    EXPECT_TRUE(BothSidesAlike());

    // The key in the middle of a stroke: the stroke keeps the position it began with, and the
    // new one is taken over when it ends.
    const int before = View(kLeft)->GetScrollY();
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { Display().MoveTo(OnPage(kLeft, 100, 300)); });
    steps.push_back([&] { Display().Press(); });
    steps.push_back([&] { Display().MoveTo(OnPage(kLeft, 150, 310)); });
    steps.push_back([&] { Display().Key("Next"); });
    for (int i = 1; i <= 20; ++i)
        steps.push_back([&, i] { Display().MoveTo(OnPage(kLeft, 150 + 5 * i, 310)); });
    steps.push_back([&] { Display().Release(); });
    PlaySteps(steps, 30);
    Settle();
    ASSERT_EQ(Ctrl(kLeft)->GetActivePageSet()->GetInkStrokes()->GetCount(), 3);
    const CRect stroke =
        Ctrl(kLeft)->GetActivePageSet()->GetInkStrokes()->GetAt(2)->GetBoundingRect();
    EXPECT_LT(stroke.Height(), 15 * 100) << "the stroke jumped with the page";
    EXPECT_TRUE(WaitUntil([&] {
        return View(kLeft)->GetScrollY() > before &&
               View(kRight)->GetScrollY() == View(kLeft)->GetScrollY();
    })) << View(kLeft)->GetScrollY()
        << " against " << View(kRight)->GetScrollY();
    EXPECT_TRUE(BothSidesAlike());
}

// A form of the page takes the keys typed into it, a dead key's letter too (the X server
// keyboard's input method composes it and the control passes it on as a key).
TEST_F(WebPage, KeysAndADeadKeyTypeIntoAFormOfThePage) {
    OpenPage(QStringLiteral("form.html"));
    ClickButton(kLeft, ID_WEB_MOUSE);
    auto field = std::make_shared<QString>();
    const auto fieldIs = [&](const QString& expected) {
        return WaitUntil([&] {
            View(kLeft)->GetBrowser()->RunJavaScript(
                QStringLiteral("document.activeElement.id + ':' + field.value"),
                [field](const QVariant& result) { *field = result.toString(); });
            return *field == expected;
        });
    };
    Display().Click(OnPage(kLeft, 100, 30));
    Settle();
    ASSERT_TRUE(fieldIs(QStringLiteral("field:")))
        << "the click did not reach the form: " << field->toStdString();
    Display().Type(QStringLiteral("caf"));
    // The composed letter comes at once, the keys before it through Qt's queue: a hand types
    // them apart.
    Settle();
    Display().Compose("dead_acute", "e");
    Settle();
    SavePicture(QStringLiteral("web-form"));
    EXPECT_TRUE(fieldIs(QStringLiteral("field:caf\u00e9"))) << field->toStdString();
}

// The first web page brings the browser engine's drawing into the control, and leaving that
// page's full screen brings it into the twin window, which Qt then makes anew: the window stays
// where the window manager first placed it, as at a person's start (the fixture places it
// itself, so it is placed again here).
TEST_F(WebPage, LeavingTheFirstPagesFullScreenKeepsTheWindowInPlace) {
    Window().hide();
    Window().setAttribute(Qt::WA_Moved, false);
    Window().show();
    ASSERT_TRUE(WaitUntil([this] { return Window().windowHandle()->isExposed(); }));
    Settle();
    // X's notation: width x height + left + top.
    const auto placeOf = [this] {
        const QRect place = ScreenPlace(&Window());
        return QString::asprintf("%dx%d%+d%+d", place.width(), place.height(), place.x(), place.y())
            .toStdString();
    };
    const std::string place = placeOf();
    OpenPage(QStringLiteral("index.html"));
    ASSERT_EQ(Ctrl(kLeft)->IsFullScreen(), 1);
    ClickButton(kLeft, ID_VIEW_FULLSCREEN);
    ASSERT_EQ(Ctrl(kLeft)->IsFullScreen(), 0);
    ASSERT_TRUE(WaitUntil([this] { return Window().windowHandle()->isExposed(); }));
    Settle();
    SavePicture(QStringLiteral("web-full-screen-left"),
                QRect(QPoint(0, 0), Window().screen()->size()));
    EXPECT_EQ(placeOf(), place) << "the twin window moved";
}

} // namespace

} // namespace vzxtest
