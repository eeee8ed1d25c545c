#include "objects/pictures/codecs/PcxCodec.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <vector>

namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kVgaPaletteBytes = 769; // marker 0x0C and 256 RGB entries

struct PcxHeader {
    int encoding;
    int bitsPerPixel;
    int planes;
    long long bytesPerLine;
    long long width;
    long long height;
    const unsigned char* egaPalette;
};

bool IsSupportedLayout(int bits, int planes) {
    if (bits == 1)
        return planes >= 1 && planes <= 4;
    if (bits == 2 || bits == 4)
        return planes == 1;
    return bits == 8 && (planes == 1 || planes == 3 || planes == 4);
}

bool ParseHeader(const unsigned char* data, size_t size, PcxHeader* h) {
    if (size < kHeaderBytes || data[0] != 0x0A || data[2] > 1)
        return false;
    h->encoding = data[2];
    h->bitsPerPixel = data[3];
    h->planes = data[65];
    h->bytesPerLine = ReadLe16(data + 66);
    h->width = ReadLe16(data + 8) - ReadLe16(data + 4) + 1;
    h->height = ReadLe16(data + 10) - ReadLe16(data + 6) + 1;
    h->egaPalette = data + 16;
    if (!IsSupportedLayout(h->bitsPerPixel, h->planes) || !IsImageSizeAllowed(h->width, h->height))
        return false;
    const long long minLine = (h->width * h->bitsPerPixel + 7) / 8;
    return h->bytesPerLine >= minLine &&
           h->bytesPerLine * h->planes * h->height <= kMaxImagePixelBytes;
}

// Expands the run-length data after the header into `planeBytes`; returns the offset just
// past the data used, or 0 when the data ends early.
size_t Unpack(const unsigned char* data, size_t size, int encoding,
              std::vector<unsigned char>* out) {
    size_t in = kHeaderBytes;
    size_t done = 0;
    const size_t total = out->size();
    while (done < total) {
        if (in >= size)
            return 0;
        unsigned char c = data[in++];
        size_t count = 1;
        if (encoding == 1 && (c & 0xC0) == 0xC0) {
            if (in >= size)
                return 0;
            count = c & 0x3F;
            c = data[in++];
        }
        for (; count > 0 && done < total; --count)
            (*out)[done++] = c;
    }
    return in;
}

QRgb PaletteEntry(const unsigned char* rgb, int index) {
    return qRgb(rgb[index * 3], rgb[index * 3 + 1], rgb[index * 3 + 2]);
}

// Index of pixel x in a line of 1, 2, 4 or 8 bit planes.
int PaletteIndex(const PcxHeader& h, const unsigned char* line, long long x) {
    if (h.bitsPerPixel == 8)
        return line[x];
    int index = 0;
    for (int p = 0; p < h.planes; ++p) {
        const unsigned char* plane = line + p * h.bytesPerLine;
        const long long bit = x * h.bitsPerPixel;
        const int shift = 8 - h.bitsPerPixel - static_cast<int>(bit % 8);
        const int value = (plane[bit / 8] >> shift) & ((1 << h.bitsPerPixel) - 1);
        index |= value << (p * h.bitsPerPixel);
    }
    return index;
}

QRgb DirectPixel(const PcxHeader& h, const unsigned char* line, long long x) {
    const long long stride = h.bytesPerLine;
    const int alpha = h.planes == 4 ? line[x + 3 * stride] : 255;
    return qRgba(line[x], line[x + stride], line[x + 2 * stride], alpha);
}

} // namespace

bool DecodePcx(const unsigned char* data, size_t size, QImage* out) {
    *out = QImage();
    PcxHeader h{};
    if (!data || !ParseHeader(data, size, &h))
        return false;
    const size_t lineBytes = static_cast<size_t>(h.bytesPerLine * h.planes);
    // A run of two bytes expands to at most 63 bytes: data too short for the announced size is
    // refused before the pixels are allocated.
    const size_t body = size - kHeaderBytes;
    const size_t maxExpanded = h.encoding == 1 ? body / 2 * 63 + body % 2 : body;
    if (lineBytes * static_cast<size_t>(h.height) > maxExpanded)
        return false;
    std::vector<unsigned char> pixels(lineBytes * static_cast<size_t>(h.height));
    const size_t used = Unpack(data, size, h.encoding, &pixels);
    if (used == 0)
        return false;

    const bool direct = h.bitsPerPixel == 8 && h.planes >= 3;
    const unsigned char* palette = h.egaPalette;
    if (h.bitsPerPixel == 8 && h.planes == 1) {
        if (size < used + kVgaPaletteBytes || data[size - kVgaPaletteBytes] != 0x0C)
            return false;
        palette = data + size - kVgaPaletteBytes + 1;
    }
    static const unsigned char kMonochrome[6] = {0, 0, 0, 255, 255, 255};
    if (h.bitsPerPixel == 1 && h.planes == 1)
        palette = kMonochrome;

    QImage image(static_cast<int>(h.width), static_cast<int>(h.height),
                 h.planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const unsigned char* line = pixels.data() + lineBytes * static_cast<size_t>(y);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            dst[x] =
                direct ? DirectPixel(h, line, x) : PaletteEntry(palette, PaletteIndex(h, line, x));
    }
    *out = std::move(image);
    return true;
}
