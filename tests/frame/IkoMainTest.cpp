// The inner frame: its bars and their buttons, the update pass, the routing of posted and
// immediate commands, the view commands, clipboard formats and clean-up.
#include "FrameFixture.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/IkoCat.h"
#include "documents/views/WordView.h"
#include "frame/DrawExtButtons.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/ItemList.h"
#include "platform/Clipboard.h"
#include "resources/Toolbars.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

using vzxtest::Drain;
using vzxtest::RecordingDoc;

// Exercises CIkoMain, the inner frame, together with its toolbars, views and document. OnCommand
// runs a command at once and offers it to the frame and then onwards to the document, while
// PostCommand leaves it waiting until Drain. Button states are refreshed by the toolbar's update
// pass, so a test that changes the right or the side pane calls Update before it reads or clicks a
// button. The operating right comes from SetEnable on the control. RecordingDoc stands in for the
// document where a test needs to see which ids get that far.
class Frame : public vzxtest::FrameTest {
protected:
    QWidget* Button(UINT id) {
        CDrawExtToolBar* bar = F()->GetMainToolBar();
        return bar->GetButtonWidget(bar->CommandToIndex(id));
    }
    // The update pass the refresh timer runs.
    void Update() { F()->GetMainToolBar()->OnUpdateCmdUI(F(), TRUE); }
};

