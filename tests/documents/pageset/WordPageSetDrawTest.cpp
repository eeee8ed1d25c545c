// Drawing a board page: what a window onto the page shows is what drawing the whole page shows
// there, wherever the text's lines stand (columns, the sides of items).
#include "../BoardFixture.h"
#include "TestCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

using vzxtest::Board;

namespace {

constexpr int kWindowWidth = 700;
constexpr int kWindowHeight = 300;

// The pixels of a window at (x, y) twips on the page, the page set asked to draw only what
// shows in visible.
QImage Drawn(Board& b, int x, int y, const CRect& visible) {
    vzxtest::Canvas canvas(kWindowWidth, kWindowHeight);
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
