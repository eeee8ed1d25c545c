/*
 * Waits for tests that run on the thread whose events they wait for: each wait pumps the Qt event
 * loop between checks, so page callbacks arrive inside it.
 */
#include "WebTestSupport.h"

#include "platform/WebBrowser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace vzxtest {

bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a change made by the last pump still counts; the condition therefore
    // runs at least twice and must bear repeating.
    return condition();
}

bool WaitForPageFrames(CWebBrowser* browser, int milliseconds) {
    // Zeroed first, so a 1 left by an earlier wait on the same page is not taken for new frames.
    browser->RunJavaScript(
        QStringLiteral("window.vzxFrames=0;requestAnimationFrame(function(){"
                       "requestAnimationFrame(function(){window.vzxFrames=1;});});"));
    // Shared with the answers, which may come after the wait gave up.
    struct State {
        bool drawn = false;
        bool asked = false;
    };
    auto state = std::make_shared<State>();
    return WaitFor(
        [browser, state] {
            // One question is out at a time; an answer of 0 clears asked, and the next check asks
            // again.
            if (!state->asked) {
                state->asked = true;
                browser->RunJavaScript(QStringLiteral("window.vzxFrames"),
                                       [state](const QVariant& value) {
                                           state->drawn = value.toInt() == 1;
                                           state->asked = false;
                                       });
            }
            return state->drawn;
        },
        milliseconds);
}

QWebEngineProfile* EngineProfile(CWebBrowser* browser) {
    auto* view = browser->findChild<QWebEngineView*>();
    return view ? view->page()->profile() : nullptr;
}

} // namespace vzxtest
