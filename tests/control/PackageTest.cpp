#include "control/TransferDlg.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/ContainerFrame.h"
#include "frame/IkoMain.h"
#include "objects/items/ItemList.h"
#include "objects/pictures/ImageItem.h"
#include "platform/Archive.h"
#include "protocol/CmdFullScreen.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CommandQueue.h"
#include "protocol/MessageFrame.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace {

// A command of type 0 whose payload has a chosen size; the receiver loads it as the empty
// command and ignores the rest.
class SizedCommand : public CPeerCommand {
public:
    explicit SizedCommand(size_t payload) : m_payload(payload, 0x5A) {}
    void Store(CArchive& ar) override {
        CPeerCommand::Store(ar);
        ar.Write(m_payload.data(), static_cast<UINT>(m_payload.size()));
    }
    std::vector<BYTE> m_payload;
};

// 22 header bytes, 3602 payload bytes and the 16-byte trailer encode to 4998 characters.
constexpr size_t kPayloadFor4998 = 3602;

using vzxtest::Drain;

// The announcement of a package carrying that text.
CString Announcement(const QString& text) {
    return CString::FromQString(QString("IKOZXPLN%1").arg(text.size(), 8, 10, QChar('0')));
}

TEST(Package, SizeBelowTheMinimumIsRefused) {
    CVornaZxCtrl ctrl;
    EXPECT_EQ(ctrl.GetPackageSize(), 2048);
    EXPECT_EQ(ctrl.SetPackageSize(1023), 0);
    EXPECT_EQ(ctrl.GetPackageSize(), 2048);
    EXPECT_EQ(ctrl.SetPackageSize(1024), -1);
    EXPECT_EQ(ctrl.SetPackageSize(1024), -1);
    EXPECT_EQ(ctrl.GetPackageSize(), 1024);
}

// The transfer window shows above the full-screen window, which stays above the others.
TEST(Package, TheTransferWindowStandsOverTheFullScreenWindow) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.EnterFullScreen();
    ctrl.PutPackageLength(u"IKOZXPLN00005000");
    ASSERT_NE(ctrl.GetTransferDlg(), nullptr);
    ASSERT_NE(ctrl.GetTransferDlg()->windowHandle(), nullptr);
    EXPECT_EQ(ctrl.GetTransferDlg()->windowHandle()->transientParent(),
              ctrl.GetContainerFrame()->windowHandle());
    ctrl.LeaveFullScreen();
}

// The host's side of a transfer runs inside the sender's loop, as it does in a host page.
TEST(Package, SenderHandsOutLengthAndChunksInOrder) {
    CVornaZxCtrl ctrl;
    QStringList texts;
    int lower = -1, upper = -1, step = -1;
    QObject::connect(&ctrl, &CVornaZxCtrl::PackageEvent, &ctrl, [&] {
        QTimer::singleShot(0, &ctrl, [&] {
            EXPECT_TRUE(ctrl.IsPackageBusy());
            texts << ctrl.GetPackageLength().ToQString();
            lower = ctrl.GetTransferDlg()->GetLower();
            upper = ctrl.GetTransferDlg()->GetUpper();
            step = ctrl.GetTransferDlg()->GetStep();
            for (int i = 0; i < 3; ++i)
                texts << ctrl.GetNextPackage().ToQString();
            ctrl.PackageFinish();
        });
    });
    EXPECT_TRUE(ctrl.SendCommandAsPackage(new SizedCommand(kPayloadFor4998)));
    EXPECT_FALSE(ctrl.IsPackageBusy());
    EXPECT_EQ(ctrl.GetTransferDlg(), nullptr);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], "IKOZXPLN00004998");
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 6144);
    EXPECT_EQ(step, 2048);
    const int carried[] = {2048, 2048, 902};
    const char* offsets[] = {"00000000", "00002048", "00004096"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i + 1].left(16), QString("IKOZXPAK") + offsets[i]);
        EXPECT_EQ(texts[i + 1].size() - 16, carried[i]);
    }
    // Reassembled, the chunks are the command's text with sequence number 00000000.
    const QString whole = texts[1].mid(16) + texts[2].mid(16) + texts[3].mid(16);
    EXPECT_TRUE(whole.startsWith("IKOZXCMD00000000"));
}

