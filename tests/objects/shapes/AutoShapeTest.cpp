/*
 * Checks the geometry helpers for arrowheads, square marks and ruler ticks by their numbers, then
 * the ruler and polygon drawing by pixels on a canvas. Canvas pixels compare equal to the COLORREF
 * values passed in, so 0x0000FF is red here.
 */
#include "PageFixture.h"

#include "objects/shapes/AutoShape.h"

#include <gtest/gtest.h>

using namespace vzxtest;

TEST(AutoShape, ArrowSizeExtraDependsOnlyOnStyleAndCode) {
    struct Case {
        WORD style;
        int code;
        int extra;
    };
    for (const Case c : {Case{2, 4, 1}, Case{6, 2, 1}, Case{3, 3, 1}, Case{7, 4, 0}, Case{1, 4, 0},
                         Case{2, 1, 0}, Case{2, 5, 0}, Case{2, 6, 0}}) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.code);
        EXPECT_EQ(ArrowSizeExtra(c.style, c.code), c.extra);
    }
}

TEST(AutoShape, ArrowheadCornersLieAroundTheLineEnd) {
    // A line from (0, 0) to (100, 0); size 2.
    EXPECT_EQ(ArrowheadTriangle({0, 0}, {100, 0}, 2), CPointVec({{102, 0}, {92, -4}, {92, 4}}));
    // The tip stops 4 short of the line end, where the full arrowhead reaches 2 past it. Both are
    // 10 long, with half widths of 3 and 4.
    EXPECT_EQ(ShortArrowheadTriangle({0, 0}, {100, 0}, 2), CPointVec({{96, 0}, {86, -3}, {86, 3}}));
    EXPECT_EQ(SquareMarkPolyline({0, 0}, {100, 0}, 2),
              CPointVec({{100, 0}, {88, 0}, {88, -12}, {100, -12}, {100, 0}}));
}

TEST(AutoShape, RulerTicksAtMillimetres) {
    const double upm = RulerUnitsPerMm(96, 1.0);
    EXPECT_DOUBLE_EQ(upm, 3.7795275590551185);
    // 1000 / 3.78 is about 264.6 and gives 265 ticks, while a length of zero gives none.
    EXPECT_EQ(RulerTickCount(1000, upm), 265);
    EXPECT_EQ(RulerTickCount(0, upm), 0);
}

TEST(AutoShape, RulerDrawsABandTicksAndLabels) {
    TestDoc doc;
    CAutoShape shape(&doc, &doc.List(), 0x1101);
    Canvas canvas(300, 120);
    shape.DrawRuler(&canvas.dc, 1.0, 20, 20, 220, 20, FALSE);
    // The band lies below a left-to-right segment, filled in the ruler colour.
    EXPECT_EQ(canvas.At(120, 35), 0xFFF1D6u);
    EXPECT_TRUE(canvas.IsWhite(120, 5));
    // Ticks every millimetre (3.78 pixels): the fifth is 5 pixels long, the first 3.
    EXPECT_EQ(canvas.At(38, 24), 0u);
    // The first tick stands at 20 + 3.78, column 23, and ends before row 24, so the band colour
    // shows there.
    EXPECT_EQ(canvas.At(23, 24), 0xFFF1D6u);
}

TEST(AutoShape, PolygonPathOutlinesAndFills) {
    Canvas canvas(100, 100);
    const CPoint square[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    CAutoShape::DrawPolygonPath(&canvas.dc, 1.0, 2, 0x00FF00, 1001, 0x0000FF, square, 4);
    EXPECT_EQ(canvas.At(50, 50), 0x0000FFu);
    // The outline is 2 wide and centred near x = 10, so column 10 takes the line colour.
    EXPECT_EQ(canvas.At(10, 50), 0x00FF00u);
    EXPECT_TRUE(canvas.IsWhite(5, 5));
}
