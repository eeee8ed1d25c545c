// Typing with the keyboard on the side that holds the operating right: the keys reach the
// page, wherever the caret is, and the view stays on the caret.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/WordView.h"
#include "frame/CommandIds.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TableItem.h"
#include "objects/items/ItemList.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <QApplication>

namespace vzxtest {

namespace {

class Keyboard : public RealTwin {
protected:
    CString CellText(Side side, int row, int column) const {
        CItemList* items = Ctrl(side)->GetBoardPageSet()->GetItemList();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            if (auto* table = dynamic_cast<CTableItem*>(items->GetAt(i))) {
                const CTableCell* cell = table->GetModel()->GetCellAt(row, column);
                return cell->GetText(0, cell->GetCount());
            }
        }
        return CString(u"(no table)");
    }

    CPoint ScrollOf(Side side) const {
        CPoint scroll;
        Ctrl(side)->GetActiveWordView()->GetScrollPos(&scroll);
        return scroll;
    }
};

// Tab is a key of the page: the keyboard focus stays on the control, so what is typed after
// it still reaches the cell (a tab character does nothing on the board).
TEST_F(Keyboard, TabInATableCellKeepsTheKeysOnThePage) {
    ClickButton(kLeft, ID_INSERT_TABLE);
    DragOnPage(kLeft, {60, 60}, {330, 210});
    Display().Click(OnPage(kLeft, 80, 75));
    Settle();
    Display().Type(QStringLiteral("ab"));
    Display().Key("Tab");
    Display().Type(QStringLiteral("cd"));
    Display().Key("Tab", false, true);
    Display().Type(QStringLiteral("e"));
    Settle();
    SavePicture(QStringLiteral("table-tab"));
    EXPECT_EQ(QApplication::focusWidget(), Ctrl(kLeft));
    EXPECT_EQ(CellText(kLeft, 0, 0), CString(u"abcde"));
    EXPECT_TRUE(BothSidesAlike());
}

// The caret point of a text box's text is on the page: typing in a box below the first screen
// leaves both views where they are instead of scrolling them to the top on every key.
TEST_F(Keyboard, TypingInATextBoxBelowTheFirstScreenKeepsTheView) {
    Display().MoveTo(OnPage(kLeft, 300, 200));
    for (int notch = 0; notch < 10; ++notch) {
        Display().Press(5);
        Display().Release(5);
    }
    Settle();
    const CPoint scrolled = ScrollOf(kLeft);
    ASSERT_GT(scrolled.y, 200) << "the wheel did not scroll the page";
    ClickButton(kLeft, ID_INSERT_TEXTBOX);
    DragOnPage(kLeft, {120, 150}, {360, 230});
    Display().Type(QStringLiteral("view stays"));
    Settle();
    SavePicture(QStringLiteral("text-box-below"));
    EXPECT_EQ(ScrollOf(kLeft), scrolled);
    EXPECT_EQ(ScrollOf(kRight), scrolled);
    EXPECT_TRUE(BothSidesAlike());
}

} // namespace

} // namespace vzxtest
