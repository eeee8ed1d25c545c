#include "protocol/CommandQueue.h"

#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdNull.h"

#include <algorithm>

namespace {
// Type code of the typed-text command, into which waiting text is merged.
constexpr WORD kTypeText = 0x101;
constexpr int kKeptFetched = 100;
} // namespace

CCommandQueue::~CCommandQueue() {
    RemoveAll();
}

void CCommandQueue::Append(CPeerCommand* command) {
    command->SetSequence(m_nNextNumber++);
    m_arrCommands.emplace_back(command);
}

CPeerCommand* CCommandQueue::GetNext() {
    ++m_nFetchCounter;
    const auto found =
        std::find_if(m_arrCommands.begin(), m_arrCommands.end(),
                     [this](const auto& cmd) { return cmd->GetSequence() == m_nSendCursor; });
    if (found == m_arrCommands.end())
        return nullptr;
    CPeerCommand* command = found->get();
    const int number = m_nSendCursor++;
    if (m_nFetchCounter >= kKeptFetched) {
        PurgeBefore(number - (kKeptFetched - 1));
        m_nFetchCounter = 0;
    }
    return command;
}

BOOL CCommandQueue::AppendText(const CString& text) {
    if (m_nSendCursor + 2 >= m_nNextNumber || m_arrCommands.empty())
        return FALSE;
    CPeerCommand* newest = m_arrCommands.back().get();
    if (newest->GetType() != kTypeText)
        return FALSE;
    return newest->AppendTypedText(text);
}

void CCommandQueue::PurgeBefore(int number) {
    std::erase_if(m_arrCommands, [number](const auto& cmd) { return cmd->GetSequence() < number; });
}

void CCommandQueue::RemoveAll() {
    m_arrCommands.clear();
}

CPeerCommand* CCommandQueue::CreateCommand(WORD type) {
    switch (type) {
    case 0x000:
        return new CCmdNull;
    case 0x701:
        return new CCmdHandshake;
    case 0x710:
        return new CCmdFullScreenOn;
    case 0x711:
        return new CCmdFullScreenOff;
    default:
        return nullptr;
    }
}
