#include "host/TwinRandomSession.h"

#include "host/RandomClipboard.h"
#include "host/RandomOperations.h"
#include "host/TwinRelay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kCheckpointEvery = 100;
// The reduction stops after this many runs or this long and keeps the shortest script so far.
constexpr int kMaxReductionRuns = 600;
constexpr qint64 kMaxReductionMs = 30 * 60 * 1000;
const QString kExpectSameNote = QStringLiteral("# expect-same:");
// How much of the end of a crashed script's stderr the report keeps: room for the stack the
// host prints (host/TwinCrashReport.h) below the crash's own message.
constexpr int kCrashReportChars = 8000;
// A session that does not finish in its time counts as a hang. The time is processor time of
// the host and its child, so that a slow or loaded machine does not turn a long session into a
// hang; a child that waits without working ends after ten times the limit in wall time. Code
// built with AddressSanitizer needs several times the processor time, so its limit is three
// times longer.
constexpr int kPollMs = 200;
constexpr int kWallFactor = 10;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowBuildFactor = 3;
#else
constexpr int kSlowBuildFactor = 1;
#endif

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// What makes two failures the same for the reduction: the message without its line and with
// every number blanked ("expect-same: document #: page # differs at pixel (#, #)").
QString Signature(QString error) {
    static const QRegularExpression line(QStringLiteral("^line \\d+: "));
    static const QRegularExpression number(QStringLiteral("\\d+"));
    return error.remove(line).replace(number, QStringLiteral("#"));
}

QString TypeName(int type) {
    return QStringLiteral("0x%1").arg(type, 3, 16, QLatin1Char('0'));
}

qint64 OwnProcessorMs() {
    return static_cast<qint64>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

// The processor time of the children this process has waited for.
qint64 WaitedChildrenProcessorMs() {
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return 0;
    return (static_cast<qint64>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

qint64 RunningProcessorMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    return ProcessorMsFromStat(stat.readAll(), sysconf(_SC_CLK_TCK));
}

} // namespace

qint64 ProcessorMsFromStat(const QByteArray& stat, long ticksPerSecond) {
    // The name in parentheses may hold spaces and parentheses itself; the fields after its
    // last ')' are state, ppid... with utime, stime, cutime and cstime as the 12th to 15th.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0 || ticksPerSecond <= 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 15)
        return 0;
    qint64 ticks = 0;
    for (int field = 11; field <= 14; ++field)
        ticks += fields[field].toLongLong();
    return ticks * 1000 / ticksPerSecond;
}

std::set<int> CarriedCommandTypes(const QString& relayLog) {
    std::set<int> types;
    for (const QString& line : relayLog.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("L>R ")) && !line.startsWith(QStringLiteral("R>L ")))
            continue;
        QString text = line.mid(4);
        // A package's first chunk (offset 0) begins with the command text it carries.
        if (text.startsWith(QStringLiteral("IKOZXPAK00000000")))
            text = text.mid(16);
        if (const int type = CTwinRelay::CommandTypeOf(text); type >= 0)
            types.insert(type);
    }
    return types;
}

