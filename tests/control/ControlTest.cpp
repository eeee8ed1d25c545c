#include "control/ObjectSafety.h"
#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "protocol/CmdHandshake.h"
#include "protocol/CommandQueue.h"
#include "protocol/MessageFrame.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

using vzxtest::Drain;

CString HandshakeText(const CString& version, int width, int height) {
    CCmdHandshake handshake;
    handshake.m_strVersion = version;
    handshake.m_nScreenWidth = width;
    handshake.m_nScreenHeight = height;
    return EncodeCommandText(handshake, 100);
}

TEST(Control, CreationBuildsTheFirstUntitledBoardPage) {
    CVornaZxCtrl ctrl;
    EXPECT_EQ(ctrl.GetActiveFrame(), nullptr);
    ctrl.resize(710, 500);
    ctrl.show();
    ASSERT_EQ(ctrl.OnCreate(), 0);
    CIkoMain* frame = ctrl.GetActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetOwnerCtrl(), &ctrl);
    EXPECT_EQ(frame->parentWidget(), ctrl.GetContainerFrame());
    EXPECT_EQ(frame->size(), QSize(710, 500));
    EXPECT_TRUE(frame->IsRefreshTimerRunning());
    ASSERT_NE(frame->GetDocument(), nullptr);
    EXPECT_TRUE(frame->GetDocument()->IsWordDoc());
    EXPECT_EQ(frame->GetDocument()->GetMainFrame(), frame);
    EXPECT_EQ(frame->GetDocument()->GetName(), CString(u"文档文件1"));
    EXPECT_EQ(ctrl.GetFrameList()->GetNameCounter(), 1);
    EXPECT_EQ(ctrl.m_nLastOpenKind, 1);
    EXPECT_EQ(frame->GetShowDimensions(), 1);
    EXPECT_EQ(frame->m_nPictureDefault, 0);
    EXPECT_EQ(frame->m_nLineStyle, 2);
    EXPECT_EQ(frame->m_crFillColor, 0x00FFFFu);
    // Resizing the control sizes the container and the page with it.
    ctrl.resize(600, 400);
    EXPECT_EQ(frame->size(), QSize(600, 400));
}

TEST(Control, InitialState) {
    CVornaZxCtrl ctrl;
    EXPECT_EQ(ctrl.IsEnableMode(), 0);
    EXPECT_TRUE(ctrl.IsInputSync());
    EXPECT_EQ(ctrl.m_nPenTool, 1);
    EXPECT_EQ(ctrl.m_aPenSettings[1].crColor2, 0x0000FFu);
    EXPECT_EQ(ctrl.m_aPenSettings[4].nWidth, 10);
    EXPECT_EQ(ctrl.m_aPenSettings[16].nSlot, -1);
    EXPECT_EQ(ctrl.GetVersion(), CString(u"1.0.2.0"));
    EXPECT_EQ(ctrl.HasNextMessage(), 0);
}

TEST(Control, SendCommandQueuesOnlyWithTheOperatingRight) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    int messages = 0;
    QObject::connect(&ctrl, &CVornaZxCtrl::Message, [&] { ++messages; });
    ctrl.SendCommand(new CCmdHandshake);
    EXPECT_EQ(ctrl.HasNextMessage(), 0);
    EXPECT_EQ(messages, 0);

    EXPECT_TRUE(ctrl.SetEnable(1));
    EXPECT_EQ(ctrl.IsEnableMode(), -1);
    EXPECT_EQ(messages, 1) << "granting the right queues the handshake";
    EXPECT_TRUE(ctrl.SetEnable(7)) << "already granted: nothing more is queued";
    EXPECT_EQ(ctrl.GetCommandQueue()->GetWaitingCount(), 1);
    const CString text = ctrl.GetNextMessage();
    EXPECT_EQ(text.Left(16), CString(u"IKOZXCMD00000100"));
    EXPECT_EQ(ctrl.HasNextMessage(), 0);
    EXPECT_TRUE(ctrl.SetEnable(0));
    EXPECT_EQ(ctrl.IsEnableMode(), 0);
}

TEST(Control, SetEnableWaitsForTheFirstPage) {
    CVornaZxCtrl ctrl;
    QTimer::singleShot(50, &ctrl, [&] { ctrl.OnCreate(); });
    EXPECT_TRUE(ctrl.SetEnable(1));
    EXPECT_NE(ctrl.GetActiveFrame(), nullptr);
    EXPECT_EQ(ctrl.HasNextMessage(), -1);
}

