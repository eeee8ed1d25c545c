// The item property, line, fill, vertex, geometry and picture commands on the wire: the bytes
// each writes after the common header, the fields a decode gives back, and the received
// commands that are refused because no sender of this system could have built them.
#include "CommandWire.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageItem.h"
#include "protocol/CmdInsertPicture.h"
#include "protocol/CmdItemGeometry.h"
#include "protocol/CmdItemProperties.h"
#include "protocol/CmdItemStyle.h"
#include "protocol/CmdVertex.h"
#include "protocol/CommandTypes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using cmdtest::Fields;

// Pins the payloads of the item commands and what their decoding gives back. The table compares
// encoded commands with fixed hex and then checks the decoded fields, while the picture test
// carries a real file through the command and compares a second encoding with the first. The
// extension test covers the text rules that the picture command applies to file names on both
// sides. The last table holds payloads that must produce no command.
TEST(ItemEditCommands, GoldenPayloadsAndTheirDecode) {
    cmdtest::ExpectGoldenCases({
        {"item properties", [] { return std::make_unique<CCmdItemProperties>(4, CString(u"图1")); },
         "04000000 FFFEFF02 FE56 3100", Fields<CCmdItemProperties>([](CCmdItemProperties& c) {
             EXPECT_EQ(c.m_nWrap, 4);
             EXPECT_EQ(c.m_strCaption, CString(u"图1"));
         })},
        {"line colour", [] { return std::make_unique<CCmdLineColor>(0x00123456); }, "56341200",
         Fields<CCmdLineColor>([](CCmdLineColor& c) { EXPECT_EQ(c.m_crColor, 0x123456u); })},
        {"fill", [] { return std::make_unique<CCmdFillStyle>(3, 0x00FF00); }, "0300 00FF0000",
         Fields<CCmdFillStyle>([](CCmdFillStyle& c) {
             // The fill code takes two bytes and the colour four, so 3 is written 0300 and
             // 0x00FF00 becomes 00FF0000.
             EXPECT_EQ(c.m_nFillCode, 3);
             EXPECT_EQ(c.m_crColor, 0x00FF00u);
         })},
        {"insert vertex", [] { return std::make_unique<CCmdInsertVertex>(CString(u"s-1"), 2); },
         "FFFEFF03 7300 2D00 3100 02000000", Fields<CCmdInsertVertex>([](CCmdInsertVertex& c) {
             EXPECT_EQ(c.m_strId, CString(u"s-1"));
             EXPECT_EQ(c.m_nIndex, 2);
         })},
        {"delete vertex", [] { return std::make_unique<CCmdDeleteVertex>(CString(u"a"), 0); },
         "FFFEFF01 6100 00000000", Fields<CCmdDeleteVertex>([](CCmdDeleteVertex& c) {
             // The three vertex commands share one payload layout, an id and a four-byte index.
             // The bytes cannot tell them apart, so the type of the decoded object is what needs
             // checking here.
             EXPECT_EQ(c.GetType(), cmdDeleteVertex);
         })},
        {"toggle vertex", [] { return std::make_unique<CCmdToggleVertex>(CString(u"a"), 7); },
         "FFFEFF01 6100 07000000",
         Fields<CCmdToggleVertex>([](CCmdToggleVertex& c) { EXPECT_EQ(c.m_nIndex, 7); })},
    });
}

// The extension a sender writes, and what of it a receiver keeps for its file name.
TEST(ItemEditCommands, PictureExtensions) {
    // The extension starts at the last dot, so the dot in the folder name does not count, and its
    // case is kept. A name without a dot comes back whole, which means that the result need not
    // begin with a dot.
    EXPECT_EQ(CCmdInsertPicture::ExtensionOf(u"/tmp/a.b/pic.JPG"), CString(u".JPG"));
    EXPECT_EQ(CCmdInsertPicture::ExtensionOf(u"noext"), CString(u"noext"));
    EXPECT_EQ(CCmdInsertPicture::SafeExtension(u".png"), CString(u".png"));
    // Each of these gives an empty extension rather than a repaired one: path separators, a drive
    // colon, a space, and a text of 17 characters after the dot.
    for (const char16_t* unsafe : {u"/tmp/x", u"C:\\a", u"./../x", u".p g", u".0123456789abcdefg"})
        EXPECT_EQ(CCmdInsertPicture::SafeExtension(unsafe), CString()) << CString(unsafe).ToUtf8();
}

