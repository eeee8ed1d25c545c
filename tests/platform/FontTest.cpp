// Fonts: face substitutions, the GDI height rule, deterministic integer widths, metrics, text
// output by alignment, glyph outlines in paths, and large text that does not move with what was
// drawn before it.
#include "platform/DC.h"
#include "platform/FontFace.h"
#include "platform/SymbolFontMap.h"
#include "platform/TextBatch.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

LOGFONT MakeLogFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

} // namespace

TEST(CFont, FacesResolveToTheSubstituteFonts) {
    struct Case {
        const char16_t* face;
        const char* family;
    };
    const Case cases[] = {
        {u"Times New Roman", "Liberation Serif"},
        {u"Arial", "Liberation Sans"},
        {u"SimSun", "AR PL UMing CN"},
        {u"\x5B8B\x4F53", "AR PL UMing CN"},
        {u"Symbol", "Standard Symbols PS"},
        {u"Wingdings", "D050000L"},
        {u"Wingdings 3", "D050000L"},
        {u"No Such Face", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        CFont font;
        const LOGFONT lf = MakeLogFont(c.face, -16);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        // Families installed from more than one foundry carry the foundry in brackets.
        EXPECT_TRUE(font.GetFace()->GetFamily().startsWith(QString::fromLatin1(c.family)))
            << font.GetFace()->GetFamily().toStdString();
    }
}

// A font made again with the same description draws with the same face; any field that differs
// gives another face, and a font made on another thread has a face of its own (a face fills
// its caches as it is used).
TEST(CFont, FontsShareAFaceOnlyForTheSameDescription) {
    const LOGFONT base = MakeLogFont(u"Arial", -16);
    const auto faceOf = [](const LOGFONT& lf) {
        CFont font;
        EXPECT_TRUE(font.CreateFontIndirect(&lf));
        return font.GetFace();
    };
    const std::shared_ptr<const CFontFace> first = faceOf(base);
    EXPECT_EQ(faceOf(base), first);
    const std::function<void(LOGFONT&)> changes[] = {
        [](LOGFONT& lf) { lf.lfHeight = -17; },
        [](LOGFONT& lf) { lf.lfHeight = 16; },
        [](LOGFONT& lf) { lf.lfWidth = 8; },
        [](LOGFONT& lf) { lf.lfEscapement = 900; },
        [](LOGFONT& lf) { lf.lfOrientation = 900; },
        [](LOGFONT& lf) { lf.lfWeight = FW_BOLD; },
        [](LOGFONT& lf) { lf.lfItalic = 1; },
        [](LOGFONT& lf) { lf.lfUnderline = 1; },
        [](LOGFONT& lf) { lf.lfStrikeOut = 1; },
        [](LOGFONT& lf) { lf.lfCharSet = 134; },
        [](LOGFONT& lf) { lf.lfQuality = 5; },
        [](LOGFONT& lf) { lf.lfPitchAndFamily = FF_ROMAN; },
        [](LOGFONT& lf) { lf.lfFaceName[1] = u'R'; },
        [](LOGFONT& lf) { lf.lfFaceName[5] = u'X'; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        LOGFONT changed = base;
        changes[i](changed);
        const std::shared_ptr<const CFontFace> face = faceOf(changed);
        EXPECT_NE(face, first) << i;
        EXPECT_EQ(std::memcmp(&face->GetLogFont(), &changed, sizeof changed), 0) << i;
    }
    EXPECT_EQ(faceOf(base), first);
    std::shared_ptr<const CFontFace> elsewhere;
    std::thread([&] { elsewhere = faceOf(base); }).join();
    EXPECT_NE(elsewhere, first);
}

// Symbol characters are often written as U+F0xx: a symbol face draws them as its code xx, any
// other face as the character itself.
TEST(CFont, SymbolFacesTakePrivateUseCodesAsTheirOwn) {
    const struct {
        const char16_t* face;
        bool mapped;
    } cases[] = {{u"Webdings", true}, {u"Wingdings 3", true}, {u"Symbol", true}, {u"Arial", false}};
    for (const auto& c : cases) {
        CFont font;
        const LOGFONT lf = MakeLogFont(c.face, -20);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        const CFontFace::Glyph own = font.GetFace()->GetGlyph(0x48);
        const CFontFace::Glyph privateUse = font.GetFace()->GetGlyph(0xF048);
        const bool same = own.font == privateUse.font && own.index == privateUse.index;
        EXPECT_EQ(same, c.mapped) << QString::fromUtf16(c.face).toStdString();
    }
}

// Wingdings and Webdings have no metric twin: each symbol is drawn as its Unicode counterpart
// from the symbol font (whether written as its code or as U+F0xx); a code without one keeps
// the stand-in's glyph, and other symbol faces are not touched.
TEST(CFont, WingdingsAndWebdingsDrawTheirSymbolsUnicodeCounterparts) {
    const struct {
        const char16_t* face;
        char32_t code;
        char32_t counterpart; // 0: none
    } cases[] = {
        {u"Wingdings", 0x4A, 0x263A},   // smiling face
        {u"wingdings", 0xF022, 0x2702}, // scissors
        {u"Wingdings", 0xFC, 0x2713},   // check mark
        {u"Wingdings", 0x81, 0x2780},   // circled sans-serif one
        {u"Webdings", 0x61, 0x2714},    // heavy check mark
        {u"Webdings", 0xD4, 0x1F573},   // hole
        {u"Webdings", 0xD9, 0x2601},    // cloud
        {u"Webdings", 0xFF, 0x1F54A},   // dove
        {u"Wingdings", 0xFF, 0},        // the Windows logo
        {u"Wingdings 3", 0x48, 0},      {u"Symbol", 0x61, 0},
    };
    for (const auto& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        EXPECT_EQ(SymbolToUnicode(SymbolFontOf(face), c.code), c.counterpart)
            << face.toStdString() << " " << static_cast<unsigned>(c.code);
        CFont font;
        const LOGFONT lf = MakeLogFont(c.face, -20);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        const auto drawn = font.GetFace();
        const CFontFace::Glyph glyph = drawn->GetGlyph(c.code);
        const QRawFont& raw = drawn->GetRawFont(glyph.font);
        if (!c.counterpart) {
            EXPECT_NE(raw.familyName(), QString("Symbola")) << face.toStdString();
            continue;
        }
        EXPECT_EQ(raw.familyName(), QString("Symbola"))
            << face.toStdString() << " " << static_cast<unsigned>(c.code);
        const char32_t counterpart = c.counterpart;
        EXPECT_EQ(glyph.index,
                  raw.glyphIndexesForString(QString::fromUcs4(&counterpart, 1)).value(0));
        EXPECT_GT(glyph.advance, 0);
    }
}

TEST(CFont, WidthsAreDeterministicIntegersAndMatchTheExtent) {
    const LOGFONT lf = MakeLogFont(u"Arial", -16);
    CFont a, b;
    a.CreateFontIndirect(&lf);
    b.CreateFontIndirect(&lf);
    CDC dc;
    dc.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    dc.SelectObject(&a);
    int first[95], second[95];
    ASSERT_TRUE(dc.GetCharWidth(0x20, 0x7E, first));
    dc.SelectObject(&b);
    ASSERT_TRUE(dc.GetCharWidth(0x20, 0x7E, second));
    EXPECT_TRUE(std::equal(first, first + 95, second));
    const CString text(u"Hello, World");
    int sum = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        sum += first[text[i] - 0x20];
    EXPECT_EQ(dc.GetTextExtent(text).cx, sum);
    // Liberation Sans has Arial's advance widths: 'W' is 15.1 px at 16 px, rounded.
    EXPECT_EQ(first['W' - 0x20], 15);
    EXPECT_EQ(first[' ' - 0x20], 4);

    // Chinese text in a Latin face falls back to the Song face and is measured.
    const CString chinese(u"\x4E2D\x6587");
    EXPECT_GT(dc.GetTextExtent(chinese).cx, 20);
    CFont song;
    const LOGFONT songLf = MakeLogFont(u"SimSun", -12);
    song.CreateFontIndirect(&songLf);
    dc.SelectObject(&song);
    EXPECT_EQ(dc.GetTextExtent(chinese).cx, 24); // square ideographs, one em each
}

TEST(CFont, ASurrogatePairIsOneCharacterAndALoneSurrogateIsItsOwn) {
    // A text measures as the sum of the characters it splits into.
    const LOGFONT lf = MakeLogFont(u"Arial", -16);
    CFont font;
    font.CreateFontIndirect(&lf);
    CDC dc;
    dc.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    dc.SelectObject(&font);
    const auto extent = [&dc](std::u16string_view text) {
        SIZE size{};
        dc.GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    const std::u16string_view pair = u"\xD83D\xDE00";
    const std::u16string_view high = u"\xD83D";
    const std::u16string_view low = u"\xDE00";
    ASSERT_NE(extent(pair), extent(high) + extent(low));
    struct Case {
        std::u16string text;
        std::vector<std::u16string_view> characters;
    };
    const Case cases[] = {
        {u"a\xD83D\xDE00"
         u"b",
         {u"a", pair, u"b"}},
        {u"\xD83D"
         u"a",
         {high, u"a"}},                        // a high surrogate without its low one
        {u"a\xD83D", {u"a", high}},            // a high surrogate at the end
        {u"\xDE00\xD83D", {low, high}},        // low before high: two lone surrogates
        {u"\xD83D\xD83D\xDE00", {high, pair}}, // a lone high one, then a pair
    };
    for (const Case& c : cases) {
        int sum = 0;
        for (std::u16string_view character : c.characters)
            sum += extent(character);
        EXPECT_EQ(extent(c.text), sum) << c.text.size() << " units";
    }
}

TEST(CFont, HeightSignRuleAndMetrics) {
    CDC dc;
    dc.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    CFont character, cell;
    const LOGFONT neg = MakeLogFont(u"Times New Roman", -20);
    const LOGFONT pos = MakeLogFont(u"Times New Roman", 20);
    character.CreateFontIndirect(&neg);
    cell.CreateFontIndirect(&pos);
    TEXTMETRIC tm;
    dc.SelectObject(&character);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20); // the character height
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    dc.SelectObject(&cell);
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1); // the cell height
    EXPECT_LT(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
}

TEST(CDC, TextAlignmentPlacesTheBaseline) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(200, 80, 1, 32, nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 200, 80, RGB(255, 255, 255));
    CFont font;
    const LOGFONT lf = MakeLogFont(u"Arial", -30);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // "_" sits on or below the baseline; "I" stands on it.
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.TextOut(10, 50, CString(u"I"));
    int lowest = -1, highest = 1000;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 40; ++x)
            if (qGray(bitmap.Image().pixel(x, y)) < 128) {
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
            }
    EXPECT_EQ(lowest, 49);
    EXPECT_GT(highest, 50 - tm.tmAscent);
    // Opaque background fills the text cell; TA_UPDATECP advances the current position.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetTextAlign(TA_TOP | TA_UPDATECP);
    dc.MoveTo(100, 0);
    dc.TextOut(0, 0, CString(u"ab"));
    EXPECT_EQ(dc.GetCurrentPosition().x, 100 + dc.GetTextExtent(CString(u"ab")).cx);
    EXPECT_EQ(dc.GetPixel(101, tm.tmHeight - 1), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(101, tm.tmHeight), RGB(255, 255, 255));
}

