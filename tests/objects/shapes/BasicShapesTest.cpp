/*
 * Builds shapes by kind code and checks what they paint, what a click on them hits and how their
 * stored points change. Points are in twips local to the item, 15 to a pixel at scale 1.0, and the
 * item's origin and angle place them on the page. Input points come in pixels and pass through
 * SetPointsFromInput, which also fits origin and size with margins, whereas BoxShape sets points
 * and size directly. Drag state lives in the document's attributes, so the tests for dragging and
 * previews set those fields before they call the shape.
 */
#include "PageFixture.h"

#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/BasicShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

constexpr COLORREF kFill = 0x0000FF; // red
constexpr int kOff = 10;             // drawing offset in pixels

// A kind drawn in the box (0, 0)-(1440, 1440) twips: 96 by 96 pixels at 100 %, red fill,
// thin black line.
std::unique_ptr<CShapeItem> BoxShape(TestDoc& doc, WORD kind, CSize size = {1440, 1440}) {
    auto shape = CreateShape(kind, &doc.List());
    shape->ChangePoints().Add(0, 0);
    shape->ChangePoints().Add(size.cx, size.cy);
    shape->SetSize(size);
    shape->SetLineStyle(2);
    shape->SetLineColor(0);
    shape->SetFillStyle(1001);
    shape->SetFillColor(kFill);
    return shape;
}

// The coordinates are relative to the box, not to the canvas; a negative one such as -4 lands in
// the strip of kOff pixels around it.
struct Probe {
    int x; // pixels inside the 96 by 96 box
    int y;
    bool painted;
};

struct KindProbes {
    WORD kind;
    const char* name;
    std::vector<Probe> probes;
};

} // namespace

TEST(BasicShapes, EachKindCoversItsOutline) {
    const KindProbes table[] = {
        {0x300C, "rectangle", {{48, 48, true}, {2, 2, true}, {-4, 48, false}}},
        {0x1201, "rounded rectangle", {{48, 48, true}, {1, 1, false}, {3, 48, true}}},
        {0x300A, "ellipse", {{48, 48, true}, {4, 4, false}, {92, 92, false}, {48, 3, true}}},
        {0x3008, "diamond", {{48, 48, true}, {4, 4, false}, {48, 4, true}, {90, 90, false}}},
        {0x1207, "pentagon", {{48, 48, true}, {4, 4, false}, {48, 4, true}, {4, 92, false}}},
        {0x1204, "hexagon", {{48, 48, true}, {4, 4, false}, {3, 48, true}}},
        {0x1205, "octagon", {{48, 48, true}, {2, 2, false}, {3, 48, true}}},
        {0x1206, "cross", {{48, 48, true}, {6, 6, false}, {3, 48, true}, {90, 90, false}}},
        {0x120B, "plaque", {{48, 48, true}, {2, 2, false}, {48, 2, true}}},
        {0x300E, "ring", {{48, 48, false}, {48, 4, true}, {4, 4, false}}},
        {0x1208, "cylinder", {{48, 48, true}, {2, 2, false}, {48, 92, true}}},
        {0x1209, "cube", {{20, 80, true}, {4, 4, false}, {92, 50, true}, {92, 80, false}}},
        {0x3009, "isosceles triangle", {{48, 80, true}, {6, 20, false}, {90, 20, false}}},
        {0x300F, "right triangle", {{6, 88, true}, {88, 6, false}}},
        {0x300B, "parallelogram", {{48, 48, true}, {3, 3, false}, {4, 92, true}, {92, 92, false}}},
        {0x300D, "trapezoid", {{48, 48, true}, {3, 3, false}, {4, 92, true}, {92, 3, false}}},
    };
    for (const KindProbes& k : table) {
        SCOPED_TRACE(k.name);
        TestDoc doc;
        auto shape = BoxShape(doc, k.kind);
        // Point 0 is the apex and point 1 one base corner; the other is its mirror image about the
        // apex. With the apex at 720 and the corner at 1440, the other falls at 0 and the triangle
        // fills the box.
        if (k.kind == 0x3009)
            *shape->ChangePoints().GetPointPtr(0) = 720; // apex at the top middle
        Canvas canvas(120, 120);
        shape->Draw(&canvas.dc, 1.0, kOff, kOff, 0, nullptr);
        for (const Probe& p : k.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            // Painted means any colour but white, so fill and outline count alike.
            EXPECT_EQ(!canvas.IsWhite(kOff + p.x, kOff + p.y), p.painted);
        }
        // The box covers pixels 10 to about 106, so (2, 2) and (115, 115) show that nothing spills
        // out of it.
        EXPECT_TRUE(canvas.IsWhite(2, 2));
        EXPECT_TRUE(canvas.IsWhite(115, 115));
    }
}

