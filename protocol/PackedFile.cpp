/*
 * Packs files and byte blocks into an archive as two sizes followed by gzip bytes, and unpacks
 * them again. Writing compresses into a staging file first, because the packed size has to stand
 * in the archive before the packed bytes; reading copies the packed bytes out to a staging file
 * and inflates them from there. Scope objects hold the open files and the staging names, so
 * leaving by return or by exception closes the one and deletes the other.
 */
#include "protocol/PackedFile.h"

#include "platform/Archive.h"
#include "platform/Guid.h"
#include "platform/TempFolder.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

// unique_ptr calls its deleter only for a non-null pointer, so a failed open needs no check here;
// GzCloser below relies on the same.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(const CString& path, const char* mode) {
    return FilePtr(std::fopen(path.ToUtf8().c_str(), mode));
}

// The result of remove is ignored, so a path that was never created does no harm. StagingFile
// counts on that when compressing stops before its file exists.
void RemoveFile(const CString& path) {
    std::remove(path.ToUtf8().c_str());
}

struct GzCloser {
    void operator()(gzFile_s* f) const { gzclose(f); }
};
using GzPtr = std::unique_ptr<gzFile_s, GzCloser>;

GzPtr OpenGz(const CString& path, const char* mode) {
    return GzPtr(gzopen(path.ToUtf8().c_str(), mode));
}

// Deletes the staging file when the scope ends, also on an exception.
struct StagingFile {
    CString path = NewStagingFileName();
    ~StagingFile() { RemoveFile(path); }
};

// Copies the staging file's bytes into the archive after its length.
void WriteFileBytes(CArchive& ar, const CString& path) {
    // A file that cannot be opened is written as length 0 with no bytes, which keeps the block
    // readable for the other side.
    FilePtr file = OpenFile(path, "rb");
    std::vector<BYTE> bytes;
    if (file) {
        BYTE chunk[kCopyChunk];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ar << static_cast<DWORD>(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Reads the announced sizes and the packed bytes into a new staging file.
DWORD ReadIntoStaging(CArchive& ar, const CString& staging) {
    DWORD unpacked = 0;
    DWORD packed = 0;
    ar >> unpacked >> packed;
    // Both sizes are checked before the staging file is created. A packed size beyond the rest of
    // the archive could never be read in full.
    if (packed > ar.RemainingBytes())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    if (unpacked > kMaxUnpackedBytes)
        AfxThrowArchiveException(CArchiveException::badIndex);
    FilePtr file = OpenFile(staging, "wb");
    if (!file)
        AfxThrowFileException(CFileException::badPath, staging);
    BYTE chunk[kCopyChunk];
    // Copies in pieces of at most 65536 bytes: 150000 packed bytes go as 65536, 65536 and 18928.
    for (DWORD left = packed; left > 0;) {
        const UINT n = static_cast<UINT>(std::min<size_t>(left, sizeof chunk));
        ar.ReadExact(chunk, n);
        if (std::fwrite(chunk, 1, n, file.get()) != n)
            AfxThrowFileException(CFileException::diskFull, staging);
        left -= n;
    }
    // The stream closes on return, which flushes it before the caller opens the same path for
    // reading.
    return unpacked;
}

} // namespace

// Only composes a name and creates nothing. The new GUID in each name keeps blocks packed at the
// same time apart.
CString NewStagingFileName() {
    return PrivateTempFolder() + u"/" + NewGuidText() + u".tmp";
}

int WriteGzipBuffer(const CString& path, const BYTE* data, DWORD length) {
    GzPtr gz = OpenGz(path, "wb");
    if (!gz)
        return 0;
    return gzwrite(gz.get(), data, length);
}

BOOL ReadGzipBuffer(const CString& path, BYTE* buffer, DWORD length) {
    GzPtr gz = OpenGz(path, "rb");
    if (!gz)
        return FALSE;
    // gzread gives fewer bytes at an early end and -1 on an error, so one comparison catches both.
    // A length of 0 skips the read and leaves the test to the extra byte below.
    if (length && gzread(gz.get(), buffer, length) != static_cast<int>(length))
        return FALSE;
    BYTE extra = 0;
    // Only 0 means a proper end: 1 would be a byte too many, -1 a damaged stream.
    return gzread(gz.get(), &extra, 1) == 0 ? TRUE : FALSE;
}

DWORD CompressFileToGzip(const CString& source, const CString& target) {
    FilePtr file = OpenFile(source, "rb");
    if (!file)
        return 0;
    std::vector<BYTE> bytes;
    BYTE chunk[kCopyChunk];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Checked after each chunk, so an oversized source stops the reading early, before the
        // target is created.
        if (bytes.size() > kMaxUnpackedBytes)
            return 0;
    }
    const DWORD length = static_cast<DWORD>(bytes.size());
    // An empty source also gives 0, since gzwrite then reports 0 bytes; readers answer FALSE for
    // such a block.
    return WriteGzipBuffer(target, bytes.data(), length) > 0 ? length : 0;
}

BOOL ExpandGzipToFile(const CString& gzipPath, const CString& target, DWORD length) {
    GzPtr gz = OpenGz(gzipPath, "rb");
    if (!gz)
        return FALSE;
    FilePtr out = OpenFile(target, "wb");
    if (!out)
        return FALSE;
    BYTE chunk[kCopyChunk];
    bool ok = true;
    for (DWORD left = length; left > 0 && ok;) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(left, sizeof chunk));
        ok = gzread(gz.get(), chunk, n) == static_cast<int>(n) &&
             std::fwrite(chunk, 1, n, out.get()) == n;
        left -= n;
    }
    BYTE extra = 0;
    ok = ok && gzread(gz.get(), &extra, 1) == 0;
    // Closes the target before it may be removed, as deleting an open file does not work on every
    // platform.
    out.reset();
    if (!ok)
        RemoveFile(target);
    return ok ? TRUE : FALSE;
}

