// The packed-file block in which commands carry whole files and large byte blocks: u32
// uncompressed size (0 when compressing failed), u32 packed size, then a gzip file of the
// bytes as zlib's gzip writer makes it. Packing and unpacking go through a staging file in
// the private temporary folder that is deleted again before the call returns.
#pragma once

#include "platform/String.h"

#include <vector>

class CArchive;

// The most a packed block may expand to; a larger announcement is refused, not allocated.
inline constexpr DWORD kMaxUnpackedBytes = 256u * 1024u * 1024u;

// Compresses the whole source file into target; the source length, or 0 on failure.
DWORD CompressFileToGzip(const CString& source, const CString& target);
// Expands exactly length bytes from a gzip file into target (created or truncated). FALSE,
// with no target left behind, when the data are shorter, longer or damaged.
BOOL ExpandGzipToFile(const CString& gzipPath, const CString& target, DWORD length);
// gzwrite's result: the bytes written, 0 on failure.
int WriteGzipBuffer(const CString& path, const BYTE* data, DWORD length);
// TRUE only when the gzip file holds exactly length bytes.
BOOL ReadGzipBuffer(const CString& path, BYTE* buffer, DWORD length);

// A fresh name "<temporary folder>/<guid>.tmp".
CString NewStagingFileName();

void WritePackedFile(CArchive& ar, const CString& source);
void WritePackedBuffer(CArchive& ar, const BYTE* data, DWORD length);
// Reads a packed block and expands it into target; FALSE when it does not expand to the
// announced size, which goes to *announced when asked, or announces more than maxBytes, which
// is then not expanded. Raises the archive exception when the block is cut short or announces
// more than kMaxUnpackedBytes, and the file exception when no staging file can be made.
BOOL ReadPackedFile(CArchive& ar, const CString& target, DWORD* announced = nullptr,
                    DWORD maxBytes = kMaxUnpackedBytes);
BOOL ReadPackedBuffer(CArchive& ar, std::vector<BYTE>& out, DWORD* announced = nullptr,
                      DWORD maxBytes = kMaxUnpackedBytes);