CTwinRandomSession::Result CTwinRandomSession::Run() {
    if (!QDir().mkpath(m_options.outFolder)) {
        m_strReport = QStringLiteral("cannot make %1").arg(m_options.outFolder);
        return failedToRun;
    }
    if (!WritePictures())
        return failedToRun;
    m_operations = DrawOperations(m_options.seed, m_options.operations, m_options.plantAt);
    std::vector<int> all(m_operations.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    std::vector<int> lineOperation;
    const QString script = Compose(all, true, &lineOperation);
    if (!WriteText(QStringLiteral("session.twin"), script))
        return failedToRun;
    const int timeoutMs = (60000 + 500 * m_options.operations) * kSlowBuildFactor;
    const QString folder = QDir(m_options.outFolder).filePath(QStringLiteral("session"));
    const Outcome outcome =
        RunScript(QDir(m_options.outFolder).filePath(QStringLiteral("session.twin")), folder,
                  timeoutMs, &lineOperation);
    if (!outcome.ran) {
        m_strReport = outcome.error;
        return failedToRun;
    }
    if (!outcome.passed) {
        // Said at once: the reduction may take long, and a test that stops it keeps this line.
        std::fprintf(stderr, "vornazx-twin: seed %llu: %s; reducing\n",
                     static_cast<unsigned long long>(m_options.seed), qPrintable(outcome.error));
        return ReportFailure(outcome, timeoutMs);
    }
    const QString log = ReadText(QDir(folder).filePath(QStringLiteral("relay.log")));
    const int checks = static_cast<int>(log.count(kExpectSameNote));
    // The checkpoints, and any whole check an operation makes of its own (a check of the
    // stored forms only notes itself otherwise).
    const int expected =
        static_cast<int>(script.split(QLatin1Char('\n')).count(QStringLiteral("expect-same")));
    if (checks != expected) {
        m_strReport = QStringLiteral("%1 of %2 checkpoints were reached").arg(checks).arg(expected);
        return failedToRun;
    }
    m_strReport = QStringLiteral("seed %1, %2 operations: both sides alike at all %3 checkpoints")
                      .arg(m_options.seed)
                      .arg(m_operations.size())
                      .arg(checks);
    return CheckCarriedTypes(log);
}

QString CTwinRandomSession::Compose(const std::vector<int>& chosen, bool checkpoints,
                                    std::vector<int>* lineOperation) const {
    QStringList lines;
    const auto add = [&](const QString& line, int operation) {
        lines << line;
        if (lineOperation)
            lineOperation->push_back(operation);
    };
    add(QStringLiteral("# vornazx-twin --random %1 --seed %2%3")
            .arg(m_options.operations)
            .arg(m_options.seed)
            .arg(m_options.latency ? QStringLiteral(" --latency") : QString()),
        -1);
    add(QStringLiteral("serve web"), -1);
    if (m_options.latency)
        add(QStringLiteral("latency on"), -1);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const int operation = chosen[i];
        for (const QString& statement : m_operations[static_cast<size_t>(operation)])
            add(statement, operation);
        add(QStringLiteral("relay"), operation);
        if (checkpoints && (i + 1) % kCheckpointEvery == 0 && i + 1 < chosen.size())
            add(QStringLiteral("expect-same"), operation);
    }
    add(QStringLiteral("expect-same"), chosen.empty() ? -1 : chosen.back());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Waits for the child while the processor time it and this process spend stays within the
// limit (and the wall time within kWallFactor times it); false when it went past either.
bool CTwinRandomSession::WaitForChild(QProcess& child, int timeoutMs, qint64* processorMs) {
    QElapsedTimer wall;
    wall.start();
    const qint64 ownStart = OwnProcessorMs();
    const qint64 waitedStart = WaitedChildrenProcessorMs();
    const qint64 pid = child.processId();
    qint64 spent = 0;
    while (!child.waitForFinished(kPollMs)) {
        if (child.state() == QProcess::NotRunning)
            break;
        spent = OwnProcessorMs() - ownStart + RunningProcessorMs(pid);
        if (spent >= timeoutMs || wall.elapsed() >= kWallFactor * static_cast<qint64>(timeoutMs))
            return false;
    }
    // Once reaped, the child's whole time is among the waited-for children's.
    *processorMs =
        std::max(spent, OwnProcessorMs() - ownStart + WaitedChildrenProcessorMs() - waitedStart);
    return true;
}

CTwinRandomSession::Outcome
CTwinRandomSession::RunScript(const QString& path, const QString& folder, int timeoutMs,
                              const std::vector<int>* lineOperation) const {
    Outcome outcome;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(m_options.program,
                {QStringLiteral("--script"), path, QStringLiteral("--out"), folder});
    if (!child.waitForStarted()) {
        outcome.error = QStringLiteral("cannot start %1").arg(m_options.program);
        return outcome;
    }
    outcome.ran = true;
    const int lastOperation = lineOperation && !lineOperation->empty() ? lineOperation->back() : -1;
    if (!WaitForChild(child, timeoutMs, &outcome.processorMs)) {
        child.kill();
        child.waitForFinished();
        outcome.error = QStringLiteral("the host did not finish within %1 s of processor time")
                            .arg(timeoutMs / 1000);
        outcome.signature = QStringLiteral("hang");
        outcome.failedOperation = lastOperation;
        return outcome;
    }
    const QString errors = QString::fromUtf8(child.readAllStandardError());
    if (child.exitStatus() == QProcess::CrashExit) {
        // The end of stderr holds the crash's message and the stack the host printed.
        outcome.error = QStringLiteral("the host crashed: %1").arg(errors.right(kCrashReportChars));
        outcome.signature = QStringLiteral("crash");
        outcome.failedOperation = lastOperation;
        return outcome;
    }
    if (child.exitCode() == 0) {
        outcome.passed = true;
        return outcome;
    }
    static const QRegularExpression failure(QStringLiteral("^vornazx-twin: (.*)$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression atLine(QStringLiteral("^line (\\d+): "));
    QRegularExpressionMatchIterator matches = failure.globalMatch(errors);
    while (matches.hasNext())
        outcome.error = matches.next().captured(1);
    if (outcome.error.isEmpty())
        outcome.error = QStringLiteral("exit code %1: %2").arg(child.exitCode()).arg(errors);
    const QRegularExpressionMatch where = atLine.match(outcome.error);
    outcome.signature = Signature(outcome.error);
    outcome.failedOperation = lastOperation;
    if (where.hasMatch() && lineOperation) {
        const int line = where.captured(1).toInt();
        if (line >= 1 && line <= static_cast<int>(lineOperation->size()))
            outcome.failedOperation = (*lineOperation)[static_cast<size_t>(line - 1)];
    }
    return outcome;
}

bool CTwinRandomSession::StillFails(const std::vector<int>& chosen, const QString& signature,
                                    int timeoutMs, qint64* processorMs) {
    ++m_nReductionRuns;
    // Next to the session's script, so that its picture files are found.
    const QString name = QStringLiteral("candidate.twin");
    if (!WriteText(name, Compose(chosen, false, nullptr)))
        return false;
    const Outcome outcome =
        RunScript(QDir(m_options.outFolder).filePath(name),
                  QDir(m_options.outFolder).filePath(QStringLiteral("reduce")), timeoutMs, nullptr);
    if (processorMs)
        *processorMs = outcome.processorMs;
    return outcome.ran && !outcome.passed && outcome.signature == signature;
}

std::vector<int> CTwinRandomSession::Reduce(std::vector<int> chosen, const QString& signature,
                                            int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    const auto withinBudget = [&] {
        return m_nReductionRuns < kMaxReductionRuns && clock.elapsed() < kMaxReductionMs;
    };
    for (size_t chunk = std::max<size_t>(1, chosen.size() / 2); withinBudget();
         chunk = std::max<size_t>(1, chunk / 2)) {
        for (size_t start = 0; start < chosen.size() && withinBudget();) {
            std::vector<int> candidate(chosen.begin(), chosen.begin() + static_cast<long>(start));
            const size_t end = std::min(chosen.size(), start + chunk);
            candidate.insert(candidate.end(), chosen.begin() + static_cast<long>(end),
                             chosen.end());
            if (StillFails(candidate, signature, timeoutMs))
                chosen = std::move(candidate);
            else
                start += chunk;
        }
        if (chunk == 1)
            break;
    }
    return chosen;
}

CTwinRandomSession::Result CTwinRandomSession::ReportFailure(const Outcome& outcome,
                                                             int timeoutMs) {
    const int last = outcome.failedOperation >= 0 ? outcome.failedOperation
                                                  : static_cast<int>(m_operations.size()) - 1;
    std::vector<int> prefix(static_cast<size_t>(last) + 1);
    for (size_t i = 0; i < prefix.size(); ++i)
        prefix[i] = static_cast<int>(i);
    std::vector<int> reduced;
    QString how;
    qint64 prefixProcessorMs = 0;
    if (StillFails(prefix, outcome.signature, timeoutMs, &prefixProcessorMs)) {
        const int reduceTimeout =
            static_cast<int>(std::min<qint64>(3 * prefixProcessorMs + 30000, timeoutMs));
        reduced = Reduce(prefix, outcome.signature, reduceTimeout);
        how = QStringLiteral("reduced from %1 to %2 operations in %3 runs")
                  .arg(prefix.size())
                  .arg(reduced.size())
                  .arg(m_nReductionRuns);
    } else {
        how = QStringLiteral("not reduced: the first %1 operations alone do not show it")
                  .arg(prefix.size());
    }
    QString repro =
        reduced.empty() ? Compose(prefix, true, nullptr) : Compose(reduced, false, nullptr);
    // A crash's text holds the host's own output, line by line: each line stays a comment.
    QString found = outcome.error;
    found.replace(QLatin1Char('\n'), QStringLiteral("\n# "));
    repro.prepend(QStringLiteral("# %1\n# found by session.twin: %2\n").arg(how, found));
    if (!WriteText(QStringLiteral("repro.twin"), repro))
        return failedToRun;
    QDir(QDir(m_options.outFolder).filePath(QStringLiteral("reduce"))).removeRecursively();
    QFile::remove(QDir(m_options.outFolder).filePath(QStringLiteral("candidate.twin")));
    // Run once more for both sides' pictures and stored forms next to the script.
    const Outcome shown =
        RunScript(QDir(m_options.outFolder).filePath(QStringLiteral("repro.twin")),
                  m_options.outFolder, timeoutMs, nullptr);
    m_strReport =
        QStringLiteral("seed %1: %2\n%3; repro.twin %4: %5")
            .arg(m_options.seed)
            .arg(outcome.error, how,
                 shown.passed ? QStringLiteral("passes when run alone") : QStringLiteral("fails"),
                 shown.error);
    return different;
}

CTwinRandomSession::Result CTwinRandomSession::CheckCarriedTypes(const QString& relayLog) {
    std::set<int> named;
    for (const RandomOperation& row : RandomOperations())
        named.insert(row.produces.begin(), row.produces.end());
    QStringList unnamed;
    for (const int type : CarriedCommandTypes(relayLog)) {
        if (!named.count(type))
            unnamed << TypeName(type);
    }
    if (unnamed.isEmpty())
        return alike;
    m_strReport += QStringLiteral("\nthe session carried command types that no operation row "
                                  "names: %1 (add them to host/RandomOperations.cpp)")
                       .arg(unnamed.join(QLatin1Char(' ')));
    return untabledCommand;
}

// Each picture a diagonal blend of two colours, so that a shifted or scaled copy shows.
bool CTwinRandomSession::WritePictures() {
    for (const RandomPicture& picture : RandomPictures()) {
        QImage image(picture.width, picture.height, QImage::Format_RGB32);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const int shade = (x + y) * 255 / (picture.width + picture.height);
                image.setPixel(x, y, qRgb(shade, 96, 255 - shade));
            }
        }
        const QString path = QDir(m_options.outFolder).filePath(QString::fromUtf8(picture.name));
        if (!image.save(path, "PNG")) {
            m_strReport = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    // The pages the web-page operations open.
    for (const RandomWebPage& page : RandomWebPages()) {
        if (!WriteText(QStringLiteral("web/") + QString::fromUtf8(page.name),
                       QString::fromUtf8(page.Html())))
            return false;
    }
    // The documents the clipboard and page operations name.
    std::vector<RandomDocument> documents = RandomDocuments();
    documents.push_back(RandomLongText());
    for (const RandomDocument& document : documents) {
        QFile file(QDir(m_options.outFolder).filePath(QString::fromUtf8(document.name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(document.bytes()) < 0) {
            m_strReport = QStringLiteral("cannot write %1").arg(file.fileName());
            return false;
        }
    }
    return true;
}

bool CTwinRandomSession::WriteText(const QString& name, const QString& text) {
    const QString path = QDir(m_options.outFolder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0)
        return true;
    m_strReport = QStringLiteral("cannot write %1").arg(file.fileName());
    return false;
}
