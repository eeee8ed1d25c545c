// Feeds arbitrary bytes to every received command: the first two bytes are the type code (as in
// a message, where the code is the archive's first field) and the rest is the command's archive.
// The factory builds the command and lets it load; a command that loads must store what it
// loaded, and loading that stored form again must give the same bytes. A loaded command then
// travels the receiving path of a control that shows a board page and does not hold the
// operating right (message text, decode, posted execution), so its Execute meets a real page.
#include "FuzzControl.h"
#include "FuzzSupport.h"

#include "control/VornaZxCtrl.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"

#include <QCoreApplication>

#include <memory>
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

// One control for every input, brought back to how it was created after each command (see
// vzxfuzz::FuzzControl), so every command meets the same control whatever came before it.
vzxfuzz::FuzzControl g_receiver(false);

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
    CVornaZxCtrl& ctrl = g_receiver.Get();
    ctrl.PutMessage(EncodeCommandText(*command, 100));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Whatever the command made the control send (a handshake's answer) is taken away.
    while (ctrl.HasNextMessage())
        ctrl.GetNextMessage();
    g_receiver.Reset();
    return 0;
}
