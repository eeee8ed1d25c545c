// CTwinRelay: the stand-in for the messenger between two controls. It takes every message
// text and package text from one control, in the order the host page takes them, and hands
// it to the other in one ordered stream, keeping a log of what it carried.
#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <vector>

class CVornaZxCtrl;

// A relay's default processor-time limit. Code built with AddressSanitizer runs about ten
// times slower, so it gets ten times as long.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kRelayLimitMs = 200000;
#else
inline constexpr int kRelayLimitMs = 20000;
#endif

class CTwinRelay : public QObject {
    Q_OBJECT
public:
    enum Side { left = 0, right = 1 };
    struct Carried {
        Side from;
        QString text;
    };

    CTwinRelay(CVornaZxCtrl* leftCtrl, CVornaZxCtrl* rightCtrl, QObject* parent = nullptr);

    CVornaZxCtrl* Ctrl(Side side) const { return m_ctrls[side]; }
    static Side Other(Side side) { return side == left ? right : left; }
    static QString SideName(Side side) { return side == left ? "left" : "right"; }
    // The type code of a command text (the first two bytes of its archive); -1 for another text.
    static int CommandTypeOf(const QString& text);

    // Takes the operating right from the other side and grants it to this one.
    void GrantRight(Side side);
    // Nothing waits to be carried or executed on either side.
    bool IsIdle() const;
    // Pumps events until both sides are idle; false when the process spent that much processor
    // time in it first, or ten times as much wall time. Processor time, so that a busy machine
    // does not make a long relay (a long text typed into a large page) look stuck; the wall
    // limit ends a relay that waits on something that never comes.
    bool RunUntilIdle(int timeoutMilliseconds = kRelayLimitMs);
    const std::vector<Carried>& GetLog() const { return m_log; }
    // Whether GetLog keeps every text carried (it does unless told otherwise). A script writes
    // a log of its own, so a long scripted session need not hold every text twice.
    void KeepLog(bool keep) { m_bKeepLog = keep; }
    // Test hook: texts from this side (-1: none) are dropped instead of carried, so that what
    // that side does runs there only.
    void SetDropFrom(int side) { m_nDropFrom = side; }
    // Latency mode, a messenger that takes its time: the texts wait (commands in their
    // control's queue, packages in the relay) until RunUntilIdle, which first lets the grants
    // and requests under way happen and only then carries them. A grant then overtakes the
    // texts sent before it, and typed texts merge in the sender's queue while three wait.
    // Switched off, it carries what waits as a messenger without latency would.
    void SetLatency(bool on);

signals:
    void TextCarried(int from, const QString& text);
    void TextDropped(int from, const QString& text);

private:
    enum class Kind { message, packageLength, packageChunk };
    struct Pending {
        Side from;
        Kind kind;
        QString text;
    };

    void OnMessage(Side from);
    void OnPackage(Side from);
    void OnDisabled(Side from);
    // Takes every command waiting in the side's queue, in order.
    void Fetch(Side from);
    void PullPackage(Side from);
    void SchedulePump();
    void Pump();

    CVornaZxCtrl* m_ctrls[2];
    std::deque<Pending> m_pending;
    std::vector<Carried> m_log;
    int m_nScheduled = 0;
    int m_nDropFrom = -1;
    bool m_bLatency = false;
    bool m_bKeepLog = true;
};