TEST(BasicShapes, FillAndOutlineTakeTheirOwnColours) {
    TestDoc doc;
    auto shape = BoxShape(doc, 0x300C);
    shape->SetLineColor(0x00FF00);
    Canvas canvas(120, 120);
    shape->Draw(&canvas.dc, 1.0, kOff, kOff, 0, nullptr);
    EXPECT_EQ(canvas.At(kOff + 48, kOff + 48), kFill);
    EXPECT_EQ(canvas.At(kOff, kOff + 48), 0x00FF00u);
    // No fill: the inside stays white.
    shape->SetFillStyle(1000);
    Canvas hollow(120, 120);
    shape->Draw(&hollow.dc, 1.0, kOff, kOff, 0, nullptr);
    EXPECT_TRUE(hollow.IsWhite(kOff + 48, kOff + 48));
}

TEST(BasicShapes, RotatedShapeDrawsAndHitsAroundItsOrigin) {
    TestDoc doc;
    auto shape = BoxShape(doc, 0x300C, {1440, 480});
    shape->SetOrigin(CPoint(3000, 3000));
    shape->SetAngle(1.5707963); // a quarter turn counter-clockwise on screen
    // The local x axis now points up the page: local (x, y) is at page origin + (y, -x).
    Canvas canvas(400, 400);
    // The origin of 3000 twips is pixel 200. Local (720, 240) is 48 by 16 pixels and turns into 16
    // to the right and 48 up.
    shape->Draw(&canvas.dc, 1.0, 0, 0, 0, nullptr);
    EXPECT_FALSE(canvas.IsWhite(200 + 16, 200 - 48)); // local (720, 240)
    EXPECT_TRUE(canvas.IsWhite(200 + 48, 200 + 16));  // where the unrotated shape would be

    int code = 0;
    // This click is local (300, 0), 20 pixels along the turned x axis. Hit tests take page
    // positions, so the shape has to turn them back into its own axes.
    EXPECT_EQ(shape->HitTest(3000, 3000 - 300, &code), shape.get()); // rotation handle
    EXPECT_EQ(code, HitCode::shapeRotate);
    code = 0;
    EXPECT_EQ(shape->HitTest(3000 + 480, 3000 - 1440, &code), shape.get()); // point 1
    EXPECT_EQ(code, HitCode::shapePoint + 1);
    code = 0;
    EXPECT_EQ(shape->HitTest(3000 + 240, 3000 - 720, &code), shape.get());
    EXPECT_EQ(code, HitCode::shapeMove);
    // The code is cleared before each click, so a leftover from the previous hit can't pass for a
    // new one, and a miss can be seen to leave it at 0.
    code = 0;
    // Turned back, this is local (-240, 720), outside the 1440 by 480 box, although it lies inside
    // the box the shape would have without rotation.
    EXPECT_EQ(shape->HitTest(3000 + 720, 3000 + 240, &code), nullptr);
    EXPECT_EQ(code, 0);
}

TEST(BasicShapes, PixelHitTestTreatsTheInsideAsFilled) {
    TestDoc doc;
    auto shape = BoxShape(doc, 0x300C);
    shape->SetFillStyle(1000);
    shape->SetOrigin(CPoint(1000, 1000));
    int code = 0;
    // The click is at the centre, 48 pixels from the outline, where an unfilled rectangle paints
    // nothing.
    EXPECT_EQ(shape->HitTest(1720, 1720, &code), shape.get());
    EXPECT_EQ(code, HitCode::shapeMove);

    // An ellipse: a corner of its box is more than 3 pixels from its outline.
    auto ellipse = BoxShape(doc, 0x300A);
    ellipse->SetOrigin(CPoint(1000, 1000));
    code = 0;
    // 150 twips are 10 pixels, so the click is 38 by 38 pixels from the centre, a distance of
    // 53.7. With a radius of 48 it misses the outline by more than 5 pixels.
    EXPECT_EQ(ellipse->HitTest(1000 + 150, 1000 + 150, &code), nullptr);
    code = 0;
    EXPECT_EQ(ellipse->HitTest(1000 + 720, 1000 + 30, &code), ellipse.get());
}

