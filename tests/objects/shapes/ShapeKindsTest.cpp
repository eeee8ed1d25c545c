// What every shape kind shares: the factory knows exactly the stored kinds, each answers its
// capabilities, shows its handles where its points are, leaves the device context as it
// found it, and survives a box of no width or height.
#include "ShapeKinds.h"

#include "objects/boxes/TextBoxItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"

#include <gtest/gtest.h>

#include <set>

using namespace vzxtest;

TEST(ShapeKinds, FactoryMakesEveryStoredKindAndNothingElse) {
    TestDoc doc;
    std::set<WORD> stored;
    for (const KindRow& row : AllKinds()) {
        SCOPED_TRACE(row.name);
        auto shape = CreateShape(row.kind, &doc.List());
        EXPECT_EQ(shape != nullptr, row.stored);
        if (!shape)
            continue;
        stored.insert(row.kind);
        EXPECT_EQ(shape->m_nKind, row.kind);
        EXPECT_EQ(shape->GetType(), CBoardItem::typeShape);
        EXPECT_EQ(shape->GetDocument(), &doc);
        EXPECT_EQ(shape->GetParentObject(), &doc.List());
    }
    EXPECT_EQ(stored.size(), 87u);
    // Nothing outside the table: the gaps of the families and the neighbours of their ranges.
    for (unsigned kind = 0x1000; kind <= 0x3100; ++kind) {
        if (!stored.count(static_cast<WORD>(kind))) {
            EXPECT_EQ(CreateShape(static_cast<WORD>(kind), &doc.List()), nullptr) << kind;
        }
    }
}

TEST(ShapeKinds, ItemFactoryBuildsTextBoxesButNotShapes) {
    TestDoc doc;
    auto box = CreateBoardItem(CBoardItem::typeTextBox, &doc.List());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTextBox());
    EXPECT_EQ(box->GetType(), CBoardItem::typeTextBox);
    EXPECT_EQ(CreateBoardItem(CBoardItem::typeShape, &doc.List()), nullptr);
    EXPECT_EQ(CreateBoardItem(CBoardItem::typeSelectBox, &doc.List()), nullptr);
}

TEST(ShapeKinds, EachKindAnswersItsCapabilities) {
    TestDoc doc;
    for (const KindRow& row : AllKinds()) {
        SCOPED_TRACE(row.name);
        auto shape = MakeKind(doc, row.kind);
        const bool caps[] = {shape->CanFill() != 0,        shape->HasLineWidth() != 0,
                             shape->CanRotate() != 0,      shape->HasSizeHandle() != 0,
                             shape->IsTwoPointLine() != 0, shape->KeepsAspect() != 0};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(caps[i], row.caps[i]) << "capability " << i;
    }
}

namespace {

// Kinds that keep a third point after a creating drag (an adjust point or a derived corner).
bool HasThirdPoint(WORD kind) {
    static const std::set<WORD> kinds = {0x1204, 0x1205, 0x1206, 0x1208, 0x1209, 0x120B,
                                         0x300B, 0x300D, 0x300E, 0x300F, 0x3007, 0x1702,
                                         0x1305, 0x1306, 0x1307, 0x1308, 0x130D, 0x130E,
                                         0x130F, 0x1310, 0x1311, 0x1312, 0x1313, 0x1314};
    return kinds.count(kind) != 0;
}

bool IsOpenEnded(WORD kind) {
    return kind == 0x1102 || kind == 0x1103 || kind == 0x1107 || kind == 0x1109;
}

CPoint PageOf(const CShapeItem& shape, int i) {
    CPoint p;
    shape.GetPoints().GetAt(&p, i);
    CPoint r = RotateByAngle(shape.GetAngle(), p.x, p.y);
    return {shape.GetOrigin().x + r.x, shape.GetOrigin().y + r.y};
}

} // namespace

