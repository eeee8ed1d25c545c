/*
 * Checks CBase64 from two sides: against short known texts with exact line-break positions, and
 * against a plain reference encoder and decoder written here. Random bytes and random texts go
 * through both the codec and the reference, and the results must agree in bytes, line ends and the
 * foreign-character flag. The codec is driven through its string calls and through the calls that
 * fill a caller's UTF-16 or byte buffer.
 */
#include "protocol/Base64.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

// Values wrap from 255 to 0, so lengths above 256 repeat the sequence. A length of 0 gives an
// empty vector, whose data pointer may be null.
std::vector<BYTE> Counting(size_t n) {
    std::vector<BYTE> bytes(n);
    std::iota(bytes.begin(), bytes.end(), BYTE(0));
    return bytes;
}

TEST(Base64, KnownTextsAndPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const Case& c : cases) {
        const std::string plain(c.plain);
        CBase64 codec;
        EXPECT_EQ(codec.Encode(reinterpret_cast<const BYTE*>(plain.data()), plain.size()),
                  c.encoded);
        const auto decoded = codec.Decode(c.encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain) << c.encoded;
    }
}

TEST(Base64, FiftySevenBytesFillOneLineAndEndWithCrLf) {
    const auto bytes = Counting(57);
    const std::string text = CBase64().Encode(bytes.data(), bytes.size());
    // 57 bytes are 19 groups of three, giving 76 characters, and the line break adds two.
    ASSERT_EQ(text.size(), 78u);
    EXPECT_EQ(text.substr(76), "\r\n");
}

TEST(Base64, LinesBreakAfterEverySeventySixCharactersButNotAfterAPartialGroup) {
    const auto bytes = Counting(58);
    const std::string text = CBase64().Encode(bytes.data(), bytes.size());
    // 76 characters, CR LF, then the last byte as "xx==" with no break after it.
    ASSERT_EQ(text.size(), 82u);
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    EXPECT_EQ(text.substr(80), "==");
}

TEST(Base64, DecoderSkipsForeignCharactersAndStopsAtPadding) {
    CBase64 codec;
    const auto bytes = codec.Decode("Zm9v\r\nYmFy");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "foobar");
    // Line ends are skipped without raising the flag, since the encoder itself writes them.
    EXPECT_FALSE(codec.SkippedForeignCharacters());

    const auto withJunk = codec.Decode("Zm9v*YmFy");
    EXPECT_EQ(std::string(withJunk.begin(), withJunk.end()), "foobar");
    EXPECT_TRUE(codec.SkippedForeignCharacters());

    // Everything after the first '=' is ignored; otherwise the second group would add "foo".
    const auto stopped = CBase64().Decode("Zg==Zm9v");
    EXPECT_EQ(std::string(stopped.begin(), stopped.end()), "f");
}

TEST(Base64, RoundTripsEveryLength) {
    // Covers all three remainders of a division by three, and texts of more than five full lines
    // of 57 bytes.
    for (size_t n = 0; n < 300; ++n) {
        const auto bytes = Counting(n);
        CBase64 codec;
        EXPECT_EQ(codec.Decode(codec.Encode(bytes.data(), bytes.size())), bytes) << n;
    }
}

