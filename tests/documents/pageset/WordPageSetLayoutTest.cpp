// The board page's geometry and its flow layout: a table of pages (wrap modes, columns, page
// breaks, items across page breaks, long words, CJK lines, degenerate pages), each checked
// against the invariants every layout keeps and against what the case is about.
#include "../BoardFixture.h"
#include "documents/pageset/TextEditArea.h"

#include "TableGrid.h"

#include "objects/boxes/TableItem.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/ItemFactory.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/BasicShapes.h"
#include "richtext/tables/TableModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

using vzxtest::Board;
using vzxtest::FirstDifference;
using vzxtest::MeasuredState;
using vzxtest::StateOf;

namespace {

// Default page: 200 by 287 mm with 20 mm margins, in twips.
constexpr int kW = 11338;
constexpr int kH = 16270;
constexpr int kMargin = 1133;

std::u16string Words(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += i % 7 == 6 ? u"layout. " : u"word ";
    return text;
}

bool Intersects(const CRect& a, const CRect& b) {
    CRect x;
    return x.IntersectRect(a, b) != FALSE;
}

// Every element sits inside the flow area of the page it is on, never on an item, and (on a
// page without items beside the text) in reading order.
void CheckInvariants(Board& b, bool inOrder) {
    CWordPageSet& page = b.Page();
    for (int i = 0; i < b.Count(); ++i) {
        SCOPED_TRACE(testing::Message() << "element " << i);
        const CRect box = b.Box(i);
        const int p = page.PageIndexFromY(box.left, box.top);
        ASSERT_GE(p, 0);
        const CRect area = b.FlowArea(p);
        EXPECT_GE(box.left, area.left);
        EXPECT_LE(box.left, area.right);
        EXPECT_GE(b.At(i)->GetLineTop(), area.top);
        EXPECT_LE(b.At(i)->GetLineTop() + b.At(i)->m_nLineHeight, area.bottom);
        for (int k = 0; k < page.GetItems()->GetCount(); ++k) {
            CRect bound;
            page.GetItems()->GetAt(k)->GetBoundRect(&bound);
            EXPECT_FALSE(Intersects(box, bound)) << "item " << k;
        }
        if (inOrder && i > 0) {
            const CInlineElement* prev = b.At(i - 1);
            const CInlineElement* e = b.At(i);
            const bool sameLine = e->GetLineTop() == prev->GetLineTop() && e->m_x >= prev->m_x;
            const bool laterLine = e->GetLineTop() > prev->GetLineTop();
            EXPECT_TRUE(sameLine || laterLine);
        }
    }
}

// Indexes of the elements whose line lies within the vertical span [top, bottom).
std::vector<int> ElementsBeside(Board& b, int top, int bottom) {
    std::vector<int> found;
    for (int i = 0; i < b.Count(); ++i) {
        const CInlineElement* e = b.At(i);
        if (e->GetLineTop() >= top && e->GetLineTop() + e->m_nLineHeight <= bottom)
            found.push_back(i);
    }
    return found;
}

struct LayoutCase {
    const char* name;
    std::function<void(Board&)> setup;
    std::function<void(Board&)> check;
    bool inOrder = true;
    bool everythingPlaced = true;
};

const std::vector<LayoutCase>& Cases() {
    static const std::vector<LayoutCase> cases = {
        {"a new page holds only the end mark", [](Board&) {},
         [](Board& b) {
             ASSERT_EQ(b.Count(), 1);
             EXPECT_EQ(b.At(0)->GetKind(), kElemEndOfText);
             EXPECT_EQ(b.At(0)->m_x, 200 + kMargin);
             EXPECT_EQ(b.At(0)->GetLineTop(), 200 + kMargin + 70) << "half the gap of kind 2";
             EXPECT_EQ(b.Page().GetPageCount(), 1);
             CSize total;
             b.Page().GetTotalSize(&total);
             EXPECT_EQ(total, CSize(kW + 400, kH + 400));
         }},
        {"paragraphs are a line and two half gaps apart",
         [](Board& b) { b.Type(u"First\nSecond"); },
         [](Board& b) {
             const CInlineElement* first = b.At(0);
             const CInlineElement* second = b.At(6);
             EXPECT_EQ(second->GetLineTop(), first->GetLineTop() + first->m_nLineHeight + 140);
             EXPECT_EQ(second->m_x, first->m_x);
         }},
        {"wrap 0: lines stop above the item and go on below it",
         [](Board& b) {
             b.Type(Words(400));
             b.AddItem(CRect(4000, 3000, 7000, 5000), 0);
         },
         [](Board& b) {
             EXPECT_TRUE(ElementsBeside(b, 3000, 5000).empty());
             EXPECT_FALSE(ElementsBeside(b, 0, 3000).empty());
             EXPECT_FALSE(ElementsBeside(b, 5000, 9000).empty());
         },
         false},
        {"wrap 3: text on both sides, 105 twips away",
         [](Board& b) {
             b.Type(Words(400));
             b.AddItem(CRect(4000, 3000, 7000, 5000), 3);
         },
         [](Board& b) {
             bool left = false;
             bool right = false;
             for (int i : ElementsBeside(b, 3000, 5000)) {
                 const CRect box = b.Box(i);
                 left = left || box.right <= 4000 - 105;
                 right = right || box.left >= 7000 + 105;
                 EXPECT_TRUE(box.right <= 4000 - 105 || box.left >= 7000 + 105) << i;
             }
             EXPECT_TRUE(left);
             EXPECT_TRUE(right);
         },
         false},
        {"wrap 1: text only at the left",
         [](Board& b) {
             b.Type(Words(400));
             b.AddItem(CRect(4000, 3000, 7000, 5000), 1);
         },
         [](Board& b) {
             const std::vector<int> beside = ElementsBeside(b, 3000, 5000);
             EXPECT_FALSE(beside.empty());
             for (int i : beside)
                 EXPECT_LE(b.Box(i).right, 4000 - 105) << i;
         },
         false},
        {"wrap 2: text only at the right",
         [](Board& b) {
             b.Type(Words(400));
             b.AddItem(CRect(4000, 3000, 7000, 5000), 2);
         },
         [](Board& b) {
             const std::vector<int> beside = ElementsBeside(b, 3000, 5000);
             EXPECT_FALSE(beside.empty());
             for (int i : beside)
                 EXPECT_GE(b.Box(i).left, 7000 + 105) << i;
         },
         false},
        {"a piece 420 twips wide or less takes no text",
         [](Board& b) {
             b.Type(Words(400));
             b.AddItem(CRect(200 + kMargin + 420, 3000, 9000, 5000), 3);
         },
         [](Board& b) {
             const std::vector<int> beside = ElementsBeside(b, 3000, 5000);
             EXPECT_FALSE(beside.empty());
             for (int i : beside)
                 EXPECT_GE(b.Box(i).left, 9000 + 105) << i;
         },
         false},
        {"two columns 420 twips apart",
         [](Board& b) {
             b.Doc().m_nColumnCount = 2;
             b.Type(Words(900));
         },
         [](Board& b) {
             const CRect area = b.FlowArea();
             const int w = area.Width();
             const int firstEnd = area.left + w / 2 - 210;
             const int secondStart = area.left + w / 2 + 210;
             bool second = false;
             for (int i = 0; i + 1 < b.Count(); ++i) {
                 const CRect box = b.Box(i);
                 const bool inFirst = box.left >= area.left && box.left <= firstEnd;
                 const bool inSecond = box.left >= secondStart;
                 EXPECT_TRUE(inFirst || inSecond) << i;
                 if (inFirst && b.At(i)->GetKind() != kElemSpace) {
                     EXPECT_LE(box.right, firstEnd) << i;
                 }
                 second = second || inSecond;
             }
             EXPECT_TRUE(second);
         },
         false},
        {"an item across a page break keeps the text off on both pages",
         [](Board& b) {
             b.Type(Words(2500));
             const CRect first = b.FlowArea(0);
             const CRect next = b.FlowArea(1);
             b.AddItem(CRect(2000, first.bottom - 1500, 9000, next.top + 1500), 0);
         },
         [](Board& b) {
             EXPECT_GE(b.Page().GetPageCount(), 2);
             EXPECT_FALSE(
                 ElementsBeside(b, b.FlowArea(1).top + 1500, b.FlowArea(1).bottom).empty());
         }},
        {"a page break moves the text to the next page",
         [](Board& b) {
             b.Type(u"a");
             b.PageBreak();
             b.Type(u"b");
         },
         [](Board& b) {
             ASSERT_EQ(b.Count(), 4);
             EXPECT_EQ(b.Page().PageIndexFromY(0, b.At(2)->GetY()), 1);
             EXPECT_EQ(b.At(2)->GetLineTop(), b.FlowArea(1).top + 70);
             EXPECT_EQ(b.Page().GetPageCount(), 2);
         }},
        {"an item on page 3 makes four pages",
         [](Board& b) {
             b.Type(u"short");
             CRect page;
             b.Page().GetPageRect(&page, 3);
             b.AddItem(CRect(1000, page.top + 500, 3000, page.top + 1500), 0);
         },
         [](Board& b) { EXPECT_EQ(b.Page().GetPageCount(), 4); }},
        {"a word longer than the line is cut, one element at least per line",
         [](Board& b) { b.Type(std::u16string(400, u'x')); },
         [](Board& b) {
             const CRect area = b.FlowArea();
             int lines = 1;
             for (int i = 1; i + 1 < b.Count(); ++i) {
                 EXPECT_LE(b.Box(i).right, area.right) << i;
                 lines += b.At(i)->GetLineTop() != b.At(i - 1)->GetLineTop() ? 1 : 0;
             }
             EXPECT_GE(lines, 3);
         }},
        {"CJK lines fill the width and break between ideographs",
         [](Board& b) {
             std::u16string text;
             for (int i = 0; i < 300; ++i)
                 text += static_cast<char16_t>(u'\u4e00' + i % 50);
             b.Type(text);
         },
         [](Board& b) {
             const CRect area = b.FlowArea();
             int lines = 1;
             for (int i = 1; i + 1 < b.Count(); ++i) {
                 const CInlineElement* e = b.At(i);
                 EXPECT_LE(e->m_x + e->m_nSelWidth, area.right + 1) << i;
                 if (e->GetLineTop() != b.At(i - 1)->GetLineTop()) {
                     ++lines;
                     EXPECT_EQ(e->m_x, area.left) << "justified lines start at the left";
                 }
             }
             EXPECT_GE(lines, 5);
         }},
        {"indents: first line, left and right",
         [](Board& b) {
             b.Type(Words(80));
             const CTextPosition end = b.Page().GetCaret();
             b.Page().SetSelection(CTextPosition(0, b.Page().GetName()), end);
             b.Page().SetIndents(400, 200, 300);
         },
         [](Board& b) {
             const CRect area = b.FlowArea();
             EXPECT_EQ(b.At(0)->m_x, area.left + 400);
             int second = 1;
             while (b.At(second)->GetLineTop() == b.At(0)->GetLineTop())
                 ++second;
             EXPECT_EQ(b.At(second)->m_x, area.left + 200);
             for (int i = 0; i + 1 < b.Count(); ++i) {
                 if (b.At(i)->GetKind() != kElemSpace) {
                     EXPECT_LE(b.Box(i).right, area.right - 300) << i;
                 }
             }
         }},
        {"a page of zero width ends",
         [](Board& b) {
             b.Doc().m_nPageWidth = 0;
             b.Type(Words(50));
         },
         [](Board&) {}, false, false},
        {"an item over the whole canvas leaves no room and ends",
         [](Board& b) {
             b.Type(Words(50));
             CRect bounds;
             b.Page().GetLayoutBounds(&bounds);
             b.AddItem(CRect(0, 0, bounds.right, bounds.bottom + 20000), 3);
         },
         [](Board& b) { EXPECT_EQ(b.Page().GetRegionCount(), 0); }, false, false},
        {"an item wider than the page",
         [](Board& b) {
             b.Type(Words(400));
             b.AddItem(CRect(-5000, 3000, 30000, 4000), 3);
         },
         [](Board& b) {
             EXPECT_TRUE(ElementsBeside(b, 3000, 4000).empty());
             EXPECT_FALSE(ElementsBeside(b, 4000, 8000).empty());
         }},
        {"a thousand wrapped items",
         [](Board& b) {
             b.Type(Words(3000));
             for (int i = 0; i < 1000; ++i) {
                 const int x = 1500 + (i * 1237) % 8000;
                 const int y = 1500 + (i * 911) % 60000;
                 b.AddItem(CRect(x, y, x + 600, y + 400), static_cast<BYTE>(i % 4));
             }
         },
         [](Board& b) { EXPECT_GT(b.Page().GetPageCount(), 1); }, false},
    };
    return cases;
}

TEST(WordPageSetLayout, Cases) {
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Board b;
        c.setup(b);
        b.Flow();
        if (c.everythingPlaced)
            CheckInvariants(b, c.inOrder);
        c.check(b);
    }
}

