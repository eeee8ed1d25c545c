/*
 * Decodes small in-memory fixtures of each picture format and compares the pixels with known
 * colours, then feeds the decoders damaged, shortened and oversized input that they must refuse.
 * The colour formats share one table of cases, which the decoding and damage tests both walk. The
 * Put helpers overwrite size fields inside otherwise good files, so that the declared size is what
 * changes. TIFF is also examined through its bitmap class, for row layout, palette and bit depth.
 */
#include "ImageFixtures.h"

#include "objects/pictures/TiffDib.h"
#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "objects/pictures/codecs/JpegCodec.h"
#include "objects/pictures/codecs/PngCodec.h"

#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vzxtest;

namespace {

struct FormatCase {
    const char* name;
    ImageFormat format;
    // The fixture is built on demand, so each test gets fresh bytes that it may damage.
    std::function<Bytes()> make;
    int tolerance; // per channel, for lossy formats
};

std::vector<FormatCase> ColourCases() {
    return {
        {"bmp", ImageFormat::Bmp, MakeBmp, 0},
        {"png", ImageFormat::Png, MakePng, 0},
        {"gif", ImageFormat::Gif, MakeGif, 0},
        {"ico", ImageFormat::Ico, MakeIco, 0},
        {"tga", ImageFormat::Tga, MakeTga, 0},
        {"tga2", ImageFormat::Tga, [] { return WithTgaFooter(MakeTga()); }, 0},
        {"pcx8", ImageFormat::Pcx, MakePcx8, 0},
        {"pcx24", ImageFormat::Pcx, MakePcx24, 0},
    };
}

bool Decode(ImageFormat format, const Bytes& bytes, QImage* out) {
    return DecodeImage(format, bytes.data(), bytes.size(), out);
}

// Compares red, green and blue separately and leaves out alpha. With tolerance 0 the match must be
// exact.
void ExpectNear(QRgb got, QRgb want, int tolerance, const std::string& where) {
    EXPECT_NEAR(qRed(got), qRed(want), tolerance) << where;
    EXPECT_NEAR(qGreen(got), qGreen(want), tolerance) << where;
    EXPECT_NEAR(qBlue(got), qBlue(want), tolerance) << where;
}

} // namespace

TEST(ImageCodec, DecodesEachColourFormat) {
    const QImage sample = SampleImage();
    for (const FormatCase& c : ColourCases()) {
        const Bytes bytes = c.make();
        QImage image;
        ASSERT_TRUE(Decode(c.format, bytes, &image)) << c.name;
        // TGA has no signature at its start, so sniffing must answer Unknown and the caller has to
        // name the format, even when the footer is present.
        EXPECT_EQ(SniffImageFormat(bytes.data(), bytes.size()),
                  c.format == ImageFormat::Tga ? ImageFormat::Unknown : c.format)
            << c.name;
        ASSERT_EQ(image.size(), QSize(4, 2)) << c.name;
        // The index runs row by row over 4 x 2 pixels: 5 becomes column 1, row 1.
        for (int i = 0; i < 8; ++i)
            ExpectNear(image.pixel(i % 4, i / 4), sample.pixel(i % 4, i / 4), c.tolerance,
                       std::string(c.name) + " pixel " + std::to_string(i));
    }
}

TEST(ImageCodec, JpegRoundTripKeepsColoursClose) {
    const Bytes bytes = MakeJpeg();
    ASSERT_EQ(SniffImageFormat(bytes.data(), bytes.size()), ImageFormat::Jpeg);
    QImage image;
    ASSERT_TRUE(Decode(ImageFormat::Jpeg, bytes, &image));
    ASSERT_EQ(image.size(), QSize(64, 32));
    const QImage sample = SampleImage();
    // Colour 5 is read at (24, 24). Sampling the centres keeps away from the edges, where JPEG
    // blocks and reduced colour resolution mix neighbouring areas.
    for (int i = 0; i < 8; ++i) // the centre of each colour's 16 x 16 area
        ExpectNear(image.pixel(i % 4 * 16 + 8, i / 4 * 16 + 8), sample.pixel(i % 4, i / 4), 12,
                   "jpeg pixel " + std::to_string(i));
}

