// The text, format, key, scroll, pointer, paste and document commands on the wire: the bytes
// each writes after the common header, the fields a decode of those bytes gives back, and the
// received commands that are refused because no sender of this system could have built them.
#include "CommandWire.h"
#include "objects/gdi/FileUtils.h"
#include "protocol/CmdCharFormat.h"
#include "protocol/CmdCloseDocument.h"
#include "protocol/CmdInsertChar.h"
#include "protocol/CmdKeyDown.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CmdOpenFile.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/CmdParaFormat.h"
#include "protocol/CmdPaste.h"
#include "protocol/CmdPasteStart.h"
#include "protocol/CmdPointer.h"
#include "protocol/CmdScroll.h"
#include "protocol/CmdSetFont.h"
#include "protocol/CmdTextColor.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CommandTypes.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using cmdtest::Decode;
using cmdtest::Fields;
using cmdtest::GoldenCase;
using cmdtest::Hex;
using cmdtest::Message;
using cmdtest::Payload;

// Pins the wire form of the editing commands in both directions: commands are built, encoded and
// compared with fixed hex, then decoded and their fields checked. Change sets only the kind of a
// character format change; the caller fills in the field which that kind concerns, and the others
// keep their defaults and still travel. The paste and open-file tests follow larger data through
// packing and through a file on disk. The refusal tests feed hand-written or altered payloads to
// the decoder, which must then yield no command.
CCharFormatChange Change(int kind) {
    CCharFormatChange change;
    change.m_nKind = kind;
    return change;
}

