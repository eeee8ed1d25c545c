// The hand-over of the operating right: the side granted it waits for the peer's answer to its
// grant's handshake, knows that answer from every other handshake, waits a bounded time, and
// keeps the page commands until the hand-over is complete. The handshakes the side without the
// right sends cannot shrink the full screen nor repeat the version warning.
#include "control/VornaZxCtrl.h"
#include "frame/FrameList.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

namespace {

using vzxtest::Drain;

class Handover : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        m_ctrl.SetMessageBoxHandler([this](const CString& text) { m_boxes.push_back(text); });
        // A grant of the peer runs here first, so this side knows a peer that answers.
        PutHandshake(CCmdHandshake());
        Drain();
        TakeSent();
    }
    short PutHandshake(CCmdHandshake&& handshake) {
        return m_ctrl.PutMessage(EncodeCommandText(handshake, 1));
    }
    // The peer's answer to the grant whose handshake had that tick.
    short PutAnswer(DWORD grantTick, const CString& version = u"1.0.2.0") {
        CCmdHandshake answer(CSize(800, 600), CCmdHandshake::AnswerTo(grantTick));
        answer.m_strVersion = version;
        return PutHandshake(std::move(answer));
    }
    // Every handshake this side sent since the last call, oldest first.
    std::vector<std::unique_ptr<CPeerCommand>> TakeSent() {
        std::vector<std::unique_ptr<CPeerCommand>> sent;
        while (m_ctrl.HasNextMessage())
            sent.push_back(DecodeCommandText(m_ctrl.GetNextMessage(), nullptr));
        return sent;
    }
    short PutTyping(const char16_t* text) {
        CCmdTypeText typed{CString(text)};
        return m_ctrl.PutMessage(EncodeCommandText(typed, 1));
    }
    // Grants the right to this side and returns its handshake's tick.
    DWORD Grant() {
        m_ctrl.SetEnable(1);
        const auto sent = TakeSent();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? 0 : sent.back()->GetTick();
    }

    CVornaZxCtrl m_ctrl;
    std::vector<CString> m_boxes;
};

// While this side waits for the answer to its second grant, neither the answer to its first
// grant (still on its way when the host took the right back and granted it again) nor a grant
// of the peer (the host granted the peer before taking the right from it) is that answer.
TEST_F(Handover, OnlyTheAnswerToThisGrantCompletesIt) {
    const DWORD first = Grant();
    m_ctrl.SetEnable(0);
    const DWORD second = Grant();
    EXPECT_NE(first, second);
    EXPECT_EQ(first & 1u, 0u);
    EXPECT_EQ(second & 1u, 0u);

    EXPECT_EQ(PutAnswer(first), -1);
    EXPECT_EQ(PutHandshake(CCmdHandshake()), -1) << "the peer's grant";
    Drain();
    EXPECT_FALSE(m_ctrl.GetEnableMode());
    EXPECT_EQ(PutTyping(u"ab"), -1) << "the peer's commands are still taken";
    EXPECT_EQ(PutAnswer(second), -1);
    Drain();
    EXPECT_TRUE(m_ctrl.GetEnableMode());
    EXPECT_TRUE(TakeSent().empty()) << "no answer is answered, nor a grant while holding";
    EXPECT_EQ(PutTyping(u"x"), 0);
}

// A grant of the peer that reaches this side while it still holds the right is answered once
// the host takes the right from it, after everything it did with the right; answers to this
// side's grants are never answered, with or without the right.
TEST_F(Handover, APeersGrantIsAnsweredWhenTheRightGoes) {
    const DWORD own = Grant();
    PutAnswer(own);
    Drain();
    ASSERT_TRUE(m_ctrl.GetEnableMode());
    CCmdHandshake peerGrant;
    const DWORD peer = peerGrant.GetTick();
    PutHandshake(std::move(peerGrant));
    Drain();
    EXPECT_TRUE(TakeSent().empty());
    m_ctrl.OnChar(u'q');
    ASSERT_EQ(TakeSent().size(), 1u) << "typed while holding the right";
    m_ctrl.SetEnable(0);
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetType(), cmdHandshake);
    EXPECT_EQ(sent[0]->GetTick(), CCmdHandshake::AnswerTo(peer));

    PutAnswer(own);
    Drain();
    EXPECT_TRUE(TakeSent().empty()) << "an answer is never answered";
}