// The columns a run paints lie within the columns MeasureTextRun tells, which follow the
// glyphs' outlines (no more than three pixels wider on either side): slanted glyphs reaching left
// of the run's start and right of its end, a synthesised slant, bold, a run centred on its
// point, and an underline or an opaque background, which cover the whole run. Its rows lie
// within the rows told, and the width told is the run's extent.
TEST(CDC, TextColumnsAndRowsHoldWhatARunPaints) {
    struct Case {
        const char16_t* face;
        LONG height;
        LONG weight;
        BYTE italic;
        BYTE underline;
        const char16_t* text;
        UINT align;
        int bkMode;
    };
    const UINT left = TA_BASELINE | TA_LEFT;
    const Case cases[] = {
        {u"Times New Roman", -120, FW_NORMAL, 1, 0, u"jf/", left, TRANSPARENT},
        {u"Times New Roman", -20, FW_BOLD, 1, 0, u"jiffy", left, TRANSPARENT},
        {u"SimSun", -100, FW_NORMAL, 1, 0, u"/\u5B57", left, TRANSPARENT},
        {u"SimSun", -16, FW_BOLD, 0, 0, u"/\u5B57j", left, TRANSPARENT},
        {u"SimSun", -137, FW_NORMAL, 1, 0, u"\u300C", left, TRANSPARENT},
        {u"SimSun", -26, FW_NORMAL, 1, 0, u"\u300CI", left, TRANSPARENT},
        {u"Arial", -60, FW_NORMAL, 1, 0, u"Wjf", TA_BASELINE | TA_CENTER, TRANSPARENT},
        {u"Arial", -40, FW_NORMAL, 0, 1, u"j i", left, TRANSPARENT},
        {u"Arial", -40, FW_NORMAL, 0, 0, u"j i", left, OPAQUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToQString().toStdString());
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(600, 300, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 600, 300, RGB(255, 255, 255));
        LOGFONT lf = MakeLogFont(c.face, c.height, c.weight);
        lf.lfItalic = c.italic;
        lf.lfUnderline = c.underline;
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetTextAlign(c.align);
        dc.SetBkMode(c.bkMode);
        dc.SetBkColor(RGB(0, 0, 255));
        const CString text(c.text);
        dc.TextOut(300, 200, text);
        int first = INT_MAX;
        int last = INT_MIN;
        int firstRow = INT_MAX;
        int lastRow = INT_MIN;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 600; ++x) {
                if (bitmap.Image().pixel(x, y) != qRgb(255, 255, 255)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    firstRow = std::min(firstRow, y);
                    lastRow = std::max(lastRow, y);
                }
            }
        }
        const CDC::TextRunExtent run = dc.MeasureTextRun(text.GetString(), text.GetLength());
        EXPECT_EQ(run.width, dc.GetTextExtent(text).cx);
        ASSERT_TRUE(run.hasColumns);
        ASSERT_TRUE(run.hasRows);
        const int from = 300 + run.left;
        const int to = 300 + run.right;
        ASSERT_LE(first, last);
        EXPECT_LE(from, first);
        EXPECT_GT(to, last);
        EXPECT_GE(from, first - 3);
        EXPECT_LE(to, last + 4);
        EXPECT_LE(200 + run.top, firstRow);
        EXPECT_GT(200 + run.bottom, lastRow);
    }
}