// The picture file travels inside the command; the item's record follows the type code 18.
TEST(ItemEditCommands, InsertPictureCarriesTheFileAndTheRecord) {
    const CString source = GetTempFolder() + u"insert-picture-source.bin";
    {
        QFile file(source.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PICT", 4);
    }
    CImageItem item(nullptr, nullptr, CString(), CString());
    item.SetId(u"pic-7");
    CCmdInsertPicture sent(&item, source);
    const std::vector<BYTE> payload = cmdtest::Payload(sent);
    // The command must carry the file's content by now, because the decode below runs without the
    // source.
    QFile::remove(source.ToQString());
    // In order: the id of five characters, the extension of four, the file length 4, the four
    // bytes of PICT in ASCII and the two-byte type code, 0x0012 for 18. The item's record begins
    // right after this head.
    const std::vector<BYTE> head = cmdtest::Hex(
        "FFFEFF05 7000 6900 6300 2D00 3700 FFFEFF04 2E00 6200 6900 6E00 04000000 50494354 1200");
    ASSERT_GT(payload.size(), head.size());
    EXPECT_EQ(std::vector<BYTE>(payload.begin(), payload.begin() + head.size()), head);
    auto decoded = cmdtest::Decode<CCmdInsertPicture>(cmdInsertPicture, payload);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_strId, CString(u"pic-7"));
    EXPECT_EQ(decoded->m_strExtension, CString(u".bin"));
    EXPECT_EQ(decoded->m_file, cmdtest::Hex("50494354"));
    // Encoding again works without any file on disk, since the content is held in m_file, and it
    // also covers the record, which the field checks above leave out.
    EXPECT_EQ(cmdtest::Payload(*decoded), payload) << "the decoded command writes the same bytes";

    // A record that names another picture than the one carried is refused.
    std::vector<BYTE> other = payload;
    // The record's string prefix and length byte take offsets 0 to 3, so 4 and 5 hold the first
    // UTF-16 unit. Setting its high byte to 0x58 turns U+0070 into U+5870, and the two ids no
    // longer agree.
    other[head.size() + 5] = 'X'; // first character of the record's id
    EXPECT_FALSE(DecodeCommandText(cmdtest::Message(cmdInsertPicture, other), nullptr));
}

TEST(ItemEditCommands, MalformedCommandsAreRefused) {
    // A length byte of FF means that a two-byte length follows: 0110 announces 4097 caption
    // characters and 0501 announces 261 for the vertex id. Fill code 1002 is EA03, while the
    // colour row uses 1001 (E903) so that only its colour is at fault. The picture row with 1600
    // names item type 22 where 18 is required.
    cmdtest::ExpectRefused({
        {"wrap mode 5", cmdItemProperties, "05000000 FFFEFF00"},
        {"negative wrap mode", cmdItemProperties, "FFFFFFFF FFFEFF00"},
        {"caption longer than any", cmdItemProperties, "00000000 FFFEFF FF 0110", true},
        {"line colour above RGB", cmdLineColor, "00000001"},
        {"line colour cut short", cmdLineColor, "0000", true},
        {"fill code 6", cmdFillStyle, "0600 00000000"},
        {"fill code 1002", cmdFillStyle, "EA03 00000000"},
        {"fill colour above RGB", cmdFillStyle, "E903 000000FF"},
        {"negative vertex index", cmdInsertVertex, "FFFEFF01 6100 FFFFFFFF"},
        {"vertex id longer than any", cmdToggleVertex, "FFFEFF FF 0501", true},
        {"vertex index cut short", cmdDeleteVertex, "FFFEFF01 6100 0000", true},
        {"picture id with a path", cmdInsertPicture,
         "FFFEFF04 2E00 2E00 2F00 7800 FFFEFF00 00000000 1200"},
        {"picture length beyond the message", cmdInsertPicture,
         "FFFEFF01 6100 FFFEFF00 FF000000 00", true},
        {"picture of another item type", cmdInsertPicture, "FFFEFF01 6100 FFFEFF00 00000000 1600"},
        {"geometry cut inside its packed block", cmdItemGeometry, "10000000 20000000 1F8B", true},
    });
}

} // namespace