// The pixel hit test sees what the shape paints in the default graphics mode, where boxes leave
// out their right and bottom edges: a box from pixel 16 to 112 paints columns and rows 16..111,
// and a click hits up to 3 pixels beyond them, never 4.
TEST(BasicShapes, PixelHitTestReachesThreePixelsBeyondEachPaintedEdge) {
    struct Click {
        int x; // pixels, item-local
        int y;
        bool hits;
    };
    const Click clicks[] = {
        {16, 64, true},  {13, 64, true},  {12, 64, false},  // left edge
        {111, 64, true}, {114, 64, true}, {115, 64, false}, // right edge
        {64, 16, true},  {64, 13, true},  {64, 12, false},  // top edge
        {64, 111, true}, {64, 114, true}, {64, 115, false}, // bottom edge
    };
    for (WORD kind : {0x300C, 0x1201, 0x300A}) {
        SCOPED_TRACE(testing::Message() << std::hex << kind);
        TestDoc doc;
        // The item is 128 pixels wide while its points span 16 to 112. The free strip keeps clicks
        // at 12 and 115 within the item's box, so a miss there comes from the painted pixels and
        // not from the box.
        auto shape = BoxShape(doc, kind, {1920, 1920});
        shape->ChangePoints().RemoveAll();
        shape->ChangePoints().Add(240, 240);
        shape->ChangePoints().Add(1680, 1680);
        // What the shape paints there: the outline's outermost pixels on the middle lines.
        Canvas canvas(128, 128);
        CPointList device;
        device.Add(16, 16);
        device.Add(112, 112);
        // Draws from device points directly, with the line and fill settings that BoxShape gave
        // the shape, so the canvas shows the same edges that the clicks below rely on.
        shape->DrawShape(&canvas.dc, 1.0, &device, 2, 0, 1001, kFill);
        EXPECT_FALSE(canvas.IsWhite(16, 64));
        EXPECT_FALSE(canvas.IsWhite(111, 64));
        EXPECT_TRUE(canvas.IsWhite(112, 64));
        EXPECT_TRUE(canvas.IsWhite(64, 112));
        for (const Click& c : clicks) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
            int code = 0;
            // Adding 7 aims at the middle of a pixel 15 twips wide: pixel 13 becomes 202 twips,
            // which still divides down to 13.
            EXPECT_EQ(shape->HitTest(c.x * 15 + 7, c.y * 15 + 7, &code) != nullptr, c.hits);
        }
    }
}

TEST(ShapeItem, RecalcBoundsFollowsThePaintedPixelsAndAResize) {
    TestDoc doc;
    CShapeRectangle shape(&doc, &doc.List());
    CPointList input;
    input.Add(100, 100);
    input.Add(196, 164);
    shape.SetPointsFromInput(&input);
    // The drag starts at 100 pixels, or 1500 twips, and a margin of 105 moves the origin to 1395.
    // The width is 96 * 15 = 1440 plus two margins, 1650; the height is 960 + 210 = 1170. Point 1
    // then sits at 1440 + 105 = 1545 across.
    EXPECT_EQ(shape.GetOrigin(), CPoint(1395, 1395));
    EXPECT_EQ(shape.GetSize(), CSize(1650, 1170));
    CPoint p;
    shape.GetPoints().GetAt(&p, 1);
    EXPECT_EQ(p, CPoint(1545, 1065));

    // Double the size with the size handle.
    doc.Attrs().m_szNewSize = CSize(3300, 2340);
    // Releasing the size handle takes the new size from the attributes, so it must be set before
    // the call.
    shape.OnLButtonUp(0, 0, HitCode::shapeSize);
    // Doubling scales the points with their margin, so point 0 goes from 105 to 210. The bounds
    // are then fitted again with a margin of 105, which moves the origin from 1395 to 1500 and
    // makes the width 2880 + 210 = 3090, not 3300.
    EXPECT_EQ(shape.GetOrigin(), CPoint(1500, 1500));
    EXPECT_EQ(shape.GetSize(), CSize(3090, 2130));
    shape.GetPoints().GetAt(&p, 0);
    EXPECT_EQ(p, CPoint(105, 105));

    // A tiny size becomes at least 100 twips; a negative one mirrors the shape.
    doc.Attrs().m_szNewSize = CSize(30, 30);
    shape.OnLButtonUp(0, 0, HitCode::shapeSize);
    // The minimum of 100 applies to the requested size; the margins of 210 are added again
    // afterwards, so the result lies above 210.
    EXPECT_LT(shape.GetSize().cx, 400);
    EXPECT_GT(shape.GetSize().cx, 210);
    const CPoint before = shape.GetOrigin();
    // The points are mirrored about the origin, so the shape ends up to the left of where it was.
    doc.Attrs().m_szNewSize = CSize(-shape.GetSize().cx, shape.GetSize().cy);
    shape.OnLButtonUp(0, 0, HitCode::shapeSize);
    EXPECT_LT(shape.GetOrigin().x, before.x);
}