TEST(ShapeKinds, HandlesSitOnTheKindsPoints) {
    for (const KindRow& row : AllKinds()) {
        SCOPED_TRACE(row.name);
        TestDoc doc;
        auto shape = CreateKind(doc, row.kind, {10, 10}, {74, 54});
        shape->SetOrigin(CPoint(3000, 3000));
        shape->SetAngle(row.caps[2] ? 0.5 : 0.0);
        const int expected = IsOpenEnded(row.kind) ? 4 : HasThirdPoint(row.kind) ? 3 : 2;
        ASSERT_EQ(shape->GetPoints().GetCount(), expected);
        for (int i = 0; i < shape->GetPoints().GetCount(); ++i) {
            const CPoint at = PageOf(*shape, i);
            int code = 0;
            EXPECT_EQ(shape->HitTest(at.x, at.y, &code), shape.get());
            // A handle of a lower index at the same place wins.
            EXPECT_GE(code, HitCode::shapePoint) << "point " << i;
            EXPECT_LE(code, HitCode::shapePoint + i) << "point " << i;
        }
        // The rotation handle, 300 twips along the item's x axis; the size handle at the
        // item's far corner.
        const CPoint turn = RotateByAngle(shape->GetAngle(), 300, 0);
        int code = 0;
        shape->HitTest(3000 + turn.x, 3000 + turn.y, &code);
        EXPECT_EQ(code == HitCode::shapeRotate, row.caps[2]);
        const CSize size = shape->GetSize();
        const CPoint corner = RotateByAngle(shape->GetAngle(), size.cx, size.cy);
        code = 0;
        shape->HitTest(3000 + corner.x, 3000 + corner.y, &code);
        EXPECT_EQ(code == HitCode::shapeSize, row.caps[3]);
    }
}

TEST(ShapeKinds, AdjustPointsStartWhereTheirKindPutsThem) {
    // A drag of 64 by 44 pixels is 960 by 660 twips; offsets from point 0.
    const struct {
        WORD kind;
        CPoint adjust;
    } cases[] = {
        {0x1305, {720, 165}}, {0x130D, {720, 165}}, {0x130F, {720, 165}}, // head along x
        {0x1306, {240, 495}}, {0x130E, {240, 495}}, {0x1310, {240, 495}}, // head along y
        {0x1307, {240, 165}}, {0x1308, {240, 165}},                       // double
        {0x1311, {720, 660}}, {0x1313, {720, 660}},                       // pentagon, chevron
        {0x1312, {960, 495}}, {0x1314, {960, 495}},                       //   along y
        {0x3007, {120, 660}},                                             // bracket pair
        {0x1702, {82, 660}},                                              // glyph key bevel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.kind);
        TestDoc doc;
        auto shape = CreateKind(doc, c.kind, {10, 10}, {74, 54});
        CPoint p0, p2;
        shape->GetPoints().GetAt(&p0, 0);
        shape->GetPoints().GetAt(&p2, 2);
        EXPECT_EQ(p2 - p0, c.adjust);
    }
}

TEST(ShapeKinds, DrawingPutsBackTheContextsState) {
    vzxtest::Canvas canvas(200, 200);
    CDC* dc = &canvas.dc;
    dc->SetArcDirection(AD_CLOCKWISE);
    dc->SetPolyFillMode(ALTERNATE);
    CPen* pen = dc->GetCurrentPen();
    CBrush* brush = dc->GetCurrentBrush();
    for (const KindRow& row : AllKinds()) {
        SCOPED_TRACE(row.name);
        TestDoc doc;
        auto shape = CreateKind(doc, row.kind, {10, 10}, {74, 54});
        shape->m_bMeasuring = 1; // the dimension labels too
        shape->Draw(dc, 1.0, 20, 20, 0, nullptr);
        EXPECT_EQ(dc->GetArcDirection(), AD_CLOCKWISE);
        EXPECT_EQ(dc->GetPolyFillMode(), ALTERNATE);
        EXPECT_EQ(dc->GetCurrentPen(), pen);
        EXPECT_EQ(dc->GetCurrentBrush(), brush);
        EXPECT_EQ(dc->GetGraphicsMode(), GM_COMPATIBLE);
    }
}

TEST(ShapeKinds, BoxesWithoutWidthOrHeightDrawWithoutFailing) {
    for (const KindRow& row : AllKinds()) {
        SCOPED_TRACE(row.name);
        for (const CPoint far : {CPoint(40, 0), CPoint(0, 40), CPoint(0, 0)}) {
            TestDoc doc;
            auto shape = MakeKind(doc, row.kind);
            CPointList points;
            points.Add(20, 20);
            points.Add(20 + far.x, 20 + far.y);
            points.Add(20, 20 + far.y);
            vzxtest::Canvas canvas(100, 100);
            shape->DrawShape(&canvas.dc, 1.0, &points, 2, 0, 1001, 0xFF);
            shape->DrawRubberBand(&canvas.dc, 1.0, &points);
        }
    }
}
