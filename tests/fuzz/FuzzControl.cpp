/*
 * Keeps one control alive across fuzz inputs and rewinds it between them instead of building a new
 * one each time. Make creates the control and takes snapshots of its page, drawing attributes and
 * page attributes; Reset writes those snapshots back, or calls Make again when IsAsCreated finds a
 * change they can't undo. Stored and loaded forms go through in-memory archives, and each Store
 * must mirror its Load in field order and schema number 2.
 */
#include "FuzzControl.h"

#include "FuzzSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <array>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace vzxfuzz {

namespace {

// The page setup fields, in the order they are stored ahead of the page.
std::array<int*, 8> SetupFields(CWordDoc& board) {
    // Pointers into the board let one list serve both loading and storing, so the two can't drift
    // apart in order.
    return {&board.m_nPageWidth,   &board.m_nPageHeight,   &board.m_nLeftMargin,
            &board.m_nTopMargin,   &board.m_nRightMargin,  &board.m_nBottomMargin,
            &board.m_nColumnCount, &board.m_nColumnSpacing};
}

void LoadBoard(CWordDoc& board, const std::vector<BYTE>& stored) {
    CMemFile file(stored.data(), stored.size());
    CArchive ar(&file, CArchive::load);
    for (int* field : SetupFields(board))
        ar >> *field;
    board.GetWordPageSet()->Load(ar, 2);
    // Undo steps left by earlier edits would otherwise survive into the next input.
    board.GetWordPageSet()->ClearUndo();
}

std::vector<BYTE> StoreAttributes(const CPageAttributes& attributes) {
    CMemFile file;
    {
        // The inner scope closes and destroys the archive before the buffer is read, so nothing is
        // still waiting to be written.
        CArchive ar(&file, CArchive::store);
        attributes.Store(ar, 2);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

void LoadAttributes(CPageAttributes& attributes, const std::vector<BYTE>& stored) {
    CMemFile file(stored.data(), stored.size());
    CArchive ar(&file, CArchive::load);
    attributes.Load(ar, 2);
}

// Returns references, so the same call reads a snapshot when copied into a tuple of values and
// restores the frame when assigned to. The order must match m_drawing.
auto Drawing(CIkoMain& frame) {
    return std::tie(frame.m_nLastUnderline, frame.m_crCharColor, frame.m_nLineStyle,
                    frame.m_crLineColor, frame.m_nFillStyle, frame.m_crFillColor);
}

auto Unstored(CPageAttributes& page) {
    return std::tie(page.m_strLatinFace, page.m_strEastAsianFace, page.m_bMouseDown,
                    page.m_nHitCode, page.m_ptLast, page.m_szNewSize, page.m_nGridLine);
}

} // namespace

// Null also covers a missing frame list, more or fewer than one frame, another kind of document
// and a board without a page set.
CWordDoc* OnlyBoard(CVornaZxCtrl& ctrl) {
    CFrameList* frames = ctrl.GetFrameList();
    if (!frames || frames->GetCount() != 1)
        return nullptr;
    auto* board = dynamic_cast<CWordDoc*>(frames->GetAt(0)->GetDocument());
    return board && board->GetWordPageSet() ? board : nullptr;
}

std::vector<BYTE> StoreBoard(CWordDoc& board) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (int* field : SetupFields(board))
            ar << *field;
        board.GetWordPageSet()->Store(ar, 2);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

CVornaZxCtrl& FuzzControl::Get() {
    if (!m_pCtrl)
        Make();
    return *m_pCtrl;
}

// Snapshots are taken last, after the right is set and the startup messages are drained, so they
// describe the state that inputs really meet.
void FuzzControl::Make() {
    delete m_pCtrl;
    m_pCtrl = new CVornaZxCtrl;
    if (m_pCtrl->OnCreate() != 0)
        std::abort();
    // Message boxes and questions would wait for a click.
    m_pCtrl->SetMessageBoxHandler([](const CString&) {});
    m_pCtrl->SetQuestionHandler([](const CString&) { return FALSE; });
    m_pCtrl->SetChoiceHandler([](const CString&) { return CVornaZxCtrl::Choice::cancel; });
    m_pCtrl->SetEnable(m_bHolder);
    // The holder's handshake is not for anyone here.
    while (m_pCtrl->HasNextMessage())
        m_pCtrl->GetNextMessage();
    CWordDoc* board = OnlyBoard(*m_pCtrl);
    if (!board)
        std::abort();
    m_pFrame = m_pCtrl->GetFrameList()->GetAt(0);
    m_emptyPage = StoreBoard(*board);
    m_drawing = Drawing(*m_pFrame);
    CPageAttributes& page = *board->GetWordPageSet()->GetPageAttributes();
    m_pageAttributes = StoreAttributes(page);
    m_unstored = Unstored(page);
    if (!m_bTeardownRegistered) {
        m_bTeardownRegistered = true;
        // The last control goes while the application is still whole.
        AtTeardown([this] { delete std::exchange(m_pCtrl, nullptr); });
    }
}

bool FuzzControl::IsAsCreated() {
    CVornaZxCtrl& ctrl = *m_pCtrl;
    // m_pFrame turns null when its frame is destroyed, so a new frame at the same address doesn't
    // pass for the old one.
    return OnlyBoard(ctrl) && m_pFrame && ctrl.GetFrameList()->GetAt(0) == m_pFrame &&
           !ctrl.IsFullScreen() && (ctrl.IsEnableMode() != 0) == m_bHolder &&
           (ctrl.GetEnableMode() != 0) == m_bHolder && !ctrl.IsPackageBusy() &&
           ctrl.GetPendingCommandCount() == 0;
}

void FuzzControl::Reset() {
    if (!m_pCtrl)
        return;
    // This check comes first because the code below dereferences the frame and the board without
    // testing them.
    if (!IsAsCreated()) {
        Make();
        return;
    }
    m_pCtrl->EndRemoteStroke();
    if (!m_bHolder)
        m_pCtrl->SetPasteTarget(nullptr);
    Drawing(*m_pFrame) = m_drawing;
    CWordDoc& board = *OnlyBoard(*m_pCtrl);
    CPageAttributes& page = *board.GetWordPageSet()->GetPageAttributes();
    page.CancelCreate();
    LoadBoard(board, m_emptyPage);
    // What the page keeps beside its stored form: the typing format and faces, the table cell
    // selection, the scale and scroll, the paste offset, and what a press left behind.
    LoadAttributes(page, m_pageAttributes);
    // Comes after LoadAttributes, so anything that load changes in these fields is overwritten
    // too.
    Unstored(page) = m_unstored;
}

} // namespace vzxfuzz
