// Web pages driven with the mouse and keys: a link that asks for a new window, the refresh
// button of the web toolbar and a key that scrolls the page leave both sides with the same
// pages, shown alike; and a page shows on the screen as soon as its engine has loaded it.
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

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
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
    void OpenPage(const QString& name) { OpenAddress(m_server.Address() + u'/' + name); }
    void OpenAddress(const QString& address) {
        CTwinScript runner(Window());
        ASSERT_TRUE(runner.Run(QStringLiteral("grant left\nrelay\nmenu left 35004\n"
                                              "answer left 341=%1 345\n"
                                              "button left 35000 arrow\nrelay\nexpect-same\n")
                                   .arg(address),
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

// ---- What a person sees while the control waits for a page.

// Colours of the pages the watch looks for (0xRRGGBB); none for no page before.
constexpr QRgb kNoPage = 0;
constexpr QRgb kGreen = 0x2e8b57;
constexpr QRgb kOrange = 0xe07020;
constexpr QRgb kBlue = 0x3060c0;
// The longest a step waits for both sides' pages and waits (three of the product's polls and
// more, on a loaded machine).
constexpr int kPageStepMs = 30000;
// A person should see the page within a second of its engine's load finish; the bound leaves
// room for a loaded machine and stays well below the product's ready poll, at whose end the
// page used to be shown.
constexpr qint64 kShownWithinMs = 2000;
// How often the watch reads the screen.
constexpr int kLookMs = 5;

// A page of one colour, a few screens long, with a white link block at its top left.
QByteArray ColouredPage(QRgb colour, const char* link) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head><body style=\"margin:0;background:#%2\"><a href=\"%3\" "
                          "style=\"display:block;width:300px;height:100px;background:#fff\">%3</a>"
                          "<div style=\"height:3000px\"></div></body></html>")
        .arg(QString::number(colour, 16), QString::number(colour, 16).rightJustified(6, u'0'),
             QString::fromLatin1(link))
        .toUtf8();
}

// Watches both sides from a timer, which also runs inside the control's waits: when each
// side's engine finishes a load (its browsers' load-finished events, taken before the views
// get them), when the screen first shows the page's colour over the side's shown web view (read
// back from the X server), and when the side's own wait for the page is over. It counts the
// looks that showed neither that colour nor the page shown before (a black or grey screen).
class LoadWatch : public QObject {
public:
    struct Times {
        qint64 loaded = -1;
        qint64 shown = -1;
        qint64 waitOver = -1;
        int blank = 0;
        // The page's scroll position when it first showed.
        int scrolledTo = -1;
    };

    // shown runs when a side first shows the page (for a picture of that moment).
    LoadWatch(const RealDisplay& display, std::array<CVornaZxCtrl*, 2> ctrls, QRgb colour,
              QRgb before, std::function<void(int side)> shown)
        : m_display(display), m_ctrls(ctrls), m_colour(colour), m_before(before),
          m_shown(std::move(shown)) {
        m_clock.start();
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(0);
    }
    // The views get their events straight again.
    ~LoadWatch() override {
        for (auto& [browser, previous] : m_wrapped) {
            if (browser)
                browser->onLoadFinished = previous;
        }
    }

    const Times& Of(int side) const { return m_times[side]; }
    // The times so far and what each side's view showed at the last look.
    std::string Describe() const {
        std::string text;
        for (int side : {0, 1}) {
            const Times& times = m_times[side];
            text += QStringLiteral("%1: loaded %2, shown %3, wait over %4, last seen #%5; ")
                        .arg(CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side)))
                        .arg(times.loaded)
                        .arg(times.shown)
                        .arg(times.waitOver)
                        .arg(QString::number(m_lastSeen[side] & 0xFFFFFF, 16))
                        .toStdString();
        }
        return text;
    }
    // Both sides show the page, and their waits, the holder's for its peer too, are over.
    bool Done() const {
        for (int side : {0, 1}) {
            if (m_times[side].shown < 0 || m_times[side].waitOver < 0)
                return false;
        }
        return true;
    }

