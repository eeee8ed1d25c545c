// The text block model: selection ranges, nested positions, mouse handling, format sync and
// the copy of a selection.
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "objects/items/PageAttributes.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/BoxTextBlock.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vzxtest;

namespace {

// Stands in for an inline text frame: an element that holds a nested one-line group.
class FrameElement : public CInlineElement {
public:
    // The group is constructed with this element as its parent, which is the link that ties a
    // nested position back to the frame's place in the outer block.
    FrameElement(CIkoDoc* doc, CBoardObject* parent, std::u16string_view text)
        : CInlineElement(doc, parent), m_group(doc, this, 1) {
        SetKind(kElemTextFrame);
        // The start mark has to go in first so that it takes index 0 and the text begins at index
        // 1; "xy" then gives start0 x1 y2 end3.
        m_group.Add(std::make_unique<CGroupStartMark>(doc, &m_group));
        AppendText(m_group, text);
    }
    // Hands the search on to the nested group, so that a lookup begun at the outer block can reach
    // a group by the name in the position.
    CElementBlock* FindBlock(const CTextPosition& position) override {
        return m_group.FindBlock(position);
    }
    CElementBlock m_group;
};

TEST(TextBlock, SelectionRanges) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    AppendText(block, u"0123456789");
    // Each row holds the two ends passed to SetSelection, then the expected start and end. Equal
    // ends 4, 4 still give the one-element range 4 to 5, and the reversed ends 7, 3 come back
    // ordered as 3, 7.
    const int cases[][4] = {{4, 4, 4, 5}, {7, 3, 3, 7}, {3, 7, 3, 7}};
    for (const auto& c : cases) {
        block.SetSelection(CTextPosition(c[0], block.GetName()),
                           CTextPosition(c[1], block.GetName()));
        int start = 0;
        int end = 0;
        block.GetSelectionRange(&start, &end);
        EXPECT_EQ(start, c[2]);
        EXPECT_EQ(end, c[3]);
        // This goes by whether the ends differ, not by the width of the range: the row 4, 4 has a
        // range of one element but no selection.
        EXPECT_EQ(block.HasSelection(), c[0] != c[1]);
    }
    block.SetCaret(CTextPosition(2, block.GetName()));
    EXPECT_FALSE(block.HasSelection());
    EXPECT_EQ(block.GetStartPosition(), CTextPosition(0, block.GetName()));
    // The ten characters take indexes 0 to 9, so the end position 10 is the index of the end mark
    // itself, not one past it.
    EXPECT_EQ(block.GetEndPosition(), CTextPosition(10, block.GetName()));
}

// A block holding just its end mark counts as empty, and HasElementCount leaves that mark out of
// its count.
TEST(TextBlock, EmptinessCountsTheEndMark) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    AppendText(block, u"");
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_TRUE(block.HasElementCount(0));
    // Inserting at 0 puts the character ahead of the mark, which stays the last element.
    block.InsertAt(0, std::make_unique<CCharElement>(&doc, &block));
    EXPECT_FALSE(block.IsEmpty());
    EXPECT_TRUE(block.HasElementCount(1));
}

TEST(TextBlock, CopyOfASelection) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    AppendText(block, u"hello 世界\nworld");
    EXPECT_TRUE(block.CopySelection().empty());
    EXPECT_EQ(block.GetSelectedText(), CString());

    // The line break is an element too, so 世 is 6, 界 7, the break 8 and w 9. The end at 10 is
    // exclusive, and the caret lies after the anchor.
    block.SetSelection(CTextPosition(10, block.GetName()), CTextPosition(6, block.GetName()));
    EXPECT_EQ(block.GetSelectedText(), CString(u"世界\nw"));
    const std::vector<BYTE> copy = block.CopySelection();
    ASSERT_FALSE(copy.empty());

    CTextBlock target(&doc, nullptr);
    AppendText(target, u"ab");
    int position = 1;
    LoadBytes(Bytes(copy.begin(), copy.end()),
              [&](CArchive& ar) { target.LoadElements(ar, 3, &position); });
    // The insertion point moves past what was loaded: 1 plus the four copied elements gives 5, the
    // index of the old b.
    EXPECT_EQ(position, 5);
    // The range includes the end mark, which adds no character to the text, whereas the copied
    // paragraph break gives a newline.
    EXPECT_EQ(target.GetText(0, target.GetCount()), CString(u"a世界\nwb"));
}

// A block "ab", a frame holding "xy", "cd", a second frame holding "z", then the end mark:
// indexes a0 b1 F2 c3 d4 G5 end6; the groups hold start0 x1 y2 end3 and start0 z1 end2.
struct Nested {
    // The document is declared first so that it is destroyed last, after the block and elements
    // that were given a pointer to it.
    TestDoc doc;
    CTextBlock block{&doc, nullptr};
    FrameElement* frame = nullptr;
    FrameElement* second = nullptr;

