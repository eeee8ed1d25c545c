// The shapes the gallery's insert ids build: class and kind, arrowheads, corner counts,
// variants and the action buttons' glyphs.
#include "frame/GalleryShapes.h"
#include "documents/document/IkoDoc.h"
#include "frame/GalleryImages.h"
#include "objects/items/ItemList.h"
#include "objects/shapes/BracketShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/PolygonShapes.h"

#include <gtest/gtest.h>

namespace {

// Checks what NewGalleryShape returns for the gallery's insert ids. The tests build shapes through
// Make, which hands over the fixture's document and item list, and compare kind, arrow ends,
// corner count, variant, form or recorded outline with expected values. A shape belongs to the
// test through its unique_ptr, while its parent and document pointers refer to the fixture's
// members. The last test walks the ids the gallery groups offer, then ids that must give null.
class GalleryShapes : public ::testing::Test {
protected:
    std::unique_ptr<CShapeItem> Make(UINT id) { return NewGalleryShape(id, &m_doc, &m_list); }

    CIkoDoc m_doc;
    // Declared after m_doc because its initializer takes the document's address; destruction runs
    // in reverse, so the list goes before the document.
    CItemList m_list{&m_doc, nullptr};
};

TEST_F(GalleryShapes, KindsByIdAndWhatIsSetAfterConstruction) {
    const struct {
        UINT id;
        WORD kind;
        BYTE startArrow;
        BYTE endArrow;
    } rows[] = {
        // 1 is a plain line end, the constructors' own; 4 an arrowhead.
        {50001, 0x1101, 1, 1}, {50002, 0x1101, 1, 4}, {50003, 0x1101, 4, 4}, {50004, 0x1102, 1, 1},
        {50005, 0x1103, 0, 0}, {50006, 0x1104, 0, 0}, {50007, 0x1105, 1, 1}, {50008, 0x1107, 0, 0},
        {50009, 0x1109, 0, 0}, {50021, 0x300C, 0, 0}, {50025, 0x1201, 0, 0}, {50026, 0x1205, 0, 0},
        {50027, 0x3009, 0, 0}, {50036, 0x120B, 0, 0}, {50042, 0x3006, 0, 0}, {50043, 0x3007, 0, 0},
        {50061, 0x1301, 0, 0}, {50064, 0x1304, 0, 0}, {50065, 0x1305, 0, 0}, {50086, 0x131A, 0, 0},
        {50087, 0x131B, 0, 0}, {50090, 0x131E, 0, 0}, {50091, 0x131F, 1, 4}, {50092, 0x1320, 1, 4},
        {50101, 0x3010, 0, 0}, {50107, 0x3011, 0, 0}, {50111, 0x3012, 0, 0}, {50115, 0x3013, 0, 0},
        {50121, 0x1501, 0, 0}, {50142, 0x1516, 0, 0}, {50161, 0x1702, 0, 0}, {50184, 0x1702, 0, 0},
    };
    for (const auto& row : rows) {
        auto shape = Make(row.id);
        // Stops the test on null, since the lines below dereference the shape; the streamed id
        // names the failing row.
        ASSERT_NE(shape, nullptr) << row.id;
        EXPECT_EQ(shape->m_nKind, row.kind) << row.id;
        EXPECT_EQ(shape->GetStartArrow(), row.startArrow) << row.id;
        EXPECT_EQ(shape->GetEndArrow(), row.endArrow) << row.id;
        EXPECT_EQ(shape->GetParent(), &m_list);
        EXPECT_EQ(shape->GetDocument(), &m_doc);
    }
}

TEST_F(GalleryShapes, CornerCountsVariantsAndForms) {
    const struct {
        UINT id;
        int corners;
    } polygons[] = {{50101, 3}, {50104, 6},  {50106, 10}, {50107, 5},
                    {50109, 8}, {50110, 10}, {50111, 5},  {50114, 10}};
    for (const auto& row : polygons) {
        auto shape = Make(row.id);
        // The cast is part of the check: stars come from the same class as plain polygons, so
        // 50106 must be a CShapeRegularPolygon with 10 corners.
        auto* polygon = dynamic_cast<CShapeRegularPolygon*>(shape.get());
        ASSERT_NE(polygon, nullptr) << row.id;
        EXPECT_EQ(polygon->GetCorners(), row.corners) << row.id;
    }
    for (UINT id : {50115u, 50116u, 50117u}) {
        auto shape = Make(id);
        // Variants count from 1: 50115 - 50114 gives 1 and 50117 gives 3.
        EXPECT_EQ(static_cast<CShapeBurst*>(shape.get())->m_nVariant, static_cast<int>(id - 50114));
    }
    const struct {
        UINT id;
        short form;
    } pairs[] = {{50043, 0x3001}, {50044, 0x3003}, {50045, 0x3005}};
    for (const auto& row : pairs) {
        auto shape = Make(row.id);
        EXPECT_EQ(static_cast<CShapeBracketPair*>(shape.get())->GetForm(), row.form) << row.id;
    }
}

TEST_F(GalleryShapes, ActionButtonsCarryTheirSymbolExceptTheFirst) {
    auto blank = Make(50161);
    // 50161 is the blank button: it is still built as a shape, but its outline holds no points.
    EXPECT_EQ(static_cast<CShapeGlyph*>(blank.get())->m_outline.GetCount(), 0);
    for (UINT id : {50162u, 50165u, 50177u, 50184u}) {
        auto shape = Make(id);
        EXPECT_GT(static_cast<CShapeGlyph*>(shape.get())->m_outline.GetCount(), 0) << id;
    }
}

TEST_F(GalleryShapes, EveryGalleryIdBuildsAShapeAndTheGapsNone) {
    for (UINT bitmap : {8194u, 8196u, 8197u, 8202u, 8204u, 8205u}) {
        // The ids come from the gallery's own command lists, so a cell added to one of these
        // groups is covered here without a new row.
        for (UINT id : GetGalleryCommands(bitmap))
            EXPECT_NE(Make(id), nullptr) << id;
    }
    // These ids sit directly beside the used ranges: 50046 follows the last basic shape, 50045,
    // and 50060 precedes the first arrow, 50061. A range check that is off by one shows up here.
    for (UINT id : {50000u, 50010u, 50020u, 50046u, 50060u, 50093u, 50100u, 50118u, 50120u, 50143u,
                    50160u, 50185u})
        EXPECT_EQ(Make(id), nullptr) << id;
}

} // namespace
