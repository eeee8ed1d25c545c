#include "protocol/CommandQueue.h"

#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdNull.h"
#include "protocol/CommandTypes.h"

#include <algorithm>

namespace {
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
    if (newest->GetType() != cmdTypeText)
        return FALSE;
    return newest->AppendTypedText(text);
}

void CCommandQueue::PurgeBefore(int number) {
    std::erase_if(m_arrCommands, [number](const auto& cmd) { return cmd->GetSequence() < number; });
}

void CCommandQueue::RemoveAll() {
    m_arrCommands.clear();
}

std::unique_ptr<CPeerCommand> CCommandQueue::CreateCommand(WORD type) {
    switch (type) {
    case cmdNull:
        return std::make_unique<CCmdNull>();
    case cmdHandshake:
        return std::make_unique<CCmdHandshake>();
    case cmdFullScreenOn:
        return std::make_unique<CCmdFullScreenOn>();
    case cmdFullScreenOff:
        return std::make_unique<CCmdFullScreenOff>();
    default:
        return nullptr;
    }
}
