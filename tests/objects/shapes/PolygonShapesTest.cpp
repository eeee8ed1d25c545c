#include "PageFixture.h"
#include "TestSupport.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/PenSelector.h"
#include "objects/items/ItemFactory.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

const CPoint kCentre(100, 200);
const CPoint kCorner(1100, 800);

CPointVec Pts(std::initializer_list<CPoint> points) {
    return CPointVec(points);
}

} // namespace

// The inner corners follow LineIntersection, which takes y on the flatter of the two chords.
TEST(PolygonShapes, CornersAndStarOutlineFollowTheFirstCorner) {
    EXPECT_EQ(RegularPolygonCorners(kCentre, kCorner, 5),
              Pts({{1100, 800}, {979, -565}, {-356, -873}, {-1061, 302}, {-161, 1336}}));
    EXPECT_EQ(StarOutline(RegularPolygonCorners(kCentre, kCorner, 5)), Pts({{1100, 800},
                                                                            {543, 159},
                                                                            {979, -565},
                                                                            {200, -233},
                                                                            {-356, -873},
                                                                            {-281, -29},
                                                                            {-1061, 302},
                                                                            {-235, 492},
                                                                            {-161, 1336},
                                                                            {274, 609}}));
    EXPECT_TRUE(RegularPolygonCorners(kCentre, kCorner, 0).empty());
}

TEST(PolygonShapes, AddingACornerKeepsTheFirstCorner) {
    TestDoc doc;
    CShapeRegularPolygon hexagon(&doc, &doc.List(), 6);
    hexagon.ChangePoints().Add(kCentre.x, kCentre.y);
    hexagon.ChangePoints().Add(kCorner.x, kCorner.y);
    ASSERT_TRUE(hexagon.AddVertex());
    EXPECT_EQ(hexagon.GetCorners(), 7);
    // Normalize moved the points with the box; the corners are the heptagon's all the same.
    CPoint c, v0;
    hexagon.GetPoints().GetAt(&c, 0);
    hexagon.GetPoints().GetAt(&v0, 1);
    EXPECT_EQ(v0 - c, kCorner - kCentre);
    const CPointVec corners = RegularPolygonCorners(c, v0, 7);
    const CPointVec expected = RegularPolygonCorners(kCentre, kCorner, 7);
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_EQ(corners[i] - c, expected[i] - kCentre) << i;
}

TEST(PolygonShapes, CornerCountsStayWithinTheirRange) {
    TestDoc doc;
    CShapeRegularPolygon triangle(&doc, &doc.List(), 3);
    CShapeStar star(&doc, &doc.List(), 5);
    for (CShapeRegularPolygon* shape : {&triangle, static_cast<CShapeRegularPolygon*>(&star)}) {
        shape->ChangePoints().Add(0, 0);
        shape->ChangePoints().Add(600, 0);
    }
    EXPECT_FALSE(triangle.CanRemoveVertex());
    EXPECT_FALSE(triangle.RemoveVertex());
    EXPECT_EQ(triangle.GetCorners(), 3);
    EXPECT_FALSE(star.RemoveVertex());
    EXPECT_EQ(star.GetCorners(), 5);
    ASSERT_TRUE(star.AddVertex());
    EXPECT_TRUE(star.CanRemoveVertex());
    EXPECT_TRUE(star.RemoveVertex());
    CShapeRegularPolygon big(&doc, &doc.List(), CShapeRegularPolygon::kMaxCorners);
    big.ChangePoints().Add(0, 0);
    big.ChangePoints().Add(600, 0);
    EXPECT_FALSE(big.AddVertex());
    EXPECT_EQ(big.GetCorners(), CShapeRegularPolygon::kMaxCorners);
}

TEST(PolygonShapes, TriangleRectangleIsTheBoxOfItsCorners) {
    TestDoc doc;
    CShapeRegularPolygon triangle(&doc, &doc.List(), 3);
    CPointList input;
    input.Add(100, 100); // centre
    input.Add(160, 100); // first corner, 60 pixels to the right
    ASSERT_TRUE(triangle.SetPointsFromInput(&input));
    // Corners at 0, 120 and 240 degrees around (1500, 1500) twips, 900 away.
    EXPECT_EQ(triangle.GetRect(), CRect(1050, 721, 2400, 2279));
    CPoint centre;
    triangle.GetPoints().GetAt(&centre, 0);
    EXPECT_EQ(centre, CPoint(450, 779));
    EXPECT_NE(centre.x, triangle.GetSize().cx / 2); // the centre is not the box's middle
}

