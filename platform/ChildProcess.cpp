/*
 * Runs one program while an event loop turns. Run starts it, gathers its output in a signal
 * handler and waits until the program ends, the time limit fires or the loop is ended by someone
 * else; the process state afterwards decides the result.
 */
#include "platform/ChildProcess.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>
#include <unistd.h>

CChildProcess::CChildProcess(QString program, QStringList arguments)
    : m_strProgram(std::move(program)), m_arguments(std::move(arguments)) {}

namespace {

// The program leads a new session, so its process id names the group of everything it starts.
void KillGroup(qint64 leader) {
    // A negative id addresses a whole group; an id of 0 would signal the caller's own.
    if (leader > 0)
        ::kill(static_cast<pid_t>(-leader), SIGKILL);
}

} // namespace

CChildProcess::Outcome CChildProcess::Run() {
    Outcome outcome;
    QProcess process;
    process.setProgram(m_strProgram);
    process.setArguments(m_arguments);
    if (!m_strFolder.isEmpty())
        process.setWorkingDirectory(m_strFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });

    QEventLoop loop;
    bool timedOut = false;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        // Beyond the limit the chunk is still read, so the pipe drains and the program does not
        // block. With a limit of 10 and 8 bytes held, a chunk of 5 adds 2.
        const qsizetype room = m_nOutputLimit - outcome.output.size();
        outcome.output.append(chunk.left(std::max<qsizetype>(room, 0)));
    });
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });

    process.start();
    if (!process.waitForStarted()) {
        outcome.result = Result::notStarted;
        return outcome;
    }
    // Kept now because QProcess reports 0 once the program has ended.
    const qint64 leader = process.processId();
    limit.start(m_nTimeLimit);
    if (m_fnRunLoop)
        m_fnRunLoop(loop);
    else
        loop.exec();
    limit.stop();

    if (process.state() != QProcess::NotRunning) {
        KillGroup(leader);
        // Waits for the killed program, so that process is not destroyed while it still runs.
        process.waitForFinished(-1);
        outcome.result = timedOut ? Result::timedOut : Result::cancelled;
        return outcome;
    }
    // Whatever the program left running would outlive the conversion it belongs to.
    KillGroup(leader);
    const QByteArray rest = process.readAllStandardOutput();
    outcome.output.append(
        rest.left(std::max<qsizetype>(m_nOutputLimit - outcome.output.size(), 0)));
    outcome.exitCode = process.exitCode();
    const bool clean = process.exitStatus() == QProcess::NormalExit && outcome.exitCode == 0;
    outcome.result = clean ? Result::finished : Result::failed;
    return outcome;
}
