// The recognizer's geometry: the sorted list, the measures, the derived polygons of a sketch,
// the inner-point count and the ellipse outline.
#include "objects/ink/Sketch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Pts = std::vector<CSketchPoint>;

Pts VerticesOf(const CSketchPolygon& polygon) {
    Pts out;
    for (int i = 0; i < polygon.GetCount(); ++i)
        out.push_back({polygon.GetAt(i).x, polygon.GetAt(i).y});
    return out;
}

// A sketch of one stroke through the given points, keeping the stroke alive with it.
struct OneStroke {
    explicit OneStroke(const Pts& points) {
        for (const auto& p : points)
            stroke.AddPoint(p.x, p.y);
        sketch.AddStroke(stroke);
    }
    CSketchStroke stroke;
    CSketch sketch;
};

// The outline of a polygon walked every `step` pixels, as a stroke.
Pts Walk(const Pts& corners, int step) {
    Pts out{corners[0]};
    for (size_t i = 1; i < corners.size(); ++i) {
        const CSketchPoint& a = corners[i - 1];
        const CSketchPoint& b = corners[i];
        const int n = std::max(1, static_cast<int>(SketchDistance(a, b)) / step);
        for (int s = 1; s <= n; ++s)
            out.push_back({a.x + (b.x - a.x) * s / n, a.y + (b.y - a.y) * s / n});
    }
    return out;
}

} // namespace

TEST(CursorList, SortedInsertKeepsKeysAscendingAndPutsTheNewestOfEqualKeysFirst) {
    CSortedCursorList<char> equal(true);
    for (auto [c, key] : std::vector<std::pair<char, double>>{
             {'a', 2.0}, {'b', 1.0}, {'c', 2.0}, {'d', 3.0}, {'e', 0.5}, {'f', 2.0}})
        EXPECT_EQ(equal.Insert(c, key), nullptr);
    std::string order;
    for (int i = 0; i < equal.GetCount(); ++i)
        order += equal.GetAt(i);
    EXPECT_EQ(order, "ebfcad");

    CSortedCursorList<char> unique(false);
    unique.Insert('a', 1.0);
    char* present = unique.Insert('b', 1.0);
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(*present, 'a');
    EXPECT_EQ(unique.GetCount(), 1);
}

