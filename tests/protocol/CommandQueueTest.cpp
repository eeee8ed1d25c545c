#include "protocol/CommandQueue.h"
#include "protocol/Base64.h"
#include "protocol/CmdNull.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A stand-in for the typed-text command, which accepts merged text.
class TypedText : public CPeerCommand {
public:
    TypedText() { m_nType = cmdTypeText; }
    BOOL AppendTypedText(const CString& text) override {
        m_strText += text;
        return TRUE;
    }
    CString m_strText;
};

TEST(CommandQueue, NumbersFromOneHundredAndHandsOutInOrder) {
    CCommandQueue queue;
    EXPECT_FALSE(queue.HasNext());
    EXPECT_EQ(queue.GetNext(), nullptr);
    auto* first = new CCmdNull;
    auto* second = new CCmdNull;
    queue.Append(first);
    queue.Append(second);
    EXPECT_EQ(first->GetSequence(), 100);
    EXPECT_EQ(second->GetSequence(), 101);
    EXPECT_EQ(queue.GetNext(), first);
    EXPECT_EQ(queue.GetNext(), second);
    EXPECT_FALSE(queue.HasNext());
    EXPECT_EQ(queue.GetNext(), nullptr);
    EXPECT_EQ(queue.GetCount(), 2) << "fetched commands stay in the queue";
}

TEST(CommandQueue, EveryHundredthFetchKeepsTheLastHundredAndAllWaiting) {
    CCommandQueue queue;
    for (int i = 0; i < 150; ++i)
        queue.Append(new CCmdNull);
    for (int i = 0; i < 99; ++i)
        ASSERT_NE(queue.GetNext(), nullptr);
    EXPECT_EQ(queue.GetCount(), 150);
    // The 100th fetch hands out number 199 and purges below 100, which removes nothing here.
    CPeerCommand* hundredth = queue.GetNext();
    EXPECT_EQ(hundredth->GetSequence(), 199);
    EXPECT_EQ(queue.GetCount(), 150);
    for (int i = 0; i < 50; ++i)
        queue.Append(new CCmdNull);
    for (int i = 0; i < 99; ++i)
        ASSERT_NE(queue.GetNext(), nullptr);
    const CPeerCommand* last = queue.GetNext();
    ASSERT_EQ(last->GetSequence(), 299);
    // 200 to 299 remain, nothing waits.
    EXPECT_EQ(queue.GetCount(), 100);
    EXPECT_EQ(queue.GetAt(0)->GetSequence(), 200);
    EXPECT_EQ(queue.GetAt(99)->GetSequence(), 299);
}

TEST(CommandQueue, WaitingCommandsSurviveThePurge) {
    CCommandQueue queue;
    for (int i = 0; i < 300; ++i)
        queue.Append(new CCmdNull);
    for (int i = 0; i < 100; ++i)
        queue.GetNext();
    EXPECT_EQ(queue.GetWaitingCount(), 200);
    EXPECT_EQ(queue.GetCount(), 300);
}

TEST(CommandQueue, TypedTextMergesOnlyWhileThreeCommandsWait) {
    CCommandQueue queue;
    auto* typed = new TypedText;
    queue.Append(new CCmdNull);
    queue.Append(typed);
    EXPECT_FALSE(queue.AppendText(u"x")) << "two waiting commands: a new command is needed";
    queue.Append(new CCmdNull);
    auto* newest = new TypedText;
    queue.Append(newest);
    EXPECT_TRUE(queue.AppendText(u"ab"));
    EXPECT_EQ(newest->m_strText, CString(u"ab"));
    EXPECT_EQ(typed->m_strText, CString());
    queue.Append(new CCmdNull);
    EXPECT_FALSE(queue.AppendText(u"c")) << "the newest command is not typed text";
}

// Every type the factory builds carries its own code and survives an encode/decode round trip
// byte for byte, except those whose default fields are not a command a peer sends (the
// receiver refuses them); codes outside the protocol's table build nothing.
TEST(CommandQueue, FactoryBuildsEachKnownTypeAndItRoundTrips) {
    const std::set<WORD> refusedDefaults = {
        cmdCharFormat, cmdParaAlign, cmdVertAlign, cmdLineSpacing, cmdMenuCommand,
        cmdOpenFile,   cmdAddItem,   cmdInkStroke, cmdInkBegin,    cmdInsertPicture};
    int known = 0;
    for (CommandType type : kAllCommandTypes) {
        std::unique_ptr<CPeerCommand> command = CCommandQueue::CreateCommand(type);
        if (!command)
            continue;
        ++known;
        EXPECT_EQ(command->GetType(), type);
        const std::vector<BYTE> bytes = ArchiveCommand(*command);
        std::unique_ptr<CPeerCommand> decoded =
            DecodeCommandText(EncodeCommandText(*command, 7), nullptr);
        if (refusedDefaults.contains(type)) {
            EXPECT_FALSE(decoded) << std::hex << type;
            continue;
        }
        ASSERT_TRUE(decoded) << std::hex << type;
        EXPECT_EQ(decoded->GetType(), type);
        if (type == cmdPastePicture) {
            // It keeps the message as it came and reads it when it executes.
            const BYTE* kept = decoded->GetPayload();
            EXPECT_EQ(std::vector<BYTE>(kept, kept + decoded->GetPayloadSize()), bytes);
        }
        EXPECT_EQ(ArchiveCommand(*decoded), bytes) << std::hex << type;
    }
    EXPECT_GE(known, 4) << "null, handshake and both full-screen commands";
    const std::set<WORD> table(kAllCommandTypes.begin(), kAllCommandTypes.end());
    EXPECT_EQ(table.size(), kAllCommandTypes.size()) << "no code twice";
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        if (!table.contains(static_cast<WORD>(code))) {
            ASSERT_EQ(CCommandQueue::CreateCommand(static_cast<WORD>(code)), nullptr) << code;
        }
    }
    EXPECT_EQ(CCommandQueue::CreateCommand(cmdNull)->Execute(nullptr), 1);
}

// A received command carries the tick its sender gave it, not the time it was decoded here,
// also the pasted picture that keeps its whole message for later.
TEST(CommandQueue, DecodedCommandsKeepTheSendersTick) {
    for (CommandType type : {cmdNull, cmdPastePicture}) {
        std::unique_ptr<CPeerCommand> command = CCommandQueue::CreateCommand(type);
        std::vector<BYTE> bytes = ArchiveCommand(*command);
        const DWORD tick = 0x0BADF00D;
        for (int i = 0; i < 4; ++i)
            bytes[2 + i] = static_cast<BYTE>(tick >> (8 * i));
        const std::string base64 = CBase64().Encode(bytes.data(), bytes.size());
        std::unique_ptr<CPeerCommand> decoded =
            DecodeCommandText(CString(u"IKOZXCMD00000001") + CString(base64.c_str()), nullptr);
        ASSERT_TRUE(decoded) << std::hex << type;
        EXPECT_EQ(decoded->GetTick(), tick) << std::hex << type;
        EXPECT_EQ(ArchiveCommand(*decoded), bytes) << std::hex << type;
    }
}

} // namespace