// The receiver of a 5000-character message: the third chunk completes it.
TEST(Package, ReceiverCompletesOnTheLastChunkAndPostsTheCommand) {
    SizedCommand command(kPayloadFor4998);
    const QString text = EncodeCommandText(command, 0).ToQString() + "\r\n";
    ASSERT_EQ(text.size(), 5000);
    CVornaZxCtrl ctrl;
    ctrl.PutPackageLength(u"IKOZXPLN00005000");
    EXPECT_TRUE(ctrl.IsPackageBusy());
    ASSERT_NE(ctrl.GetTransferDlg(), nullptr);
    EXPECT_EQ(ctrl.GetTransferDlg()->GetUpper(), 6144);
    const short results[] = {0, 0, -1};
    for (int i = 0; i < 3; ++i) {
        const QString chunk =
            QString("IKOZXPAK%1").arg(i * 2048, 8, 10, QChar('0')) + text.mid(i * 2048, 2048);
        EXPECT_EQ(ctrl.PutPackage(CString::FromQString(chunk)), results[i]) << i;
    }
    EXPECT_FALSE(ctrl.IsPackageBusy());
    EXPECT_EQ(ctrl.GetTransferDlg(), nullptr);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 1);
    Drain();
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 0);
}

TEST(Package, AShortFinalChunkIsNotWaitedFor) {
    CCmdFullScreenOn on;
    const QString text = EncodeCommandText(on, 0).ToQString();
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.PutPackageLength(Announcement(text));
    const QString first = "IKOZXPAK00000000" + text.left(text.size() - 5);
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString(first)), -1);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 1) << "the command loads without its last characters";
    Drain();
    EXPECT_EQ(ctrl.IsFullScreen(), 1);
    ctrl.LeaveFullScreen();
}

TEST(Package, HostileOrStrayPackageTextsAreIgnored) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    EXPECT_EQ(ctrl.PutPackage(u"IKOZXPAK00000000abc"), 0) << "no transfer announced";
    EXPECT_FALSE(ctrl.IsPackageBusy());
    ctrl.PutPackageLength(u"IKOZXPLN999999999");
    EXPECT_FALSE(ctrl.IsPackageBusy()) << "above the limit: nothing is allocated";
    ctrl.PutPackageLength(u"IKOZXPLN");
    EXPECT_FALSE(ctrl.IsPackageBusy());
    EXPECT_EQ(
        ctrl.PutMessage(u"IKOZXPAK00000000EAcEAwIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="),
        0);

    // Characters beyond the announced total are dropped.
    CCmdFullScreenOn on;
    const QString text = EncodeCommandText(on, 0).ToQString();
    ctrl.PutPackageLength(Announcement(text));
    ctrl.PutPackageLength(u"IKOZXPLN");
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString("IKOZXPAK00000000" + text + "garbage")), -1);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 1);
    Drain();
    EXPECT_EQ(ctrl.IsFullScreen(), 1);
    ctrl.LeaveFullScreen();
}

// A reception that never finishes is replaced by the next announcement instead of swallowing
// every later package.
TEST(Package, ANewAnnouncementReplacesAnUnfinishedReception) {
    CCmdFullScreenOn on;
    const QString text = EncodeCommandText(on, 0).ToQString();
    const CString length = Announcement(text);
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.PutPackageLength(u"IKOZXPLN00005000");
    EXPECT_EQ(ctrl.PutPackage(u"IKOZXPAK00000000AAAA"), 0);
    // The rest of that transfer is lost; the next package arrives whole.
    ctrl.PutPackageLength(length);
    EXPECT_TRUE(ctrl.IsPackageBusy());
    ASSERT_NE(ctrl.GetTransferDlg(), nullptr);
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString("IKOZXPAK00000000" + text)), -1);
    EXPECT_FALSE(ctrl.IsPackageBusy());
    EXPECT_EQ(ctrl.GetTransferDlg(), nullptr);
    Drain();
    EXPECT_EQ(ctrl.IsFullScreen(), 1) << "the replacing package's command ran";
    ctrl.LeaveFullScreen();
}

