/*
 * Turns an archive exception's cause into a fixed message, with one text shared by the three
 * format causes, and throws archive and file exceptions by value.
 */
#include "platform/Exception.h"

const char* CArchiveException::what() const noexcept {
    switch (m_cause) {
    case endOfFile:
        return "archive: unexpected end of data";
    case badClass:
    case badIndex:
    case badSchema:
        return "archive: bad format";
    default:
        return "archive error";
    }
}

void AfxThrowArchiveException(CArchiveException::Cause cause) {
    throw CArchiveException(cause);
}

void AfxThrowFileException(CFileException::Cause cause, const CString& fileName) {
    throw CFileException(cause, fileName);
}