TEST(PolygonShapes, SmallStarDrawsNothingButAPolygonStillDraws) {
    TestDoc doc;
    CShapeStar star(&doc, &doc.List(), 5);
    CShapeRegularPolygon pentagon(&doc, &doc.List(), 5);
    CPointList points;
    points.Add(50, 50);
    points.Add(55, 54); // 9 pixels away in |dx| + |dy|
    Canvas starCanvas(100, 100);
    star.DrawShape(&starCanvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
    Canvas polygonCanvas(100, 100);
    pentagon.DrawShape(&polygonCanvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
    EXPECT_TRUE(starCanvas.IsWhite(50, 50) && starCanvas.IsWhite(55, 54));
    EXPECT_FALSE(polygonCanvas.IsWhite(55, 54));
    *points.GetPointPtr(1) = 56; // 10 pixels: the star draws
    star.DrawShape(&starCanvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
    EXPECT_FALSE(starCanvas.IsWhite(50, 50));
}

TEST(PolygonShapes, BurstFitsItsBoxAndMirrorsWithTheDrag) {
    TestDoc doc;
    const CShapeBurst burst(&doc, &doc.List(), 1);
    CPointList out;
    ASSERT_TRUE(burst.BuildOutline(&out, 100, 200, 1100, 800));
    EXPECT_EQ(out.GetCount(), 24);
    EXPECT_EQ(out.GetEntry(0).x, 117);
    EXPECT_EQ(out.GetEntry(0).y, 264);
    EXPECT_EQ(out.GetEntry(1).x, 437);
    EXPECT_EQ(out.GetEntry(1).y, 375);
    ASSERT_TRUE(burst.BuildOutline(&out, 1100, 800, 100, 200));
    EXPECT_EQ(out.GetEntry(0).x, 1090);
    EXPECT_EQ(out.GetEntry(0).y, 753);
    for (int variant : {2, 3}) {
        const CShapeBurst other(&doc, &doc.List(), variant);
        EXPECT_TRUE(other.BuildOutline(&out, 0, 0, 930, 460));
        EXPECT_EQ(out.GetCount(), variant == 2 ? 28 : 14);
    }
    const CShapeBurst unknown(&doc, &doc.List(), 4);
    EXPECT_FALSE(unknown.BuildOutline(&out, 0, 0, 10, 10));
    EXPECT_EQ(out.GetCount(), 0);
}

TEST(PolygonShapes, LoadedCornerCountsOutsideTheRangeAreRefused) {
    const struct {
        WORD kind;
        int corners;
        bool loads;
    } cases[] = {
        {SHAPE_REGULAR_POLYGON, 3, true},
        {SHAPE_REGULAR_POLYGON, 2, false},
        {SHAPE_STAR, 5, true},
        {SHAPE_STAR, 4, false},
        {SHAPE_STAR, 0, false},
        {SHAPE_STAR, -1, false},
        {SHAPE_REGULAR_POLYGON, 1000, true},
        {SHAPE_REGULAR_POLYGON, 1001, false},
        {SHAPE_STAR, 0x7FFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.kind << std::dec << " " << c.corners);
        TestDoc doc;
        auto shape = CreateShape(c.kind, &doc.List());
        shape->ChangePoints().Add(0, 0);
        shape->ChangePoints().Add(600, 0);
        const Bytes good = StoreBytes([&](CArchive& ar) { shape->Store(ar, 2); });
        // The corner count is the record's last field.
        const Bytes record = Patch(good, good.size() - 4, Le32(static_cast<unsigned>(c.corners)));
        auto loaded = CreateShape(c.kind, &doc.List());
        EXPECT_EQ(LoadFailure(record, [&](CArchive& ar) { loaded->Load(ar, 2); }),
                  c.loads ? CArchiveException::none : CArchiveException::badClass);
        if (c.loads) {
            EXPECT_EQ(static_cast<CShapeRegularPolygon*>(loaded.get())->GetCorners(), c.corners);
        }
    }
}

// A finished star outline or burst becomes a closed curve of straight corners: its outline
// must be closed at the first corner like every other, so it draws exactly the polygon of its
// points, thin and wide pens alike.
TEST(PolygonShapes, FinishedStarsAndBurstsDrawClosedOutlines) {
    TestDoc doc;
    CPointList burst;
    ASSERT_TRUE(CShapeBurst(&doc, &doc.List(), 1).BuildOutline(&burst, 20, 30, 180, 170));
    const CPointVec outlines[] = {StarOutline(RegularPolygonCorners({100, 100}, {100, 20}, 5)),
                                  StarOutline(RegularPolygonCorners({100, 100}, {170, 60}, 8)),
                                  PointsOf(burst)};
    for (const CPointVec& outline : outlines) {
        CPointList points;
        for (const CPoint& p : outline)
            points.Add(p.x, p.y);
        CShapeClosedCurve curve(&doc, &doc.List());
        curve.SetSmoothFlags(std::vector<BYTE>(outline.size(), 0));
        for (const WORD lineStyle : {WORD{2}, WORD{9}, WORD{13}}) {
            SCOPED_TRACE(testing::Message() << outline.size() << " corners, line " << lineStyle);
            Canvas drawn;
            curve.DrawShape(&drawn.dc, 1.0, &points, lineStyle, 0xFF0000, 1001, 0x00FF00);
            Canvas polygon;
            {
                CBrushSelector brush(&polygon.dc, 1001, 0x00FF00);
                CPenSelector pen(&polygon.dc, 1.0, lineStyle, 0xFF0000);
                polygon.dc.SetPolyFillMode(WINDING);
                polygon.dc.Polygon(outline.data(), static_cast<int>(outline.size()));
                brush.Restore(&polygon.dc);
                pen.Restore(&polygon.dc);
            }
            EXPECT_TRUE(drawn.bitmap.Image() == polygon.bitmap.Image());
        }
    }
}
