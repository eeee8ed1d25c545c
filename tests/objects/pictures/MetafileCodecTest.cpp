/*
 * Builds EMF and WMF files record by record, decodes them and checks the size and a few chosen
 * pixels of the resulting image. EmfWriter and WmfWriter put the headers first, collect records in
 * drawing order and close the file in Finish, whose bytes go through Decode to DecodeMetafile.
 * Objects must be created and selected before the records that draw with them, as in a real
 * metafile. Further tests send pictures through MakeEnhMetaFile and back, read a fixture file, and
 * feed in damaged bytes that must end quickly and in a consistent result.
 */
#include "ImageFixtures.h"

#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/MetafileCodec.h"
#include "platform/EnhMetaFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <utility>

using namespace vzxtest;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);
// Metafile colours keep red in the lowest byte and blue in the third, the reverse of QRgb, hence a
// second set of constants.
constexpr unsigned kRedRef = 0x0000FF;
constexpr unsigned kBlueRef = 0xFF0000;
constexpr unsigned kGreenRef = 0x00FF00;

// An EMF of 48 x 48 pixels: the frame is 1270 x 1270 hundredths of a millimetre on a
// reference device of exactly 96 pixels per inch, so device units are image pixels.
class EmfWriter {
public:
    // The header takes 8 + 20 * 4 = 88 bytes. The frame of 12.7 mm on a device of 960 pixels over
    // 254 mm gives 12.7 * 960 / 254 = 48 pixels. The total file size at offset 48 is left 0 until
    // Finish.
    EmfWriter() {
        Record(1, {0, 0, 47,   47, 0, 0, 1270, 1270, 0x464D4520, 0x10000,
                   0, 0, 0x10, 0,  0, 0, 960,  960,  254,        254});
    }
    // The size field counts the type and the size themselves, so a rectangle with four values
    // takes 8 + 16 = 24 bytes.
    void Record(unsigned type, std::initializer_list<long> values) {
        Bytes r = Cat({Le32(type), Le32(8 + 4 * values.size())});
        for (long v : values)
            r = Cat({r, Le32(static_cast<unsigned long>(v))});
        Raw(r);
    }
    // Takes a complete record whose size field the caller has worked out, for records holding
    // 16-bit text or bitmap data. Its length must be a multiple of four.
    void Raw(const Bytes& record) { m_bytes = Cat({m_bytes, record}); }
    // Adds the 20-byte end record first, so that the total written at offset 48 includes it. Call
    // it once, after the last record, since it appends to the collected bytes.
    Bytes Finish() {
        Record(14, {0, 16, 20});
        return Patch(m_bytes, 48, Le32(m_bytes.size()));
    }

private:
    Bytes m_bytes;
};

// A placeable WMF whose box is 0, 0, right, bottom in units of `inch` per inch.
class WmfWriter {
public:
    // Writes the 22-byte placeable header and then the 18-byte standard one, so the first record
    // starts at offset 40. The units per inch are at offset 14. Other tests cut and patch at these
    // offsets.
    WmfWriter(int right, int bottom, int inch) {
        m_bytes = Cat({Le32(0x9AC6CDD7), Le16(0), Le16(0), Le16(0), Le16(right), Le16(bottom),
                       Le16(inch), Le32(0), Le16(0)});
        m_bytes = Cat({m_bytes, Le16(1), Le16(9), Le16(0x300), Le32(0), Le16(8), Le32(0), Le16(0)});
    }
    // Sizes count 16-bit words, including three for the size and the function, so the tail must
    // have an even length. Parameters are stored in the reverse order of the drawing call: a
    // rectangle is bottom, right, top, left. Negative values are cut to their low 16 bits.
    void Record(unsigned function, std::initializer_list<int> words, const Bytes& tail = {}) {
        Bytes r = Cat({Le32(3 + words.size() + tail.size() / 2), Le16(function)});
        for (int w : words)
            r = Cat({r, Le16(static_cast<unsigned>(w) & 0xFFFF)});
        m_bytes = Cat({m_bytes, r, tail});
    }
    // The end record has function 0 and no parameters. It is appended to the collected bytes, so
    // call this once per writer.
    Bytes Finish() {
        Record(0, {});
        return m_bytes;
    }

private:
    Bytes m_bytes;
};

