// Fuzzy membership, rules and the classifier set, and the recognizer's figures.
#include "objects/ink/ShapeClassifier.h"
#include "objects/ink/ShapeRecognizer.h"
#include "objects/ink/Sketch.h"
#include "objects/items/PointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct StrokeXY {
    int x;
    int y;
    bool operator==(const StrokeXY&) const = default;
};
using StrokePts = std::vector<StrokeXY>;

StrokePts WalkStroke(const StrokePts& corners, int step) {
    StrokePts out{corners[0]};
    for (size_t i = 1; i < corners.size(); ++i) {
        const StrokeXY a = corners[i - 1];
        const StrokeXY b = corners[i];
        const int n = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y)) / step);
        for (int s = 1; s <= n; ++s)
            out.push_back({a.x + (b.x - a.x) * s / n, a.y + (b.y - a.y) * s / n});
    }
    return out;
}

CPointList ListOf(const StrokePts& points) {
    CPointList list;
    for (const StrokeXY& p : points)
        list.Add(p.x, p.y);
    return list;
}

StrokePts StrokePointsOf(const CPointList& list) {
    StrokePts out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back({list.GetEntry(i).x, list.GetEntry(i).y});
    return out;
}

StrokePts Recognized(const StrokePts& stroke, BOOL* result = nullptr) {
    CPointList shape;
    const BOOL ok = CShapeRecognizer().Recognize(ListOf(stroke), shape);
    if (result)
        *result = ok;
    return StrokePointsOf(shape);
}

int g_featureCalls = 0;
double CountingFeature(CSketch&) {
    ++g_featureCalls;
    return 5.0;
}
double ZeroFeature(CSketch&) {
    return 0.0;
}

} // namespace

TEST(FuzzyTrapezoid, MembershipAtCornersFlanksAndOpenEnds) {
    struct Case {
        double a, b, c, d, x, want;
    };
    const double nan = std::nan("");
    for (const Case& k :
         std::vector<Case>{{1, 2, 3, 5, 1, 0},
                           {1, 2, 3, 5, 2, 1},
                           {1, 2, 3, 5, 3, 1},
                           {1, 2, 3, 5, 5, 0},
                           {1, 2, 3, 5, 1.5, 0.5},
                           {1, 2, 3, 5, 4, 0.5},
                           {1, 2, 3, 5, 0.9, 0},
                           {1, 2, 3, 5, 5.1, 0},
                           {1, 2, 3, 5, nan, 0},
                           {0, 0, 0, 0, 0, 1},
                           {0, 0, 0, 0, 1, 0}, // inner points: none
                           {0, 0, 1, 1, 1, 1},
                           {0, 0, 1, 1, 2, 0}, // inner points: at most one
                           {0.83, 0.93, 1e30, 1e30, 40, 1},
                           {0.83, 0.93, 1e30, 1e30, 0.88, 0.5},
                           {12.5, 12.5, 13.2, 13.5, 4 * 3.14159265, 1}, // a perfect circle
                           {12.5, 12.5, 13.2, 13.5, 13.35, 0.5},        // circle flank
                           {13.2, 13.5, 19.0, 30.0, 13.35, 0.5}}) {     // ellipse flank
        CFuzzyTrapezoid t;
        t.Set(k.b, k.c, k.b - k.a, k.d - k.c);
        EXPECT_NEAR(t.Membership(k.x), k.want, 1e-9)
            << k.a << " " << k.b << " " << k.c << " " << k.d << " at " << k.x;
    }
}

TEST(FuzzyRule, TakesTheSmallestMembershipAndStopsAtZero) {
    CSketchStroke stroke;
    stroke.AddPoint(0, 0);
    CSketch sketch;
    sketch.AddStroke(stroke);

    g_featureCalls = 0;
    const CFuzzyRule half({{CountingFeature, 0, 10, 20, 20}, {CountingFeature, 4, 6, 20, 20}});
    EXPECT_DOUBLE_EQ(half.Evaluate(sketch), 0.5);
    EXPECT_EQ(g_featureCalls, 2);

    g_featureCalls = 0;
    const CFuzzyRule stopped({{ZeroFeature, 1, 2, 3, 4}, {CountingFeature, 0, 0, 9, 9}});
    EXPECT_EQ(stopped.Evaluate(sketch), 0.0);
    EXPECT_EQ(g_featureCalls, 0);
}

