/*
 * Checks block arrow geometry as exact integer polygons, and in one case as painted pixels. A kind
 * code goes in with two drag points and an optional third adjust point; a list of polygons comes
 * out, and the expectations index its vertices, so vertex order counts as much as position. The
 * last case draws a shape on a canvas twice, once with the page attributes of a running size drag
 * and once without.
 */
#include "PageFixture.h"

#include "objects/items/PageAttributes.h"
#include "objects/shapes/BlockArrows.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

const CPoint kFrom(100, 200);
const CPoint kTo(1100, 800);

// Returns the first polygon alone, so the stripes of a striped kind are dropped. An input without
// polygons gives an empty outline, because front() on an empty vector is undefined.
CPointVec Outline(WORD kind, std::initializer_list<CPoint> points) {
    const std::vector<CPointVec> polygons = BlockArrowOutline(kind, CPointVec(points));
    return polygons.empty() ? CPointVec() : polygons.front();
}

} // namespace

TEST(BlockArrows, HeadPointsToWhereTheDragEnded) {
    // The box is 1000 by 600. The head takes a quarter of the width, so its base is at 1100 - 250
    // = 850, and the shaft reaches a quarter of the height, 150, to either side of the middle line
    // y = 500.
    EXPECT_EQ(
        Outline(0x1305, {kFrom, kTo}),
        (CPointVec{
            {1100, 500}, {850, 200}, {850, 350}, {100, 350}, {100, 650}, {850, 650}, {850, 800}}));
    EXPECT_EQ(
        Outline(0x1305, {kTo, kFrom}),
        (CPointVec{
            {100, 500}, {350, 200}, {350, 350}, {1100, 350}, {1100, 650}, {350, 650}, {350, 800}}));
}

TEST(BlockArrows, AdjustPointSetsHeadAndShaft) {
    // The adjust point's x becomes the head base and its y the upper shaft edge; the lower edge
    // mirrors it about the middle: 500 + (500 - 300) = 700.
    EXPECT_EQ(
        Outline(0x1305, {kFrom, kTo, {300, 300}}),
        (CPointVec{
            {1100, 500}, {300, 200}, {300, 300}, {100, 300}, {100, 700}, {300, 700}, {300, 800}}));
    // Left of the box: the head is as long as the box (its base at xmin); below the middle:
    // a shaft of no width.
    const CPointVec far = Outline(0x1305, {kFrom, kTo, {-50, 900}});
    EXPECT_EQ(far[1], CPoint(100, 200));
    EXPECT_EQ(far[2], CPoint(100, 500));
    EXPECT_EQ(far[4], CPoint(100, 500));
    // The adjust point counts only for the kinds that have one.
    EXPECT_EQ(Outline(0x1309, {kFrom, kTo, {300, 300}}), Outline(0x1309, {kFrom, kTo}));
}

TEST(BlockArrows, BoxKindsIgnoreTheDragDirection) {
    for (WORD kind : {0x1307, 0x1308, 0x1317, 0x1318, 0x1319, 0x131A}) {
        EXPECT_EQ(BlockArrowOutline(kind, {kFrom, kTo}), BlockArrowOutline(kind, {kTo, kFrom}))
            << std::hex << kind;
        // The same box given by its other diagonal, which swaps the direction of y alone.
        EXPECT_EQ(BlockArrowOutline(kind, {{100, 800}, {1100, 200}}),
                  BlockArrowOutline(kind, {kFrom, kTo}))
            << std::hex << kind;
    }
}

TEST(BlockArrows, VertexCountsOfEveryKind) {
    const struct {
        WORD kind;
        std::vector<size_t> counts;
    } cases[] = {
        {0x1305, {7}},  {0x1306, {7}},  {0x1307, {10}}, {0x1308, {10}},      {0x1309, {17}},
        {0x130A, {17}}, {0x130B, {12}}, {0x130C, {9}},  {0x130D, {7, 4, 4}}, {0x130E, {7, 4, 4}},
        {0x130F, {8}},  {0x1310, {8}},  {0x1311, {5}},  {0x1312, {5}},       {0x1313, {6}},
        {0x1314, {6}},  {0x1315, {11}}, {0x1316, {11}}, {0x1317, {18}},      {0x1318, {18}},
        {0x1319, {24}}, {0x131A, {32}},
    };
    for (const auto& c : cases) {
        std::vector<size_t> counts;
        for (const CPointVec& polygon : BlockArrowOutline(c.kind, {kFrom, kTo}))
            counts.push_back(polygon.size());
        EXPECT_EQ(counts, c.counts) << std::hex << c.kind;
    }
    // One point spans no box, so the result is an empty list.
    EXPECT_TRUE(BlockArrowOutline(0x1305, {kFrom}).empty());
}

