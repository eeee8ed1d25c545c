// vornazx-twin: two whiteboard controls side by side, the two sides of a conversation,
// joined by a relay that carries their texts. With --script it runs headless: the script
// drives the controls and the host writes both sides' pictures and the relay's log.
#include "control/VornaZxModule.h"
#include "host/TwinScript.h"
#include "host/TwinWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    bool scripted = false;
    for (int i = 1; i < argc; ++i)
        scripted = scripted || QByteArray(argv[i]) == "--script";
    if (scripted && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Two VornaZx controls side by side."));
    options.addHelpOption();
    options.addOption({QStringLiteral("script"), QStringLiteral("Run headless from <file>."),
                       QStringLiteral("file")});
    options.addOption({QStringLiteral("out"),
                       QStringLiteral("Folder for left.png, right.png and relay.log."),
                       QStringLiteral("folder"), QStringLiteral(".")});
    options.process(app);
    TheVornaZxApp().InitInstance();

    CTwinWindow window;
    if (!window.CreateControls()) {
        std::fprintf(stderr, "vornazx-twin: the controls could not be created\n");
        return 1;
    }
    if (!options.isSet(QStringLiteral("script"))) {
        window.show();
        window.Relay()->GrantRight(CTwinRelay::left);
        window.UpdateStatus();
        return app.exec();
    }
    QFile file(options.value(QStringLiteral("script")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vornazx-twin: cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    window.show();
    CTwinScript script(window);
    if (!script.Run(QString::fromUtf8(file.readAll()), options.value(QStringLiteral("out")))) {
        std::fprintf(stderr, "vornazx-twin: %s\n", qPrintable(script.GetError()));
        return 1;
    }
    return 0;
}
