#include "host/TwinRelay.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/ContainerFrame.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinPointerMark.h"
#include "host/TwinWindow.h"
#include "platform/Archive.h"
#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdNull.h"
#include "protocol/CmdPointer.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"

#include "PaddedCommand.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using Side = CTwinRelay::Side;

// Two controls in one window, joined by the relay, both sides' message boxes recorded.
class Twin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        for (Side side : {CTwinRelay::left, CTwinRelay::right})
            Ctrl(side)->SetMessageBoxHandler(
                [this, side](const CString& text) { m_boxes[side].push_back(text); });
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CTwinRelay* Relay() { return m_window.Relay(); }
    std::vector<CTwinRelay::Carried> Carried() { return Relay()->GetLog(); }

    CTwinWindow m_window;
    std::vector<CString> m_boxes[2];
};

WORD TypeOf(const QString& text) {
    auto command = DecodeCommandText(CString::FromQString(text), nullptr);
    return command ? command->GetType() : 0xFFFF;
}

TEST_F(Twin, GrantingTheRightRunsOneHandshakeEachWay) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    const auto log = Carried();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].from, CTwinRelay::left);
    EXPECT_EQ(log[1].from, CTwinRelay::right);
    EXPECT_EQ(TypeOf(log[0].text), cmdHandshake);
    EXPECT_EQ(TypeOf(log[1].text), cmdHandshake);
    EXPECT_TRUE(log[0].text.startsWith("IKOZXCMD00000100"));
    EXPECT_TRUE(log[1].text.startsWith("IKOZXCMD00000100"));
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsEnableMode(), -1);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsEnableMode(), 0);
    EXPECT_EQ(Ctrl(CTwinRelay::left)->GetFullScreenSize(),
              Ctrl(CTwinRelay::right)->GetFullScreenSize());
    EXPECT_TRUE(m_boxes[0].empty());
    EXPECT_TRUE(m_boxes[1].empty());
}

TEST_F(Twin, BothSidesKeepTheSmallerScreen) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    const CSize own = Ctrl(CTwinRelay::right)->GetScreenAreaSize();
    // A smaller peer screen reported to the right side reaches the left with its answer's
    // clamp: each side keeps the minimum of what it has seen and its own screen.
    CCmdHandshake smaller;
    smaller.m_nScreenWidth = own.cx - 100;
    smaller.m_nScreenHeight = own.cy - 50;
    Ctrl(CTwinRelay::right)->PutMessage(EncodeCommandText(smaller, 1));
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(Ctrl(CTwinRelay::right)->GetFullScreenSize(), CSize(own.cx - 100, own.cy - 50));
}

TEST_F(Twin, VersionMismatchIsReportedOnlyOnTheSideWithTheRight) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    CCmdHandshake old;
    old.m_strVersion = u"1.0.1.0";
    for (Side side : {CTwinRelay::left, CTwinRelay::right})
        Ctrl(side)->PutMessage(EncodeCommandText(old, 1));
    ASSERT_TRUE(Relay()->RunUntilIdle());
    ASSERT_EQ(m_boxes[0].size(), 1u);
    EXPECT_EQ(m_boxes[0][0], CCmdHandshake::MismatchText(u"1.0.2.0", u"1.0.1.0"));
    EXPECT_TRUE(m_boxes[1].empty());
}

TEST_F(Twin, FullScreenOnOneSideSwitchesTheOther) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    Ctrl(CTwinRelay::left)->ToggleFullScreen();
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsFullScreen(), 1);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 1);
    EXPECT_EQ(TypeOf(Carried().back().text), cmdFullScreenOn);
    Ctrl(CTwinRelay::left)->ToggleFullScreen();
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsFullScreen(), 0);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 0);
}

TEST_F(Twin, TheSideWithoutTheRightQueuesNothing) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    const size_t before = Carried().size();
    Ctrl(CTwinRelay::right)->ToggleFullScreen();
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(Carried().size(), before);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 1);
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsFullScreen(), 0);
    Ctrl(CTwinRelay::right)->ToggleFullScreen();
}

TEST_F(Twin, PassingTheRightGoesThroughTheHost) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    Ctrl(CTwinRelay::left)->RequestControlSwitch();
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsEnableMode(), 0);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsEnableMode(), -1);
    EXPECT_EQ(TypeOf(Carried().back().text), cmdHandshake)
        << "the left side answers the new holder";
    EXPECT_EQ(Carried().back().from, CTwinRelay::left);
}

// With latency the typed texts wait in the sender's queue, and while three wait the next ones
// merge into the newest: six characters travel as three commands, each one undo step on both
// sides.
TEST_F(Twin, TypingMergedInTheQueueIsOneUndoStepOnBothSides) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    const size_t before = Carried().size();
    Relay()->SetLatency(true);
    for (const char16_t ch : std::u16string(u"abcdef"))
        Ctrl(CTwinRelay::left)->OnChar(ch);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    std::vector<WORD> types;
    for (size_t i = before; i < Carried().size(); ++i)
        types.push_back(TypeOf(Carried()[i].text));
    EXPECT_EQ(types, (std::vector<WORD>{cmdTypeText, cmdTypeText, cmdTypeText}));
    const auto page = [&](Side side) { return Ctrl(side)->GetBoardPageSet(); };
    for (const int count : {3, 2, 1}) {
        SCOPED_TRACE(count);
        Ctrl(CTwinRelay::left)->GetActiveFrame()->OnCommand(57643);
        ASSERT_TRUE(Relay()->RunUntilIdle());
        EXPECT_EQ(page(CTwinRelay::left)->GetCount(), count) << "the text and its end mark";
        const twin::Difference d =
            twin::CompareDocuments(Ctrl(CTwinRelay::left)->GetActiveDocument(),
                                   Ctrl(CTwinRelay::right)->GetActiveDocument());
        EXPECT_TRUE(d.what.isEmpty()) << d.what.toStdString();
    }
    EXPECT_FALSE(page(CTwinRelay::right)->CanUndo());
}

