// The creation tracker: collecting points by click and drag, the constrained point with shift,
// and what Finish builds for each kind of item.
#include "../shapes/PageFixture.h"

#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/gdi/Geometry.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/SelectBoxItem.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "objects/shapes/ShapeItem.h"
#include "richtext/tables/TableModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vzxtest;

namespace {

// The item is made with the document's item list, so the document must outlive it. The tests
// declare the document first, which destroys it last.
std::unique_ptr<CBoardItem> Shape(TestDoc& doc, WORD kind) {
    return CreateShape(kind, &doc.List());
}

// The extent of a shape's points in twips.
CSize PointExtent(const CShapeItem& shape) {
    const CPointList& points = shape.GetPoints();
    // Both corners start at the first point, so that (0, 0) is not drawn into the extent by
    // mistake. The shape needs at least one point.
    CRect box(points.GetData()[0], points.GetData()[0]);
    for (int i = 1; i < points.GetCount(); ++i) {
        const CPoint& p = points.GetData()[i];
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box.Size();
}

// A tracker for the item, begun at start and released at end.
std::unique_ptr<CCreateTracker> Dragged(TestDoc& doc, std::unique_ptr<CBoardItem> item,
                                        CPoint start, CPoint end, BOOL* finished = nullptr) {
    // The tracker takes over the item, so a test gets it back through GetItem.
    auto tracker = std::make_unique<CCreateTracker>(&doc, std::move(item));
    tracker->Begin(start.x, start.y);
    tracker->OnMouseMove(end.x, end.y);
    // The result tells whether the item now has all its points. Finish is not called here, so a
    // test can look at the tracker before the item is built.
    const BOOL done = tracker->AddPoint(end.x, end.y);
    if (finished)
        *finished = done;
    return tracker;
}

} // namespace

TEST(CreateTracker, ItemsCreatedByMouseNeedTheirPointCounts) {
    TestDoc doc;
    struct Case {
        const char* what;
        std::unique_ptr<CBoardItem> item;
        int points;
    };
    // Items with a fixed count are complete after two points. The polyline's 0 means that no count
    // ends it; a click near its last point does.
    Case cases[] = {
        {"text box", std::make_unique<CTextBoxItem>(&doc, &doc.List()), 2},
        {"table", std::make_unique<CTableItem>(&doc, &doc.List()), 2},
        {"select box", std::make_unique<CSelectBoxItem>(&doc, &doc.List()), 2},
        {"rectangle", Shape(doc, 0x300C), 2},
        {"polyline", std::make_unique<CShapePolyline>(&doc, &doc.List()), 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moves the item out of the case, which is why the array and the loop variable are not
        // const.
        CCreateTracker tracker(&doc, std::move(c.item));
        EXPECT_EQ(tracker.GetRequiredPoints(), c.points);
    }
}

TEST(CreateTracker, AClickWithoutDragWaitsForASecondClick) {
    TestDoc doc;
    CCreateTracker tracker(&doc, Shape(doc, 0x300C));
    EXPECT_FALSE(tracker.OnMouseMove(5, 5)) << "inactive before the first press";
    // The press already collects the first point, so the count is 1 when the release arrives.
    tracker.Begin(100, 100);
    EXPECT_TRUE(tracker.IsActive());
    // The release 2 pixels away is the same click.
    EXPECT_FALSE(tracker.AddPoint(102, 98));
    EXPECT_EQ(tracker.GetPointCount(), 1);
    // This point is 60 by 40 pixels from the start, far enough to count as the second one and
    // complete the rectangle.
    EXPECT_TRUE(tracker.AddPoint(160, 140));
    EXPECT_EQ(tracker.GetPointCount(), 2);
}

TEST(CreateTracker, ASmallDragBecomesTenPixelsTowardTheDrag) {
    TestDoc doc;
    BOOL finished = FALSE;
    auto tracker = Dragged(doc, Shape(doc, 0x300C), {100, 100}, {105, 103}, &finished);
    EXPECT_TRUE(finished);
    tracker->Finish();
    EXPECT_FALSE(tracker->IsActive());
    // The item is fetched after Finish, because Finish may put another object in its place, as it
    // does for polylines and stars.
    const auto* shape = static_cast<CShapeItem*>(tracker->GetItem());
    // 10 pixels are 150 twips at 96 dpi and scale 1.
    EXPECT_EQ(PointExtent(*shape), CSize(150, 150));

    // Each axis is stretched to 10 pixels in its own direction: -5 becomes -10 and 4 becomes 10.
    EXPECT_EQ(CCreateTracker::MinimumDrag({100, 100}, {95, 104}), CPoint(90, 110));
    // An axis without any movement has no direction and goes toward the upper left.
    EXPECT_EQ(CCreateTracker::MinimumDrag({100, 100}, {100, 100}), CPoint(90, 90));
    // One axis of 30 pixels is enough to leave the drag alone, so the height of 1 pixel is kept.
    EXPECT_EQ(CCreateTracker::MinimumDrag({100, 100}, {130, 101}), CPoint(130, 101));
}

TEST(CreateTracker, TablesTakeTheirGridFromTheDraggedSize) {
    struct Case {
        double scale;
        CPoint end;
        int rows;
        int columns;
    };
    // 50 by 50 pixels grows to 100 by 100: 1500 twips at scale 1 (3 rows of 1 column); at
    // scale 2 both counts are below 2 and the grid becomes 3 by 3. 300 by 30 pixels: 4500 by
    // 1500 twips. A drag far beyond the grid's limits gets 60 rows and 40 columns.
    for (const Case& c : {Case{1.0, {150, 150}, 3, 1}, Case{2.0, {150, 150}, 3, 3},
                          Case{1.0, {400, 130}, 3, 5}, Case{1.0, {4100, 2100}, 60, 40}}) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.end.x);
        TestDoc doc;
        // The scale has to be set before the drag, because the conversion from pixels to twips
        // depends on it.
        doc.Attrs().m_dScale = c.scale;
        // Tables have a larger minimum than other shapes, 100 pixels, and it applies to each axis
        // separately: the drag of 300 by 30 keeps its width and only its height is raised.
        auto tracker =
            Dragged(doc, std::make_unique<CTableItem>(&doc, &doc.List()), {100, 100}, c.end);
        tracker->Finish();
        auto* table = static_cast<CTableItem*>(tracker->GetItem());
        EXPECT_EQ(table->GetModel()->GetRowCount(), c.rows);
        EXPECT_EQ(table->GetModel()->GetColumnCount(), c.columns);
        EXPECT_EQ(table->GetRect().TopLeft(),
                  CPoint(doc.PixelsToTwips(100), doc.PixelsToTwips(100)));
        // The item takes its size from the grid that was built, so it can differ from the dragged
        // rectangle.
        EXPECT_EQ(table->GetSize(),
                  CSize(table->GetModel()->GetWidth(), table->GetModel()->GetHeight()));
    }
}