TEST(ImageCodec, PngRoundTripKeepsAlpha) {
    QImage source(3, 1, QImage::Format_ARGB32);
    // A fully transparent pixel with a colour is the hardest case: passing through premultiplied
    // alpha would turn (10, 20, 30) into black.
    source.setPixel(0, 0, qRgba(10, 20, 30, 0));
    source.setPixel(1, 0, qRgba(200, 100, 50, 128));
    source.setPixel(2, 0, qRgba(1, 2, 3, 255));
    QByteArray png;
    ASSERT_TRUE(EncodePng(source, &png));
    QImage image;
    ASSERT_TRUE(DecodePng(reinterpret_cast<const unsigned char*>(png.constData()),
                          static_cast<size_t>(png.size()), &image));
    ASSERT_TRUE(image.hasAlphaChannel());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(image.pixel(x, 0), source.pixel(x, 0)) << x;
}

TEST(ImageCodec, GreyTiffsOfEightAndSixteenBits) {
    struct Case {
        int bits, rowsPerStrip;
    };
    // Seven rows at three per strip give strips of 3, 3 and 1 rows, so the last one is short. One
    // row per strip gives seven strips, and seven rows per strip give one.
    for (const Case c : {Case{8, 3}, Case{16, 3}, Case{8, 1}, Case{16, 7}}) {
        const Bytes bytes = MakeGreyTiff(5, 7, c.bits, c.rowsPerStrip);
        CTiffDib dib;
        ASSERT_TRUE(dib.LoadFromMemory(bytes.data(), bytes.size()))
            << c.bits << " " << dib.GetError().ToUtf8();
        EXPECT_EQ(dib.GetSize(), CSize(5, 7));
        // Samples of 16 bits are reduced to 8, so both depths end up with the same 256-entry
        // palette.
        EXPECT_EQ(dib.GetHeader().biBitCount, 8);
        EXPECT_EQ(dib.GetPaletteSize(), 256 * 4);
        const QImage image = dib.ToImage();
        for (const QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(2, 3), QPoint(4, 6)}) {
            // The fixture's gradient: (4, 6) gives 160 + 60 = 220, the largest value, which still
            // fits in a byte.
            const int grey = p.x() * 40 + p.y() * 10;
            EXPECT_EQ(image.pixel(p), qRgb(grey, grey, grey))
                << c.bits << " bits at " << p.x() << "," << p.y();
        }
    }
}

TEST(ImageCodec, TiffBitmapLayout) {
    CTiffDib dib;
    ASSERT_NE(dib.Create(5, 3, 2), nullptr); // rounded up to 4 bits
    EXPECT_EQ(dib.GetHeader().biBitCount, 4);
    EXPECT_EQ(dib.GetPaletteSize(), 16 * 4);
    // Five pixels of 4 bits need 20 bits, or 3 bytes, and rows are padded to a multiple of 4.
    // Three such rows give the 12 bytes in the total below, after a 40-byte header and 64 bytes of
    // palette.
    EXPECT_EQ(dib.GetBytesPerRow(), 4);
    EXPECT_EQ(dib.GetDibSize(), 40u + 64u + 12u);
    dib.SetXDpi(96);
    // 96 dots per inch divided by 0.0254 metres is 3779.5, rounded to 3780.
    EXPECT_EQ(dib.GetHeader().biXPelsPerMeter, 3780);
    ASSERT_NE(dib.Create(3, 1, 24), nullptr);
    EXPECT_EQ(dib.GetPalette(), nullptr);
    // Three pixels of 3 bytes make 9, padded to 12.
    EXPECT_EQ(dib.GetBytesPerRow(), 12);
    EXPECT_EQ(dib.Create(kMaxImageSide + 1, 1, 8), nullptr);
}

TEST(ImageCodec, FormatFromPath) {
    EXPECT_EQ(ImageFormatFromPath(u"/a/photo.JPEG"), ImageFormat::Jpeg);
    EXPECT_EQ(ImageFormatFromPath(u"x.tif"), ImageFormat::Tiff);
    EXPECT_EQ(ImageFormatFromPath(u"x.Pcx"), ImageFormat::Pcx);
    EXPECT_EQ(ImageFormatFromPath(u"x.emf"), ImageFormat::Metafile);
    // The dot belongs to the folder, so the file has no extension.
    EXPECT_EQ(ImageFormatFromPath(u"dir.png/file"), ImageFormat::Unknown);
    EXPECT_EQ(ImageFormatFromPath(u"x.exe"), ImageFormat::Unknown);
}

