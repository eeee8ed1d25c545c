/*
 * Renders flowchart symbols into small images and compares pixels, and checks the path and polygon
 * builders on a fixed box. Image comparisons prove independence from the drag direction; single
 * pixels prove inner lines and fills. The probe positions follow from fractions of the box's width
 * and height.
 */
#include "PageFixture.h"
#include "ShapeKinds.h"

#include "objects/shapes/FlowchartShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// Width 1000 and height 600, so a tenth of the height is 60 and a fifth of the width is 200.
const ShapeBox kBox{100, 200, 1100, 800};

// Draws one shape from two drag points in black with a red fill: 0x0000FF is a COLORREF, whose low
// byte is red. The image is detached before it is returned, so the device context lets go of it
// first.
QImage Render(WORD kind, CPoint a, CPoint b, WORD fillCode = 1001) {
    TestDoc doc;
    auto shape = MakeKind(doc, kind);
    QImage image(140, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    CPointList points;
    points.Add(a.x, a.y);
    points.Add(b.x, b.y);
    shape->DrawShape(&dc, 1.0, &points, 2, 0, fillCode, 0x0000FF);
    dc.DetachImage();
    return image;
}

} // namespace

TEST(FlowchartShapes, EverySymbolIgnoresTheDragDirection) {
    for (const KindRow& row : KindsOf("flowchart")) {
        SCOPED_TRACE(row.name);
        const QImage forward = Render(row.kind, {10, 10}, {130, 100});
        EXPECT_EQ(forward, Render(row.kind, {130, 100}, {10, 10}));
        EXPECT_EQ(forward, Render(row.kind, {10, 100}, {130, 10}));
    }
}

TEST(FlowchartShapes, OutlinesOnTheReferenceBox) {
    const PathSteps document = FlowDocumentPath(kBox);
    // The left side ends a tenth of the height above the bottom, 800 - 60 = 740. The wave's
    // control points go to 860 and 680.
    EXPECT_EQ(document[1], (PathStep{PathStep::Line, {CPoint(100, 740)}}));
    EXPECT_EQ(document[2], (PathStep{PathStep::Bezier,
                                     {CPoint(600, 860), CPoint(600, 680), CPoint(1100, 680)}}));
    const PathSteps tape = FlowPunchedTapePath(kBox);
    EXPECT_EQ(tape.front(), (PathStep{PathStep::Move, {CPoint(100, 260)}}));
    EXPECT_EQ(tape.back().p[2], CPoint(100, 260));
    // The lower corners are drawn in by a fifth of the width, to 300 and 900.
    EXPECT_EQ(FlowchartPolygons(0x1508, kBox),
              (std::vector<CPointVec>{{{100, 200}, {300, 800}, {900, 800}, {1100, 200}}}));
    EXPECT_EQ(FlowchartPolygons(0x150E, kBox).size(), 2u);
    EXPECT_TRUE(FlowchartPolygons(0x1505, kBox).empty());
}

TEST(FlowchartShapes, InnerLinesOfTheProcessAndJunctionSymbols) {
    // Box (10, 10)-(130, 100): W 120, H 90.
    const QImage predefined = Render(0x1501, {10, 10}, {130, 100});
    EXPECT_EQ(predefined.pixel(22, 50), qRgb(0, 0, 0));  // x = xmin + W/10
    EXPECT_EQ(predefined.pixel(118, 50), qRgb(0, 0, 0)); // x = xmax - W/10
    const QImage storage = Render(0x1502, {10, 10}, {130, 100});
    EXPECT_EQ(storage.pixel(34, 60), qRgb(0, 0, 0)); // x = xmin + W/5
    EXPECT_EQ(storage.pixel(80, 28), qRgb(0, 0, 0)); // y = ymin + H/5
    // The summing junction's cross ends on the ellipse: m = 42, r = 31 around (70, 55).
    const QImage junction = Render(0x150C, {10, 10}, {130, 100});
    // The diagonal falls 31 for 42 across, so 30 across gives 22 down. The next probe lies between
    // the arms and shows the fill.
    EXPECT_EQ(junction.pixel(70 + 30, 55 + 22), qRgb(0, 0, 0));
    EXPECT_EQ(junction.pixel(70, 55 + 20), qRgb(255, 0, 0));
}

TEST(FlowchartShapes, BackDocumentsAreFilledWhiteWithoutAFill) {
    const QImage stack = Render(0x1504, {10, 10}, {130, 100}, 1000);
    // Inside the front sheet, on the left edges of the two sheets behind it.
    EXPECT_EQ(stack.pixel(22, 50), qRgb(255, 255, 255));
    EXPECT_EQ(stack.pixel(34, 50), qRgb(255, 255, 255));
    EXPECT_EQ(stack.pixel(34, 15), qRgb(0, 0, 0)); // the back sheet's edge where it shows
    const QImage filled = Render(0x1504, {10, 10}, {130, 100});
    EXPECT_EQ(filled.pixel(70, 60), qRgb(255, 0, 0));
}
