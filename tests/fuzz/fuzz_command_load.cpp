// Feeds arbitrary bytes to every received command: the first two bytes are the type code (as in
// a message, where the code is the archive's first field) and the rest is the command's archive.
// The factory builds the command and lets it load; a command that loads must store what it
// loaded, and loading that stored form again must give the same bytes. A loaded command then
// travels the receiving path of a control that shows a board page and does not hold the
// operating right (message text, decode, posted execution), so its Execute meets a real page.
#include "FuzzSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<CPeerCommand> LoadCommand(const uint8_t* data, size_t size) {
    if (size < 2)
        return nullptr;
    std::unique_ptr<CPeerCommand> command =
        CCommandQueue::CreateCommand(static_cast<WORD>(data[0] | data[1] << 8));
    if (!command)
        return nullptr;
    try {
        CMemFile file(data + 2, size - 2);
        CArchive ar(&file, CArchive::load);
        command->Load(ar, nullptr);
    } catch (const CException&) {
        return nullptr;
    }
    return command;
}

std::vector<uint8_t> StoreCommand(CPeerCommand& command) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        command.Store(ar);
        ar.Close();
    }
    const BYTE* bytes = file.GetBuffer();
    return std::vector<uint8_t>(bytes, bytes + file.GetLength());
}

// The board of a control that shows one board page, or null.
CWordDoc* OnlyBoard(CVornaZxCtrl& ctrl) {
    CFrameList* frames = ctrl.GetFrameList();
    if (!frames || frames->GetCount() != 1)
        return nullptr;
    auto* board = dynamic_cast<CWordDoc*>(frames->GetAt(0)->GetDocument());
    return board && board->GetWordPageSet() ? board : nullptr;
}

struct PageSnapshot {
    int setup[8] = {};
    std::vector<BYTE> page;
};

PageSnapshot TakeSnapshot(CWordDoc* doc) {
    PageSnapshot snapshot{{doc->m_nPageWidth, doc->m_nPageHeight, doc->m_nLeftMargin,
                           doc->m_nTopMargin, doc->m_nRightMargin, doc->m_nBottomMargin,
                           doc->m_nColumnCount, doc->m_nColumnSpacing},
                          {}};
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc->GetWordPageSet()->Store(ar, 2);
        ar.Close();
    }
    snapshot.page.assign(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    return snapshot;
}

void RestoreSnapshot(CWordDoc* doc, const PageSnapshot& snapshot) {
    int* const fields[] = {&doc->m_nPageWidth,   &doc->m_nPageHeight,   &doc->m_nLeftMargin,
                           &doc->m_nTopMargin,   &doc->m_nRightMargin,  &doc->m_nBottomMargin,
                           &doc->m_nColumnCount, &doc->m_nColumnSpacing};
    for (int i = 0; i < 8; ++i)
        *fields[i] = snapshot.setup[i];
    CMemFile file(snapshot.page.data(), snapshot.page.size());
    CArchive ar(&file, CArchive::load);
    doc->GetWordPageSet()->Load(ar, 2);
    doc->GetWordPageSet()->ClearUndo();
}

// One control for every input: creating its frame and page costs far more than a command.
// After a command ran, its page goes back to the empty page it began with; a command that
// changed the control beyond its page (pages added, full screen, the right, a reception) gets
// a fresh control, so every command meets the same control whatever came before it. The last
// control goes with the replay's teardown (see vzxfuzz::AtTeardown).
CVornaZxCtrl* g_receiver = nullptr;
PageSnapshot g_emptyPage;

void MakeReceiver() {
    delete g_receiver;
    g_receiver = new CVornaZxCtrl;
    if (g_receiver->OnCreate() != 0)
        std::abort();
    // Message boxes and questions would wait for a click.
    g_receiver->SetMessageBoxHandler([](const CString&) {});
    g_receiver->SetQuestionHandler([](const CString&) { return FALSE; });
    g_receiver->SetChoiceHandler([](const CString&) { return CVornaZxCtrl::Choice::cancel; });
    CWordDoc* board = OnlyBoard(*g_receiver);
    if (!board)
        std::abort();
    g_emptyPage = TakeSnapshot(board);
    static const bool registered = [] {
        vzxfuzz::AtTeardown([] { delete std::exchange(g_receiver, nullptr); });
        return true;
    }();
    static_cast<void>(registered);
}

CVornaZxCtrl& Receiver() {
    if (!g_receiver)
        MakeReceiver();
    return *g_receiver;
}

void ResetReceiver() {
    CVornaZxCtrl& ctrl = *g_receiver;
    CWordDoc* board = OnlyBoard(ctrl);
    if (!board || ctrl.IsFullScreen() || ctrl.GetEnableMode() || ctrl.IsPackageBusy() ||
        ctrl.GetPendingCommandCount() != 0) {
        MakeReceiver();
        return;
    }
    RestoreSnapshot(board, g_emptyPage);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    std::unique_ptr<CPeerCommand> command = LoadCommand(data, size);
    if (!command)
        return 0;
    const std::vector<uint8_t> stored = StoreCommand(*command);
    std::unique_ptr<CPeerCommand> again = LoadCommand(stored.data(), stored.size());
    if (!again || StoreCommand(*again) != stored)
        std::abort();
    // A web page would start the browser engine and load a page from the network: the
    // address check runs before that, and the twin tests and the web-page tests cover it.
    if (command->GetType() == cmdOpenWebPage)
        return 0;
    CVornaZxCtrl& ctrl = Receiver();
    ctrl.PutMessage(EncodeCommandText(*command, 100));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Whatever the command made the control send (a handshake's answer) is taken away.
    while (ctrl.HasNextMessage())
        ctrl.GetNextMessage();
    ResetReceiver();
    return 0;
}
