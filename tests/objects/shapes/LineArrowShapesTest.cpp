#include "PageFixture.h"

#include "objects/gdi/Geometry.h"
#include "objects/shapes/LineArrowShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

const CPoint kLineFrom(100, 200);
const CPoint kLineTo(1100, 800);

// Draws the kind from a to b (pixels) with a thin black line and red fill.
template <typename Shape>
void DrawKind(Canvas& canvas, const CPoint& a, const CPoint& b, WORD lineStyle = 2) {
    TestDoc doc;
    Shape shape(&doc, &doc.List());
    CPointList points;
    points.Add(a.x, a.y);
    points.Add(b.x, b.y);
    shape.DrawShape(&canvas.dc, 1.0, &points, lineStyle, 0, 1001, 0x0000FF);
}

} // namespace

TEST(LineArrowShapes, EquilibriumLinesAndBarbs) {
    const auto [a, b] = EquilibriumPolylines(0x1301, kLineFrom, kLineTo, 2);
    EXPECT_EQ(a, (CPointVec{{103, 195}, {1103, 795}, {1089, 773}}));
    EXPECT_EQ(b, (CPointVec{{111, 227}, {97, 205}, {1097, 805}}));
    // Dragged the other way the same figure is drawn, its two lines swapping roles.
    const auto [c, d] = EquilibriumPolylines(0x1301, kLineTo, kLineFrom, 2);
    EXPECT_EQ(c[0], b[2]);
    EXPECT_EQ(d[2], a[0]);
    // The other kind turns its barbs the other way round.
    const auto [e, f] = EquilibriumPolylines(0x1302, kLineFrom, kLineTo, 2);
    EXPECT_EQ(e[1], a[0]);
    EXPECT_EQ(f[2], b[1]);
}

TEST(LineArrowShapes, EquilibriumSpacingGrowsWithThePen) {
    // Line style 13 is 16/96 inch: the two lines lie 6 x 16 = 96 pixels apart.
    const auto [a, b] = EquilibriumPolylines(0x1301, {0, 100}, {1000, 100}, 16);
    EXPECT_EQ(b[1].y - a[0].y, 96);
    Canvas canvas(400, 300);
    DrawKind<CShapeEquilibriumArrow>(canvas, {50, 150}, {350, 150}, 13);
    EXPECT_FALSE(canvas.IsWhite(200, 150 - 48));
    EXPECT_FALSE(canvas.IsWhite(200, 150 + 48));
    EXPECT_TRUE(canvas.IsWhite(200, 150));
}

TEST(LineArrowShapes, FilledArrowHeadIsSixUnitsLong) {
    const CPointVec arrow = FilledArrowOutline(0x1303, {100, 100}, {400, 100}, 3);
    // The head's base 18 pixels back from the tip, the shaft 3 to either side.
    const CPointVec expected = {{400, 100}, {382, 91},  {382, 97}, {100, 97},
                                {100, 103}, {382, 103}, {382, 109}};
    EXPECT_EQ(arrow, expected);
    const CPointVec both = FilledArrowOutline(0x1304, {100, 100}, {400, 100}, 3);
    ASSERT_EQ(both.size(), 10u);
    EXPECT_EQ(both[5], CPoint(100, 100));
    EXPECT_EQ(both[4], CPoint(118, 91));
}

TEST(LineArrowShapes, CurvedArrowsFollowTheDrag) {
    // 0x131B from (10, 10) to (110, 70): the band starts at the top-left corner and its tip
    // is at (110, 55); reversed, the figure turns half a turn, its tip at (10, 25).
    Canvas forward(120, 80);
    DrawKind<CShapeCurvedArrowHorz>(forward, {10, 10}, {110, 70});
    EXPECT_FALSE(forward.IsWhite(11, 11));
    EXPECT_FALSE(forward.IsWhite(108, 55));
    EXPECT_TRUE(forward.IsWhite(108, 25));
    Canvas reversed(120, 80);
    DrawKind<CShapeCurvedArrowHorz>(reversed, {110, 70}, {10, 10});
    EXPECT_FALSE(reversed.IsWhite(108, 69));
    EXPECT_FALSE(reversed.IsWhite(12, 25));
    EXPECT_TRUE(reversed.IsWhite(12, 55));
    // 0x131E: the tip at (xb, y0 + q) = (76, 25), the band's end at x1 between 55 and 70.
    Canvas back(120, 80);
    DrawKind<CShapeCurvedArrowBack>(back, {10, 10}, {110, 70});
    EXPECT_FALSE(back.IsWhite(74, 25));
    EXPECT_FALSE(back.IsWhite(109, 62));
    EXPECT_TRUE(back.IsWhite(109, 45));
}

TEST(LineArrowShapes, CurvedArrowWithAnEmptyArcDrawsNothing) {
    for (const CPoint& end : {CPoint(110, 10), CPoint(10, 70), CPoint(12, 12)}) {
        Canvas canvas(120, 80);
        DrawKind<CShapeCurvedArrowHorz>(canvas, {10, 10}, end);
        DrawKind<CShapeUTurnArrow>(canvas, {10, 10}, end);
        DrawKind<CShapeCurvedArrowVert>(canvas, {10, 10}, end);
        DrawKind<CShapeCurvedArrowBack>(canvas, {10, 10}, end);
        EXPECT_EQ(canvas.IsWhite(10, 10) && canvas.IsWhite(60, 10) && canvas.IsWhite(10, 40), true)
            << end.x << "," << end.y;
    }
}

TEST(LineArrowShapes, ConnectorsEndInAnArrowhead) {
    EXPECT_EQ(ElbowPolyline(0x131F, kLineFrom, kLineTo),
              (CPointVec{{100, 800}, {100, 200}, {1100, 200}, {1100, 800}}));
    EXPECT_EQ(ElbowPolyline(0x1320, kLineFrom, kLineTo),
              (CPointVec{{1100, 200}, {100, 200}, {100, 800}, {1100, 800}}));
    TestDoc doc;
    CShapeElbowArrowVert elbow(&doc, &doc.List());
    EXPECT_EQ(elbow.GetStartArrow(), 1);
    EXPECT_EQ(elbow.GetEndArrow(), 4);
    CPointList points;
    points.Add(10, 10);
    points.Add(100, 70);
    Canvas canvas(120, 80);
    elbow.DrawShape(&canvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
    EXPECT_FALSE(canvas.IsWhite(95, 68)); // the arrowhead at (x1, y1)
    EXPECT_TRUE(canvas.IsWhite(95, 8));   // none at (x1, y0)
    elbow.SetArrows(4, elbow.GetEndArrow());
    elbow.DrawShape(&canvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
    EXPECT_FALSE(canvas.IsWhite(95, 8));
}
