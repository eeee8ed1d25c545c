// The frame painter of text boxes: a golden sheet of every frame kind, the side a tail or
// leader leaves from, the tail's base, the marks at a leader's ends and the text rectangles.
#include "GoldenImage.h"
#include "TextBoxFixture.h"

#include "objects/gdi/Hls.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

constexpr int kCellW = 110;
constexpr int kCellH = 100;

// Draws the frame of a box of the kind over the given points (pixels), thin black line, light
// yellow fill.
Canvas& DrawFrame(Canvas& canvas, WORD kind, std::initializer_list<CPoint> points,
                  BYTE startEnd = 0, BYTE endEnd = 0, COLORREF line = 0, WORD lineStyle = 2) {
    TestDoc doc;
    CTextBoxItem box(&doc, &doc.List());
    box.SetFrameKindValue(kind);
    box.SetLineEnds(startEnd, endEnd);
    CPointList list;
    for (const CPoint& p : points)
        list.Add(p.x, p.y);
    box.DrawFrame(&canvas.dc, 1.0, &list, lineStyle, line, 1001, 0x80FFFF);
    return canvas;
}

bool Painted(const Canvas& canvas, int x, int y) {
    return !canvas.IsWhite(x, y);
}

} // namespace

TEST(TextBoxFrame, EveryKindMatchesItsGoldenSheet) {
    // Kinds 0 to 19 in rows; columns: a small box, a large one, the large one turned, and the
    // large one with its tip, dot or leader moved to the other side.
    const int kinds = 20;
    QImage sheet(kCellW * 4, kCellH * kinds, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&sheet);
    for (int kind = 0; kind < kinds; ++kind) {
        for (int column = 0; column < 4; ++column) {
            TestDoc doc;
            const CRect drag = column == 0 ? CRect(0, 0, 40, 24) : CRect(0, 0, 64, 36);
            auto box = MakeTextBox(doc, static_cast<WORD>(kind), drag);
            box->SetFillStyle(1001);
            box->SetFillColor(0x80FFFF);
            box->SetLineColor(0x993300);
            box->SetText(nullptr); // the frame alone: text drawing belongs to the text tests
            box->SetOrigin(CPoint(150, column == 2 ? 600 : 150));
            if (column == 2)
                box->SetAngle(0.5236);
            if (column == 3) {
                // Mirror the extra points across the box's middle.
                const CPoint p0 = [&] {
                    CPoint p;
                    box->GetPoints().GetAt(&p, 0);
                    return p;
                }();
                CPoint p1;
                box->GetPoints().GetAt(&p1, 1);
                for (int i = 2; i < box->GetPoints().GetCount(); ++i) {
                    int* p = box->ChangePoints().GetPointPtr(i);
                    p[0] = p0.x + p1.x - p[0];
                    p[1] = p0.y + p1.y - p[1];
                }
            }
            box->Draw(&dc, 1.0, column * kCellW, kind * kCellH, 0, nullptr);
        }
    }
    dc.DetachImage();
    const char* columns[] = {"small", "large", "turned", "tip moved"};
    ExpectGoldenImage(sheet, "boxes/frames.png", kCellW, kCellH, [&](int column, int row) {
        return "kind " + std::to_string(row) + " " + columns[column];
    });
}

TEST(TextBoxFrame, TailLeavesFromTheSideFacingItsTip) {
    // Box (20, 20)-(120, 70): centre (70, 45); the diagonal through the top-right corner
    // rises 25 over 50.
    struct Case {
        CPoint tip;
        CPoint outsideTop;   // just above the top edge, inside the tail when it leaves there
        CPoint outsideRight; // just right of the right edge
        bool top;
    };
    const Case cases[] = {
        {{170, -5}, {116, 19}, {121, 24}, true}, // on the diagonal through the top-right corner
        {{-30, -5}, {24, 19}, {0, 0}, true},     // on the diagonal through the top-left corner
        {{170, -4}, {0, 0}, {121, 24}, false},   // just below that diagonal: the right side
    };
    for (const Case& c : cases) {
        Canvas canvas(200, 100);
        DrawFrame(canvas, 2, {{20, 20}, {120, 70}, c.tip});
        if (c.top) {
            EXPECT_TRUE(Painted(canvas, c.outsideTop.x, c.outsideTop.y)) << c.tip.x;
        } else {
            EXPECT_TRUE(Painted(canvas, c.outsideRight.x, c.outsideRight.y)) << c.tip.x;
            EXPECT_FALSE(Painted(canvas, 116, 19));
        }
    }
}

TEST(TextBoxFrame, TailBaseIsAFifthOfItsSideAndStaysOnIt) {
    // A 1000 by 500 box drawn at a tenth: (10, 10)-(110, 60), centre (60, 35).
    Canvas below(130, 120);
    DrawFrame(below, 2, {{10, 10}, {110, 60}, {60, 110}});
    // The base runs from 50 to 70 on the bottom side: the tail is 20 wide just below it.
    EXPECT_TRUE(Painted(below, 51, 61));
    EXPECT_TRUE(Painted(below, 69, 61));
    EXPECT_FALSE(Painted(below, 47, 61));
    EXPECT_FALSE(Painted(below, 73, 61));
    // Pointing at the right side 2 below the top: the base would pass the corner, so it runs
    // from the top down 10.
    Canvas corner(160, 80);
    DrawFrame(corner, 2, {{10, 10}, {110, 60}, {160, -3}});
    EXPECT_TRUE(Painted(corner, 111, 11));
    EXPECT_TRUE(Painted(corner, 111, 18));
    EXPECT_FALSE(Painted(corner, 111, 23));
}

