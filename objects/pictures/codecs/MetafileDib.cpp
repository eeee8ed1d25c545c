#include "objects/pictures/codecs/MetafileDib.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kDibHeaderBytes = 40;

struct DibLayout {
    long long width = 0;
    long long height = 0;
    int bits = 0;
    size_t paletteEntries = 0;
    size_t headerBytes = 0;
    bool bottomUp = false;
    long long stride = 0;
};

bool ReadDibLayout(const unsigned char* info, size_t infoSize, DibLayout* d) {
    if (infoSize < kDibHeaderBytes)
        return false;
    d->headerBytes = static_cast<size_t>(ReadLe32(info));
    const long long height = static_cast<int32_t>(ReadLe32(info + 8));
    d->width = static_cast<int32_t>(ReadLe32(info + 4));
    d->bottomUp = height > 0;
    d->height = height < 0 ? -height : height;
    d->bits = static_cast<int>(ReadLe16(info + 14));
    const long long compression = ReadLe32(info + 16);
    const long long used = ReadLe32(info + 32);
    if (d->headerBytes < kDibHeaderBytes || d->headerBytes > infoSize || compression != 0 ||
        !IsImageSizeAllowed(d->width, d->height))
        return false;
    if (d->bits != 1 && d->bits != 4 && d->bits != 8 && d->bits != 16 && d->bits != 24 &&
        d->bits != 32)
        return false;
    if (d->bits <= 8) {
        const long long full = 1LL << d->bits;
        if (used > full)
            return false;
        d->paletteEntries = static_cast<size_t>(used == 0 ? full : used);
    }
    d->stride = (d->width * d->bits + 31) / 32 * 4;
    return true;
}

QRgb PixelAt(const DibLayout& d, const unsigned char* row, long long x,
             const std::vector<QRgb>& palette, bool alpha) {
    switch (d.bits) {
    case 1:
    case 4:
    case 8: {
        const long long bit = x * d.bits;
        const int shift = 8 - d.bits - static_cast<int>(bit % 8);
        const size_t index = (row[bit / 8] >> shift) & ((1 << d.bits) - 1);
        return index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    }
    case 16: {
        const unsigned v = static_cast<unsigned>(ReadLe16(row + x * 2));
        return qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
    }
    case 24:
        return qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    default: {
        const unsigned char* p = row + x * 4;
        if (!alpha)
            return qRgb(p[2], p[1], p[0]);
        const int a = p[3];
        // Premultiplied colours above their alpha are clamped to it.
        return qRgba(std::min<int>(p[2], a), std::min<int>(p[1], a), std::min<int>(p[0], a), a);
    }
    }
}

} // namespace

bool DecodeMetafileDib(const unsigned char* info, size_t infoSize, const unsigned char* bits,
                       size_t bitsSize, bool alpha, MetafileDib* out) {
    *out = MetafileDib();
    DibLayout d;
    if (!ReadDibLayout(info, infoSize, &d))
        return false;
    if (d.paletteEntries > (infoSize - d.headerBytes) / 4)
        return false;
    if (d.stride * d.height > static_cast<long long>(bitsSize))
        return false;
    std::vector<QRgb> palette(d.paletteEntries);
    for (size_t i = 0; i < palette.size(); ++i) {
        const unsigned char* p = info + d.headerBytes + i * 4;
        palette[i] = qRgb(p[2], p[1], p[0]);
    }
    const bool withAlpha = alpha && d.bits == 32;
    QImage image(static_cast<int>(d.width), static_cast<int>(d.height),
                 withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    for (long long y = 0; y < d.height; ++y) {
        const long long stored = d.bottomUp ? d.height - 1 - y : y;
        const unsigned char* row = bits + stored * d.stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (long long x = 0; x < d.width; ++x)
            line[x] = PixelAt(d, row, x, palette, withAlpha);
    }
    out->image = std::move(image);
    out->bottomUp = d.bottomUp;
    return true;
}

bool DecodePackedMetafileDib(const unsigned char* data, size_t size, MetafileDib* out) {
    *out = MetafileDib();
    DibLayout d;
    if (!ReadDibLayout(data, size, &d))
        return false;
    const size_t infoBytes = d.headerBytes + d.paletteEntries * 4;
    if (infoBytes > size)
        return false;
    return DecodeMetafileDib(data, infoBytes, data + infoBytes, size - infoBytes, false, out);
}
