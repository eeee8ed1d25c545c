/*
 * Pins the outline functions to exact integer coordinates, without a document or a device context.
 * The box shapes share one reference box, 1000 wide and 600 high, first with no adjust value and
 * then with values beyond the allowed range. Triangles and quadrilaterals take raw points instead,
 * because the order of the drag decides which way they face. The last tests check the scaling of
 * finished outlines and the step lists of curves.
 */
#include "objects/shapes/ShapeGeometry.h"

#include <gtest/gtest.h>

using namespace ShapeOutline;

namespace {

const ShapeBox kBox = ShapeBox::Of({100, 200}, {1100, 800});

} // namespace

TEST(ShapeGeometry, BoxIsTheSameWhicheverCornerIsDraggedFirst) {
    const ShapeBox back = ShapeBox::Of({1100, 800}, {100, 200});
    EXPECT_EQ(back.left, 100);
    EXPECT_EQ(back.bottom, 800);
    // The lists are compared in order, so the outline must also start at the same corner and run
    // the same way round.
    EXPECT_EQ(Diamond(back), Diamond(kBox));
    EXPECT_EQ(Pentagon(back), Pentagon(kBox));
    EXPECT_EQ(Hexagon(back, std::nullopt), Hexagon(kBox, std::nullopt));
}

TEST(ShapeGeometry, OutlinesOfTheReferenceBox) {
    EXPECT_EQ(Pentagon(kBox),
              CPointVec({{600, 200}, {100, 400}, {300, 800}, {900, 800}, {1100, 400}}));
    EXPECT_EQ(Hexagon(kBox, std::nullopt),
              CPointVec({{350, 200}, {100, 500}, {350, 800}, {850, 800}, {1100, 500}, {850, 200}}));
    EXPECT_EQ(Diamond(kBox), CPointVec({{600, 200}, {100, 500}, {600, 800}, {1100, 500}}));
    EXPECT_EQ(Octagon(kBox, std::nullopt)[0], CPoint(250, 200)); // cut 150
    EXPECT_EQ(Cross(kBox, std::nullopt)[1], CPoint(250, 350));   // inset 150
    EXPECT_EQ(RoundRectRadius(kBox), 100);
    const Cube cube = CubeOf(kBox, std::nullopt);
    EXPECT_EQ(cube.t, 150);
    EXPECT_EQ(cube.d, 259);
    const Cylinder cyl = CylinderOf(kBox, std::nullopt);
    EXPECT_EQ(cyl.u, 150);
    EXPECT_EQ(cyl.y1, 275);
    EXPECT_EQ(cyl.y2, 725);
    EXPECT_EQ(RingInner(kBox, std::nullopt), CRect(350, 350, 850, 650));
    // The adjust value is an x position: 300 lies 200 in from the left, a fifth of the width, so
    // top and bottom move in by a fifth of the height, 120.
    EXPECT_EQ(RingInner(kBox, 300), CRect(300, 320, 900, 680));
}

TEST(ShapeGeometry, AdjustPointsAreClampedIntoTheirRange) {
    // Hexagon inset: the adjust x is held between left and the middle.
    EXPECT_EQ(Hexagon(kBox, CPoint(0, 0))[0], CPoint(100, 200));
    EXPECT_EQ(Hexagon(kBox, CPoint(5000, 0))[0], CPoint(600, 200));
    // Octagon: never more than half the height.
    EXPECT_EQ(Octagon(kBox, CPoint(590, 0))[0], CPoint(400, 200));
    // Cube: the rise never exceeds the height.
    const Cube deep = CubeOf(kBox, 1099);
    EXPECT_EQ(deep.t, 346);
    EXPECT_LE(deep.d, kBox.H());
    // Cylinder: the ellipse is at most half the height.
    EXPECT_EQ(CylinderOf(kBox, 900).u, 300);
    // An adjust x of 0 lies left of the box, so without a lower limit the size would turn
    // negative.
    EXPECT_EQ(CylinderOf(kBox, 0).u, 2);
    EXPECT_EQ(PlaqueRadius(kBox, 0), 1);
    EXPECT_EQ(PlaqueRadius(kBox, std::nullopt), 150);
}

