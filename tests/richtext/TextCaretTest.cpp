// Caret movement as tables of key, start position and expected caret and anchor, over a
// wrapped paragraph and a second paragraph; and caret moves into and out of a nested group.
#include "TextTestSupport.h"

#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/BoxTextBlock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vzxtest;

namespace {

// "abc def\ngh" wrapped after "abc ": lines a b c space | d e f mark | g h end.
struct Wrapped {
    TestDoc doc;
    CBoxTextBlock block{&doc, nullptr, CBoxTextBlock::typeTextBox, 100000, 1000, 1};

    Wrapped() {
        block.InsertText(u"abc def\ngh", CCharFormat(), u"SimSun", u"Times New Roman");
        block.SetBoxSize(At(5)->m_x, block.GetBoxHeight()); // "abc d" fits, "abc def" does not
        block.Layout(0);
    }
    CInlineElement* At(int i) const { return block.GetElement(i); }
    void Place(int caret, int anchor) {
        block.ChangeCaret() = CTextPosition(caret, block.GetName());
        block.SetAnchor(CTextPosition(anchor, block.GetName()));
    }
    // The index the vertical moves give for a point on another line: the element whose left
    // half holds x, or the one after it for the right half.
    int OnLine(int line, int x) const {
        for (int i = 0; i < block.GetCount(); ++i) {
            const CInlineElement* e = At(i);
            if (e->GetLineTop() != At(line)->GetLineTop() || IsBreakMark(e->GetKind()))
                continue;
            if (x >= e->m_x && x < e->m_x + e->m_nWidth / 2)
                return i;
            if (x >= e->m_x + e->m_nWidth / 2 && x < e->m_x + e->m_nWidth / 2 * 2)
                return i + 1;
        }
        return -1;
    }
};

} // namespace

TEST(TextCaret, LayoutOfTheFixture) {
    Wrapped w;
    EXPECT_EQ(w.At(3)->GetLineTop(), w.At(0)->GetLineTop());
    EXPECT_NE(w.At(4)->GetLineTop(), w.At(3)->GetLineTop());
    EXPECT_EQ(w.At(7)->GetLineTop(), w.At(4)->GetLineTop());
    EXPECT_NE(w.At(8)->GetLineTop(), w.At(7)->GetLineTop());
}

TEST(TextCaret, KeyTable) {
    Wrapped w;
    using Move = std::function<void(CTextBlock&, BOOL)>;
    const Move home = [](CTextBlock& b, BOOL s) { b.MoveToLineStart(s); };
    const Move end = [](CTextBlock& b, BOOL s) { b.MoveToLineEnd(s); };
    const Move left = [](CTextBlock& b, BOOL s) { b.MoveLeft(s); };
    const Move right = [](CTextBlock& b, BOOL s) { b.MoveRight(s); };
    const Move up = [](CTextBlock& b, BOOL s) { b.MoveUp(s); };
    const Move down = [](CTextBlock& b, BOOL s) { b.MoveDown(s); };
    const Move top = [](CTextBlock& b, BOOL s) { b.MoveToTextStart(s); };
    const Move bottom = [](CTextBlock& b, BOOL s) { b.MoveToTextEnd(s); };
    const int upFrom5 = w.OnLine(0, w.At(5)->m_x + w.At(5)->m_nWidth / 4);
    const int downFrom1 = w.OnLine(4, w.At(1)->m_x + w.At(1)->m_nWidth / 4);
    const int upFrom9 = w.OnLine(4, w.At(9)->m_x + w.At(9)->m_nWidth / 4);
    ASSERT_GE(upFrom5, 0);
    ASSERT_GE(upFrom9, 0);
    ASSERT_GE(downFrom1, 0);
    struct Case {
        const char* key;
        const Move* move;
        BOOL shift;
        int start;
        int caret;
        int anchor;
    } cases[] = {
        {"Home", &home, 0, 2, 0, 0},
        {"Home at a wrapped line's start", &home, 0, 4, 0, 0},
        {"Home", &home, 0, 5, 4, 4},
        {"Home after a paragraph break", &home, 0, 8, 8, 8},
        {"End", &end, 0, 0, 3, 3},
        {"Shift+End", &end, 1, 0, 4, 0},
        {"End", &end, 0, 4, 7, 7},
        {"End on the last line", &end, 0, 8, 10, 10},
        {"Shift+End on the last line", &end, 1, 8, 10, 8},
        {"Left", &left, 0, 1, 0, 0},
        {"Left at the start", &left, 0, 0, 0, 0},
        {"Shift+Left", &left, 1, 3, 2, 3},
        {"Right", &right, 0, 3, 4, 4},
        {"Right over a break", &right, 0, 7, 8, 8},
        {"Right at the end", &right, 0, 10, 10, 10},
        {"Shift+Right", &right, 1, 1, 2, 1},
        {"Up", &up, 0, 5, upFrom5, upFrom5},
        {"Up on the first line", &up, 0, 2, 2, 2},
        {"Shift+Up", &up, 1, 9, upFrom9, 9},
        {"Down", &down, 0, 1, downFrom1, downFrom1},
        {"Down on the last line", &down, 0, 9, 9, 9},
        {"Ctrl+Home", &top, 0, 6, 0, 0},
        {"Shift+Ctrl+End", &bottom, 1, 6, 10, 6},
    };
    for (const Case& c : cases) {
        w.Place(c.start, c.start);
        (*c.move)(w.block, c.shift);
        EXPECT_EQ(w.block.GetCaret().m_nIndex, c.caret) << c.key << " from " << c.start;
        EXPECT_EQ(w.block.GetAnchor().m_nIndex, c.anchor) << c.key << " from " << c.start;
        EXPECT_EQ(w.block.GetCaret().m_strBlock, w.block.GetName()) << c.key;
    }
}

