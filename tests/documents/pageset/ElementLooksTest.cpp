// The part of a page an edit names: what an element paints lies inside the area named for it.
#include "../BoardFixture.h"
#include "TestCanvas.h"

#include "documents/pageset/ElementLooks.h"
#include "objects/gdi/Units.h"
#include "richtext/elements/DateField.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

using vzxtest::Board;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 1000;

QImage DrawnWithMarks(Board& b, double zoom, int mode) {
    vzxtest::Canvas canvas(kWidth, kHeight);
    b.Page().DrawPages(&canvas.dc, zoom, 0, 0, mode,
                       CRect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2), FALSE);
    return canvas.bitmap.Image().copy();
}

} // namespace

// A break mark whose look alone changes (a new colour) names an area holding every pixel of
// its picture (the pixels a drawing with marks shows and one without does not), after lines of
// letters, of a Chinese character and of nothing, in small and large sizes, at several zooms.
TEST(ElementLooks, ABreakMarkNamesAnAreaHoldingItsPicture) {
    for (const double zoom : {1.0, 0.5, 1.5, 2.0}) {
        for (const WORD size : {80, 240, 960}) {
            for (const char16_t* text : {u"ab\n字\n", u"\nwj"}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", size " << size << ", "
                                                << std::u16string(text).size() << " characters");
                Board b;
                b.m_format.m_nSize = size;
                b.Type(text);
                b.Flow();
                const QImage with = DrawnWithMarks(b, zoom, 1);
                const QImage without = DrawnWithMarks(b, zoom, 0);
                vzxtest::Canvas canvas;
                const int pixel = static_cast<int>(std::ceil(15 / zoom));
                for (int i = 0; i < b.Count(); ++i) {
                    if (!IsBreakMark(b.At(i)->GetKind()))
                        continue;
                    const CElementLooks looks(&b.Page(), i, i);
                    b.At(i)->ChangeFormat().m_crColor = RGB(200, 0, 0);
                    const std::optional<CRect> area = looks.ChangedIn(&b.Page(), i, i, pixel);
                    ASSERT_TRUE(area);
                    const int left = TwipsToPixels(&canvas.dc, zoom, area->left);
                    const int top = TwipsToPixels(&canvas.dc, zoom, area->top);
                    const int bottom = TwipsToPixels(&canvas.dc, zoom, area->bottom);
                    int shown = 0;
                    for (int y = 0; y < kHeight; ++y) {
                        for (int x = 0; x < kWidth; ++x) {
                            if (with.pixel(x, y) == without.pixel(x, y))
                                continue;
                            // Each mark stands on a line of its own, below the one before.
                            if (y < top || y > bottom)
                                continue;
                            ++shown;
                            EXPECT_GE(x, left) << "mark " << i << " at row " << y;
                        }
                    }
                    EXPECT_GT(shown, 0) << "mark " << i << " drew nothing in its rows";
                }
            }
        }
    }
}

// An element that is neither a character nor a mark (a date field) anywhere in the stretch that
// differs leaves the comparison nothing to name, wherever it stands: its own painting follows
// from more than its look. A character in its place is named, so the stretch alone does not.
TEST(ElementLooks, AnElementOfAnotherKindInTheDifferingStretchNamesNothing) {
    for (const int at : {0, 2, 4, 6}) {
        for (const bool field : {true, false}) {
            SCOPED_TRACE(testing::Message() << "at " << at << (field ? ", a field" : ", a letter"));
            Board b;
            b.Type(u"ab字cd e\n");
            b.Flow();
            const int last = b.Count() - 1;
            const CElementLooks looks(&b.Page(), 0, last);
            ASSERT_TRUE(looks.Rows());
            if (field) {
                b.Page().InsertAt(at, std::make_unique<CDateField>(&b.Doc(), &b.Page()));
            } else {
                CTextPosition caret = b.Page().GetCaret();
                caret.m_nIndex = at;
                b.Page().SetCaret(caret);
                b.Type(u"x");
            }
            b.Flow();
            ASSERT_EQ(b.Count(), last + 2);
            const std::optional<CRect> area = looks.ChangedIn(&b.Page(), 0, last + 1, 15);
            EXPECT_EQ(area.has_value(), !field);
        }
    }
}

