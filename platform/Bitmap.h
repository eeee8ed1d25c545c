// CBitmap: a device-dependent bitmap over a QImage. Colour bitmaps are 32 bits per pixel (the
// screen's format); monochrome bitmaps (1 plane, 1 bit) hold only black and white pixels and
// convert colours as GDI does when they take part in a blit. A bitmap is selected into at most
// one memory device context at a time.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/GdiObject.h"

#include <QImage>

class CDC;

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    ~CBitmap() override;

    Kind GetKind() const override { return Kind::Bitmap; }

    // A bitmap in the format of the surface of dc: monochrome when dc is a memory context that
    // holds a monochrome bitmap (a fresh memory context does), colour otherwise. A zero or
    // negative size gives a 1 by 1 monochrome bitmap.
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // bitsPerPixel 1 makes a monochrome bitmap, anything else a colour one. bits, when given,
    // holds rows padded to 16 bits (1 bit per pixel, 1 = white) or 32-bit BGRX pixels; without
    // it every pixel starts black.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    // Takes a copy of a Qt image as a colour bitmap.
    BOOL CreateFromImage(const QImage& image);

    int GetBitmap(BITMAP* bitmap) const;
    // Fills a BITMAP (size >= sizeof(BITMAP)) or a DIBSECTION (size >= sizeof(DIBSECTION));
    // these bitmaps are never DIB sections, so the DIB header stays zero. Returns the bytes
    // written, 0 when empty.
    int GetObject(int size, void* out) const;
    // Rows in the GetBitmap layout (bmWidthBytes each, top row first).
    DWORD GetBitmapBits(DWORD count, void* bits) const;
    DWORD SetBitmapBits(DWORD count, const void* bits);

    CSize GetSize() const { return {m_image.width(), m_image.height()}; }
    bool IsMonochrome() const { return m_mono; }
    int GetBitsPixel() const { return m_mono ? 1 : 32; }
    LONG GetWidthBytes() const;

    // The pixels (Format_RGB32). Drawing goes through a device context; tests and picture
    // code read and write them directly.
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }

    // The device context that has this bitmap selected, or null.
    CDC* GetSelectedDC() const { return m_selectedDC; }

protected:
    void Clear() override;

private:
    friend class CDC;
    BOOL Make(int width, int height, bool mono);

    QImage m_image;
    bool m_mono = false;
    CDC* m_selectedDC = nullptr;
};