// The side without the operating right sends no package: the holder does not let an
// announcement make it busy (it would ignore its own user's typing, keys and mouse).
TEST(Package, TheHolderRefusesAnnouncements) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.SetEnable(1);
    ctrl.PutPackageLength(u"IKOZXPLN00005000");
    EXPECT_FALSE(ctrl.IsPackageBusy());
    EXPECT_EQ(ctrl.GetTransferDlg(), nullptr);
    EXPECT_EQ(ctrl.PutPackage(u"IKOZXPAK00000000AAAA"), 0);
}

// A side granted the right takes what the peer did while it held it: a package announced
// before the peer's answer to this side's handshake is received and runs, also when the
// answer arrives while its chunks still travel; one announced after the answer is refused.
TEST(Package, AHandOverTakesThePackagesAnnouncedBeforeThePeersAnswer) {
    CCmdFullScreenOn on;
    const QString text = EncodeCommandText(on, 0).ToQString();
    const CString length = Announcement(text);
    CCmdHandshake peerGrant;
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    EXPECT_EQ(ctrl.PutMessage(EncodeCommandText(peerGrant, 0)), -1)
        << "the peer answers handshakes";
    Drain();
    while (ctrl.HasNextMessage())
        ctrl.GetNextMessage();
    ctrl.SetEnable(1);
    ASSERT_FALSE(ctrl.GetEnableMode()) << "awaiting the peer's answer";
    const auto grant = DecodeCommandText(ctrl.GetNextMessage(), nullptr);
    ASSERT_TRUE(grant);
    CCmdHandshake handshake(CSize(800, 600), CCmdHandshake::AnswerTo(grant->GetTick()));
    const CString answer = EncodeCommandText(handshake, 0);
    ctrl.PutPackageLength(length);
    EXPECT_TRUE(ctrl.IsPackageBusy());
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString("IKOZXPAK00000000" + text.left(10))), 0);
    EXPECT_EQ(ctrl.PutMessage(answer), -1);
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString("IKOZXPAK00000010" + text.mid(10))), -1);
    Drain();
    EXPECT_TRUE(ctrl.GetEnableMode());
    EXPECT_EQ(ctrl.IsFullScreen(), 1) << "the package's command ran";
    ctrl.LeaveFullScreen();
    ctrl.PutPackageLength(length);
    EXPECT_FALSE(ctrl.IsPackageBusy()) << "announced after the answer";
}

// A reception that gets no more chunks ends after the wait: the user is told, the page stays
// as it was and a late chunk finds no transfer.
TEST(Package, AStalledReceptionEndsAndTheUserIsTold) {
    CCmdFullScreenOn on;
    const QString text = EncodeCommandText(on, 0).ToQString();
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    std::vector<CString> messages;
    ctrl.SetMessageBoxHandler([&](const CString& message) { messages.push_back(message); });
    ctrl.SetPackageWait(20);
    ctrl.PutPackageLength(Announcement(text));
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString("IKOZXPAK00000000" + text.left(10))), 0);
    QEventLoop wait;
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (!ctrl.IsPackageBusy())
            wait.quit();
    });
    poll.start(5);
    wait.exec();
    EXPECT_FALSE(ctrl.IsPackageBusy());
    EXPECT_EQ(ctrl.GetTransferDlg(), nullptr);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ctrl.PutPackage(CString::FromQString("IKOZXPAK00000010" + text.mid(10))), 0);
    Drain();
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 0);
    EXPECT_EQ(ctrl.IsFullScreen(), 0);
}