TEST(ShapeGeometry, TrianglesAndQuadrilateralsFollowTheDragDirection) {
    // Dragged upward, the isosceles triangle has its apex at the bottom.
    EXPECT_EQ(IsoscelesTriangle({1100, 800}, {100, 200}),
              CPointVec({{1100, 800}, {100, 200}, {2100, 200}}));
    // The trapezoid dragged upward has its short side at the bottom.
    const CPointVec down = Trapezoid({{100, 200}, {1100, 800}});
    EXPECT_EQ(down, CPointVec({{350, 200}, {100, 800}, {1100, 800}, {850, 200}}));
    const CPointVec up = Trapezoid({{1100, 800}, {100, 200}});
    // The inset of 250 is now taken from the right edge, where the drag began: 1100 less 250 is
    // 850.
    EXPECT_EQ(up, CPointVec({{850, 800}, {1100, 200}, {100, 200}, {350, 800}}));
    // Stored as three points, the fourth corner is derived.
    EXPECT_EQ(Trapezoid({{350, 200}, {100, 800}, {1100, 800}}), down);
    const CPointVec para = Parallelogram({{100, 200}, {1100, 800}});
    EXPECT_EQ(para, CPointVec({{350, 200}, {100, 800}, {850, 800}, {1100, 200}}));
    // The fourth corner is the first plus the third minus the second: x is 350 + 850 - 100 = 1100,
    // y is 200.
    EXPECT_EQ(Parallelogram({{350, 200}, {100, 800}, {850, 800}}), para);
    EXPECT_EQ(Parallelogram({{1100, 800}, {100, 200}}),
              CPointVec({{850, 800}, {1100, 200}, {350, 200}, {100, 800}}));
}

TEST(ShapeGeometry, PreviewScaleTruncatesProducts) {
    const PreviewScale twice{2.0, 2.0};
    EXPECT_EQ(
        twice.Apply(Hexagon(kBox, std::nullopt)),
        CPointVec({{700, 400}, {200, 1000}, {700, 1600}, {1700, 1600}, {2200, 1000}, {1700, 400}}));
    const PreviewScale third{1.0 / 3.0, 1.0};
    EXPECT_EQ(third.Apply(CPoint(100, 7)), CPoint(33, 7));
    EXPECT_TRUE(PreviewScale().IsIdentity());
}

TEST(ShapeGeometry, ClosedSmoothSquareRoundsBetweenSideMiddles) {
    const CPointVec square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const PathSteps steps = ClosedCurvePath(square, {1, 1, 1, 1});
    // A wrong count must stop the test here, as the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0], (PathStep{PathStep::Move, {{500, 0}}}));
    // With point 0 smooth the path cannot start on that corner, so it starts at the middle of the
    // first side and this line has no length.
    EXPECT_EQ(steps[1], (PathStep{PathStep::Line, {{500, 0}}}));
    // Each control point lies halfway between a side's middle and the corner: (500, 0) and (1000,
    // 0) give (750, 0).
    EXPECT_EQ(steps[2], (PathStep{PathStep::Bezier, {{750, 0}, {1000, 250}, {1000, 500}}}));
    EXPECT_EQ(steps[4], (PathStep{PathStep::Bezier, {{1000, 750}, {750, 1000}, {500, 1000}}}));
    EXPECT_EQ(steps[8], (PathStep{PathStep::Bezier, {{0, 250}, {250, 0}, {500, 0}}}));
    EXPECT_EQ(steps[9], (PathStep{PathStep::Line, {{500, 0}}}));

    const PathSteps straight = ClosedCurvePath(square, {0, 0, 0, 0});
    EXPECT_EQ(straight.front(), (PathStep{PathStep::Move, {{0, 0}}}));
    EXPECT_EQ(straight.size(), 6u);
}

TEST(ShapeGeometry, OpenCurveIgnoresTheEndFlags) {
    const CPointVec pts = {{0, 0}, {100, 0}, {100, 100}};
    // An end point has a neighbour on one side only, so there is no second side to round towards.
    EXPECT_EQ(OpenCurvePath(pts, {1, 0, 1}), OpenCurvePath(pts, {0, 0, 0}));
    const PathSteps smooth = OpenCurvePath(pts, {0, 1, 0});
    ASSERT_EQ(smooth.size(), 4u);
    EXPECT_EQ(smooth[1], (PathStep{PathStep::Line, {{50, 0}}}));
    EXPECT_EQ(smooth[2], (PathStep{PathStep::Bezier, {{75, 0}, {100, 25}, {100, 50}}}));
    EXPECT_EQ(smooth[3], (PathStep{PathStep::Line, {{100, 100}}}));
    // Missing flags count as straight; no points give no path.
    EXPECT_EQ(OpenCurvePath(pts, {}), OpenCurvePath(pts, {0, 0, 0}));
    EXPECT_TRUE(OpenCurvePath({}, {}).empty());
    // Two points enclose no area, so the result is empty although both flags are set.
    EXPECT_TRUE(ClosedCurvePath({{0, 0}, {1, 1}}, {1, 1}).empty());
}
