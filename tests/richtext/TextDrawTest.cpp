// Text drawing on rendered bitmaps: letter runs with bold and italic, the underline kinds,
// colours with and without a document, restoring the device context, the inverted selection
// and the caret that the page window draws.
#include "TestCanvas.h"
#include "TextTestSupport.h"

#include "documents/views/PageCaret.h"
#include "documents/views/PageWnd.h"
#include "objects/gdi/Units.h"
#include "platform/Font.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TextMeasure.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>

using namespace vzxtest;

namespace {

// A box block whose page window the test provides.
struct WndBlock : CBoxTextBlock {
    WndBlock(CIkoDoc* doc, int width) : CBoxTextBlock(doc, nullptr, typeTextBox, width, 1000, 1) {}
    CPageWnd* GetPageWnd() override { return &wnd; }
    CPageWnd wnd;
};

CCharFormat Format(BYTE bold = 0, BYTE italic = 0, BYTE underline = 0, COLORREF color = 0,
                   const char16_t* face = u"Times New Roman") {
    CCharFormat f;
    f.m_strFace = face;
    f.m_nSize = 420; // 28 pixels: large enough for stroke probes
    f.m_bBold = bold;
    f.m_bItalic = italic;
    f.m_nUnderline = underline;
    f.m_crColor = color;
    return f;
}

// Dark pixels (not white) in a rectangle.
int Ink(const Canvas& c, int l, int t, int r, int b) {
    return (r - l) * (b - t) - c.Count(kWhite, l, t, r, b);
}

struct Drawn {
    TestDoc doc;
    CTextBlock block{&doc, nullptr};
    Canvas canvas{400, 200};

    Drawn(std::u16string_view text, const CCharFormat& format, bool withDoc = true) {
        AppendText(block, text, format);
        block.LayoutBox(100000);
        CTextMeasure measure(withDoc ? &doc : nullptr, &canvas.dc);
        block.Draw(&canvas.dc, 1.0, 10, 10, 0, &measure);
        measure.Restore(&canvas.dc);
    }
    int Px(int twips) { return twips / 15; }
    int Left(int i) { return 10 + Px(block.GetElement(i)->m_x); }
    int Baseline(int i) {
        const CInlineElement* e = block.GetElement(i);
        return 10 + Px(e->GetY() + e->m_nAscent);
    }
};

} // namespace

TEST(TextDraw, BoldAndItalicRunsDrawTheirFonts) {
    Drawn plain(u"lll", Format(0, 0, 0, 0, u"Arial"));
    Drawn bold(u"lll", Format(1, 0, 0, 0, u"Arial"));
    Drawn italic(u"lll", Format(0, 1, 0, 0, u"Arial"));
    const int base = plain.Baseline(0);
    const int right = plain.Left(3);
    // The letters sit above the baseline and nothing hangs below it.
    EXPECT_GT(Ink(plain.canvas, 10, base - 20, right, base), 20);
    EXPECT_EQ(Ink(plain.canvas, 0, base + 2, 400, 200), 0);
    // Bold stems are wider: more ink on a row through the middle of the letters.
    EXPECT_GE(Ink(bold.canvas, 0, base - 8, 400, base - 7),
              Ink(plain.canvas, 0, base - 8, 400, base - 7) + 3);
    // Italic letters lean right: the top of the first stem lies right of its foot.
    auto leftmost = [](const Canvas& c, int top, int bottom) {
        for (int x = 0; x < 400; ++x)
            if (Ink(c, x, top, x + 1, bottom) > 0)
                return x;
        return -1;
    };
    auto slant = [&](const Canvas& c) {
        return leftmost(c, base - 19, base - 16) - leftmost(c, base - 3, base);
    };
    EXPECT_LE(slant(plain.canvas), 1);
    EXPECT_GE(slant(italic.canvas), 3);
}