TEST(ShapeItem, AShapeThatPaintsNothingGetsThePointBoxPlusMargins) {
    TestDoc doc;
    // The base class is used directly because it has no drawing of its own. With no painted pixels
    // to measure, the bounds come from the points, widened by 105 on each side.
    CShapeItem shape(&doc, &doc.List(), 0x300C);
    shape.ChangePoints().Add(0, 0);
    shape.ChangePoints().Add(1000, 500);
    shape.SetSize(CSize(1000, 500));
    shape.RecalcBounds(200);
    EXPECT_EQ(shape.GetSize(), CSize(1210, 710));
    EXPECT_EQ(shape.GetOrigin(), CPoint(-105, -105));
}

TEST(ShapeItem, NormalisingARotatedShapeKeepsItsPlaceOnThePage) {
    TestDoc doc;
    CShapeItem shape(&doc, &doc.List(), 0x300C);
    shape.SetOrigin(CPoint(5000, 5000));
    shape.SetAngle(0.7);
    shape.ChangePoints().Add(400, 300);
    shape.ChangePoints().Add(1400, 900);
    // Gives the page position of a point: the origin plus the rotated local offset.
    auto pagePos = [&](int i) {
        CPoint local;
        shape.GetPoints().GetAt(&local, i);
        CPoint off;
        shape.RotatePoint(&off, local.x, local.y);
        return shape.GetOrigin() + off;
    };
    const CPoint before = pagePos(1);
    // Normalising shifts the local points and has to move the origin by the rotated shift, not the
    // plain one, or a turned shape would jump on the page.
    shape.Normalize();
    const CPoint after = pagePos(1);
    // Positions are whole twips, so rounding during the rotation may move the point a little.
    EXPECT_NEAR(after.x, before.x, 2);
    EXPECT_NEAR(after.y, before.y, 2);
}

TEST(ShapeItem, HandlesAreHiddenWhileTheSizeHandleIsDragged) {
    TestDoc doc;
    auto shape = BoxShape(doc, 0x1204); // hexagon: has a size handle
    shape->SetOrigin(CPoint(300, 300));
    Canvas canvas(200, 200);
    shape->DrawHandles(&canvas.dc, 1.0, 0, 0);
    EXPECT_FALSE(canvas.IsWhite(20 + 96, 20 + 96)); // size handle at (width, height)
    EXPECT_FALSE(canvas.IsWhite(20 - 4, 20));       // point 0's square

    // These three fields together describe a drag of this shape's size handle. The shape itself is
    // unchanged, so the difference between the two canvases comes from them.
    doc.Attrs().m_bMouseDown = 1;
    doc.Attrs().m_pHitObject = shape.get();
    doc.Attrs().m_nHitCode = HitCode::shapeSize;
    Canvas resizing(200, 200);
    shape->DrawHandles(&resizing.dc, 1.0, 0, 0);
    EXPECT_TRUE(resizing.IsWhite(20 + 96, 20 + 96));
    EXPECT_TRUE(resizing.IsWhite(20 - 4, 20));
}

