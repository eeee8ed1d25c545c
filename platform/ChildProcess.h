// CChildProcess: runs an outside program (a converter, a renderer) to its end within a time
// limit. The program is started without a shell, so no argument is ever read as a command, in
// a process group of its own: past the time limit the whole group is killed, including the
// processes the program started itself (an office suite's launcher starts its real program).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QEventLoop;

class CChildProcess {
public:
    enum class Result {
        finished,   // ended by itself with exit code 0
        failed,     // ended by itself with another code, or crashed
        timedOut,   // still running at the time limit: killed
        notStarted, // the program could not be started
        cancelled,  // the loop that waited for it ended early: killed
    };
    struct Outcome {
        Result result = Result::notStarted;
        int exitCode = -1;
        QByteArray output; // what the program wrote to its standard output
    };

    // How the wait runs the event loop that ends when the program does; by default the loop's
    // own exec. A caller that must keep other work waiting (a control's received commands)
    // runs it as one of its nested loops.
    using LoopRunner = std::function<void(QEventLoop& loop)>;

    CChildProcess(QString program, QStringList arguments);

    void SetWorkingFolder(const QString& folder) { m_strFolder = folder; }
    void SetTimeLimit(int milliseconds) { m_nTimeLimit = milliseconds; }
    void SetLoopRunner(LoopRunner runner) { m_fnRunLoop = std::move(runner); }
    // Standard output beyond this many bytes is dropped (the program keeps running).
    void SetOutputLimit(int bytes) { m_nOutputLimit = bytes; }

    Outcome Run();

private:
    QString m_strProgram;
    QStringList m_arguments;
    QString m_strFolder;
    int m_nTimeLimit = 60000;
    int m_nOutputLimit = 1 << 20;
    LoopRunner m_fnRunLoop;
};
