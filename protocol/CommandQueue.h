// CCommandQueue: the control's outgoing commands. Appended commands are numbered from 100;
// the host fetches them in order, and the queue keeps the last 100 fetched ones besides the
// waiting ones. It also holds the factory that rebuilds a received command from its type.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

#include <memory>
#include <vector>

class CCommandQueue {
public:
    CCommandQueue() = default;
    ~CCommandQueue();
    CCommandQueue(const CCommandQueue&) = delete;
    CCommandQueue& operator=(const CCommandQueue&) = delete;

    // Numbers the command and takes ownership of it.
    void Append(CPeerCommand* command);
    BOOL HasNext() const { return m_nSendCursor < m_nNextNumber; }
    // The next waiting command (still owned by the queue), or null.
    CPeerCommand* GetNext();
    // Merges typed text into the newest command while at least three commands wait and the
    // newest is typed text; FALSE when the caller must queue a new command.
    BOOL AppendText(const CString& text);
    void PurgeBefore(int number);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_arrCommands.size()); }
    CPeerCommand* GetAt(int index) const { return m_arrCommands[index].get(); }
    int GetWaitingCount() const { return m_nNextNumber - m_nSendCursor; }

    // A new default command of the given type, or null for a type this build does not know.
    static std::unique_ptr<CPeerCommand> CreateCommand(WORD type);

private:
    int m_nNextNumber = 100;
    std::vector<std::unique_ptr<CPeerCommand>> m_arrCommands;
    int m_nSendCursor = 100;
    int m_nFetchCounter = 0;
};