// A turned run, or one drawn from the current position, tells no columns; a turned run tells no
// rows either. Its width is told all the same.
TEST(CDC, TextColumnsAreNotToldForATurnedRunOrOneAtTheCurrentPosition) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    LOGFONT lf = MakeLogFont(u"Arial", -30);
    CFont upright;
    upright.CreateFontIndirect(&lf);
    lf.lfEscapement = 900;
    CFont turned;
    turned.CreateFontIndirect(&lf);
    const auto told = [&dc] {
        const CDC::TextRunExtent run = dc.MeasureTextRun(u"ab", 2);
        EXPECT_EQ(run.width, dc.GetTextExtent(u"ab", 2).cx);
        return std::pair(run.hasColumns, run.hasRows);
    };
    dc.SelectObject(&turned);
    EXPECT_EQ(told(), std::pair(false, false));
    dc.SelectObject(&upright);
    EXPECT_EQ(told(), std::pair(true, true));
    dc.SetTextAlign(TA_UPDATECP);
    EXPECT_EQ(told(), std::pair(false, true));
}

TEST(CDC, TextInAPathGivesGlyphOutlines) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    const LOGFONT lf = MakeLogFont(u"Arial", -40);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetTextAlign(TA_BASELINE);
    dc.BeginPath();
    dc.TextOut(0, 50, CString(u"O"));
    dc.EndPath();
    const int n = dc.GetPath(nullptr, nullptr, 0);
    ASSERT_GT(n, 8);
    std::vector<POINT> pts(static_cast<size_t>(n));
    std::vector<BYTE> types(static_cast<size_t>(n));
    dc.GetPath(pts.data(), types.data(), n);
    // Opaque (the default): the first four points are the background cell.
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[3], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(types[4], PT_MOVETO);
    int moves = 0, closes = 0;
    for (BYTE t : types) {
        moves += t == PT_MOVETO;
        closes += (t & PT_CLOSEFIGURE) != 0;
    }
    EXPECT_EQ(moves, 3); // cell, outer and inner contour of the O
    EXPECT_EQ(closes, 3);
    dc.AbortPath();
}

