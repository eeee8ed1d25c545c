/*
 * Builds tiny picture files in memory as byte vectors, in two ways. BMP, PNG, JPEG and ICO come
 * from encoding SampleImage() or a scaled copy of it, while GIF, TGA and PCX are put together byte
 * by byte from the same colour table, so a decoded picture can be checked against one set of
 * pixels. The CMYK JPEG and the grey TIFF compute patterns of their own. WriteTempFile() puts such
 * bytes on disk for code that needs a path.
 */
#include "ImageFixtures.h"

#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/JpegCodec.h"
#include "objects/pictures/codecs/PngCodec.h"
#include "objects/pictures/codecs/QtImageCodec.h"
#include "platform/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <QBuffer>
#include <QImageWriter>

namespace vzxtest {

namespace {

// Row-major order: pixel (x, y) is entry y * 4 + x. The position also serves as the palette index
// in the GIF and the 8-bit PCX, so reordering changes those files too.
const QRgb kColours[8] = {qRgb(255, 0, 0),     qRgb(0, 255, 0),  qRgb(0, 0, 255),
                          qRgb(255, 255, 255), qRgb(0, 0, 0),    qRgb(0x80, 0x80, 0x80),
                          qRgb(255, 255, 0),   qRgb(0, 255, 255)};

void Append(Bytes& out, const Bytes& part) {
    out.insert(out.end(), part.begin(), part.end());
}

// GIF image data of 3-bit codes: a clear code before every two pixels keeps the code width
// fixed, so no real compression is needed.
Bytes GifPixelData(const std::vector<int>& indexes) {
    // The eight pixel values take codes 0 to 7, so clear and end follow as 8 and 9, and codes
    // start out 4 bits wide.
    const int clear = 8, end = 9, width = 4;
    std::vector<int> codes;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(clear);
        codes.push_back(indexes[i]);
    }
    codes.push_back(end);
    Bytes packed;
    unsigned acc = 0;
    int bits = 0;
    for (int code : codes) {
        // Codes are packed from the lowest bit up: clear (8) then pixel 0 gives 0x08, pixel 1 then
        // clear gives 0x81.
        acc |= static_cast<unsigned>(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<unsigned char>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // An odd number of codes leaves half a byte. Eight pixels make 8 + 4 clears + 1 end = 13
    // codes, 52 bits, so the seventh byte is written here.
    if (bits > 0)
        packed.push_back(static_cast<unsigned char>(acc));
    // The minimum code size, then a single sub-block whose length is one byte, so the packed data
    // must not exceed 255 bytes. The zero appended last ends the sub-blocks.
    Bytes out{3, static_cast<unsigned char>(packed.size())};
    Append(out, packed);
    out.push_back(0);
    return out;
}

} // namespace

QImage SampleImage() {
    QImage image(4, 2, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i)
        image.setPixel(i % 4, i / 4, kColours[i]);
    return image;
}

Bytes ToBytes(const QByteArray& bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

QByteArray ToQBytes(const Bytes& bytes) {
    // This constructor copies the bytes, so the result does not depend on the vector's lifetime.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

Bytes MakeBmp() {
    QByteArray out;
    EncodeBmp(SampleImage(), &out);
    return ToBytes(out);
}

Bytes MakePng() {
    QByteArray out;
    EncodePng(SampleImage(), &out);
    return ToBytes(out);
}

Bytes MakeJpeg() {
    // Scaled up so that each colour fills whole 8 x 8 blocks and survives compression.
    QByteArray out;
    // Scaling by 16 uses Qt's default fast transformation, which repeats pixels and so blends no
    // colours at the edges.
    EncodeJpeg(SampleImage().scaled(64, 32), 90, &out);
    return ToBytes(out);
}

Bytes MakeCmykJpeg() {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates and grows one itself. The pointer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 16;
    cinfo.image_height = 16;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, so that is set first. They also reset the
    // quantization tables, so the quality must follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE); // CMYK gets the Adobe marker from the defaults
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves for all 16 scanlines. The colour change at x = 8 falls on a block edge, which
    // keeps compression from mixing the halves.
    unsigned char row[16 * 4];
    for (int x = 0; x < 16; ++x) {
        // Inverted: 255 means no ink. Cyan: C full; black: K full.
        const bool cyan = x < 8;
        row[4 * x] = cyan ? 0 : 255;
        row[4 * x + 1] = 255;
        row[4 * x + 2] = 255;
        row[4 * x + 3] = cyan ? 255 : 0;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The output buffer is not part of libjpeg's own pools, so it outlives jpeg_destroy_compress
    // and must be released with free once copied.
    Bytes out(buffer, buffer + size);
    free(buffer);
    return out;
}

Bytes MakeGif() {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    Append(out, Cat({Le16(4), Le16(2)}));
    Append(out, {0xF2, 0, 0}); // global table of 8 entries
    for (QRgb c : kColours)
        Append(out, {static_cast<unsigned char>(qRed(c)), static_cast<unsigned char>(qGreen(c)),
                     static_cast<unsigned char>(qBlue(c))});
    // Image descriptor: the full 4 x 2 area at the origin. The zero flags mean no local colour
    // table, so the global one applies, and no interlacing.
    Append(out, Cat({{0x2C}, Le16(0), Le16(0), Le16(4), Le16(2), {0}}));
    Append(out, GifPixelData({0, 1, 2, 3, 4, 5, 6, 7}));
    out.push_back(0x3B);
    return out;
}

Bytes MakeIco() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file suffix to pick a format from, so the format is named.
    QImageWriter writer(&buffer, "ico");
    writer.write(SampleImage());
    return ToBytes(bytes);
}

Bytes MakeTga() {
    // Type 2 is uncompressed true colour, without id text or colour map. The 0x20 in the last
    // header byte puts the first row at the top, and pixels follow as blue, green, red.
    Bytes out{0, 0, 2, 0, 0, 0, 0, 0};
    Append(out, Cat({Le16(0), Le16(0), Le16(4), Le16(2), {24, 0x20}}));
    for (QRgb c : kColours)
        Append(out, {static_cast<unsigned char>(qBlue(c)), static_cast<unsigned char>(qGreen(c)),
                     static_cast<unsigned char>(qRed(c))});
    return out;
}

Bytes WithTgaFooter(const Bytes& tga) {
    static const char kSignature[] = "TRUEVISION-XFILE.";
    Bytes out = tga;
    Append(out, Cat({Le32(0), Le32(0)}));
    // sizeof counts the terminating zero, which belongs to the signature: 8 bytes of zero offsets
    // + 18 make the 26-byte footer.
    out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
    return out;
}

namespace {

// The size is fixed at 4 x 2, stored as inclusive maxima. Multi-byte fields are little-endian, so
// setting the low byte is enough for these small values. bytesPerLine counts one plane, not all of
// them.
Bytes PcxHeader(int bits, int planes, int bytesPerLine) {
    Bytes h(128, 0);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<unsigned char>(bits);
    h[8] = 3;  // xmax: width 4
    h[10] = 1; // ymax: height 2
    h[65] = static_cast<unsigned char>(planes);
    h[66] = static_cast<unsigned char>(bytesPerLine);
    return h;
}

} // namespace

Bytes MakePcx8() {
    // A byte with both top bits set is a run whose low six bits give the count, so 0xC1 repeats
    // the next byte once. The 11 bytes below thus decode to 8 pixels.
    Bytes out = PcxHeader(8, 1, 4);
    // Row 0: a run of two index-0 bytes, then literal 1, a run byte for 2... kept small:
    // indexes 0 1 2 3 / 4 5 6 7, the first two pixels of row 1 as runs of one.
    Append(out, {0xC1, 0, 1, 2, 3, 0xC1, 4, 0xC1, 5, 6, 7});
    // This marker introduces the palette, which readers look for 769 bytes before the end of the
    // file, so nothing may follow the palette.
    out.push_back(0x0C);
    Bytes palette(768, 0);
    for (int i = 0; i < 8; ++i) {
        palette[i * 3] = static_cast<unsigned char>(qRed(kColours[i]));
        palette[i * 3 + 1] = static_cast<unsigned char>(qGreen(kColours[i]));
        palette[i * 3 + 2] = static_cast<unsigned char>(qBlue(kColours[i]));
    }
    Append(out, palette);
    return out;
}

Bytes MakePcx24() {
    Bytes out = PcxHeader(8, 3, 4);
    // Each row holds its four reds, then its greens, then its blues. Row 0's red plane 255, 0, 0,
    // 255 becomes C1 FF 00 00 C1 FF.
    for (int y = 0; y < 2; ++y)
        for (int channel = 0; channel < 3; ++channel)
            for (int x = 0; x < 4; ++x) {
                const QRgb c = kColours[y * 4 + x];
                const int v = channel == 0 ? qRed(c) : channel == 1 ? qGreen(c) : qBlue(c);
                if (v >= 0xC0)
                    out.push_back(0xC1); // a value with both top bits set needs a run
                out.push_back(static_cast<unsigned char>(v));
            }
    return out;
}

Bytes MakeGreyTiff(int width, int height, int bits, int rowsPerStrip) {
    const int bytesPerSample = bits / 8;
    Bytes pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The cast wraps greys above 255: x = 7, y = 0 gives 280, stored as 24.
            const unsigned char v = static_cast<unsigned char>(x * 40 + y * 10);
            if (bytesPerSample == 2)
                pixels.push_back(0x5A); // low byte, dropped when read
            pixels.push_back(v);
        }
    // Rounds up, so 5 rows in strips of 2 make 3 strips. rowsPerStrip must not be zero.
    const int strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const int stripBytes = width * rowsPerStrip * bytesPerSample;
    struct Entry {
        unsigned tag, type, count, value;
    };
    // Must equal the number of entries in ifd, since every later offset is computed from it. Here
    // the directory takes 2 + 96 + 4 = 102 bytes, the arrays start at 110, and with 3 strips the
    // pixels start at 134.
    const unsigned entries = 8;
    const unsigned ifdBytes = 2 + entries * 12 + 4;
    const unsigned arrays = 8 + ifdBytes; // strip offsets, then byte counts
    const unsigned data = arrays + (strips > 1 ? strips * 8u : 0u); // pixel data
    // Tags are in ascending order, as TIFF requires. With one strip, its offset and byte count fit
    // in the entries themselves; with more, the entries point to the two arrays.
    std::vector<Entry> ifd = {
        {256, 4, 1, static_cast<unsigned>(width)},
        {257, 4, 1, static_cast<unsigned>(height)},
        {258, 3, 1, static_cast<unsigned>(bits)},
        {259, 3, 1, 1},
        {262, 3, 1, 1},
        {273, 4, static_cast<unsigned>(strips), strips == 1 ? data : arrays},
        {278, 4, 1, static_cast<unsigned>(rowsPerStrip)},
        {279, 4, static_cast<unsigned>(strips),
         strips == 1 ? static_cast<unsigned>(pixels.size()) : arrays + strips * 4u},
    };
    Bytes out{'I', 'I', 42, 0};
    Append(out, Le32(8));
    Append(out, Le16(entries));
    for (const Entry& e : ifd)
        Append(out, Cat({Le16(e.tag), Le16(e.type), Le32(e.count),
                         e.type == 3 ? Cat({Le16(e.value), Le16(0)}) : Le32(e.value)}));
    Append(out, Le32(0));
    if (strips > 1) {
        // Every strip before the last is full, so multiples of stripBytes give the right starts
        // even when the last one is shorter.
        for (int s = 0; s < strips; ++s)
            Append(out, Le32(data + static_cast<unsigned>(s * stripBytes)));
        for (int s = 0; s < strips; ++s) {
            // The last strip may hold fewer rows: with 5 rows in strips of 2, strip 2 has min(2, 5
            // - 4) = 1.
            const int rows = std::min(rowsPerStrip, height - s * rowsPerStrip);
            Append(out, Le32(static_cast<unsigned>(rows * width * bytesPerSample)));
        }
    }
    Append(out, pixels);
    return out;
}

QImage HalfRedImage() {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

CString WriteTempFile(const Bytes& bytes, const char* name) {
    // The name is used as it is, so files that must exist side by side need different names.
    const CString path = PrivateTempFolder() + u"/" + CString(name);
    WriteImageFileBytes(path, ToQBytes(bytes));
    return path;
}

} // namespace vzxtest
