/*
 * Pins down the text form of the protocol's messages in both directions. A command is archived to
 * bytes, the bytes become Base64, and a tag of eight characters plus eight more characters go in
 * front; decoding drops those sixteen characters and builds a command object from the type word
 * that opens the bytes. The encoding and decoding tests use the same golden texts, so a change of
 * layout made on both sides alike still fails here. Package texts carry a tag and a decimal number
 * without Base64.
 */
#include "protocol/MessageFrame.h"
#include "protocol/Base64.h"
#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdNull.h"

#include "platform/Archive.h"

#include "PaddedCommand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tick is the one field that changes from run to run; golden texts pin it.
template <typename Command>
struct FixedTick : Command {
    // Runs after the constructor of Command, so it replaces whatever tick that one set. The value
    // has four different bytes, which makes their order visible in the archive: 04 03 02 01. The
    // base depends on the template parameter, so the member is not found without this->.
    FixedTick() { this->m_dwTick = 0x01020304; }
};

CString Text(const char* utf8) {
    return CString(utf8);
}

// The Base64 text starts with the type word and the tick, low byte first: "EAcEAwIB" is 10 07 04
// 03 02 01, type 0x0710. The number passed in becomes eight decimal digits padded with zeros, so
// 100 gives 00000100.
TEST(MessageFrame, GoldenTextsOfTheSessionCommands) {
    FixedTick<CCmdFullScreenOn> on;
    FixedTick<CCmdFullScreenOff> off;
    FixedTick<CCmdNull> null;
    EXPECT_EQ(EncodeCommandText(on, 100),
              Text("IKOZXCMD00000100EAcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="));
    EXPECT_EQ(EncodeCommandText(off, 12345678),
              Text("IKOZXCMD12345678EQcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="));
    EXPECT_EQ(EncodeCommandText(null, 0),
              Text("IKOZXCMD00000000AAAEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="));

    FixedTick<CCmdHandshake> handshake;
    handshake.m_strVersion = u"1.0.2.0";
    handshake.m_nScreenWidth = 1280;
    handshake.m_nScreenHeight = 1024;
    // 22 bytes of header, 4 for the string's marker and length (FF FE FF 07), 14 for seven UTF-16
    // characters, 8 for the two sizes and 16 closing zero bytes make 64. That is 88 Base64
    // characters, enough for the line break after the 76th.
    EXPECT_EQ(ArchiveCommand(handshake).size(), 64u);
    EXPECT_EQ(
        EncodeCommandText(handshake, 101),
        Text("IKOZXCMD00000101AQcEAwIBAAAAAAAAAAAAAAAAAAAAAP/+/wcxAC4AMAAuADIALgAwAAAFAAAABAAA"
             "AAAAAAAAAAAA\r\nAAAAAAAAAA=="));
}

// The buffer a message is archived into is kept for the next message: a small message after
// large ones (one over the size kept, one under it) is framed exactly as on its own.
TEST(MessageFrame, AMessageAfterLargerOnesIsFramedAlike) {
    FixedTick<CCmdNull> null;
    const CString golden =
        Text("IKOZXCMD00000000AAAEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    for (size_t size : {size_t{3} << 20, size_t{200} << 10}) {
        vzxtest::PaddedCommand<FixedTick<CCmdNull>> large(size);
        const CString text = EncodeCommandText(large, 7);
        // The 16 in front is the tag with its digits; inside the Base64, 22 header bytes and 16
        // closing bytes surround the padding of the given size.
        EXPECT_EQ(text.GetLength(), 16 + CBase64::EncodedLength(22 + size + 16)) << size;
        EXPECT_EQ(EncodeCommandText(null, 0), golden) << size;
    }
}

TEST(MessageFrame, DecodesTheGoldenTexts) {
    auto handshake = DecodeCommandText(
        Text("IKOZXCMD00000101AQcEAwIBAAAAAAAAAAAAAAAAAAAAAP/+/wcxAC4AMAAuADIALgAwAAAFAAAABAAA"
             "AAAAAAAAAAAA\r\nAAAAAAAAAA=="),
        nullptr);
    ASSERT_TRUE(handshake);
    // The cast succeeds only if the type word in the text made the decoder build the handshake
    // class.
    auto* hs = dynamic_cast<CCmdHandshake*>(handshake.get());
    ASSERT_TRUE(hs);
    EXPECT_EQ(hs->GetTick(), 0x01020304u);
    EXPECT_EQ(hs->m_strVersion, CString(u"1.0.2.0"));
    EXPECT_EQ(hs->m_nScreenWidth, 1280);
    EXPECT_EQ(hs->m_nScreenHeight, 1024);

    struct Case {
        const char* text;
        WORD type;
    } cases[] = {
        {"IKOZXCMD00000100EAcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", cmdFullScreenOn},
        {"IKOZXCMD12345678EQcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", cmdFullScreenOff},
        {"IKOZXCMD00000000AAAEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", cmdNull}};
    for (const Case& c : cases) {
        auto command = DecodeCommandText(Text(c.text), nullptr);
        ASSERT_TRUE(command) << c.text;
        EXPECT_EQ(command->GetType(), c.type);
        EXPECT_EQ(command->GetSequence(), 0) << "the sequence number never comes from the wire";
    }
}