// Also checks that the returned flag agrees with the image, so callers need only look at whether
// the image is null.
QImage Decode(const Bytes& bytes) {
    QImage image;
    const bool ok = DecodeMetafile(bytes.data(), bytes.size(), &image);
    EXPECT_EQ(ok, !image.isNull());
    return image;
}

// The EMF records of a solid brush and a pen, created and selected.
void SelectColours(EmfWriter& emf, unsigned brush, unsigned pen, int penWidth) {
    // The brush takes object index 1 and the pen index 2. A test that creates more objects after
    // this call must use another index, as RestoreDcBringsBackThePen does with 3.
    emf.Record(39, {1, 0, static_cast<long>(brush), 0});
    emf.Record(37, {1});
    emf.Record(38, {2, 0, penWidth, 0, static_cast<long>(pen)});
    emf.Record(37, {2});
}

// Counts pixels with a grey value below 128, right and bottom edges included. The area must lie
// inside the image.
int DarkPixels(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// A 2 x 2 bottom-up 24-bit DIB: top row red, green; bottom row blue, white.
Bytes Dib24() {
    // Pixels are stored blue, green, red, and the bottom row comes first. Two pixels take 6 bytes,
    // and each row is padded to a multiple of four, so 8 bytes a row and 16 in all.
    const Bytes header = Cat({Le32(40), Le32(2), Le32(2), Le16(1), Le16(24), Le32(0), Le32(16),
                              Le32(0), Le32(0), Le32(0), Le32(0)});
    const Bytes rows = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    return Cat({header, rows});
}

// The same picture as an 8-bit DIB with a four-colour palette.
Bytes Dib8() {
    // Palette entries are blue, green, red and a zero: 0 is red, 1 green, 2 blue, 3 white. The
    // bottom row 2, 3 is therefore blue and white, and each row is padded from 2 to 4 bytes.
    const Bytes header = Cat({Le32(40), Le32(2), Le32(2), Le16(1), Le16(8), Le32(0), Le32(8),
                              Le32(0), Le32(0), Le32(4), Le32(0)});
    const Bytes palette = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    const Bytes rows = {2, 3, 0, 0, 0, 1, 0, 0};
    return Cat({header, palette, rows});
}

// The same picture as a 16-bit DIB with 5-6-5 bit fields.
Bytes Dib565() {
    // Compression 3 means that three colour masks follow the 40-byte header, so 52 bytes come
    // before the pixels. A row of two 16-bit pixels is 4 bytes and needs no padding.
    const Bytes header = Cat({Le32(40), Le32(2), Le32(2), Le16(1), Le16(16), Le32(3), Le32(8),
                              Le32(0), Le32(0), Le32(0), Le32(0)});
    const Bytes masks = Cat({Le32(0xF800), Le32(0x07E0), Le32(0x001F)});
    return Cat({header, masks, Le16(0x001F), Le16(0xFFFF), Le16(0xF800), Le16(0x07E0)});
}

// An EMF drawing a DIB (its header, palette or masks take infoSize bytes) over 8, 8, 16, 16.
Bytes EmfWithDib(const Bytes& dib, unsigned long infoSize) {
    // The fixed part of the record is 20 words of 32 bits, so the DIB starts at offset 80 and its
    // pixels at 80 + infoSize. A wrong infoSize would shift the pixels into the palette or the
    // masks.
    EmfWriter emf;
    emf.Raw(Cat({Le32(81),
                 Le32(80 + dib.size()),
                 Le32(0),
                 Le32(0),
                 Le32(0),
                 Le32(0),
                 Le32(8),
                 Le32(8),
                 Le32(0),
                 Le32(0),
                 Le32(2),
                 Le32(2),
                 Le32(80),
                 Le32(infoSize),
                 Le32(80 + infoSize),
                 Le32(dib.size() - infoSize),
                 Le32(0),
                 Le32(0x00CC0020),
                 Le32(16),
                 Le32(16),
                 dib}));
    return emf.Finish();
}

// Samples the middle of three quarters: with 8, 8 and half 8 these are (12, 12), (20, 12) and (12,
// 20). The fourth quarter is white like the background and would prove nothing. The last point, 2
// pixels up and left of the corner, shows that the picture does not spill out.
void ExpectDibQuadrants(const QImage& image, int left, int top, int half) {
    EXPECT_EQ(image.pixel(left + half / 2, top + half / 2), kRed);
    EXPECT_EQ(image.pixel(left + half + half / 2, top + half / 2), kGreen);
    EXPECT_EQ(image.pixel(left + half / 2, top + half + half / 2), kBlue);
    EXPECT_EQ(image.pixel(left - 2, top - 2), kWhite);
}

} // namespace