TEST(CreateTracker, ShiftSnapsLinesToFifteenDegreeSteps) {
    struct Case {
        int degrees;
        int snapped;
    };
    // Each angle goes to the nearest multiple of 15: 50 is closer to 45 and 53 to 60, while 7 and
    // 8 lie on either side of the midpoint between 0 and 15.
    for (const Case c : {Case{50, 45}, Case{53, 60}, Case{7, 0}, Case{8, 15}, Case{200, 195}}) {
        SCOPED_TRACE(c.degrees);
        TestDoc doc;
        CCreateTracker tracker(&doc, Shape(doc, 0x1101));
        tracker.Begin(200, 200);
        const double a = c.degrees * 3.14159265358979 / 180;
        const int x = 200 + static_cast<int>(std::lround(std::cos(a) * 100));
        // The sine is subtracted because y grows downward on the page while the angle is counted
        // counter-clockwise.
        const int y = 200 - static_cast<int>(std::lround(std::sin(a) * 100));
        ASSERT_TRUE(tracker.OnMouseMove(x, y, TRUE));
        const CPoint end = tracker.GetCurrent();
        const double got = LineAngle(200, 200, end.x, end.y) * 180 / 3.14159265358979;
        // The end is a whole pixel, and one pixel at a distance of 100 is already about 0.6
        // degrees, so the angle cannot be expected to match exactly.
        EXPECT_NEAR(got, c.snapped, 1.0);
        // The length is kept, less what truncating each axis loses.
        EXPECT_NEAR(PointDistance(200, 200, end.x, end.y), 99, 2);
        // Without shift the point is taken as it is.
        tracker.OnMouseMove(x, y);
        // Snapping belongs to the single move and is not remembered, so the same tracker returns
        // the raw point on the next call.
        EXPECT_EQ(tracker.GetCurrent(), CPoint(x, y));
    }
}