private:
    void Tick() {
        for (int side : {0, 1}) {
            WrapNewBrowsers(side);
            Look(side);
        }
    }

    void WrapNewBrowsers(int side) {
        CFrameList* frames = m_ctrls[side]->GetFrameList();
        for (int i = 0; i < frames->GetCount(); ++i) {
            CHtmlViewExt* view = frames->GetAt(i)->GetHtmlView();
            CWebBrowser* browser = view ? view->GetBrowser() : nullptr;
            if (!browser || m_loaded.count(browser))
                continue;
            m_loaded[browser] = -1;
            m_wrapped.emplace_back(browser, browser->onLoadFinished);
            browser->onLoadFinished = [this, browser, previous = browser->onLoadFinished](bool ok) {
                // A navigation the view refused ends too, failed.
                if (ok)
                    m_loaded[browser] = m_clock.elapsed();
                if (previous)
                    previous(ok);
            };
        }
    }

    void Look(int side) {
        Times& times = m_times[side];
        CVornaZxCtrl* ctrl = m_ctrls[side];
        CHtmlViewExt* view = ctrl->GetActiveHtmlView();
        if (!view)
            return;
        const qint64 now = m_clock.elapsed();
        const auto found = m_loaded.find(view->GetBrowser());
        times.loaded = found == m_loaded.end() ? -1 : found->second;
        if (times.loaded >= 0 && times.waitOver < 0 && !ctrl->m_bLocalPageLoading &&
            !(ctrl->GetEnableMode() && ctrl->m_bPeerPageLoading))
            times.waitOver = now;
        if (times.shown >= 0 || now - m_lastLook[side] < kLookMs)
            return;
        m_lastLook[side] = now;
        const QRgb shows = Shows(view->GetBrowser(), &m_lastSeen[side]);
        if (shows == m_colour) {
            times.shown = now;
            times.scrolledTo = qRound(view->GetBrowser()->GetScrollPosition().y());
            m_shown(side);
        } else if (shows != m_before)
            ++times.blank;
    }

    // The colour all the looked-at spots of the browser show on the screen, or kNoPage when
    // they differ. The spots lie off the link block and off the wait window at the middle.
    QRgb Shows(const QWidget* browser, QRgb* first) const {
        const int w = browser->width();
        const int h = browser->height();
        QRgb seen = kNoPage;
        for (const QPoint& spot :
             {QPoint(w - 40, h - 40), QPoint(40, h - 40), QPoint(w - 40, 160)}) {
            const QImage picture = m_display.Grab(QRect(browser->mapToGlobal(spot), QSize(2, 2)));
            if (!picture.isNull() && seen == kNoPage)
                *first = picture.pixel(0, 0);
            const QRgb here = picture.isNull() ? kNoPage : Close(picture.pixel(0, 0));
            if (here == kNoPage || (seen != kNoPage && here != seen))
                return kNoPage;
            seen = here;
        }
        return seen;
    }

    // The watched colour or the one before it, where a pixel is near one as it shows under
    // the ink overlay (white at a quarter of full opacity); else kNoPage.
    QRgb Close(QRgb pixel) const {
        const auto near = [](int shown, int page) {
            return std::abs(shown - (page + (255 - page) * 64 / 255)) <= 6;
        };
        for (QRgb colour : {m_colour, m_before}) {
            if (colour != kNoPage && near(qRed(pixel), qRed(colour)) &&
                near(qGreen(pixel), qGreen(colour)) && near(qBlue(pixel), qBlue(colour)))
                return colour;
        }
        return kNoPage;
    }

    const RealDisplay& m_display;
    std::array<CVornaZxCtrl*, 2> m_ctrls;
    QRgb m_colour;
    QRgb m_before;
    std::function<void(int side)> m_shown;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::map<const CWebBrowser*, qint64> m_loaded;
    std::vector<std::pair<QPointer<CWebBrowser>, std::function<void(bool)>>> m_wrapped;
    std::array<Times, 2> m_times;
    std::array<qint64, 2> m_lastLook = {-kLookMs, -kLookMs};
    std::array<QRgb, 2> m_lastSeen = {0, 0};
};