// The coding done one character at a time, with a column count: what the table-driven codec
// must reproduce exactly, on every length and with line ends, foreign characters, characters
// above 0x7F (in UTF-16) and padding anywhere.
std::string EncodeByCharacter(const std::vector<BYTE>& data) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t column = 0;
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        // Takes the 24 bits six at a time from the top: "foo" is 0x666F6F, giving 25, 38, 61, 47,
        // which is "Zm9v".
        for (int k = 3; k >= 0; --k) {
            out.push_back(alphabet[(v >> (6 * k)) & 63]);
            // The break is written as soon as a line is full, even when no data follows. As 76 is
            // a multiple of four, it never splits a group.
            if (++column == 76) {
                out += "\r\n";
                column = 0;
            }
        }
    }
    const size_t rest = data.size() - i;
    // The padded group is written without counting columns, so no break follows it: 56 bytes give
    // exactly 76 characters and no CR LF.
    if (rest) {
        const unsigned v = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? alphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Only ever sets the foreign flag, never clears it, so the caller must pass it in as false.
std::vector<BYTE> DecodeByCharacter(const std::u16string& text, bool* foreign) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<BYTE> out;
    unsigned bits = 0;
    int count = 0;
    for (const char16_t c : text) {
        if (c == u'=')
            break;
        // The range test must come before the narrowing: U+0141 cut to eight bits would be 0x41
        // and pass for 'A'.
        const size_t v = c < 0x80 ? alphabet.find(static_cast<char>(c)) : std::string::npos;
        if (v == std::string::npos) {
            *foreign |= c != u'\r' && c != u'\n';
            continue;
        }
        bits = (bits << 6) | static_cast<unsigned>(v);
        if (++count == 4) {
            out.insert(out.end(), {BYTE(bits >> 16), BYTE(bits >> 8), BYTE(bits)});
            bits = 0;
            count = 0;
        }
    }
    // A single leftover character holds only six bits, less than a byte, and is dropped. Two or
    // three are shifted up as if the group were full: "Zg" gives 0x660, shifted by 12 to 0x660000,
    // whose top byte is 'f'.
    if (count >= 2) {
        bits <<= 6 * (4 - count);
        out.push_back(BYTE(bits >> 16));
        if (count == 3)
            out.push_back(BYTE(bits >> 8));
    }
    return out;
}

TEST(Base64, TableCodecMatchesCodingCharacterByCharacter) {
    // The fixed seed repeats the same inputs on every run, so a reported length or round can be
    // reproduced.
    std::mt19937 rng(64);
    for (size_t n = 0; n < 400; ++n) {
        std::vector<BYTE> bytes(n);
        for (BYTE& b : bytes)
            b = static_cast<BYTE>(rng());
        const std::string text = CBase64().Encode(bytes.data(), bytes.size());
        ASSERT_EQ(text, EncodeByCharacter(bytes)) << n;
        // EncodedLength must be exact and include the line breaks, because the whole buffer is
        // compared below.
        std::u16string wide(CBase64::EncodedLength(n), u'\0');
        CBase64::EncodeTo(bytes.data(), n, wide.data());
        ASSERT_EQ(wide, std::u16string(text.begin(), text.end())) << n;
    }
    // Texts drawn mostly from the alphabet, with line ends, junk, wide characters and padding.
    const std::u16string pool = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::u16string odd = u"\r\n\r\n*- \u00e9\u4e2d\uffff=";
    for (int round = 0; round < 2000; ++round) {
        std::u16string text(rng() % 200, u'A');
        // About one character in twelve comes from the odd set, so most groups decode normally
        // between the disturbances.
        for (char16_t& c : text)
            c = rng() % 12 ? pool[rng() % pool.size()] : odd[rng() % odd.size()];
        bool wantForeign = false;
        const std::vector<BYTE> want = DecodeByCharacter(text, &wantForeign);

        CBase64 wideCodec;
        // The capacity is an upper bound taken from the text length; DecodeTo returns the bytes
        // really written, and the vector is cut to that.
        std::vector<BYTE> got(CBase64::DecodedCapacity(text.size()));
        got.resize(wideCodec.DecodeTo(text.data(), text.size(), got.data()));
        ASSERT_EQ(got, want) << round;
        EXPECT_EQ(wideCodec.SkippedForeignCharacters(), wantForeign) << round;

        // The 8-bit text: wide characters become a foreign byte.
        std::string narrow(text.size(), '?');
        // 0xE9 is outside the alphabet, so the narrow text must give the same bytes and the same
        // flag as the wide one.
        for (size_t i = 0; i < text.size(); ++i)
            narrow[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '\xE9';
        CBase64 narrowCodec;
        ASSERT_EQ(narrowCodec.Decode(narrow), want) << round;
        EXPECT_EQ(narrowCodec.SkippedForeignCharacters(), wantForeign) << round;
    }
}

} // namespace
