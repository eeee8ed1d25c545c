/*
 * Moves scalars and counted strings between memory and a file in one direction chosen at
 * construction. Plain memory files take a direct path; when that path is absent or declines, calls
 * fall through to the functions here, which check the direction and raise archive exceptions.
 * String loading decodes the prefix, checks the length against the bytes left, and only then
 * allocates.
 */
#include "platform/Archive.h"

#include "platform/Codepage936.h"

#include <bit>
#include <climits>
#include <cstring>
#include <typeinfo>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "the archive writes scalars in host order, which must be little-endian");

CArchive::CArchive(CFile* file, UINT mode) : m_file(file), m_loading(mode & load) {
    // Only the memory file itself: a class derived from it may read or write differently.
    if (file && typeid(*file) == typeid(CMemFile))
        (m_loading ? m_loadFrom : m_storeTo) = static_cast<CMemFile*>(file);
}

CArchive::~CArchive() = default;

void CArchive::Close() {
    Flush();
}

void CArchive::Flush() {
    if (m_file && !m_loading)
        m_file->Flush();
}

void CArchive::CheckLoading() const {
    if (!m_loading)
        AfxThrowArchiveException(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
    if (m_loading)
        AfxThrowArchiveException(CArchiveException::readOnly);
}

UINT CArchive::Read(void* buffer, UINT count) {
    CheckLoading();
    return m_file ? m_file->Read(buffer, count) : 0;
}

// A short read raises endOfFile, but the buffer may already be partly overwritten, so its contents
// must not be used after the exception.
void CArchive::ReadExact(void* buffer, UINT count) {
    if (m_loadFrom && m_loadFrom->ReadInPlace(buffer, count))
        return;
    if (Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::WriteToFile(const void* buffer, UINT count) {
    // Writing on a loading archive ends up here because m_storeTo is then null, so this check
    // covers the inline writers too.
    CheckStoring();
    if (!m_file)
        AfxThrowArchiveException(CArchiveException::genericException);
    m_file->Write(buffer, count);
}

void CArchive::WriteString(const CString& text) {
    Write(text.GetString(), static_cast<UINT>(text.GetLength()) * 2);
}

ULONGLONG CArchive::RemainingBytes() const {
    if (!m_file)
        return 0;
    const ULONGLONG length = m_file->GetLength();
    const ULONGLONG position = m_file->GetPosition();
    // A position past the end gives 0 instead of wrapping to a huge unsigned count.
    return position < length ? length - position : 0;
}

void CArchive::WriteField(const CString& text) {
    BYTE prefix[10];
    const BYTE* end = PutStringPrefix(prefix, static_cast<DWORD>(text.GetLength()));
    Write(prefix, static_cast<UINT>(end - prefix));
    WriteString(text);
}

// Reads the counted-string prefix; `wide` tells whether the wide marker was present.
UINT CArchive::ReadStringLength(bool& wide) {
    wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    *this >> w;
    // Bytes FF FE FF 05 mean a wide string of 5 units. For 300 units they are FF FE FF FF 2C 01:
    // the second FF byte says that a WORD length follows, here 0x012C.
    if (w == 0xFFFE) {
        wide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFE)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator>>(CString& v) {
    ReadString(v, UINT_MAX);
    return *this;
}

void CArchive::ReadString(CString& v, UINT maxLength) {
    bool wide = false;
    const UINT length = ReadStringLength(wide);
    if (length > maxLength)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Computed in 64 bits, since doubling a length of 0x80000000 in 32 bits would give 0 and pass
    // the check below.
    const ULONGLONG bytes = ULONGLONG(length) * (wide ? 2 : 1);
    if (bytes > RemainingBytes())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    if (wide) {
        std::u16string text(length, u'\0');
        ReadExact(text.data(), static_cast<UINT>(bytes));
        v = CString(std::move(text));
    } else {
        std::vector<char> narrow(length);
        ReadExact(narrow.data(), length);
        v = Cp936ToUtf16(narrow.data(), narrow.size());
    }
}
