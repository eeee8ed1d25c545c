// The browser made when the engine module cannot be found. This program links only the platform
// layer, so no run path of its names the module's folder: every load must finish at once,
// failed, and every question be answered, so that no wait for a page hangs.
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

void ProcessEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(UnavailableBrowser, LoadsFinishFailedAndQuestionsAreAnswered) {
    QWidget parent;
    CWebBrowser* browser = CWebBrowser::Create(&parent);
    ASSERT_NE(browser, nullptr);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libQt6WebEngineCore"));

    std::optional<bool> loaded;
    browser->onLoadFinished = [&](bool ok) { loaded = ok; };
    browser->Navigate(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_FALSE(loaded) << "the answer comes from the event loop, as the engine's does";
    ProcessEvents();
    EXPECT_EQ(loaded, std::optional<bool>(false));
    EXPECT_EQ(browser->GetUrl(), QUrl(QStringLiteral("https://example.org/")));

    std::optional<QSize> body;
    browser->MeasureBody([&](QSize size) { body = size; });
    std::optional<QVariant> result;
    browser->RunJavaScript(QStringLiteral("1+1"), [&](const QVariant& value) { result = value; });
    ProcessEvents();
    EXPECT_EQ(body, std::optional<QSize>(QSize(0, 0)));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->isValid());

    // A browser gone before its answers gets none.
    bool answered = false;
    browser->MeasureBody([&](QSize) { answered = true; });
    delete browser;
    ProcessEvents();
    EXPECT_FALSE(answered);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