// The answer that never comes: the wait ends, this side acts alone, the peer's later
// commands are refused and the user is told, once.
TEST_F(Handover, AnAnswerThatNeverComesEndsTheWait) {
    m_ctrl.SetHandoverWait(0);
    const DWORD grant = Grant();
    EXPECT_FALSE(m_ctrl.GetEnableMode());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_ctrl.GetEnableMode());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0],
              CString(u"对方没有回应操作权的交接：现在由您操作，对方此后发来的改动不再接收。"));
    EXPECT_EQ(PutTyping(u"ab"), 0);
    PutAnswer(grant);
    Drain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_ctrl.GetEnableMode());
    EXPECT_EQ(m_boxes.size(), 1u);

    // An answer that comes in time stops the clock.
    m_ctrl.SetEnable(0);
    const DWORD next = Grant();
    PutAnswer(next);
    Drain();
    EXPECT_TRUE(m_ctrl.GetEnableMode());
    EXPECT_EQ(m_boxes.size(), 1u);
}

// The page commands (new page, the document menu's entries, open, captures, web pages, page
// switches, close) wait for the complete hand-over as editing does.
TEST_F(Handover, PageCommandsWaitForTheAnswer) {
    m_ctrl.NewBoard();
    ASSERT_TRUE(m_ctrl.GetFrameList()->HasSeveral());
    const UINT ids[] = {CVornaZxCtrl::kNewBoardId,         CVornaZxCtrl::kDocumentMenuId,
                        CVornaZxCtrl::kFileOpenId,         CVornaZxCtrl::kWindowCaptureId,
                        CVornaZxCtrl::kWebPageListId,      CVornaZxCtrl::kFileCloseId,
                        CVornaZxCtrl::kSwitchDocumentFirst};
    const DWORD grant = Grant();
    for (const UINT id : ids)
        EXPECT_FALSE(m_ctrl.QueryCommandState(id).m_bEnabled) << id;
    PutAnswer(grant);
    Drain();
    for (const UINT id : ids)
        EXPECT_TRUE(m_ctrl.QueryCommandState(id).m_bEnabled) << id;
}

// The side without the right sends handshakes at will: a screen size no screen has leaves the
// full-screen size as it was, and a version other than this side's is told once.
TEST_F(Handover, HandshakesCannotShrinkTheScreenNorRepeatTheWarning) {
    m_ctrl.ClampScreenSize(700, 500);
    const DWORD grant = Grant();
    PutAnswer(grant);
    Drain();
    const struct {
        int width;
        int height;
        bool taken;
    } sizes[] = {{1, 1, false},         {0, 0, false},     {-640, 480, false},
                 {199, 480, false},     {640, 199, false}, {32768, 480, false},
                 {640, 1 << 30, false}, {200, 200, true},  {640, 480, true}};
    for (const auto& size : sizes) {
        m_ctrl.ClampScreenSize(700, 500);
        CCmdHandshake handshake;
        handshake.m_strVersion = u"0.9";
        handshake.m_nScreenWidth = size.width;
        handshake.m_nScreenHeight = size.height;
        PutHandshake(std::move(handshake));
        Drain();
        const CSize expected = size.taken ? CSize(size.width, size.height) : CSize(700, 500);
        EXPECT_EQ(m_ctrl.GetFullScreenSize(), expected) << size.width << " x " << size.height;
    }
    for (int i = 0; i < 50; ++i)
        PutAnswer(grant, u"0.9");
    Drain();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], CCmdHandshake::MismatchText(u"1.0.2.0", u"0.9"));
}

} // namespace