// Each row gives a label, a builder for the command, the expected payload in hex and a check on
// the decoded command. The fixed hex matters besides the decode: if encoder and decoder changed a
// field's order or width together, a round trip alone would still succeed.
TEST(EditingCommands, GoldenPayloadsAndTheirDecode) {
    // Numbers are little-endian and blanks in the hex only separate fields, so code 0xF0B7 is
    // written B7F0. A string is FFFEFF, a length counted in UTF-16 units, then the units: the
    // three-unit text of the first row gives 03, 6100, 2D4E for U+4E2D and 0D00 for the carriage
    // return, which travels like any other character.
    const std::vector<GoldenCase> cases = {
        {"type text", [] { return std::make_unique<CCmdTypeText>(CString(u"a中\r")); },
         "FFFEFF03 6100 2D4E 0D00",
         Fields<CCmdTypeText>([](CCmdTypeText& c) { EXPECT_EQ(c.m_strText, CString(u"a中\r")); })},
        {"insert symbol", [] { return std::make_unique<CCmdInsertChar>(0xF0B7); }, "B7F0",
         Fields<CCmdInsertChar>([](CCmdInsertChar& c) { EXPECT_EQ(c.m_nCode, 0xF0B7); })},
        {"insert wide character", [] { return std::make_unique<CCmdInsertWideChar>(0x2605); },
         "0526",
         Fields<CCmdInsertWideChar>([](CCmdInsertWideChar& c) { EXPECT_EQ(c.m_nCode, 0x2605); })},
        {"font dialog",
         [] { return std::make_unique<CCmdSetFont>(CString(u"黑体"), 420, 1, 0, 2); },
         "FFFEFF02 D19E 534F A401 01000000 00000000 02000000",
         Fields<CCmdSetFont>([](CCmdSetFont& c) {
             // The fields have unequal widths: after the two-unit face the size takes two bytes
             // (420 is 0x01A4, written A401), while bold, italic and underline take four each.
             // Underline is a kind and not a flag, hence the 2 here and the refusal of 4 further
             // down.
             EXPECT_EQ(c.m_strFace, CString(u"黑体"));
             EXPECT_EQ(c.m_nSize, 420);
             EXPECT_EQ(c.m_bBold, 1);
             EXPECT_EQ(c.m_bItalic, 0);
             EXPECT_EQ(c.m_nUnderline, 2);
         })},
        {"bold",
         [] {
             // The three character format rows share one layout: a two-byte kind, the face string,
             // a two-byte size and five four-byte values. Kind 4 says that bold is what changes,
             // and its 1 lands in the second of the five values; the empty face and the zeros are
             // untouched defaults.
             CCharFormatChange change = Change(CCharFormatChange::kindBold);
             change.m_bBold = 1;
             return std::make_unique<CCmdCharFormat>(change);
         },
         "0400 FFFEFF00 0000 00000000 01000000 00000000 00000000 00000000",
         Fields<CCmdCharFormat>([](CCmdCharFormat& c) {
             EXPECT_EQ(c.m_change.m_nKind, CCharFormatChange::kindBold);
             EXPECT_EQ(c.m_change.m_bBold, 1);
         })},
        {"size",
         [] {
             // Sizes count twentieths of a point, as the refused 1 point size of 20 shows, so 105
             // (0x0069) is 5.25 points. The value must come from the size list: 200 is refused
             // below although it lies between two accepted sizes.
             CCharFormatChange change = Change(CCharFormatChange::kindSize);
             change.m_nSize = 105;
             return std::make_unique<CCmdCharFormat>(change);
         },
         "0200 FFFEFF00 6900 00000000 00000000 00000000 00000000 00000000",
         Fields<CCmdCharFormat>([](CCmdCharFormat& c) {
             EXPECT_EQ(c.m_change.m_nKind, CCharFormatChange::kindSize);
             EXPECT_EQ(c.m_change.m_nSize, 105);
         })},
        {"character colour",
         [] {
             // The three colour bytes differ, so exchanged channels would show: 0x00FF8040 is
             // written low byte first as 40 80 FF 00. The top byte must stay zero for the decoder
             // to accept the colour.
             CCharFormatChange change = Change(CCharFormatChange::kindColor);
             change.m_crColor = 0x00FF8040;
             return std::make_unique<CCmdCharFormat>(change);
         },
         "0700 FFFEFF00 0000 00000000 00000000 00000000 00000000 4080FF00",
         Fields<CCmdCharFormat>([](CCmdCharFormat& c) {
             EXPECT_EQ(c.m_change.m_nKind, CCharFormatChange::kindColor);
             EXPECT_EQ(c.m_change.m_crColor, 0x00FF8040u);
         })},
        {"alignment", [] { return std::make_unique<CCmdParaAlign>(3); }, "03",
         Fields<CCmdParaAlign>([](CCmdParaAlign& c) { EXPECT_EQ(c.m_nCode, 3); })},
        {"vertical alignment", [] { return std::make_unique<CCmdVertAlign>(64); }, "40",
         Fields<CCmdVertAlign>([](CCmdVertAlign& c) { EXPECT_EQ(c.m_nCode, 64); })},
        {"line spacing", [] { return std::make_unique<CCmdLineSpacing>(5); }, "05",
         Fields<CCmdLineSpacing>([](CCmdLineSpacing& c) { EXPECT_EQ(c.m_nCode, 5); })},
        {"text frame colour", [] { return std::make_unique<CCmdTextColor>(0xFFFFFF); }, "FFFFFF00",
         Fields<CCmdTextColor>([](CCmdTextColor& c) { EXPECT_EQ(c.m_crColor, 0xFFFFFFu); })},
        {"menu command", [] { return std::make_unique<CCmdMenuCommand>(52003); }, "23CB0000",
         Fields<CCmdMenuCommand>([](CCmdMenuCommand& c) { EXPECT_EQ(c.m_nId, 52003u); })},
        {"paste start", [] { return std::make_unique<CCmdPasteStart>(); }, "",
         Fields<CCmdPasteStart>([](CCmdPasteStart&) {})},
        {"key", [] { return std::make_unique<CCmdKeyDown>(37, 1, 0); },
         "25000000 01000000 00000000", Fields<CCmdKeyDown>([](CCmdKeyDown& c) {
             // Key 37 is 0x25, followed by the control and shift flags, four bytes each. The two
             // flags differ so that mixing them up fails the check.
             EXPECT_EQ(c.m_nKey, 37);
             EXPECT_EQ(c.m_bControl, 1);
             EXPECT_EQ(c.m_bShift, 0);
         })},
        {"wheel scroll", [] { return std::make_unique<CCmdVScroll>(360); }, "68010000",
         Fields<CCmdVScroll>([](CCmdVScroll& c) { EXPECT_EQ(c.m_nPosition, 360); })},
        {"vertical scroll bar", [] { return std::make_unique<CCmdVScrollRatio>(500, 800, 3000); },
         "F4010000 20030000 B80B0000", Fields<CCmdVScrollRatio>([](CCmdVScrollRatio& c) {
             // The position comes first, then the total width and height: 500 is 0x01F4, 800 is
             // 0x0320 and 3000 is 0x0BB8. Both scroll bar commands use this order, even though one
             // moves vertically and the other horizontally.
             EXPECT_EQ(c.m_nPosition, 500);
             EXPECT_EQ(c.m_nTotalWidth, 800);
             EXPECT_EQ(c.m_nTotalHeight, 3000);
         })},
        {"horizontal scroll bar", [] { return std::make_unique<CCmdHScrollRatio>(40, 1200, 900); },
         "28000000 B0040000 84030000", Fields<CCmdHScrollRatio>([](CCmdHScrollRatio& c) {
             EXPECT_EQ(c.m_nPosition, 40);
             EXPECT_EQ(c.m_nTotalWidth, 1200);
         })},
        {"pointer",
         [] { return std::make_unique<CCmdPointer>(10, 20, 150, 300, 0, 64, 794, 1123, 1, 0); },
         "0A000000 14000000 96000000 2C010000 00000000 40000000 1A030000 63040000 "
         "01000000 00000000",
         Fields<CCmdPointer>([](CCmdPointer& c) {
             // Ten four-byte values travel in the order of the constructor's arguments. The checks
             // take the second number of each pair and both follow flags; the first numbers are
             // covered by the hex alone. The numbers of a pair differ, as in 794 (0x031A) and 1123
             // (0x0463), so x and y cannot change places unnoticed.
             EXPECT_EQ(c.m_nClientY, 20);
             EXPECT_EQ(c.m_nDocY, 300);
             EXPECT_EQ(c.m_nScrollY, 64);
             EXPECT_EQ(c.m_nDocHeight, 1123);
             EXPECT_EQ(c.m_bFollowInInputSync, 1);
             EXPECT_EQ(c.m_bFollowInAsync, 0);
         })},
        {"open web page",
         [] { return std::make_unique<CCmdOpenWebPage>(CString(u"http://a.cn/")); },
         "FFFEFF0C 6800 7400 7400 7000 3A00 2F00 2F00 6100 2E00 6300 6E00 2F00",
         Fields<CCmdOpenWebPage>(
             [](CCmdOpenWebPage& c) { EXPECT_EQ(c.m_strAddress, CString(u"http://a.cn/")); })},
        {"close document", [] { return std::make_unique<CCmdCloseDocument>(2); }, "02000000",
         Fields<CCmdCloseDocument>([](CCmdCloseDocument& c) { EXPECT_EQ(c.m_nIndex, 2); })},
    };
    cmdtest::ExpectGoldenCases(cases);
}

