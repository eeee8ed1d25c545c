// The page set: hit tests and clicks into the text, rubber bands, double clicks, key movement
// of the caret and of selected items, and the batch text insertion.
#include "../BoardFixture.h"

#include "TableGrid.h"
#include "objects/boxes/TableItem.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using vzxtest::Board;

namespace {

// The centre of an element, in twips.
CPoint CentreOf(Board& b, int index) {
    return b.Box(index).CenterPoint();
}

TEST(PageSet, ClicksPutTheCaretInTheParagraphUnderThePoint) {
    Board b;
    b.Type(u"first line of text\nsecond paragraph\nthird");
    b.Flow();
    // Elements: "first line of text" 0..17, mark 18, "second paragraph" 19..34, mark 35,
    // "third" 36..40, end of text 41.
    struct Case {
        const char* what;
        CPoint point;
        int caret;
    };
    const CRect area = b.FlowArea();
    const Case cases[] = {
        {"left half of 's' in second", CentreOf(b, 19) + CPoint(-10, 0), 19},
        {"right half of 'e' in second", CentreOf(b, 20) + CPoint(10, 0), 21},
        {"left half of the page's first letter", CentreOf(b, 0) + CPoint(-10, 0), 0},
        {"right of the first line: its end", CPoint(area.right - 10, CentreOf(b, 3).y), 18},
        {"far below the text: the end of the last line", CPoint(CentreOf(b, 37).x, area.bottom),
         41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int code = -1;
        EXPECT_EQ(b.Page().HitTest(c.point.x, c.point.y, &code), &b.Page());
        EXPECT_EQ(code, 0);
        EXPECT_EQ(b.Page().Press(c.point.x, c.point.y, &code), &b.Page());
        EXPECT_EQ(b.Page().GetCaret().m_nIndex, c.caret);
        EXPECT_EQ(b.Page().GetAnchor().m_nIndex, c.caret);
        EXPECT_EQ(b.Page().GetActiveTextBlock(), &b.Page());
    }
}

TEST(PageSet, APressOnAnItemSelectsItAndLeavesTheText) {
    Board b;
    b.Type(u"text");
    CBoardItem* item = b.AddItem(CRect(5000, 5000, 6000, 6000), 0);
    b.Flow();
    int code = 0;
    CBoardObject* hit = b.Page().Press(5500, 5500, &code);
    EXPECT_NE(code, 0);
    EXPECT_EQ(hit, item);
    EXPECT_TRUE(item->IsSelected());
    EXPECT_TRUE(b.Page().HasSingleSelection());
    EXPECT_EQ(b.Page().GetActiveTextBlock(), nullptr);
    // A press on the text clears the selection and gives the page the caret again.
    b.Page().Press(b.FlowArea().left + 10, b.FlowArea().top + 100, &code);
    EXPECT_FALSE(item->IsSelected());
    EXPECT_EQ(b.Page().GetActiveTextBlock(), &b.Page());
}

TEST(PageSet, RubberBandSelectsItemsWhollyInside) {
    Board b;
    CBoardItem* inside = b.AddItem(CRect(1000, 1000, 2000, 2000), 0);
    CBoardItem* onEdge = b.AddItem(CRect(3000, 1000, 4000, 2000), 0);
    CBoardItem* across = b.AddItem(CRect(4500, 1000, 6000, 2000), 0);
    b.Page().SelectItemsInRect(CRect(900, 900, 4000, 2100));
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(onEdge->IsSelected()) << "ends exactly on the item's right edge";
    EXPECT_FALSE(across->IsSelected());
    b.Page().SelectItemsInRect(CRect(900, 900, 4001, 2100));
    EXPECT_TRUE(onEdge->IsSelected());
}

TEST(PageSet, DoubleClicks) {
    Board b;
    b.Type(u"some words here");
    CBoardItem* item = b.AddItem(CRect(6000, 6000, 7000, 7000), 0);
    b.Flow();
    EXPECT_TRUE(b.Page().OnDoubleClick(6500, 6500));
    EXPECT_TRUE(item->IsSelected());
    const CPoint word = CentreOf(b, 1);
    EXPECT_FALSE(b.Page().OnDoubleClick(word.x, word.y)) << "the text handles it";
}

TEST(PageSet, KeysWithoutCaretActOnSelectedItems) {
    Board b;
    CBoardItem* a = b.AddItem(CRect(1000, 300, 2000, 900), 0);
    CBoardItem* c = b.AddItem(CRect(3000, 500, 3500, 1500), 0);
    CBoardItem* d = b.AddItem(CRect(4000, 700, 6000, 800), 0);
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
    CRect bounds;
    b.Page().GetLayoutBounds(&bounds);

    // One selected item: Ctrl+Home brings it to the top layer, Ctrl+End sends it down.
    a->SetSelected(1);
    b.Page().MoveToDocStart(FALSE);
    EXPECT_EQ(a->GetLayer(), CBoardItem::kMaxLayer);
    b.Page().MoveToDocEnd(FALSE);
    EXPECT_EQ(a->GetLayer(), 0);
    b.Page().MoveToLineStart(FALSE);
    EXPECT_EQ(a->GetLayer(), 1);

    // Three: Shift+Right aligns the right edges; Right moves by a pixel, 15 twips.
    d->SetSelected(1);
    c->SetSelected(1);
    b.Page().MoveRight(TRUE);
    EXPECT_EQ(a->GetRect().right, 6000);
    EXPECT_EQ(c->GetRect().right, 6000);
    EXPECT_EQ(d->GetRect().right, 6000);
    b.Page().MoveRight(FALSE);
    EXPECT_EQ(d->GetRect().right, 6015);
    b.Page().MoveDown(FALSE);
    EXPECT_EQ(a->GetRect().top, 315);

    // Never past the right of the layout bounds, never above 0; no limit downwards.
    d->Offset(bounds.right - d->GetRect().right - 5, 0);
    b.Page().MoveRight(FALSE);
    EXPECT_EQ(d->GetRect().right, bounds.right);
    for (int i = 0; i < 30; ++i)
        b.Page().MoveUp(FALSE);
    EXPECT_EQ(a->GetRect().top, 0);
    EXPECT_EQ(c->GetRect().top, 500 + 15 - 315);
    d->Offset(0, bounds.bottom);
    const int low = d->GetRect().top;
    b.Page().MoveDown(FALSE);
    EXPECT_EQ(d->GetRect().top, low + 15);
    // Page keys act only on an active text.
    b.Page().PageDown(FALSE, 3000);
    EXPECT_EQ(d->GetRect().top, low + 15);
}

TEST(PageSet, TypingIsAllowedWhereTheCaretCanTakeIt) {
    Board b;
    EXPECT_TRUE(b.Page().CanTypeText()) << "a new page's text holds the caret";
    CBoardItem* item = b.AddItem(CRect(1000, 1000, 2000, 2000), 0);
    item->SetSelected(1);
    EXPECT_FALSE(b.Page().CanTypeText()) << "a selected item that takes no keys";
    EXPECT_FALSE(b.Page().CanFormatItemText());
    item->SetSelected(0);
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
    EXPECT_FALSE(b.Page().CanTypeText());
}

TEST(PageSet, TextSelectionWithAFrame) {
    Board b;
    b.Type(u"ab");
    auto frame = std::make_unique<CTextFrameElement>(&b.Doc(), &b.Page());
    frame->SetStyle(8);
    b.Page().InsertAt(1, std::move(frame));
    b.Flow();
    const CString name = b.Page().GetName();
    b.Page().SetSelection(CTextPosition(0, name), CTextPosition(1, name));
    EXPECT_FALSE(b.Page().HasTextSelection()) << "the frame lies outside the selection";
    b.Page().SetSelection(CTextPosition(0, name), CTextPosition(3, name));
    EXPECT_TRUE(b.Page().HasTextSelection());
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
    EXPECT_FALSE(b.Page().HasTextSelection());
}

// Typing as the frame types: in the page's current formats.
void TypeAsTheFrame(Board& b, const std::u16string& typed) {
    CPageAttributes* attributes = b.Page().GetPageAttributes();
    b.Page().InsertText(CString(typed.c_str()), attributes->m_strLatinFace,
                        attributes->m_strEastAsianFace, attributes->m_charFormat);
}

// Keystrokes merged into one typed-text command (the messenger was busy) reach the peer as one
// string; it must end as the typist's side, where each character went in alone, in the format
// the character before it left: a paragraph mark typed after Chinese takes the Chinese face.
TEST(PageSet, TextTypedAtOnceEndsAsTheSameCharactersTypedOneByOne) {
    for (const std::u16string text : {u"中文\r", u"ab中\rx\r", u"中\r\n中\t\r", u"x𠀀\r"}) {
        Board oneByOne;
        Board atOnce;
        for (size_t i = 0; i < text.size(); ++i) {
            const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
            TypeAsTheFrame(oneByOne, text.substr(i, crlf ? 2 : 1));
            i += crlf ? 1 : 0;
        }
        TypeAsTheFrame(atOnce, text);
        ASSERT_EQ(atOnce.Count(), oneByOne.Count());
        const std::string typed = CString(text.c_str()).ToUtf8();
        for (int e = 0; e < atOnce.Count(); ++e) {
            EXPECT_EQ(atOnce.At(e)->GetKind(), oneByOne.At(e)->GetKind()) << typed << " at " << e;
            EXPECT_TRUE(atOnce.At(e)->GetFormat() == oneByOne.At(e)->GetFormat())
                << typed << ": element " << e << " in "
                << atOnce.At(e)->GetFormat().m_strFace.ToUtf8() << ", typed one by one in "
                << oneByOne.At(e)->GetFormat().m_strFace.ToUtf8();
        }
        EXPECT_TRUE(atOnce.Page().GetCharFormat() == oneByOne.Page().GetCharFormat()) << typed;
        EXPECT_TRUE(atOnce.Page().GetPageAttributes()->m_charFormat ==
                    oneByOne.Page().GetPageAttributes()->m_charFormat)
            << typed;
    }
}

// A long text typed at once (an input method's commit, the peer's merged keystrokes) is laid
// out once, not after every character: it ends where the same characters typed one by one end,
// in the page text beside an item, in a text box and in a table cell (whose row grows with
// every step and does not shrink back).
TEST(PageSet, ALongTextTypedAtOnceLiesWhereItsKeysOneByOnePutIt) {
    struct Target {
        const char* name;
        std::function<void(Board&)> prepare;
    };
    const Target targets[] = {
        {"page text beside an item",
         [](Board& b) {
             b.Type(u"before\n\nafter");
             b.AddItem(CRect(4000, 1200, 6000, 3000), 3);
             b.Flow();
             b.Page().SetCaret(CTextPosition(7, b.Page().GetName()));
         }},
        {"text box",
         [](Board& b) {
             CTextBoxItem* box = vzxtest::AddTextBox(b.Doc(), u"boxed");
             b.Flow();
             b.Page().GetPageAttributes()->SetActiveText(box->GetText());
         }},
        {"table cell",
         [](Board& b) {
             auto table = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
             vzxtest::BuildGrid(*table->GetModel(), "AB/CD");
             table->SetOrigin(CPoint(2000, 2000));
             table->TakeModelSize();
             CTableCell* cell = table->GetModel()->GetCellAt(0, 1);
             b.Page().GetItems()->Add(std::move(table));
             b.Flow();
             b.Page().GetPageAttributes()->SetActiveText(cell);
         }},
    };
    std::u16string text;
    for (int i = 0; i < 300; ++i)
        text += i % 40 == 39 ? u"\r" : i % 7 == 6 ? u"中 " : u"word ";
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        Board oneByOne;
        Board atOnce;
        target.prepare(oneByOne);
        target.prepare(atOnce);
        for (const char16_t c : text)
            TypeAsTheFrame(oneByOne, std::u16string(1, c));
        TypeAsTheFrame(atOnce, text);
        for (int i = 0; i < atOnce.Page().GetItems()->GetCount(); ++i)
            EXPECT_EQ(atOnce.Page().GetItems()->GetAt(i)->GetRect(),
                      oneByOne.Page().GetItems()->GetAt(i)->GetRect());
        const CTextBlock* typed = atOnce.Page().GetActiveTextBlock();
        const CTextBlock* keys = oneByOne.Page().GetActiveTextBlock();
        ASSERT_TRUE(typed && keys);
        ASSERT_EQ(typed->GetCount(), keys->GetCount());
        for (int i = 0; i < typed->GetCount(); ++i) {
            ASSERT_EQ(CPoint(typed->GetElement(i)->m_x, typed->GetElement(i)->GetY()),
                      CPoint(keys->GetElement(i)->m_x, keys->GetElement(i)->GetY()))
                << i;
        }
    }
}

TEST(PageSet, BatchInsertionKeepsTheFormatsAndCollapsesTheSelection) {
    Board b;
    b.Type(u"start ");
    const CTextPosition end = b.Page().GetCaret();
    b.Page().SetSelection(CTextPosition(0, b.Page().GetName()), end);
    b.Page().BeginTextInsert(FALSE);
    EXPECT_FALSE(b.Page().HasSelection()) << "the selection goes";
    CCharFormat bold;
    bold.m_bBold = 1;
    b.Page().InsertTextChunk(u"one\ntwo", u"Times New Roman", u"SimSun", bold);
    b.Page().InsertTextChunk(u" three", u"Times New Roman", u"SimSun", bold);
    b.Page().EndTextInsert();
    EXPECT_EQ(b.Page().GetText(0, b.Count()), CString(u"one\ntwo three"));
    EXPECT_EQ(b.Page().GetCaret(), b.Page().GetAnchor());
    EXPECT_EQ(b.Page().GetCaret().m_nIndex, 13);
    EXPECT_EQ(b.Page().GetPageAttributes()->m_charFormat.m_bBold, 1);
    EXPECT_TRUE(b.Doc().IsModified());
}

// A paste of one long word and some words goes in by chunks and is laid out once: the same
// places as the whole text typed at once, the word cut into lines that fill the text width.
TEST(PageSet, ALongWordPastedInChunksIsCutIntoFullLines) {
    std::u16string text(30000, u'x');
    text += u" and a few words after it";
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    Board pasted;
    pasted.Page().PasteUnicodeTextData(bytes.data(), static_cast<int>(bytes.size()));
    Board typed;
    typed.Type(text);
    ASSERT_EQ(pasted.Count(), typed.Count());
    for (int i = 0; i < pasted.Count(); ++i) {
        ASSERT_EQ(pasted.At(i)->m_x, typed.At(i)->m_x) << i;
        ASSERT_EQ(pasted.At(i)->GetY(), typed.At(i)->GetY()) << i;
    }
    CSize area;
    pasted.Page().GetTextAreaSize(&area);
    int lines = 0;
    int width = 0;
    for (int i = 0; i < 30000; ++i) {
        const CInlineElement* x = pasted.At(i);
        if (i > 0 && x->GetLineTop() != pasted.At(i - 1)->GetLineTop()) {
            EXPECT_LE(width, area.cx);
            EXPECT_GE(width + x->m_nWidth, area.cx) << "a line of the word is not full";
            width = 0;
            ++lines;
        }
        width += x->m_nWidth;
    }
    EXPECT_GT(lines, 100);
}

} // namespace