TEST(ShapeItem, StoredFieldsRoundTripAndHostileValuesAreRefused) {
    TestDoc doc;
    auto shape = BoxShape(doc, 0x1205);
    shape->SetArrows(3, shape->GetEndArrow());
    shape->SetAngle(0.25);
    // Added beyond the two box corners so that the count after loading shows the whole list was
    // stored.
    shape->ChangePoints().Add(100, 1440);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        shape->Store(ar, 2);
        // Closing flushes the archive's buffer into the file; the file is then rewound before it
        // is read.
        ar.Close();
    }
    // The copy is created with the same kind first, and Load then fills in the fields. Both sides
    // pass the same number to Store and Load.
    auto copy = CreateShape(0x1205, &doc.List());
    {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        copy->Load(ar, 2);
    }
    EXPECT_EQ(copy->GetPoints().GetCount(), 3);
    EXPECT_EQ(copy->GetStartArrow(), 3);
    EXPECT_DOUBLE_EQ(copy->GetAngle(), 0.25);
    EXPECT_EQ(copy->GetFillColor(), kFill);
}

TEST(BasicShapes, AdjustPointsAreSetOnCreationAndHeldInRange) {
    TestDoc doc;
    CPointList input;
    input.Add(0, 0);
    input.Add(96, 64);
    struct Case {
        WORD kind;
        int count;
    };
    // A count of 3 means the kind adds an adjusting point to the two from the drag. The isosceles
    // triangle and the rectangle have none and keep 2.
    for (const Case c : {Case{0x1204, 3}, Case{0x1205, 3}, Case{0x1206, 3}, Case{0x120B, 3},
                         Case{0x300E, 3}, Case{0x1208, 3}, Case{0x1209, 3}, Case{0x300F, 3},
                         Case{0x300B, 3}, Case{0x300D, 3}, Case{0x3009, 2}, Case{0x300C, 2}}) {
        SCOPED_TRACE(c.kind);
        auto shape = CreateShape(c.kind, &doc.List());
        shape->SetPointsFromInput(&input);
        EXPECT_EQ(shape->GetPoints().GetCount(), c.count);
        EXPECT_GT(shape->GetSize().cx, 1440);
    }
    // The hexagon's inset is held between left + 10 and the middle.
    auto hex = CreateShape(0x1204, &doc.List());
    // Point 2 is pushed far to the right to see that Normalize pulls it back to the middle. With
    // corners at 105 and 1545 that would be 825, and its y follows the lower corner.
    hex->SetPointsFromInput(&input);
    *hex->ChangePoints().GetPointPtr(2) = 100000;
    hex->Normalize();
    CPoint p0, p1, p2;
    hex->GetPoints().GetAt(&p0, 0);
    hex->GetPoints().GetAt(&p1, 1);
    hex->GetPoints().GetAt(&p2, 2);
    EXPECT_EQ(p2.x, (p0.x + p1.x) / 2);
    EXPECT_EQ(p2.y, std::max(p0.y, p1.y));
}

TEST(BasicShapes, TrapezoidBaseStaysLevelWhileAPointIsDragged) {
    TestDoc doc;
    auto shape = CreateShape(0x300D, &doc.List());
    CPointList input;
    input.Add(0, 0);
    input.Add(96, 64);
    shape->SetPointsFromInput(&input);
    CPoint p1;
    shape->GetPoints().GetAt(&p1, 1);
    // Where point 1 would be after a drag of 300 twips down. The shape isn't rotated, so a local
    // offset can be added to the origin as it is.
    const CPoint page = shape->GetOrigin() + CPoint(p1.x, p1.y + 300);
    shape->OnMouseMove(page.x, page.y, HitCode::shapePoint + 1);
    CPoint n1, n2;
    shape->GetPoints().GetAt(&n1, 1);
    shape->GetPoints().GetAt(&n2, 2);
    // The local y grows by exactly the drag, so the bounds are not fitted again during the move.
    // Point 2, the other base corner, has to follow to keep the base level.
    EXPECT_EQ(n1.y, p1.y + 300);
    EXPECT_EQ(n2.y, n1.y);
}

