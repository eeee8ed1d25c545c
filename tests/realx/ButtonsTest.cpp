// The custom toolbar buttons clicked with the mouse: the split buttons' main part and their
// drop-down part, and the pen colour buttons.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/ColorGridDlg.h"
#include "frame/CommandIds.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/ItemList.h"
#include "objects/items/PageAttributes.h"

#include <QAbstractButton>
#include <QMenu>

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
        ClickArrow(kLeft, ID_NEW_PAGE);
        ASSERT_TRUE(answer.Answered()) << "no document menu opened";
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
        EXPECT_EQ(TextBox(side)->m_crLine, 0x0000FFu) << side;
        EXPECT_EQ(TextBox(side)->m_crFill, 0x00FF00u) << side;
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

} // namespace

} // namespace vzxtest
