#include "objects/pictures/codecs/QtImageCodec.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>

namespace {

// An uncompressed or bit-field BMP must hold all its rows; compressed ones are left to Qt.
bool BmpComplete(const unsigned char* data, size_t size) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    const long long headerSize = ReadLe32(data + 14);
    if (headerSize < 40 || size < 14 + 40)
        return headerSize == 12; // the old OS/2 header is left to Qt
    const long long width = static_cast<int32_t>(ReadLe32(data + 18));
    const long long height = static_cast<int32_t>(ReadLe32(data + 22));
    const long long bits = ReadLe16(data + 28);
    const long long compression = ReadLe32(data + 30);
    if (compression != 0 && compression != 3)
        return true;
    const long long absHeight = height < 0 ? -height : height;
    if (!IsImageSizeAllowed(width, absHeight) || bits < 1 || bits > 32)
        return false;
    const long long rowBytes = (width * bits + 31) / 32 * 4;
    return ReadLe32(data + 10) + rowBytes * absHeight <= static_cast<long long>(size);
}

// Skips GIF sub-blocks from `at`; returns the offset after the terminator, or 0.
size_t SkipSubBlocks(const unsigned char* data, size_t size, size_t at) {
    while (at < size) {
        const size_t length = data[at];
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return 0;
}

// A GIF must carry its first image in full, its size within the limits.
bool GifComplete(const unsigned char* data, size_t size) {
    if (size < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
        return false;
    if (!IsImageSizeAllowed(ReadLe16(data + 6), ReadLe16(data + 8)))
        return false;
    size_t at = 13 + ((data[10] & 0x80) ? 3u << ((data[10] & 7) + 1) : 0u);
    while (at < size) {
        if (data[at] == 0x21 && at + 1 < size) { // extension: label, then sub-blocks
            at = SkipSubBlocks(data, size, at + 2);
            if (at == 0)
                return false;
            continue;
        }
        if (data[at] != 0x2C || at + 10 > size)
            return false;
        if (!IsImageSizeAllowed(ReadLe16(data + at + 5), ReadLe16(data + at + 7)))
            return false;
        const unsigned char flags = data[at + 9];
        at += 10 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0u);
        return at + 1 < size && SkipSubBlocks(data, size, at + 1) != 0; // LZW code size first
    }
    return false;
}

// An uncompressed TGA must hold its id, colour map and every pixel before any footer.
bool TgaComplete(const unsigned char* data, size_t size) {
    if (size < 18)
        return false;
    const int type = data[2];
    if (type != 1 && type != 2 && type != 3)
        return true; // run-length types are left to Qt
    const long long mapBytes = data[1] ? ReadLe16(data + 5) * ((data[7] + 7) / 8) : 0;
    const long long width = ReadLe16(data + 12);
    const long long height = ReadLe16(data + 14);
    if (!IsImageSizeAllowed(width, height))
        return false;
    const long long pixelBytes = width * height * ((data[16] + 7) / 8);
    return 18 + data[0] + mapBytes + pixelBytes <= static_cast<long long>(size);
}

} // namespace

bool DecodeWithQt(const unsigned char* data, size_t size, const char* qtFormat, QImage* out) {
    *out = QImage();
    if (!data || size == 0 || size > static_cast<size_t>(kMaxImageFileBytes))
        return false;
    if ((std::strcmp(qtFormat, "bmp") == 0 && !BmpComplete(data, size)) ||
        (std::strcmp(qtFormat, "gif") == 0 && !GifComplete(data, size)))
        return false;
    QImageReader::setAllocationLimit(static_cast<int>(kMaxImagePixelBytes / (1024 * 1024)));
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    const QSize announced = reader.size();
    if (announced.isValid() && !IsImageSizeAllowed(announced.width(), announced.height()))
        return false;
    QImage image;
    if (!reader.read(&image) || image.isNull() ||
        !IsImageSizeAllowed(image.width(), image.height()))
        return false;
    *out = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                         : QImage::Format_RGB32);
    return !out->isNull();
}

bool DecodeTga(const unsigned char* data, size_t size, QImage* out) {
    static const char kSignature[] = "TRUEVISION-XFILE.";
    constexpr size_t kFooterBytes = 8 + sizeof kSignature;
    if (!data || size > static_cast<size_t>(kMaxImageFileBytes) || !TgaComplete(data, size)) {
        *out = QImage();
        return false;
    }
    if (size >= kFooterBytes &&
        std::memcmp(data + size - sizeof kSignature, kSignature, sizeof kSignature) == 0)
        return DecodeWithQt(data, size, "tga", out);
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bytes.append(QByteArray(8, '\0'));
    bytes.append(kSignature, sizeof kSignature);
    return DecodeWithQt(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<size_t>(bytes.size()), "tga", out);
}

bool EncodeBmp(const QImage& image, QByteArray* out) {
    out->clear();
    if (image.isNull())
        return false;
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}
