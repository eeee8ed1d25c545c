// CMemFile: a file in memory. It either owns a buffer that grows in steps of the growth size,
// or is attached to bytes of the caller's (read-only when attached through a const pointer,
// fixed-size when attached with a growth size of 0).
#pragma once

#include "platform/File.h"

#include <cstddef>
#include <cstring>

class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Attaches for reading; the bytes must outlive the file.
    CMemFile(const BYTE* data, size_t size);
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    // Attaches to the caller's buffer; with growBytes 0 it cannot grow past size.
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Gives up the buffer: the caller owns it (free() it when the file allocated it).
    BYTE* Detach();

    BOOL Open(const CString& fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_size; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}

    // The current contents (GetLength() bytes).
    const BYTE* GetBuffer() const { return m_buffer; }

private:
    friend class CArchive;
    // The archive's fast paths: copy count bytes at the position and move past them, when
    // that needs neither growing nor a gap; false (and nothing done) otherwise.
    bool ReadInPlace(void* out, size_t count) {
        // Signed: a position past the end leaves nothing to read.
        if (static_cast<std::ptrdiff_t>(count) >
            static_cast<std::ptrdiff_t>(m_size) - static_cast<std::ptrdiff_t>(m_position))
            return false;
        if (count) // the buffer of an empty file may be null
            std::memcpy(out, m_buffer + m_position, count);
        m_position += count;
        return true;
    }
    bool WriteInPlace(const void* data, size_t count) {
        BYTE* at = ClaimInPlace(count);
        if (!at)
            return false;
        if (count)
            std::memcpy(at, data, count);
        return true;
    }
    // The count bytes at the position, for the caller to fill, moved past; null (and nothing
    // done) when they would need growing or leave a gap.
    BYTE* ClaimInPlace(size_t count) {
        if (m_readOnly || m_position > m_size || count > m_capacity - m_position || !m_buffer)
            return nullptr;
        BYTE* at = m_buffer + m_position;
        m_position += count;
        if (m_position > m_size)
            m_size = m_position;
        return at;
    }

    void Grow(size_t needed);
    void Release();

    BYTE* m_buffer = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    size_t m_position = 0;
    UINT m_growBytes = 1024;
    bool m_owned = true;
    bool m_readOnly = false;
};
