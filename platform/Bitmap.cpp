/*
 * Emulates GDI bitmaps on a QImage that holds 32-bit pixels even for monochrome bitmaps; m_mono
 * only changes how rows are sized and packed. The creation functions succeed once per object until
 * it is released, and the bit functions translate between the image and GDI's row layout. A device
 * context that has the bitmap selected is told before the pixels go away.
 */
#include "platform/Bitmap.h"

#include "platform/DC.h"

#include <cstring>

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
// Larger bitmaps are refused rather than allocated (the pixel limit is 512 MB of pixels).
constexpr int kMaxDimension = 32768;
constexpr long long kMaxPixels = 1LL << 27;

} // namespace

CBitmap::~CBitmap() {
    if (m_selectedDC)
        m_selectedDC->BitmapDestroyed(this);
}

// A zero or negative dimension gives a 1 by 1 monochrome bitmap, as GDI does. The product is taken
// in 64 bits: 32768 by 4096 is exactly the pixel limit and passes, 32768 by 4097 fails.
BOOL CBitmap::Make(int width, int height, bool mono) {
    if (IsCreated())
        return FALSE;
    if (width > kMaxDimension || height > kMaxDimension ||
        static_cast<long long>(width) * height > kMaxPixels)
        return FALSE;
    if (width <= 0 || height <= 0) {
        width = height = 1;
        mono = true;
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    // A new QImage has undefined pixels, so they are set explicitly.
    image.fill(kBlack);
    m_image = std::move(image);
    m_mono = mono;
    SetCreated();
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Make(width, height, dc && dc->IsMonochrome());
}

// A monochrome row of 17 pixels takes (17 + 15) / 16 = 2 words, so 4 bytes; in colour it takes 68.
LONG CBitmap::GetWidthBytes() const {
    // Rows of device-dependent bitmaps are padded to 16 bits.
    return m_mono ? ((m_image.width() + 15) / 16) * 2 : m_image.width() * 4;
}

// Planes are ignored, and every depth other than 1 is treated as 32 bits. The caller's buffer must
// therefore hold GetWidthBytes() times the height in that layout.
BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
    if (!Make(width, height, bitsPerPixel == 1))
        return FALSE;
    if (bits)
        SetBitmapBits(static_cast<DWORD>(GetWidthBytes() * m_image.height()), bits);
    return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap)
        return FALSE;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

BOOL CBitmap::CreateFromImage(const QImage& image) {
    if (IsCreated() || image.isNull())
        return FALSE;
    // The bit functions read scan lines as QRgb, so other formats must be converted first.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    m_mono = false;
    SetCreated();
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
    if (!IsCreated() || !bitmap)
        return 0;
    *bitmap = BITMAP{0,
                     m_image.width(),
                     m_image.height(),
                     GetWidthBytes(),
                     1,
                     static_cast<WORD>(GetBitsPixel()),
                     nullptr};
    return static_cast<int>(sizeof(BITMAP));
}

int CBitmap::GetObject(int size, void* out) const {
    if (!IsCreated() || !out)
        return 0;
    // The larger structure is tested first; a size between the two gets only the BITMAP part. The
    // result is the number of bytes written, 0 when the buffer is too small.
    if (size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION section;
        GetBitmap(&section.dsBm);
        std::memcpy(out, &section, sizeof(section));
        return static_cast<int>(sizeof(DIBSECTION));
    }
    if (size >= static_cast<int>(sizeof(BITMAP)))
        return GetBitmap(static_cast<BITMAP*>(out));
    return 0;
}

// Works byte by byte, so count may end in the middle of a row.
DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
    if (!IsCreated() || !bits)
        return 0;
    auto* out = static_cast<unsigned char*>(bits);
    const LONG rowBytes = GetWidthBytes();
    const DWORD total = std::min<DWORD>(count, static_cast<DWORD>(rowBytes * m_image.height()));
    std::memset(out, 0, total);
    for (DWORD i = 0; i < total; ++i) {
        const int y = static_cast<int>(i / rowBytes);
        const int byte = static_cast<int>(i % rowBytes);
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        // The leftmost pixel goes into the highest bit, and any colour but black counts as 1:
        // white, black, white gives 0xA0. Padding bits stay 0.
        if (m_mono) {
            unsigned char v = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < m_image.width() && (line[x] & 0xFFFFFF))
                    v |= static_cast<unsigned char>(0x80 >> bit);
            }
            out[i] = v;
        } else {
            // Bytes come out as blue, green, red, 0, so pure red gives 00 00 FF 00.
            const QRgb p = line[byte / 4];
            static constexpr int shifts[] = {0, 8, 16};
            out[i] = byte % 4 == 3 ? 0 : static_cast<unsigned char>(p >> shifts[byte % 4]);
        }
    }
    return total;
}

// Only whole rows are taken: with 40 bytes per row, a count of 100 sets 2 rows and returns 80.
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
    if (!IsCreated() || !bits)
        return 0;
    const auto* in = static_cast<const unsigned char*>(bits);
    const LONG rowBytes = GetWidthBytes();
    const int rows = std::min<int>(m_image.height(), static_cast<int>(count / rowBytes));
    const int width = m_image.width();
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = in + static_cast<size_t>(y) * rowBytes;
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (m_mono)
                line[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? kWhite : kBlack;
            else
                line[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        }
    }
    return static_cast<DWORD>(rows * rowBytes);
}

void CBitmap::Clear() {
    if (m_selectedDC)
        m_selectedDC->BitmapDestroyed(this);
    m_image = QImage();
    m_mono = false;
}
