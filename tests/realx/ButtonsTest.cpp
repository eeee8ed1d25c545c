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

} // namespace

} // namespace vzxtest