TEST(TextDraw, UnderlineKinds) {
    // Single: a line 4 pixels below the baseline, one pixel beyond the characters.
    Drawn single(u"ab", Format(0, 0, 1, kRed));
    const int y = single.Baseline(0) + 4;
    const int left = single.Left(0);
    const int right = single.Left(2);
    EXPECT_EQ(single.canvas.At(left - 1, y), kRed);
    EXPECT_EQ(single.canvas.At((left + right) / 2, y), kRed);
    EXPECT_EQ(single.canvas.At(left, y + 3), kWhite);
    // Double: a second line three pixels lower.
    Drawn dbl(u"ab", Format(0, 0, 2, kRed));
    EXPECT_EQ(dbl.canvas.At((left + right) / 2, y), kRed);
    EXPECT_EQ(dbl.canvas.At((left + right) / 2, y + 3), kRed);
    EXPECT_EQ(dbl.canvas.At((left + right) / 2, y + 1), kWhite);
    // Dotted: one dot centred under each character, not a line.
    Drawn dots(u"m", Format(0, 0, 3, kRed));
    const int w = dots.Px(dots.block.GetElement(0)->m_nWidth);
    const int mid = dots.Left(0) + w / 2;
    EXPECT_EQ(dots.canvas.At(mid, y + 1), kRed);
    EXPECT_EQ(dots.canvas.At(dots.Left(0), y + 1), kWhite);
    EXPECT_EQ(dots.canvas.At(dots.Left(0) + w - 1, y + 1), kWhite);
    // Other kinds draw nothing.
    Drawn none(u"ab", Format(0, 0, 7, kRed));
    EXPECT_EQ(none.canvas.Count(kRed, 0, y - 1, 400, y + 6), 0);
}

TEST(TextDraw, ColourNeedsADocument) {
    Drawn coloured(u"HH", Format(1, 0, 0, kRed));
    Drawn black(u"HH", Format(1, 0, 0, kRed), false);
    EXPECT_GT(coloured.canvas.Count(kRed, 0, 0, 400, 200), 20);
    EXPECT_EQ(black.canvas.Count(kRed, 0, 0, 400, 200), 0);
    EXPECT_GT(black.canvas.Count(RGB(0, 0, 0), 0, 0, 400, 200), 20);
}

TEST(TextDraw, LettersOfDifferentBaselinesFormSeparateRuns) {
    // Same format, but the second letter lies lower: it is drawn on its own baseline.
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    AppendText(block, u"II", Format(1));
    block.LayoutBox(100000);
    block.GetElement(1)->SetY(block.GetElement(1)->GetY() + 600); // 40 pixels lower
    Canvas canvas(400, 200);
    CTextMeasure measure(&doc, &canvas.dc);
    block.Draw(&canvas.dc, 1.0, 0, 0, 0, &measure);
    const CInlineElement* second = block.GetElement(1);
    const int x = second->m_x / 15;
    const int base = (second->GetY() + second->m_nAscent) / 15;
    EXPECT_GT(Ink(canvas, x, base - 15, x + second->m_nWidth / 15 + 1, base), 10);
}

TEST(TextDraw, RestorePutsBackTheContext) {
    Canvas canvas;
    CFont* before = canvas.dc.GetCurrentFont();
    canvas.dc.SetTextColor(RGB(1, 2, 3));
    canvas.dc.SetBkMode(2);
    canvas.dc.SetTextAlign(0);
    TestDoc doc;
    {
        CTextMeasure measure(&doc, &canvas.dc);
        EXPECT_EQ(canvas.dc.GetBkMode(), TRANSPARENT);
        EXPECT_EQ(canvas.dc.GetTextAlign(), 24u);
        measure.SelectFont(&canvas.dc, 1.0, u"Arial", 210, 1, 0, 0);
        EXPECT_EQ(measure.GetLogFont().lfHeight, -14);
        EXPECT_EQ(measure.GetLogFont().lfWeight, 700);
        measure.SelectFont(&canvas.dc, 2.0, u"Arial", 105, 1, 0, 0); // same pixel size: kept
        EXPECT_EQ(measure.GetLogFont().lfHeight, -14);
        measure.SelectFont(&canvas.dc, 1.0, u"Arial", 1, 0, 0, 0);
        EXPECT_EQ(measure.GetLogFont().lfHeight, -1);
        measure.SetTextColor(&canvas.dc, kRed);
        EXPECT_NE(canvas.dc.GetCurrentFont(), before);
        measure.Restore(&canvas.dc);
    }
    EXPECT_EQ(canvas.dc.GetCurrentFont(), before);
    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetBkMode(), 2);
    EXPECT_EQ(canvas.dc.GetTextAlign(), 0u);
}

