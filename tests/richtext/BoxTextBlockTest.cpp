// Box text blocks, captions on items and table cells: construction, stored form, vertical
// alignment, merging and clearing.
#include "TestCanvas.h"
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "objects/items/BoardItem.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TableCell.h"
#include "richtext/text/TextMeasure.h"

#include <gtest/gtest.h>

using namespace vzxtest;

// Checks text blocks that lay out inside a fixed box: the plain block, captions, table cells, and
// a board item that carries a caption. Each test builds its own TestDoc first, because the blocks
// take the document in their constructor, and then reads geometry at once, since construction
// already places the end mark and lays out the text. Sizes are in twips, 15 to a pixel, so drawn
// results are compared after dividing by 15. A cell treats its box as an inset area and adds a
// vertical alignment to it.
TEST(BoxTextBlock, NewBlockHoldsItsMarkAndLaysOut) {
    TestDoc doc;
    CBoxTextBlock box(&doc, nullptr, CBoxTextBlock::typeTextBox, 2000, 1000, 3);
    EXPECT_EQ(box.GetType(), 48);
    ASSERT_EQ(box.GetCount(), 1);
    auto* mark = static_cast<CParagraphMark*>(box.GetElement(0));
    EXPECT_EQ(mark->GetKind(), kElemEndOfText);
    EXPECT_EQ(mark->GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(mark->GetParaFormat().m_nLineSpacing, 1);
    EXPECT_EQ(box.GetCaret(), CTextPosition(0, box.GetName()));
    // One empty line: its height plus the two halves of the 70-twip gap.
    EXPECT_EQ(box.GetContentHeight(), mark->m_nLineHeight + 70);

    // A box of zero width and height gets no elements, not even the end mark, so a block built
    // this way is a blank target for Load.
    CBoxTextBlock empty(&doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1);
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST(BoxTextBlock, StoredFormRoundTrips) {
    TestDoc doc;
    CCaptionTextBlock caption(&doc, nullptr, u"Fig", 3000, 500, 3);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { caption.Store(ar, 2); });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12),
              Cat({Le32(3000), Le32(500), Le32(caption.GetContentHeight())}));
    // The target starts at 0 by 0, so the size checked after Load can have come from nowhere but
    // the record.
    CBoxTextBlock loaded(&doc, nullptr, CBoxTextBlock::typeCaption, 0, 0, 1);
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Load(ar, 2); });
    EXPECT_EQ(loaded.GetBoxWidth(), 3000);
    EXPECT_EQ(loaded.GetBoxHeight(), 500);
    EXPECT_EQ(loaded.GetText(0, loaded.GetCount()).Str(), u"Fig");
    // Truncated records fail cleanly and leave the block as it was.
    EXPECT_EQ(LoadFailure(Bytes(bytes.begin(), bytes.begin() + 10),
                          [&](CArchive& ar) { loaded.Load(ar, 2); }),
              CArchiveException::endOfFile);
    // The ten-byte cut ends inside the third integer, which takes bytes 8 to 11, so Load fails
    // after the width and height were readable.
    EXPECT_EQ(loaded.GetBoxWidth(), 3000);
}

TEST(BoxTextBlock, CaptionTakesItsTextAndFont) {
    TestDoc doc;
    CCaptionTextBlock caption(&doc, nullptr, u"图 1", 3000, 500, 3);
    EXPECT_EQ(caption.GetType(), 31);
    // The text gives three elements and the end mark follows as index 3, which is why the caret
    // below stands at 3, just before the mark, while the anchor stays at 0.
    EXPECT_EQ(Kinds(caption), "Cjk Space Digit EndOfText");
    EXPECT_EQ(caption.GetElement(0)->GetFormat().m_strFace.Str(), u"SimSun");
    EXPECT_EQ(caption.GetElement(2)->GetFormat().m_strFace.Str(), u"Times New Roman");
    EXPECT_EQ(caption.GetElement(2)->GetFormat().m_nSize, 210);
    EXPECT_EQ(caption.GetCaret().m_nIndex, 3);
    EXPECT_EQ(caption.GetAnchor().m_nIndex, 0);
    // Centred in the box.
    const CInlineElement* first = caption.GetElement(0);
    const CInlineElement* mark = caption.GetElement(3);
    // The end mark's x is where the text stops, so 3000 minus it is the right margin, and it must
    // match the left one to within 2 twips of rounding.
    EXPECT_NEAR(first->m_x, 3000 - mark->m_x, 2);
}

TEST(BoxTextBlock, ItemCaptionExtendsTheBoundsAndDrawsBelow) {
    TestDoc doc;
    CBoardItem item(&doc, nullptr);
    item.SetRect(1500, 1500, 4500, 3000);
    CRect bounds;
    item.GetBoundRect(&bounds);
    EXPECT_EQ(bounds, CRect(1500, 1500, 4500, 3000));

    item.SetCaption(u"HHHH", FALSE);
    // The pixel counts below need a real band under the item: 200 twips are about 13 rows.
    ASSERT_GT(item.GetCaptionHeight(), 200);
    item.GetBoundRect(&bounds);
    EXPECT_EQ(bounds, CRect(1500, 1500, 4500, 3000 + item.GetCaptionHeight()));

    Canvas canvas(400, 400);
    CTextMeasure measure(&doc, &canvas.dc);
    item.Draw(&canvas.dc, 1.0, 0, 0, 1, &measure);
    measure.Restore(&canvas.dc);
    // Nothing on the item itself; the caption's letters lie below it, around its centre.
    const int itemBottom = 3000 / 15;
    const int captionBottom = (3000 + item.GetCaptionHeight()) / 15;
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), 0, 0, 400, itemBottom), 400 * itemBottom);
    // The item's centre is (1500 + 4500) / 2 = 3000 twips, or column 200, so columns 185 to 214
    // straddle it. The next check asks for more than 20 pixels there that are not white.
    const int white = canvas.Count(RGB(255, 255, 255), 185, itemBottom, 215, captionBottom);
    EXPECT_LT(white, 30 * (captionBottom - itemBottom) - 20);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255), 0, itemBottom, 150, captionBottom),
              150 * (captionBottom - itemBottom));

    // An empty caption removes the block and its height.
    item.SetCaption(CString(), FALSE);
    EXPECT_EQ(item.GetCaptionHeight(), 0);
}