TEST(WordPageSetLayout, Geometry) {
    Board b;
    CWordPageSet& page = b.Page();
    CRect rect;
    EXPECT_EQ(*page.GetPageRect(&rect, 0), CRect(200, 200, kW + 200, kH + 200));
    EXPECT_EQ(*page.GetPageRect(&rect, 2),
              CRect(200, 2 * (kH + 200) + 200, kW + 200, 2 * (kH + 200) + 200 + kH));
    EXPECT_EQ(*page.GetPageTextRect(&rect, 1),
              CRect(200 + kMargin, kH + 400 + kMargin, 200 + kW - kMargin, 2 * kH + 400 - kMargin));
    EXPECT_EQ(b.FlowArea(0),
              CRect(200 + kMargin, 200 + kMargin, kW - kMargin, kH + 200 - kMargin - 200))
        << "200 twips inside the text rectangle at the right and bottom";
    EXPECT_EQ(*page.GetLayoutBounds(&rect), CRect(0, 0, kW + 400, 500 * kH + 100200));
    CSize size;
    EXPECT_EQ(*page.GetTextAreaSize(&size), CSize(kW - 2 * kMargin - 200, kH - 2 * kMargin - 200));

    // Pages from a point: a point in a gap belongs to no page; the search ends at the last
    // page that has regions.
    EXPECT_EQ(page.PageIndexFromY(0, 0), 0);
    EXPECT_EQ(page.PageIndexFromY(0, kH + 199), 0);
    EXPECT_EQ(page.PageIndexFromY(0, kH + 200), 1);
    EXPECT_EQ(page.PageIndexFromY(0, 501 * (kH + 200)), -1);
    EXPECT_FALSE(page.PageFromPoint(&rect, 500, kH + 300)) << "in the gap after page 0";
    ASSERT_TRUE(page.PageFromPoint(&rect, 500, kH + 500));
    EXPECT_EQ(rect.top, kH + 400);
    EXPECT_FALSE(page.PageFromPoint(&rect, 500, 0x3FFFFFFF));
}

