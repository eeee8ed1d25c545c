// The cursor manager's table from hit codes to cursors and resolved codes, the rule that
// suppresses repeated cursor changes, and the cursor pictures.
#include "objects/ink/CursorManager.h"
#include "objects/ink/CursorPictures.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <set>
#include <vector>

namespace {

// Checks the mapping from hit codes to cursors, the suppression of repeated changes, and the
// pictures behind the cursors. Two static tables hold the expectations: one pairs a hit code with
// its resolved code and either a picture id or a system shape, the other pairs picture ids with
// hot spots. The picture tests read pixels and masks from what LoadCursorPicture returns, and the
// manager tests use that same function as the reference for the manager's own cursors. Lookups
// give a cursor only between LoadCursors and FreeCursors, so the order of those calls matters in
// each manager test.
struct Row {
    DWORD hit;
    DWORD resolved;
    UINT picture;           // resource id, or 0 for a system cursor
    Qt::CursorShape system; // the system cursor when picture is 0
};

// Codes with 1, 2 or 3 as the top one of eight hex digits resolve by that digit alone: 0x10000007
// and 0x10FFFFFF both give 0x10000000. The seven-digit codes resolve to themselves when they have
// a cursor; others, such as 0x4000008, fall back to the arrow and resolve to 0.
const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        {0x10000000, 0x10000000, IDC_PICTURE_POINT, Qt::BitmapCursor},
        {0x10000007, 0x10000000, IDC_PICTURE_POINT, Qt::BitmapCursor},
        {0x10FFFFFF, 0x10000000, IDC_PICTURE_POINT, Qt::BitmapCursor},
        {0x20000003, 0x20000000, IDC_SHAPE_POINT, Qt::BitmapCursor},
        {0x30000001, 0x30000000, IDC_TEXT_POINT, Qt::BitmapCursor},
        {1, 1, IDC_SELECT_BOX, Qt::BitmapCursor},
        {0x1000001, 0x1000001, IDC_PICTURE_MOVE, Qt::BitmapCursor},
        {0x1000002, 0x1000002, IDC_PICTURE_ROTATE, Qt::BitmapCursor},
        {0x2000001, 0x2000001, IDC_SHAPE_MOVE, Qt::BitmapCursor},
        {0x2000002, 0x2000002, IDC_SHAPE_ROTATE, Qt::BitmapCursor},
        {0x2000004, 0x2000004, 0, Qt::SizeFDiagCursor},
        {0x3000001, 0x3000001, IDC_TEXT_MOVE, Qt::BitmapCursor},
        {0x3000002, 0x3000002, IDC_TEXT_ROTATE, Qt::BitmapCursor},
        {0x3000004, 0x3000004, IDC_TEXT_POINT, Qt::BitmapCursor},
        {0x4000001, 0x4000001, IDC_TABLE_MOVE, Qt::BitmapCursor},
        {0x4000002, 0x4000002, IDC_TABLE_SELECT_RIGHT, Qt::BitmapCursor},
        {0x4000003, 0x4000003, IDC_TABLE_SELECT_LEFT, Qt::BitmapCursor},
        {0x4000004, 0x4000004, IDC_TABLE_SELECT_DOWN, Qt::BitmapCursor},
        {0x4000005, 0x4000005, IDC_TABLE_SELECT_UP, Qt::BitmapCursor},
        {0x4000006, 0x4000006, IDC_TABLE_SIZE_ROW, Qt::BitmapCursor},
        {0x4000007, 0x4000007, IDC_TABLE_SIZE_COLUMN, Qt::BitmapCursor},
        {0x9000001, 0x9000001, 0, Qt::SizeAllCursor},
        {0xB000001, 0xB000001, IDC_PEN, Qt::BitmapCursor},
        {0xC000001, 0xC000001, IDC_ERASER_RECT, Qt::BitmapCursor},
        {0xC000002, 0xC000002, IDC_ERASER_SMALL, Qt::BitmapCursor},
        {0xC000003, 0xC000003, IDC_ERASER_LARGE, Qt::BitmapCursor},
        {0xC000004, 0xC000004, IDC_ERASER_CROSS, Qt::BitmapCursor},
        {0xF000001, 0xF000001, 0, Qt::SizeAllCursor},
        {0, 0, 0, Qt::ArrowCursor},
        {0x4000008, 0, 0, Qt::ArrowCursor},
        {0x3000005, 0, 0, Qt::ArrowCursor},
        {0x2000003, 0, 0, Qt::ArrowCursor},
        {0x40000000, 0, 0, Qt::ArrowCursor},
    };
    return rows;
}