TEST(RecognizerGeometry, Measures) {
    EXPECT_DOUBLE_EQ(SketchDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(TriangleArea({0, 0}, {10, 0}, {0, 10}), 50.0);
    EXPECT_DOUBLE_EQ(QuadrilateralArea({0, 0}, {10, 0}, {10, 10}, {0, 10}), 100.0);
    EXPECT_TRUE(IsLeftTurn({0, 0}, {10, 0}, {10, 10})); // clockwise on screen, y down
    EXPECT_FALSE(IsLeftTurn({0, 0}, {10, 0}, {20, 0}));
    EXPECT_NEAR(SegmentAngle({0, 0}, {1, 0}, {5, 5}, {5, 9}), 1.5707963, 1e-6);

    // Pseudo-angles grow with the direction's angle (y down: right, down, left, up).
    const std::vector<CSketchPoint> around{{10, 0},  {10, 10},   {0, 10},  {-10, 10},
                                           {-10, 0}, {-10, -10}, {0, -10}, {10, -10}};
    double last = -1;
    for (const auto& p : around) {
        const double a = PseudoAngle({0, 0}, p);
        EXPECT_GT(a, last);
        EXPECT_LT(a, 360.0);
        last = a;
    }
    EXPECT_EQ(PseudoAngle({5, 5}, {5, 5}), 0.0);

    struct Case {
        CSketchPoint a, b, p, foot;
    };
    for (const Case& c : std::vector<Case>{{{3, 0}, {3, 9}, {7, 4}, {3, 4}}, // vertical line
                                           {{0, 0}, {9, 9}, {9, 9}, {9, 9}}, // p on an end
                                           {{0, 2}, {9, 2}, {4, 7}, {4, 2}}, // horizontal line
                                           {{0, 0}, {10, 10}, {10, 0}, {5, 5}}}) {
        const CSketchPoint f = PerpendicularFoot(c.a, c.b, c.p);
        EXPECT_EQ(f.x, c.foot.x);
        EXPECT_EQ(f.y, c.foot.y);
    }
}

TEST(RecognizerGeometry, OnePointStrokeGivesDegeneratePolygons) {
    OneStroke s({{7, 9}});
    const CSketchPoint p{7, 9};
    EXPECT_EQ(VerticesOf(s.sketch.GetConvexHull()), Pts(2, p));
    EXPECT_EQ(VerticesOf(s.sketch.GetBoundingBox()), Pts(5, p));
    EXPECT_EQ(VerticesOf(s.sketch.GetLargestTriangle()), Pts(4, p));
    EXPECT_EQ(s.sketch.GetLargestTriangle().GetArea(), 1e-30);
    EXPECT_EQ(VerticesOf(s.sketch.GetLargestQuadrilateral()), Pts(5, p));
    EXPECT_EQ(VerticesOf(s.sketch.GetEnclosingRectangle()), Pts(5, p));
    EXPECT_EQ(s.sketch.CountInnerPoints(), 0);
}

TEST(RecognizerGeometry, StraightStrokeHasTwoVertexHullWalkedThereAndBack) {
    // The stroke passes through the pivot (its right end, the top-most right-most point) and
    // has several points on each ray; only the farthest stays.
    OneStroke s({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
    EXPECT_EQ(VerticesOf(s.sketch.GetConvexHull()), (Pts{{0, 0}, {40, 0}}));
    EXPECT_DOUBLE_EQ(s.sketch.GetConvexHull().GetPerimeter(), 80.0);
    EXPECT_EQ(VerticesOf(s.sketch.GetEnclosingRectangle()),
              (Pts{{0, 0}, {40, 0}, {40, 0}, {0, 0}, {0, 0}}));
}

TEST(RecognizerGeometry, SquareHullRunsFromLargestAngleThroughThePivot) {
    OneStroke s(Walk({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 10));
    EXPECT_EQ(VerticesOf(s.sketch.GetConvexHull()),
              (Pts{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_DOUBLE_EQ(s.sketch.GetConvexHull().GetArea(), 10000.0);
    EXPECT_DOUBLE_EQ(s.sketch.GetConvexHull().GetPerimeter(), 400.0);
    EXPECT_EQ(VerticesOf(s.sketch.GetBoundingBox()),
              (Pts{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_DOUBLE_EQ(s.sketch.GetLargestQuadrilateral().GetArea(), 10000.0);
    EXPECT_DOUBLE_EQ(s.sketch.GetLargestTriangle().GetArea(), 5000.0);
}

TEST(RecognizerGeometry, HullThinningDropsCloseVerticesButKeepsTheClosingOne) {
    // (103, 1) lies within 5 pixels of the hull vertex (100, 0) and is dropped; (0, 3) lies
    // within 5 pixels of the closing vertex, which stays.
    OneStroke s({{0, 0}, {100, 0}, {103, 1}, {100, 100}, {0, 100}, {0, 3}});
    const Pts hull = VerticesOf(s.sketch.GetConvexHull());
    EXPECT_EQ(hull.front().x, hull.back().x);
    EXPECT_EQ(hull.front().y, hull.back().y);
    for (size_t i = 1; i + 1 < hull.size(); ++i)
        EXPECT_GT(SketchDistance(hull[i - 1], hull[i]), 5.0) << i;
    EXPECT_EQ(hull.size(), 5u);
}

TEST(RecognizerGeometry, EnclosingRectangleFollowsTheStroke) {
    OneStroke axis(Walk({{0, 0}, {200, 0}, {200, 80}, {0, 80}, {0, 0}}, 8));
    const Pts r = VerticesOf(axis.sketch.GetEnclosingRectangle());
    ASSERT_EQ(r.size(), 5u);
    for (const CSketchPoint& corner : Pts{{0, 0}, {200, 0}, {200, 80}, {0, 80}})
        EXPECT_NE(std::find(r.begin(), r.end(), corner), r.end()) << corner.x << "," << corner.y;
    EXPECT_DOUBLE_EQ(axis.sketch.GetEnclosingRectangle().GetArea(), 16000.0);

    // The same rectangle turned by atan(3/4): its sides keep their lengths.
    const Pts turned{{0, 0}, {160, 120}, {112, 184}, {-48, 64}, {0, 0}};
    OneStroke rotated(Walk(turned, 8));
    const Pts q = VerticesOf(rotated.sketch.GetEnclosingRectangle());
    EXPECT_NEAR(SketchDistance(q[0], q[1]) * SketchDistance(q[1], q[2]), 16000.0, 400.0);
    EXPECT_NEAR(rotated.sketch.GetEnclosingRectangle().GetArea(), 16000.0, 400.0);
}

TEST(RecognizerGeometry, InnerPointsCountStrokePointsInsideTheReducedTriangle) {
    const Pts triangle = Walk({{0, 0}, {200, 0}, {100, 170}, {0, 0}}, 10);
    OneStroke outline(triangle);
    EXPECT_EQ(outline.sketch.CountInnerPoints(), 0);

    Pts withInside = triangle;
    withInside.push_back({100, 60});
    withInside.push_back({95, 55});
    withInside.push_back({0, 0});
    OneStroke crossed(withInside);
    EXPECT_EQ(crossed.sketch.CountInnerPoints(), 2);
}

TEST(RecognizerGeometry, EllipsePolygonStartsAtTheFirstSideAndHasFourQuarters) {
    const auto ellipse = MakeEllipsePolygon({0, 0}, {200, 0}, {200, 100}, {0, 100});
    ASSERT_EQ(ellipse->GetCount() % 4, 0);
    const CSketchPoint first = ellipse->GetAt(0);
    EXPECT_NEAR(first.x, 100, 2);
    EXPECT_NEAR(first.y, 0, 2);
    for (int i = 0; i < ellipse->GetCount(); ++i) {
        const double u = (ellipse->GetAt(i).x - 100) / 100.0;
        const double v = (ellipse->GetAt(i).y - 50) / 50.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.1) << i;
    }
}

TEST(RecognizerGeometry, EllipseLargerThanTheArcBufferIsComplete) {
    // Radii adding up to far more than 1000 arc points: the outline is whole and closed up.
    const auto ellipse = MakeEllipsePolygon({0, 0}, {6000, 0}, {6000, 3000}, {0, 3000});
    const int n = ellipse->GetCount();
    ASSERT_GT(n, 4000);
    ASSERT_EQ(n % 4, 0);
    double widest = 0;
    for (int i = 0; i < n; ++i) {
        const double u = (ellipse->GetAt(i).x - 3000) / 3000.0;
        const double v = (ellipse->GetAt(i).y - 1500) / 1500.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.01) << i;
        widest = std::max(widest, SketchDistance(ellipse->GetAt(i), ellipse->GetAt((i + 1) % n)));
    }
    EXPECT_LT(widest, 3.0);
}
