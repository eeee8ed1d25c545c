// Renderings as RTF picture data: JPEG bytes of the bitmap in hexadecimal lines.
#include "RtfCheck.h"

#include "objects/pictures/RtfPicture.h"
#include "platform/Bitmap.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vzxtest;

TEST(RtfPicture, HexLinesOfAHundredBytes) {
    // 250 bytes make lines of 100, 100 and 50 bytes, or 200, 200 and 100 digits. Exactly 200 bytes
    // must not add an empty third line, and no bytes write nothing.
    const struct {
        size_t size;
        std::vector<size_t> lines; // hex digits per line
    } cases[] = {{250, {200, 200, 100}}, {200, {200, 200}}, {1, {2}}, {0, {}}};
    for (const auto& c : cases) {
        std::vector<BYTE> data(c.size, 0xAB);
        const std::string hex =
            WrittenText([&](FILE* f) { CRtfPicture::WriteHex(f, data.data(), data.size()); });
        std::vector<size_t> lines;
        size_t start = 0;
        for (size_t end; (end = hex.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(end - start);
        EXPECT_EQ(lines, c.lines) << c.size;
        // After the loop, start is just past the last line feed, so equality means no digits
        // follow it. For empty output both are 0.
        EXPECT_EQ(start, hex.size()) << "every line ends with a line feed";
    }
    const BYTE bytes[] = {0x00, 0x0F, 0xF0, 0xFF};
    // Leading zeros are kept and the digits are lower case.
    EXPECT_EQ(WrittenText([&](FILE* f) { CRtfPicture::WriteHex(f, bytes, 4); }), "000ff0ff\n");
}

TEST(RtfPicture, JpegOfTheBitmap) {
    QImage pixels(30, 20, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    CBitmap bitmap;
    bitmap.CreateFromImage(pixels);
    CRtfPicture picture;
    ASSERT_TRUE(picture.SetBitmap(&bitmap));
    const QImage decoded = QImage::fromData(picture.GetBytes(), "JPEG");
    EXPECT_EQ(decoded.size(), QSize(30, 20));
    // The goal sizes are in twips, 15 to a pixel: 30 * 15 = 450 and 20 * 15 = 300.
    const std::string rtf = WrittenText([&](FILE* f) { picture.Write(f, 30, 20, 450, 300); });
    const std::string head = "\\picw30\\pich20\\picwgoal450\\pichgoal300\\jpegblip\n";
    ASSERT_EQ(rtf.substr(0, head.size()), head);
    // A JPEG stream starts with the bytes FF D8.
    EXPECT_EQ(rtf.substr(head.size(), 4), "ffd8");
    // Write leaves the enclosing group and the \pict keyword to its caller, so they are added here
    // before the structure is checked.
    EXPECT_EQ(CheckRtfStructure("{\\pict" + rtf + "}"), "");

    CBitmap empty;
    EXPECT_FALSE(picture.SetBitmap(&empty));
    EXPECT_FALSE(picture.SetBitmap(nullptr));
}
