#include "PageFixture.h"
#include "TestSupport.h"

#include "objects/items/ItemFactory.h"
#include "objects/shapes/LineShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// A horizontal line from (10, 50) to (100, 50) pixels, drawn at 100 %.
void DrawLine(CShapeItem& shape, Canvas& canvas) {
    CPointList pts;
    pts.Add(10, 50);
    pts.Add(100, 50);
    shape.DrawShape(&canvas.dc, 1.0, &pts, shape.GetLineStyle(), 0, 1001, 0xFFFFFF);
}

} // namespace

TEST(LineShapes, ArrowheadsFollowTheirCodes) {
    struct Case {
        BYTE start;
        BYTE end;
        bool atStart;
        bool atEnd;
    };
    // A thin line: codes 2 to 4 are of size 2, codes 5 and 6 of size 1.
    for (const Case c : {Case{1, 1, false, false}, Case{0, 4, false, true}, Case{4, 4, true, true},
                         Case{5, 5, false, true}, Case{6, 6, false, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.start) << "/" << int(c.end));
        TestDoc doc;
        CShapeArrowLine line(&doc, &doc.List());
        line.SetArrows(c.start, c.end);
        Canvas canvas(120, 100);
        DrawLine(line, canvas);
        EXPECT_FALSE(canvas.IsWhite(50, 50));
        EXPECT_EQ(!canvas.IsWhite(100 - 6, 50 - 2) || !canvas.IsWhite(100 - 6, 50 + 2) ||
                      !canvas.IsWhite(100 - 10, 50 - 6) || !canvas.IsWhite(100 - 10, 50 + 6) ||
                      !canvas.IsWhite(100 - 7, 50 + 1),
                  c.atEnd);
        EXPECT_EQ(!canvas.IsWhite(10 + 6, 50 - 2) || !canvas.IsWhite(10 + 6, 50 + 2), c.atStart);
    }
}

TEST(LineShapes, GalleryLinesStartWithoutArrowheads) {
    TestDoc doc;
    CShapeArrowLine line(&doc, &doc.List());
    EXPECT_EQ(line.GetStartArrow(), 1);
    EXPECT_EQ(line.GetEndArrow(), 1);
    EXPECT_TRUE(line.IsTwoPointLine());
    EXPECT_FALSE(line.CanRotate());
    CShapeCurve curve(&doc, &doc.List());
    EXPECT_EQ(curve.GetEndArrow(), 1);
    EXPECT_EQ(curve.GetPointCount(), 0);
    EXPECT_FALSE(curve.CanFill());
    CShapeClosedCurve closed(&doc, &doc.List());
    EXPECT_EQ(closed.GetEndArrow(), 0);
    EXPECT_TRUE(closed.CanFill());
}

TEST(LineShapes, DoubleLineDrawsTwiceThePenWidthEitherSide) {
    TestDoc doc;
    CShapeDoubleLine line(&doc, &doc.List());
    line.SetLineStyle(7); // 2 pixels wide at 100 %
    Canvas canvas(120, 100);
    DrawLine(line, canvas);
    EXPECT_TRUE(canvas.IsWhite(55, 50));
    EXPECT_FALSE(canvas.IsWhite(55, 46));
    EXPECT_FALSE(canvas.IsWhite(55, 54));
    EXPECT_TRUE(canvas.IsWhite(55, 40));
}

TEST(LineShapes, CurveWithoutFlagsIsAPolylineAndFlagsRoundCorners) {
    TestDoc doc;
    CShapeCurve curve(&doc, &doc.List());
    CPointList pts;
    pts.Add(10, 10);
    pts.Add(90, 10);
    pts.Add(90, 90);
    Canvas sharp(120, 120);
    curve.DrawShape(&sharp.dc, 1.0, &pts, 2, 0, 1000, 0);
    EXPECT_FALSE(sharp.IsWhite(89, 10)); // the corner itself
    curve.ChangePoints() = pts;
    curve.SetSmoothFlags({0, 1, 0});
    Canvas round(120, 120);
    curve.DrawShape(&round.dc, 1.0, &pts, 2, 0, 1000, 0);
    EXPECT_TRUE(round.IsWhite(89, 11)); // the corner is cut by the Bezier
    EXPECT_FALSE(round.IsWhite(30, 10));
}

TEST(LineShapes, CurvePointOperationsKeepOneFlagPerPoint) {
    TestDoc doc;
    CShapeClosedCurve curve(&doc, &doc.List());
    curve.ChangePoints().Add(0, 0);
    curve.ChangePoints().Add(1000, 0);
    curve.ChangePoints().Add(1000, 1000);
    curve.SetSmoothFlags({1, 0, 0});
    EXPECT_FALSE(curve.CanDeletePoint());
    EXPECT_FALSE(curve.DeletePoint(1)); // at three points deleting is refused
    EXPECT_EQ(curve.GetPoints().GetCount(), 3);

    CPoint first;
    curve.GetPoints().GetAt(&first, 0);
    ASSERT_TRUE(curve.InsertPoint(0));
    ASSERT_EQ(curve.GetPoints().GetCount(), 4);
    ASSERT_EQ(curve.GetSmoothFlags().size(), 4u);
    EXPECT_EQ(curve.IsSmoothPoint(0), 1);
    CPoint inserted, old;
    curve.GetPoints().GetAt(&inserted, 0);
    curve.GetPoints().GetAt(&old, 1);
    EXPECT_EQ(inserted - old, CPoint(60, 60));

    EXPECT_TRUE(curve.CanDeletePoint());
    EXPECT_TRUE(curve.DeletePoint(3));
    EXPECT_EQ(curve.GetSmoothFlags().size(), 3u);

    // Indexes from the peer outside the points change nothing.
    for (int bad : {-1, 3, 1 << 30}) {
        EXPECT_FALSE(curve.InsertPoint(bad));
        EXPECT_FALSE(curve.SetSmoothPoint(bad, 1));
        EXPECT_EQ(curve.IsSmoothPoint(bad), 0);
    }
    EXPECT_TRUE(curve.SetSmoothPoint(2, 1));
    EXPECT_EQ(curve.IsSmoothPoint(2), 1);
}

TEST(LineShapes, CurveStoresItsFlagsAndRefusesAMismatchedCount) {
    TestDoc doc;
    CShapeCurve curve(&doc, &doc.List());
    curve.SetId(u"c");
    curve.ChangePoints().Add(0, 0);
    curve.ChangePoints().Add(10, 0);
    curve.SetSmoothFlags({0, 1});
    const Bytes stored = StoreBytes([&](CArchive& ar) { curve.Store(ar, 3); });
    const Bytes tail = Cat({Le32(2), Bytes{0, 1}});
    ASSERT_GT(stored.size(), tail.size());
    EXPECT_EQ(Hex(Bytes(stored.end() - 6, stored.end())), Hex(tail));

    auto loaded = CreateShape(0x1102, &doc.List());
    LoadBytes(stored, [&](CArchive& ar) { loaded->Load(ar, 3); });
    EXPECT_EQ(static_cast<CShapeCurve*>(loaded.get())->GetSmoothFlags(), std::vector<BYTE>({0, 1}));

    Bytes bad = stored;
    bad[bad.size() - 6] = 3; // three flags for two points
    auto refused = CreateShape(0x1102, &doc.List());
    EXPECT_THROW(LoadBytes(bad, [&](CArchive& ar) { refused->Load(ar, 3); }), CArchiveException);
}
