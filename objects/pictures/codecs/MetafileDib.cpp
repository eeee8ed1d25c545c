/*
 * Turns a device-independent bitmap from a metafile record into a QImage stored top row first.
 * ReadMetaDibLayout checks the header and derives the palette size, colour masks and row stride.
 * DecodeMetafileDib then checks that the palette and rows fit their blocks before DibPixelAt
 * converts the pixels one by one. The packed variant uses the same layout to find where the rows
 * begin and passes both parts on.
 */
#include "objects/pictures/codecs/MetafileDib.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kDibHeaderBytes = 40;
constexpr long long kBitFields = 3;

// The parsed header. Sizes are kept as long long so that products such as width times bits are not
// computed in int.
struct MetaDibLayout {
    long long width = 0;
    long long height = 0;
    int bits = 0;
    size_t paletteEntries = 0;
    size_t headerBytes = 0;
    size_t maskBytes = 0; // bit-field masks after a 40-byte header
    bool bottomUp = false;
    long long stride = 0;
    unsigned masks[3] = {};
    int shifts[3] = {};
};

void SetMasks(MetaDibLayout* d, unsigned red, unsigned green, unsigned blue) {
    d->masks[0] = red;
    d->masks[1] = green;
    d->masks[2] = blue;
    for (int i = 0; i < 3; ++i) {
        d->shifts[i] = 0;
        // The shift is the position of the lowest set bit: 0x7C00 gives 10. An empty mask stops at
        // 31, and MaskChannel then reads the channel as 0.
        while (d->shifts[i] < 31 && ((d->masks[i] >> d->shifts[i]) & 1) == 0)
            ++d->shifts[i];
    }
}

// Uncompressed pixels keep the default masks set first; bit-field ones replace them with the three
// stored after the first 40 bytes. Run-length and other compressions are refused, as are bit
// fields at depths other than 16 and 32.
bool ReadMasks(const unsigned char* info, size_t infoSize, long long compression,
               MetaDibLayout* d) {
    if (d->bits == 16)
        SetMasks(d, 0x7C00, 0x03E0, 0x001F);
    else if (d->bits == 32)
        SetMasks(d, 0xFF0000, 0xFF00, 0xFF);
    if (compression == 0)
        return true;
    if (compression != kBitFields || (d->bits != 16 && d->bits != 32))
        return false;
    // The masks follow a 40-byte header and are part of the larger ones.
    if (d->headerBytes == kDibHeaderBytes)
        d->maskBytes = 12;
    if (kDibHeaderBytes + 12 > infoSize)
        return false;
    const unsigned char* m = info + kDibHeaderBytes;
    SetMasks(d, static_cast<unsigned>(ReadLe32(m)), static_cast<unsigned>(ReadLe32(m + 4)),
             static_cast<unsigned>(ReadLe32(m + 8)));
    return true;
}