// The paste command's data travel packed; the decode gives back exactly the bytes, the page-set
// name, the copy id and the offset.
TEST(EditingCommands, PasteCarriesTheClipboardBytesPacked) {
    std::vector<BYTE> data(3000);
    // The values 0 to 6 repeat over all 3000 bytes, which makes the data pack well. The size
    // comparison below depends on that, since data without repetition may not shrink.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<BYTE>(i % 7);
    CCmdPaste block(CCmdPaste::formatBlock, data.data(), static_cast<int>(data.size()),
                    CString(u"页1"), CString(u"copy-3"), CSize(240, 240));
    const std::vector<BYTE> payload = Payload(block);
    // Format, unpacked length and packed length take four bytes each and precede the packed data,
    // so 12 bytes or fewer would carry no data. The assertion also keeps the eight-byte range
    // taken below inside the vector.
    ASSERT_GT(payload.size(), 12u);
    EXPECT_EQ(std::vector<BYTE>(payload.begin(), payload.begin() + 8), Hex("21050000 B80B0000"))
        << "format and unpacked length";
    EXPECT_LT(payload.size(), data.size()) << "the repetitive data are packed";
    auto decoded = Decode<CCmdPaste>(cmdPaste, payload);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_nFormat, CCmdPaste::formatBlock);
    EXPECT_EQ(decoded->m_data, data);
    EXPECT_EQ(decoded->m_strPageSetName, CString(u"页1"));
    EXPECT_EQ(decoded->m_strCopyId, CString(u"copy-3"));
    EXPECT_EQ(decoded->m_szOffset, CSize(240, 240));

    // An unknown format is read completely and kept, so that its Execute can ignore it.
    CCmdPaste unknown(0x527, data.data(), 10);
    auto ignored = Decode<CCmdPaste>(cmdPaste, Payload(unknown));
    ASSERT_TRUE(ignored);
    EXPECT_EQ(ignored->m_nFormat, 0x527);
}

