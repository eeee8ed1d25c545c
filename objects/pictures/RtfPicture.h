// CRtfPicture: a rendering on its way into RTF as a JPEG picture. Items and text elements
// that RTF cannot express are drawn into a bitmap; this class encodes the bitmap as JPEG in
// memory (so no temporary file is needed) and writes the picture's size line and its bytes
// as hexadecimal picture data.
#pragma once

#include "platform/Types.h"

#include <QByteArray>
#include <cstdio>

class CBitmap;

class CRtfPicture {
public:
    // Bytes per line of hexadecimal picture data.
    static constexpr int kBytesPerLine = 100;

    CRtfPicture() = default;
    virtual ~CRtfPicture() = default;

    // Encodes the bitmap as a JPEG file's bytes; FALSE when it cannot be encoded.
    BOOL SetBitmap(CBitmap* bitmap);
    // "\picw..\pich..\picwgoal..\pichgoal..\jpegblip" and a line feed with the size in
    // pixels and in twips, then the picture data.
    void Write(FILE* file, int cx, int cy, int cxTwips, int cyTwips) const;
    // Each byte as two lower-case hexadecimal digits, a line feed after every 100 bytes and
    // after the last, shorter line.
    static void WriteHex(FILE* file, const BYTE* data, size_t size);

    const QByteArray& GetBytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