    Nested() {
        // Passing false leaves the end mark off, so that more elements can follow; the empty
        // append at the end of the constructor adds it at index 6.
        AppendText(block, u"ab", {}, false);
        auto f = std::make_unique<FrameElement>(&doc, &block, u"xy");
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards. The
        // block owns the frame, so the pointer is good as long as the frame stays in it.
        frame = f.get();
        block.Add(std::move(f));
        AppendText(block, u"cd", {}, false);
        auto g = std::make_unique<FrameElement>(&doc, &block, u"z");
        second = g.get();
        block.Add(std::move(g));
        AppendText(block, u"");
    }
    CTextPosition InFrame(int i) const { return CTextPosition(i, frame->m_group.GetName()); }
    CTextPosition InSecond(int i) const { return CTextPosition(i, second->m_group.GetName()); }
    CTextPosition Top(int i) const { return CTextPosition(i, block.GetName()); }
};

TEST(TextBlock, PositionsLiftOutOfGroups) {
    Nested n;
    CTextPosition p = n.InFrame(2);
    n.block.LiftToTopLevel(&p);
    // The 2 expected here is the frame's index in the outer block, not the index of y in the
    // group, which happens to be 2 as well.
    EXPECT_EQ(p, n.Top(2));
    p = n.Top(4);
    n.block.LiftToTopLevel(&p);
    EXPECT_EQ(p, n.Top(4)); // already top level
    // A position whose name matches no block has nowhere to be lifted to and comes back unchanged.
    p = CTextPosition(1, u"nowhere");
    n.block.LiftToTopLevel(&p);
    EXPECT_EQ(p, CTextPosition(1, u"nowhere"));
    EXPECT_TRUE(CTextBlock::IsAncestorOf(&n.block, &n.frame->m_group));
    EXPECT_FALSE(CTextBlock::IsAncestorOf(&n.frame->m_group, &n.block));
    EXPECT_EQ(n.block.FindBlock(n.InSecond(0)), &n.second->m_group);
}

TEST(TextBlock, SelectionsAcrossGroupsNormalise) {
    Nested n;
    // Dragging from inside the frame to a point after it selects the frame as a whole.
    n.block.NormalizeSelection(n.Top(4), n.InFrame(1));
    EXPECT_EQ(n.block.GetCaret(), n.Top(4));
    // The anchor lands on the frame's own index, so the range 2 to 4 covers the frame and c.
    EXPECT_EQ(n.block.GetAnchor(), n.Top(2));
    // The other way round: the caret climbs out.
    n.block.NormalizeSelection(n.InFrame(2), n.Top(0));
    EXPECT_EQ(n.block.GetCaret(), n.Top(2));
    EXPECT_EQ(n.block.GetAnchor(), n.Top(0));
    // Sibling groups: both ends move to their frames.
    n.block.NormalizeSelection(n.InSecond(1), n.InFrame(1));
    EXPECT_EQ(n.block.GetCaret(), n.Top(5));
    EXPECT_EQ(n.block.GetAnchor(), n.Top(2));
    // Within one group nothing moves.
    n.block.NormalizeSelection(n.InFrame(2), n.InFrame(1));
    EXPECT_EQ(n.block.GetCaret(), n.InFrame(2));
    EXPECT_EQ(n.block.GetAnchor(), n.InFrame(1));
    // An anchor that names no block collapses the selection onto the caret.
    n.block.SetCaret(n.Top(3));
    n.block.NormalizeSelection(n.Top(4), CTextPosition(0, u"gone"));
    // The expected 3 is the caret set just before the call, not the 4 passed in as the new caret.
    EXPECT_EQ(n.block.GetAnchor(), n.Top(3));
}

// A block laid out on one line, with a face chosen for each character and a centred paragraph, for
// tests that need real coordinates to click on.
struct LaidBlock {
    TestDoc doc;
    CTextBlock block{&doc, nullptr};

    explicit LaidBlock(std::u16string_view text) {
        CCharFormat latin;
        latin.m_strFace = u"Arial";
        CCharFormat song;
        song.m_strFace = u"SimSun";
        // Characters are appended one at a time so that each gets its own face: 中 (0x4E2D) is at
        // or above 0x4E00 and gets SimSun, while a gets Arial.
        for (char16_t ch : text)
            AppendText(block, std::u16string(1, ch), ch >= 0x4E00 ? song : latin, false);
        AppendText(block, u"", latin);
        // The cast relies on the end mark being the last element; the paragraph's alignment is
        // kept in that mark.
        auto* end = static_cast<CParagraphMark*>(block.GetElement(block.GetCount() - 1));
        end->ChangeParaFormat().m_nAlign = CParaFormat::alignCenter;
        // Layout has to come after the alignment is set and before LeftHalf or RightHalf, which
        // read the positions it assigns.
        block.LayoutBox(100000);
    }
    CPoint LeftHalf(int i) const {
        const CInlineElement* e = block.GetElement(i);
        return CPoint(e->m_x + 1, e->GetY() + 1);
    }
    // A point in the right half of element i puts the caret after it, at i + 1; one in the left
    // half puts it at i.
    CPoint RightHalf(int i) const {
        const CInlineElement* e = block.GetElement(i);
        return CPoint(e->m_x + e->m_nWidth - 1, e->GetY() + 1);
    }
};