void WritePackedFile(CArchive& ar, const CString& source) {
    StagingFile staging;
    // Compressing has to finish before WriteFileBytes runs, which reads the staging file it makes.
    ar << CompressFileToGzip(source, staging.path);
    WriteFileBytes(ar, staging.path);
}

void WritePackedBuffer(CArchive& ar, const BYTE* data, DWORD length) {
    StagingFile staging;
    ar << (WriteGzipBuffer(staging.path, data, length) > 0 ? length : DWORD(0));
    WriteFileBytes(ar, staging.path);
}

BOOL ReadPackedFile(CArchive& ar, const CString& target, DWORD* announced, DWORD maxBytes) {
    StagingFile staging;
    // Takes the whole block from the archive even when maxBytes refuses it afterwards, so the
    // archive then stands at the next field.
    const DWORD unpacked = ReadIntoStaging(ar, staging.path);
    if (announced)
        *announced = unpacked;
    return unpacked && unpacked <= maxBytes ? ExpandGzipToFile(staging.path, target, unpacked)
                                            : FALSE;
}

BOOL ReadPackedBuffer(CArchive& ar, std::vector<BYTE>& out, DWORD* announced, DWORD maxBytes) {
    // Declared before the gzip handle, so it is destroyed after it and the file is closed when it
    // is deleted.
    StagingFile staging;
    const DWORD unpacked = ReadIntoStaging(ar, staging.path);
    if (announced)
        *announced = unpacked;
    // From here on a refused or damaged block leaves out empty, as the bytes gather in a separate
    // vector first. An exception raised above leaves out unchanged.
    out.clear();
    if (!unpacked || unpacked > maxBytes)
        return FALSE;
    // Grows with what really inflates, so a false announcement allocates nothing up front.
    GzPtr gz = OpenGz(staging.path, "rb");
    if (!gz)
        return FALSE;
    std::vector<BYTE> bytes;
    BYTE chunk[kCopyChunk];
    for (DWORD left = unpacked; left > 0;) {
        const unsigned n = static_cast<unsigned>(std::min<size_t>(left, sizeof chunk));
        if (gzread(gz.get(), chunk, n) != static_cast<int>(n))
            return FALSE;
        bytes.insert(bytes.end(), chunk, chunk + n);
        left -= n;
    }
    BYTE extra = 0;
    if (gzread(gz.get(), &extra, 1) != 0)
        return FALSE;
    out = std::move(bytes);
    return TRUE;
}