TEST(Metafile, EmfRectangleIsFilledAndFramed) {
    EmfWriter emf;
    // A pen 3 units wide covers pixels on both sides of its line, so the samples at x = 10 and y =
    // 38 fall on the frame.
    SelectColours(emf, kRedRef, kBlueRef, 3);
    emf.Record(43, {10, 10, 38, 38});
    const QImage image = Decode(emf.Finish());
    ASSERT_EQ(image.size(), QSize(48, 48));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(24, 24), kRed);
    EXPECT_EQ(image.pixel(10, 24), kBlue);
    EXPECT_EQ(image.pixel(24, 38), kBlue);
    EXPECT_EQ(image.pixel(4, 4), kWhite);
    EXPECT_EQ(image.pixel(44, 44), kWhite);
}

TEST(Metafile, WmfWindowFillsThePlaceableBox) {
    // 64 x 32 pixels in twips, and in the hundredths of a millimetre our RTF reader and Word
    // import write; the window of 200 x 100 units covers all of it.
    const int boxes[][3] = {{960, 480, 1440}, {1693, 847, 2540}};
    for (const auto& box : boxes) {
        // Sizes follow from box / inch * 96: 960 / 1440 * 96 is exactly 64, while 1693 / 2540 * 96
        // is 63.99 and must be rounded to 64, not cut to 63.
        WmfWriter wmf(box[0], box[1], box[2]);
        wmf.Record(0x020B, {0, 0});
        wmf.Record(0x020C, {100, 200});
        // The 32-bit colour is split into two words, the low one first. Brush and pen take object
        // slots 0 and 1 in the order they are created.
        wmf.Record(0x02FC, {0, kRedRef & 0xFFFF, kRedRef >> 16, 0});
        wmf.Record(0x012D, {0});
        wmf.Record(0x02FA, {0, 1, 0, kBlueRef & 0xFFFF, kBlueRef >> 16});
        wmf.Record(0x012D, {1});
        // Bottom 75, right 150, top 25, left 50. At 64 / 200 = 0.32 pixels per unit this covers x
        // 16 to 48 and y 8 to 24, so (16, 16) lies on the blue left edge.
        wmf.Record(0x041B, {75, 150, 25, 50});
        const QImage image = Decode(wmf.Finish());
        ASSERT_EQ(image.size(), QSize(64, 32)) << box[2];
        EXPECT_EQ(image.pixel(32, 16), kRed);
        EXPECT_EQ(image.pixel(16, 16), kBlue);
        EXPECT_EQ(image.pixel(8, 4), kWhite);
        EXPECT_EQ(image.pixel(52, 28), kWhite);
    }
}

// A window moved and widened after it was set maps what follows through the changed window.
TEST(Metafile, WmfWindowCanBeOffsetAndScaled) {
    WmfWriter wmf(960, 480, 1440); // 64 x 32 pixels
    wmf.Record(0x020B, {0, 0});
    wmf.Record(0x020C, {100, 200});
    wmf.Record(0x020F, {0, 100});     // origin 100, 0
    wmf.Record(0x0410, {1, 1, 1, 2}); // extent 400 x 100
    wmf.Record(0x02FC, {0, kRedRef & 0xFFFF, kRedRef >> 16, 0});
    wmf.Record(0x012D, {0});
    wmf.Record(0x02FA, {5, 0, 0, 0, 0}); // null pen
    wmf.Record(0x012D, {1});
    // With the changed window, x 100 to 300 maps to 0 to 32, the left half. With the window as
    // first set it would map to 32 to 96, so the two pixel checks would come out the other way
    // round.
    wmf.Record(0x041B, {100, 300, 0, 100});
    const QImage image = Decode(wmf.Finish());
    ASSERT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.pixel(16, 16), kRed);
    EXPECT_EQ(image.pixel(48, 16), kWhite);
}

