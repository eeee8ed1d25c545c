/*
 * Implements the widget that joins a host, the frames with their pages and the command queue to
 * the peer. Outgoing commands are appended to m_pQueue and announced by the Message signal.
 * Received ones enter through PostCommand as a posted event and reach Execute by way of event,
 * DeferOrExecute and OnCommand. While RunNestedLoop is active they gather in m_deferred, and
 * DrainDeferred runs them in order after the outermost loop. Destroy uses the same nesting depth
 * to put off deletion, and OnCreate must run before there is any frame to work on.
 */
#include "control/VornaZxCtrl.h"

#include "control/TransferDlg.h"
#include "control/VornaZxModule.h"
#include "documents/document/WordDoc.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/PointList.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"
#include "richtext/elements/FontList.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <new>

namespace {

// Registering the numbers keeps these two types apart from other registered events in the process.
const auto kExecuteEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const auto kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A received command on its way to deferred execution; the event owns it until it runs.
class CExecuteEvent : public QEvent {
public:
    explicit CExecuteEvent(std::unique_ptr<CPeerCommand> command)
        : QEvent(kExecuteEvent), m_pCommand(std::move(command)) {}
    // Public so that event can move the command out. If Qt discards the event undelivered, the
    // command is freed with it.
    std::unique_ptr<CPeerCommand> m_pCommand;
};

} // namespace

CVornaZxCtrl::CVornaZxCtrl(QWidget* parent)
    : QWidget(parent), m_pQueue(std::make_unique<CCommandQueue>()) {
    m_aPenSettings[1] = {0, 0x000000, 0x0000FF, 1};
    m_aPenSettings[4] = {0, 0x00FFFF, 0x0000FF, 10};
    const CSize screen = GetScreenSize();
    m_cxFullScreen = screen.cx;
    m_cyFullScreen = screen.cy;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    SetInputSync();
    m_receiveTimer.setSingleShot(true);
    m_receiveTimer.setInterval(kPackageWaitMs);
    connect(&m_receiveTimer, &QTimer::timeout, this, [this] { OnPackageStalled(); });
    m_handoverTimer.setSingleShot(true);
    m_handoverTimer.setInterval(kHandoverWaitMs);
    connect(&m_handoverTimer, &QTimer::timeout, this, [this] { OnHandoverTimeout(); });
    MapControlCommands();
    // Balanced by ModuleObjectDestroyed in the destructor.
    ModuleObjectCreated();
}

CVornaZxCtrl::~CVornaZxCtrl() {
    for (QEventLoop* loop : m_loops)
        loop->quit();
    // OnDestroy may already have run; the flag keeps it from running twice.
    if (!m_bDestroyed)
        OnDestroy();
    ModuleObjectDestroyed();
}

// Returns 0 on success and -1 when no board frame could be made, in which case the caller deletes
// the control.
int CVornaZxCtrl::OnCreate() {
    Activate();
    InitControlResources();
    InitFontsAndCursors();
    m_pFrameList = std::make_unique<CFrameList>();
    m_pContainerFrame = new CContainerFrame(this);
    m_pContainerFrame->SetOwnerCtrl(this);
    m_pContainerFrame->setGeometry(rect());
    m_pContainerFrame->show();
    m_nLastOpenKind = 1;

    CIkoMain* frame = CreateBoardFrame();
    if (!frame)
        return -1;
    // Until the list holds the frame, GetActiveFrame and the getters built on it have none to
    // return.
    m_pFrameList->Add(frame, TRUE);
    frame->GetDocument()->SetPathAndTitle(CString(), CString());
    ShowNewFrame(frame);
    return 0;
}

void CVornaZxCtrl::OnDestroy() {
    // Full screen is left first, while the frames still exist.
    if (m_bFullScreen)
        LeaveFullScreen();
    m_pFrameList.reset();
    m_pQueue->RemoveAll();
    // m_nPendingCommands counts posted and deferred commands together. Only the deferred ones are
    // taken off here; those still in posted events are taken off by event as they arrive. With 5
    // pending and 3 deferred, 2 remain.
    m_nPendingCommands -= static_cast<int>(m_deferred.size());
    m_deferred.clear();
    m_pDragPoints.reset();
    m_pRemoteStroke.reset();
    m_bDestroyed = true;
}