namespace {

// Every fixture cut short at several lengths, and with its first bytes damaged.
std::vector<std::pair<std::string, Bytes>> DamagedVariants(const Bytes& good) {
    std::vector<std::pair<std::string, Bytes>> out;
    for (size_t keep : {size_t(0), size_t(1), size_t(8), good.size() / 2, good.size() - 2}) {
        // Skips lengths that would not shorten the file. For input under 2 bytes the unsigned
        // subtraction above wraps to a huge number, which this check also drops.
        if (keep < good.size())
            out.push_back(
                {"cut to " + std::to_string(keep), Bytes(good.begin(), good.begin() + keep)});
    }
    Bytes damaged = good;
    // XOR with a nonzero mask changes every byte it touches, whatever the byte was. TGA has no
    // signature, so there it spoils the first header fields.
    for (size_t i = 0; i < std::min<size_t>(4, damaged.size()); ++i)
        damaged[i] ^= 0x5A;
    out.push_back({"damaged magic", damaged});
    return out;
}

} // namespace

TEST(ImageCodec, RefusesTruncatedAndDamagedFiles) {
    std::vector<FormatCase> cases = ColourCases();
    cases.push_back({"jpeg", ImageFormat::Jpeg, MakeJpeg, 0});
    cases.push_back({"tiff8", ImageFormat::Tiff, [] { return MakeGreyTiff(5, 7, 8, 3); }, 0});
    cases.push_back({"tiff16", ImageFormat::Tiff, [] { return MakeGreyTiff(5, 7, 16, 7); }, 0});
    for (const FormatCase& c : cases) {
        if (std::string(c.name) == "tga2")
            continue; // its last bytes are only the footer: the pixels are all there
        for (const auto& [what, bytes] : DamagedVariants(c.make())) {
            QImage image;
            EXPECT_FALSE(Decode(c.format, bytes, &image)) << c.name << " " << what;
            // A refused file must leave the output null, not a partly filled picture.
            EXPECT_TRUE(image.isNull()) << c.name << " " << what;
        }
    }
}

namespace {

// Overwrites two bytes in place, low byte first: 20000 (0x4E20) becomes 20 4E. The buffer does not
// grow, so at + 1 must lie inside it.
void PutLe16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void PutLe32(Bytes& b, size_t at, unsigned v) {
    PutLe16(b, at, v & 0xFFFF);
    PutLe16(b, at + 2, v >> 16);
}

// Writes the high byte first, as JPEG and PNG store numbers: 20000 in two bytes becomes 4E 20.
void PutBe(Bytes& b, size_t at, unsigned v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * (bytes - 1 - i)));
}

Bytes OversizedJpeg() {
    Bytes b = MakeJpeg();
    // The scan starts after the two-byte start marker and stays 9 bytes short of the end, since
    // the last byte written is at i + 8. Only the first frame header is patched.
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) { // SOF0: length, precision, height, width
            PutBe(b, i + 5, 20000, 2);
            PutBe(b, i + 7, 20000, 2);
            break;
        }
    return b;
}

Bytes OversizedPng() {
    Bytes b = MakePng(); // IHDR data at 16, its CRC over type and data at 29
    PutBe(b, 16, 20000, 4);
    PutBe(b, 20, 20000, 4);
    // The checksum covers the 4 type bytes and 13 data bytes from offset 12. Without a new one,
    // the decoder could refuse the file for its checksum and never look at the size.
    PutBe(b, 29, static_cast<unsigned>(crc32(0, b.data() + 12, 17)), 4);
    return b;
}

Bytes OversizedTiff() {
    Bytes b = MakeGreyTiff(5, 7, 8, 7); // first two entries: width and height values
    // Entries start after the 8-byte header and 2-byte count, take 12 bytes each and hold their
    // value at +8. The two values are therefore at offsets 18 and 30.
    PutLe32(b, 8 + 2 + 8, 20000);
    PutLe32(b, 8 + 2 + 12 + 8, 20000);
    return b;
}

} // namespace

// A damaged CMYK JPEG fails inside the row loop, where libjpeg's error handler jumps out: the
// decoder's row buffer must not be lost (the sanitizer build checks for leaks). An empty TIFF
// never hands a null source to memcpy.
TEST(ImageCodec, CmykJpegAndEmptyTiffFailCleanly) {
    const Bytes cmyk = MakeCmykJpeg();
    QImage image;
    ASSERT_TRUE(DecodeJpeg(cmyk.data(), cmyk.size(), &image));
    EXPECT_NEAR(qRed(image.pixel(2, 8)), 0, 40) << "cyan has no red";
    EXPECT_NEAR(qBlue(image.pixel(2, 8)), 255, 40);
    EXPECT_NEAR(qGreen(image.pixel(13, 8)), 0, 40) << "black";
    for (const auto& [what, bytes] : DamagedVariants(cmyk)) {
        QImage damaged;
        EXPECT_FALSE(DecodeJpeg(bytes.data(), bytes.size(), &damaged)) << what;
    }
    CTiffDib empty;
    EXPECT_FALSE(empty.LoadFromMemory(nullptr, 0));
}