TEST(Metafile, PlainWmfIsSizedByItsWindow) {
    WmfWriter placeable(0, 0, 1440);
    Bytes wmf = placeable.Finish();
    // Removing the 22 bytes of the placeable header leaves a plain WMF, which carries no size of
    // its own.
    wmf.erase(wmf.begin(), wmf.begin() + 22);
    wmf.resize(18); // the header alone
    // A window extent record of 5 words, height 20 before width 30, then the end record of 3
    // words. One window unit becomes one pixel.
    const Bytes records = Cat({Le32(5), Le16(0x020C), Le16(20), Le16(30), Le32(3), Le16(0)});
    QImage image;
    EXPECT_FALSE(DecodeMetafile(wmf.data(), wmf.size(), &image)); // no window: no size
    const Bytes sized = Cat({wmf, records});
    image = Decode(sized);
    EXPECT_EQ(image.size(), QSize(30, 20));
}

TEST(Metafile, EmfMappingModesPlaceTheRectangle) {
    // The setup pairs hold a record type and its values and are written in order before the
    // rectangle, as later mapping records build on earlier ones.
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, std::vector<long>>> setup;
        std::vector<long> rect;
        QPoint inside;
        QPoint outside;
    };
    // Expected areas in pixels: anisotropic 500 of 1000 units to 24 of 48; isotropic uses the
    // smaller scale, 0.048, so 500 units high gives 24; the window scaled to 96 and the viewport
    // scaled to 24 each halve 48 to 24; with origins, -100 maps to 0 and -76 to 24; 635 hundredths
    // of a millimetre are 24 pixels, downwards for negative y; the world transform, with floats
    // given as their bit patterns, maps x 0 to 12 onto 24 to 48.
    const Case cases[] = {
        {"anisotropic",
         {{17, {8}}, {9, {1000, 500}}, {11, {48, 48}}},
         {500, 250, 1000, 500},
         {36, 36},
         {12, 12}},
        {"isotropic keeps the aspect",
         {{17, {7}}, {9, {1000, 500}}, {11, {48, 48}}},
         {0, 0, 1000, 500},
         {24, 12},
         {24, 36}},
        {"scaled window",
         {{17, {8}}, {9, {48, 48}}, {11, {48, 48}}, {32, {2, 1, 2, 1}}},
         {0, 0, 48, 48},
         {12, 12},
         {36, 36}},
        {"scaled viewport",
         {{17, {8}}, {9, {48, 48}}, {11, {96, 96}}, {31, {1, 4, 1, 4}}},
         {0, 0, 48, 48},
         {12, 12},
         {36, 36}},
        {"origins", {{10, {-100, -100}}, {12, {0, 0}}}, {-100, -100, -76, -76}, {12, 12}, {36, 36}},
        {"himetric has y up", {{17, {3}}}, {0, 0, 635, -635}, {12, 12}, {12, 36}},
        {"world transform",
         {{35, {0x40000000, 0, 0, 0x40000000, 0x41C00000, 0}}}, // scale 2, 24 to the right
         {0, 0, 12, 12},
         {36, 12},
         {12, 12}},
    };
    for (const Case& c : cases) {
        EmfWriter emf;
        SelectColours(emf, kRedRef, kRedRef, 0);
        for (const auto& [type, values] : c.setup) {
            // The values sit in a vector, which Record cannot take as its initializer list, so the
            // same layout is built here.
            Bytes r = Cat({Le32(type), Le32(8 + 4 * values.size())});
            for (long v : values)
                r = Cat({r, Le32(static_cast<unsigned long>(v))});
            emf.Raw(r);
        }
        emf.Record(43, {c.rect[0], c.rect[1], c.rect[2], c.rect[3]});
        const QImage image = Decode(emf.Finish());
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.pixel(c.inside), kRed) << c.name;
        EXPECT_EQ(image.pixel(c.outside), kWhite) << c.name;
    }
}

