// The exceptions of the archive and file classes. They are thrown by value and caught by
// reference.
#pragma once

#include "platform/String.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "VornaZx exception"; }
};

// Raised by archives on truncated or damaged data.
class CArchiveException : public CException {
public:
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull
    };

    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    const char* what() const noexcept override;

    Cause m_cause;
};

// Raised by files that cannot be opened, read or written.
class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(Cause cause, const CString& fileName)
        : m_cause(cause), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "file error"; }

    Cause m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(CArchiveException::Cause cause);
[[noreturn]] void AfxThrowFileException(CFileException::Cause cause, const CString& fileName);
