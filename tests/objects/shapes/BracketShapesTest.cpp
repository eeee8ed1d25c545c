#include "PageFixture.h"
#include "TestSupport.h"

#include "objects/items/ItemFactory.h"
#include "objects/shapes/BracketShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

PathStep Move(int x, int y) {
    return {PathStep::Move, {CPoint(x, y)}};
}
PathStep Line(int x, int y) {
    return {PathStep::Line, {CPoint(x, y)}};
}
PathStep Bezier(CPoint a, CPoint b, CPoint c) {
    return {PathStep::Bezier, {a, b, c}};
}

// The two drag points of a pair for drawing, and whether anything is painted near a point.
struct PairCanvas {
    PairCanvas(short form, std::optional<int> adjustX) : canvas(130, 100) {
        CShapeBracketPair pair(&doc, &doc.List(), form);
        CPointList points;
        points.Add(10, 10);
        points.Add(110, 90);
        if (adjustX)
            points.Add(*adjustX, 90);
        pair.DrawShape(&canvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
    }
    bool Painted(int x, int y) const { return !canvas.IsWhite(x, y); }

    TestDoc doc;
    Canvas canvas;
};

} // namespace

TEST(BracketShapes, BraceAndParenthesisFollowTheirDrag) {
    EXPECT_EQ(BracketFigure(SHAPE_BRACE, false, {100, 200}, {1100, 800}),
              (PathSteps{Move(1100, 200), Bezier({850, 200}, {600, 275}, {600, 350}),
                         Line(600, 350), Bezier({600, 425}, {350, 500}, {100, 500}),
                         Bezier({350, 500}, {600, 575}, {600, 650}), Line(600, 650),
                         Bezier({600, 725}, {850, 800}, {1100, 800})}));
    // Reversed, the point stands at the right and the brace opens to the left.
    const PathSteps reversed = BracketFigure(SHAPE_BRACE, false, {1100, 800}, {100, 200});
    EXPECT_EQ(reversed.front(), Move(100, 200));
    EXPECT_EQ(reversed[3].p[2], CPoint(1100, 500));
    EXPECT_EQ(BracketFigure(SHAPE_PAREN, false, {100, 200}, {1100, 800}),
              (PathSteps{Move(1100, 200), Bezier({600, 200}, {100, 275}, {100, 350}),
                         Line(100, 650), Bezier({100, 725}, {600, 800}, {1100, 800})}));
    EXPECT_EQ(BracketFigure(SHAPE_BRACKET, false, {100, 200}, {1100, 800}),
              (PathSteps{Move(1100, 200), Line(100, 200), Line(100, 800), Line(1100, 800)}));
    EXPECT_TRUE(BracketFigure(0x3002, false, {0, 0}, {10, 10}).empty());
}

TEST(BracketShapes, LyingFiguresExchangeXAndY) {
    const PathSteps upright = BracketFigure(SHAPE_BRACE, false, {200, 100}, {800, 1100});
    const PathSteps lying = BracketFigure(SHAPE_BRACE, true, {100, 200}, {1100, 800});
    ASSERT_EQ(lying.size(), upright.size());
    for (size_t i = 0; i < lying.size(); ++i) {
        for (int k = 0; k < (lying[i].kind == PathStep::Bezier ? 3 : 1); ++k)
            EXPECT_EQ(lying[i].p[k], CPoint(upright[i].p[k].y, upright[i].p[k].x));
    }
}

TEST(BracketShapes, PairInsetComesFromItsAdjustPoint) {
    // Box 100 by 80 pixels from (10, 10): without an adjust point the inset is 100 / 8 = 12,
    // the left brace's back at x = 10 and its ends at x = 22.
    const PairCanvas plain(SHAPE_BRACE, std::nullopt);
    EXPECT_TRUE(plain.Painted(10, 50));
    EXPECT_TRUE(plain.Painted(21, 10) || plain.Painted(22, 10));
    EXPECT_TRUE(plain.Painted(110, 50));
    // Left of the box the inset is 1: both figures hug the box's sides.
    const PairCanvas hugging(SHAPE_BRACE, 0);
    EXPECT_FALSE(hugging.Painted(16, 10));
    EXPECT_FALSE(hugging.Painted(16, 50));
    // Past the middle the inset stops at half the width: the two braces meet there.
    const PairCanvas deep(SHAPE_BRACKET, 100);
    EXPECT_TRUE(deep.Painted(59, 10));
    EXPECT_TRUE(deep.Painted(61, 90));
    // A form that is none of the three draws no figure.
    const PairCanvas unknown(0x3002, std::nullopt);
    EXPECT_FALSE(unknown.Painted(10, 50));
    EXPECT_FALSE(unknown.Painted(110, 50));
}

TEST(BracketShapes, PairAdjustPointIsHeldInTheLeftHalf) {
    TestDoc doc;
    CShapeBracketPair pair(&doc, &doc.List(), SHAPE_PAREN);
    pair.ChangePoints().Add(0, 0);
    pair.ChangePoints().Add(1600, 1000);
    for (const auto& [x, held] : {std::pair{-50, 10}, {400, 400}, {1200, 800}}) {
        pair.ChangePoints().RemoveAll();
        pair.ChangePoints().Add(0, 0);
        pair.ChangePoints().Add(1600, 1000);
        pair.ChangePoints().Add(x, 300);
        pair.Normalize();
        CPoint p0, p1, p2;
        pair.GetPoints().GetAt(&p0, 0);
        pair.GetPoints().GetAt(&p1, 1);
        pair.GetPoints().GetAt(&p2, 2);
        EXPECT_EQ(p2.x - p0.x, held) << x;
        EXPECT_EQ(p2.y, p1.y) << x;
    }
}

TEST(BracketShapes, PairStoresItsForm) {
    TestDoc doc;
    CShapeBracketPair pair(&doc, &doc.List(), SHAPE_PAREN);
    pair.ChangePoints().Add(0, 0);
    pair.ChangePoints().Add(1600, 1000);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { pair.Store(ar, 1); });
    EXPECT_EQ(Bytes(bytes.end() - 2, bytes.end()), Le16(SHAPE_PAREN));
    auto loaded = CreateShape(SHAPE_BRACKET_PAIR, &doc.List());
    LoadBytes(bytes, [&](CArchive& ar) { loaded->Load(ar, 1); });
    EXPECT_EQ(static_cast<CShapeBracketPair*>(loaded.get())->GetForm(), SHAPE_PAREN);
}