TEST(BlockArrows, StripesSitAtTheTail) {
    const std::vector<CPointVec> striped = BlockArrowOutline(0x130D, {kFrom, kTo});
    ASSERT_EQ(striped.size(), 3u);
    EXPECT_EQ(striped[0][3], CPoint(265, 350)); // s = 33: the body's tail at x0 + 5s
    // The stripes run from x0 to x0 + s and from x0 + 2s to x0 + 4s, with a gap of s after each
    // before the body starts at 265.
    EXPECT_EQ(striped[1], (CPointVec{{100, 350}, {100, 650}, {133, 650}, {133, 350}}));
    EXPECT_EQ(striped[2], (CPointVec{{166, 350}, {166, 650}, {232, 650}, {232, 350}}));
    // The head base never passes the stripes.
    const std::vector<CPointVec> held = BlockArrowOutline(0x130D, {kFrom, kTo, {120, 300}});
    EXPECT_EQ(held[0][1].x, 265);
}

TEST(BlockArrows, DegenerateBoxesDivideByNothing) {
    // No notch without height (or width), where the notch divides by half of it.
    const CPointVec flat = Outline(0x130F, {{100, 200}, {1100, 200}});
    // Vertex 4 is the notch; its depth falls to zero, which leaves it on the tail edge.
    EXPECT_EQ(flat[4], CPoint(100, 200));
    const CPointVec thin = Outline(0x1310, {{100, 200}, {100, 800}});
    EXPECT_EQ(thin[4], CPoint(100, 200));
    // A quad arrow dragged to 4 by 4 is drawn in a 10 by 10 box at its top-left.
    const CPointVec quad = Outline(0x1319, {{100, 200}, {104, 204}});
    // The tips of the 24 vertices lie six apart: 0 is the top, 12 the bottom and 18 the right.
    EXPECT_EQ(quad[0], CPoint(105, 200));
    EXPECT_EQ(quad[12], CPoint(105, 210));
    EXPECT_EQ(quad[18], CPoint(110, 205));
}

TEST(BlockArrows, AdjustPointIsConfinedByItsGroup) {
    // For a box 16 units wide the upper bound wins over xmin + 10.
    EXPECT_EQ(BlockArrowAdjustClamp(0x1305, {0, 0}, {16, 100}, {3, 3}), CPoint(6, 10));
    // The x limit is the middle less 10, 50 - 10 = 40, while y may go down to 400 - 10 = 390. The
    // next kind halves both directions, hence 190.
    EXPECT_EQ(BlockArrowAdjustClamp(0x1306, {0, 0}, {100, 400}, {90, 500}), CPoint(40, 390));
    EXPECT_EQ(BlockArrowAdjustClamp(0x1307, {0, 0}, {100, 400}, {90, 500}), CPoint(40, 190));
    // Here one coordinate is free from 10 upwards and the other is pinned to the far edge of the
    // box, whatever was passed in.
    EXPECT_EQ(BlockArrowAdjustClamp(0x1311, {0, 0}, {100, 400}, {-5, 7}), CPoint(10, 400));
    EXPECT_EQ(BlockArrowAdjustClamp(0x1314, {0, 0}, {100, 400}, {-5, 7}), CPoint(100, 10));
    EXPECT_FALSE(HasBlockArrowAdjust(0x1309));
}

TEST(BlockArrows, OutlineFollowsTheSizeHandleWhileItIsDragged) {
    TestDoc doc;
    auto arrow = std::make_unique<CShapeBlockArrowHorz>(&doc, &doc.List());
    arrow->ChangePoints().Add(0, 0);
    arrow->ChangePoints().Add(1500, 900);
    arrow->SetSize(CSize(1500, 900));
    arrow->SetFillStyle(1001);
    arrow->SetFillColor(0x0000FF);
    CPageAttributes& attrs = doc.Attrs();
    // With the button down and this arrow as the hit object, Draw takes its size from m_szNewSize;
    // the arrow's own size and points stay as they are.
    attrs.m_bMouseDown = 1;
    attrs.m_pHitObject = arrow.get();
    attrs.m_nHitCode = 0x2000004;
    attrs.m_szNewSize = CSize(3000, 1800);
    Canvas canvas(260, 160);
    arrow->Draw(&canvas.dc, 1.0, 10, 10, 0, nullptr);
    // 100 by 60 pixels doubled: the tip is at (200, 60) from the origin.
    EXPECT_EQ(canvas.At(10 + 195, 10 + 60), 0x0000FFu);
    // Releasing the button without storing the new size brings back the 100 by 60 pixel arrow,
    // with its tip at (100, 30).
    attrs.m_bMouseDown = 0;
    Canvas still(260, 160);
    arrow->Draw(&still.dc, 1.0, 10, 10, 0, nullptr);
    EXPECT_TRUE(still.IsWhite(10 + 195, 10 + 60));
    EXPECT_EQ(still.At(10 + 95, 10 + 30), 0x0000FFu);
}