TEST_F(Frame, BoardFrameBarsAndPanes) {
    CDrawExtToolBar* bar = F()->GetMainToolBar();
    // The expected order is read from the toolbar's resource table, so the check is that the bar
    // follows the table, position by position.
    const std::vector<UINT>& ids = GetToolbarButtons(IDR_BOARDBAR);
    ASSERT_EQ(bar->GetCount(), static_cast<int>(ids.size()));
    for (int i = 0; i < bar->GetCount(); ++i)
        EXPECT_EQ(bar->GetItemID(i), ids[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(bar->windowTitle(), QString("常用工具栏"));
    EXPECT_EQ(Button(57643)->toolTip(), QString("撤消"));
    EXPECT_EQ(Button(35101)->toolTip(), QString("显隐资源目录"));
    EXPECT_EQ(Button(35000)->toolTip(), QString("插入新页"));
    EXPECT_NE(dynamic_cast<CDrawExtMenuButton*>(Button(35000)), nullptr);
    for (UINT id : {34041u, 51040u, 51043u})
        EXPECT_NE(dynamic_cast<CDrawExtColorButton*>(Button(id)), nullptr) << id;
    EXPECT_EQ(static_cast<QToolButton*>(Button(51043))->text(), QString("填充颜色"));

    CDrawExtPenBar* pen = F()->GetPenBar();
    EXPECT_FALSE(pen->isVisible());
    EXPECT_EQ(pen->windowTitle(), QString("笔操作面板"));
    EXPECT_NE(
        dynamic_cast<CDrawExtPenColorButton*>(pen->GetButtonWidget(pen->CommandToIndex(33013))),
        nullptr);
    EXPECT_NE(
        dynamic_cast<CDrawExtPenWidthButton*>(pen->GetButtonWidget(pen->CommandToIndex(33015))),
        nullptr);
    EXPECT_FALSE(F()->GetMenuBar()->isVisible());
    ASSERT_NE(F()->GetMenuBar()->FindItem(32772), nullptr);
    EXPECT_EQ(F()->GetMenuBar()->FindItem(57664)->text(), QString("关于《Vorna远程电子白板控件》"));

    ASSERT_NE(F()->GetWordView(), nullptr);
    EXPECT_EQ(F()->GetHtmlView(), nullptr);
    EXPECT_EQ(F()->GetActivePageWnd(), F()->GetWordView()->GetPageWnd());
    EXPECT_NE(dynamic_cast<CWordCat*>(F()->GetCatView()), nullptr);
    EXPECT_FALSE(F()->IsResourceDirShown()) << "the control hides the side pane";
}

TEST_F(Frame, UpdatePassEnablesByHandlersAndTheRight) {
    Update();
    EXPECT_FALSE(Button(57643)->isEnabled()) << "nothing to undo";
    EXPECT_FALSE(Button(35101)->isEnabled()) << "without the right";
    EXPECT_FALSE(Button(35110)->isEnabled());
    m_ctrl.SetEnable(1);
    Update();
    EXPECT_TRUE(Button(35101)->isEnabled());
    EXPECT_TRUE(Button(35110)->isEnabled());
    F()->OnCommand(35101);
    // The button's check mark is brought up to date in this pass, not by the command itself.
    Update();
    CDrawExtToolBar* bar = F()->GetMainToolBar();
    // Relies on the bar's actions standing at the same positions as its buttons.
    QAction* sidePane = bar->actions().at(bar->CommandToIndex(35101));
    EXPECT_TRUE(sidePane->isChecked()) << "checked while the side pane shows";
}

TEST_F(Frame, PostedCommandsAreDroppedWhileDisabled) {
    // The command has to be discarded, not kept for later. Were it held until the right arrives,
    // it and the next post would toggle the pane twice and leave it hidden.
    F()->PostCommand(35101);
    Drain();
    EXPECT_FALSE(F()->IsResourceDirShown());
    m_ctrl.SetEnable(1);
    F()->PostCommand(35101);
    EXPECT_FALSE(F()->IsResourceDirShown()) << "posted, not sent";
    Drain();
    EXPECT_TRUE(F()->IsResourceDirShown());
    F()->PostCommand(35101);
    Drain();
    EXPECT_FALSE(F()->IsResourceDirShown());
    // -1 is the control's true value: a message is waiting.
    EXPECT_EQ(m_ctrl.HasNextMessage(), -1) << "only the handshake: the side pane is local";
}

TEST_F(Frame, RoutingGoesFrameViewDocument) {
    std::vector<UINT> log;
    F()->SetDocument(new RecordingDoc(&log));
    m_ctrl.SetEnable(1);
    EXPECT_TRUE(F()->OnCommand(59002));
    EXPECT_TRUE(F()->OnCommand(35101)) << "the frame's own handler";
    EXPECT_TRUE(F()->IsResourceDirShown());
    // An id that nobody handles gives false and leaves no entry in the log.
    EXPECT_FALSE(F()->OnCommand(29999));
    // An id that neither the frame nor the view handles reaches the document.
    F()->GetWordView()->SendCommand(59001);
    // 35101 is missing from the log because the frame handles it before the document is asked.
    EXPECT_EQ(log, (std::vector<UINT>{59002, 59001}));
}

TEST_F(Frame, SplitButtonsSendTheirDropDownCommand) {
    // The line colour's drop-down opens the colour popup when a selected text box has a line.
    m_ctrl.SetEnable(1);
    CPageSet* page = F()->GetActivePageSet();
    auto* items = dynamic_cast<CItemList*>(page->GetParent());
    auto box = std::make_unique<CTextBoxItem>(page->GetDocument(), items);
    box->SetSelected(1);
    items->Add(std::move(box));
    std::vector<UINT> log;
    // Replaces the colour popup and logs 51042 as a sign that it was opened. Returning FALSE
    // stands for a cancelled choice, so no colour changes.
    F()->SetColorPicker([&log](COLORREF*, CPoint) {
        log.push_back(51042);
        return FALSE;
    });
    auto* colour = static_cast<CDrawExtColorButton*>(Button(51040));
    QStyleOptionToolButton option;
    option.initFrom(colour);
    // The style is asked for the arrow's place with the split-button feature set, so the test does
    // not depend on how wide the current style draws it.
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    const QRect arrow = colour->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                        QStyle::SC_ToolButtonMenu, colour);
    ASSERT_FALSE(arrow.isEmpty());
    // FALSE means the press was not on the arrow and opened nothing; TRUE means the drop-down took
    // it.
    EXPECT_FALSE(colour->OnClick(QPoint(2, 2)));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(colour->OnClick(arrow.center()));
    EXPECT_EQ(log, std::vector<UINT>{51042});
    colour->SetColor(0x0000FF);
    colour->SetColorEnabled(TRUE);
    EXPECT_EQ(colour->GetColor(), 0x0000FFu);
}

// The main part of a replaced button posts its id like any button: the new-page button's
// makes a page, and the pen colour buttons choose their slot.
TEST_F(Frame, ReplacedButtonsPostTheirIdOnAClick) {
    m_ctrl.SetEnable(1);
    // click() does nothing on a disabled QToolButton, so the pass has to enable the button after
    // the right is granted.
    Update();
    static_cast<QToolButton*>(Button(35000))->click();
    Drain();
    // The frame that was there at the start and the new page's.
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 2);
    F()->OnCommand(32785);
    CDrawExtToolBar* pen = F()->GetPenBar();
    pen->OnUpdateCmdUI(F(), TRUE);
    // Taken after command 32785, because the setting is looked up by the pen tool current at that
    // moment.
    CPenSetting& setting = m_ctrl.m_aPenSettings[m_ctrl.m_nPenTool];
    // Picks a slot other than the current one, so the last check cannot pass without the click.
    // Slot 0 is button 33013 and slot 1 is 33014.
    const int slot = setting.nSlot == 1 ? 0 : 1;
    static_cast<QToolButton*>(pen->GetButtonWidget(pen->CommandToIndex(33013 + slot)))->click();
    Drain();
    EXPECT_EQ(setting.nSlot, slot);
}

