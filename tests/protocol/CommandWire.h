// Helpers of the command wire tests: golden payloads as hex text, the payload a command
// writes, the message text a peer would send, and the decode of a payload through the factory.
#pragma once

#include "protocol/Base64.h"
#include "protocol/MessageFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cmdtest {

constexpr size_t kHeaderBytes = 22;
constexpr size_t kTrailerBytes = 16;

// Hex digits in pairs; spaces are ignored.
inline std::vector<BYTE> Hex(const std::string& text) {
    std::vector<BYTE> bytes;
    std::string pair;
    for (char c : text) {
        if (c == ' ')
            continue;
        pair += c;
        if (pair.size() == 2) {
            bytes.push_back(static_cast<BYTE>(std::stoul(pair, nullptr, 16)));
            pair.clear();
        }
    }
    return bytes;
}

// The bytes a command writes between the common header and the zero trailer.
inline std::vector<BYTE> Payload(CPeerCommand& command) {
    const std::vector<BYTE> bytes = ArchiveCommand(command);
    EXPECT_GE(bytes.size(), kHeaderBytes + kTrailerBytes);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, command.GetType());
    return std::vector<BYTE>(bytes.begin() + kHeaderBytes, bytes.end() - kTrailerBytes);
}

// The message text a peer would send for a command of the type with the given payload; a
// message cut short ends with the payload, without the zero trailer.
inline CString Message(WORD type, const std::vector<BYTE>& payload, bool cut = false) {
    std::vector<BYTE> bytes(kHeaderBytes, 0);
    bytes[0] = static_cast<BYTE>(type);
    bytes[1] = static_cast<BYTE>(type >> 8);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    if (!cut)
        bytes.insert(bytes.end(), kTrailerBytes, 0);
    const std::string base64 = CBase64().Encode(bytes.data(), bytes.size());
    return CString(u"IKOZXCMD00000001") + CString(base64.c_str());
}

template <typename Command>
std::unique_ptr<Command> Decode(WORD type, const std::vector<BYTE>& payload) {
    std::unique_ptr<CPeerCommand> decoded = DecodeCommandText(Message(type, payload), nullptr);
    if (!decoded)
        return nullptr;
    EXPECT_EQ(decoded->GetType(), type);
    auto* typed = dynamic_cast<Command*>(decoded.get());
    EXPECT_NE(typed, nullptr);
    if (!typed)
        return nullptr;
    decoded.release();
    return std::unique_ptr<Command>(typed);
}

// One row per command: the command as a sender builds it, its golden payload, and a check of
// the fields a decode of that payload gives.
struct GoldenCase {
    const char* name;
    std::function<std::unique_ptr<CPeerCommand>()> build;
    std::string payload;
    std::function<void(CPeerCommand&)> check;
};

template <typename Command>
std::function<void(CPeerCommand&)> Fields(std::function<void(Command&)> check) {
    return [check](CPeerCommand& command) {
        auto* typed = dynamic_cast<Command*>(&command);
        ASSERT_NE(typed, nullptr);
        check(*typed);
    };
}

// Each case's command writes its golden payload; the decode of that payload gives the fields
// the case checks and writes the same bytes again.
inline void ExpectGoldenCases(const std::vector<GoldenCase>& cases) {
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CPeerCommand> command = c.build();
        const std::vector<BYTE> golden = Hex(c.payload);
        EXPECT_EQ(Payload(*command), golden);
        std::unique_ptr<CPeerCommand> decoded = Decode<CPeerCommand>(command->GetType(), golden);
        ASSERT_TRUE(decoded);
        c.check(*decoded);
        EXPECT_EQ(Payload(*decoded), golden) << "the decoded command writes the same bytes";
    }
}

// A message that no sender of this system builds.
struct MalformedCase {
    const char* what;
    WORD type;
    std::string payload;
    bool cut = false; // the message ends with the payload
};

inline void ExpectRefused(const std::vector<MalformedCase>& cases) {
    for (const MalformedCase& c : cases) {
        EXPECT_FALSE(DecodeCommandText(Message(c.type, Hex(c.payload), c.cut), nullptr)) << c.what;
    }
}

} // namespace cmdtest