// Text that goes back and forth between more fonts than the context keeps: each selection
// puts a font of exactly its own values in the device context, whether it was made earlier,
// made anew, or made in place of another.
TEST(TextDraw, FontsSelectedAgainKeepTheirOwnValues) {
    struct Case {
        double scale;
        const char16_t* face;
        int size, bold, italic, underline;
        LONG height;
    };
    const Case cases[] = {
        {1.0, u"Arial", 210, 0, 0, 0, -14}, {1.0, u"SimSun", 210, 0, 0, 0, -14},
        {1.0, u"Arial", 210, 1, 0, 0, -14}, {1.0, u"Arial", 210, 0, 1, 0, -14},
        {1.0, u"Arial", 210, 0, 0, 1, -14}, {1.5, u"Arial", 210, 0, 0, 0, -21},
        {1.0, u"Arial", 300, 0, 0, 0, -20}, {1.0, u"Times New Roman", 210, 0, 0, 0, -14},
        {1.0, u"KaiTi", 420, 1, 1, 0, -28}, {2.0, u"SimSun", 105, 0, 0, 0, -14},
        {0.5, u"Arial", 1, 0, 0, 0, -1},
    };
    Canvas canvas;
    TestDoc doc;
    CTextMeasure measure(&doc, &canvas.dc);
    // Forward, backward and by strides, so that fonts are found, made and made over others.
    const int order[] = {0, 1, 0, 2, 3, 4, 5, 6, 7, 8,  9, 10, 0, 1, 10, 9,  8, 7, 6, 5, 4, 3,
                         2, 1, 0, 3, 6, 9, 1, 4, 7, 10, 2, 5,  8, 0, 5,  10, 4, 9, 3, 8, 2, 7};
    for (int i : order) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        measure.SelectFont(&canvas.dc, c.scale, c.face, c.size, c.bold, c.italic, c.underline);
        LOGFONT selected{};
        ASSERT_NE(canvas.dc.GetCurrentFont(), nullptr);
        canvas.dc.GetCurrentFont()->GetLogFont(&selected);
        EXPECT_EQ(selected.lfHeight, c.height);
        EXPECT_EQ(selected.lfWeight, c.bold ? 700 : 400);
        EXPECT_EQ(selected.lfItalic, c.italic);
        EXPECT_EQ(selected.lfUnderline, c.underline);
        EXPECT_EQ(CString(selected.lfFaceName), CString(c.face));
        EXPECT_EQ(measure.GetLogFont().lfHeight, c.height);
        EXPECT_EQ(CString(measure.GetLogFont().lfFaceName), CString(c.face));
    }
    measure.Restore(&canvas.dc);
}

TEST(TextDraw, SelectionInvertsOneRectanglePerLine) {
    TestDoc doc;
    WndBlock block(&doc, 100000);
    block.InsertText(u"ab\ncd\nef", Format(), u"SimSun", u"Times New Roman");
    block.SetAnchor(CTextPosition(0, block.GetName()));
    block.ChangeCaret() = CTextPosition(block.GetCount() - 1, block.GetName());
    Canvas canvas(400, 200);
    block.DrawSelection(&canvas.dc, 1.0, 0, 0);
    EXPECT_FALSE(block.wnd.GetCaret().IsCreated());
    const int mark = 10; // the paragraph mark picture is 10 pixels wide
    for (int i : {0, 3, 6}) {
        const CInlineElement* e = block.GetElement(i);
        const int top = e->GetLineTop() / 15;
        const int bottom = (e->GetLineTop() + e->m_nLineHeight) / 15;
        const int right = block.GetElement(i + 2)->m_x / 15;
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas.At(1, top + 1), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(1, bottom - 1), RGB(0, 0, 0));
        if (i < 6) {
            // The selected paragraph mark adds the width of its picture.
            EXPECT_EQ(canvas.At(right + mark - 1, top + 1), RGB(0, 0, 0));
            EXPECT_EQ(canvas.At(right + mark, top + 1), kWhite);
        } else {
            EXPECT_EQ(canvas.At(right, top + 1), kWhite);
        }
    }
}