namespace {

// Chinese text drawn at a fractional position by a painter of Qt's own, from the same font file
// as SimSun (as the board's dialogs and widgets draw it); each call draws characters the glyph
// cache has not held yet.
void DrawWidgetText(double fraction, const QString& text) {
    QImage scratch(200, 40, QImage::Format_RGB32);
    QPainter painter(&scratch);
    QFont font(QStringLiteral("AR PL UMing CN"));
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(QPointF(10 + fraction, 20), text);
}

// Large SimSun text (filled as outlines): a CJK character and the two halves of an emoji, which
// draw as missing-glyph boxes.
QImage DrawLargeText() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(360, 140, 1, 32, nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 360, 140, RGB(255, 255, 255));
    CFont font;
    const LOGFONT lf = MakeLogFont(u"SimSun", -96);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.TextOut(10, 110, CString(u"\x4E2D"));
    dc.TextOut(120, 110, CString(u"\xD83D"));
    dc.TextOut(240, 110, CString(u"\xDE00"));
    return bitmap.Image().copy();
}

// The outline of a large SimSun character recorded in a path.
std::vector<POINT> LargeTextPath() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    const LOGFONT lf = MakeLogFont(u"SimSun", -400);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.BeginPath();
    dc.TextOut(0, 0, CString(u"\x65B9"));
    dc.EndPath();
    std::vector<POINT> points(static_cast<size_t>(dc.GetPath(nullptr, nullptr, 0)));
    std::vector<BYTE> types(points.size());
    dc.GetPath(points.data(), types.data(), static_cast<int>(points.size()));
    dc.AbortPath();
    return points;
}

} // namespace

