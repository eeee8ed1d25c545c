// Typing with the keyboard on the side that holds the operating right: the keys reach the
// page, wherever the caret is, and the view stays on the caret.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/WordView.h"
#include "frame/CommandIds.h"
#include "frame/GalleryShapes.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TableItem.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"
#include "objects/items/PageAttributes.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"
#include "richtext/text/TextBlock.h"

#include <QApplication>

#include <vector>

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

// A dead key and a letter make one accented letter (the input method of the X server's
// keyboard composes it), typed on both sides.
TEST_F(Keyboard, ADeadKeyAndALetterTypeTheAccentedLetter) {
    Display().Click(OnPage(kLeft, 120, 60));
    Settle();
    Display().Type(QStringLiteral("caf"));
    // The composed letter comes at once, the keys before it through Qt's queue: a hand types
    // them apart.
    Settle();
    Display().Compose("dead_acute", "e");
    Settle();
    CPageSet* page = Ctrl(kLeft)->GetBoardPageSet();
    EXPECT_EQ(page->GetText(0, page->GetCount()), CString(u"caf\u00e9"));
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

// On a page so long that a scroll step stands for more than one pixel, the keys that take the
// caret to the end of the text and the letters typed there keep the caret inside the window,
// and the follower stands where the holder does.
TEST_F(Keyboard, TheCaretAtTheEndOfAVeryLongPageStaysInView) {
    Display().Click(OnPage(kLeft, 300, 60));
    Settle();
    Display().Type(QStringLiteral("Line"));
    Display().Key("Return");
    for (int i = 0; i < 11; ++i) {
        Display().Key("a", true);
        Display().Key("c", true);
        Display().Key("End", true);
        Display().Key("v", true);
    }
    Display().Key("Home", true);
    Settle();
    CPageSet* page = Ctrl(kLeft)->GetBoardPageSet();
    ASSERT_GT(page->GetPageAttributes()->m_nScrollDivisor, 1) << "the page is not long enough";
    Display().Key("End", true);
    Display().Type(QStringLiteral("end"));
    Settle();
    SavePicture(QStringLiteral("caret-at-the-end-of-a-long-page"));
    CTextBlock* text = page->GetPageAttributes()->GetActiveText();
    ASSERT_NE(text, nullptr);
    const CPoint caret = text->GetCaretPoint(text->GetCaret());
    CPoint pixels;
    Ctrl(kLeft)->GetActiveFrame()->GetDocument()->TwipsToPixelsPt(&pixels, caret.x, caret.y);
    const CPoint scroll = ScrollOf(kLeft);
    const int height = Ctrl(kLeft)->GetActiveWordView()->GetClientSize().cy;
    EXPECT_GE(pixels.y, scroll.y);
    EXPECT_LT(pixels.y, scroll.y + height);
    EXPECT_EQ(ScrollOf(kRight), scroll);
    EXPECT_TRUE(BothSidesAlike());
}

// The arrow keys nudge a selected item on a page several screens long, and Ctrl+Z takes the
// item back out (nudges are no undo steps of their own): both sides move it, remove it and flow
// the text around it again alike, and each time the text lies where a layout from the start
// puts it.
TEST_F(Keyboard, ArrowKeysNudgeAnItemOnALongPageAndUndoTakesItOut) {
    FillLongPage(QStringLiteral("A paragraph of the board long enough to wrap around an item"));
    auto* page = static_cast<CWordPageSet*>(Ctrl(kLeft)->GetBoardPageSet());
    ASSERT_GT(page->GetPageCount(), 1) << "the text did not fill a page";
    Ctrl(kLeft)->GetActiveFrame()->OnCommand(kFirstGalleryShapeId + 20);
    DragOnPage(kLeft, {100, 100}, {200, 180});
    Settle();
    ASSERT_EQ(page->GetItems()->GetCount(), 1);
    const CPoint placed = page->GetItems()->GetAt(0)->GetOrigin();
    const auto laidOutAsFromTheStart = [page] {
        std::vector<CPoint> laidOut;
        for (int i = 0; i < page->GetCount(); ++i)
            laidOut.emplace_back(page->GetElement(i)->m_x, page->GetElement(i)->GetY());
        page->ClearRegions();
        page->Reflow();
        page->Layout(TRUE);
        for (int i = 0; i < page->GetCount(); ++i) {
            if (laidOut[i] != CPoint(page->GetElement(i)->m_x, page->GetElement(i)->GetY()))
                return testing::AssertionFailure() << "element " << i << " lies elsewhere";
        }
        return testing::AssertionSuccess();
    };
    Display().Key("Right");
    Display().Key("Right");
    Display().Key("Down");
    Settle();
    SavePicture(QStringLiteral("item-nudged"));
    const int pixel = page->GetDocument()->PixelsToTwips(1);
    EXPECT_EQ(page->GetItems()->GetAt(0)->GetOrigin(), placed + CPoint(2 * pixel, pixel));
    EXPECT_TRUE(BothSidesAlike());
    EXPECT_TRUE(laidOutAsFromTheStart());
    Display().Key("z", true);
    Settle();
    SavePicture(QStringLiteral("item-undone"));
    EXPECT_EQ(page->GetItems()->GetCount(), 0);
    EXPECT_TRUE(BothSidesAlike());
    EXPECT_TRUE(laidOutAsFromTheStart());
}

} // namespace

} // namespace vzxtest