// Pages of the test's own, in a folder it may change, served with the product's ready poll.
class WebPageShown : public WebPage {
protected:
    void SetUp() override {
        WebPage::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pages.isValid());
        WritePage("warm-up.html", kOrange, "first.html");
        WritePage("first.html", kGreen, "second.html");
        WritePage("second.html", kOrange, "first.html");
        ASSERT_TRUE(m_pageServer.Serve(m_pages.path()));
    }

    void WritePage(const char* name, QRgb colour, const char* link) {
        QFile file(QDir(m_pages.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ColouredPage(colour, link));
    }

    QString Address(const char* name) const {
        return m_pageServer.Address() + u'/' + QString::fromLatin1(name);
    }

    // Both sides showed the page soon after their engines had loaded it; the figures go to the
    // test's output and its XML report.
    void Report(const char* what, const LoadWatch& watch) {
        for (Side side : {kLeft, kRight}) {
            const LoadWatch::Times& times = watch.Of(side);
            const std::string name = CTwinRelay::SideName(side).toStdString();
            ASSERT_GE(times.loaded, 0) << what << ", " << name << ": the engine finished no load";
            ASSERT_GE(times.shown, 0) << what << ", " << name << ": the page never showed";
            const qint64 shown = std::max<qint64>(times.shown - times.loaded, 0);
            std::printf("%s, %s: load finished %lld ms after the step; page on screen %lld ms "
                        "later; the side's wait over %lld ms after the load; %d looks at a "
                        "blank screen\n",
                        what, name.c_str(), static_cast<long long>(times.loaded),
                        static_cast<long long>(shown),
                        static_cast<long long>(times.waitOver - times.loaded), times.blank);
            RecordProperty(std::string(what) + "-" + name + "-shown-ms", static_cast<int>(shown));
            EXPECT_LT(shown, kShownWithinMs)
                << what << ", " << name << ": the page showed only after the wait for it";
        }
    }

    // Runs a step and watches both sides until they show the page and have stopped waiting.
    std::array<LoadWatch::Times, 2> Watch(const char* what, QRgb colour, QRgb before,
                                          const std::function<void()>& step) {
        const QRect screen(QPoint(0, 0), Window().screen()->size());
        LoadWatch watch(Display(), {Ctrl(kLeft), Ctrl(kRight)}, colour, before, [&](int side) {
            SavePicture(
                QStringLiteral("web-shown-%1-first-%2")
                    .arg(QString::fromLatin1(what), CTwinRelay::SideName(static_cast<Side>(side))),
                screen);
        });
        step();
        EXPECT_TRUE(WaitUntil([&] { return watch.Done(); }, kPageStepMs))
            << what
            << ": the page did not show on both sides, or a wait did not end: " << watch.Describe();
        Settle();
        Report(what, watch);
        return {watch.Of(kLeft), watch.Of(kRight)};
    }

    QTemporaryDir m_pages;
    CTwinWebServer m_pageServer;
};

// A page opened, a link followed and a reload: each side shows the page as soon as its engine
// has loaded it, while the ready poll (the product's 3 seconds, again until the page's size
// settles) still decides when work goes on. A reload keeps the page on screen until the
// reloaded page replaces it, shown from the top.
TEST_F(WebPageShown, APageShowsAsSoonAsItsEngineHasLoadedIt) {
    // The figures are for an engine already running: the first page starts it.
    OpenAddress(Address("warm-up.html"));
    CHtmlViewExt::SetReadyPollPeriod(CWebReadyPoll::kDefaultMilliseconds);
    Watch("open", kGreen, kNoPage, [&] { OpenAddress(Address("first.html")); });
    Watch("link", kOrange, kGreen, [&] { Display().Click(OnPage(kLeft, 150, 50)); });
    // The page scrolled down, then reloaded: the reloaded page comes from the top.
    Display().MoveTo(OnPage(kLeft, 400, 300));
    for (int notch = 0; notch < 3; ++notch) {
        Display().Press(5);
        Display().Release(5);
    }
    ASSERT_TRUE(WaitUntil([&] { return View(kRight)->GetScrollY() > 0; }));
    WritePage("second.html", kBlue, "first.html");
    const std::array<LoadWatch::Times, 2> reload =
        Watch("reload", kBlue, kOrange, [&] { ClickButton(kLeft, ID_WEB_REFRESH); });
    for (Side side : {kLeft, kRight}) {
        const std::string name = CTwinRelay::SideName(side).toStdString();
        EXPECT_EQ(reload[side].blank, 0)
            << name << ": the reloading page gave way to an empty screen";
        EXPECT_EQ(reload[side].scrolledTo, 0) << name << ": the reloaded page came scrolled";
    }
    EXPECT_TRUE(BothSidesAlike());
}

} // namespace

} // namespace vzxtest