// Glyphs too large for Qt's glyph cache are filled from outlines of the font file's shared
// FreeType face: text drawn elsewhere at a fractional position in between must not move them.
TEST(CDC, LargeTextDrawsTheSameWhateverWasDrawnBefore) {
    const QImage before = DrawLargeText();
    const std::vector<POINT> pathBefore = LargeTextPath();
    struct Case {
        double fraction;
        const char16_t* text;
    };
    const Case cases[] = {
        {0.25, u"\x6B63\x5728\x6253\x5F00"},
        {0.5, u"\x7F51\x9875\x8BF7\x7B49"},
        {0.75, u"\x5F85\x767D\x677F\x6587"},
    };
    for (const Case& c : cases) {
        DrawWidgetText(c.fraction, QString::fromUtf16(c.text));
        EXPECT_TRUE(DrawLargeText() == before) << "after text at a fraction of " << c.fraction;
        DrawWidgetText(c.fraction, QString::fromUtf16(c.text) + QStringLiteral("\x4E00"));
        const std::vector<POINT> path = LargeTextPath();
        ASSERT_EQ(path.size(), pathBefore.size());
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i].x, pathBefore[i].x) << "point " << i << ", fraction " << c.fraction;
            EXPECT_EQ(path[i].y, pathBefore[i].y) << "point " << i << ", fraction " << c.fraction;
        }
    }
}

