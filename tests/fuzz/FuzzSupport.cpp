#include "FuzzSupport.h"

#include <QApplication>

namespace vzxfuzz {

void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vornazx-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

} // namespace vzxfuzz
