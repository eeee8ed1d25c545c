/*
 * Decodes a packed DIB in two stages. ReadDibLayout checks the header and works out the sizes and
 * offsets, and DibToImage uses that layout to find the colour table and the pixel rows. The
 * decoder has no buffer length to check against, so the caller must supply memory that holds
 * everything the header describes.
 */
#include "platform/DibImage.h"

#include <cstring>

namespace {

// Sizes beyond this are refused: no bitmap of the control comes near it.
constexpr int kMaxDimension = 32768;

// Copies through memcpy because a packed header may lie at an address that is not aligned for T.
template <typename T>
T ReadAt(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

} // namespace

bool ReadDibLayout(const void* header, DibLayout* out) {
    if (!header || !out)
        return false;
    const auto* p = static_cast<const unsigned char*>(header);
    // Filled locally and copied out only at the end, so a refused header leaves the caller's
    // layout untouched.
    DibLayout l;
    // Both header forms begin with their own size, which decides how the rest is read.
    l.headerSize = ReadAt<DWORD>(p);
    DWORD used = 0;
    int entryBytes = 4;
    if (l.headerSize == sizeof(BITMAPCOREHEADER)) {
        const auto core = ReadAt<BITMAPCOREHEADER>(p);
        l.width = core.bcWidth;
        l.height = core.bcHeight;
        l.bitCount = core.bcBitCount;
        // Core headers use three-byte colour entries, without the fourth reserved byte.
        entryBytes = 3;
    } else if (l.headerSize >= sizeof(BITMAPINFOHEADER) && l.headerSize <= 124) {
        const auto info = ReadAt<BITMAPINFOHEADER>(p);
        if (info.biCompression != BI_RGB && info.biCompression != 3 /* bit fields */)
            return false;
        // This value has no positive int counterpart, so the negation below would overflow.
        if (info.biHeight == INT32_MIN)
            return false;
        l.width = info.biWidth;
        l.topDown = info.biHeight < 0;
        l.height = l.topDown ? -info.biHeight : info.biHeight;
        l.bitCount = info.biBitCount;
        used = info.biClrUsed;
        // Bit-field masks follow a 40-byte header.
        if (info.biCompression == 3 && l.headerSize == sizeof(BITMAPINFOHEADER))
            l.colorBytes = 12;
    } else {
        return false;
    }
    if (l.width <= 0 || l.height <= 0 || l.width > kMaxDimension || l.height > kMaxDimension)
        return false;
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8:
        // A count of zero means a full table, for example 256 entries at 8 bits.
        l.colors = used ? static_cast<int>(used) : 1 << l.bitCount;
        if (l.colors > (1 << l.bitCount))
            return false;
        break;
    case 16:
    case 24:
    case 32:
        // An optional colour table (an optimisation hint) may precede the pixels.
        if (used > 65536)
            return false;
        l.colors = static_cast<int>(used);
        break;
    default:
        return false;
    }
    // Adds to the size because it may already hold the 12 bytes of masks.
    l.colorBytes += l.colors * entryBytes;
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 4 units or 16
    // bytes.
    l.rowBytes = ((l.width * l.bitCount + 31) / 32) * 4;
    *out = l;
    return true;
}

QImage DibToImage(const void* header, const void* bits) {
    DibLayout l;
    if (!ReadDibLayout(header, &l))
        return {};
    const auto* table = static_cast<const unsigned char*>(header) + l.headerSize;
    const auto* pixels = bits ? static_cast<const unsigned char*>(bits) : table + l.colorBytes;
    const int entryBytes = l.headerSize == sizeof(BITMAPCOREHEADER) ? 3 : 4;
    // Pixels may index past a shortened table; those become opaque black. Entries are stored blue,
    // green, red.
    auto paletteColor = [&](int index) -> QRgb {
        if (index >= l.colors)
            return 0xFF000000u;
        const unsigned char* e = table + index * entryBytes;
        return qRgb(e[2], e[1], e[0]);
    };
    QImage image(l.width, l.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < l.height; ++y) {
        // Bottom-up bitmaps store the last row first: with height 3, output row 0 reads stored row
        // 2.
        const unsigned char* row =
            pixels + static_cast<size_t>(l.topDown ? y : l.height - 1 - y) * l.rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < l.width; ++x) {
            switch (l.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
                out[x] = paletteColor((row[x >> 3] >> (7 - (x & 7))) & 1);
                break;
            case 4:
                out[x] = paletteColor((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
                break;
            case 8:
                out[x] = paletteColor(row[x]);
                break;
            case 16: {
                const WORD v = static_cast<WORD>(row[2 * x] | (row[2 * x + 1] << 8));
                // Scales each five-bit channel to eight bits, so 31 becomes 255 and 16 becomes
                // 131.
                out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31,
                              (v & 31) * 255 / 31);
                break;
            }
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default:
                out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                break;
            }
        }
    }
    return image;
}