namespace {

// What a run drawn at (x, y) from its top-left corner shows when a painter draws its glyphs in
// the run's own frame: the transform moved to the run's point, the cell filled first with an
// opaque background, one glyph run per font, the pen of the text colour, and the underline
// filled below.
void PaintRunInItsFrame(QImage* image, const CFontFace& face, QPoint at, QPoint device,
                        const std::u16string& text, QRgb color, std::optional<QRgb> background) {
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(image->rect());
    painter.setTransform(QTransform::fromTranslate(at.x(), at.y()) *
                         QTransform::fromTranslate(device.x(), device.y()));
    painter.setPen(QColor::fromRgb(color));
    const TEXTMETRIC& tm = face.GetTextMetrics();
    if (background)
        painter.fillRect(QRectF(0, 0, face.GetTextWidth(text.data(), static_cast<int>(text.size())),
                                tm.tmHeight),
                         QColor::fromRgb(*background));
    int width = 0;
    for (int font = 0; font < face.GetFontCount(); ++font) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        width = 0;
        CFontFace::ForEachCharacter(text.data(), static_cast<int>(text.size()),
                                    [&](char32_t ch, int) {
                                        const CFontFace::Glyph g = face.GetGlyph(ch);
                                        if (g.font == font) {
                                            indexes.append(g.index);
                                            positions.append(QPointF(width, tm.tmAscent));
                                        }
                                        width += g.advance;
                                    });
        if (indexes.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(face.GetRawFont(font));
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    if (tm.tmUnderlined)
        painter.fillRect(
            QRectF(0, tm.tmAscent + face.GetUnderlinePosition(), width, face.GetLineThickness()),
            QColor::fromRgb(color));
}

} // namespace

// A run the context draws on the device shows the same pixels as its glyphs drawn in the run's
// own frame: the context places them on the device itself, yet no glyph may move by a pixel or
// blend otherwise, whatever the face, size, style, colour, fonts mixed in the text, background
// and the viewport's offset.
TEST(CDC, ARunShowsWhatItsGlyphsDrawnInTheRunsFrameShow) {
    struct Case {
        const char16_t* face;
        LONG height;
        LONG weight;
        BYTE italic;
        BYTE underline;
        COLORREF color;
        QPoint device;
        bool opaque;
    };
    const Case cases[] = {
        {u"Arial", -13, FW_NORMAL, 0, 0, RGB(0, 0, 0), {0, 0}, false},
        {u"SimSun", -20, FW_BOLD, 0, 0, RGB(200, 30, 60), {7, -5}, true},
        {u"Times New Roman", -9, FW_NORMAL, 1, 1, RGB(40, 160, 90), {-3, 11}, false},
        {u"KaiTi", -30, FW_BOLD, 1, 0, RGB(0, 0, 255), {0, 4}, true},
    };
    const std::u16string text = u"Ab,\x6C49\x5B57\x3002 9.5% (\x201Cx\x201D) fi\x00E9";
    for (const Case& c : cases) {
        LOGFONT lf = MakeLogFont(c.face, c.height, c.weight);
        lf.lfItalic = c.italic;
        lf.lfUnderline = c.underline;
        CFont font;
        font.CreateFontIndirect(&lf);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(360, 60, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 360, 60, RGB(255, 255, 255));
        QImage expected = bitmap.Image().copy();
        dc.SetViewportOrg(c.device.x(), c.device.y());
        dc.SelectObject(&font);
        dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
        dc.SetBkColor(RGB(255, 255, 0));
        dc.SetTextColor(c.color);
        // Twice, the second run over the first's glyphs, so they blend with what is there.
        for (const int x : {6, 9}) {
            dc.TextOut(x, 12, text.data(), static_cast<int>(text.size()));
            PaintRunInItsFrame(&expected, *font.GetFace(), {x, 12}, c.device, text,
                               qRgb(GetRValue(c.color), GetGValue(c.color), GetBValue(c.color)),
                               c.opaque ? std::optional(qRgb(255, 255, 0)) : std::nullopt);
        }
        dc.SelectObject(&bitmap);
        EXPECT_TRUE(bitmap.Image() == expected)
            << "face " << QString::fromUtf16(c.face).toStdString();
    }
}

// Runs left waiting in a batch show what the same runs drawn one by one show, pixel for pixel:
// fonts that take some glyphs from another font, two sizes and colours, bold and italic, runs
// over each other's glyphs, a moved viewport, a new clip, and runs that cannot wait (an
// underline, an opaque background, a turned font) between waiting ones.
TEST(CDC, RunsDrawnTogetherShowWhatTheyShowOneByOne) {
    struct Font {
        const char16_t* face;
        LONG height;
        LONG weight;
        BYTE italic;
        BYTE underline;
        LONG escapement;
    };
    const Font fonts[] = {
        {u"SimSun", -16, FW_NORMAL, 0, 0, 0}, {u"Times New Roman", -16, FW_NORMAL, 0, 0, 0},
        {u"SimSun", -24, FW_BOLD, 0, 0, 0},   {u"Arial", -11, FW_NORMAL, 1, 0, 0},
        {u"Arial", -16, FW_NORMAL, 0, 1, 0},  {u"Arial", -16, FW_NORMAL, 0, 0, 300},
    };
    struct Step {
        int font;
        COLORREF color;
        int x;
        int y;
        const char16_t* text;
        int bkMode = TRANSPARENT;
        int clipTop = 0;
        QPoint viewport = QPoint();
        QPoint window = QPoint();
        int zoom = 1;                // the viewport's extent against the window's
        QPoint worldMove = QPoint(); // a world transform that only moves
    };
    const Step steps[] = {
        {0, RGB(0, 0, 0), 4, 20,
         u"\x6C49\x5B57"
         u"Ab12,.\x3002"},
        {0, RGB(0, 0, 0), 90, 20, u"\x201C\x4E2D\x201D"},
        {1, RGB(0, 0, 0), 7, 22, u"Word over word"},
        {0, RGB(200, 30, 60), 60, 20, u"\x6587(9%)"},
        {2, RGB(200, 30, 60), 120, 40, u"\x5927\x5B57 Big"},
        {3, RGB(40, 160, 90), 121, 41, u"slanted text"},
        {4, RGB(40, 160, 90), 10, 60, u"under"},
        {3, RGB(40, 160, 90), 12, 62, u"after under"},
        {1, RGB(0, 0, 255), 50, 60, u"opaque", OPAQUE},
        {1, RGB(0, 0, 255), 52, 58, u"on opaque"},
        {5, RGB(0, 0, 255), 150, 90, u"turned"},
        {0, RGB(0, 0, 255), 140, 70, u"\x6C49 turned over", TRANSPARENT, 0, {3, -2}},
        {1, RGB(0, 0, 255), 20, 80, u"clipped halfway", TRANSPARENT, 86, {3, -2}},
        {1, RGB(0, 0, 255), 24, 82, u"clipped halfway", TRANSPARENT, 86, {3, -2}},
        {1, RGB(0, 0, 0), 30, 100, u"window moved", TRANSPARENT, 0, {3, -2}, {-5, 3}},
        {1, RGB(0, 0, 0), 20, 45, u"twice", TRANSPARENT, 0, {}, {}, 2},
        {0, RGB(0, 0, 0), 60, 96, u"\x6C49 world moved", TRANSPARENT, 0, {}, {}, 1, {7, 5}},
        {1, RGB(0, 0, 0), 33, 103, u"after the world", TRANSPARENT, 0, {3, -2}, {-5, 3}},
    };
    std::vector<std::unique_ptr<CFont>> made;
    for (const Font& f : fonts) {
        LOGFONT lf = MakeLogFont(f.face, f.height, f.weight);
        lf.lfItalic = f.italic;
        lf.lfUnderline = f.underline;
        lf.lfEscapement = f.escapement;
        made.push_back(std::make_unique<CFont>());
        made.back()->CreateFontIndirect(&lf);
    }
    const auto draw = [&](CTextBatch* batch) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(240, 120, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 240, 120, RGB(255, 255, 255));
        dc.SetBkColor(RGB(255, 255, 0));
        for (const Step& s : steps) {
            dc.SelectObject(made[static_cast<size_t>(s.font)].get());
            dc.SetTextColor(s.color);
            dc.SetBkMode(s.bkMode);
            dc.SetViewportOrg(s.viewport.x(), s.viewport.y());
            dc.SetWindowOrg(s.window.x(), s.window.y());
            dc.SetMapMode(s.zoom == 1 ? MM_TEXT : MM_ANISOTROPIC);
            if (s.zoom != 1) {
                dc.SetWindowExt(1, 1);
                dc.SetViewportExt(s.zoom, s.zoom);
            }
            const XFORM move{1,
                             0,
                             0,
                             1,
                             static_cast<float>(s.worldMove.x()),
                             static_cast<float>(s.worldMove.y())};
            dc.SetGraphicsMode(GM_ADVANCED);
            dc.SetWorldTransform(&move);
            dc.SetGraphicsMode(s.worldMove.isNull() ? GM_COMPATIBLE : GM_ADVANCED);
            dc.SelectClipRgn(nullptr);
            if (s.clipTop > 0)
                dc.IntersectClipRect(0, s.clipTop, 240, 120);
            const std::u16string_view text(s.text);
            dc.TextOut(s.x, s.y, text.data(), static_cast<int>(text.size()), batch);
        }
        dc.DrawBatch(batch);
        dc.SelectObject(&bitmap);
        return bitmap.Image().copy();
    };
    CTextBatch batch;
    const QImage together = draw(&batch);
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_TRUE(together == draw(nullptr));
}

