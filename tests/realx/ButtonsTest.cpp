// The custom toolbar buttons clicked with the mouse: the split buttons' main part and their
// drop-down part, the pen colour buttons, and the bar's overflow menu.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/ColorGridDlg.h"
#include "frame/CommandIds.h"
#include "frame/DrawExtBars.h"
#include "frame/FrameList.h"
#include "frame/GalleryShapes.h"
#include "frame/IkoMain.h"
#include "host/TwinRelay.h"
#include "host/TwinWindow.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/ItemList.h"
#include "objects/items/PageAttributes.h"
#include "protocol/CommandTypes.h"

#include <QAbstractButton>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vzxtest {

namespace {

class Buttons : public RealTwin {
protected:
    // The text box a side's page holds, or null.
    CTextBoxItem* TextBox(Side side) const {
        CItemList* items = Ctrl(side)->GetBoardPageSet()->GetItemList();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            if (auto* box = dynamic_cast<CTextBoxItem*>(items->GetAt(i)))
                return box;
        }
        return nullptr;
    }

    // Opens the document menu with the new-page button's drop-down part and clicks the entry
    // with the text.
    void ChooseFromDocumentMenu(const QString& text) {
        ChooseFromMenu([this] { ClickArrow(kLeft, ID_NEW_PAGE); }, text);
    }

    // Opens a popup menu and clicks its enabled entry with the text.
    void ChooseFromMenu(const std::function<void()>& open, const QString& text) {
        bool found = false;
        DialogAnswer answer([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
                if (action->text() == text && action->isEnabled()) {
                    found = true;
                    Display().Click(menu->mapToGlobal(menu->actionGeometry(action).center()));
                    return;
                }
            }
            popup->close();
        });
        open();
        ASSERT_TRUE(answer.Answered()) << "no menu opened";
        ASSERT_TRUE(found) << "the menu has no enabled entry " << text.toStdString();
        Settle();
    }

    int Pages(Side side) const { return Ctrl(side)->GetFrameList()->GetCount(); }
};

// The main part of the line colour and fill buttons applies the current colour and fill to the
// selected item; the main part of the new-page button makes a page, its drop-down part opens
// the document menu.
TEST_F(Buttons, SplitButtonsMainPartCarriesOutTheirOwnCommand) {
    ClickButton(kLeft, ID_INSERT_TEXTBOX);
    DragOnPage(kLeft, {100, 100}, {300, 180});
    ASSERT_NE(TextBox(kLeft), nullptr);
    ASSERT_EQ(Ctrl(kLeft)->GetBoardPageSet()->GetItemList()->GetSelectedCount(), 1);
    Frame(kLeft)->m_crLineColor = 0x0000FF;
    Frame(kLeft)->m_crFillColor = 0x00FF00;
    Frame(kLeft)->m_nFillStyle = 1000;
    ClickButton(kLeft, ID_LINE_COLOR);
    ClickButton(kLeft, ID_FILL);
    for (Side side : {kLeft, kRight}) {
        ASSERT_NE(TextBox(side), nullptr) << side;
        EXPECT_EQ(TextBox(side)->GetLineColor(), 0x0000FFu) << side;
        EXPECT_EQ(TextBox(side)->GetFillColor(), 0x00FF00u) << side;
    }
    EXPECT_TRUE(BothSidesAlike());

    std::vector<UINT> offered;
    Ctrl(kLeft)->SetMenuHandler([&](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            offered.push_back(action->data().toUInt() + 1);
        return 0u;
    });
    ClickArrow(kLeft, ID_NEW_PAGE);
    EXPECT_FALSE(offered.empty()) << "the drop-down part opened no document menu";
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 1);
    ClickButton(kLeft, ID_NEW_PAGE);
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 2);
    EXPECT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), 2);
}

