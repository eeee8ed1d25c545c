// CDib: one packed device-independent bitmap (header, colour table, pixel rows) with the
// palette of its colour table, drawn at its size, stretched, as a mask (SRCAND) or with a key
// colour left transparent. Bitmap resources are our own packed DIB files compiled in as Qt
// resources under ":/bitmaps/" (named "<name>.bmp" or "<id>.bmp").
#pragma once

#include "platform/DC.h"

#include <QImage>

#include <memory>
#include <vector>

class CDib {
public:
    CDib() = default;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;
    ~CDib();

    BOOL LoadBitmapResource(LPCTSTR name);
    BOOL LoadBitmapResourceId(UINT id);
    // Loads a packed DIB from bitmap file bytes (file header, then the packed DIB). FALSE, and
    // nothing changed, when the bytes are not a readable DIB.
    BOOL LoadFromFileBytes(const QByteArray& bytes);
    // A 24-bit DIB of the bitmap's pixels (rows bottom-up, padded to 4 bytes).
    BOOL CreateFromBitmap(CBitmap* bitmap);
    // The DIB of the bitmap selected in dc.
    BOOL CreateFromDC(CDC* dc);
    void Free();

    int Draw(CDC* dc, int x, int y, int cx, int cy);
    int DrawAt(CDC* dc, int x, int y) { return Draw(dc, x, y, m_width, m_height); }
    int DrawAtOrigin(CDC* dc);
    BOOL DrawMask(CDC* dc, int x, int y, int cx, int cy);
    BOOL DrawTransparent(CDC* dc, int x, int y, int cx, int cy, COLORREF key);
    static BOOL BlitTransparent(CDC* dc, CBitmap* bitmap, int x, int y, CPalette* palette,
                                COLORREF key);
    // The DIB-section record of the bitmap selected in dc; these bitmaps are never DIB
    // sections, so the header size is 0.
    static DIBSECTION GetBitmapInfo(CDC* dc);

    static int DibNumColors(const void* header);
    static int DibPaletteSize(const void* header);
    static const BYTE* GetBits(const void* header);

    bool IsEmpty() const { return m_dib.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const CString& GetName() const { return m_name; }
    CPalette* GetPalette() const { return m_palette.get(); }
    const BITMAPINFO* GetInfo() const;

private:
    BOOL Adopt(std::vector<BYTE> dib);
    // The DIB as an image, converted at its first use after a change.
    const QImage& Image();

    std::vector<BYTE> m_dib;
    std::unique_ptr<CPalette> m_palette;
    QImage m_image;
    int m_width = 0;
    int m_height = 0;
    CString m_name;
};