// Glyphs that a batch cannot blend from their coverages (between whole pixels, or through a clip
// of more than one rectangle) still show what the runs drawn one by one show.
TEST(CDC, RunsBetweenPixelsOrThroughClipRegionsDrawnTogetherShowWhatTheyShowOneByOne) {
    struct Case {
        QPointF worldMove;
        QRect excluded; // a hole cut in the clip through the text
    };
    const Case cases[] = {
        {QPointF(0.5, 0), QRect()},
        {QPointF(0.25, 0.75), QRect()},
        {QPointF(0, 0), QRect(30, 0, 9, 120)},
        {QPointF(3, 2), QRect(0, 18, 240, 3)},
    };
    LOGFONT lf = MakeLogFont(u"SimSun", -16);
    CFont font;
    font.CreateFontIndirect(&lf);
    for (const Case& c : cases) {
        const auto draw = [&](CTextBatch* batch) {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap bitmap;
            bitmap.CreateBitmap(240, 60, 1, 32, nullptr);
            dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, 240, 60, RGB(255, 255, 255));
            dc.SelectObject(&font);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(200, 30, 60));
            dc.SetGraphicsMode(GM_ADVANCED);
            const XFORM move{1,
                             0,
                             0,
                             1,
                             static_cast<float>(c.worldMove.x()),
                             static_cast<float>(c.worldMove.y())};
            dc.SetWorldTransform(&move);
            if (!c.excluded.isNull())
                dc.ExcludeClipRect(c.excluded.left(), c.excluded.top(), c.excluded.right() + 1,
                                   c.excluded.bottom() + 1);
            const std::u16string_view first = u"\x6C49\x5B57 Ab12";
            const std::u16string_view second = u"Word over \x5B57";
            dc.TextOut(4, 20, first.data(), static_cast<int>(first.size()), batch);
            dc.TextOut(20, 30, second.data(), static_cast<int>(second.size()), batch);
            dc.DrawBatch(batch);
            dc.SelectObject(&bitmap);
            return bitmap.Image().copy();
        };
        CTextBatch batch;
        EXPECT_TRUE(draw(&batch) == draw(nullptr))
            << "move " << c.worldMove.x() << "," << c.worldMove.y() << " hole " << c.excluded.x();
    }
}
