// vornazx-twin: two whiteboard controls side by side, the two sides of a conversation,
// joined by a relay that carries their texts. With --script it runs headless: the script
// drives the controls and the host writes both sides' pictures and the relay's log. With
// --random it draws a random session, runs it as a script and reduces any difference it finds
// to a short script (host/TwinRandomSession.h).
#include "bench/programs/FirstPaintEnd.h"
#include "control/VornaZxModule.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/HtmlViewExt.h"
#include "host/TwinCrashReport.h"
#include "host/TwinRandomSession.h"
#include "host/TwinScript.h"
#include "host/TwinStyle.h"
#include "host/TwinWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

constexpr int kScriptReadyPollMs = 250;

int RunRandomSession(const QCommandLineParser& options) {
    bool countOk = false;
    bool seedOk = false;
    bool plantOk = false;
    CTwinRandomSession::Options session;
    session.operations = options.value(QStringLiteral("random")).toInt(&countOk);
    session.seed = options.value(QStringLiteral("seed")).toULongLong(&seedOk);
    session.plantAt = options.value(QStringLiteral("plant")).toInt(&plantOk);
    session.outFolder = options.value(QStringLiteral("out"));
    session.program = QCoreApplication::applicationFilePath();
    session.latency = options.isSet(QStringLiteral("latency"));
    if (!countOk || session.operations < 1 || !seedOk || !plantOk) {
        std::fprintf(stderr, "vornazx-twin: --random needs a count above 0 and a numeric seed\n");
        return CTwinRandomSession::failedToRun;
    }
    CTwinRandomSession random(session);
    const CTwinRandomSession::Result result = random.Run();
    std::fprintf(result == CTwinRandomSession::alike ? stdout : stderr, "vornazx-twin: %s\n",
                 qPrintable(random.GetReport()));
    return result;
}

// Ends the program after the first paint of a window: the end point of the start-up benchmark.
class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            EndAfterThisPaint();
        return false;
    }
};

// Qt ends the program with a fatal message (an abort, which the crash report would show as a
// crash) when its platform cannot start: without a display there is nothing to show the window
// on. While the application starts, that is said plainly instead, and the program fails.
QtMessageHandler g_previousMessageHandler = nullptr;

void ReportNoDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        g_previousMessageHandler(type, context, message);
        return;
    }
    std::fprintf(stderr,
                 "vornazx-twin: no display to show the window on. The twin host needs a desktop: "
                 "an X server (DISPLAY) or a Wayland session (WAYLAND_DISPLAY). Without one it "
                 "runs only scripts, headless: vornazx-twin --script FILE\n");
    std::_Exit(EXIT_FAILURE);
}

int NoControls() {
    std::fprintf(stderr, "vornazx-twin: the controls could not be created\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    InstallCrashReport();
    bool scripted = false;
    for (int i = 1; i < argc; ++i)
        scripted =
            scripted || QByteArray(argv[i]) == "--script" || QByteArray(argv[i]) == "--random";
    if (scripted && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser engine of the web pages shares its drawing contexts with the application's
    // and, as root (CI runs so), cannot use its process sandbox.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Scripts load only the host's own small pages: a short poll settles them quickly. They
    // also check every undo step's kept parts against a whole store of the items.
    if (scripted) {
        CHtmlViewExt::SetReadyPollPeriod(kScriptReadyPollMs);
        CWordPageSet::SetStoredPartsCheck(
            [] { qFatal("vornazx-twin: an undo step's kept parts differ from the items"); });
    }
    g_previousMessageHandler = qInstallMessageHandler(ReportNoDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_previousMessageHandler);
    QApplication::setStyle(new CTwinStyle);
    // Qt's raster engine hands a fill of more than about a hundred spans (the scroll bars'
    // grooves and edges) to the global thread pool in pieces and waits for them. The twin's
    // fills are small: starting a worker per core and handing pieces over cost more processor
    // time than the fills, so one worker takes them. The pixels are the same either way.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Two VornaZx controls side by side."));
    options.addHelpOption();
    options.addOption({QStringLiteral("script"), QStringLiteral("Run headless from <file>."),
                       QStringLiteral("file")});
    options.addOption({QStringLiteral("out"),
                       QStringLiteral("Folder for left.png, right.png and relay.log."),
                       QStringLiteral("folder"), QStringLiteral(".")});
    options.addOption({QStringLiteral("random"),
                       QStringLiteral("Run a random session of <count> operations."),
                       QStringLiteral("count")});
    options.addOption({QStringLiteral("seed"), QStringLiteral("The random session's seed."),
                       QStringLiteral("seed"), QStringLiteral("1")});
    options.addOption({QStringLiteral("latency"),
                       QStringLiteral("The random session's texts travel at the end of each "
                                      "operation, after its grants.")});
    QCommandLineOption plant(QStringLiteral("plant"),
                             QStringLiteral("Test hook: operation <index> of a random session "
                                            "runs on one side only."),
                             QStringLiteral("index"), QStringLiteral("-1"));
    plant.setFlags(QCommandLineOption::HiddenFromHelp);
    options.addOption(plant);
    QCommandLineOption firstPaint(QStringLiteral("quit-after-first-paint"),
                                  QStringLiteral("Test hook: the window's first paint ends the "
                                                 "program."));
    firstPaint.setFlags(QCommandLineOption::HiddenFromHelp);
    options.addOption(firstPaint);
    options.process(app);
    if (options.isSet(QStringLiteral("random")))
        return RunRandomSession(options);
    if (!options.isSet(QStringLiteral("script"))) {
        QuitAfterFirstPaint quit;
        if (options.isSet(firstPaint))
            app.installEventFilter(&quit);
        const auto window = CTwinWindow::Open();
        if (!window)
            return NoControls();
        return app.exec();
    }
    TheVornaZxApp().InitInstance();
    CTwinWindow window;
    if (!window.CreateControls())
        return NoControls();
    QFile file(options.value(QStringLiteral("script")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "vornazx-twin: cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    window.show();
    window.Relay()->KeepLog(false);
    CTwinScript script(window);
    script.SetScriptFolder(QFileInfo(file).absolutePath());
    if (!script.Run(QString::fromUtf8(file.readAll()), options.value(QStringLiteral("out")))) {
        std::fprintf(stderr, "vornazx-twin: %s\n", qPrintable(script.GetError()));
        return 1;
    }
    if (!script.GetSkipReason().isEmpty()) {
        std::fprintf(stdout, "vornazx-twin: skipped: %s\n", qPrintable(script.GetSkipReason()));
        return CTwinScript::kSkippedExitCode;
    }
    return 0;
}