TEST(TextBlock, MouseDragSelectsAndSyncsFormats) {
    LaidBlock t(u"ab中文cd");
    CPageAttributes* attributes = t.doc.GetPageAttributes();
    int code = -1;
    EXPECT_EQ(t.block.HitTest(1, 1, &code), &t.block);
    EXPECT_EQ(code, 0);

    CPoint p = t.LeftHalf(1);
    t.block.OnLButtonDown(p.x, p.y, &code);
    EXPECT_EQ(t.block.GetCaret().m_nIndex, 1);
    EXPECT_EQ(t.block.GetAnchor().m_nIndex, 1);
    EXPECT_EQ(t.block.m_dragStart.m_nIndex, 1);
    EXPECT_EQ(attributes->m_charFormat.m_strFace, CString(u"Arial"));
    EXPECT_EQ(attributes->m_strLatinFace, CString(u"Arial"));
    EXPECT_EQ(t.block.GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(attributes->m_paraFormat.m_nAlign, CParaFormat::alignCenter);

    // The right half of 文, element 3, gives caret 4. The anchor stays at 1 from the button press,
    // so the selection is elements 1 to 3.
    p = t.RightHalf(3);
    EXPECT_EQ(t.block.OnMouseMove(p.x, p.y, 0), 1);
    EXPECT_EQ(t.block.GetCaret().m_nIndex, 4);
    EXPECT_EQ(t.block.GetAnchor().m_nIndex, 1);
    EXPECT_EQ(attributes->m_strEastAsianFace, CString(u"SimSun"));
    EXPECT_EQ(t.block.GetSelectedText(), CString(u"b中文"));

    p = t.RightHalf(4);
    EXPECT_EQ(t.block.OnLButtonUp(p.x, p.y, 0), 1);
    EXPECT_EQ(t.block.GetCaret().m_nIndex, 5);
    EXPECT_EQ(t.block.GetSelectedText(), CString(u"b中文c"));

    // Beyond the end of the line: the nearest position on it.
    t.block.OnMouseMove(200000, p.y, 0);
    // The last index is the end mark, so a drag past the line's end stops in front of that mark.
    EXPECT_EQ(t.block.GetCaret().m_nIndex, t.block.GetCount() - 1);
}

TEST(TextBlock, DoubleClickCollapsesAndActivates) {
    LaidBlock t(u"abc");
    // A selection is made first so that its collapse by the double click can be seen.
    t.block.SetSelection(CTextPosition(3, t.block.GetName()), CTextPosition(0, t.block.GetName()));
    const CPoint p = t.LeftHalf(1);
    int code = -1;
    EXPECT_EQ(t.block.OnLButtonDblClk(p.x, p.y, &code), 0);
    EXPECT_EQ(t.block.GetCaret().m_nIndex, 1);
    EXPECT_FALSE(t.block.HasSelection());
    EXPECT_EQ(t.doc.GetPageAttributes()->GetActiveText(), &t.block);
}

// The page's attributes never name a deleted block: deleting the block that holds the caret
// clears them, deleting another block leaves them alone.
TEST(TextBlock, DeletedActiveBlockLeavesThePage) {
    TestDoc doc;
    CPageAttributes* attributes = doc.GetPageAttributes();
    // Both blocks are held by pointer so that each can be deleted at a chosen moment while the
    // document and its attributes live on.
    auto active =
        std::make_unique<CBoxTextBlock>(&doc, nullptr, CBoxTextBlock::typeTextBox, 3000, 1000, 1);
    auto other =
        std::make_unique<CBoxTextBlock>(&doc, nullptr, CBoxTextBlock::typeTextBox, 3000, 1000, 1);
    int code = -1;
    active->OnLButtonDblClk(10, 10, &code);
    ASSERT_EQ(attributes->GetActiveText(), active.get());
    other.reset();
    EXPECT_EQ(attributes->GetActiveText(), active.get());
    active.reset();
    EXPECT_EQ(attributes->GetActiveText(), nullptr);
}

TEST(TextBlock, EastAsianFaceFallsBackToSimSun) {
    LaidBlock t(u"ab");
    CPageAttributes* attributes = t.doc.GetPageAttributes();
    // Both faces start out wrong for their script. The text has no Chinese character to take a
    // face from, so the East Asian one can come only from the fallback.
    attributes->m_strEastAsianFace = u"Arial"; // not a Chinese font
    attributes->m_strLatinFace = u"SimSun";    // a Chinese font
    t.block.SetCaret(CTextPosition(0, t.block.GetName()));
    t.block.SyncFormatWithCaret(TRUE);
    EXPECT_EQ(attributes->m_strEastAsianFace, CString(u"SimSun"));
    EXPECT_EQ(attributes->m_strLatinFace, CString(u"Arial")); // found: 'a' at index 0
}

} // namespace