TEST(Metafile, TextDrawsInsideItsBox) {
    EmfWriter emf;
    // A negative height asks for a character height of 16 units rather than a line height. The
    // rest of the 104-byte record, including the face name, is filled with zeros.
    Bytes font = Cat({Le32(82), Le32(104), Le32(1), Le32(static_cast<unsigned long>(-16)), Le32(0),
                      Le32(0), Le32(0), Le32(700), Le32(0)});
    font.resize(104, 0);
    emf.Raw(font);
    emf.Record(37, {1});
    emf.Record(18, {1}); // transparent
    // "HHHH" at (4, 16), top aligned.
    emf.Raw(Cat({Le32(84), Le32(84), Le32(0),  Le32(0),   Le32(0),   Le32(0),   Le32(1),  Le32(0),
                 Le32(0),  Le32(4),  Le32(16), Le32(4),   Le32(76),  Le32(0),   Le32(0),  Le32(0),
                 Le32(0),  Le32(0),  Le32(0),  Le16('H'), Le16('H'), Le16('H'), Le16('H')}));
    const QImage image = Decode(emf.Finish());
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(DarkPixels(image, QRect(4, 16, 44, 20)), 20);
    // Nothing may be drawn above y = 14: with top alignment the point at y = 16 is the top of the
    // text, whereas baseline alignment would put the letters above it.
    EXPECT_EQ(DarkPixels(image, QRect(0, 0, 48, 14)), 0);

    WmfWriter wmf(48, 48, 96);
    wmf.Record(0x012E, {24}); // baseline
    // Three characters, padded to whole words, then y = 30 and x = 2. With baseline alignment the
    // letters stand above y = 30, so the rows from 32 on stay empty.
    wmf.Record(0x0521, {3, 'W' | ('W' << 8), 'W', 30, 2});
    const QImage fromWmf = Decode(wmf.Finish());
    ASSERT_FALSE(fromWmf.isNull());
    EXPECT_GT(DarkPixels(fromWmf, QRect(2, 14, 46, 17)), 10);
    EXPECT_EQ(DarkPixels(fromWmf, QRect(0, 32, 48, 16)), 0);
}

// Text records that give their spacing place each character at its recorded advance: "II"
// with the second I 36 units on in an EMF, and in a WMF a Chinese character (two bytes of code
// page 936, 20 units each) followed by an I 40 units on.
TEST(Metafile, TextFollowsItsRecordedSpacing) {
    // Both variants contain the advances 36 and 8 at offset 80; the variants differ just in
    // whether the record's offset field points to them or is 0.
    const auto emfText = [](bool spaced) {
        EmfWriter emf;
        Bytes font = Cat({Le32(82), Le32(104), Le32(1), Le32(static_cast<unsigned long>(-16)),
                          Le32(0), Le32(0), Le32(0), Le32(400), Le32(0)});
        font.resize(104, 0);
        emf.Raw(font);
        emf.Record(37, {1});
        emf.Record(18, {1});
        emf.Raw(Cat({Le32(84),
                     Le32(88),
                     Le32(0),
                     Le32(0),
                     Le32(0),
                     Le32(0),
                     Le32(1),
                     Le32(0),
                     Le32(0),
                     Le32(2),
                     Le32(16),
                     Le32(2),
                     Le32(76),
                     Le32(0),
                     Le32(0),
                     Le32(0),
                     Le32(0),
                     Le32(0),
                     Le32(spaced ? 80 : 0),
                     Le16('I'),
                     Le16('I'),
                     Le32(36),
                     Le32(8)}));
        return Decode(emf.Finish());
    };
    const QRect right(34, 0, 14, 48);
    EXPECT_EQ(DarkPixels(emfText(false), right), 0);
    EXPECT_GT(DarkPixels(emfText(true), right), 5);

    const auto wmfText = [](bool spaced) {
        WmfWriter wmf(48, 48, 96);
        // The byte 134 is the character set that selects code page 936; without it the two bytes
        // of the Chinese character would not be read as one.
        Bytes font = Cat({Le16(static_cast<unsigned>(-16) & 0xFFFF), Le16(0), Le16(0), Le16(0),
                          Le16(400), Bytes{0, 0, 0, 134, 0, 0, 0, 0}});
        font.resize(50, 0);
        wmf.Record(0x02FB, {}, font);
        wmf.Record(0x012D, {0});
        wmf.Record(0x0102, {1});
        const Bytes text = {0xD6, 0xD0, 'I', 0};
        const Bytes dx = spaced ? Cat({Le16(20), Le16(20), Le16(8)}) : Bytes{};
        wmf.Record(0x0A32, {16, 2, 3, 0}, Cat({text, dx}));
        return Decode(wmf.Finish());
    };
    const QRect beyond(40, 0, 8, 48);
    EXPECT_EQ(DarkPixels(wmfText(false), beyond), 0);
    EXPECT_GT(DarkPixels(wmfText(true), beyond), 5);
}

