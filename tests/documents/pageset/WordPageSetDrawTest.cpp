// Drawing a board page: what a window onto the page shows is what drawing the whole page shows
// there, wherever the text's lines stand (columns, the sides of items).
#include "../BoardFixture.h"
#include "TestCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

using vzxtest::Board;

namespace {

constexpr int kWindowWidth = 700;
constexpr int kWindowHeight = 300;

// The pixels of a window at (x, y) twips on the page, height pixels high, the page set asked to
// draw only what shows in visible.
QImage Drawn(Board& b, int x, int y, const CRect& visible, int height = kWindowHeight) {
    vzxtest::Canvas canvas(kWindowWidth, height);
    b.Page().DrawPages(&canvas.dc, 1.0, -x / 15, -y / 15, 1, visible, TRUE);
    return canvas.bitmap.Image().copy();
}

void ExpectWindowDrawsWhatThePageDraws(Board& b, int x, int y) {
    const CRect window(x, y, x + kWindowWidth * 15, y + kWindowHeight * 15);
    const QImage shown = Drawn(b, x, y, window);
    EXPECT_EQ(shown, Drawn(b, x, y, CRect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2)));
    int ink = 0;
    for (int row = 0; row < shown.height(); ++row)
        for (int column = kWindowWidth / 2; column < kWindowWidth; ++column)
            ink += shown.pixel(column, row) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 0) << "nothing drawn in the window's right half";
}

// The first row at which two pictures of one size differ, -1 when none does.
int FirstRowDiffering(const QImage& a, const QImage& b) {
    for (int row = 0; row < a.height(); ++row)
        for (int column = 0; column < a.width(); ++column)
            if (a.pixel(column, row) != b.pixel(column, row))
                return row;
    return -1;
}

std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"a line of words, number " + std::u16string(1, u'a' + i % 26) + u"\n";
    return text;
}

} // namespace

// In two columns the second starts at the top of the page while the first runs on below the
// window: the window still shows the second.
TEST(WordPageSetDraw, AWindowShowsTheSecondColumnBesideAFirstThatRunsPastIt) {
    Board b;
    b.Doc().m_nColumnCount = 2;
    b.Type(Lines(120));
    b.Flow();
    ExpectWindowDrawsWhatThePageDraws(b, 0, 0);
    ExpectWindowDrawsWhatThePageDraws(b, 0, 6000);
}

// Beside an item with text on both sides, the text on its right comes after the text on its
// left, which runs on below the window.
TEST(WordPageSetDraw, AWindowShowsTheTextRightOfAnItemWhileTheLeftRunsPastIt) {
    Board b;
    b.AddItem(CRect(4500, 1500, 6500, 12000), 3);
    b.Type(Lines(80));
    b.Flow();
    ExpectWindowDrawsWhatThePageDraws(b, 0, 0);
    ExpectWindowDrawsWhatThePageDraws(b, 0, 3000);
}