TEST(Control, HandshakeWithoutTheRightAnswersOnceAndClamps) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    std::vector<CString> boxes;
    ctrl.SetMessageBoxHandler([&](const CString& text) { boxes.push_back(text); });
    const CSize own = CVornaZxCtrl::GetScreenSize();
    EXPECT_EQ(ctrl.PutMessage(HandshakeText(u"0.9", own.cx + 100, own.cy - 10)), -1);
    EXPECT_EQ(ctrl.HasNextMessage(), 0) << "the command runs later";
    Drain();
    EXPECT_EQ(ctrl.GetFullScreenSize(), CSize(own.cx, own.cy - 10));
    EXPECT_EQ(ctrl.GetCommandQueue()->GetWaitingCount(), 1);
    auto answer = DecodeCommandText(ctrl.GetNextMessage(), nullptr);
    auto* handshake = dynamic_cast<CCmdHandshake*>(answer.get());
    ASSERT_NE(handshake, nullptr);
    EXPECT_EQ(handshake->m_strVersion, CString(u"1.0.2.0"));
    EXPECT_EQ(handshake->m_nScreenWidth, own.cx);
    EXPECT_TRUE(boxes.empty()) << "only the side with the right reports versions";
}

// A single message text has a stated limit; larger content travels as a package, which the
// limit does not touch. Line breaks pad a valid command text to the sizes tried (the decoder
// skips them).
TEST(Control, MessageTextsAboveTheLimitAreRefusedButPackagesAreNot) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    const CString text = HandshakeText(u"1.0.2.0", 800, 600);
    const auto padded = [&](int length) {
        return text +
               CString(std::u16string(static_cast<size_t>(length - text.GetLength()), u'\n'));
    };
    EXPECT_EQ(ctrl.PutMessage(padded(kMaxMessageChars)), -1);
    EXPECT_EQ(ctrl.PutMessage(padded(kMaxMessageChars + 1)), 0);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 1);

    const CString big = padded(kMaxMessageChars + 100);
    ctrl.PutPackageLength(PackageLengthText(big.GetLength()));
    EXPECT_EQ(ctrl.PutPackage(PackageChunkText(0, big.GetString(), big.GetLength())), -1);
    EXPECT_EQ(ctrl.GetPendingCommandCount(), 2);
    Drain();
}

// The handshake's version text is bounded: a longer one makes the message a damaged one.
TEST(Control, HandshakeVersionTextIsBounded) {
    const CString longest(std::u16string(CCmdHandshake::kMaxVersionLength, u'9'));
    EXPECT_TRUE(DecodeCommandText(HandshakeText(longest, 1, 1), nullptr));
    EXPECT_FALSE(DecodeCommandText(HandshakeText(longest + u"9", 1, 1), nullptr));
}

TEST(Control, HandshakeWithTheRightReportsADifferentVersion) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    std::vector<CString> boxes;
    ctrl.SetMessageBoxHandler([&](const CString& text) { boxes.push_back(text); });
    ctrl.SetEnable(1);
    ctrl.GetNextMessage();
    ctrl.PutMessage(HandshakeText(u"1.0.2.0", 640, 480));
    Drain();
    EXPECT_TRUE(boxes.empty());
    ctrl.PutMessage(HandshakeText(u"1.0.3.0", 640, 480));
    Drain();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CCmdHandshake::MismatchText(u"1.0.2.0", u"1.0.3.0"));
    EXPECT_EQ(boxes[0].Left(boxes[0].Find(u'\n')),
              CString(u"您的版本是1.0.2.0，对方的版本是1.0.3.0。"));
    EXPECT_NE(boxes[0].Find(u"双方版本不一致会导致异常错误！"), -1);
    EXPECT_EQ(ctrl.HasNextMessage(), 0) << "the side with the right answers nothing";
}

TEST(Control, ScreenSizeClampTakesTheSmallerOnEachAxis) {
    CVornaZxCtrl ctrl;
    const CSize own = CVornaZxCtrl::GetScreenSize();
    EXPECT_EQ(ctrl.ClampScreenSize(own.cx - 1, own.cy + 1), CSize(own.cx - 1, own.cy));
    EXPECT_EQ(ctrl.ClampScreenSize(own.cx + 5, own.cy - 3), CSize(own.cx, own.cy - 3));
}

TEST(Control, FullScreenMovesTheContainerAndShowsTheTitle) {
    CVornaZxCtrl ctrl;
    ctrl.resize(710, 500);
    ctrl.OnCreate();
    ctrl.ClampScreenSize(640, 480);
    ctrl.GetActiveFrame()->GetDocument()->SetModifiedFlag();
    EXPECT_EQ(ctrl.SwitchToFullScreen(), 1);
    EXPECT_EQ(ctrl.IsFullScreen(), 1);
    CContainerFrame* container = ctrl.GetContainerFrame();
    EXPECT_TRUE(container->isWindow());
    EXPECT_EQ(container->size(), QSize(640, 480));
    EXPECT_EQ(container->windowTitle(), QString("Vorna远程电子白板 -- 文档文件1*"));
    EXPECT_EQ(ctrl.GetActiveFrame()->geometry(), container->GetClientArea());
    EXPECT_GT(container->GetClientArea().top(), 0) << "the caption stays above the pages";
    EXPECT_EQ(ctrl.GetDialogParent(), container) << "dialogs open above the full screen";
    // A page made in full screen lies below the caption too, and reaches the bottom.
    ctrl.NewBoard();
    ASSERT_EQ(ctrl.GetFrameList()->GetCount(), 2);
    EXPECT_EQ(ctrl.GetActiveFrame()->geometry(), container->GetClientArea());
    EXPECT_EQ(ctrl.SwitchToFullScreen(), 0);
    EXPECT_EQ(ctrl.HasNextMessage(), 0) << "without the right only this side changes";
    ctrl.ToggleFullScreen();
    EXPECT_EQ(ctrl.IsFullScreen(), 0);
    EXPECT_EQ(container->parentWidget(), &ctrl);
    EXPECT_EQ(container->size(), QSize(710, 500));
    EXPECT_EQ(ctrl.GetDialogParent(), &ctrl);
}

