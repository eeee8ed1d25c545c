// Feeds a series of received commands to two controls that show a board page: one without the
// operating right (the follower, which replays them) and one with it (the holder, which must
// refuse them). The input is a list of records: one byte saying how the command travels (even:
// a message; odd: a package, with the byte's upper bits choosing the chunk size), a 16-bit
// length and that many bytes of the archived command (its type code first, as in a message).
// Each record reaches both sides and runs before the next. Afterwards:
// - the holder's page and page list are as they were, and it is not left receiving;
// - every page of the follower stores, and loading that stored form gives it back;
// the work of one input stays bounded by libFuzzer's -timeout.
#include "FuzzControl.h"
#include "FuzzSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "protocol/Base64.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTrailerBytes = 16;
// More records than this add nothing a shorter series does not reach; the rest is ignored.
constexpr int kMaxRecords = 64;

std::vector<BYTE> StorePage(CWordPageSet& page) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        page.Store(ar, 2);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Both controls last across inputs and are brought back to how they were created after each
// one (see vzxfuzz::FuzzControl).
vzxfuzz::FuzzControl g_follower(false);
vzxfuzz::FuzzControl g_holder(true);

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_command_sequence: %s\n", what);
    std::abort();
}

// Loads the stored form into the page; FALSE when it is refused.
bool Reload(CWordPageSet& page, const std::vector<BYTE>& stored) {
    try {
        CMemFile file(stored.data(), stored.size());
        CArchive ar(&file, CArchive::load);
        page.Load(ar, 2);
    } catch (const CException&) {
        return false;
    }
    return true;
}

// Every board page of the follower loads its own stored form back. A load gives the caret to
// the page text when nothing held it, so the first round trip may change that flag; from then
// on storing and loading must give the same bytes.
void CheckPagesReload(CVornaZxCtrl& ctrl) {
    CFrameList* frames = ctrl.GetFrameList();
    for (int i = 0; frames && i < frames->GetCount(); ++i) {
        auto* board = dynamic_cast<CWordDoc*>(frames->GetAt(i)->GetDocument());
        CWordPageSet* page = board ? board->GetWordPageSet() : nullptr;
        if (!page)
            continue;
        if (!Reload(*page, StorePage(*page)))
            Fail("a follower page does not load its own stored form");
        const std::vector<BYTE> stored = StorePage(*page);
        if (!Reload(*page, stored))
            Fail("a reloaded follower page does not load its own stored form");
        if (StorePage(*page) != stored)
            Fail("a reloaded follower page stores differently after loading its stored form");
    }
}

CString MessageText(const uint8_t* bytes, size_t size) {
    std::vector<BYTE> archived(bytes, bytes + size);
    archived.insert(archived.end(), kTrailerBytes, 0);
    const std::string base64 = CBase64().Encode(archived.data(), archived.size());
    return CString(u"IKOZXCMD00000000") + CString(base64.c_str());
}

void Deliver(CVornaZxCtrl& ctrl, const CString& message, int how) {
    if (how % 2 == 0) {
        ctrl.PutMessage(message);
        return;
    }
    const int chunk = 16 + (how >> 1) * 64;
    ctrl.PutPackageLength(PackageLengthText(message.GetLength()));
    for (int offset = 0; offset < message.GetLength(); offset += chunk) {
        const int count = std::min(chunk, message.GetLength() - offset);
        ctrl.PutPackage(PackageChunkText(offset, message.GetString() + offset, count));
    }
}

void Settle(CVornaZxCtrl& follower, CVornaZxCtrl& holder) {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // What the follower made its control send (a handshake's answer) is taken away.
    for (CVornaZxCtrl* ctrl : {&follower, &holder}) {
        while (ctrl->HasNextMessage())
            ctrl->GetNextMessage();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    CVornaZxCtrl& follower = g_follower.Get();
    CVornaZxCtrl& holder = g_holder.Get();
    size_t at = 0;
    for (int records = 0; records < kMaxRecords && at + 3 <= size; ++records) {
        const int how = data[at];
        const size_t length = std::min<size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const bool webPage = length >= 2 && (data[at + 3] | data[at + 4] << 8) == cmdOpenWebPage;
        const CString message = MessageText(data + at + 3, length);
        at += 3 + length;
        // A web page would start the browser engine and load a page from the network.
        if (webPage)
            continue;
        Deliver(follower, message, how);
        Deliver(holder, message, how);
        Settle(follower, holder);
    }
    CWordDoc* holderBoard = vzxfuzz::OnlyBoard(holder);
    if (!holderBoard || vzxfuzz::StoreBoard(*holderBoard) != g_holder.EmptyPage())
        Fail("the holder's pages changed");
    if (holder.IsPackageBusy() || holder.GetPendingCommandCount() != 0)
        Fail("the holder is left receiving");
    CheckPagesReload(follower);
    g_follower.Reset();
    g_holder.Reset();
    return 0;
}