// Windows swept down a pixel at a time over lines that paint above what the walk passes over
// show in every place what drawing the whole page shows there, their last rows as well: a
// paragraph mark's picture, taller than a line of 4 points, reaching up out of the lines below
// the window; letters of a large size on both sides of small ones whose tops lie below the
// window, which end the run of letters before them though they are not drawn.
TEST(WordPageSetDraw, AWindowSweptOverLinesShowsWhatReachesUpIntoItsLastRows) {
    struct Piece {
        WORD size;
        std::u16string text;
    };
    const std::vector<std::vector<Piece>> cases = {
        {{80, std::u16string(30, u'\n')}},
        {{960, u"Wide"}, {80, u"xx"}, {960, u"dl"}, {80, u"\n"}},
    };
    constexpr int kRows = 20;
    for (size_t c = 0; c < cases.size(); ++c) {
        Board b;
        for (const Piece& piece : cases[c]) {
            b.m_format.m_nSize = piece.size;
            b.Type(piece.text);
        }
        b.Flow();
        const CInlineElement* end = b.At(b.Count() - 1);
        const int first = b.At(0)->GetLineTop() / 15 - kRows;
        const int last = (end->GetLineTop() + end->m_nLineHeight) / 15;
        const CRect all(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
        const QImage page = Drawn(b, 0, first * 15, all, last - first + kRows);
        for (int row = first; row <= last; ++row) {
            const CRect window(0, row * 15, kWindowWidth * 15, (row + kRows) * 15);
            ASSERT_EQ(FirstRowDiffering(Drawn(b, 0, row * 15, window, kRows),
                                        page.copy(0, row - first, kWindowWidth, kRows)),
                      -1)
                << "case " << c << ", window at " << row * 15;
        }
    }
}

// Random typing of sizes from tiny to large, at random places, with paragraph and page breaks,
// beside empty items of every wrap (text above and below them, or on a side, or on both): the
// window drawn as the page set draws it, its text's walk ending below the window when the
// lines stand in order, shows what the walk to the text's end shows.
TEST(WordPageSetDraw, AfterRandomEditsAWindowDrawsWhatTheWalkToTheTextsEndDraws) {
    std::mt19937 random(7);
    const WORD sizes[] = {80, 160, 210, 480, 960};
    const std::u16string words[] = {u"gj ", u"wide words ", u"字字 ", u"\n", u"Ty.\n"};
    for (int run = 0; run < 3; ++run) {
        Board b;
        for (int edit = 0; edit < 120; ++edit) {
            b.m_format.m_nSize = sizes[random() % std::size(sizes)];
            const int at = static_cast<int>(random() % static_cast<unsigned>(b.Count()));
            b.Page().SetCaret(CTextPosition(at, b.Page().GetName()));
            if (random() % 40 == 0)
                b.PageBreak();
            else if (random() % 30 == 0)
                b.AddItem(CRect(CPoint(random() % 8000, random() % 30000), CSize(2500, 1500)),
                          static_cast<BYTE>(random() % 4));
            else
                b.Type(words[random() % std::size(words)]);
            b.Flow();
        }
        CSize total;
        b.Page().GetTotalSize(&total);
        for (int y = 0; y < total.cy; y += 1234) {
            const CRect window(0, y, kWindowWidth * 15, y + kWindowHeight * 15);
            vzxtest::Canvas canvas(kWindowWidth, kWindowHeight);
            b.Page().DrawLines(&canvas.dc, 1.0, 0, -y / 15, 1, nullptr, window.top, window.bottom,
                               INT_MAX);
            ASSERT_EQ(Drawn(b, 0, y, window), canvas.bitmap.Image())
                << "run " << run << ", window at " << y;
        }
    }
}

// Paragraph marks on lines of a tiny size, whose pictures stand far above their lines' tops,
// and on a large one: every row and column of a whole drawing shows alike through a clip of
// two rows or five columns there.
TEST(WordPageSetDraw, MarksShowThroughAClipOfTheirPicturesRowsAndColumns) {
    Board b;
    b.m_format.m_nSize = 80;
    b.Type(u"ab\nc\n\n");
    b.m_format.m_nSize = 480;
    b.Type(u"Wide\n");
    b.Flow();
    const CRect everything(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
    const QImage whole = Drawn(b, 0, 0, everything);
    const auto through = [&b, &everything](const CRect& clip) {
        vzxtest::Canvas canvas(kWindowWidth, kWindowHeight);
        canvas.dc.IntersectClipRect(&clip);
        b.Page().DrawPages(&canvas.dc, 1.0, 0, 0, 1, everything, TRUE);
        const QRect shown(clip.left, clip.top, clip.Width(), clip.Height());
        return canvas.bitmap.Image().copy(shown);
    };
    for (int top = 0; top < kWindowHeight; ++top) {
        const CRect clip(0, top, kWindowWidth, top + 2);
        ASSERT_EQ(through(clip), whole.copy(0, top, kWindowWidth, 2)) << "rows from " << top;
    }
    for (int left = 0; left < kWindowWidth; left += 3) {
        const CRect clip(left, 0, left + 5, kWindowHeight);
        ASSERT_EQ(through(clip), whole.copy(left, 0, 5, kWindowHeight)) << "columns from " << left;
    }
}
