// Received commands on the two sides: the side without the operating right replays what the
// peer did and sends nothing back; the side with the right refuses every command that only
// the editing side sends, so its page never changes behind its user's back.
#include "../protocol/CommandWire.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "objects/gdi/FileUtils.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CmdInk.h"
#include "protocol/CmdKeyDown.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CmdOpenFile.h"
#include "protocol/CmdParaFormat.h"
#include "protocol/CmdPaste.h"
#include "protocol/CmdSelect.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"
#include "protocol/MessageFrame.h"
#include "richtext/elements/InlineElement.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <vector>

namespace {

using vzxtest::Drain;

class ReceivedCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_ctrl.OnCreate(), 0); }

    CWordPageSet* Page() {
        return dynamic_cast<CWordPageSet*>(m_ctrl.GetActiveFrame()->GetActivePageSet());
    }
    short Put(CPeerCommand&& command) { return m_ctrl.PutMessage(EncodeCommandText(command, 1)); }

    CVornaZxCtrl m_ctrl;
};

TEST_F(ReceivedCommands, TheFollowerReplaysAndSendsNothingBack) {
    EXPECT_EQ(Put(CCmdTypeText(CString(u"ab中"))), -1);
    EXPECT_EQ(Put(CCmdKeyDown(37, 0, 1)), -1);
    EXPECT_EQ(Put(CCmdParaAlign(3)), -1);
    // The right arrives while the commands still wait: they replay, and still send nothing.
    m_ctrl.SetEnable(1);
    const int waiting = m_ctrl.GetCommandQueue()->GetWaitingCount();
    Drain();
    EXPECT_EQ(Page()->GetCount(), 4) << "three characters and the end mark";
    EXPECT_EQ(Page()->GetCaret().m_nIndex, 2);
    EXPECT_EQ(Page()->GetAnchor().m_nIndex, 3) << "Shift+Left extended the selection";
    EXPECT_EQ(Page()->GetParagraphFormat(0).m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(m_ctrl.GetCommandQueue()->GetWaitingCount(), waiting) << "nothing echoed back";
}

TEST_F(ReceivedCommands, TheSideWithTheRightRefusesTheEditingSidesCommands) {
    m_ctrl.SetEnable(1);
    const int count = Page()->GetCount();
    EXPECT_EQ(Put(CCmdTypeText(CString(u"x"))), 0);
    EXPECT_EQ(Put(CCmdMenuCommand(35031)), 0);
    EXPECT_EQ(Put(CCmdKeyDown(8, 0, 0)), 0);
    EXPECT_EQ(Put(CCmdInkErase(CRect(0, 0, 90000, 90000))), 0);
    EXPECT_EQ(Put(CCmdSelectRect(CRect(0, 0, 90000, 90000))), 0);
    Drain();
    EXPECT_EQ(Page()->GetCount(), count);
    EXPECT_EQ(m_ctrl.GetPendingCommandCount(), 0);
}

// The peer's new pages stop at the page limit; a page the user asks for there is refused with
// a message.
TEST_F(ReceivedCommands, NewPagesStopAtTheLimit) {
    std::vector<CString> messages;
    m_ctrl.SetMessageBoxHandler([&](const CString& text) { messages.push_back(text); });
    m_ctrl.SetPageLimit(3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Put(CCmdMenuCommand(35000)), -1);
    Drain();
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 3);
    EXPECT_TRUE(messages.empty()) << "the peer's surplus is only logged";
    m_ctrl.SetEnable(1);
    m_ctrl.NewBoard();
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 3);
    EXPECT_EQ(messages.size(), 1u);
}

// A received file whose content cannot be written opens no page, and the user is told; one
// with a name as long as a file system takes (80 Chinese characters) lands whole.
TEST_F(ReceivedCommands, AReceivedFileThatCannotBeWrittenOpensNoPage) {
    std::vector<CString> messages;
    m_ctrl.SetMessageBoxHandler([&](const CString& text) { messages.push_back(text); });
    const auto openFile = [](const CString& name, DWORD announced, const QByteArray& packed) {
        std::vector<BYTE> payload = vzxtest::StoreBytes([&](CArchive& ar) {
            ar << name << name << CString(u"9f1c-2e") << announced
               << static_cast<DWORD>(packed.size());
            ar.Write(packed.constData(), static_cast<UINT>(packed.size()));
        });
        return cmdtest::Message(cmdOpenFile, payload);
    };
    EXPECT_EQ(m_ctrl.PutMessage(openFile(u"damaged.txt", 100, "not a gzip file")), -1);
    Drain();
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 1);
    ASSERT_EQ(messages.size(), 1u);

    CString longName;
    for (int i = 0; i < 80; ++i)
        longName += u"长";
    longName += u".txt";
    const CString source = GetTempFolder() + u"long-name-source.txt";
    {
        QFile file(source.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("line one\n");
    }
    CCmdOpenFile sent(source, longName, longName, CString(u"9f1c-2e"));
    EXPECT_EQ(Put(std::move(sent)), -1);
    QFile::remove(source.ToQString());
    Drain();
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 2);
    EXPECT_EQ(messages.size(), 1u);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetText(0, Page()->GetCount()), CString(u"line one\n"));
}

