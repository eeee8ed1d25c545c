/*
 * Reads and writes bytes in a memory block through a position that may lie beyond the end of the
 * contents. Writing, seeking and lengthening go through Grow when they pass the capacity, and Grow
 * accepts only a buffer the file owns. Size, capacity and position are separate: capacity may
 * exceed size, and a gap is zeroed once a write or a new length takes it in.
 */
#include "platform/MemFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

// The cast only lets const bytes share the member: m_readOnly makes Write throw accessDenied.
CMemFile::CMemFile(const BYTE* data, size_t size)
    : m_buffer(const_cast<BYTE*>(data)), m_size(size), m_capacity(size), m_growBytes(0),
      m_owned(false), m_readOnly(true) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes) {
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile() {
    Release();
}

void CMemFile::Release() {
    if (m_owned)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_size = m_capacity = m_position = 0;
}

void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes) {
    Release();
    m_buffer = buffer;
    m_size = m_capacity = size;
    m_growBytes = growBytes;
    m_owned = false;
    m_readOnly = false;
}

// Leaves an empty file that owns its next buffer, so a later Write allocates afresh. A growth step
// of 0 is replaced because Grow refuses it.
BYTE* CMemFile::Detach() {
    BYTE* buffer = m_buffer;
    m_buffer = nullptr;
    m_size = m_capacity = m_position = 0;
    m_owned = true;
    m_readOnly = false;
    if (m_growBytes == 0)
        m_growBytes = 1024;
    return buffer;
}

BOOL CMemFile::Open(const CString& fileName, UINT, CFileException* error) {
    if (error)
        *error = CFileException(CFileException::genericException, fileName);
    return FALSE;
}

void CMemFile::Close() {
    Release();
}

UINT CMemFile::Read(void* buffer, UINT count) {
    // Testing the position first keeps the unsigned subtraction below from wrapping after a seek
    // past the end.
    if (count == 0 || m_position >= m_size)
        return 0;
    const size_t n = std::min<size_t>(count, m_size - m_position);
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    if (m_readOnly)
        AfxThrowFileException(CFileException::accessDenied, CString());
    const size_t end = m_position + count;
    // Growing comes before any change to contents or position, so a failure leaves both as they
    // were. With size 10, position 15 and count 4, end is 19 and bytes 10 to 14 become zero.
    if (end > m_capacity)
        Grow(end);
    if (m_position > m_size) // a seek past the end leaves a gap of zero bytes
        std::memset(m_buffer + m_size, 0, m_position - m_size);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    m_size = std::max(m_size, end);
}

// Grows the owned buffer to a multiple of the growth step that holds `needed` bytes.
void CMemFile::Grow(size_t needed) {
    if (!m_owned || m_growBytes == 0)
        AfxThrowFileException(CFileException::diskFull, CString());
    // With a step of 1024 and 3000 bytes needed, the capacity goes from 1024 to 2048 to 4096.
    size_t capacity = std::max(m_capacity, size_t{m_growBytes});
    while (capacity < needed) {
        if (capacity > std::numeric_limits<size_t>::max() / 2)
            AfxThrowFileException(CFileException::diskFull, CString());
        // Double, but never by less than one growth step, so large files do not copy
        // quadratically.
        capacity = std::max(capacity * 2, capacity + m_growBytes);
    }
    // A failed realloc leaves the old block valid, so m_buffer is replaced only after the check.
    auto* grown = static_cast<BYTE*>(std::realloc(m_buffer, capacity));
    if (!grown)
        AfxThrowFileException(CFileException::diskFull, CString());
    m_buffer = grown;
    m_capacity = capacity;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    // Any origin other than begin or current counts from the end.
    const LONGLONG base =
        from == begin ? 0 : (from == current ? LONGLONG(m_position) : LONGLONG(m_size));
    const LONGLONG target = base + offset;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek, CString());
    // Reserves room but leaves m_size alone, so the length changes only when something is written
    // there.
    if (static_cast<size_t>(target) > m_capacity)
        Grow(static_cast<size_t>(target));
    m_position = static_cast<size_t>(target);
    return m_position;
}

void CMemFile::SetLength(ULONGLONG length) {
    if (length > m_capacity)
        Grow(static_cast<size_t>(length));
    if (length > m_size)
        std::memset(m_buffer + m_size, 0, static_cast<size_t>(length) - m_size);
    m_size = static_cast<size_t>(length);
    // Shortening pulls a position beyond the new end back to it.
    m_position = std::min(m_position, m_size);
}