TEST(ShapeCandidateList, BestFirstAndNewestFirstAmongEqualDegrees) {
    CCircleClassifier circle;
    CEllipseClassifier ellipse;
    CDiamondClassifier diamond;
    CShapeCandidateList list;
    list.Insert(&circle, 0.25);
    list.Insert(&ellipse, 0.25);
    list.Insert(&diamond, 0.5);
    EXPECT_STREQ(list.GetAt(0)->GetName(), "Ellipse");
    EXPECT_STREQ(list.GetAt(1)->GetName(), "Circle");
    EXPECT_STREQ(list.GetAt(2)->GetName(), "Diamond");
}

TEST(ShapeClassifierSet, StraightStrokeIsALineOfDegreeOne) {
    CSketchStroke stroke;
    for (int x = 0; x <= 200; x += 5)
        stroke.AddPoint(x, x / 10);
    CSketch sketch;
    sketch.AddStroke(stroke);
    EXPECT_LT(RectangleAspect(sketch), 0.06);
    EXPECT_NEAR(StrokeToHullPerimeter(sketch), 0.5, 0.01);

    CShapeClassifierSet set(0.0);
    const auto candidates = set.Classify(sketch);
    EXPECT_STREQ(candidates->GetAt(0)->GetName(), "Line");
    EXPECT_DOUBLE_EQ(candidates->GetKey(0), 0.0);
}

TEST(ShapeClassifierSet, StrokeNoShapeAcceptsGivesUnknownAlone) {
    // An open arc: too open for the closed shapes, too round for a line.
    CSketchStroke stroke;
    for (int d = 0; d <= 200; d += 5) {
        const double a = d * 3.14159265 / 180;
        stroke.AddPoint(static_cast<int>(100 * std::cos(a)), static_cast<int>(100 * std::sin(a)));
    }
    CSketch sketch;
    sketch.AddStroke(stroke);
    CShapeClassifierSet set(0.0);
    const auto candidates = set.Classify(sketch);
    ASSERT_EQ(candidates->GetCount(), 1);
    EXPECT_STREQ(candidates->GetAt(0)->GetName(), "Unknown");
    EXPECT_DOUBLE_EQ(candidates->GetKey(0), 1.0);
    EXPECT_DOUBLE_EQ(candidates->GetAt(0)->GetLastDegree(), 1.0);
}

TEST(ShapeRecognizer, LineComesBackAsItsTwoEnds) {
    const StrokePts stroke{{10, 10}, {40, 12}, {70, 13}, {100, 15}, {130, 17}, {160, 18}};
    EXPECT_EQ(Recognized(stroke), (StrokePts{{10, 10}, {160, 18}}));
}

TEST(ShapeRecognizer, ClosedTriangleRepeatsItsFirstVertex) {
    StrokePts stroke = WalkStroke({{100, 20}, {200, 190}, {10, 190}, {100, 20}}, 6);
    stroke.push_back({104, 26}); // ends a few pixels from the start
    const StrokePts shape = Recognized(stroke);
    ASSERT_EQ(shape.size(), 4u);
    EXPECT_EQ(shape.front(), shape.back());
    for (const StrokeXY& corner : StrokePts{{100, 20}, {200, 190}, {10, 190}}) {
        const bool found = std::any_of(shape.begin(), shape.end(), [&](const StrokeXY& v) {
            return std::abs(v.x - corner.x) <= 5 && std::abs(v.y - corner.y) <= 5;
        });
        EXPECT_TRUE(found) << corner.x << "," << corner.y;
    }
}