// A wrong unpacked length does not make the message malformed: the packed length and the packed
// bytes are intact, so the decoder reads to the end and yields a command. It drops the data
// instead of keeping four bytes where nine were announced, so a decoded paste can have an empty
// m_data.
TEST(EditingCommands, PasteWhoseDataDoNotUnpackToTheAnnouncedLengthKeepsNoData) {
    const BYTE text[] = {'a', 0, 'b', 0};
    CCmdPaste paste(CCmdPaste::formatUnicodeText, text, 4);
    std::vector<BYTE> payload = Payload(paste);
    // Offset 4 is the low byte of the unpacked length, just after the four-byte format. The length
    // was 4, so its upper bytes are zero and it becomes exactly 9.
    payload[4] = 9; // announces nine bytes where four are packed
    auto decoded = Decode<CCmdPaste>(cmdPaste, payload);
    ASSERT_TRUE(decoded) << "the message itself is complete";
    EXPECT_TRUE(decoded->m_data.empty());
}

// Received commands that no sender of this system builds are refused as a whole: the factory
// gives nothing, so nothing executes.
TEST(EditingCommands, MalformedCommandsAreRefused) {
    // Length byte 0x20 announces 32 characters and the loop appends 32 times the letter A, so the
    // string is complete. Only its length can be the reason for the refusal, not missing bytes.
    std::string face32 = "FFFEFF20";
    for (int i = 0; i < 32; ++i)
        face32 += "4100";
    // Rows ending in true stop before the fields or lengths they announce, as the paste that
    // claims 0x1000 packed bytes and carries two. The other rows are complete and are refused for
    // a value. The sizes are 20, 200 and 5761 (0x1681), the last being one twentieth above 288
    // points. The colours have a bit set in their top byte, and it is enough that the lowest one
    // is set, as in 0x01000000.
    cmdtest::ExpectRefused({
        {"text cut inside its string", cmdTypeText, "FFFEFF05 6100 6200", true},
        {"character code cut short", cmdInsertChar, "B7", true},
        {"font face longer than a font holds", cmdSetFont,
         face32 + "A401 00000000 00000000 00000000"},
        {"font underline kind 4", cmdSetFont, "FFFEFF00 A401 00000000 00000000 04000000"},
        {"font without its underline", cmdSetFont, "FFFEFF00 A401 00000000 00000000", true},
        {"character attribute kind 0", cmdCharFormat,
         "0000 FFFEFF00 0000 00000000 00000000 00000000 00000000 00000000"},
        {"character attribute kind 8", cmdCharFormat,
         "0800 FFFEFF00 0000 00000000 00000000 00000000 00000000 00000000"},
        {"size below the size list's (1 point)", cmdCharFormat,
         "0200 FFFEFF00 1400 00000000 00000000 00000000 00000000 00000000"},
        {"size between two of the size list's", cmdCharFormat,
         "0200 FFFEFF00 C800 00000000 00000000 00000000 00000000 00000000"},
        {"size above the size list's", cmdCharFormat,
         "0200 FFFEFF00 8116 00000000 00000000 00000000 00000000 00000000"},
        {"underline kind 7", cmdCharFormat,
         "0600 FFFEFF00 0000 00000000 00000000 00000000 07000000 00000000"},
        {"colour above RGB", cmdCharFormat,
         "0700 FFFEFF00 0000 00000000 00000000 00000000 00000000 000000FF"},
        {"alignment 0", cmdParaAlign, "00"},
        {"alignment 5", cmdParaAlign, "05"},
        {"vertical alignment 48", cmdVertAlign, "30"},
        {"line spacing 6", cmdLineSpacing, "06"},
        {"line spacing missing", cmdLineSpacing, "", true},
        {"text frame colour above RGB", cmdTextColor, "00000001"},
        {"menu id never sent (file open)", cmdMenuCommand, "10E10000"},
        {"menu id 0", cmdMenuCommand, "00000000"},
        {"key cut short", cmdKeyDown, "25000000 01000000", true},
        {"pointer cut short", cmdPointer, "0A000000 14000000 96000000", true},
        {"scroll ratio cut short", cmdVScrollRatio, "F4010000 20030000", true},
        {"paste packed length beyond the message", cmdPaste, "25050000 04000000 00100000 1F8B",
         true},
        {"close document cut short", cmdCloseDocument, "0200", true},
    });
}