void CVornaZxCtrl::OnSize() {
    // A resize can arrive before OnCreate has made the container, and in full screen the container
    // does not follow the control's size.
    if (m_pContainerFrame && !m_bFullScreen)
        m_pContainerFrame->setGeometry(rect());
}

void CVornaZxCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize();
}

void CVornaZxCtrl::paintEvent(QPaintEvent*) {
    if (!m_bFullScreen)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void CVornaZxCtrl::Activate() {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CVornaZxCtrl::SetActiveState(BOOL active) {
    m_bActiveState = active;
    if (active)
        Activate();
}

CIkoMain* CVornaZxCtrl::GetActiveFrame() const {
    // The list is null before OnCreate and again after OnDestroy, so callers must be ready for
    // null.
    return m_pFrameList ? m_pFrameList->GetCurrent() : nullptr;
}

CIkoDoc* CVornaZxCtrl::GetActiveDocument() const {
    CIkoMain* frame = GetActiveFrame();
    return frame ? frame->GetDocument() : nullptr;
}

CPageSet* CVornaZxCtrl::GetActivePageSet() const {
    CIkoMain* frame = GetActiveFrame();
    return frame ? frame->GetActivePageSet() : nullptr;
}

CPageSet* CVornaZxCtrl::GetBoardPageSet() const {
    CIkoDoc* document = GetActiveDocument();
    return document && document->IsWordDoc() ? document->GetPageSet() : nullptr;
}

CPageWnd* CVornaZxCtrl::GetActivePageWnd() const {
    CIkoMain* frame = GetActiveFrame();
    return frame ? frame->GetActivePageWnd() : nullptr;
}

CWordView* CVornaZxCtrl::GetActiveWordView() const {
    CIkoMain* frame = GetActiveFrame();
    return frame ? frame->GetWordView() : nullptr;
}

CHtmlViewExt* CVornaZxCtrl::GetActiveHtmlView() const {
    CIkoMain* frame = GetActiveFrame();
    return frame ? frame->GetHtmlView() : nullptr;
}

void CVornaZxCtrl::ReactivateFrame() {
    if (CIkoMain* frame = GetActiveFrame())
        frame->ReactivateControl();
}

void CVornaZxCtrl::RouteToFrame(UINT id) {
    if (CIkoMain* frame = GetActiveFrame())
        frame->OnCmdMsg(id, CCmdTarget::Msg::command, nullptr);
}

// Takes ownership in every case: the command is deleted when sending is not possible, otherwise
// passed to the queue. Message comes after the append, so a host that reads from its callback
// finds the command there.
void CVornaZxCtrl::SendCommand(CPeerCommand* command) {
    if (!CanSend()) {
        delete command;
        return;
    }
    m_pQueue->Append(command);
    emit Message();
}

BOOL CVornaZxCtrl::SendTypedText(const CString& text) {
    if (!CanSend())
        return TRUE;
    // Text the queue took into what it already holds needs no new Message, and FALSE reports just
    // that. TRUE covers both a new command and the case where nothing may be sent.
    if (m_pQueue->AppendText(text))
        return FALSE;
    m_pQueue->Append(new CCmdTypeText(text));
    emit Message();
    return TRUE;
}

void CVornaZxCtrl::SendMenuCommand(UINT id) {
    if (!CanSend())
        return;
    m_pQueue->Append(new CCmdMenuCommand(id));
    emit Message();
}

BOOL CVornaZxCtrl::IsFollowerCommand(WORD type) {
    return type == cmdHandshake || type == cmdWebLoaded;
}

void CVornaZxCtrl::FireMessageAndActivate() {
    emit Message();
    Activate();
}

// Serves two purposes. For kExecuteCommandId it takes ownership of a received command and runs it;
// for other ids it asks whether a handler exists and runs it if enabled. TRUE means the id has a
// handler, even when it was disabled and nothing ran.
BOOL CVornaZxCtrl::OnCommand(UINT id, CPeerCommand* command) {
    if (id != kExecuteCommandId) {
        if (!OnCmdMsg(id, Msg::query, nullptr))
            return FALSE;
        if (QueryCommandState(id).m_bEnabled)
            OnCmdMsg(id, Msg::command, nullptr);
        return TRUE;
    }
    if (!command)
        return FALSE;
    std::unique_ptr<CPeerCommand> owned(command);
    // Marks the time during which a peer's command is being carried out; a counter, since
    // executions can nest.
    ++m_nReplayDepth;
    try {
        owned->Execute(this);
    } catch (const std::bad_alloc&) {
        // What the peer sent needs more memory than this side has: the command is given up,
        // the program goes on.
        qWarning("VornaZx: a received command needs more memory than there is; it is not done");
        ShowMessage(u"内存不足，对方的这一操作没有完成。");
    }
    --m_nReplayDepth;
    return TRUE;
}

void CVornaZxCtrl::PostCommand(std::unique_ptr<CPeerCommand> command) {
    // Lowered when event receives the command, and raised again if that command is then deferred.
    ++m_nPendingCommands;
    QCoreApplication::postEvent(this, new CExecuteEvent(std::move(command)));
}

// A command that arrives while a nested loop runs would execute inside an operation that is
// still under way (and could close the page it works on); it waits until the outermost loop
// has ended. Later commands queue behind it to keep the peer's order; so does everything the
// peer sent after opening a web page while this side waits for that page to load.
void CVornaZxCtrl::DeferOrExecute(std::unique_ptr<CPeerCommand> command) {
    // The peer's web-page load report only records the peer's state, and the wait for the
    // page load, a nested loop, ends on it.
    const bool waitsForIt = command->GetType() == cmdWebLoaded;
    // The list is tested as well as the depth, because between the end of the loop and the drain
    // event a new command would otherwise overtake the waiting ones.
    if (!waitsForIt && (m_nLoopDepth > 0 || !m_deferred.empty())) {
        ++m_nPendingCommands;
        m_deferred.push_back(std::move(command));
        return;
    }
    OnCommand(kExecuteCommandId, command.release());
}

void CVornaZxCtrl::DrainDeferred() {
    // Cleared first, so that a loop run by one of these commands can post another drain.
    m_bDrainPosted = false;
    // Tested anew for each command. If A and B wait and C arrives during a loop that A runs, C
    // lines up behind B, and both run here after A returns.
    while (m_nLoopDepth == 0 && !m_deferred.empty()) {
        std::unique_ptr<CPeerCommand> command = std::move(m_deferred.front());
        m_deferred.pop_front();
        --m_nPendingCommands;
        OnCommand(kExecuteCommandId, command.release());
    }
}

bool CVornaZxCtrl::event(QEvent* event) {
    if (event->type() == kExecuteEvent) {
        --m_nPendingCommands;
        // After OnDestroy the command is not run and is freed together with the event.
        if (!m_bDestroyed)
            DeferOrExecute(std::move(static_cast<CExecuteEvent*>(event)->m_pCommand));
        return true;
    }
    if (event->type() == kDrainEvent) {
        DrainDeferred();
        return true;
    }
    return QWidget::event(event);
}

// Outside nested loops the object is gone when this returns, so the caller must not touch it
// again. Inside them it only asks the loops to end, and RunNestedLoop schedules the deletion once
// the outermost has returned.
void CVornaZxCtrl::Destroy() {
    if (m_nLoopDepth == 0) {
        delete this;
        return;
    }
    m_bDestroyPending = true;
    for (QEventLoop* loop : m_loops)
        loop->quit();
}

void CVornaZxCtrl::RunNestedLoop(QEventLoop& loop, bool userInput) {
    ++m_nLoopDepth;
    m_loops.push_back(&loop);
    // Once destruction is pending no new loop starts, so the unwinding is not held up; the
    // bookkeeping around it still balances.
    if (!m_bDestroyPending)
        loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Loops end in the reverse of their starting order, so the last entry is this one.
    m_loops.pop_back();
    if (--m_nLoopDepth > 0)
        return;
    if (m_bDestroyPending) {
        deleteLater();
        return;
    }
    // Posted instead of drained here, because the operation that ran the loop is still on the
    // stack. The flag keeps a second drain event from being queued.
    if (!m_deferred.empty() && !m_bDrainPosted) {
        m_bDrainPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kDrainEvent));
    }
}