TEST(TableCell, NewCellCentresItsText) {
    TestDoc doc;
    CTableCell cell(&doc, nullptr, 0, 1, 0, 2, 1000, 2000, 900, 400);
    EXPECT_EQ(cell.GetType(), 25);
    // The cell keeps a 40-twip margin on each side: 900 - 80 = 820 wide and 400 - 80 = 320 high,
    // with the text starting at 1000 + 40.
    EXPECT_EQ(cell.GetBoxWidth(), 820);
    EXPECT_EQ(cell.GetBoxHeight(), 320);
    EXPECT_EQ(cell.m_nVAlign, 32);
    EXPECT_EQ(cell.m_nTextX, 1040);
    EXPECT_EQ(cell.m_nTextY, 2040 + (320 - cell.GetContentHeight()) / 2);
    EXPECT_EQ(cell.GetTextSize(), CSize(820, cell.GetContentHeight()));
}

TEST(TableCell, VerticalAlignment) {
    TestDoc doc;
    CTableCell cell(&doc, nullptr, 0, 0, 0, 0, 0, 0, 900, 1000);
    const int content = cell.GetContentHeight();
    // With a height of 1000 the inner box is 920. Alignment 16 puts the text at the top margin, 32
    // halves the free space, and 64 ends the text at 960, the bottom margin.
    struct Case {
        BYTE align;
        int textTop;
    } cases[] = {{16, 40}, {32, 40 + (920 - content) / 2}, {64, 960 - content}};
    for (const Case& c : cases) {
        cell.m_nVAlign = c.align;
        // Assigning the alignment moves nothing by itself; setting the position, even to the same
        // place, works out the text origin again.
        cell.SetPosition(0, 0);
        EXPECT_EQ(cell.GetTextRect(), CRect(40, c.textTop, 860, c.textTop + content))
            << int(c.align);
    }
    // An unknown alignment leaves the text origin alone.
    cell.m_nVAlign = 7;
    cell.SetPosition(100, 100);
    // Y still holds the value from alignment 64 at position 0, while X does follow the move: 100 +
    // 40.
    EXPECT_EQ(cell.m_nTextY, 960 - content);
    EXPECT_EQ(cell.m_nTextX, 140);
}

TEST(TableCell, ContentSizeMergeAndClear) {
    TestDoc doc;
    CTableCell a(&doc, nullptr, 0, 0, 0, 0, 0, 0, 900, 400);
    CTableCell b(&doc, nullptr, 0, 1, 0, 1, 900, 0, 900, 400);
    a.InsertText(u"ii", CCharFormat(), u"SimSun", u"Times New Roman");
    EXPECT_EQ(a.GetMinContentSize().cx, 210);
    EXPECT_GT(a.GetMinContentSize().cy, 0);
    b.InsertText(u"xy", CCharFormat(), u"SimSun", u"Times New Roman");
    // Moved off zero so that the reset to 0 after the merge can be seen.
    b.ChangeCaret().m_nIndex = 2;

    // The elements go in before a's own end mark and change owner, while b keeps its mark and
    // nothing else.
    a.AppendContentOf(&b);
    EXPECT_EQ(a.GetText(0, a.GetCount()).Str(), u"iixy");
    EXPECT_EQ(Kinds(b), "EndOfText");
    EXPECT_EQ(b.GetCaret().m_nIndex, 0);
    EXPECT_EQ(a.GetElement(3)->GetBlock(), &a);

    CCharFormat bold;
    bold.m_bBold = 1;
    // The last element is the end mark. ClearText must keep its format, so that an emptied cell
    // does not lose its bold setting.
    a.GetElement(a.GetCount() - 1)->SetFormat(bold);
    a.ChangeCaret().m_nIndex = 3;
    a.ClearText();
    ASSERT_EQ(Kinds(a), "EndOfText");
    EXPECT_EQ(a.GetElement(0)->GetFormat().m_bBold, 1);
    EXPECT_EQ(a.GetCaret().m_nIndex, 0);
}

TEST(TableCell, MovementTests) {
    TestDoc doc;
    CTableCell cell(&doc, nullptr, 0, 0, 0, 0, 0, 0, 900, 400);
    cell.InsertText(u"ab\ncd", CCharFormat(), u"SimSun", u"Times New Roman");
    // The elements are a0 b1 break2 c3 d4 end5. Caret 2 is thus the end of the first line and 3
    // the start of the second, where left is still possible because it crosses the break.
    struct Case {
        int caret;
        BOOL left, right, up, down;
    } cases[] = {{0, 0, 1, 0, 1}, {2, 1, 1, 0, 1}, {3, 1, 1, 1, 0}, {5, 1, 0, 1, 0}};
    for (const Case& c : cases) {
        cell.ChangeCaret().m_nIndex = c.caret;
        EXPECT_EQ(cell.CanMoveLeft(), c.left) << c.caret;
        EXPECT_EQ(cell.CanMoveRight(), c.right) << c.caret;
        EXPECT_EQ(cell.CanMoveUp(), c.up) << c.caret;
        EXPECT_EQ(cell.CanMoveDown(), c.down) << c.caret;
    }
}
