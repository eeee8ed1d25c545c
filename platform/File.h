// CFile: a binary file on disk; the base of the memory file. Archives read and write through it.
#pragma once

#include "platform/Exception.h"
#include "platform/String.h"

#include <cstdio>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
        shareDenyNone = 0x0040,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens the file or throws CFileException.
    CFile(const CString& fileName, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Returns FALSE (and fills *error when given) when the file cannot be opened.
    virtual BOOL Open(const CString& fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Reads up to count bytes; returns the number read (0 at the end).
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes or throws CFileException.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    const CString& GetFilePath() const { return m_fileName; }
    bool IsOpen() const { return m_file != nullptr; }

    static void Remove(const CString& fileName);

private:
    std::FILE* m_file = nullptr;
    CString m_fileName;
};