TEST(CreateTracker, ShiftMakesTextBoxesSquareTowardTheMouse) {
    TestDoc doc;
    CCreateTracker tracker(&doc, std::make_unique<CTextBoxItem>(&doc, &doc.List()));
    tracker.Begin(100, 100);
    tracker.OnMouseMove(40, 180, TRUE);
    // The mouse is 60 pixels to the left and 80 down. The side becomes 60 and each axis keeps its
    // direction, which gives 100 - 60 = 40 and 100 + 60 = 160.
    EXPECT_EQ(tracker.GetCurrent(), CPoint(40, 160));
}

TEST(CreateTracker, OpenPolylinesEndWithAClickNearTheLastPoint) {
    TestDoc doc;
    CCreateTracker tracker(&doc, std::make_unique<CShapePolyline>(&doc, &doc.List()));
    tracker.Begin(100, 100);
    EXPECT_FALSE(tracker.AddPoint(200, 100));
    // This click is about 2 pixels from the last point but becomes the third point, as the
    // polyline has just two so far. At four points a similar click ends it.
    EXPECT_FALSE(tracker.AddPoint(202, 101)) << "with two points a near click is collected";
    EXPECT_FALSE(tracker.AddPoint(200, 200));
    EXPECT_EQ(tracker.GetPointCount(), 4);
    EXPECT_TRUE(tracker.AddPoint(201, 203));
    EXPECT_EQ(tracker.GetPointCount(), 4) << "the finishing click adds no point";
    tracker.Finish();
    // A polyline becomes a smooth curve through the clicks.
    auto* curve = dynamic_cast<CShapeCurve*>(tracker.GetItem());
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_nKind, SHAPE_CURVE);
    EXPECT_EQ(curve->GetPoints().GetCount(), 4);
    EXPECT_EQ(curve->GetSmoothFlags(), std::vector<BYTE>(4, 1));
}

TEST(CreateTracker, FinishReplacesTheCreationOnlyKindsByCurves) {
    // The item comes from a function so that it can be built on the document of its own pass. A
    // point count of -1 means that the exact number is not checked, just that there are more than
    // 3.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBoardItem>(TestDoc&)> make;
        WORD kind;
        int points;
        BYTE smooth;
    };
    const Case cases[] = {
        {"line as an S-curve", [](TestDoc& d) { return Shape(d, SHAPE_LINE); }, SHAPE_CURVE, 4, 1},
        {"five-pointed star",
         [](TestDoc& d) { return std::make_unique<CShapeStarPolygon>(&d, &d.List(), 5); },
         SHAPE_CLOSED_CURVE, 10, 0},
        {"burst", [](TestDoc& d) { return std::make_unique<CShapeBurst>(&d, &d.List(), 1); },
         SHAPE_CLOSED_CURVE, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDoc doc;
        auto item = c.make(doc);
        // The colour is set before the drag, so finding it on the finished curve proves that it
        // was carried over to the new object.
        static_cast<CShapeItem*>(item.get())->SetLineColor(0x0000FF);
        auto tracker = Dragged(doc, std::move(item), {200, 200}, {260, 240});
        tracker->Finish();
        // The open S-curve must pass this cast too, so the class alone does not tell open from
        // closed; the kind compared below does.
        auto* curve = dynamic_cast<CShapeClosedCurve*>(tracker->GetItem());
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->m_nKind, c.kind);
        if (c.points > 0) {
            EXPECT_EQ(curve->GetPoints().GetCount(), c.points);
        }
        EXPECT_GT(curve->GetPoints().GetCount(), 3);
        // There is one flag per point: all 1 for the S-curve, and all 0 for the star and the
        // burst, which keep their sharp corners.
        EXPECT_EQ(curve->GetSmoothFlags(),
                  std::vector<BYTE>(static_cast<size_t>(curve->GetPoints().GetCount()), c.smooth));
        EXPECT_EQ(curve->GetLineColor(), 0x0000FFu)
            << "the replacement keeps the chosen line colour";
        EXPECT_EQ(curve->GetParent(), &doc.List());
    }
}