namespace {

// A character put in or taken out at a place of one paragraph, in a format.
struct MoveCase {
    const char16_t* text;
    int at;
    // Empty: the element at `at` is taken out.
    const char16_t* inserted;
    WORD size;
    BYTE italic;
    BYTE underline;
};

// The area the looks of the whole text name after the edit. With recolour, the elements that
// the edit moved (from the edit's place up to the unchanged end of the text) also take another
// colour, which changes how they paint but not where: the comparison then works their reaches
// out one by one, before and after, instead of moving the kept ones along.
std::optional<CRect> AreaAfterMove(const MoveCase& c, bool recolour) {
    Board b;
    b.m_format.m_nSize = c.size;
    b.m_format.m_bItalic = c.italic;
    b.m_format.m_nUnderline = c.underline;
    b.Type(c.text);
    b.Flow();
    const CElementLooks looks(&b.Page(), 0, b.Count() - 1);
    std::map<const CInlineElement*, std::array<int, 5>> boxes;
    const auto box = [](const CInlineElement* e) {
        return std::array<int, 5>{e->m_x, e->GetY(), e->GetLineTop(), e->m_nWidth, e->m_nHeight};
    };
    for (int i = 0; i < b.Count(); ++i)
        boxes[b.At(i)] = box(b.At(i));
    const std::u16string inserted(c.inserted);
    if (inserted.empty()) {
        b.Page().ReplaceRange(c.at, 1, {});
    } else {
        CTextPosition caret = b.Page().GetCaret();
        caret.m_nIndex = c.at;
        b.Page().SetCaret(caret);
        b.Type(inserted);
    }
    b.Flow();
    int end = b.Count();
    while (end > c.at && boxes.count(b.At(end - 1)) != 0 &&
           boxes[b.At(end - 1)] == box(b.At(end - 1)))
        --end;
    for (int i = c.at; recolour && i < end; ++i)
        b.At(i)->ChangeFormat().m_crColor = RGB(200, 0, 0);
    return looks.ChangedIn(&b.Page(), 0, b.Count() - 1, 15);
}

} // namespace

// Characters put in or taken out move the rest of their line along it; the area named then is
// the one named when every moved element also differs otherwise, element by element: before
// symbols (which may paint a box's height left of their box), italic letters reaching left,
// underlines, Chinese marks, lines that break again and a mark alone moving.
TEST(ElementLooks, ElementsMovedAlongTheirLineNameWhatTheyNameOneByOne) {
    const std::u16string longText =
        u"Some words of a paragraph long enough to take several lines, a+b+c, and more words "
        u"after them that move to the next line when a wide word comes in before them.\n";
    // Wide enough to take the paragraph onto one more line.
    const std::u16string wide = u"W" + std::u16string(120, u'w') + u" ";
    const MoveCase cases[] = {
        {u"a+b+c 字\n", 0, u"", 210, 0, 0},
        {u"a+b+c 字\n", 0, u"W", 210, 0, 0},
        {u"x+y+z\n", 1, u"", 960, 0, 0},
        {u"字「字」fj +\n", 0, u"", 480, 1, 0},
        {u"ab fj cd+\n", 2, u"", 240, 1, 1},
        {u"ab cd+\n", 3, u"字", 210, 0, 2},
        {u"abc\n", 2, u"", 210, 0, 0},
        // The letter taken out is as wide as the one that moves into its place.
        {u"bd\n", 0, u"", 210, 0, 0},
        {longText.c_str(), 0, wide.c_str(), 210, 0, 0},
        {longText.c_str(), 5, u"", 210, 1, 1},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << std::u16string(c.text).size()
                                        << " characters, at " << c.at << ", size " << c.size);
        const std::optional<CRect> moved = AreaAfterMove(c, false);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved, AreaAfterMove(c, true));
    }
}