// An EMF of one character at 40 pixels in the given face, top-left aligned at (4, 4).
Bytes EmfCharacter(const char16_t* face, char16_t character) {
    // The face name starts at offset 40 of the font record and has room for 32 UTF-16 units up to
    // 104, the closing zero included. The resize fills the unused part with zeros.
    EmfWriter emf;
    Bytes font = Cat({Le32(82), Le32(104), Le32(1), Le32(static_cast<unsigned long>(-40)), Le32(0),
                      Le32(0), Le32(0), Le32(400), Le32(0), Le32(0)});
    for (const char16_t* c = face; *c; ++c)
        font = Cat({font, Le16(*c)});
    font.resize(104, 0);
    emf.Raw(font);
    emf.Record(37, {1});
    emf.Record(18, {1});
    emf.Raw(Cat({Le32(84), Le32(80), Le32(0), Le32(0), Le32(0), Le32(0),         Le32(1),
                 Le32(0),  Le32(0),  Le32(4), Le32(4), Le32(1), Le32(76),        Le32(0),
                 Le32(0),  Le32(0),  Le32(0), Le32(0), Le32(0), Le16(character), Le16(0)}));
    return emf.Finish();
}

// Wingdings text draws the Unicode counterparts of its symbols, as the board's own text does:
// "J" is the smiling face, "\xFC" the check mark.
TEST(Metafile, WingdingsTextDrawsItsSymbols) {
    for (const auto& [code, counterpart] : {std::pair{u'J', u'\u263A'}, {u'\xFC', u'\u2713'}}) {
        const QImage symbol = Decode(EmfCharacter(u"Wingdings", code));
        ASSERT_FALSE(symbol.isNull());
        // Guards the comparison below, which two blank images would also pass.
        EXPECT_GT(DarkPixels(symbol, QRect(0, 0, 48, 48)), 20);
        EXPECT_EQ(symbol, Decode(EmfCharacter(u"Symbola", counterpart))) << int(code);
    }
}

TEST(Metafile, DibsLandOnTheirRectangles) {
    // The second argument is the 40-byte header plus what precedes the pixels: nothing for 24
    // bits, 4 * 4 = 16 palette bytes for 8 bits, 3 * 4 = 12 mask bytes for 5-6-5.
    ExpectDibQuadrants(Decode(EmfWithDib(Dib24(), 40)), 8, 8, 8);
    ExpectDibQuadrants(Decode(EmfWithDib(Dib8(), 56)), 8, 8, 8);
    ExpectDibQuadrants(Decode(EmfWithDib(Dib565(), 52)), 8, 8, 8);

    // STRETCHDIB of the 8-bit form into the box of a 48 x 48 picture.
    WmfWriter wmf(48, 48, 96);
    const Bytes dib8 = Dib8();
    // In reverse order again: the raster operation as two words, the source size 2 x 2 and its
    // origin, then the target size 20 x 20 at 10, 10. Each source pixel becomes a square of 10
    // pixels.
    wmf.Record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 10, 10}, dib8);
    ExpectDibQuadrants(Decode(wmf.Finish()), 10, 10, 10);
}

TEST(Metafile, EmfPathIsFilled) {
    EmfWriter emf;
    SelectColours(emf, kGreenRef, kGreenRef, 0);
    // Lines between the path's begin and end records are collected, and the fill record paints
    // them with the selected brush. The triangle's slanted side is x + y = 48, so (10, 10) lies
    // inside and (40, 40) outside.
    emf.Record(59, {});
    emf.Record(27, {4, 4});
    emf.Record(54, {44, 4});
    emf.Record(54, {4, 44});
    emf.Record(61, {});
    emf.Record(60, {});
    emf.Record(62, {0, 0, 47, 47});
    const QImage image = Decode(emf.Finish());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(10, 10), kGreen);
    EXPECT_EQ(image.pixel(40, 40), kWhite);
}

TEST(Metafile, RestoreDcBringsBackThePen) {
    EmfWriter emf;
    SelectColours(emf, kRedRef, kRedRef, 0);
    emf.Record(33, {});
    emf.Record(38, {3, 0, 1, 0, static_cast<long>(kBlueRef)});
    emf.Record(37, {3});
    // The value -1 restores the most recently saved state, so the line is drawn with the red pen
    // selected before the save, not the blue one selected after it.
    emf.Record(34, {-1});
    emf.Record(27, {0, 20});
    emf.Record(54, {47, 20});
    const QImage image = Decode(emf.Finish());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(24, 20), kRed);
}

