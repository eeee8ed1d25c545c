// The control's message and package methods: the texts the host carries to the peer.
#include "control/VornaZxCtrl.h"

#include "control/TransferDlg.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"
#include "protocol/PackedFile.h"

#include <QEventLoop>
#include <QPointer>
#include <QWindow>

#include <algorithm>

namespace {
constexpr long kMinPackageSize = 1024;
// A final stretch this short lies inside the encoding of the command's zero trailer, so the
// receiver does not wait for it.
constexpr int kTrailerChars = 8;
} // namespace

short CVornaZxCtrl::HasNextMessage() const {
    return m_pQueue->HasNext() ? -1 : 0;
}

CString CVornaZxCtrl::GetNextMessage() {
    CPeerCommand* command = m_pQueue->GetNext();
    return command ? EncodeCommand(command) : CString();
}

CString CVornaZxCtrl::EncodeCommand(CPeerCommand* command) {
    return EncodeCommandText(*command, command->GetSequence());
}

short CVornaZxCtrl::PutMessage(const CString& message) {
    if (message.GetLength() > kMaxMessageChars) {
        qWarning("VornaZx: a message text above the limit is refused; large content travels "
                 "as a package");
        return 0;
    }
    return AcceptMessage(message, TakesPeerEdits());
}

short CVornaZxCtrl::AcceptMessage(const CString& message, bool takeEdits) {
    // The peer of the side that edits does not hold the operating right and sends only a few
    // kinds of command; anything else would change this side's pages behind its user's back.
    // It is refused by its type, before it loads (and unpacks what it carries).
    const auto accept = [takeEdits](WORD type) {
        if (takeEdits || IsFollowerCommand(type))
            return true;
        qWarning("VornaZx: a command of type 0x%03x came from the side without the operating "
                 "right; it is refused",
                 type);
        return false;
    };
    std::unique_ptr<CPeerCommand> command = DecodeCommandText(message, this, accept);
    if (!command)
        return 0;
    if (m_bEnableMode && m_eHandover == Handover::awaitingAnswer &&
        command->GetType() == cmdHandshake) {
        auto& handshake = static_cast<CCmdHandshake&>(*command);
        if (handshake.Answers(m_dwGrantTick)) {
            handshake.m_bEndsHandover = TRUE;
            m_eHandover = Handover::answerArrived;
            m_handoverTimer.stop();
        }
    }
    PostCommand(std::move(command));
    return -1;
}

short CVornaZxCtrl::SetPackageSize(long packageSize) {
    if (packageSize < kMinPackageSize || packageSize > kMaxPackageChars)
        return 0;
    m_nPackageSize = static_cast<int>(packageSize);
    return -1;
}

BOOL CVornaZxCtrl::SendCommandAsPackage(CPeerCommand* command) {
    std::unique_ptr<CPeerCommand> owned(command);
    if (m_nReplayDepth > 0)
        return FALSE;
    if (m_bPackageBusy) {
        qWarning("VornaZx: a package is already travelling; the new one is not sent");
        return FALSE;
    }
    const CString text = EncodeCommandText(*owned, 0);
    owned.reset();
    if (text.GetLength() > kMaxPackageChars) {
        qWarning("VornaZx: the package is larger than the peer accepts; it is not sent");
        return FALSE;
    }
    m_strPackageText = text.Str();
    m_nPackageTotal = text.GetLength();
    m_nPackageOffset = 0;
    m_bPackageBusy = 1;
    m_ePackageRole = PackageRole::sending;

    QPointer<CVornaZxCtrl> alive(this);
    emit PackageEvent();
    if (alive && m_bPackageBusy) {
        QEventLoop loop;
        m_pPackageLoop = &loop;
        RunNestedLoop(loop);
        if (alive)
            m_pPackageLoop = nullptr;
    }
    if (!alive)
        return FALSE;
    const bool completed = !m_bPackageBusy;
    if (!completed)
        CloseTransferDlg();
    ResetPackageState();
    return completed ? TRUE : FALSE;
}

CString CVornaZxCtrl::GetPackageLength() {
    if (m_ePackageRole != PackageRole::sending)
        return CString();
    OpenTransferDlg(m_nPackageTotal);
    return PackageLengthText(m_nPackageTotal);
}

CString CVornaZxCtrl::GetNextPackage() {
    if (m_ePackageRole != PackageRole::sending)
        return CString();
    StepTransferDlg();
    const int count = std::min(m_nPackageSize, m_nPackageTotal - m_nPackageOffset);
    const CString chunk =
        PackageChunkText(m_nPackageOffset, m_strPackageText.data() + m_nPackageOffset, count);
    m_nPackageOffset += count;
    return chunk;
}

void CVornaZxCtrl::PackageFinish() {
    if (m_ePackageRole != PackageRole::sending)
        return;
    CloseTransferDlg();
    if (m_pPackageLoop)
        m_pPackageLoop->quit();
}