bool ReadMetaDibLayout(const unsigned char* info, size_t infoSize, MetaDibLayout* d) {
    if (infoSize < kDibHeaderBytes)
        return false;
    d->headerBytes = static_cast<size_t>(ReadLe32(info));
    // Widened before the sign is dropped, since the lowest 32-bit value has no positive
    // counterpart in 32 bits. A negative height marks rows stored top first.
    const long long height = static_cast<int32_t>(ReadLe32(info + 8));
    d->width = static_cast<int32_t>(ReadLe32(info + 4));
    d->bottomUp = height > 0;
    d->height = height < 0 ? -height : height;
    d->bits = static_cast<int>(ReadLe16(info + 14));
    const long long used = ReadLe32(info + 32);
    if (d->headerBytes < kDibHeaderBytes || d->headerBytes > infoSize ||
        !IsImageSizeAllowed(d->width, d->height))
        return false;
    if (d->bits != 1 && d->bits != 4 && d->bits != 8 && d->bits != 16 && d->bits != 24 &&
        d->bits != 32)
        return false;
    if (!ReadMasks(info, infoSize, ReadLe32(info + 16), d))
        return false;
    if (d->bits <= 8) {
        const long long full = 1LL << d->bits;
        if (used > full)
            return false;
        // A count of zero means a full palette, for example 16 entries at 4 bits.
        d->paletteEntries = static_cast<size_t>(used == 0 ? full : used);
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits make 120 bits, and (120 + 31) / 32 * 4 =
    // 16 bytes.
    d->stride = (d->width * d->bits + 31) / 32 * 4;
    return true;
}

// Colour channel i of a bit-field pixel, scaled to 0..255.
int MaskChannel(const MetaDibLayout& d, unsigned value, int i) {
    // The channel's largest value, by which it is scaled: in a 5-bit channel top is 31, so 16
    // becomes 16 * 255 / 31 = 131.
    const unsigned top = d.masks[i] >> d.shifts[i];
    if (top == 0)
        return 0;
    return static_cast<int>(((value & d.masks[i]) >> d.shifts[i]) * 255ULL / top);
}

QRgb DibPixelAt(const MetaDibLayout& d, const unsigned char* row, long long x,
                const std::vector<QRgb>& palette, bool alpha) {
    switch (d.bits) {
    case 1:
    case 4:
    case 8: {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12, so it is
        // byte 1 with shift 8 - 4 - 4 = 0, the low half.
        const long long bit = x * d.bits;
        const int shift = 8 - d.bits - static_cast<int>(bit % 8);
        const size_t index = (row[bit / 8] >> shift) & ((1 << d.bits) - 1);
        // A short palette may leave indexes without an entry; they become black.
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    }
    case 24:
        return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case 32:
        if (alpha) {
            const unsigned char* p = row + x * 4;
            const int a = p[3];
            // Premultiplied colours above their alpha are clamped to it.
            return qRgba(std::min<int>(p[2], a), std::min<int>(p[1], a), std::min<int>(p[0], a), a);
        }
        break;
    default:
        break;
    }
    const unsigned v =
        static_cast<unsigned>(d.bits == 16 ? ReadLe16(row + x * 2) : ReadLe32(row + x * 4));
    return qRgb(MaskChannel(d, v, 0), MaskChannel(d, v, 1), MaskChannel(d, v, 2));
}

} // namespace

bool DecodeMetafileDib(const unsigned char* info, size_t infoSize, const unsigned char* bits,
                       size_t bitsSize, bool alpha, MetafileDib* out) {
    *out = MetafileDib();
    MetaDibLayout d;
    if (!ReadMetaDibLayout(info, infoSize, &d))
        return false;
    // The layout has already ensured headerBytes <= infoSize, so this subtraction cannot wrap.
    if (d.maskBytes + d.paletteEntries * 4 > infoSize - d.headerBytes)
        return false;
    // The full stride is required for the last row too, padding included.
    if (d.stride * d.height > static_cast<long long>(bitsSize))
        return false;
    std::vector<QRgb> palette(d.paletteEntries);
    for (size_t i = 0; i < palette.size(); ++i) {
        const unsigned char* p = info + d.headerBytes + d.maskBytes + i * 4;
        palette[i] = qRgb(p[2], p[1], p[0]);
    }
    const bool withAlpha = alpha && d.bits == 32;
    QImage image(static_cast<int>(d.width), static_cast<int>(d.height),
                 withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    for (long long y = 0; y < d.height; ++y) {
        // In a bottom-up bitmap of 10 rows, image row 0 is stored row 9.
        const long long stored = d.bottomUp ? d.height - 1 - y : y;
        const unsigned char* row = bits + stored * d.stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < d.width; ++x)
            line[x] = DibPixelAt(d, row, x, palette, withAlpha);
    }
    out->image = std::move(image);
    out->bottomUp = d.bottomUp;
    return true;
}

// The layout is read once here to split the block and again by DecodeMetafileDib, which does the
// checks on the rows. Alpha is not offered: a fourth byte is ignored unless a mask covers it.
bool DecodePackedMetafileDib(const unsigned char* data, size_t size, MetafileDib* out) {
    *out = MetafileDib();
    MetaDibLayout d;
    if (!ReadMetaDibLayout(data, size, &d))
        return false;
    const size_t infoBytes = d.headerBytes + d.maskBytes + d.paletteEntries * 4;
    if (infoBytes > size)
        return false;
    return DecodeMetafileDib(data, infoBytes, data + infoBytes, size - infoBytes, false, out);
}