TEST_F(Frame, PenWidthStripReportsToTheOwnerFrame) {
    CDrawExtPenBar* pen = F()->GetPenBar();
    auto* button =
        static_cast<CDrawExtPenWidthButton*>(pen->GetButtonWidget(pen->CommandToIndex(33015)));
    struct Case {
        int x;
        int width;
    };
    // The strip reports its width to the owner frame, so this has to be set before the first
    // press.
    pen->SetOwnerFrame(F());
    button->SetStripVisible(TRUE);
    // The expected widths fit one step for two pixels, starting at 1: x = 7 gives 7 / 2 + 1 = 4
    // and x = 38 gives 20. At x = 60 the sum would be 31, but the width stops at 20.
    for (const Case& c : {Case{0, 1}, Case{38, 20}, Case{60, 20}, Case{7, 4}}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(c.x, 8), QPointF(c.x, 8),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // A press away from the handle sets the width at once.
        button->SetWidth(c.width == 1 ? 10 : 1);
        QCoreApplication::sendEvent(button->GetStrip(), &press);
        EXPECT_EQ(button->GetWidth(), c.width) << c.x;
        EXPECT_EQ(F()->GetPenWidth(), c.width) << c.x;
    }
}

TEST(FrameLife, ClipboardFormatsDocumentsAndCleanUp) {
    CIkoMain a;
    CIkoMain b;
    // Frames have to agree on the format ids, or one could not recognise what another put on the
    // clipboard.
    EXPECT_EQ(a.m_cfRemoteText, b.m_cfRemoteText);
    EXPECT_EQ(a.m_cfRemoteBlock, b.m_cfRemoteBlock);
    EXPECT_NE(a.m_cfRemoteText, a.m_cfRemoteBlock);
    EXPECT_EQ(ClipboardMimeType(a.m_cfRtf), QString("text/rtf"));

    std::vector<UINT> log;
    bool firstDeleted = false;
    a.SetDocument(new RecordingDoc(&log, &firstDeleted));
    a.SetDocument(new CWordDoc);
    // The frame owns its document: setting another deletes the one before, so pointers into it
    // must not be kept.
    EXPECT_TRUE(firstDeleted);

    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* picture = new QMimeData;
    // Image data is not one of the board's own formats, so a frame's destruction has to leave it
    // alone. The clipboard takes ownership of the QMimeData, so the test does not delete it.
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    clipboard->setMimeData(picture);
    { CIkoMain frame; }
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_TRUE(clipboard->mimeData()->hasImage()) << "another program's data stays";
    auto* block = new QMimeData;
    // Now the clipboard holds the board's own block format, which a frame has to remove when it is
    // destroyed.
    block->setData(ClipboardMimeType(a.m_cfRemoteBlock), QByteArray("items"));
    clipboard->setMimeData(block);
    { CIkoMain frame; }
    const QMimeData* left = clipboard->mimeData();
    // Either no data at all or data without this format counts as removed.
    EXPECT_TRUE(!left || !left->hasFormat(ClipboardMimeType(a.m_cfRemoteBlock)));
}

} // namespace
