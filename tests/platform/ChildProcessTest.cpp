// Outside programs run to their end within a time limit: their output and exit code, a
// program that cannot start, and one killed at its limit together with what it started.
#include "platform/ChildProcess.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The whole script travels as one argument, so quoting, redirection and background jobs in it are
// handled by sh.
CChildProcess Shell(const QString& script) {
    return CChildProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
}

// Whether the process is gone (or only waits to be reaped).
bool IsGone(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces or brackets, so the state
    // letter is found from the last one: in "12 (sleep) Z 1" the bracket is at 9 and the state at
    // 11. An empty read gives no letter and counts as still running.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

TEST(ChildProcess, TellsHowTheProgramEnded) {
    CChildProcess echo = Shell(QStringLiteral("printf 'Pages: 3'"));
    const CChildProcess::Outcome done = echo.Run();
    EXPECT_EQ(done.result, CChildProcess::Result::finished);
    EXPECT_EQ(done.output, QByteArray("Pages: 3"));

    CChildProcess failing = Shell(QStringLiteral("exit 3"));
    const CChildProcess::Outcome failed = failing.Run();
    EXPECT_EQ(failed.result, CChildProcess::Result::failed);
    EXPECT_EQ(failed.exitCode, 3);

    CChildProcess missing(QStringLiteral("/nonexistent/program"), {});
    EXPECT_EQ(missing.Run().result, CChildProcess::Result::notStarted);

    CChildProcess chatty = Shell(QStringLiteral("head -c 100000 /dev/zero"));
    chatty.SetOutputLimit(1000);
    EXPECT_EQ(chatty.Run().output.size(), 1000);
}

TEST(ChildProcess, PastItsTimeLimitTheProgramAndWhatItStartedAreKilled) {
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("child"));
    // The shell records the pid of its background sleep, then waits, so both processes are alive
    // when the limit strikes.
    CChildProcess slow = Shell(QStringLiteral("sleep 30 & echo $! > '%1'; wait").arg(pidFile));
    slow.SetTimeLimit(300);
    const CChildProcess::Outcome outcome = slow.Run();
    EXPECT_EQ(outcome.result, CChildProcess::Result::timedOut);
    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t child = file.readAll().trimmed().toInt();
    // Unreadable text converts to 0, which would have no /proc entry and pass as gone.
    ASSERT_GT(child, 0);
    // A killed process may take a moment to vanish, so poll for about one second, far less than
    // the sleep's own 30.
    for (int i = 0; i < 100 && !IsGone(child); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(IsGone(child));
}

TEST(ChildProcess, ALoopThatEndsEarlyCancelsTheProgram) {
    CChildProcess slow = Shell(QStringLiteral("sleep 30"));
    // The runner returns without ever executing the loop, while the sleep is still under way.
    slow.SetLoopRunner([](QEventLoop& loop) { loop.quit(); });
    EXPECT_EQ(slow.Run().result, CChildProcess::Result::cancelled);
}
