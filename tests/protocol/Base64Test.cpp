#include "protocol/Base64.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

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
    EXPECT_FALSE(codec.SkippedForeignCharacters());

    const auto withJunk = codec.Decode("Zm9v*YmFy");
    EXPECT_EQ(std::string(withJunk.begin(), withJunk.end()), "foobar");
    EXPECT_TRUE(codec.SkippedForeignCharacters());

    const auto stopped = CBase64().Decode("Zg==Zm9v");
    EXPECT_EQ(std::string(stopped.begin(), stopped.end()), "f");
}

TEST(Base64, RoundTripsEveryLength) {
    for (size_t n = 0; n < 300; ++n) {
        const auto bytes = Counting(n);
        CBase64 codec;
        EXPECT_EQ(codec.Decode(codec.Encode(bytes.data(), bytes.size())), bytes) << n;
    }
}

} // namespace