TEST(CreateTracker, StarTipsLieOnTheCircleThroughTheSecondPoint) {
    TestDoc doc;
    auto tracker = Dragged(doc, std::make_unique<CShapeStarPolygon>(&doc, &doc.List(), 5),
                           {300, 300}, {300, 200});
    tracker->Finish();
    const auto* star = static_cast<CShapeItem*>(tracker->GetItem());
    // Stops the test here if the count is wrong, because the loops below read entries up to index
    // 8 unchecked.
    ASSERT_EQ(star->GetPoints().GetCount(), 10);
    // The tips (even points) around their centre: all 100 pixels (1500 twips) away.
    double cx = 0;
    double cy = 0;
    for (int i = 0; i < 10; i += 2) {
        // Five evenly spaced tips average out to the centre of their circle, so the check does not
        // depend on where the star was placed.
        cx += star->GetPoints().GetData()[i].x / 5.0;
        cy += star->GetPoints().GetData()[i].y / 5.0;
    }
    for (int i = 0; i < 10; i += 2) {
        const CPoint& p = star->GetPoints().GetData()[i];
        // 100 pixels are 1500 twips; the tolerance of 40 is a little under 3 pixels and leaves
        // room for rounding.
        EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 1500, 40) << i;
    }
}

TEST(CreateTracker, SelectBoxesCollectEvenAClickOnTheStart) {
    TestDoc doc;
    CCreateTracker tracker(&doc, std::make_unique<CSelectBoxItem>(&doc, &doc.List()));
    tracker.Begin(100, 100);
    // A select box accepts a second point equal to the first, whereas a rectangle treats a release
    // that close as part of the same click.
    EXPECT_TRUE(tracker.AddPoint(100, 100));
    tracker.Finish();
    const CRect rect = tracker.GetItem()->GetRect();
    EXPECT_EQ(rect.TopLeft(), CPoint(1500, 1500));
}

TEST(CreateTracker, TextBoxesGetTheirTextSizedToTheBox) {
    TestDoc doc;
    auto tracker =
        Dragged(doc, std::make_unique<CTextBoxItem>(&doc, &doc.List()), {100, 100}, {200, 160});
    tracker->Finish();
    auto* box = static_cast<CTextBoxItem*>(tracker->GetItem());
    ASSERT_NE(box->GetText(), nullptr);
    // The box of the drag (1500, 1500)-(3000, 2400) twips, with the frame's margin around it.
    const CRect rect = box->GetRect();
    // PtInRect leaves out the right and bottom edges, so the far corner is tested one twip inside,
    // at (2999, 2399).
    EXPECT_TRUE(rect.PtInRect(CPoint(1500, 1500)) && rect.PtInRect(CPoint(2999, 2399)));
    // 100 pixels of drag are 1500 twips, and the margins on both sides together must stay below
    // 300.
    EXPECT_LT(rect.Width(), 1500 + 300);
}

TEST(CreateTracker, PendingCreationsBelongToThePageAttributes) {
    TestDoc doc;
    CPageAttributes& attributes = doc.Attrs();
    attributes.SetTracker(
        std::make_unique<CCreateTracker>(&doc, std::make_unique<CTableItem>(&doc, &doc.List())));
    EXPECT_TRUE(attributes.IsCreating(CBoardItem::typeTable));
    EXPECT_FALSE(attributes.IsCreating(CBoardItem::typeTextBox));
    // A new creation replaces the pending one (which deletes its item); a detached item no
    // longer belongs to the tracker.
    attributes.SetTracker(
        std::make_unique<CCreateTracker>(&doc, std::make_unique<CTextBoxItem>(&doc, &doc.List())));
    EXPECT_TRUE(attributes.IsCreating(CBoardItem::typeTextBox));
    // The tracker stays in place without an item, so IsCreating has to cope with an empty one and
    // answers FALSE for the type.
    std::unique_ptr<CBoardItem> item = attributes.GetTracker()->DetachItem();
    EXPECT_FALSE(attributes.IsCreating(CBoardItem::typeTextBox));
    // Removes the emptied tracker. The detached item belongs to the test by now and is not deleted
    // with it.
    attributes.CancelCreate();
    EXPECT_EQ(attributes.GetTracker(), nullptr);
    EXPECT_NE(item, nullptr);
}
