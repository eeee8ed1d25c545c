// The browser engine comes with the first browser, not with the program: a board that never
// shows a web page never loads it.
#include "platform/WebBrowser.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

bool EngineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

TEST(WebBrowser, TheEngineIsLoadedWithTheFirstBrowser) {
#if defined(__SANITIZE_ADDRESS__)
    // The engine's own code leaks under the sanitizers; the web tests run in the Release leg.
    GTEST_SKIP() << "the browser engine is not run under the sanitizers";
#endif
    EXPECT_FALSE(EngineLoaded()) << "the program started with the engine";
    QWidget parent;
    CWebBrowser* browser = CWebBrowser::Create(&parent);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(EngineLoaded());
    const QWidget* view = browser->findChild<QWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "QWebEngineView");
    // The engine's view fills the browser.
    browser->resize(320, 200);
    parent.show();
    EXPECT_EQ(view->geometry(), browser->rect());
}