TEST(Metafile, OwnMetafilesGiveThePictureBack) {
    // Neighbouring pixels differ in colour, so a shift by one pixel or any smoothing would break
    // the exact comparison. The odd widths and heights help to show errors in rounding the size.
    const auto gradient = [](int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x * y) % 256));
        return image;
    };
    // The sample is converted because image equality also compares the pixel format, and the
    // decoder gives RGB32.
    const QImage pictures[] = {SampleImage().convertToFormat(QImage::Format_RGB32),
                               gradient(37, 23), gradient(641, 479)};
    for (const QImage& picture : pictures) {
        const std::vector<BYTE> emf = MakeEnhMetaFile(picture, u"picture");
        QImage image;
        ASSERT_TRUE(DecodeImage(ImageFormat::Metafile, emf.data(), emf.size(), &image));
        EXPECT_EQ(image, picture) << picture.width();
    }
}

TEST(Metafile, HostFixturesDecode) {
    QFile file(QString::fromStdString(TestDataPath("../host/scripts/data/small-picture.emf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Bytes bytes = ToBytes(file.readAll());
    const QImage image = Decode(bytes);
    ASSERT_EQ(image.size(), QSize(6, 4));
    // Two opposite corners with the same expected colour show that the picture reaches the edges
    // of the 6 x 4 image.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(5, 3), qRgb(255, 0, 255));
}

TEST(Metafile, DamagedInputsFailOrStayClean) {
    EmfWriter good;
    SelectColours(good, kRedRef, kRedRef, 0);
    good.Record(43, {10, 10, 38, 38});
    const Bytes emf = good.Finish();
    // The size of the header record. The record after it creates the brush, so its size field is
    // at 88 + 4 and its object index at 88 + 8.
    const size_t firstRecord = 88;
    // The header followed by 16 million bytes of 8-byte records and no end record, to check that a
    // long run of records ends within the time limit.
    Bytes loop = Bytes(emf.begin(), emf.begin() + firstRecord);
    for (int i = 0; i < 2000000; ++i)
        loop.insert(loop.end(), {70, 0, 0, 0, 8, 0, 0, 0}); // empty comments
    WmfWriter wmf(960, 480, 1440);
    // Claims 32767 points but holds a single one, so the decoder must check the count against the
    // record's length before reading.
    wmf.Record(0x0325, {0x7FFF, 1, 1});
    const Bytes hugeWmfCount = wmf.Finish();
    struct Case {
        const char* name;
        Bytes bytes;
        bool mayDecode;
    };
    // The flag false means that decoding must fail; true accepts either result. In the huge point
    // count, 0x40000000 points of 8 bytes are 0x200000000 bytes, which is 0 in 32 bits, so a
    // length check done in 32 bits would let it pass. That record is put before the last 20 bytes,
    // the end record, to keep the file otherwise whole. Offsets 32 and 16 are the right edges of
    // the frame and of the bounds.
    const Case cases[] = {
        {"truncated header", Bytes(emf.begin(), emf.begin() + 60), false},
        {"record size 0", Patch(emf, firstRecord + 4, Le32(0)), false},
        {"record size past the end", Patch(emf, firstRecord + 4, Le32(0x7FFFFFF0)), false},
        {"misaligned record size", Patch(emf, firstRecord + 4, Le32(22)), false},
        {"huge frame", Patch(emf, 32, Le32(0x7FFFFFFF)), false},
        {"negative frame and bounds",
         Patch(Patch(emf, 32, Le32(static_cast<unsigned long>(-5000))), 16, Le32(0x80000000)),
         false},
        {"huge point count",
         Cat({Bytes(emf.begin(), emf.end() - 20),
              Cat({Le32(4), Le32(36), Le32(0), Le32(0), Le32(0), Le32(0), Le32(0x40000000), Le32(1),
                   Le32(1)}),
              Bytes(emf.end() - 20, emf.end())}),
         true},
        {"object index out of range", Patch(emf, firstRecord + 8, Le32(0x7FFFFFFF)), true},
        {"two million records", loop, false},
        {"wmf huge count", hugeWmfCount, true},
        {"wmf truncated placeable", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}, false},
        {"wmf zero inch", Patch(hugeWmfCount, 14, Le16(0)), false},
        {"wmf record size 0", Patch(hugeWmfCount, 40, Le32(0)), false},
    };
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        QImage image;
        const bool ok = DecodeMetafile(c.bytes.data(), c.bytes.size(), &image);
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
        // Whatever the damage, the flag and the image must agree: a failure may not leave a partly
        // drawn image behind.
        EXPECT_EQ(ok, !image.isNull()) << c.name;
        if (!c.mayDecode) {
            EXPECT_FALSE(ok) << c.name;
        }
    }
}