BOOL CVornaZxCtrl::WaitForFrame() {
    if (GetActiveFrame())
        return TRUE;
    // The control can be deleted while the loop runs, so this is checked before any member is
    // used.
    QPointer<CVornaZxCtrl> alive(this);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!alive || GetActiveFrame())
            loop.quit();
    });
    poll.start(10);
    // Tied to the loop object, so the timeout lapses if the wait ends sooner.
    QTimer::singleShot(kFrameWaitMilliseconds, &loop, &QEventLoop::quit);
    RunNestedLoop(loop);
    if (!alive)
        return FALSE;
    if (!GetActiveFrame()) {
        qWarning("VornaZx: the control has no page after %d ms; the operating right is unchanged",
                 kFrameWaitMilliseconds);
        return FALSE;
    }
    return TRUE;
}

QWidget* CVornaZxCtrl::GetDialogParent() {
    if (m_bFullScreen && m_pContainerFrame)
        return m_pContainerFrame;
    return this;
}

void CVornaZxCtrl::ShowMessage(const CString& text, const CString& caption) {
    // A handler set here replaces the dialog and gets the text without the caption.
    if (m_fnMessageBox) {
        m_fnMessageBox(text);
        return;
    }
    QMessageBox::warning(GetDialogParent(),
                         (caption.IsEmpty() ? GetProductNameText() : caption).ToQString(),
                         text.ToQString());
}