TEST(ImageCodec, RefusesOversizedDeclaredSizes) {
    Bytes bmp = MakeBmp();
    PutLe32(bmp, 18, 20000);
    PutLe32(bmp, 22, 20000);
    Bytes tga = MakeTga();
    PutLe16(tga, 12, 20000);
    PutLe16(tga, 14, 20000);
    Bytes pcx = MakePcx8();
    // PCX stores the last coordinate, not the size: 19999 with a start of 0 means 20000 pixels.
    PutLe16(pcx, 8, 19999);
    PutLe16(pcx, 10, 19999);
    Bytes gif = MakeGif();
    PutLe16(gif, 6, 20000);
    PutLe16(gif, 8, 20000);
    Bytes wide = MakePcx24(); // within each side's limit but beyond 256 MB of pixels
    PutLe16(wide, 8, 16383);
    PutLe16(wide, 10, 16383);
    struct Case {
        const char* name;
        ImageFormat format;
        Bytes bytes;
    };
    const Case cases[] = {
        {"jpeg", ImageFormat::Jpeg, OversizedJpeg()},
        {"png", ImageFormat::Png, OversizedPng()},
        {"tiff", ImageFormat::Tiff, OversizedTiff()},
        {"bmp", ImageFormat::Bmp, bmp},
        {"tga", ImageFormat::Tga, tga},
        {"pcx", ImageFormat::Pcx, pcx},
        {"gif", ImageFormat::Gif, gif},
        {"pcx area", ImageFormat::Pcx, wide},
    };
    for (const Case& c : cases) {
        QImage image;
        EXPECT_FALSE(Decode(c.format, c.bytes, &image)) << c.name;
    }
    // Each side may be in range while the area is not. 8192 x 8192 at four bytes a pixel is
    // exactly 256 MB and is still allowed; 16384 x 16384 is four times that.
    EXPECT_FALSE(IsImageSizeAllowed(16384, 16384));
    EXPECT_TRUE(IsImageSizeAllowed(8192, 8192));
    EXPECT_FALSE(IsImageSizeAllowed(0, 5));
}

TEST(ImageCodec, TruncatedMetafileIsRecognisedButRefused) {
    Bytes wmf{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0};
    // The first four bytes are enough to recognise the format, but decoding needs the rest of the
    // file.
    EXPECT_EQ(SniffImageFormat(wmf.data(), wmf.size()), ImageFormat::Metafile);
    QImage image;
    EXPECT_FALSE(Decode(ImageFormat::Metafile, wmf, &image));
}

TEST(ImageCodec, OneBitTiffWhiteIsZero) {
    // 8 x 1 pixels, one byte 0x0F, photometric 0 (white is zero), no rows-per-strip tag.
    struct Entry {
        unsigned tag, type, value;
    };
    // Each row holds tag, type and value. The strip offset adds up the parts before the pixels: 8
    // for the header, 2 for the count, 7 x 12 for the entries and 4 for the next-directory link,
    // 98 in all.
    const Entry entries[] = {{256, 4, 8}, {257, 4, 1}, {258, 3, 1},
                             {259, 3, 1}, {262, 3, 0}, {273, 4, 8 + 2 + 7 * 12 + 4},
                             {279, 4, 1}};
    Bytes tiff{'I', 'I', 42, 0, 8, 0, 0, 0, 7, 0};
    for (const Entry& e : entries)
        tiff = Cat({tiff, Le16(e.tag), Le16(e.type), Le32(1), Le32(e.value)});
    tiff = Cat({tiff, Le32(0), {0x0F}});
    CTiffDib dib;
    ASSERT_TRUE(dib.LoadFromMemory(tiff.data(), tiff.size())) << dib.GetError().ToUtf8();
    EXPECT_EQ(dib.GetHeader().biBitCount, 1);
    const QImage image = dib.ToImage();
    // The high bit is the leftmost pixel, so 0x0F gives four zeros, shown white, and then four
    // ones, shown black.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(7, 0), qRgb(0, 0, 0));
}