TEST(TextCaret, PagesTakeTheHeightFromTheCaller) {
    Wrapped w;
    w.Place(0, 0);
    w.block.MovePageDown(FALSE, 100000);
    // Far below the text: the nearest element of the last line.
    EXPECT_EQ(w.block.GetCaret().m_nIndex, 8);
    w.block.MovePageUp(TRUE, 100000);
    EXPECT_EQ(w.At(w.block.GetCaret().m_nIndex)->GetLineTop(), w.At(0)->GetLineTop());
    EXPECT_EQ(w.block.GetAnchor().m_nIndex, 8);
    // One line height down from the first line lands on the second.
    w.Place(1, 1);
    w.block.MovePageDown(FALSE, w.At(4)->GetLineTop() - w.At(1)->GetLineTop());
    EXPECT_EQ(w.At(w.block.GetCaret().m_nIndex)->GetLineTop(), w.At(4)->GetLineTop());
}

TEST(TextCaret, PositionsOutsideTheBlockAreKeptInside) {
    Wrapped w;
    w.Place(500, -3);
    w.block.MoveLeft(FALSE);
    EXPECT_LT(w.block.GetCaret().m_nIndex, w.block.GetCount());
    w.Place(-7, 500);
    w.block.MoveDown(TRUE);
    EXPECT_GE(w.block.GetCaret().m_nIndex, 0);
    EXPECT_LT(w.block.GetCaret().m_nIndex, w.block.GetCount());
}

TEST(TextCaret, ParagraphFirstLine) {
    Wrapped w;
    struct Case {
        int caret;
        BOOL first;
    } cases[] = {{0, 1}, {2, 1}, {4, 0}, {6, 0}, {8, 1}, {9, 1}};
    for (const Case& c : cases) {
        w.Place(c.caret, c.caret);
        EXPECT_EQ(w.block.IsCaretOnParagraphFirstLine(), c.first) << c.caret;
    }
}

namespace {

// A stand-in for an inline text frame: an element that owns a nested one-line group.
struct CaretFrameElement : CInlineElement {
    CaretFrameElement(CIkoDoc* doc, CElementBlock* parent)
        : CInlineElement(doc, parent), group(doc, this, 1) {
        SetKind(kElemTextFrame);
        group.Add(std::make_unique<CGroupStartMark>(doc, &group));
        AppendText(group, u"xy");
    }
    CElementBlock* FindBlock(const CTextPosition& p) override { return group.FindBlock(p); }
    void Measure() override {
        m_nWidth = 300;
        m_nHeight = 200;
        m_nAscent = 150;
    }
    CElementBlock group;
};

} // namespace

TEST(TextCaret, LeavingAndSelectingATextFrame) {
    TestDoc doc;
    CBoxTextBlock block(&doc, nullptr, CBoxTextBlock::typeTextBox, 100000, 1000, 1);
    block.InsertText(u"ab", CCharFormat(), u"SimSun", u"Times New Roman");
    auto frame = std::make_unique<CaretFrameElement>(&doc, &block);
    CaretFrameElement* f = frame.get();
    block.InsertAt(1, std::move(frame)); // a [frame] b end
    block.Layout(0);
    const CString group = f->group.GetName();

    // Left at index 1 of the group puts the caret before the frame.
    block.SetCaret(CTextPosition(1, group));
    block.MoveLeft(FALSE);
    EXPECT_EQ(block.GetCaret(), CTextPosition(1, block.GetName()));
    // Right at the group's end mark puts it after the frame.
    block.SetCaret(CTextPosition(3, group));
    block.MoveRight(FALSE);
    EXPECT_EQ(block.GetCaret(), CTextPosition(2, block.GetName()));
    // Inside the group the caret steps one element.
    block.SetCaret(CTextPosition(2, group));
    block.MoveLeft(FALSE);
    EXPECT_EQ(block.GetCaret(), CTextPosition(1, group));
    // Shift+Left from inside the group out of it selects the whole frame.
    block.SetSelection(CTextPosition(1, group), CTextPosition(2, group));
    block.MoveLeft(TRUE);
    EXPECT_EQ(block.GetAnchor().m_strBlock, block.GetName());
    int start = 0, end = 0;
    block.GetSelectionRange(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 2);
    // Home from inside the group lifts the caret to the top-level line start.
    block.SetCaret(CTextPosition(2, group));
    block.MoveToLineStart(FALSE);
    EXPECT_EQ(block.GetCaret(), CTextPosition(0, block.GetName()));
}