BOOL CVornaZxCtrl::AskYesNo(const CString& text) {
    if (m_fnQuestion)
        return m_fnQuestion(text);
    const auto answer = QMessageBox::question(GetDialogParent(), GetProductNameText().ToQString(),
                                              text.ToQString(), QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? TRUE : FALSE;
}

CVornaZxCtrl::Choice CVornaZxCtrl::AskYesNoCancel(const CString& text) {
    if (m_fnChoice)
        return m_fnChoice(text);
    const auto answer = QMessageBox::question(
        GetDialogParent(), GetProductNameText().ToQString(), text.ToQString(),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return Choice::yes;
    // Anything but Yes or No counts as cancel, including closing the box.
    return answer == QMessageBox::No ? Choice::no : Choice::cancel;
}

BOOL CVornaZxCtrl::RunOpenFileDialog(const OpenFileRequest& request, CString* path) {
    if (m_fnOpenFile)
        return m_fnOpenFile(request, path);
    QStringList filters;
    // Qt wants the patterns in brackets and separated by spaces: the label "Pictures" with
    // "*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)".
    for (const auto& [label, patterns] : request.filters)
        filters << label.ToQString() + QStringLiteral(" (") +
                       patterns.ToQString().replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    QFileDialog dialog(GetDialogParent(), request.title.ToQString());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // On cancel, path keeps the value it had.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return FALSE;
    *path = CString::FromQString(dialog.selectedFiles().first());
    return TRUE;
}

CSize CVornaZxCtrl::GetScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? CSize(screen->size().width(), screen->size().height()) : CSize();
}

CString CVornaZxCtrl::GetVersion() const {
    return GetVersionString();
}

void CVornaZxCtrl::PostAccel(UINT id) {
    CIkoMain* frame = GetActiveFrame();
    // Nothing happens unless the control is enabled and has a frame. The id goes through the
    // frame's PostCommand, not straight to OnCmdMsg as in RouteToFrame.
    if (GetEnableMode() && frame)
        frame->PostCommand(id);
}
