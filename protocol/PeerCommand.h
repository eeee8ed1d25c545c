// CPeerCommand: the base of every action that the peer repeats. A command writes a 22-byte
// header (type, the sender's tick count, four reserved zero words) before its payload; the
// receiver reads the type first, builds the command through the factory and lets it load
// the rest.
#pragma once

#include "platform/Types.h"

#include <memory>

class CArchive;
class CString;
class CVornaZxCtrl;

class CPeerCommand {
public:
    CPeerCommand();
    virtual ~CPeerCommand();
    CPeerCommand(const CPeerCommand&) = delete;
    CPeerCommand& operator=(const CPeerCommand&) = delete;

    // Reads the header after the type code (tick, four ignored words); subclasses call the
    // base first and then read their payload.
    virtual void Load(CArchive& ar, CVornaZxCtrl* ctrl);
    // Writes the header; subclasses call the base first and then write their payload.
    virtual void Store(CArchive& ar);
    // Applies the command on the receiving side; the base does nothing and returns 0.
    virtual int Execute(CVornaZxCtrl* ctrl);

    // Keeps a copy of the whole message the archive reads (header included) for commands that
    // read it again when they execute.
    void LoadPayload(CArchive& ar);
    // Typed text only: adds text to the command's string while it waits in the queue. The
    // base keeps nothing and answers FALSE.
    virtual BOOL AppendTypedText(const CString& text);
    void FreePayload();
    const BYTE* GetPayload() const { return m_pPayload.get(); }
    int GetPayloadSize() const { return m_nPayloadSize; }

    WORD GetType() const { return m_nType; }
    int GetSequence() const { return m_nSequence; }
    void SetSequence(int number) { m_nSequence = number; }
    DWORD GetTick() const { return m_dwTick; }

    // Milliseconds since an arbitrary start, wrapping at 32 bits, like the tick count the
    // header carries.
    static DWORD CurrentTick();

protected:
    std::unique_ptr<BYTE[]> m_pPayload;
    int m_nPayloadSize = 0;
    WORD m_nType = 0;
    int m_nSequence = 0;
    DWORD m_dwTick = 0;
};