// The right passed here from a peer that held it: what the peer sent before its answer to
// this side's handshake is what it did with the right, and is taken; this side's user waits
// until that answer has run, and from then on the peer's commands are refused.
TEST_F(ReceivedCommands, AHandOverTakesThePeersCommandsUntilItsAnswer) {
    EXPECT_EQ(Put(CCmdHandshake()), -1) << "the peer's own grant";
    Drain();
    ASSERT_EQ(m_ctrl.GetNextMessage().Left(8), CString(u"IKOZXCMD")) << "answered";
    m_ctrl.SetEnable(1);
    EXPECT_EQ(m_ctrl.IsEnableMode(), -1);
    EXPECT_FALSE(m_ctrl.GetEnableMode());
    EXPECT_EQ(m_ctrl.HasNextMessage(), -1) << "this side's handshake";
    const auto grant = DecodeCommandText(m_ctrl.GetNextMessage(), nullptr);
    ASSERT_TRUE(grant);
    EXPECT_EQ(Put(CCmdTypeText(CString(u"ab"))), -1);
    EXPECT_EQ(Put(CCmdKeyDown(37, 0, 0)), -1);
    EXPECT_EQ(Put(CCmdHandshake(CSize(800, 600), CCmdHandshake::AnswerTo(grant->GetTick()))), -1)
        << "the peer's answer";
    EXPECT_EQ(Put(CCmdTypeText(CString(u"x"))), 0) << "sent after the answer";
    m_ctrl.OnChar(u'q');
    EXPECT_FALSE(m_ctrl.GetEnableMode()) << "until the answer has run";
    Drain();
    EXPECT_TRUE(m_ctrl.GetEnableMode());
    EXPECT_EQ(Page()->GetCount(), 3) << "the peer's two characters and the end mark";
    EXPECT_EQ(Page()->GetCaret().m_nIndex, 1);
    EXPECT_EQ(m_ctrl.HasNextMessage(), 0) << "the answer is not answered";
    m_ctrl.OnChar(u'q');
    EXPECT_EQ(Page()->GetCount(), 4);
    EXPECT_EQ(m_ctrl.HasNextMessage(), -1);
}

// The side that pastes a block lays its page out from the start; the peer that replays the
// paste must too, or its text stays where earlier partial layouts left it (they may leave it
// elsewhere than a layout from the start, the same on both sides) while the sender's moves.
TEST_F(ReceivedCommands, AReplayedBlockPasteLaysThePageOutFromTheStart) {
    EXPECT_EQ(Put(CCmdTypeText(CString(u"first line\rsecond line"))), -1);
    Drain();
    // A layout that a layout from the start would change: the second line one line lower.
    CWordPageSet* page = Page();
    for (int i = 11; i < page->GetCount(); ++i)
        page->GetElement(i)->SetY(page->GetElement(i)->GetY() + 400);
    // A block of no items, from another page of the same canvas.
    CMemFile file(256);
    {
        CArchive ar(&file, CArchive::store);
        ar << CString(u"another page") << CString(u"copy-1") << 0 << 0 << 0 << 0 << 0 << 0 << 0;
    }
    const std::vector<BYTE> block(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    EXPECT_EQ(Put(CCmdPaste(CCmdPaste::formatBlock, block.data(), static_cast<int>(block.size()),
                            page->GetPageSetName(), CString(), CSize(0, 0))),
              -1);
    Drain();
    std::vector<int> tops;
    for (int i = 0; i < page->GetCount(); ++i)
        tops.push_back(page->GetElement(i)->GetY());
    page->Reflow();
    page->Layout(TRUE);
    for (int i = 0; i < page->GetCount(); ++i)
        EXPECT_EQ(page->GetElement(i)->GetY(), tops[static_cast<size_t>(i)]) << "element " << i;
}

} // namespace