TEST(ShapeRecognizer, TriangleLeftOpenComesBackOpenFromTheStrokeEnds) {
    // The stroke stops 60 pixels short of its start: still a triangle, drawn open.
    StrokePts stroke = WalkStroke({{100, 20}, {260, 250}, {-60, 250}, {67, 68}}, 6);
    const StrokePts shape = Recognized(stroke);
    ASSERT_EQ(shape.size(), 3u);
    EXPECT_EQ(shape[0], stroke.front());
    EXPECT_EQ(shape[2], stroke.back());
    EXPECT_NEAR(shape[1].x, 260, 6);
    EXPECT_NEAR(shape[1].y, 250, 6);
}

TEST(ShapeRecognizer, OpenAngleIsRetriedClosed) {
    // A "V": no shape accepts it open, the closed retry says triangle.
    const StrokePts v = WalkStroke({{0, 0}, {80, 160}, {160, 0}}, 6);
    BOOL ok = FALSE;
    EXPECT_EQ(Recognized(v, &ok), (StrokePts{{0, 0}, {80, 160}, {160, 0}}));
    EXPECT_TRUE(ok);

    // An arc is still nothing when closed.
    StrokePts arc;
    for (int d = 0; d <= 200; d += 5) {
        const double a = d * 3.14159265 / 180;
        arc.push_back({static_cast<int>(100 * std::cos(a)), static_cast<int>(100 * std::sin(a))});
    }
    CPointList shape;
    shape.Add(1, 1);
    EXPECT_FALSE(CShapeRecognizer().Recognize(ListOf(arc), shape));
    EXPECT_EQ(StrokePointsOf(shape), (StrokePts{{1, 1}}));
}

TEST(ShapeRecognizer, DiamondSitsOnTheStrokesOwnBox) {
    StrokePts stroke = WalkStroke({{0, 60}, {100, 121}, {200, 60}, {100, 0}, {0, 60}}, 5);
    stroke.push_back({-3, 61});
    EXPECT_EQ(Recognized(stroke), (StrokePts{{-3, 60}, {98, 121}, {200, 60}, {98, 0}, {-3, 60}}));
}

TEST(ShapeRecognizer, RectangleComesBackClosedOnItsEnclosingRectangle) {
    const StrokePts stroke = WalkStroke({{20, 20}, {220, 20}, {220, 120}, {20, 120}, {20, 22}}, 5);
    const StrokePts shape = Recognized(stroke);
    ASSERT_EQ(shape.size(), 5u);
    EXPECT_EQ(shape.front(), shape.back());
    for (const StrokeXY& corner : StrokePts{{20, 20}, {220, 20}, {220, 120}, {20, 120}})
        EXPECT_NE(std::find(shape.begin(), shape.end(), corner), shape.end())
            << corner.x << "," << corner.y;
}

TEST(ShapeRecognizer, CircleIsThirtySevenPointsStartingBelowTheCentre) {
    StrokePts stroke;
    for (int d = 0; d <= 360; d += 4) {
        const double a = d * 3.14159265 / 180;
        stroke.push_back({300 + static_cast<int>(std::lround(80 * std::cos(a))),
                          200 + static_cast<int>(std::lround(80 * std::sin(a)))});
    }
    const StrokePts shape = Recognized(stroke);
    ASSERT_EQ(shape.size(), 37u);
    EXPECT_EQ(shape.front(), shape.back());
    EXPECT_EQ(shape.front(), (StrokeXY{300, 280})); // angle 0: straight below the centre
    EXPECT_EQ(shape[9], (StrokeXY{380, 200}));      // 90 degrees: to the right
}

TEST(ShapeRecognizer, EllipseComesBackAsTheEllipseOutline) {
    StrokePts stroke;
    for (int d = 0; d <= 360; d += 4) {
        const double a = d * 3.14159265 / 180;
        stroke.push_back({300 + static_cast<int>(std::lround(150 * std::cos(a))),
                          200 + static_cast<int>(std::lround(70 * std::sin(a)))});
    }
    const StrokePts shape = Recognized(stroke);
    ASSERT_GT(shape.size(), 40u);
    EXPECT_EQ(shape.size() % 4, 0u);
    for (const StrokeXY& p : shape) {
        const double u = (p.x - 300) / 150.0;
        const double v = (p.y - 200) / 70.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.12) << p.x << "," << p.y;
    }
}
