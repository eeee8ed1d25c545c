// Formats while page items are selected: one selected text box changes its whole text unless
// it holds the caret, one selected table its selected cells; with several selected items every
// text box and table changes all of its text. Vertical alignment and the text-frame colour
// reach the selected items the same way.
#include "../BoardFixture.h"
#include "TableGrid.h"

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/PageAttributes.h"
#include "objects/items/PointList.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

#include <string>

using vzxtest::BuildGrid;

namespace {

class ItemTextFormat : public ::testing::Test {
protected:
    CWordPageSet& Page() { return *m_doc.GetWordPageSet(); }
    CPageAttributes& Attrs() { return *Page().GetPageAttributes(); }

    static void Type(CTextBlock* text, const char16_t* chars) {
        text->InsertText(chars, CCharFormat(), u"SimSun", u"Times New Roman");
        text->Layout(TRUE);
    }
    static void Select(CTextBlock* text, int caret, int anchor) {
        text->SetSelection(CTextPosition(caret, text->GetName()),
                           CTextPosition(anchor, text->GetName()));
    }
    // A selected text box holding the text.
    CTextBoxItem* AddTextBox(const char16_t* text) {
        CTextBoxItem* box = vzxtest::AddTextBox(m_doc, text);
        box->SetSelected(1);
        return box;
    }
    // A selected table of the layout whose cells hold the text "x", with the cell selection
    // from start to end.
    CTableItem* AddTable(const char* layout, CCellPos start, CCellPos end) {
        auto owned = std::make_unique<CTableItem>(&m_doc, Page().GetItems());
        CTableItem* item = owned.get();
        BuildGrid(*item->GetModel(), layout);
        CTableModel* table = item->GetModel();
        for (int r = 0; r < table->GetRowCount(); ++r)
            for (int c = 0; c < table->GetColumnCount(); ++c)
                if (table->GetCellAt(r, c)->m_nFirstRow == r &&
                    table->GetCellAt(r, c)->m_nFirstColumn == c)
                    Type(table->GetCellAt(r, c), u"x");
        table->Relayout(FALSE);
        item->TakeModelSize();
        item->SetSelected(1);
        Page().GetItems()->Add(std::move(owned));
        table->SetSelection(start, end);
        table->UpdateFocusCell();
        return item;
    }
    // Per character of the text: 'B' bold, '-' not.
    static std::string Bold(const CTextBlock* text) {
        std::string marks;
        for (int i = 0; i + 1 < text->GetCount(); ++i)
            marks += text->GetElement(i)->GetFormat().m_bBold ? 'B' : '-';
        return marks;
    }
    // Row by row, each cell's first character: 'B' bold, '-' not.
    static std::string BoldCells(CTableModel* table) {
        std::string marks;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            if (r > 0)
                marks += '/';
            for (int c = 0; c < table->GetColumnCount(); ++c)
                marks += Bold(table->GetCellAt(r, c)).substr(0, 1);
        }
        return marks;
    }

    CWordDoc m_doc;
};

TEST_F(ItemTextFormat, OneTextBoxChangesItsWholeTextUnlessItHoldsTheCaret) {
    CTextBoxItem* box = AddTextBox(u"abcd");
    Attrs().SetActiveText(nullptr);
    Page().SetBold(TRUE);
    EXPECT_EQ(Bold(box->GetText()), "BBBB");
    EXPECT_EQ(Bold(&Page()), "") << "the page text has no selection to change";

    // The caret in the box with "bc" selected: only the selection changes.
    Attrs().SetActiveText(box->GetText());
    Select(box->GetText(), 3, 1);
    Page().SetBold(FALSE);
    EXPECT_EQ(Bold(box->GetText()), "B--B");
}

TEST_F(ItemTextFormat, OneTableChangesItsSelectedCellsAndTheItemTakesItsSize) {
    CTableItem* item = AddTable("AB/CD", CCellPos(0, 1), CCellPos(0, 0));
    CTableModel* table = item->GetModel();
    Page().SetBold(TRUE);
    EXPECT_EQ(BoldCells(table), "BB/--");

    // A larger font in the single focused cell's selection: its row grows, the item follows.
    table->SetSelection(CCellPos(1, 0), CCellPos(1, 0));
    table->UpdateFocusCell();
    CTableCell* cell = table->GetCellAt(1, 0);
    Select(cell, 1, 0);
    const int before = item->GetSize().cy;
    CCharFormatChange change;
    change.m_nKind = CCharFormatChange::kindSize;
    change.m_nSize = 1440;
    Page().ApplyCharFormat(change);
    EXPECT_EQ(cell->GetElement(0)->GetFormat().m_nSize, 1440);
    EXPECT_NE(table->GetCellAt(1, 1)->GetElement(0)->GetFormat().m_nSize, 1440);
    EXPECT_GT(item->GetSize().cy, before);
    EXPECT_EQ(item->GetSize(), CSize(table->GetWidth(), table->GetHeight()));

    Page().SetAlignment(3);
    EXPECT_EQ(cell->GetParagraphFormat(0).m_nAlign, 3);
    EXPECT_NE(table->GetCellAt(0, 0)->GetParagraphFormat(0).m_nAlign, 3);
}