// A first click on a pen colour button makes the pen use that colour; a click on the colour in
// use opens the colour grid, and the cell clicked there becomes that colour.
TEST_F(Buttons, PenColourButtonsChooseTheSlotThenItsColour) {
    ClickButton(kLeft, kPenModeCommand);
    ClickButton(kLeft, ID_PEN_PENCIL);
    const CPenSetting& pencil = Ctrl(kLeft)->m_aPenSettings[CIkoMain::kPencil];
    ASSERT_EQ(pencil.nSlot, 0);
    ClickButton(kLeft, ID_PEN_COLOR2);
    EXPECT_EQ(pencil.nSlot, 1);
    EXPECT_EQ(Frame(kLeft)->GetPenColor(), pencil.crColor2);

    const int green = 12; // red 0, green 3 steps, blue 0
    DialogAnswer answer([&](QWidget* grid) {
        const CRect cell = CColorGridDlg::CellRect(green);
        Display().Click(grid->mapToGlobal(QPoint(cell.CenterPoint().x, cell.CenterPoint().y)));
    });
    ClickButton(kLeft, ID_PEN_COLOR2);
    ASSERT_TRUE(answer.Answered()) << "no colour grid opened";
    EXPECT_EQ(pencil.crColor2, CColorGridDlg::PaletteColor(green));
    EXPECT_EQ(pencil.nSlot, 1);

    ClickButton(kLeft, ID_PEN_COLOR1);
    EXPECT_EQ(pencil.nSlot, 0);
    EXPECT_EQ(Frame(kLeft)->GetPenColor(), pencil.crColor1);
}

// Bold from the toolbar on text selected with the keyboard, then a page made and closed through
// the document menu's entries: the entries act after the menu has closed, and closing the page
// deletes the button that opened the menu.
TEST_F(Buttons, FormatButtonAndDocumentMenuEntries) {
    Display().Click(OnPage(kLeft, 120, 90));
    Settle();
    Display().Type(QStringLiteral("bold words"));
    Display().Key("a", true);
    Settle();
    ClickButton(kLeft, ID_BOLD);
    EXPECT_EQ(Ctrl(kLeft)->GetBoardPageSet()->GetPageAttributes()->m_charFormat.m_bBold, 1);
    EXPECT_TRUE(BothSidesAlike());
    auto* bold = qobject_cast<QAbstractButton*>(Button(kLeft, ID_BOLD));
    ASSERT_NE(bold, nullptr);
    EXPECT_TRUE(WaitUntil([bold] { return bold->isChecked(); }, 2000))
        << "the bold button does not show the bold selection";
    SavePicture(QStringLiteral("bold-button"));

    ChooseFromDocumentMenu(QStringLiteral("新建"));
    EXPECT_EQ(Pages(kLeft), 2);
    EXPECT_EQ(Pages(kRight), 2);
    EXPECT_EQ(Ctrl(kRight)->GetFrameList()->GetCurrentIndex(), 1);
    ChooseFromDocumentMenu(QStringLiteral("关闭"));
    EXPECT_EQ(Pages(kLeft), 1);
    EXPECT_EQ(Pages(kRight), 1);
    EXPECT_TRUE(BothSidesAlike()) << "the page with the bold words is the one left";
}

// A control too narrow for its toolbar: the buttons that do not fit are entries of the bar's
// overflow menu, the custom ones too (line colour and fill), and an entry does what a click on
// its button does.
TEST_F(Buttons, ButtonsThatDoNotFitAreEntriesOfTheOverflowMenu) {
    Ctrl(kLeft)->GetActiveFrame()->OnCommand(kFirstGalleryShapeId + 20);
    DragOnPage(kLeft, {150, 150}, {260, 240});
    for (Side side : {kLeft, kRight})
        Ctrl(side)->setFixedSize(360, CTwinWindow::kControlHeight);
    Settle();
    auto* more = Frame(kLeft)->GetMainToolBar()->findChild<QToolButton*>(
        QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(more && WaitUntilUsable(more)) << "the bar has room for every button";
    const std::pair<const char16_t*, int> entries[] = {{u"线条颜色", cmdLineColor},
                                                       {u"填充方式与颜色", cmdFillStyle}};
    for (const auto& [text, command] : entries) {
        const size_t carried = Window().Relay()->GetLog().size();
        ChooseFromMenu(
            [&] {
                Display().Click(more->mapToGlobal(more->rect().center()));
                Settle();
            },
            QString::fromUtf16(text));
        const std::vector<CTwinRelay::Carried>& log = Window().Relay()->GetLog();
        EXPECT_TRUE(std::any_of(log.begin() + static_cast<std::ptrdiff_t>(carried), log.end(),
                                [command](const CTwinRelay::Carried& sent) {
                                    return CTwinRelay::CommandTypeOf(sent.text) == command;
                                }))
            << QString::fromUtf16(text).toStdString() << " did not reach the peer";
    }
    SavePicture(QStringLiteral("toolbar-overflow"));
    EXPECT_TRUE(BothSidesAlike());
}

} // namespace

} // namespace vzxtest