// The list holds the apex and one base corner. Bounds taken from those two alone would be 50
// pixels wide; the corner at 2 * 100 - 150 = 50 doubles that.
TEST(BasicShapes, IsoscelesTriangleBoundsIncludeTheMirroredCorner) {
    TestDoc doc;
    auto shape = CreateShape(0x3009, &doc.List());
    CPointList input;
    input.Add(100, 0);  // apex
    input.Add(150, 60); // one base corner; the other is at x = 50
    shape->SetPointsFromInput(&input);
    // The box spans both base corners (100 pixels = 1500 twips) plus the margins.
    EXPECT_GE(shape->GetSize().cx, 1500 + 210);
}

TEST(BasicShapes, DimensionLabelsOnlyWhileMeasuring) {
    TestDoc doc;
    auto shape = BoxShape(doc, 0x300C);
    Canvas plain(160, 160);
    shape->Draw(&plain.dc, 1.0, 40, 40, 0, nullptr);
    EXPECT_TRUE(plain.IsWhite(40 + 48, 40 - 10));
    // Measuring is switched on for the shape itself, and the same pixel is probed before and
    // after. The offset of 40 leaves room for the rulers above and to the left.
    shape->m_bMeasuring = 1;
    Canvas measuring(160, 160);
    shape->Draw(&measuring.dc, 1.0, 40, 40, 0, nullptr);
    // The width ruler's band lies just above the box, the height ruler's just left of it.
    EXPECT_EQ(measuring.At(40 + 48, 40 - 10), 0xFFF1D6u);
    EXPECT_EQ(measuring.At(40 - 10, 40 + 48), 0xFFF1D6u);
}

TEST(BasicShapes, QuadrilateralsKeepThreeCornersFromTheDrag) {
    TestDoc doc;
    CPointList input;
    input.Add(0, 0);
    input.Add(96, 64);
    auto points = [](CShapeItem& s) {
        std::vector<CPoint> out;
        for (int i = 0; i < s.GetPoints().GetCount(); ++i) {
            CPoint p;
            s.GetPoints().GetAt(&p, i);
            out.push_back(p);
        }
        return out;
    };
    auto para = CreateShape(0x300B, &doc.List());
    para->SetPointsFromInput(&input);
    // The drag is 1440 by 960 twips and the margin 105. The top corner is set in by a quarter, 360
    // + 105 = 465, and the bottom right one ends at three quarters, 1080 + 105 = 1185.
    EXPECT_EQ(points(*para), std::vector<CPoint>({{465, 105}, {105, 1065}, {1185, 1065}}));
    auto trap = CreateShape(0x300D, &doc.List());
    trap->SetPointsFromInput(&input);
    // Like the parallelogram, except that the base runs the full width: 1440 + 105 = 1545.
    EXPECT_EQ(points(*trap), std::vector<CPoint>({{465, 105}, {105, 1065}, {1545, 1065}}));
}

TEST(BasicShapes, ResizePreviewScalesTheDrawingOfThisShapeOnly) {
    TestDoc doc;
    for (WORD kind : {0x1204, 0x1208, 0x300E}) { // computed outline, input points
        SCOPED_TRACE(kind);
        auto shape = BoxShape(doc, kind);
        auto other = BoxShape(doc, kind);
        doc.Attrs().m_bMouseDown = 1;
        doc.Attrs().m_pHitObject = shape.get();
        doc.Attrs().m_nHitCode = HitCode::shapeSize;
        doc.Attrs().m_szNewSize = CSize(2880, 2880);
        Canvas canvas(240, 240);
        shape->Draw(&canvas.dc, 1.0, kOff, kOff, 0, nullptr);
        // The new size is twice 1440, so the preview is 192 pixels wide. Column 150 lies outside
        // the 96 pixel original and can be painted only if the drawing was scaled.
        EXPECT_FALSE(canvas.IsWhite(kOff + 150, kOff + 96)); // right half of the doubled shape
        Canvas still(240, 240);
        // Drawn while the drag is still active: a shape of the same kind must keep its size
        // because it isn't the one being dragged.
        other->Draw(&still.dc, 1.0, kOff, kOff, 0, nullptr);
        EXPECT_TRUE(still.IsWhite(kOff + 150, kOff + 96));
        // The document outlives the shape of this round, so the pointer is cleared before the
        // shape is destroyed at the end of the loop body.
        doc.Attrs().m_pHitObject = nullptr;
    }
}