TEST_F(ItemTextFormat, SeveralItemsChangeAllTheirText) {
    CTableItem* first = AddTable("AB/CD", CCellPos(0, 0), CCellPos(0, 0));
    CTableItem* second = AddTable("AAB", CCellPos(0, 2), CCellPos(0, 2));
    CTextBoxItem* box = AddTextBox(u"abc");
    Attrs().SetActiveText(box->GetText());
    Select(box->GetText(), 1, 0);
    Page().SetBold(TRUE);
    EXPECT_EQ(BoldCells(first->GetModel()), "BB/BB");
    EXPECT_EQ(BoldCells(second->GetModel()), "BBB");
    EXPECT_EQ(Bold(box->GetText()), "BBB") << "the whole text, also with the caret in it";
    Page().SetLineSpacing(5);
    EXPECT_EQ(first->GetModel()->GetCellAt(1, 1)->GetParagraphFormat(0).m_nLineSpacing, 5);
    EXPECT_EQ(box->GetText()->GetParagraphFormat(0).m_nLineSpacing, 5);
}

// Vertical alignment: a text box stores it; a table sets its selected cells, or all of them
// among several items; values other than top, centre and bottom reach no item.
TEST_F(ItemTextFormat, VerticalAlignmentOfSelectedItems) {
    CTableItem* item = AddTable("AB/CD", CCellPos(1, 1), CCellPos(1, 1));
    CTableModel* table = item->GetModel();
    Page().SetVerticalAlignment(64);
    EXPECT_EQ(table->GetCellAt(1, 1)->m_nVAlign, 64);
    EXPECT_NE(table->GetCellAt(0, 0)->m_nVAlign, 64);
    EXPECT_EQ(Attrs().m_nVAlign, 64) << "the default for new item text";

    CTextBoxItem* box = AddTextBox(u"a");
    Page().SetVerticalAlignment(16);
    EXPECT_EQ(box->GetVAlign(), 16);
    EXPECT_EQ(table->GetCellAt(0, 0)->m_nVAlign, 16) << "every cell among several items";
    Page().SetVerticalAlignment(17);
    EXPECT_EQ(box->GetVAlign(), 16);
    EXPECT_EQ(table->GetCellAt(0, 0)->m_nVAlign, 16);
}

// Without a caret the framed text of the selected tables takes the colour: the selected cells
// of one table, every cell among several items.
TEST_F(ItemTextFormat, TextFrameColourReachesTheSelectedTables) {
    CTableItem* item = AddTable("AB/CD", CCellPos(0, 0), CCellPos(0, 0));
    CTableModel* table = item->GetModel();
    Attrs().SetActiveText(nullptr);
    std::vector<CTextFrameElement*> frames;
    for (const CCellPos& at : {CCellPos(0, 0), CCellPos(1, 1)}) {
        CTableCell* cell = table->GetCellAt(at.m_nRow, at.m_nColumn);
        auto frame = std::make_unique<CTextFrameElement>(&m_doc, cell);
        frame->CreateGroup()->InitEmpty(cell->GetCharFormat());
        frames.push_back(frame.get());
        cell->InsertAt(0, std::move(frame));
        cell->Layout(TRUE);
    }
    const COLORREF before = frames[1]->GetColor();
    Page().SetTextFrameColor(0x00FF00);
    EXPECT_EQ(frames[0]->GetColor(), 0x00FF00u);
    EXPECT_EQ(frames[1]->GetColor(), before) << "outside the selection";
    AddTable("A", CCellPos(0, 0), CCellPos(0, 0));
    Attrs().SetActiveText(nullptr);
    Page().SetTextFrameColor(0);
    EXPECT_EQ(frames[1]->GetColor(), 0xFFFFFFu) << "black becomes white; every cell";
}

} // namespace