// Texts that wait behind a relay with latency travel as soon as the latency goes: the next
// relay comes to rest with them carried.
TEST_F(Twin, TextsWaitingWhenTheLatencyGoesAreCarried) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    Relay()->SetLatency(true);
    Ctrl(CTwinRelay::left)->OnChar(u'a');
    Relay()->SetLatency(false);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Relay()->RunUntilIdle(2000));
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->GetBoardPageSet()->GetCount(), 2);
}

// A package of about 3 MB of message text travels in order and completes on the peer.
TEST_F(Twin, ALargePackageTravelsInOrder) {
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    const size_t before = Carried().size();
    EXPECT_TRUE(Ctrl(CTwinRelay::left)
                    ->SendCommandAsPackage(new vzxtest::PaddedCommand<CCmdFullScreenOn>(2200000)));
    ASSERT_TRUE(Relay()->RunUntilIdle(60000));
    const auto log = Carried();
    ASSERT_GT(log.size(), before + 2);
    ASSERT_TRUE(log[before].text.startsWith("IKOZXPLN"));
    const int total = log[before].text.mid(8).toInt();
    EXPECT_GT(total, 2900000);
    int offset = 0;
    size_t i = before + 1;
    for (; i < log.size() && log[i].text.startsWith("IKOZXPAK"); ++i) {
        EXPECT_EQ(log[i].from, CTwinRelay::left);
        EXPECT_EQ(log[i].text.mid(8, 8).toInt(), offset);
        offset += static_cast<int>(log[i].text.size()) - 16;
    }
    EXPECT_EQ(offset, total);
    EXPECT_EQ(i - before - 1, static_cast<size_t>((total + 2047) / 2048));
    // The right side ran the command.
    EXPECT_EQ(i, log.size());
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 1);
    Ctrl(CTwinRelay::right)->LeaveFullScreen();
    EXPECT_FALSE(Ctrl(CTwinRelay::left)->IsPackageBusy());
    EXPECT_FALSE(Ctrl(CTwinRelay::right)->IsPackageBusy());
    EXPECT_EQ(m_boxes[0].size(), 0u);
}

// The two sides stand for two machines: a package's end activates the control that received it,
// and on one display that must not take the keys from the side that sent it.
TEST_F(Twin, ThePeerReceivingAPackageLeavesTheSendersFocus) {
    m_window.show();
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    Ctrl(CTwinRelay::left)->Activate();
    QElapsedTimer clock;
    clock.start();
    while (QApplication::focusWidget() != Ctrl(CTwinRelay::left) && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QApplication::focusWidget(), Ctrl(CTwinRelay::left))
        << "the window cannot take the focus here";
    EXPECT_TRUE(
        Ctrl(CTwinRelay::left)->SendCommandAsPackage(new vzxtest::PaddedCommand<CCmdNull>(300000)));
    ASSERT_TRUE(Relay()->RunUntilIdle(60000));
    EXPECT_GT(Carried().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), Ctrl(CTwinRelay::left));
}

// Both sides share one display: each covers its own half of the twin window in full screen, so
// both full screens can be seen and used side by side.
TEST_F(Twin, EachSideGoesFullScreenInItsOwnHalf) {
    m_window.show();
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    const CSize half = Ctrl(CTwinRelay::left)->GetScreenAreaSize();
    EXPECT_EQ(Ctrl(CTwinRelay::left)->GetFullScreenSize(), half);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->GetFullScreenSize(), half);
    Ctrl(CTwinRelay::left)->ToggleFullScreen();
    ASSERT_TRUE(Relay()->RunUntilIdle());
    QRect places[2];
    for (Side side : {CTwinRelay::left, CTwinRelay::right}) {
        ASSERT_EQ(Ctrl(side)->IsFullScreen(), 1);
        places[side] = Ctrl(side)->GetContainerFrame()->geometry();
        EXPECT_TRUE(m_window.ScreenArea(side).contains(places[side])) << side;
    }
    EXPECT_FALSE(places[0].intersects(places[1]));
    Ctrl(CTwinRelay::left)->ToggleFullScreen();
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 0);
}

// Following the peer's pointer shows it on the follower's own page; the system pointer, which
// the person on the other side is using, stays where it is.
TEST_F(Twin, TheFollowedPointerIsShownOnTheFollowersPageOnly) {
    m_window.show();
    Relay()->GrantRight(CTwinRelay::left);
    ASSERT_TRUE(Relay()->RunUntilIdle());
    CPageWnd* page = Ctrl(CTwinRelay::right)->GetActivePageWnd();
    page->repaint();
    ASSERT_TRUE(page->HasBackBuffer());
    const QPoint before = QCursor::pos();
    CCmdPointer pointer(120, 80, 1800, 1200, 0, 0, 0, 0, 1, 0);
    Ctrl(CTwinRelay::right)->PutMessage(EncodeCommandText(pointer, 1));
    ASSERT_TRUE(Relay()->RunUntilIdle());
    EXPECT_EQ(QCursor::pos(), before);
    CTwinPointerMark* mark = m_window.PointerMark(CTwinRelay::right);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->parentWidget(), page);
    EXPECT_EQ(mark->pos(), QPoint(120, 80));
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(m_window.PointerMark(CTwinRelay::left), nullptr);
}

} // namespace
