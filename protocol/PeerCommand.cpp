/*
 * Gives commands their common header, their clock and a copy of the message, with do-nothing
 * defaults for what a subclass does not override.
 */
#include "protocol/PeerCommand.h"

#include "platform/Archive.h"

#include <chrono>
#include <cstring>

CPeerCommand::CPeerCommand() : m_dwTick(CurrentTick()) {}

CPeerCommand::~CPeerCommand() = default;

DWORD CPeerCommand::CurrentTick() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void CPeerCommand::Load(CArchive& ar, CVornaZxCtrl*) {
    // Replaces the tick taken by the constructor with the sender's.
    ar >> m_dwTick;
    DWORD reserved = 0;
    for (int i = 0; i < 4; ++i)
        ar >> reserved;
}

void CPeerCommand::Store(CArchive& ar) {
    // Two bytes of type, four of tick and four times four of zeros make the 22 header bytes.
    ar << m_nType << m_dwTick;
    for (int i = 0; i < 4; ++i)
        ar << DWORD(0);
}

int CPeerCommand::Execute(CVornaZxCtrl*) {
    return 0;
}

BOOL CPeerCommand::AppendTypedText(const CString&) {
    return FALSE;
}

void CPeerCommand::LoadPayload(CArchive& ar) {
    FreePayload();
    auto* file = dynamic_cast<CMemFile*>(ar.GetFile());
    if (!file)
        return;
    // Copies from the start of the memory file, wherever the archive is reading.
    const auto size = static_cast<size_t>(file->GetLength());
    // Allocates at least one byte, so an empty message still gives a non-null payload.
    m_pPayload = std::make_unique<BYTE[]>(size ? size : 1);
    if (size)
        std::memcpy(m_pPayload.get(), file->GetBuffer(), size);
    m_nPayloadSize = static_cast<int>(size);
}

void CPeerCommand::FreePayload() {
    m_pPayload.reset();
    m_nPayloadSize = 0;
}