// The 22 pictures with the hot spots they must have.
const std::vector<std::pair<UINT, QPoint>>& HotSpots() {
    // The ids have gaps (0x133 and 0x137 are absent, for instance), so tests must walk this list
    // and not a range of ids.
    static const std::vector<std::pair<UINT, QPoint>> spots = {
        {0x130, {10, 3}},  {0x131, {10, 9}},  {0x132, {10, 11}}, {0x134, {10, 3}},
        {0x135, {10, 9}},  {0x136, {10, 11}}, {0x139, {7, 7}},   {0x13A, {7, 8}},
        {0x13B, {7, 7}},   {0x13C, {10, 9}},  {0x13D, {7, 7}},   {0x13E, {8, 7}},
        {0x13F, {7, 7}},   {0x140, {10, 3}},  {0x141, {10, 9}},  {0x142, {10, 11}},
        {0x146, {15, 18}}, {0x147, {12, 20}}, {0x148, {16, 16}}, {0x149, {8, 14}},
        {0x14A, {2, 21}},  {0x14B, {4, 1}},
    };
    return spots;
}

QImage Picture(const QCursor& c) {
    return c.bitmap().toImage();
}
QImage Mask(const QCursor& c) {
    return c.mask().toImage();
}

} // namespace

TEST(CursorPictures, AllTwentyTwoAreOurOwnMonochromePicturesWithTheirHotSpots) {
    // Equal entries collapse in the set, so two ids that load the same picture make its size fall
    // below the number of ids.
    std::set<QByteArray> distinct;
    for (const auto& [id, hot] : HotSpots()) {
        // The trace prints the id in decimal: a failure on 0x130 is reported as 304.
        SCOPED_TRACE(id);
        const QCursor cursor = LoadCursorPicture(id);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), hot);
        const QImage picture = Picture(cursor);
        const QImage mask = Mask(cursor);
        // Both sizes are asserted because the loop below reads 32 x 32 pixels and would run
        // outside a smaller or null image.
        ASSERT_EQ(picture.size(), QSize(32, 32));
        ASSERT_EQ(mask.size(), QSize(32, 32));
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += qGray(mask.pixel(x, y)) < 128 ? 1 : 0; // a set bit reads as black
        // The two limits rule out an empty mask and one that is inverted or filled. A picture with
        // 100 opaque pixels passes, while its inverse has 1024 - 100 = 924 and fails the limit of
        // 512.
        EXPECT_GT(opaque, 10);
        EXPECT_LT(opaque, 32 * 32 / 2);
        // The key is the picture's bytes followed by the mask's, so pictures that differ in their
        // mask alone still count as distinct.
        QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()),
                         static_cast<int>(picture.sizeInBytes()));
        bytes += QByteArray(reinterpret_cast<const char*>(mask.constBits()),
                            static_cast<int>(mask.sizeInBytes()));
        distinct.insert(bytes);
    }
    EXPECT_EQ(distinct.size(), HotSpots().size());
}

TEST(CursorPictures, ToolCursorsAreOpaqueAtTheirHotSpot) {
    for (UINT id : {IDC_PEN, IDC_ERASER_RECT, IDC_ERASER_SMALL, IDC_ERASER_LARGE, IDC_ERASER_CROSS,
                    IDC_SHAPE_POINT, IDC_SHAPE_MOVE}) {
        const QCursor cursor = LoadCursorPicture(id);
        // An opaque mask pixel reads as black, hence the test for a dark value at the very pixel
        // that marks the pointing position.
        EXPECT_LT(qGray(Mask(cursor).pixel(cursor.hotSpot())), 128) << id;
    }
}