// A host that shares one display between two controls gives each a screen area: full screen
// is centred in it, and the handshake tells the peer its size.
TEST(Control, FullScreenAndHandshakeUseTheScreenAreaGiven) {
    CVornaZxCtrl ctrl;
    ctrl.resize(710, 500);
    ctrl.OnCreate();
    const QRect area(100, 50, 600, 400);
    ctrl.SetScreenArea([area] { return area; });
    EXPECT_EQ(ctrl.ClampScreenSize(5000, 300), CSize(600, 300));
    ctrl.SetEnable(1);
    auto sent = DecodeCommandText(ctrl.GetNextMessage(), nullptr);
    auto* handshake = dynamic_cast<CCmdHandshake*>(sent.get());
    ASSERT_NE(handshake, nullptr);
    EXPECT_EQ(handshake->m_nScreenWidth, 600);
    EXPECT_EQ(handshake->m_nScreenHeight, 400);
    ctrl.ToggleFullScreen();
    EXPECT_EQ(ctrl.GetContainerFrame()->geometry(), QRect(100, 100, 600, 300));
    ctrl.ToggleFullScreen();
    EXPECT_EQ(ctrl.GetContainerFrame()->geometry(), QRect(0, 0, 710, 500));
}

// Qt's own dialogs and buttons speak the interface's language.
TEST(Control, QtsOwnTextsAreChinese) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QString("文件名称(&N)："));
}

// A board document that takes every command id the frame and view leave to it.
class RoutedDoc : public CWordDoc {
public:
    explicit RoutedDoc(std::vector<UINT>* routed) {
        MapCommandRange(30000, 60000, [routed](UINT id) { routed->push_back(id); });
    }
};

TEST(Control, AccelMethodsReachTheFrameOnlyWithTheRight) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    std::vector<UINT> routed;
    ctrl.GetActiveFrame()->SetDocument(new RoutedDoc(&routed));
    ctrl.AccelEditCut();
    ctrl.AccelCharBold();
    Drain();
    EXPECT_TRUE(routed.empty());
    ctrl.SetEnable(1);
    // Cut is the frame's own: it cuts the selected text.
    auto* doc = static_cast<CWordDoc*>(ctrl.GetActiveFrame()->GetDocument());
    CWordPageSet* page = doc->GetWordPageSet();
    page->CTextBlock::InsertText(u"cut", CCharFormat(), u"SimSun", u"Times New Roman");
    page->SetSelection(CTextPosition(0, page->GetName()), CTextPosition(3, page->GetName()));
    ctrl.AccelEditCut();
    ctrl.AccelEditSelectAll();
    ctrl.AccelCharRight();
    EXPECT_TRUE(routed.empty()) << "posted, not sent";
    EXPECT_EQ(page->GetCount(), 4);
    Drain();
    // Cut, select all and the right alignment are the frame's own commands.
    EXPECT_TRUE(routed.empty());
    EXPECT_EQ(page->GetCount(), 1);
}

TEST(Control, RequestControlSwitchFiresDisabled) {
    CVornaZxCtrl ctrl;
    int disabled = 0;
    QObject::connect(&ctrl, &CVornaZxCtrl::Disabled, [&] { ++disabled; });
    ctrl.RequestControlSwitch();
    EXPECT_EQ(disabled, 1);
}

TEST(Control, ObjectSafetyAnswers) {
    const CObjectSafety safety;
    DWORD supported = 0, enabled = 0;
    EXPECT_EQ(safety.GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 3u);
    EXPECT_EQ(safety.GetInterfaceSafetyOptions(u"{11111111-2222-3333-4444-555555555555}",
                                               &supported, &enabled),
              E_NOINTERFACE);
    struct Case {
        DWORD mask, enabled;
        HRESULT result;
    } cases[] = {{3, 3, S_OK}, {1, 1, S_OK}, {1, 0, E_FAIL}, {4, 4, E_FAIL}, {0, 0, S_OK}};
    for (const Case& c : cases)
        EXPECT_EQ(safety.SetInterfaceSafetyOptions(IID_IDispatch, c.mask, c.enabled), c.result)
            << c.mask << " " << c.enabled;
}

} // namespace
