// CTiffDib: a packed device-independent bitmap (header, colour table, bottom-up pixel rows in
// one block) read from the first page of a TIFF file through libtiff.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/Size.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>
#include <cstddef>

class CDC;

class CTiffDib {
public:
    CTiffDib();
    virtual ~CTiffDib();
    CTiffDib(const CTiffDib&) = delete;
    CTiffDib& operator=(const CTiffDib&) = delete;

    // Reads the first page of the file; FALSE (with GetError() telling why) on any failure.
    BOOL Load(LPCTSTR path);
    // The same from bytes in memory.
    BOOL LoadFromMemory(const BYTE* data, size_t size);
    BOOL Draw(CDC* dc, int x, int y, int cx, int cy);
    CSize GetSize() const { return CSize(m_width, m_height); }

    // Makes an empty bitmap of 1, 4, 8 or 24 bits per pixel (the depth is rounded up to one
    // of these); returns the pixel rows, or null when the size is refused or memory is short.
    BYTE* Create(int width, int height, int bitsPerPixel);
    void SetXDpi(int dpi);
    void SetYDpi(int dpi);
    void SetPalette(const RGBQUAD* entries, int count);
    RGBQUAD* GetPalette() const;
    int GetPaletteSize() const;
    BYTE* GetBits() const { return m_bits; }
    size_t GetDibSize() const;
    const BITMAPINFOHEADER& GetHeader() const { return m_header; }
    int GetBytesPerRow() const { return m_bytesPerRow; }
    const CString& GetError() const { return m_error; }

    // The bitmap as an upright RGB32 image (null when empty).
    QImage ToImage() const;

private:
    void Free();

    int m_width = 0;
    int m_height = 0;
    BYTE* m_block = nullptr;
    BITMAPINFOHEADER m_header;
    int m_bytesPerRow = 0;
    BYTE* m_bits = nullptr;
    CString m_error;
};