TEST(CursorManager, HitCodesResolveToTheirCursors) {
    CCursorManager manager;
    DWORD resolved = 0xDEAD;
    EXPECT_EQ(manager.GetHitCursor(0x2000001, &resolved), nullptr); // nothing before loading
    manager.LoadCursors();
    // Handles are compared as pointers here: the second load must return this same one, not an
    // equal cursor made anew.
    const HCURSOR arrow = manager.GetHitCursor(0, &resolved);
    manager.LoadCursors(); // a second load keeps the same cursors
    EXPECT_EQ(manager.GetHitCursor(0, &resolved), arrow);
    // The manager owns what it loaded: freed, the cursors are gone and load again.
    manager.FreeCursors();
    EXPECT_EQ(manager.GetHitCursor(0, &resolved), nullptr);
    manager.LoadCursors();
    // After a free and a new load the address may differ from the first one, so the check asks for
    // no more than a cursor being there.
    EXPECT_NE(manager.GetHitCursor(0, &resolved), nullptr);

    for (const Row& row : Table()) {
        SCOPED_TRACE(testing::Message() << std::hex << row.hit);
        // No row resolves to 0xDEAD, so a lookup that leaves the output unwritten fails here
        // instead of passing on the previous row's value. That matters for the run of rows at the
        // end that all expect 0.
        resolved = 0xDEAD;
        const HCURSOR cursor = manager.GetHitCursor(row.hit, &resolved);
        EXPECT_EQ(resolved, row.resolved);
        // The handle is dereferenced below, so a null one has to end the test.
        ASSERT_NE(cursor, nullptr);
        // A system cursor is identified by its shape and has no picture to compare. The system
        // column is read in this branch alone.
        if (row.picture == 0) {
            EXPECT_EQ(cursor->shape(), row.system);
            continue;
        }
        // The reference is loaded separately from the manager's copy, so the two are compared by
        // hot spot and pixels, not by identity.
        const QCursor want = LoadCursorPicture(row.picture);
        EXPECT_EQ(cursor->hotSpot(), want.hotSpot());
        EXPECT_EQ(Picture(*cursor), Picture(want));
        EXPECT_EQ(Mask(*cursor), Mask(want));
    }
}

TEST(CursorManager, SetCursorOnlyWhenTheResolvedCodeChangesUnlessForced) {
    CCursorManager manager;
    manager.LoadCursors();
    struct Step {
        DWORD hit;
        BOOL force;
        BOOL set;
    };
    // The steps run in order on one manager, and each expected result depends on the code the
    // previous steps left behind. Inserting or moving a step can change the results after it.
    // Forced steps record their code too: after the forced pen steps, the unforced one reports no
    // change.
    const std::vector<Step> steps = {
        {0, FALSE, FALSE},          // the first code 0 shows nothing: 0 is the start value
        {0x20000003, FALSE, TRUE},  // a shape point
        {0x20000005, FALSE, FALSE}, // another point of the same class resolves alike
        {0x20000005, TRUE, TRUE},   // forced
        {0x9000001, FALSE, TRUE},   // a group
        {0xF000001, FALSE, TRUE},   // multi-selection: same cursor, another resolved code
        {0xF000001, FALSE, FALSE},
        {0x4000008, FALSE, TRUE},  // inside table cells: the arrow, resolved to 0
        {0, FALSE, FALSE},         // code 0 is now the last resolved code
        {0x3000005, FALSE, FALSE}, // resolves to 0 as well
        {0, TRUE, TRUE},
        {0xB000001, TRUE, TRUE}, // the pen while drawing
        {0xB000001, TRUE, TRUE},
        {0xB000001, FALSE, FALSE},
    };
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(manager.SetHitCursor(steps[i].hit, steps[i].force), steps[i].set) << i;
}

TEST(CursorManager, OneManagerForTheProcess) {
    // Checked first because two null pointers would also pass the equality test that follows.
    EXPECT_NE(GetCursorManager(), nullptr);
    EXPECT_EQ(GetCursorManager(), GetCursorManager());
}
