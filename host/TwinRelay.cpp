#include "host/TwinRelay.h"

#include "control/VornaZxCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <ctime>

CTwinRelay::CTwinRelay(CVornaZxCtrl* leftCtrl, CVornaZxCtrl* rightCtrl, QObject* parent)
    : QObject(parent), m_ctrls{leftCtrl, rightCtrl} {
    for (Side side : {left, right}) {
        CVornaZxCtrl* ctrl = m_ctrls[side];
        connect(ctrl, &CVornaZxCtrl::Message, this, [this, side] { OnMessage(side); });
        connect(ctrl, &CVornaZxCtrl::PackageEvent, this, [this, side] { OnPackage(side); });
        connect(ctrl, &CVornaZxCtrl::Disabled, this, [this, side] { OnDisabled(side); });
    }
}

int CTwinRelay::CommandTypeOf(const QString& text) {
    if (!text.startsWith(QStringLiteral("IKOZXCMD")))
        return -1;
    const QByteArray bytes = QByteArray::fromBase64(text.mid(16, 8).toLatin1());
    if (bytes.size() < 2)
        return -1;
    return static_cast<uchar>(bytes[0]) | static_cast<uchar>(bytes[1]) << 8;
}

void CTwinRelay::GrantRight(Side side) {
    m_ctrls[Other(side)]->SetEnable(0);
    m_ctrls[side]->SetEnable(1);
}

void CTwinRelay::SetLatency(bool on) {
    m_bLatency = on;
    if (on)
        return;
    Fetch(left);
    Fetch(right);
    if (!m_pending.empty())
        SchedulePump();
}

// The host page fetches every waiting command as soon as the control says there is one.
void CTwinRelay::OnMessage(Side from) {
    if (m_bLatency)
        return;
    Fetch(from);
    SchedulePump();
}

void CTwinRelay::Fetch(Side from) {
    CVornaZxCtrl* ctrl = m_ctrls[from];
    while (ctrl->HasNextMessage())
        m_pending.push_back({from, Kind::message, ctrl->GetNextMessage().ToQString()});
}

void CTwinRelay::OnPackage(Side from) {
    ++m_nScheduled;
    QTimer::singleShot(0, this, [this, from] {
        --m_nScheduled;
        PullPackage(from);
    });
}

// Runs inside the sender's package loop: length, every chunk, then the end of the transfer.
void CTwinRelay::PullPackage(Side from) {
    CVornaZxCtrl* ctrl = m_ctrls[from];
    // The commands queued before the package go first.
    Fetch(from);
    const QString length = ctrl->GetPackageLength().ToQString();
    if (length.isEmpty())
        return;
    m_pending.push_back({from, Kind::packageLength, length});
    const int total = length.mid(8).toInt();
    for (int sent = 0; sent < total;) {
        const QString chunk = ctrl->GetNextPackage().ToQString();
        if (chunk.size() <= 16)
            break;
        sent += static_cast<int>(chunk.size()) - 16;
        m_pending.push_back({from, Kind::packageChunk, chunk});
    }
    ctrl->PackageFinish();
    if (!m_bLatency)
        SchedulePump();
}

// A side asks to pass the operating right: the host hands it to the other side.
void CTwinRelay::OnDisabled(Side from) {
    if (!m_ctrls[from]->IsEnableMode())
        return;
    ++m_nScheduled;
    QTimer::singleShot(0, this, [this, from] {
        --m_nScheduled;
        GrantRight(Other(from));
    });
}

void CTwinRelay::SchedulePump() {
    ++m_nScheduled;
    QTimer::singleShot(0, this, [this] {
        --m_nScheduled;
        Pump();
    });
}

// Each side stands for a machine of its own, with a keyboard focus of its own. The receiving
// control may take the focus for what it was handed (the end of a package activates it), which
// on one display would take the keys from the side a person types on: the focus goes back
// there.
void CTwinRelay::Pump() {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const auto within = [](const QWidget* widget, const CVornaZxCtrl* ctrl) {
        return widget && (widget == ctrl || ctrl->isAncestorOf(widget));
    };
    const auto keepFocus = [&](Side from) {
        if (within(focus, m_ctrls[from]) &&
            within(QApplication::focusWidget(), m_ctrls[Other(from)]))
            focus->setFocus(Qt::OtherFocusReason);
    };
    while (!m_pending.empty()) {
        const Pending item = m_pending.front();
        m_pending.pop_front();
        if (item.from == m_nDropFrom) {
            emit TextDropped(item.from, item.text);
            continue;
        }
        if (m_bKeepLog)
            m_log.push_back({item.from, item.text});
        emit TextCarried(item.from, item.text);
        CVornaZxCtrl* peer = m_ctrls[Other(item.from)];
        const CString text = CString::FromQString(item.text);
        switch (item.kind) {
        case Kind::message:
            peer->PutMessage(text);
            break;
        case Kind::packageLength:
            peer->PutPackageLength(text);
            break;
        case Kind::packageChunk:
            peer->PutPackage(text);
            break;
        }
        keepFocus(item.from);
    }
}

bool CTwinRelay::IsIdle() const {
    if (!m_pending.empty() || m_nScheduled > 0)
        return false;
    for (const CVornaZxCtrl* ctrl : m_ctrls) {
        if (ctrl->HasNextMessage() || ctrl->IsPackageBusy() || ctrl->GetPendingCommandCount() > 0)
            return false;
    }
    return true;
}

bool CTwinRelay::RunUntilIdle(int timeoutMilliseconds) {
    QElapsedTimer clock;
    clock.start();
    const std::clock_t processorStart = std::clock();
    const auto processorMs = [processorStart] {
        return static_cast<qint64>(std::clock() - processorStart) * 1000 / CLOCKS_PER_SEC;
    };
    int quietPasses = 0;
    while (processorMs() < timeoutMilliseconds && clock.elapsed() < 10LL * timeoutMilliseconds) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (m_bLatency) {
            Fetch(left);
            Fetch(right);
            Pump();
        }
        quietPasses = IsIdle() ? quietPasses + 1 : 0;
        if (quietPasses >= 2)
            return true;
    }
    return false;
}