// While a package travels no other can be sent: a picture the user inserts meanwhile is
// refused with a message instead of appearing on this side only.
TEST(Package, ALocalChangeThatCannotBeSentIsNotMade) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.SetEnable(1);
    std::vector<CString> messages;
    ctrl.SetMessageBoxHandler([&](const CString& message) { messages.push_back(message); });
    CPageSet* page = ctrl.GetActiveFrame()->GetActivePageSet();
    const int items = page->GetItemList()->GetCount();
    const int queued = ctrl.GetCommandQueue()->GetCount();
    QObject::connect(&ctrl, &CVornaZxCtrl::PackageEvent, &ctrl, [&] {
        QTimer::singleShot(0, &ctrl, [&] {
            EXPECT_FALSE(page->InsertImageFile(CString::FromQString(picture), u"p.png"));
            ctrl.GetPackageLength();
            while (ctrl.GetNextPackage().GetLength() > 16) {
            }
            ctrl.PackageFinish();
        });
    });
    EXPECT_TRUE(ctrl.SendCommandAsPackage(new CCmdFullScreenOn));
    EXPECT_EQ(page->GetItemList()->GetCount(), items);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ctrl.GetCommandQueue()->GetCount(), queued);
    // With no transfer under way the same picture goes in (and to the peer).
    QObject::disconnect(&ctrl, &CVornaZxCtrl::PackageEvent, nullptr, nullptr);
    QObject::connect(&ctrl, &CVornaZxCtrl::PackageEvent, &ctrl, [&] {
        QTimer::singleShot(0, &ctrl, [&] {
            ctrl.GetPackageLength();
            while (ctrl.GetNextPackage().GetLength() > 16) {
            }
            ctrl.PackageFinish();
        });
    });
    EXPECT_TRUE(page->InsertImageFile(CString::FromQString(picture), u"p.png"));
    EXPECT_EQ(page->GetItemList()->GetCount(), items + 1);
}

// A side granted the right gets the peer's answer while a package the peer sent before it still
// arrives: the side holds the right, and its own changes cannot travel until that package ends.
void HoldTheRightWhileAPackageArrives(CVornaZxCtrl& ctrl) {
    CCmdHandshake peerGrant;
    ASSERT_EQ(ctrl.PutMessage(EncodeCommandText(peerGrant, 0)), -1);
    Drain();
    while (ctrl.HasNextMessage())
        ctrl.GetNextMessage();
    ctrl.SetEnable(1);
    const auto grant = DecodeCommandText(ctrl.GetNextMessage(), nullptr);
    ASSERT_TRUE(grant);
    CCmdHandshake handshake(CSize(800, 600), CCmdHandshake::AnswerTo(grant->GetTick()));
    ctrl.PutPackageLength(u"IKOZXPLN00005000");
    EXPECT_EQ(ctrl.PutPackage(u"IKOZXPAK00000000AAAA"), 0);
    EXPECT_EQ(ctrl.PutMessage(EncodeCommandText(handshake, 0)), -1);
    Drain();
    ASSERT_TRUE(ctrl.GetEnableMode());
    ASSERT_TRUE(ctrl.IsPackageBusy());
}

// Text pasted meanwhile is refused before the page changes, and the user is told. Taken back
// after the paste, it left no trace but one: when it ran past the last page, the page went on
// counting text past the pages (and refusing every later paste) while the peer's did not.
TEST(Package, TextPastedWhileAPackageArrivesIsRefusedBeforeThePageChanges) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    HoldTheRightWhileAPackageArrives(ctrl);
    std::vector<CString> messages;
    ctrl.SetMessageBoxHandler([&](const CString& message) { messages.push_back(message); });
    auto* page = dynamic_cast<CWordPageSet*>(ctrl.GetBoardPageSet());
    ASSERT_TRUE(page);
    // 300 pages of two 200-point letters each, copied in the page's own form: pasted once
    // more, the text runs past the last page.
    CCharFormat big;
    big.m_nSize = 4000;
    page->InsertText(CString::FromQString(QStringLiteral("W\r").repeated(600)), u"Arial", u"SimSun",
                     big);
    page->SelectAll();
    ASSERT_TRUE(page->Copy());
    const int count = page->GetCount();
    ASSERT_FALSE(page->HasTextPastThePages());
    for (const char* form : {"own text", "Unicode text"}) {
        if (QByteArray(form) == "Unicode text")
            QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        messages.clear();
        const CTextPosition end(count - 1, page->GetName());
        page->SetSelection(end, end);
        EXPECT_FALSE(page->Paste()) << form;
        EXPECT_EQ(messages, std::vector<CString>{u"正在传输文件，请稍后再试。"}) << form;
        EXPECT_EQ(page->GetCount(), count) << form;
        EXPECT_FALSE(page->HasTextPastThePages()) << form;
    }
}