TEST(TextDraw, CaretAfterTypingIsDrawnByThePageWindow) {
    TestDoc doc;
    WndBlock block(&doc, 100000);
    block.InsertText(u"abc", Format(), u"SimSun", u"Times New Roman");
    block.SetAnchor(block.GetCaret());
    EXPECT_EQ(block.GetCaret().m_nIndex, 3);
    Canvas canvas(400, 200);
    block.DrawSelection(&canvas.dc, 1.0, 20, 30);
    CPageCaret& caret = block.wnd.GetCaret();
    const CInlineElement* mark = block.GetElement(3);
    ASSERT_TRUE(caret.IsVisible());
    EXPECT_EQ(caret.GetRect(),
              CRect(20 + mark->m_x / 15, 30 + mark->GetY() / 15, 22 + mark->m_x / 15,
                    30 + mark->GetY() / 15 + mark->m_nHeight / 15));
    block.wnd.DrawCaret(&canvas.dc);
    const CRect r = caret.GetRect();
    EXPECT_EQ(canvas.At(r.left, r.top + 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(r.left + 1, r.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(r.left + 2, r.top + 2), kWhite);
    // Blinking hides it every other half period.
    caret.Blink();
    EXPECT_FALSE(caret.IsVisible());
    caret.Blink();
    EXPECT_TRUE(caret.IsVisible());
    block.wnd.HideCaret();
    EXPECT_FALSE(caret.IsVisible());
}

// A moved caret starts its blink again: 300 ms after a move that came 300 ms after it was
// shown, it still shows (a timer that went on from the show would have hidden it at 530 ms).
TEST(TextDraw, AMovedCaretStaysForAWholeHalfPeriod) {
    const auto wait = [](int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    };
    CPageCaret caret;
    caret.Create(2, 20);
    caret.Show();
    wait(300);
    ASSERT_TRUE(caret.IsVisible());
    caret.SetPos(10, 0);
    wait(300);
    EXPECT_TRUE(caret.IsVisible());
}

TEST(TextDraw, OtherCharactersDrawThemselves) {
    // Ideographs, digits and accented letters are drawn by their elements.
    Drawn cjk(u"中5ç", Format(0, 0, 0, kRed));
    for (int i = 0; i < 3; ++i) {
        const CInlineElement* e = cjk.block.GetElement(i);
        const int left = cjk.Left(i);
        const int right = left + cjk.Px(e->m_nWidth);
        SCOPED_TRACE(i);
        EXPECT_GT(Ink(cjk.canvas, left, 10, right, cjk.Baseline(i) + 8), 20);
    }
    // A space draws nothing.
    Drawn space(u" ", Format(0, 0, 0, kRed));
    EXPECT_EQ(space.canvas.Count(kRed, 0, 0, 400, 200), 0);
}

TEST(TextDraw, ColumnsAndRowsThroughAClipMatchAFullDraw) {
    // Drawing through a narrow clip passes over the characters outside it, but not those whose
    // glyphs reach into it: slanted and bold letters in runs and alone, underlines, a large
    // letter beside small ones, ideographs, ascenders and descenders, and characters drawn alone
    // whose ink lies far from their line's middle (an accented capital, full stops, commas) or
    // far out of their boxes (a slanted slash's foot, a slanted hooked f's tail).
    // Every column and every row of a full draw shows alike through a clip that starts or ends
    // there.
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    CCharFormat large = Format(1, 1, 0, kRed);
    large.m_nSize = 900;
    AppendText(block, u"fjord AVATAR jiffy ", Format(0, 1, 2, kBlue), false);
    AppendText(block, u"f\u00e7W", large, false);
    AppendText(block, u"Wj\u4e2d\u6587 f", Format(1, 1, 1), false);
    AppendText(block, u"j", large, false);
    AppendText(block, u"\u00c9.,\u3002", large, false);
    CCharFormat huge = Format(0, 1);
    huge.m_nSize = 2400;
    AppendText(block, u"/\u0192", huge, false);
    AppendText(block, u"\u00c9.,", Format(0, 0, 0, kBlue));
    block.LayoutBox(100000);
    // Straight, and turned as a turned text box draws its text.
    for (const double angle : {0.0, 0.5}) {
        SCOPED_TRACE(angle);
        const auto draw = [&](Canvas& canvas) {
            canvas.dc.SetGraphicsMode(GM_ADVANCED);
            XFORM turn{};
            turn.eM11 = turn.eM22 = static_cast<float>(std::cos(angle));
            turn.eM12 = static_cast<float>(-std::sin(angle));
            turn.eM21 = static_cast<float>(std::sin(angle));
            turn.eDx = 10;
            turn.eDy = 10;
            canvas.dc.SetWorldTransform(&turn);
            block.Draw(&canvas.dc, 1.0, 0, 0, 0, nullptr);
        };
        Canvas full(700, 300);
        draw(full);
        ASSERT_GT(Ink(full, 0, 0, 700, 300), 0);
        for (int left = 0; left < 700; left += 3) {
            SCOPED_TRACE(left);
            const CRect clip(left, 0, left + 7, 300);
            Canvas through(700, 300);
            through.dc.IntersectClipRect(&clip);
            draw(through);
            const QRect columns(left, 0, 7, 300);
            ASSERT_EQ(through.bitmap.Image().copy(columns), full.bitmap.Image().copy(columns));
        }
        for (int top = 0; top < 300; top += 2) {
            SCOPED_TRACE(top);
            const CRect clip(0, top, 700, top + 3);
            Canvas through(700, 300);
            through.dc.IntersectClipRect(&clip);
            draw(through);
            const QRect rows(0, top, 700, 3);
            ASSERT_EQ(through.bitmap.Image().copy(rows), full.bitmap.Image().copy(rows));
        }
    }
}

TEST(TextDraw, LinesThroughAWindowMatchAFullDrawAfterEdits) {
    // A window 200 pixels tall far down a long text: drawing only the lines that reach into it
    // must give the pixels of drawing everything, also after edits above the window move the
    // lines that an earlier paint passed over.
    TestDoc doc;
    CBoxTextBlock block(&doc, nullptr, CBoxTextBlock::typeTextBox, 100000, 1000, 1);
    std::u16string text;
    for (int i = 0; i < 300; ++i)
        text += u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\r";
    block.InsertText(text.c_str(), Format(), u"SimSun", u"Times New Roman");
    const auto expectWindowMatches = [&block](const char* step) {
        SCOPED_TRACE(step);
        block.LayoutBox(100000);
        const int top = block.GetElement(block.GetCount() / 2)->GetLineTop();
        Canvas window(300, 200);
        Canvas full(300, 200);
        {
            CTextMeasure measure(nullptr, &window.dc);
            block.DrawLines(&window.dc, 1.0, 0, -top / 15, 0, &measure, top, top + 200 * 15,
                            top + 200 * 15);
            measure.Restore(&window.dc);
        }
        block.Draw(&full.dc, 1.0, 0, -top / 15, 0, nullptr);
        EXPECT_GT(Ink(window, 0, 0, 300, 200), 0);
        EXPECT_EQ(window.bitmap.Image(), full.bitmap.Image());
    };
    expectWindowMatches("laid out");
    // The first lines grow taller: every line below moves down without any element added.
    block.SetAnchor(CTextPosition(0, block.GetName()));
    block.ChangeCaret() = CTextPosition(40, block.GetName());
    block.ApplyCharFormat(FALSE, 2, CString(), 900, 0, 0, 0, 0, 0);
    expectWindowMatches("taller lines above");
    block.SetCaret(CTextPosition(0, block.GetName()));
    block.InsertText(u"new\rlines\r", Format(), u"SimSun", u"Times New Roman");
    expectWindowMatches("lines inserted above");
    block.SetAnchor(CTextPosition(0, block.GetName()));
    block.ChangeCaret() = CTextPosition(80, block.GetName());
    block.DeleteSelection();
    expectWindowMatches("lines deleted above");
}

namespace {

// The block drawn as its elements draw one by one, each straight through the device context:
// each run of ASCII letters of one format on one baseline with one TextOut centred in the room
// its letters have, each underline as its element is met, every other element by itself.
void DrawOneByOne(CTextBlock& block, CIkoDoc* doc, CDC* dc, double scale, int x0, int y0) {
    CTextMeasure measure(doc, dc);
    const auto px = [&](int twips) { return TwipsToPixels(dc, scale, twips); };
    const auto underline = [&](const CInlineElement* e) {
        if (!IsCharKind(e->GetKind()) || e->GetFormat().m_nUnderline == 0)
            return;
        int x = e->m_x;
        if (e->GetKind() == kElemCjkOpening && e->m_nWidth == e->m_nHeight / 2)
            x -= e->m_nWidth;
        measure.DrawUnderline(dc, scale, e->GetFormat().m_nUnderline, x0 + px(x),
                              y0 + px(e->GetY() + e->m_nAscent) +
                                  ScreenPixelsToDevice(dc, scale, 4),
                              px(e->m_nWidth), px(e->m_nSelWidth), e->GetFormat().m_crColor);
    };
    const auto letter = [&](int i) {
        const CInlineElement* e = block.GetElement(i);
        return e->GetKind() == kElemLetter &&
               IsAsciiLetter(static_cast<const CCharElement*>(e)->GetCode());
    };
    for (int i = 0; i < block.GetCount();) {
        CInlineElement* first = block.GetElement(i);
        if (!letter(i)) {
            first->Draw(dc, scale, x0, y0, 0, &measure);
            underline(first);
            ++i;
            continue;
        }
        const CCharFormat& format = first->GetFormat();
        const int baseline = first->GetY() + first->m_nAscent;
        CString text;
        int width = 0;
        for (; i < block.GetCount() && letter(i); ++i) {
            const CInlineElement* e = block.GetElement(i);
            if (!(e->GetFormat() == format) || e->GetY() + e->m_nAscent != baseline)
                break;
            text += static_cast<char16_t>(static_cast<const CCharElement*>(e)->GetCode());
            width += e->m_nWidth;
            underline(e);
        }
        measure.SelectFont(dc, scale, format.m_strFace, first->GetScaledFontSize(), format.m_bBold,
                           format.m_bItalic || format.m_bLetterItalic, 0);
        const int extent = dc->GetTextExtent(text).cx;
        measure.SetTextColor(dc, format.m_crColor);
        dc->TextOut(x0 + px(first->m_x) + (px(width) - extent + 1) / 2, y0 + px(baseline), text);
    }
    measure.Restore(dc);
}

} // namespace

// Lines of mixed text drawn by the block show the pixels of its elements drawn one by one: CJK
// characters, Latin words, digits and punctuation in two sizes and colours, bold, italic and
// underlined, at three zooms.
TEST(TextDraw, ABlockShowsWhatItsElementsDrawnOneByOneShow) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    const auto format = [](int size, BYTE bold, BYTE italic, BYTE underline, COLORREF color,
                           const char16_t* face) {
        CCharFormat f = Format(bold, italic, underline, color, face);
        f.m_nSize = size;
        return f;
    };
    AppendText(block, u"\x6C49\x5B57\x7684 Word and 12,5. ",
               format(300, 0, 0, 0, kBlack, u"SimSun"), false);
    AppendText(block, u"Bold \x7C97\x4F53 text\x3002", format(420, 1, 0, 0, kRed, u"SimSun"),
               false);
    AppendText(block, u"italic \x659C\x4F53! (9%) ", format(300, 0, 1, 0, kBlue, u"Arial"), false);
    AppendText(block, u"under \x4E0B\x5212\x7EBF 99", format(300, 0, 0, 1, kRed, u"Arial"), false);
    AppendText(block, u"\x201C\x5F15\x53F7\x201D end, \x300A\x4E66\x300B ok?",
               format(420, 0, 0, 2, kBlack, u"Times New Roman"));
    block.LayoutBox(4000);
    for (const double scale : {1.0, 1.5, 0.75}) {
        Canvas drawn(460, 360);
        CTextMeasure measure(&doc, &drawn.dc);
        block.Draw(&drawn.dc, scale, 7, 5, 0, &measure);
        measure.Restore(&drawn.dc);
        Canvas oneByOne(460, 360);
        DrawOneByOne(block, &doc, &oneByOne.dc, scale, 7, 5);
        EXPECT_GT(drawn.Count(kRed, 0, 0, 460, 360), 50) << "zoom " << scale;
        EXPECT_TRUE(drawn.bitmap.Image() == oneByOne.bitmap.Image()) << "zoom " << scale;
    }
}