// The digits are skipped, not parsed. The last case is filled up with spaces to eight characters
// because the Base64 must begin at index 16.
TEST(MessageFrame, AnyEightCharactersAfterTheTagAreAccepted) {
    for (const char* digits : {"00000000", "99999999", "ABCDEFGH", "-1      "}) {
        const CString text = Text("IKOZXCMD") + Text(digits) +
                             Text("EAcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        EXPECT_TRUE(DecodeCommandText(text, nullptr)) << digits;
    }
}

TEST(MessageFrame, RejectsWhatIsNotACompleteKnownCommand) {
    // A handshake cut inside its version string, and one of an unknown type (0x111).
    FixedTick<CCmdHandshake> handshake;
    const CString whole = EncodeCommandText(handshake, 100);
    // In order: empty, a tag one character short, digits one short, another tag, a tag in lower
    // case, the unknown type, the cut version string and half a type word. The cut string
    // announces seven characters but holds two, "1.".
    const char* rejected[] = {
        "",
        "IKOZXCM",
        "IKOZXCMD0000010",
        "IKOZXPAK00000000EAcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
        "ikozxcmd00000100EAcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
        "IKOZXCMD00000100EQEEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
        "IKOZXCMD00000100AQcEAwIBAAAAAAAAAAAAAAAAAAAAAP/+/wcxAC4A",
        "IKOZXCMD00000100AQ",
    };
    for (const char* text : rejected)
        EXPECT_FALSE(DecodeCommandText(Text(text), nullptr)) << text;
    // 40 characters are the 16 of the prefix and 24 of Base64, which give 18 bytes, so the text
    // ends inside the 22-byte header.
    EXPECT_FALSE(DecodeCommandText(whole.Left(40), nullptr));
}

TEST(MessageFrame, HeaderWordsAreWrittenAsZeroAndNotCheckedOnLoad) {
    FixedTick<CCmdFullScreenOn> on;
    const auto bytes = ArchiveCommand(on);
    ASSERT_EQ(bytes.size(), 38u);
    // The first six bytes are the type and the tick; the remaining 32 are zero because this
    // command has no payload.
    for (size_t i = 6; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // The same command with non-zero reserved words still loads.
    EXPECT_TRUE(DecodeCommandText(
        Text("IKOZXCMD00000100EAcEAwIB/////////////////////wAAAAAAAAAAAAAAAA=="), nullptr));
}

TEST(MessageFrame, PackageTexts) {
    EXPECT_EQ(PackageLengthText(5000), CString(u"IKOZXPLN00005000"));
    EXPECT_EQ(PackageChunkText(2048, u"abc", 3), CString(u"IKOZXPAK00002048abc"));
    EXPECT_EQ(ParsePackageLength(u"IKOZXPLN00005000"), 5000);
    EXPECT_EQ(ParsePackageLength(u"XXXXXXXX00000007"), 7) << "the tag is not checked";
    EXPECT_EQ(ParsePackageLength(u"IKOZXPLN"), -1);
    EXPECT_EQ(ParsePackageLength(u"IKOZXPLNabc"), -1);
    // 134217728 characters of two bytes each are exactly 256 MB, so the limit itself is accepted
    // and one more is not. Nine digits are read here although the writer pads to eight.
    EXPECT_EQ(ParsePackageLength(u"IKOZXPLN134217728"), kMaxPackageChars);
    EXPECT_EQ(ParsePackageLength(u"IKOZXPLN134217729"), -1) << "above 256 MB of text";
    // The number does not fit in 64 bits, so it has to end as -1 and not wrap round to a length
    // that looks valid.
    EXPECT_EQ(ParsePackageLength(u"IKOZXPLN99999999999999999999"), -1);
}

} // namespace
