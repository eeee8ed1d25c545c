// CTwinRandomSession: vornazx-twin --random N --seed S --out DIR. Draws N operations from the
// operation table (host/RandomOperations.h), writes them as the twin script DIR/session.twin
// (a relay after every operation, expect-same after every 100th and at the end) and runs it in
// a child process of the host, so that a crash or a hang is a finding like a difference (a hang:
// the child and the host spent the session's limit of processor time, so a slow or loaded
// machine makes none). The child's outputs go to DIR/session/. The picture files the operations
// insert are written into DIR first, next to every script the session runs.
//
// When the run fails, the operations up to the failing statement are reduced: runs of them are
// dropped, halving the run length down to single operations, as long as the script still fails
// the same way (the same failing statement kind, or a crash, or a hang). The shortest script
// found is DIR/repro.twin; it is run once more with its outputs in DIR: both sides' pictures,
// the differing pages and both sides' stored forms.
//
// A passing session also checks the command types it carried against the table: one that no
// row names fails the session, so the table keeps up with what the controls send.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <set>
#include <vector>

class QProcess;

class CTwinRandomSession {
public:
    struct Options {
        int operations = 1000;
        uint64_t seed = 1;
        QString outFolder;
        // Test hook: the operation at this index is replaced by a typed text that the relay
        // drops (a command executed on one side only); -1 for none.
        int plantAt = -1;
        // The host executable that runs the scripts.
        QString program;
        // The relay runs in its latency mode (host/TwinRelay.h): each operation's texts
        // travel at its end, after the grants it made.
        bool latency = false;
    };

    enum Result { alike = 0, different = 1, failedToRun = 2, untabledCommand = 3 };

    explicit CTwinRandomSession(const Options& options) : m_options(options) {}

    Result Run();
    // What happened, for the console: checkpoints passed, or the failure and the repro.
    const QString& GetReport() const { return m_strReport; }

private:
    struct Outcome {
        bool passed = false;
        bool ran = false;
        QString error;
        QString signature;
        // The operation whose statement failed, or the last one before the failing check.
        int failedOperation = -1;
        // The processor time the child and the host spent on the run.
        qint64 processorMs = 0;
    };

    QString Compose(const std::vector<int>& chosen, bool checkpoints,
                    std::vector<int>* lineOperation) const;
    Outcome RunScript(const QString& path, const QString& folder, int timeoutMs,
                      const std::vector<int>* lineOperation) const;
    static bool WaitForChild(QProcess& child, int timeoutMs, qint64* processorMs);
    std::vector<int> Reduce(std::vector<int> chosen, const QString& signature, int timeoutMs);
    bool StillFails(const std::vector<int>& chosen, const QString& signature, int timeoutMs,
                    qint64* processorMs = nullptr);
    Result ReportFailure(const Outcome& outcome, int timeoutMs);
    Result CheckCarriedTypes(const QString& relayLog);
    // The picture files the operations name (RandomPictures), in the output folder.
    bool WritePictures();
    bool WriteText(const QString& name, const QString& text);

    Options m_options;
    std::vector<QStringList> m_operations;
    QString m_strReport;
    int m_nReductionRuns = 0;
};

// The processor time, user and system, of a process and the children it waited for, from the
// text of its /proc/<pid>/stat; 0 when the text is not such a line.
qint64 ProcessorMsFromStat(const QByteArray& stat, long ticksPerSecond);

// The command types of the texts in a relay log (commands and reassembled packages).
std::set<int> CarriedCommandTypes(const QString& relayLog);
