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
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
