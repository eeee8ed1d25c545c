// Entry point of every test executable: headless Qt, a temporary folder of its own, then
// GoogleTest.
#include "platform/Font.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // CTest runs test processes in parallel; tests that count the files of the private
    // temporary folder must not see each other's files, so each process gets its own TMPDIR.
    QTemporaryDir tmp;
    if (tmp.isValid())
        qputenv("TMPDIR", tmp.path().toUtf8());
    // The browser engine of the web pages shares its GL contexts with Qt's and runs without
    // its own sandbox, which cannot start as root (as tests in containers run).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
