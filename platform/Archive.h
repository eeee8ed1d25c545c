// CArchive: the binary serialisation of every stored, clipboard and wire form. The byte layout
// is fixed: little-endian scalars, and counted strings in the wide form (0xFF, 0xFFFE, then
// the length as 1, 3 or 7 bytes, then UTF-16LE units); the narrow form (length, then code page
// 936 bytes) is accepted when loading. Loading past the end raises
// CArchiveException::endOfFile and never reads beyond the data.
//
// Over a memory file (exactly CMemFile, the form of every message, clipboard and snapshot)
// scalars are copied straight from and into the file's bytes, which are then the archive's
// buffer: no call per value, and the file's position and length stay current after every
// value, so the file may be used directly at any time. Other files are called per value.
#pragma once

#include "platform/Exception.h"
#include "platform/File.h"
#include "platform/MemFile.h"
#include "platform/String.h"

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }
    void Close();
    void Flush();

    // Raw bytes. Read returns how many bytes it could read (fewer at the end of the data).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count) {
        if (!m_storeTo || !m_storeTo->WriteInPlace(buffer, count))
            WriteToFile(buffer, count);
    }
    // Reads exactly count bytes or raises endOfFile.
    void ReadExact(void* buffer, UINT count);
    // Writes UTF-16LE text without a length or terminator.
    void WriteString(const CString& text);
    // Bytes left to read; loaders check announced counts against it before allocating.
    ULONGLONG RemainingBytes() const;

    CArchive& operator<<(BYTE v) { return WriteScalar(v); }
    CArchive& operator<<(char v) { return WriteScalar(v); }
    CArchive& operator<<(WORD v) { return WriteScalar(v); }
    CArchive& operator<<(short v) { return WriteScalar(v); }
    CArchive& operator<<(int v) { return WriteScalar(v); }
    CArchive& operator<<(DWORD v) { return WriteScalar(v); }
    CArchive& operator<<(LONGLONG v) { return WriteScalar(v); }
    CArchive& operator<<(ULONGLONG v) { return WriteScalar(v); }
    CArchive& operator<<(float v) { return WriteScalar(v); }
    CArchive& operator<<(double v) { return WriteScalar(v); }
    CArchive& operator<<(const CString& v) { return WriteRecord(v); }
    // The scalars in order, the same bytes as a run of << gives, in one write: for records
    // stored many times over, such as the cells of a table.
    template <typename... T>
    CArchive& WritePacked(T... values) {
        static_assert((IsStoredScalar<T> && ...), "only the types that << writes as scalars");
        BYTE bytes[(sizeof(T) + ...)];
        size_t at = 0;
        ((std::memcpy(bytes + at, &values, sizeof values), at += sizeof values), ...);
        Write(bytes, sizeof bytes);
        return *this;
    }

    // Scalars and counted strings in order, the same bytes as a run of << gives: over a memory
    // file in one claim of its bytes, so that a record of a string and its fields (an element
    // of rich text, an item) costs one write rather than one per field.
    template <typename... T>
    CArchive& WriteRecord(const T&... values) {
        static_assert((IsStoredField<T> && ...), "only scalars that << writes and strings");
        BYTE* out = m_storeTo ? m_storeTo->ClaimInPlace((StoredSize(values) + ...)) : nullptr;
        if (!out) {
            (WriteField(values), ...);
            return *this;
        }
        ((out = PutField(out, values)), ...);
        return *this;
    }
    // The fields of a tuple as one record: a class's StoredFields, or several of them joined
    // with std::tuple_cat into a larger record.
    template <typename... T>
    CArchive& WriteTuple(const std::tuple<T...>& fields) {
        return std::apply([this](const auto&... v) -> CArchive& { return WriteRecord(v...); },
                          fields);
    }

    CArchive& operator>>(BYTE& v) { return ReadScalar(v); }
    CArchive& operator>>(char& v) { return ReadScalar(v); }
    CArchive& operator>>(WORD& v) { return ReadScalar(v); }
    CArchive& operator>>(short& v) { return ReadScalar(v); }
    CArchive& operator>>(int& v) { return ReadScalar(v); }
    CArchive& operator>>(DWORD& v) { return ReadScalar(v); }
    CArchive& operator>>(LONGLONG& v) { return ReadScalar(v); }
    CArchive& operator>>(ULONGLONG& v) { return ReadScalar(v); }
    CArchive& operator>>(float& v) { return ReadScalar(v); }
    CArchive& operator>>(double& v) { return ReadScalar(v); }
    CArchive& operator>>(CString& v);
    // Reads a string of at most maxLength characters; a longer one raises badIndex before
    // anything is allocated.
    void ReadString(CString& v, UINT maxLength);

private:
    template <typename T>
    static constexpr bool IsStoredScalar =
        std::is_same_v<T, BYTE> || std::is_same_v<T, char> || std::is_same_v<T, WORD> ||
        std::is_same_v<T, short> || std::is_same_v<T, int> || std::is_same_v<T, DWORD> ||
        std::is_same_v<T, LONGLONG> || std::is_same_v<T, ULONGLONG> || std::is_same_v<T, float> ||
        std::is_same_v<T, double>;
    template <typename T>
    static constexpr bool IsStoredField = IsStoredScalar<T> || std::is_same_v<T, CString>;
    template <typename T>
    CArchive& WriteScalar(T v) {
        Write(&v, sizeof v);
        return *this;
    }
    template <typename T>
    CArchive& ReadScalar(T& v) {
        if (m_loadFrom && m_loadFrom->ReadInPlace(&v, sizeof v))
            return *this;
        // Read through a temporary, so that the caller's variable never has its address taken
        // and can stay in a register on the fast path.
        T read;
        ReadExact(&read, sizeof read);
        v = read;
        return *this;
    }
    template <typename T>
    static constexpr size_t StoredSize(const T&) {
        return sizeof(T);
    }
    static size_t StoredSize(const CString& text) {
        const auto length = static_cast<size_t>(text.GetLength());
        return (length < 0xFF ? 4 : length < 0xFFFE ? 6 : 10) + length * 2;
    }
    template <typename T>
    static BYTE* PutField(BYTE* out, const T& v) {
        std::memcpy(out, &v, sizeof v);
        return out + sizeof v;
    }
    // The wide marker and the length in the shortest form that holds it (4, 6 or 10 bytes).
    static BYTE* PutStringPrefix(BYTE* out, DWORD length) {
        if (length < 0xFF)
            return PutField(out, DWORD(0x00FFFEFF | length << 24));
        out = PutField(out, DWORD(0xFFFFFEFF));
        if (length < 0xFFFE)
            return PutField(out, WORD(length));
        return PutField(PutField(out, WORD(0xFFFF)), length);
    }
    static BYTE* PutField(BYTE* out, const CString& text) {
        const auto length = static_cast<DWORD>(text.GetLength());
        out = PutStringPrefix(out, length);
        if (length)
            std::memcpy(out, text.GetString(), size_t{length} * 2);
        return out + size_t{length} * 2;
    }
    template <typename T>
    void WriteField(const T& v) {
        WriteScalar(v);
    }
    // The bytes through the file's own write, where the memory file's bytes cannot take them.
    void WriteToFile(const void* buffer, UINT count);
    // A counted string through the file's own writes.
    void WriteField(const CString& text);
    void CheckLoading() const;
    void CheckStoring() const;
    UINT ReadStringLength(bool& wide);

    CFile* m_file;
    bool m_loading;
    // The file, when it is a plain memory file, on the side the archive works in.
    CMemFile* m_loadFrom = nullptr;
    CMemFile* m_storeTo = nullptr;
};
