/*
 * Turns a bitmap into JPEG bytes and prints them as an RTF picture. SetBitmap has to succeed
 * before Write, which puts out whatever bytes are held.
 */
#include "objects/pictures/RtfPicture.h"

#include "objects/pictures/ImageFileWriter.h"

#include <algorithm>

BOOL CRtfPicture::SetBitmap(CBitmap* bitmap) {
    m_bytes.clear();
    return CImageFileWriter::EncodeJpeg(bitmap, &m_bytes);
}

void CRtfPicture::Write(FILE* file, int cx, int cy, int cxTwips, int cyTwips) const {
    std::fprintf(file, "\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\\jpegblip\n", cx, cy, cxTwips,
                 cyTwips);
    WriteHex(file, reinterpret_cast<const BYTE*>(m_bytes.constData()),
             static_cast<size_t>(m_bytes.size()));
}

void CRtfPicture::WriteHex(FILE* file, const BYTE* data, size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    // Room for 200 digits and a line feed; no terminator is needed because fwrite is given the
    // length.
    char line[2 * kBytesPerLine + 1];
    for (size_t start = 0; start < size; start += kBytesPerLine) {
        // 250 bytes give lines of 100, 100 and 50 bytes.
        const size_t n = std::min<size_t>(kBytesPerLine, size - start);
        for (size_t i = 0; i < n; ++i) {
            line[2 * i] = kDigits[data[start + i] >> 4];
            line[2 * i + 1] = kDigits[data[start + i] & 0xF];
        }
        line[2 * n] = '\n';
        std::fwrite(line, 1, 2 * n + 1, file);
    }
}