// Tests both sides of the limit: a text of kMaxLength characters is taken and one more is refused.
// The longer command can still be built and encoded here, so it is the receiving side that
// enforces the limit.
TEST(EditingCommands, TypedTextLongerThanOneCommandCarriesIsRefused) {
    const auto payloadFor = [](int length) {
        CCmdTypeText text(CString(std::u16string(static_cast<size_t>(length), u'x').c_str()));
        return Payload(text);
    };
    EXPECT_TRUE(Decode<CCmdTypeText>(cmdTypeText, payloadFor(CCmdTypeText::kMaxLength)));
    EXPECT_FALSE(
        DecodeCommandText(Message(cmdTypeText, payloadFor(CCmdTypeText::kMaxLength + 1)), nullptr));
}

} // namespace

// The received file lands in the private temporary folder under a fresh name that keeps only
// the last part of the sender's name, and it is deleted with a command that never ran.
TEST(EditingCommands, OpenFileCarriesTheFileIntoThePrivateFolder) {
    const CString source = GetTempFolder() + u"open-file-source.txt";
    // The bytes mix multi-byte characters with line feeds, and the files are opened without text
    // mode, so any conversion on the way would break the comparison at the end.
    const QByteArray bytes("第一行\nline two\n");
    {
        // The inner block closes the file, which flushes it, before the command reads its content.
        QFile file(source.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    CCmdOpenFile sent(source, CString(u"../../escape/笔记.txt"), CString(u"笔记"),
                      CString(u"9f1c-2e"));
    const std::vector<BYTE> payload = Payload(sent);
    // Removing the source before the decode proves that the content comes from the payload and not
    // from the sender's path.
    QFile::remove(source.ToQString());
    // Declared outside the block so that the path is still known after the decoded command is
    // gone.
    CString received;
    {
        auto decoded = Decode<CCmdOpenFile>(cmdOpenFile, payload);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->m_strTitle, CString(u"笔记"));
        EXPECT_EQ(decoded->m_strIdPrefix, CString(u"9f1c-2e"));
        received = decoded->m_strPath;
        EXPECT_EQ(received.Left(GetTempFolder().GetLength()), GetTempFolder());
        // The seven characters are a hyphen, the two-character name and the four of its extension.
        // What stands before the hyphen is the fresh part, which the test leaves open.
        EXPECT_EQ(received.Right(7), CString(u"-笔记.txt"));
        // No slash may follow the folder's own path, so neither the parent steps nor the escape
        // folder of the sent name survive.
        EXPECT_EQ(received.Mid(GetTempFolder().GetLength()).Find(u'/'), -1);
        // Declared after the decoded command and therefore destroyed first, so the file is closed
        // again by the time the command deletes it.
        QFile file(received.ToQString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
    EXPECT_FALSE(QFile::exists(received.ToQString())) << "never opened, so deleted";

    // A prefix that could not name a picture of the image store is refused.
    for (const char16_t* prefix : {u"", u"../x", u"a b"}) {
        CCmdOpenFile bad(source, CString(u"a.txt"), CString(u"a"), CString(prefix));
        EXPECT_FALSE(DecodeCommandText(EncodeCommandText(bad, 1), nullptr));
    }
}