// A block of items pasted meanwhile could not be sent either: it is refused with the same
// message, and the page keeps its items.
TEST(Package, ABlockPastedWhileAPackageArrivesIsRefusedAndTheUserTold) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    auto* page = dynamic_cast<CWordPageSet*>(ctrl.GetBoardPageSet());
    ASSERT_TRUE(page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    auto picture =
        std::make_unique<CImageItem>(ctrl.GetActiveFrame()->GetDocument(), page->GetItems(),
                                     CString::FromQString(path), CString());
    picture->SetRect(3000, 4000, 3600, 4300);
    picture->SetSelected(1);
    page->GetItems()->Add(std::move(picture));
    page->GetPageAttributes()->SetActiveText(nullptr);
    ASSERT_TRUE(page->Copy());
    HoldTheRightWhileAPackageArrives(ctrl);
    std::vector<CString> messages;
    ctrl.SetMessageBoxHandler([&](const CString& message) { messages.push_back(message); });
    const int items = page->GetItemList()->GetCount();
    EXPECT_FALSE(page->Paste());
    EXPECT_EQ(messages, std::vector<CString>{u"正在传输文件，请稍后再试。"});
    EXPECT_EQ(page->GetItemList()->GetCount(), items);
}

TEST(Package, OneTransferAtATime) {
    CVornaZxCtrl ctrl;
    ctrl.PutPackageLength(u"IKOZXPLN00005000");
    EXPECT_FALSE(ctrl.SendCommandAsPackage(new CCmdFullScreenOn)) << "receiving already";
    EXPECT_TRUE(ctrl.IsPackageBusy());
    EXPECT_TRUE(ctrl.GetPackageLength().IsEmpty()) << "the sender's methods answer nothing";

    CVornaZxCtrl sender;
    QObject::connect(&sender, &CVornaZxCtrl::PackageEvent, &sender, [&] {
        QTimer::singleShot(0, &sender, [&] {
            sender.PutPackageLength(u"IKOZXPLN00000010");
            EXPECT_EQ(sender.PutPackage(u"IKOZXPAK00000000abcdefghij"), 0);
            EXPECT_EQ(sender.GetPackageLength().Left(8), CString(u"IKOZXPLN"));
            EXPECT_EQ(sender.GetNextPackage().Left(16), CString(u"IKOZXPAK00000000"));
            sender.PackageFinish();
        });
    });
    EXPECT_TRUE(sender.SendCommandAsPackage(new CCmdFullScreenOn));
    EXPECT_EQ(sender.GetPendingCommandCount(), 0);
}

// A command that arrives while the control waits in its package loop runs only after the
// loop has ended.
TEST(Package, ReceivedCommandsWaitForTheNestedLoop) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    CCmdFullScreenOn on;
    const CString onText = EncodeCommandText(on, 100);
    int fullScreenInsideLoop = -1;
    QObject::connect(&ctrl, &CVornaZxCtrl::PackageEvent, &ctrl, [&] {
        EXPECT_EQ(ctrl.PutMessage(onText), -1);
        QTimer::singleShot(30, &ctrl, [&] {
            fullScreenInsideLoop = ctrl.IsFullScreen();
            ctrl.GetPackageLength();
            ctrl.GetNextPackage();
            ctrl.PackageFinish();
        });
    });
    EXPECT_TRUE(ctrl.SendCommandAsPackage(new CCmdFullScreenOn));
    EXPECT_EQ(fullScreenInsideLoop, 0);
    EXPECT_EQ(ctrl.IsFullScreen(), 0);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 1);
    Drain();
    EXPECT_EQ(ctrl.IsFullScreen(), 1);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 0);
    ctrl.LeaveFullScreen();
}

} // namespace