TEST(TextBoxFrame, BevelWithABlackLineTakesTheFillColour) {
    Canvas canvas(130, 100);
    DrawFrame(canvas, 8, {{10, 10}, {110, 70}});
    // Bevel 10: the left face in the fill colour's shade, the inner outline in the fill colour.
    EXPECT_EQ(canvas.At(13, 40), ScaleLightness(0x80FFFF, 0.9));
    EXPECT_EQ(canvas.At(20, 40), 0x80FFFFu);
    int black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 130; ++x)
            black += canvas.At(x, y) == 0;
    EXPECT_EQ(black, 0);
}

TEST(TextBoxFrame, RoundedCornersOfTheTwoKinds) {
    // Box 120 by 60: kind 3's corner ellipses are 10 wide (radius 5), kind 4's arcs radius 10.
    Canvas round(140, 80);
    DrawFrame(round, 3, {{10, 10}, {130, 70}});
    Canvas callout(140, 140);
    DrawFrame(callout, 4, {{10, 10}, {130, 70}, {70, 130}});
    EXPECT_TRUE(Painted(round, 12, 12));
    EXPECT_FALSE(Painted(callout, 12, 12));
    EXPECT_TRUE(Painted(callout, 16, 16));
    EXPECT_TRUE(Painted(callout, 70, 120)); // the tail
}

TEST(TextBoxFrame, LeadersAndTheirEndMarks) {
    // Kind 11 with the four points SetFrameKind gives: a leader of two segments from the box
    // to point 2 and on to point 3.
    Canvas leader(200, 160);
    DrawFrame(leader, 11, {{10, 10}, {110, 50}, {140, 120}, {180, 120}}, 1, 1);
    EXPECT_TRUE(Painted(leader, 160, 120)); // the second segment
    // The first one leaves the bottom side where the line from the centre (60, 30) to point 2
    // crosses it, at (77, 50), and passes (117, 95).
    EXPECT_TRUE(Painted(leader, 117, 95) || Painted(leader, 118, 95));
    EXPECT_TRUE(Painted(leader, 77, 51) || Painted(leader, 78, 51));
    // Code 5 draws nothing at the start and a square corner mark at the end.
    Canvas start(200, 160);
    DrawFrame(start, 16, {{10, 10}, {110, 50}, {140, 120}, {180, 120}}, 5, 0);
    Canvas end(200, 160);
    DrawFrame(end, 16, {{10, 10}, {110, 50}, {140, 120}, {180, 120}}, 0, 5);
    Canvas plain(200, 160);
    DrawFrame(plain, 16, {{10, 10}, {110, 50}, {140, 120}, {180, 120}}, 0, 0);
    int startDiff = 0, endDiff = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) {
            startDiff += start.At(x, y) != plain.At(x, y);
            endDiff += end.At(x, y) != plain.At(x, y);
        }
    }
    EXPECT_EQ(startDiff, 0);
    EXPECT_GT(endDiff, 10);
    // Kinds 13 to 15 draw the side the leader leaves from; kinds 16 to 18 only fill.
    Canvas side(200, 160);
    DrawFrame(side, 13, {{10, 10}, {110, 50}, {60, 120}});
    EXPECT_TRUE(Painted(side, 30, 50));
    EXPECT_EQ(side.At(30, 10), 0x80FFFFu);
    Canvas label(200, 160);
    DrawFrame(label, 9, {{20, 10}, {110, 50}, {10, 10}});
    EXPECT_EQ(label.At(20, 30), 0x80FFFFu); // no outline
    EXPECT_TRUE(Painted(label, 10, 10));    // the dot
}

TEST(TextBoxFrame, UnknownKindsDrawNothingAndUseTheWholeBox) {
    for (WORD kind : {WORD{0}, WORD{19}}) {
        Canvas canvas(130, 100);
        DrawFrame(canvas, kind, {{10, 10}, {110, 70}, {50, 90}});
        EXPECT_FALSE(Painted(canvas, 10, 10));
        EXPECT_FALSE(Painted(canvas, 60, 40));
        EXPECT_EQ(CTextBoxItem::TextRectOf(kind, CRect(0, 0, 1800, 900)), CRect(0, 0, 1800, 900));
    }
}

TEST(TextBoxFrame, TextRectangleOfEveryKind) {
    const CRect b(100, 200, 1900, 1100); // 1800 by 900
    const struct {
        WORD kind;
        CRect text;
    } cases[] = {
        {1, {140, 280, 1860, 1100}},  {2, {140, 280, 1860, 1100}}, {3, {150, 250, 1850, 1050}},
        {4, {150, 250, 1850, 1050}},  {5, {364, 332, 1636, 968}},  {6, {364, 332, 1636, 968}},
        {7, {550, 425, 1450, 875}},   {8, {350, 450, 1650, 850}},  {9, {140, 200, 1860, 1100}},
        {18, {140, 200, 1860, 1100}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTextBoxItem::TextRectOf(c.kind, b), c.text) << c.kind;
}