void CVornaZxCtrl::PutPackageLength(const CString& text) {
    // The outgoing text and the incoming buffer are one: nothing is received while sending.
    if (m_ePackageRole == PackageRole::sending) {
        qWarning("VornaZx: this control is sending a package; the announced one is ignored");
        return;
    }
    // The side without the operating right sends no package: its command would be refused,
    // and a reception would keep this side busy, deaf to its own user, meanwhile.
    if (!TakesPeerEdits()) {
        qWarning("VornaZx: a package came from the side without the operating right; it is "
                 "refused");
        return;
    }
    const int total = ParsePackageLength(text);
    if (total < 0) {
        qWarning("VornaZx: a package announcement without a valid length is ignored");
        return;
    }
    // A new announcement replaces a reception that never finished (a lost chunk, a peer that
    // stopped), which would otherwise swallow every later package.
    if (m_ePackageRole == PackageRole::receiving)
        CloseTransferDlg();
    m_strPackageText.clear();
    m_nPackageTotal = total;
    m_nPackageOffset = 0;
    m_bPackageBusy = 1;
    m_ePackageRole = PackageRole::receiving;
    OpenTransferDlg(total);
    m_receiveTimer.start();
}

short CVornaZxCtrl::PutPackage(const CString& text) {
    if (m_ePackageRole != PackageRole::receiving)
        return 0;
    const int length = std::max(0, text.GetLength() - kFrameHeaderLength);
    const int count = std::min(length, m_nPackageTotal - m_nPackageOffset);
    if (count > 0)
        m_strPackageText.append(text.GetString() + kFrameHeaderLength, static_cast<size_t>(count));
    m_nPackageOffset += count;
    if (length > 0 && m_nPackageOffset < m_nPackageTotal - kTrailerChars) {
        StepTransferDlg();
        m_receiveTimer.start();
        return 0;
    }
    // The assembled text becomes the message itself: a large package is never held twice.
    const CString message(std::move(m_strPackageText));
    CloseTransferDlg();
    ResetPackageState();
    // Its announcement was taken while the peer's edits were (the peer held the right, or this
    // side still awaited its answer), so all of it is what the peer did while holding it.
    AcceptMessage(message, true);
    return -1;
}

void CVornaZxCtrl::OnPackageStalled() {
    if (m_ePackageRole != PackageRole::receiving)
        return;
    CloseTransferDlg();
    ResetPackageState();
    ShowMessage(u"文件传输中断：对方的内容没有收全，已放弃。");
}

BOOL CVornaZxCtrl::CanSendPackageOf(ULONGLONG fileBytes) {
    if (!CanSend())
        return TRUE;
    if (m_bPackageBusy) {
        ShowMessage(u"正在传输文件，请稍后再试。");
        return FALSE;
    }
    // The file travels in base64 (4 characters for 3 bytes, a line break after 76), with room
    // for the command around it.
    constexpr ULONGLONG kCommandRoom = 64 * 1024;
    const ULONGLONG chars = (fileBytes + kCommandRoom) / 3 * 4 / 76 * 78;
    if (fileBytes > kMaxUnpackedBytes || chars > static_cast<ULONGLONG>(kMaxPackageChars)) {
        ShowMessage(u"文件太大，无法发送给对方。");
        return FALSE;
    }
    return TRUE;
}

void CVornaZxCtrl::ResetPackageState() {
    m_receiveTimer.stop();
    m_strPackageText.clear();
    m_strPackageText.shrink_to_fit();
    m_nPackageTotal = 0;
    m_nPackageOffset = 0;
    m_bPackageBusy = 0;
    m_ePackageRole = PackageRole::none;
}

void CVornaZxCtrl::OpenTransferDlg(int total) {
    m_pTransferDlg = std::make_unique<CTransferDlg>();
    const long long steps = (static_cast<long long>(total) + m_nPackageSize - 1) / m_nPackageSize;
    m_pTransferDlg->SetRange(
        0, static_cast<int>(std::min<long long>(steps * m_nPackageSize, INT32_MAX)));
    m_pTransferDlg->SetStep(m_nPackageSize);
    // The control owns the window; it stands over the dialog parent's window all the same, so
    // that it shows above the full screen too.
    m_pTransferDlg->winId();
    if (QWindow* window = m_pTransferDlg->windowHandle())
        window->setTransientParent(GetDialogParent()->window()->windowHandle());
    m_pTransferDlg->show();
}

void CVornaZxCtrl::StepTransferDlg() {
    if (m_pTransferDlg)
        m_pTransferDlg->StepIt();
}

void CVornaZxCtrl::CloseTransferDlg() {
    m_pTransferDlg.reset();
    m_bPackageBusy = 0;
    Activate();
}
