// Drawing a board page: what a window onto the page shows is what drawing the whole page shows
// there, wherever the text's lines stand (columns, the sides of items).
#include "../BoardFixture.h"
#include "TestCanvas.h"

#include <gtest/gtest.h>

#include <climits>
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