TEST(WordPageSetLayout, ColumnsSplitTheFlowArea) {
    struct Case {
        int columns;
        int spacing;
        std::vector<std::pair<int, int>> expected; // offsets from the flow area's left
    };
    const int w = kW - kMargin - (200 + kMargin);
    const std::vector<Case> cases = {
        {1, 1, {{0, w}}},
        {2, 1, {{0, w / 2 - 210}, {w / 2 + 210, w}}},
        {2, 3, {{0, w / 2 - 630}, {w / 2 + 630, w}}},
        {3,
         1,
         {{0, (w - 840) / 3},
          {(w - 840) / 3 + 420, 2 * ((w - 840) / 3) + 420},
          {2 * ((w - 840) / 3) + 840, w}}},
        {4,
         1,
         {{0, (w - 1260) / 4},
          {(w - 1260) / 4 + 420, 2 * ((w - 1260) / 4) + 420},
          {2 * ((w - 1260) / 4) + 840, 3 * ((w - 1260) / 4) + 840},
          {3 * ((w - 1260) / 4) + 1260, w}}},
        {5, 1, {}},
        {0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, spacing " << c.spacing);
        Board b;
        b.Doc().m_nColumnCount = c.columns;
        b.Doc().m_nColumnSpacing = c.spacing;
        b.Flow();
        EXPECT_EQ(b.Page().GetRegionCount(), 501 * static_cast<int>(c.expected.size()));
        const int left = 200 + kMargin;
        for (const auto& [from, to] : c.expected) {
            CRect column;
            ASSERT_TRUE(b.Page().GetColumnAt(left + from, &column));
            EXPECT_EQ(column, CRect(left + from, 0, left + to, 1));
            ASSERT_TRUE(b.Page().GetColumnAt(left + to, &column)) << "both edges belong to it";
        }
        CRect column;
        if (c.expected.size() > 1) {
            EXPECT_FALSE(b.Page().GetColumnAt(left + c.expected[0].second + 1, &column))
                << "the gap belongs to no column";
        }
    }
}

TEST(WordPageSetLayout, InkBelowTheTextRaisesThePageCount) {
    Board b;
    b.Type(u"a");
    auto stroke = CreateInkStroke(1, 1, 0);
    CRect page;
    b.Page().GetPageRect(&page, 2);
    stroke->AddPoint(CPointEntry(1000, page.top + 300));
    stroke->AddPoint(CPointEntry(2000, page.top + 900));
    b.Page().GetInkStrokes()->Add(std::move(stroke));
    b.Page().UpdatePageCount();
    EXPECT_EQ(b.Page().GetPageCount(), 3);
    EXPECT_TRUE(b.Page().PageCountChanged());
    EXPECT_FALSE(b.Page().PageCountChanged()) << "only once per change";
}

// The items' share of the page count is kept between layouts; every change of what an item's
// bounds follow (place, size, angle, caption) and every item added or removed counts them
// again. Each row changes the board the rows before left, and gives the page count after it.
TEST(WordPageSetLayout, ItemPageCountFollowsEveryChangeOfTheItems) {
    Board b;
    b.Type(u"a");
    CRect first;
    CRect second;
    CRect third;
    b.Page().GetPageRect(&first, 0);
    b.Page().GetPageRect(&second, 1);
    b.Page().GetPageRect(&third, 2);
    CItemList* items = b.Page().GetItems();
    auto owned = CreateShape(SHAPE_RECTANGLE, items);
    CShapeItem* shape = owned.get();
    shape->SetRect(1000, first.top + 1000, 2500, first.top + 2000);
    items->Add(std::move(owned));
    auto picture = std::make_unique<CImageItem>(&b.Doc(), items, CString(), CString(u"p"));
    CImageItem* image = picture.get();
    image->SetRect(3000, first.top + 1000, 4500, first.top + 2000);
    items->Add(std::move(picture));
    CTextBoxItem* box = vzxtest::AddTextBox(b.Doc(), u"框");
    box->SetRect(5000, first.bottom - 3000, 9000, first.bottom - 2500);
    b.Page().UpdatePageCount();
    ASSERT_EQ(b.Page().GetPageCount(), 1);
    struct Row {
        const char* change;
        std::function<void()> run;
        int pages;
    };
    const Row rows[] = {
        {"a shape moved onto the third page",
         [&] { shape->SetOrigin(CPoint(1000, third.top + 300)); }, 3},
        {"the shape moved back", [&] { shape->Offset(0, first.top + 1000 - third.top - 300); }, 1},
        {"a picture grown to the next page's top",
         [&] { image->SetSize(CSize(1500, second.top - image->GetOrigin().y)); }, 2},
        {"the picture a twip shorter",
         [&] { image->SetSize(CSize(1500, image->GetSize().cy - 1)); }, 1},
        {"a caption under the picture", [&] { image->SetCaption(u"图一", FALSE); }, 2},
        {"the caption taken off", [&] { image->SetCaption(u"", FALSE); }, 1},
        {"a wide text box turned upright", [&] { box->SetAngle(-1.5707963); }, 2},
        {"the text box turned back", [&] { box->SetAngle(0.0); }, 1},
        {"an item added on the third page",
         [&] { b.AddItem(CRect(1000, third.top + 500, 2000, third.top + 900), 0); }, 3},
        {"that item removed", [&] { items->Remove(items->GetAt(items->GetCount() - 1)); }, 1},
    };
    for (const Row& row : rows) {
        row.run();
        b.Page().UpdatePageCount();
        EXPECT_EQ(b.Page().GetPageCount(), row.pages) << row.change;
    }
}

// The strokes' share of the page count is kept between layouts; every change of the strokes
// (added, removed, loaded) counts them again, and typing keeps what they need.
TEST(WordPageSetLayout, InkPageCountFollowsEveryChangeOfTheStrokes) {
    Board b;
    b.Type(u"a");
    CRect third;
    b.Page().GetPageRect(&third, 2);
    const auto addStroke = [&] {
        auto stroke = CreateInkStroke(4, 10, 0xFFFF);
        stroke->AddPoint(CPointEntry(1000, third.top + 300));
        stroke->AddPoint(CPointEntry(2000, third.top + 900));
        b.Page().GetInkStrokes()->Add(std::move(stroke));
    };
    addStroke();
    b.Page().UpdatePageCount();
    ASSERT_EQ(b.Page().GetPageCount(), 3);
    b.Type(u"bc");
    EXPECT_EQ(b.Page().GetPageCount(), 3) << "typing keeps the stroke's pages";
    b.Page().GetInkStrokes()->RemoveAt(0);
    b.Page().UpdatePageCount();
    EXPECT_EQ(b.Page().GetPageCount(), 1);
    addStroke();
    b.Type(u"d");
    EXPECT_EQ(b.Page().GetPageCount(), 3) << "the layout after typing sees the new stroke";
    CInkStrokeList empty;
    b.Page().GetInkStrokes()->Swap(empty);
    b.Page().UpdatePageCount();
    EXPECT_EQ(b.Page().GetPageCount(), 1);
}

// Strokes added one after another count from where the earlier ones left the page count: one
// further down raises it, one higher up keeps it, and after a removal all are counted again.
TEST(WordPageSetLayout, AddedStrokesRaiseThePageCountFromTheLastCount) {
    Board b;
    b.Type(u"a");
    const auto addStrokeOnPage = [&](int page) {
        CRect rect;
        b.Page().GetPageRect(&rect, page);
        auto stroke = CreateInkStroke(1, 2, 0);
        stroke->AddPoint(CPointEntry(1000, rect.top + 300));
        stroke->AddPoint(CPointEntry(2000, rect.top + 900));
        b.Page().GetInkStrokes()->Add(std::move(stroke));
        b.Page().UpdatePageCount();
        return b.Page().GetPageCount();
    };
    EXPECT_EQ(addStrokeOnPage(2), 3);
    EXPECT_EQ(addStrokeOnPage(4), 5);
    EXPECT_EQ(addStrokeOnPage(0), 5);
    b.Type(u"b");
    EXPECT_EQ(addStrokeOnPage(5), 6) << "typing between the strokes";
    b.Page().GetInkStrokes()->RemoveAt(3);
    b.Page().UpdatePageCount();
    EXPECT_EQ(b.Page().GetPageCount(), 5);
}

TEST(WordPageSetLayout, PartialLayoutGivesTheFullLayoutsPositions) {
    Board b;
    b.Type(Words(300) + u"\n" + Words(300) + u"\n" + Words(300));
    b.AddItem(CRect(4000, 6000, 7000, 8000), 3);
    b.Flow();
    // An edit in the middle lays out only around the caret.
    b.Page().SetCaret(CTextPosition(800, b.Page().GetName()));
    b.Type(u"inserted words in the middle of the second paragraph ");
    std::vector<CRect> partial;
    for (int i = 0; i < b.Count(); ++i)
        partial.push_back(b.Box(i));
    b.Page().Layout(TRUE);
    for (int i = 0; i < b.Count(); ++i)
        ASSERT_EQ(b.Box(i), partial[static_cast<size_t>(i)]) << i;
}

TEST(WordPageSetLayout, PartialLayoutWithoutARegionChangesNothing) {
    Board b;
    b.Type(Words(100) + u"\n\n\n" + Words(100));
    const int first = b.Page().GetLayoutStart(b.Page().GetCaret());
    ASSERT_GT(first, 0);
    b.At(first)->SetY(-50000);
    auto positions = [&] {
        std::vector<std::tuple<int, int, int>> all;
        for (int i = 0; i < b.Count(); ++i)
            all.emplace_back(b.At(i)->m_x, b.At(i)->GetY(), b.At(i)->GetLineTop());
        return all;
    };
    const auto before = positions();
    b.Page().Layout(FALSE);
    EXPECT_EQ(positions(), before);
}

std::vector<std::tuple<int, int, int, int, int>> Regions(Board& b) {
    std::vector<std::tuple<int, int, int, int, int>> all;
    for (const CFlowRegion* r = b.Page().GetFirstRegion(); r; r = b.Page().GetNextRegion())
        all.emplace_back(r->left, r->top, r->right, r->bottom, r->page);
    return all;
}

std::vector<std::tuple<CRect, int, int>> Positions(Board& b) {
    std::vector<std::tuple<CRect, int, int>> all;
    for (int i = 0; i < b.Count(); ++i)
        all.emplace_back(b.Box(i), b.At(i)->GetLineTop(), b.At(i)->m_nLineHeight);
    return all;
}

// The text of both boards lies in the same places; else the first element that does not.
testing::AssertionResult SamePositions(Board& laidOut, Board& expected) {
    const auto a = Positions(laidOut);
    const auto b = Positions(expected);
    if (a.size() != b.size())
        return testing::AssertionFailure() << a.size() << " and " << b.size() << " elements";
    const auto differs = std::mismatch(a.begin(), a.end(), b.begin());
    if (differs.first != a.end())
        return testing::AssertionFailure()
               << "element " << differs.first - a.begin() << " of " << a.size();
    return testing::AssertionSuccess();
}

CBoardItem* ItemAt(Board& b, int index) {
    return b.Page().GetItems()->GetAt(index);
}

// The regions are cut again only on the pages under the items that changed; after every step
// of a series of item edits they and the text's positions equal those of a page whose regions
// are cut from scratch.
TEST(WordPageSetLayout, RegionsCutAfterEachItemEditMatchACutFromScratch) {
    Board incremental;
    Board fresh;
    const auto regions = Regions;
    const auto positions = Positions;
    const auto item = ItemAt;
    const int pitch = kH + 200;
    using Step = std::pair<const char*, std::function<void(Board&)>>;
    const std::vector<Step> steps = {
        {"text over several pages", [](Board& b) { b.Type(Words(5000)); }},
        {"items added one by one",
         [&](Board& b) {
             for (int i = 0; i < 12; ++i) {
                 const int x = 1500 + (i * 2711) % 7000;
                 const int y = 1500 + (i * 7789) % (3 * pitch);
                 b.AddItem(CRect(x, y, x + 1800, y + 1400), static_cast<BYTE>(i % 4));
                 b.Page().Reflow();
             }
         }},
        {"an item across a page's end",
         [&](Board& b) { b.AddItem(CRect(3000, pitch - 900, 6000, pitch + 900), 3); }},
        {"an item moved on its page", [&](Board& b) { item(b, 3)->Offset(700, 400); }},
        {"an item moved to another page", [&](Board& b) { item(b, 5)->Offset(-300, pitch); }},
        {"a wrap mode changed", [&](Board& b) { item(b, 7)->SetWrap(3); }},
        {"an item removed from the middle",
         [](Board& b) { b.Page().GetItems()->Remove(b.Page().GetItems()->GetAt(4)); }},
        {"an item brought to the end of the list",
         [](Board& b) {
             CItemList* items = b.Page().GetItems();
             items->Add(items->Remove(items->GetAt(1)));
         }},
        {"the last item removed",
         [](Board& b) {
             CItemList* items = b.Page().GetItems();
             items->Remove(items->GetAt(items->GetCount() - 1));
         }},
        {"two columns", [](Board& b) { b.Doc().m_nColumnCount = 2; }},
        {"an item added in two columns",
         [](Board& b) { b.AddItem(CRect(5000, 2000, 7000, 3000), 1); }},
        {"an item far outside the pages",
         [](Board& b) { b.AddItem(CRect(-90000, -90000, -80000, -80000), 3); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(incremental);
        incremental.Flow();
        step(fresh);
        fresh.Page().ClearRegions();
        fresh.Flow();
        ASSERT_EQ(regions(incremental), regions(fresh));
        ASSERT_EQ(positions(incremental), positions(fresh));
        CheckInvariants(incremental, false);
    }
    EXPECT_GT(incremental.Page().GetPageCount(), 3);
}

// A change of some items cuts again only the regions that they overlap, as they were or as they
// are, in the regions the items before them leave. On pages crowded with items that overlap one
// another (as the regions' pieces do), an edit of the first, a middle or the last item of the
// list, or of several, gives the regions and the text of a page cut and laid out from scratch,
// in one column and in two. The text flows again from the paragraph before the first line in a
// region that changed, on to a line in place after the last one.
TEST(WordPageSetLayout, RegionsCutAgainAroundChangedItemsMatchACutFromScratch) {
    constexpr int kItems = 40;
    const int pitch = kH + 200;
    const auto crowded = [](Board& b, int columns) {
        b.Doc().m_nColumnCount = columns;
        // Short paragraphs, so that a flow can start and stop beside the items.
        std::u16string text;
        for (int i = 0; i < 300; ++i)
            text += Words(5 + i % 5 * 4) + u"\n";
        b.Type(text);
        for (int i = 0; i < kItems; ++i) {
            const int x = 800 + (i * 1531) % 8000;
            const int y = 800 + (i * 4099) % (2 * (kH + 200));
            b.AddItem(CRect(x, y, x + 1500 + i % 3 * 700, y + 1000 + i % 2 * 900),
                      static_cast<BYTE>(i % 4));
        }
        b.Flow();
    };
    struct Case {
        const char* name;
        std::function<void(Board&)> edit;
    };
    const auto moved = [](int index, int dx, int dy) {
        return [=](Board& b) { ItemAt(b, index)->Offset(dx, dy); };
    };
    const std::vector<Case> cases = {
        {"the first item moved a little", moved(0, 0, 150)},
        {"a middle item moved a little", moved(17, 120, -150)},
        {"the last item moved a little", moved(kItems - 1, -150, 90)},
        {"a middle item moved far on its page", moved(20, 3000, 5000)},
        {"an item moved onto the next page", moved(9, 0, pitch)},
        {"an item moved across a page's end",
         [=](Board& b) {
             CBoardItem* item = ItemAt(b, 25);
             item->SetRect(3000, pitch - 600, 6000, pitch + 700);
         }},
        {"an item moved off the pages", moved(12, -40000, 0)},
        {"a wrap mode changed", [](Board& b) { ItemAt(b, 14)->SetWrap(3); }},
        {"an item grown over its neighbours",
         [](Board& b) {
             CRect bound;
             ItemAt(b, 30)->GetBoundRect(&bound);
             ItemAt(b, 30)->SetRect(bound.left - 2000, bound.top - 1500, bound.right + 2000,
                                    bound.bottom + 1500);
         }},
        {"a middle item removed", [](Board& b) { b.Page().GetItems()->Remove(ItemAt(b, 21)); }},
        {"an item brought to the end of the list",
         [](Board& b) {
             CItemList* items = b.Page().GetItems();
             items->Add(items->Remove(ItemAt(b, 6)));
         }},
        {"two items apart changed at once",
         [&](Board& b) {
             moved(3, 400, 400)(b);
             moved(33, -700, 200)(b);
         }},
        {"an item added over the others and laid out, then an earlier one moved",
         [](Board& b) {
             b.AddItem(CRect(2000, 3000, 9000, 4000), 3);
             b.Page().RelayoutItems();
             ItemAt(b, 5)->Offset(0, 300);
         }},
        {"an item moved a little up", [](Board& b) { ItemAt(b, 2)->Offset(0, -200); }},
        // The strip of text between the two items becomes too low to take a line: the first
        // region that changes is one the page no longer has.
        {"an item moved up against the one above it",
         [](Board& b) {
             CRect above;
             ItemAt(b, 0)->GetBoundRect(&above);
             b.AddItem(CRect(1500, above.bottom + 400, 8000, above.bottom + 1400), 3);
             b.Page().RelayoutItems();
             ItemAt(b, kItems)->Offset(0, -300);
         }},
    };
    for (int columns : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << columns << " column(s)");
            Board partial;
            Board fresh;
            crowded(partial, columns);
            crowded(fresh, columns);
            c.edit(partial);
            partial.Page().RelayoutItems();
            c.edit(fresh);
            fresh.Page().ClearRegions();
            fresh.Flow();
            ASSERT_EQ(Regions(partial), Regions(fresh));
            ASSERT_TRUE(SamePositions(partial, fresh));
        }
    }
}

// Items that each cut the piece the one before leaves make a deep tree of regions: a block at
// the foot of the page, then strips down the region above it, each in the region below the one
// before (the strips between are too low to keep). Moving the block changes every region of
// the chain; moving a strip near its end changes the deepest ones. The page comes out as a cut
// from scratch makes it.
TEST(WordPageSetLayout, RegionsCutAgainInALongChainOfItemsMatchACutFromScratch) {
    constexpr int kStrips = 260;
    const auto chain = [](Board& b) {
        b.Type(Words(400));
        b.AddItem(CRect(1500, 14000, 9000, 14500), 0);
        for (int i = 0; i < kStrips; ++i) {
            const int top = 1500 + i * 45;
            b.AddItem(CRect(3000 + i % 7 * 300, top, 8000 + i % 5 * 300, top + 30),
                      static_cast<BYTE>(i % 4));
        }
        b.Flow();
    };
    struct Case {
        const char* name;
        int index;
        CSize offset;
    };
    const std::vector<Case> cases = {{"the block moved down", 0, CSize(0, 20)},
                                     {"a strip near the end moved down", 250, CSize(0, 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board partial;
        Board fresh;
        chain(partial);
        chain(fresh);
        ItemAt(partial, c.index)->Offset(c.offset.cx, c.offset.cy);
        partial.Page().RelayoutItems();
        ItemAt(fresh, c.index)->Offset(c.offset.cx, c.offset.cy);
        fresh.Page().ClearRegions();
        fresh.Flow();
        ASSERT_EQ(Regions(partial), Regions(fresh));
        ASSERT_TRUE(SamePositions(partial, fresh));
    }
}

// After a change of items alone the text flows again only over the pages whose regions
// changed; after every step of a series of item edits the regions, the text's positions and
// the page count equal those of a page laid out from the start. The text is paragraphs of a
// few lines with a page break among them, so that flows start and stop in its middle.
TEST(WordPageSetLayout, TextAfterEachItemEditMatchesALayoutFromTheStart) {
    Board partial;
    Board fresh;
    for (Board* b : {&partial, &fresh}) {
        for (int i = 0; i < 90; ++i) {
            b->Type(Words(40 + i % 5 * 17));
            if (i == 30)
                b->PageBreak();
            else
                b->Type(u"\n");
        }
        b->Flow();
    }
    const int pitch = kH + 200;
    using Step = std::pair<std::string, std::function<void(Board&)>>;
    std::vector<Step> steps;
    for (int i = 0; i < 12; ++i) {
        const int x = 1500 + (i * 2711) % 7000;
        const int y = 1500 + (i * 7789) % (3 * pitch);
        steps.emplace_back("item " + std::to_string(i) + " added", [=](Board& b) {
            b.AddItem(CRect(x, y, x + 1800, y + 1400), static_cast<BYTE>(i % 4));
        });
    }
    const CRect page2 = partial.FlowArea(2);
    steps.insert(
        steps.end(),
        {
            {"an item across a page's end",
             [&](Board& b) { b.AddItem(CRect(3000, pitch - 900, 6000, pitch + 900), 3); }},
            {"an item moved on its page", [](Board& b) { ItemAt(b, 3)->Offset(700, 400); }},
            {"an item moved to another page", [&](Board& b) { ItemAt(b, 5)->Offset(-300, pitch); }},
            {"a wrap mode changed", [](Board& b) { ItemAt(b, 7)->SetWrap(3); }},
            {"an item over a whole page's flow area", [&](Board& b) { b.AddItem(page2, 1); }},
            // An item changes the regions of its page and of the pages beside it; here the first
            // of them begins with the paragraph after the page break, and a flow cannot start in
            // a region that changed.
            {"an item on the page below the one the page break starts",
             [](Board& b) {
                 int mark = 0;
                 while (b.At(mark)->GetKind() != kElemPageBreak)
                     ++mark;
                 const int page = b.Page().PageIndexFromY(0, b.At(mark + 1)->GetLineTop()) + 1;
                 const CRect area = b.FlowArea(page);
                 b.AddItem(CRect(area.left, area.top, area.left + 4000, area.top + 600), 1);
             }},
            {"that item removed",
             [](Board& b) {
                 CItemList* items = b.Page().GetItems();
                 items->Remove(items->GetAt(items->GetCount() - 1));
             }},
            {"an item removed from the middle",
             [](Board& b) { b.Page().GetItems()->Remove(ItemAt(b, 4)); }},
            {"an item brought to the end of the list",
             [](Board& b) {
                 CItemList* items = b.Page().GetItems();
                 items->Add(items->Remove(items->GetAt(1)));
             }},
            {"an item below the end of the text",
             [&](Board& b) { b.AddItem(CRect(2000, 40 * pitch, 5000, 40 * pitch + 2000), 1); }},
            {"an item far outside the pages",
             [](Board& b) { b.AddItem(CRect(-90000, -90000, -80000, -80000), 3); }},
            {"two columns", [](Board& b) { b.Doc().m_nColumnCount = 2; }},
            {"an item added in two columns",
             [](Board& b) { b.AddItem(CRect(5000, 2000, 7000, 3000), 1); }},
            {"the first item removed", [](Board& b) { b.Page().GetItems()->Remove(ItemAt(b, 0)); }},
            {"items over the first two pages' flow areas",
             [](Board& b) {
                 b.AddItem(b.FlowArea(0), 1);
                 b.AddItem(b.FlowArea(1), 1);
             }},
            {"the item over the first page moved, the text below both",
             [](Board& b) {
                 CItemList* items = b.Page().GetItems();
                 items->GetAt(items->GetCount() - 2)->Offset(0, 100);
             }},
        });
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(partial);
        partial.Page().RelayoutItems();
        step(fresh);
        fresh.Page().ClearRegions();
        fresh.Flow();
        ASSERT_EQ(Regions(partial), Regions(fresh));
        ASSERT_TRUE(SamePositions(partial, fresh));
        ASSERT_EQ(partial.Page().GetPageCount(), fresh.Page().GetPageCount());
    }
    EXPECT_GT(partial.Page().GetPageCount(), 4);
}

// A page break before a page whose flow area an item covers: the text after the break begins
// on the page after that one. An item put over that text's first line changes the page without
// text as well, so the flow starts from the text before it, not where the covered line stood
// (which no region holds any more: the flow stopped there with "content overflow" and left the
// text in place).
TEST(WordPageSetLayout, AnItemOverTheFirstLinePastAPageWithoutTextFlowsTheTextAsFromTheStart) {
    Board partial;
    Board fresh;
    for (Board* b : {&partial, &fresh}) {
        b->Type(Words(60));
        b->Type(u"\n");
        b->PageBreak();
        b->Type(Words(300));
        b->AddItem(b->FlowArea(1), 0);
        b->Flow();
    }
    const CRect after = partial.FlowArea(2);
    const int afterBreak = [&] {
        int mark = 0;
        while (partial.At(mark)->GetKind() != kElemPageBreak)
            ++mark;
        return mark + 1;
    }();
    ASSERT_EQ(partial.Page().PageIndexFromY(0, partial.At(afterBreak)->GetLineTop()), 2);
    for (Board* b : {&partial, &fresh})
        b->AddItem(CRect(after.left, after.top, after.right, after.top + 900), 0);
    partial.Page().RelayoutItems();
    fresh.Page().ClearRegions();
    fresh.Flow();
    EXPECT_GT(partial.At(afterBreak)->GetLineTop(), after.top + 900);
    EXPECT_TRUE(SamePositions(partial, fresh));
}

// Pages too short for a line of large letters: the flow uses up the regions and that line keeps
// the place an earlier layout gave it, on the first page, while the text before it lies further
// down, under items. The text is then out of page order; after a further item change the flow
// looked for the text over the changed pages by those places, found none and moved nothing,
// where a layout from the start moves the text below the new item (the two sides of a session,
// one laying out from the start and the other not, showed different pages).
TEST(WordPageSetLayout, TextNoRegionTookDoesNotStopTheFlowAfterAnItemChange) {
    Board partial;
    Board fresh;
    for (Board* b : {&partial, &fresh}) {
        b->Type(u"small\n");
        b->m_format.m_nSize = 1440;
        b->Type(u"LARGE");
        b->Flow();
        b->Doc().m_nPageHeight = 60;
        b->Flow();
        b->AddItem(b->FlowArea(0), 0);
        b->AddItem(b->FlowArea(1), 0);
        b->Flow();
    }
    const int large = partial.Count() - 2;
    ASSERT_EQ(partial.Page().PageIndexFromY(0, partial.At(0)->GetLineTop()), 2);
    ASSERT_EQ(partial.Page().PageIndexFromY(0, partial.At(large)->GetLineTop()), 0)
        << "the large letters found room";
    for (Board* b : {&partial, &fresh})
        b->AddItem(b->FlowArea(2), 0);
    partial.Page().RelayoutItems();
    fresh.Page().ClearRegions();
    fresh.Flow();
    EXPECT_EQ(partial.Page().PageIndexFromY(0, partial.At(0)->GetLineTop()), 3);
    EXPECT_TRUE(SamePositions(partial, fresh));
}

// Typing beside items: each keystroke lays out only the paragraphs around the caret and the
// text after them until a line is in place, and every time the text lies where a layout from
// the start puts it. Lines that move past the measured paragraphs break again beside items of
// other widths, with the widths of spaces that an earlier line end had left without width, so
// the flow measures every line it places; without that, 19 of these 200 keystrokes broke lines
// differently, and the two sides of a session, which take keys one by one or several at once,
// could show different lines.
TEST(WordPageSetLayout, TypingBesideItemsLaysTheTextOutAsFromTheStart) {
    Board b;
    for (int i = 0; i < 60; ++i) {
        b.Type(Words(30 + i % 7 * 13));
        b.Type(u"\n");
    }
    for (int i = 0; i < 10; ++i) {
        const int x = 1500 + (i * 2711) % 7000;
        const int y = 1500 + (i * 7789) % (3 * (kH + 200));
        b.AddItem(CRect(x, y, x + 2500, y + 2400), static_cast<BYTE>(1 + i % 3));
    }
    b.Flow();
    const CString name = b.Page().GetName();
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE(testing::Message() << "keystroke " << k);
        b.Page().SetCaret(CTextPosition(5 + (k * 37) % 300, name));
        b.Page().InsertText(k % 9 ? u"w" : u"\r", u"Arial", u"SimSun", CCharFormat());
        const auto typed = Positions(b);
        b.Page().ClearRegions();
        b.Flow();
        ASSERT_TRUE(Positions(b) == typed);
    }
}

// The whole laid-out state of the text: places, lines, widths a line placement leaves, break
// flags and the page count.
std::vector<std::vector<int>> LaidOutState(Board& b) {
    std::vector<std::vector<int>> all;
    for (int i = 0; i < b.Count(); ++i) {
        const CInlineElement* e = b.At(i);
        all.push_back({e->m_x, e->GetY(), e->m_nWidth, e->GetLineTop(), e->m_nLineHeight,
                       e->m_nSelWidth, e->m_bBreakBefore});
    }
    all.push_back({b.Page().GetPageCount()});
    return all;
}

// An Enter in the middle moves every paragraph after it a line down, and its Backspace a line
// up: the paragraphs past the laid-out range move as they stand where their region allows it,
// and are laid out again where it does not. Either way the text lies as a layout from the
// start places it.
TEST(WordPageSetLayout, TextMovedByAnEnterAndItsBackspaceLiesAsFromTheStart) {
    const auto paragraphs = [](Board& b, int count) {
        for (int i = 0; i < count; ++i)
            b.Type(Words(6 + i % 5 * 9) + u"\n");
    };
    // Right, centred and justified lines give their closing spaces no width.
    const auto aligned = [](Board& b) {
        for (int i = 0, n = 0; i < b.Count(); ++i) {
            if (IsBreakMark(b.At(i)->GetKind()))
                static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat().m_nAlign =
                    static_cast<BYTE>(1 + n++ % 4);
        }
    };
    struct Case {
        const char* name;
        std::function<void(Board&)> setup;
    };
    const std::vector<Case> cases = {
        {"paragraphs over pages, lines crossing page ends", [&](Board& b) { paragraphs(b, 160); }},
        {"right, centred and justified paragraphs",
         [&](Board& b) {
             paragraphs(b, 160);
             aligned(b);
         }},
        {"two columns",
         [&](Board& b) {
             b.Doc().m_nColumnCount = 2;
             paragraphs(b, 160);
         }},
        {"a page break after the caret",
         [&](Board& b) {
             paragraphs(b, 30);
             b.PageBreak();
             paragraphs(b, 80);
         }},
        {"text beside items after the caret",
         [&](Board& b) {
             paragraphs(b, 160);
             b.AddItem(CRect(4000, 9000, 7000, 11000), 3);
             b.AddItem(CRect(2000, kH + 3000, 5000, kH + 4500), 1);
             b.AddItem(CRect(6000, 2 * kH + 3000, 9000, 2 * kH + 4000), 0);
         }},
        {"a text box and a table after the caret",
         [&](Board& b) {
             paragraphs(b, 160);
             vzxtest::AddTextBox(b.Doc(), u"框里的字 text")->SetRect(3000, 9000, 7000, 10500);
             auto table = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
             vzxtest::BuildGrid(*table->GetModel(), "AB|CD");
             table->SetOrigin(CPoint(5000, kH + 2000));
             table->TakeModelSize();
             b.Page().GetItems()->Add(std::move(table));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        c.setup(b);
        b.Flow();
        const CString name = b.Page().GetName();
        // At the start of the fourth paragraph, then of the twentieth.
        for (int paragraph : {3, 19}) {
            int caret = 0;
            for (int found = 0; found < paragraph; ++caret)
                found += IsParagraphEnd(b.At(caret)->GetKind()) ? 1 : 0;
            for (bool enter : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "paragraph " << paragraph << (enter ? ", Enter" : ", Backspace"));
                if (enter) {
                    b.Page().SetCaret(CTextPosition(caret, name));
                    b.Page().InsertText(u"\r", u"Arial", u"SimSun", CCharFormat());
                } else {
                    b.Page().Backspace();
                }
                const auto edited = LaidOutState(b);
                b.Page().ClearRegions();
                b.Flow();
                ASSERT_TRUE(LaidOutState(b) == edited);
            }
        }
    }
}

// Paragraphs moved as they stand keep being moved together by later edits, until an edit
// reaches one of them. A run of edits (Enter, Backspace, letters typed and deleted inside the
// moved paragraphs, a size change, undo and redo) on one board leaves the text as the same
// edits on a second board give after a layout from the start there.
TEST(WordPageSetLayout, TextMovedByEditAfterEditLiesAsTheSameEditsLaidOutFromTheStart) {
    const auto setup = [](Board& b, int columns, bool aligned) {
        b.Doc().m_nColumnCount = columns;
        for (int i = 0; i < 120; ++i)
            b.Type(Words(4 + i * 7 % 31) + u"\n");
        for (int i = 0, n = 0; aligned && i < b.Count(); ++i) {
            if (IsBreakMark(b.At(i)->GetKind())) {
                CParaFormat& format = static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat();
                format.m_nAlign = static_cast<BYTE>(1 + n % 4);
                format.m_nLineSpacing = static_cast<BYTE>(n++ % 3);
            }
        }
        b.Flow();
    };
    const auto paragraphStart = [](Board& b, int paragraph) {
        int at = 0;
        for (int found = 0; found < paragraph && at < b.Count() - 1; ++at)
            found += IsParagraphEnd(b.At(at)->GetKind()) ? 1 : 0;
        return at;
    };
    const auto select = [](Board& b, int from, int to) {
        const CString name = b.Page().GetName();
        b.Page().SetSelection(CTextPosition(from, name), CTextPosition(to, name));
    };
    const auto type = [](Board& b, const char16_t* key) {
        b.Page().InsertText(key, u"Arial", u"SimSun", CCharFormat());
    };
    // Edit k at paragraph p.
    const auto edit = [&](Board& b, int k, int p) {
        const int start = paragraphStart(b, p);
        switch (k % 7) {
        case 0:
            select(b, start, start);
            type(b, u"\r");
            break;
        case 1:
            select(b, start, start);
            b.Page().Backspace();
            break;
        case 2:
            select(b, start + 2, start + 2);
            type(b, u"w");
            break;
        case 3:
            select(b, start + 1, start + 3);
            b.Page().Backspace();
            break;
        case 4: {
            select(b, start, start + 2);
            CCharFormatChange change;
            change.m_nKind = CCharFormatChange::kindSize;
            change.m_nSize = static_cast<WORD>(k % 2 ? 105 : 300);
            b.Page().ApplyCharFormat(change);
            break;
        }
        case 5:
            if (b.Page().CanUndo())
                b.Page().Undo();
            break;
        default:
            if (b.Page().CanRedo())
                b.Page().Redo();
            break;
        }
    };
    for (const auto& [columns, aligned] : {std::pair{1, false}, {2, false}, {1, true}}) {
        SCOPED_TRACE(testing::Message() << columns << " columns" << (aligned ? ", aligned" : ""));
        Board edited;
        Board fromStart;
        setup(edited, columns, aligned);
        setup(fromStart, columns, aligned);
        for (int k = 0; k < 90; ++k) {
            // Mostly Enters and Backspaces near the top, the other edits further down.
            const int kind = k % 3 ? k % 2 : 2 + (k / 3) % 5;
            const int paragraph = kind < 2 ? 2 + k * 5 % 9 : 6 + k * 13 % 100;
            SCOPED_TRACE(testing::Message()
                         << "edit " << k << " of kind " << kind << " at paragraph " << paragraph);
            edit(edited, kind, paragraph);
            edit(fromStart, kind, paragraph);
            fromStart.Page().ClearRegions();
            fromStart.Flow();
            const MeasuredState state = StateOf(edited);
            const MeasuredState expected = StateOf(fromStart);
            ASSERT_TRUE(state == expected) << FirstDifference(state, expected);
        }
    }
}

// Without line gaps a paragraph that starts the region below an item lies on the bottom edge of
// the region beside the item, since the regions meet there. A layout that starts at that
// paragraph (typing two paragraphs below it) starts in the region below, as a layout from the
// start places it, not in the region beside the item, which has no room left and would send
// the paragraph up into the region on the item's other side.
TEST(WordPageSetLayout, ALayoutStartingAtTheTopOfTheRegionBelowAnItemStartsThere) {
    Board b;
    for (int i = 0; i < 40; ++i)
        b.Type(u"word word\n");
    for (int i = 0; i < b.Count(); ++i) {
        if (IsBreakMark(b.At(i)->GetKind())) {
            auto* mark = static_cast<CParagraphMark*>(b.At(i));
            mark->ChangeParaFormat().m_nAlign = CParaFormat::alignLeft;
            mark->ChangeParaFormat().m_nLineSpacing = 0;
        }
    }
    CBoardItem* item = b.AddItem(CRect(4000, 2000, 6000, 3000), 3);
    b.Flow();
    CRect bound;
    item->GetBoundRect(&bound);
    int first = 1;
    while (first < b.Count() && !(IsParagraphEnd(b.At(first - 1)->GetKind()) &&
                                  b.At(first)->GetLineTop() == bound.bottom))
        ++first;
    ASSERT_LT(first, b.Count()) << "no paragraph starts the region below the item";
    int caret = first;
    for (int paragraphs = 0; paragraphs < 2; ++caret)
        paragraphs += IsParagraphEnd(b.At(caret)->GetKind()) ? 1 : 0;
    ASSERT_EQ(b.Page().GetLayoutStart(CTextPosition(caret, b.Page().GetName())), first);
    b.Page().SetCaret(CTextPosition(caret, b.Page().GetName()));
    b.Page().InsertText(u"w", u"Arial", u"SimSun", CCharFormat());
    const auto typed = Positions(b);
    b.Page().ClearRegions();
    b.Flow();
    EXPECT_TRUE(Positions(b) == typed);
}

} // namespace

// Texts where a typed key changes the measures of elements beside it: break marks that take
// over a format, CJK marks that halve beside each other, spaces at a paragraph's start, a
// paragraph below an item, lines ending in spaces of every alignment.
struct TypingCase {
    const char* name;
    std::function<void(Board&)> setup;
};

std::vector<TypingCase> TypingCases() {
    CCharFormat large;
    large.m_nSize = 480;
    large.m_bBold = 1;
    const auto aligned = [](Board& b, BYTE align) {
        for (int i = 0; i < b.Count(); ++i) {
            if (IsBreakMark(b.At(i)->GetKind()))
                static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat().m_nAlign = align;
        }
    };
    return {
        {"break marks after text of another format",
         [=](Board& b) {
             b.Type(u"plain ");
             b.m_format = large;
             b.Type(u"BIG");
             b.m_format = CCharFormat();
             b.Type(u"\n\n\nnext\n\n");
         }},
        {"CJK opening and closing pairs",
         [](Board& b) { b.Type(u"字「「字」」字（《a》）\n「」\n"); }},
        {"spaces at a paragraph's start", [](Board& b) { b.Type(u"   word  \n  \n x\n"); }},
        // Its words move up beside the item once a mark parts them from the large one.
        {"a paragraph that starts below an item it did not fit beside",
         [=](Board& b) {
             b.Type(u"first\nsmall words ");
             b.m_format.m_nSize = 720;
             b.Type(u"BIG");
             b.m_format = CCharFormat();
             b.Type(u" end\nlast line\n");
             b.AddItem(CRect(kMargin, kMargin + 300, 4000, kMargin + 900), 2);
         }},
        {"right-aligned lines ending in spaces",
         [=](Board& b) {
             b.Type(Words(45) + u"\n");
             aligned(b, CParaFormat::alignRight);
         }},
        {"centred lines ending in spaces",
         [=](Board& b) {
             b.Type(Words(45) + u"\n");
             aligned(b, CParaFormat::alignCenter);
         }},
        {"justified lines, spaces starting a line",
         [=](Board& b) {
             b.Type(Words(30) + u"   " + Words(20) + u"\n");
             aligned(b, CParaFormat::alignJustify);
         }},
    };
}

// Every place of a short text; in a long one, two places either side of each line start.
std::vector<int> TypingPlaces(Board& b) {
    std::vector<int> places;
    for (int i = 0; i < b.Count(); ++i) {
        const bool lineStart = i > 0 && b.At(i)->GetLineTop() != b.At(i - 1)->GetLineTop();
        if (b.Count() > 40 && !lineStart)
            continue;
        const int reach = lineStart ? 2 : 0;
        for (int p = std::max(i - reach, places.empty() ? 0 : places.back() + 1);
             p <= std::min(i + reach, b.Count() - 1); ++p)
            places.push_back(p);
    }
    return places;
}

// A typed key measures again only the elements whose measures it can change (the new ones, the
// one before them, the one after and the spaces and marks that follow) and flows the text from
// its paragraph on; a layout of the paragraphs around the caret measures and places them all.
// Keys of every kind are typed into and beside every measure that depends on a neighbour, one
// after another, and after each the text equals that of the same keys laid out so.
TEST(WordPageSetLayout, TypedKeysLayOutAsTheirParagraphsMeasuredWhole) {
    CCharFormat large;
    large.m_nSize = 480;
    large.m_bBold = 1;
    const std::vector<std::pair<const char16_t*, CCharFormat>> keys = {
        {u"w", CCharFormat()},  {u"W", large},          {u" ", CCharFormat()},
        {u"「", CCharFormat()}, {u"」", CCharFormat()}, {u"\r", CCharFormat()},
        {u"字", large}};
    int kinds[2] = {0, 0};
    for (const TypingCase& c : TypingCases()) {
        SCOPED_TRACE(c.name);
        Board typed;
        Board whole;
        for (Board* b : {&typed, &whole}) {
            c.setup(*b);
            b->Flow();
        }
        for (int i = 0; i < typed.Count(); ++i) {
            kinds[0] += typed.At(i)->GetKind() == kElemCjkOpening;
            kinds[1] += typed.At(i)->GetKind() == kElemCjkClosing;
        }
        const std::vector<int> places = TypingPlaces(typed);
        // The places move on by the keys typed before them.
        int typedBefore = 0;
        for (int place : places) {
            for (const auto& [key, format] : keys) {
                SCOPED_TRACE(testing::Message() << "place " << place << ", key U+" << std::hex
                                                << static_cast<int>(key[0]));
                const CTextPosition at(place + typedBefore, typed.Page().GetName());
                typed.Page().SetCaret(at);
                typed.Page().InsertText(key, u"Arial", u"SimSun", format);
                whole.Page().SetCaret(at);
                whole.Page().CTextBlock::InsertText(key, format, u"SimSun", u"Arial", TRUE);
                const MeasuredState a = StateOf(typed);
                const MeasuredState b = StateOf(whole);
                ASSERT_TRUE(a == b) << FirstDifference(a, b);
            }
            typedBefore += static_cast<int>(keys.size());
        }
    }
    EXPECT_GT(kinds[0], 2);
    EXPECT_GT(kinds[1], 2);
}

// Paragraphs of many lines where the flow of a typed key, its undo and its redo may end at a
// line past the elements measured again that starts where it did: lines that close or open
// with spaces given no width, words cut at a line's width before and after the edit, break
// classes that carry over spaces, a first word that a key before it sends to the next line,
// lines that run on beside an item and onto the next page.
std::vector<TypingCase> StoppedFlowCases() {
    const auto aligned = [](Board& b, BYTE align) {
        for (int i = 0; i < b.Count(); ++i) {
            if (IsBreakMark(b.At(i)->GetKind()))
                static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat().m_nAlign = align;
        }
    };
    const std::u16string cut(260, u'x');
    return {
        {"centred lines ending in spaces",
         [=](Board& b) {
             b.Type(Words(90) + u"\n" + Words(12) + u"\n");
             aligned(b, CParaFormat::alignCenter);
         }},
        {"right-aligned lines ending in spaces",
         [=](Board& b) {
             b.Type(Words(90) + u"\n" + Words(12) + u"\n");
             aligned(b, CParaFormat::alignRight);
         }},
        {"justified lines, runs of spaces starting lines",
         [=](Board& b) {
             for (int i = 0; i < 6; ++i)
                 b.Type(Words(9 + i) + u"     ");
             b.Type(u"\n" + Words(10) + u"\n");
             aligned(b, CParaFormat::alignJustify);
         }},
        {"left lines starting with spaces",
         [=](Board& b) {
             for (int i = 0; i < 6; ++i)
                 b.Type(Words(9 + i) + u"      ");
             b.Type(u"\nlast\n");
         }},
        {"words cut at the line's width before and after the edit",
         [=](Board& b) { b.Type(cut + u" " + Words(40) + u" " + cut + u" " + Words(10) + u"\n"); }},
        {"break classes carried over spaces by brackets and full stops",
         [=](Board& b) {
             for (int i = 0; i < 30; ++i)
                 b.Type(i % 3 ? u"(  word 1.2.  3 " : u"word)   . 5 ");
             b.Type(u"\n");
         }},
        // A letter typed before the number sends it to the second line, and its undo brings it
        // back up to the first.
        {"a paragraph whose first number just fits its first line",
         [=](Board& b) {
             // The shortest number that a letter before it sends down.
             size_t length = 1;
             for (; length < 400; ++length) {
                 Board trial;
                 trial.Type(u"w" + std::u16string(length, u'1') + u" end\n");
                 trial.Flow();
                 if (trial.At(1)->GetLineTop() != trial.At(0)->GetLineTop())
                     break;
             }
             b.Type(Words(10) + u"\n");
             const int number = b.Count() - 1;
             b.Type(std::u16string(length, u'1') + u" " + Words(20) + u"\n");
             b.Flow();
             ASSERT_EQ(b.At(number)->GetLineTop(),
                       b.At(number + static_cast<int>(length) - 1)->GetLineTop())
                 << "the number does not fit its first line alone";
         }},
        // Large letters fill most of the first page.
        {"a paragraph running on beside an item and onto the next page",
         [=](Board& b) {
             b.m_format.m_nSize = 1600;
             b.Type(Words(12) + u"\n");
             b.m_format = CCharFormat();
             const int start = b.Count() - 1;
             b.Type(Words(150) + u"\nafter\n");
             b.Flow();
             const int top = b.At(start)->GetLineTop();
             b.AddItem(CRect(kMargin, top + 700, 4000, top + 1600), 2);
         }},
    };
}

// A typed key, its undo and its redo lay its paragraph out from the edited line on and end the
// flow at the first line past the elements they measured again that starts where it did, at
// the same top and in the same region: the lines after it, and the text after the paragraph,
// lie as a layout from the start lays them out, with the widths that placing them took from
// their spaces and the break opportunities of their cut words. An undo that takes out what a
// key put at a paragraph's start flows from that paragraph when the element after lay on its
// first line. Every case ends a flow inside a paragraph at least once.
TEST(WordPageSetLayout, AnEditsFlowEndingAtALineInPlaceLaysOutAsFromTheStart) {
    CCharFormat large;
    large.m_nSize = 480;
    const std::vector<std::pair<const char16_t*, CCharFormat>> keys = {
        {u"w", CCharFormat()}, {u"W", large}, {u" ", CCharFormat()}};
    for (const TypingCase& c : StoppedFlowCases()) {
        SCOPED_TRACE(c.name);
        Board b;
        c.setup(b);
        b.Flow();
        b.Page().GetPageAttributes()->SetActiveText(&b.Page());
        const CString name = b.Page().GetName();
        const auto check = [&b](const char* step) {
            SCOPED_TRACE(step);
            const MeasuredState edited = StateOf(b);
            b.Page().ClearRegions();
            b.Flow();
            const MeasuredState whole = StateOf(b);
            ASSERT_TRUE(edited == whole) << FirstDifference(edited, whole);
        };
        int stopped = 0;
        for (int place : TypingPlaces(b)) {
            int mark = place;
            while (!IsBreakMark(b.At(mark)->GetKind()))
                ++mark;
            for (const auto& [key, format] : keys) {
                SCOPED_TRACE(testing::Message() << "place " << place << ", key U+" << std::hex
                                                << static_cast<int>(key[0]));
                b.Page().SetSelection(CTextPosition(place, name), CTextPosition(place, name));
                b.Page().WatchLines();
                b.Page().InsertText(key, u"Arial", u"SimSun", format);
                stopped += b.Page().TouchedEnd() <= mark ? 1 : 0;
                ASSERT_NO_FATAL_FAILURE(check("typed"));
                for (const bool undo : {true, false, true}) {
                    b.Page().WatchLines();
                    undo ? b.Page().Undo() : b.Page().Redo();
                    stopped += b.Page().TouchedEnd() <= mark ? 1 : 0;
                    ASSERT_NO_FATAL_FAILURE(check(undo ? "undone" : "redone"));
                }
            }
        }
        EXPECT_GT(stopped, 0) << "no flow ended inside a paragraph";
    }
}

// A break mark takes the format of the last other element before it, so an edit of that
// element reaches the marks of every empty paragraph after it, however far past the
// paragraphs around the caret they reach. After each edit, undo and redo the text equals a
// layout from the start: measures, places and the formats the marks hold.
TEST(WordPageSetLayout, EmptyParagraphsAfterAnEditTakeItsFormatAsFromTheStart) {
    CCharFormat large;
    large.m_nSize = 480;
    large.m_bBold = 1;
    // The large word is elements 6 to 8, after "plain "; the letter typed after it goes in at 9.
    constexpr int kWordStart = 6;
    constexpr int kWordEnd = 9;
    const auto select = [](Board& b, int from, int to) {
        const CString name = b.Page().GetName();
        b.Page().SetSelection(CTextPosition(from, name), CTextPosition(to, name));
    };
    const auto type = [](Board& b, const char16_t* key) {
        b.Page().InsertText(key, u"Arial", u"SimSun", CCharFormat());
    };
    struct Edit {
        const char* name;
        std::function<void(Board&)> run;
    };
    const std::vector<Edit> edits = {
        {"a plain letter typed after the large word",
         [&](Board& b) {
             select(b, kWordEnd, kWordEnd);
             type(b, u"x");
         }},
        {"its undo", [](Board& b) { b.Page().Undo(); }},
        {"its redo", [](Board& b) { b.Page().Redo(); }},
        {"a Backspace of the plain letter",
         [&](Board& b) {
             select(b, kWordEnd + 1, kWordEnd + 1);
             b.Page().Backspace();
         }},
        {"its undo", [](Board& b) { b.Page().Undo(); }},
        {"a smaller size over the large word",
         [&](Board& b) {
             select(b, kWordStart, kWordEnd + 1);
             CCharFormatChange change;
             change.m_nKind = CCharFormatChange::kindSize;
             change.m_nSize = 105;
             b.Page().ApplyCharFormat(change);
         }},
        {"its undo", [](Board& b) { b.Page().Undo(); }},
        {"its redo", [](Board& b) { b.Page().Redo(); }},
        {"an Enter over the large word and the plain letter",
         [&](Board& b) {
             select(b, kWordStart, kWordEnd + 1);
             type(b, u"\r");
         }},
        {"its undo", [](Board& b) { b.Page().Undo(); }},
        {"its redo", [](Board& b) { b.Page().Redo(); }},
    };
    for (const bool atTheEnd : {false, true}) {
        for (int empty = 1; empty <= 4; ++empty) {
            SCOPED_TRACE(testing::Message() << empty << " empty paragraphs"
                                            << (atTheEnd ? " at the end of the text" : ""));
            Board b;
            b.Type(u"plain ");
            b.m_format = large;
            b.Type(u"BIG");
            b.m_format = CCharFormat();
            b.Type(std::u16string(static_cast<size_t>(empty) + 1, u'\n') +
                   (atTheEnd ? u"" : u"next\n"));
            b.Flow();
            for (const Edit& edit : edits) {
                SCOPED_TRACE(edit.name);
                edit.run(b);
                const MeasuredState edited = StateOf(b);
                b.Page().ClearRegions();
                b.Flow();
                const MeasuredState whole = StateOf(b);
                ASSERT_TRUE(edited == whole) << FirstDifference(edited, whole);
            }
        }
    }
}

// A key's edit area keeps the looks of its own paragraph only and takes the elements after it
// as they were when the layout touched none of them: it must still hold every row where the
// looks of the paragraphs around the caret, compared whole, changed. Among the keys one that
// differs from the text before it by its colour only, which the marks of empty paragraphs after
// it take over without moving.
TEST(WordPageSetLayout, TypedKeysAreaHoldsEveryLookTheKeyChanged) {
    CCharFormat large;
    large.m_nSize = 480;
    large.m_bBold = 1;
    CCharFormat red = large;
    red.m_crColor = 0x0000FF;
    const std::vector<std::pair<const char16_t*, CCharFormat>> keys = {{u"w", CCharFormat()},
                                                                       {u"W", red},
                                                                       {u" ", CCharFormat()},
                                                                       {u"\r", CCharFormat()},
                                                                       {u"字", large}};
    int same = 0;
    int wider = 0;
    for (const TypingCase& c : TypingCases()) {
        SCOPED_TRACE(c.name);
        Board b;
        c.setup(b);
        b.Flow();
        b.Page().GetPageAttributes()->SetActiveText(&b.Page());
        int typedBefore = 0;
        for (int place : TypingPlaces(b)) {
            for (const auto& [key, format] : keys) {
                SCOPED_TRACE(testing::Message() << "place " << place << ", key U+" << std::hex
                                                << static_cast<int>(key[0]));
                b.Page().SetCaret(CTextPosition(place + typedBefore, b.Page().GetName()));
                const CTextEditArea kept(&b.Page(), &b.Page(), true);
                const CTextEditArea whole(&b.Page(), &b.Page());
                b.Page().InsertText(key, u"Arial", u"SimSun", format);
                const std::optional<CRect> area = kept.Changed();
                const std::optional<CRect> all = whole.Changed();
                ASSERT_TRUE(all || !area);
                if (area && all) {
                    (*area == *all ? same : wider) += 1;
                    CRect both;
                    both.UnionRect(*area, *all);
                    EXPECT_EQ(both, *area)
                        << "the whole looks' rows " << all->top << ".." << all->bottom
                        << " against " << area->top << ".." << area->bottom;
                }
            }
            typedBefore += static_cast<int>(keys.size());
        }
    }
    // Both kinds of keys are met: those that change their own paragraph only, whose area is
    // that of the whole looks, and those whose layout touched the paragraph after.
    EXPECT_GT(same, 0);
    EXPECT_GT(wider, 0);
}

// What a key's edit area takes as unchanged before the key: every writer of an element's looks
// names the first element it may have changed, and placing a line names only the first one it
// gave another place or line.
TEST(WordPageSetLayout, TheFirstLookChangedIsTheFirstElementAnEditWrote) {
    const auto key = [](Board& b) {
        b.Page().InsertText(u"w", u"Arial", u"SimSun", CCharFormat());
    };
    struct Case {
        const char* name;
        // Changes the page after WatchLines; returns the first element it may have changed.
        std::function<int(Board&)> change;
    };
    const std::vector<Case> cases = {
        {"measured again",
         [](Board& b) {
             b.Page().MeasureElements(5, 9);
             return 5;
         }},
        {"a collapsed space given its width back",
         [](Board& b) {
             b.At(7)->m_nWidth = 0;
             b.Page().WatchLines();
             b.Page().MeasureCollapsedSpaces(0, b.Count());
             return 7;
         }},
        {"an element put in",
         [](Board& b) {
             b.Page().InsertAt(
                 3, std::make_unique<CParagraphMark>(&b.Doc(), &b.Page(), kElemParagraph));
             return 3;
         }},
        // The line is placed again from its start; the elements before the key keep their
        // places, but for the one before it, measured again with it.
        {"a key at a left-aligned line's end",
         [key](Board& b) {
             const int caret = b.Page().GetCaret().m_nIndex;
             key(b);
             return caret - 1;
         }},
        {"a key at a centred line's end",
         [key](Board& b) {
             for (int i = 0; i < b.Count(); ++i) {
                 if (IsBreakMark(b.At(i)->GetKind()))
                     static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat().m_nAlign =
                         CParaFormat::alignCenter;
             }
             b.Flow();
             key(b);
             return 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.Type(u"one two three\nfour five");
        b.Flow();
        const CTextPosition end(13, b.Page().GetName());
        b.Page().SetSelection(end, end);
        b.Page().WatchLines();
        const int first = c.change(b);
        EXPECT_EQ(b.Page().FirstLookChanged(), first);
    }
}

// Marks without a paragraph format of their own (alignment 0, as loaded or imported pages
// hold them) take the format of the first formatted mark after them when a layout meets them.
// A paste that brings formatted marks after such marks gives them a format to take, however
// far before the pasted text they stand: the paste's layout, its undo's and its redo's leave
// the text as a layout from the start does, formats and lines.
TEST(WordPageSetLayout, MarksWithoutAFormatBeforeAPasteTakeItsFormatAsFromTheStart) {
    std::vector<BYTE> copied;
    {
        Board source;
        source.Type(u"pasted words\nand more pasted words\n");
        for (int i = 0; i < source.Count(); ++i) {
            if (IsBreakMark(source.At(i)->GetKind())) {
                CParaFormat format;
                format.m_nAlign = CParaFormat::alignCenter;
                static_cast<CParagraphMark*>(source.At(i))->SetParaFormat(format);
            }
        }
        const CString name = source.Page().GetName();
        source.Page().SetSelection(CTextPosition(0, name), CTextPosition(source.Count() - 1, name));
        copied = source.Page().CopySelection();
    }
    struct Case {
        const char* name;
        int paragraph; // the caret at the start of this paragraph; -1 at the end of the text
    };
    const Case cases[] = {{"at the end of the text", -1},
                          {"at the start of the last paragraph", 7},
                          {"in the middle", 4},
                          {"at the start", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        for (int i = 0; i < 8; ++i)
            b.Type(Words(20) + u"\n");
        b.Type(Words(20));
        int caret = b.Count() - 1;
        for (int i = 0, paragraph = 0; i < b.Count(); ++i) {
            if (paragraph == c.paragraph && (i == 0 || IsBreakMark(b.At(i - 1)->GetKind())))
                caret = i;
            if (IsBreakMark(b.At(i)->GetKind())) {
                static_cast<CParagraphMark*>(b.At(i))->SetParaFormat(CParaFormat());
                ++paragraph;
            }
        }
        b.Flow();
        b.Page().SetCaret(CTextPosition(caret, b.Page().GetName()));
        ASSERT_TRUE(b.Page().PasteTextNativeData(copied.data(), static_cast<int>(copied.size())));
        const auto expectAsFromTheStart = [&b] {
            const MeasuredState edited = StateOf(b);
            b.Page().ClearRegions();
            b.Flow();
            const MeasuredState whole = StateOf(b);
            EXPECT_TRUE(edited == whole) << FirstDifference(edited, whole);
        };
        expectAsFromTheStart();
        b.Page().Undo();
        expectAsFromTheStart();
        b.Page().Redo();
        expectAsFromTheStart();
    }
}
