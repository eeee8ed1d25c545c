// The ink, item-selection, item-layout, drag and double-click commands on the wire: the bytes
// each writes after the common header, the fields a decode gives back, and the received
// commands that are refused because no sender of this system could have built them.
#include "CommandWire.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/GroupItem.h"
#include "objects/items/ItemFactory.h"
#include "objects/shapes/BasicShapes.h"
#include "protocol/CmdAddItem.h"
#include "protocol/CmdInk.h"
#include "protocol/CmdItemLayout.h"
#include "protocol/CmdMouseDrag.h"
#include "protocol/CmdSelect.h"
#include "protocol/CommandTypes.h"

#include <gtest/gtest.h>

namespace {

using cmdtest::Fields;

// Checks the commands that draw, erase, select, arrange, drag and add items, by fixed hex, by
// decoded fields and by payloads that must be refused. Stroke, Rectangle and NestedGroup build the
// objects that the commands encode, and ExpectPoints compares decoded point lists with the
// expected ones. The rectangle serves twice: its record is the expected tail of the add command,
// and altered forms of that record feed the refusals. A separate test finds the nesting depth at
// which a group is no longer taken.
std::unique_ptr<CInkStroke> Stroke(int type, int width, COLORREF color,
                                   std::initializer_list<CPoint> points) {
    auto stroke = CreateInkStroke(type, width, color);
    for (const CPoint& p : points)
        stroke->AddPoint(CPointEntry(p.x, p.y));
    return stroke;
}

void ExpectPoints(const CPointList& list, std::initializer_list<CPoint> points) {
    // The count is compared first and a mismatch leaves the helper, so the loop cannot index past
    // the end of the list. The assertion ends only this helper, not the calling test, and it
    // requires the void return type.
    ASSERT_EQ(list.GetCount(), static_cast<int>(points.size()));
    int i = 0;
    for (const CPoint& p : points) {
        EXPECT_EQ(list.GetData()[i], p) << i;
        ++i;
    }
}

// A rectangle as the creation tracker leaves it: 300 by 150 twips at (100, 200).
std::unique_ptr<CShapeItem> Rectangle() {
    auto shape = CreateShape(SHAPE_RECTANGLE, nullptr);
    shape->SetId(u"r1");
    shape->SetOrigin(CPoint(100, 200));
    shape->SetSize(CSize(300, 150));
    // Points are relative to the origin: two opposite corners, (0, 0) and (300, 150), whose
    // distance equals the size set above. The line colour is set as well, but the layer and the
    // fill are not, so those parts of the expected record rest on what CreateShape gives.
    shape->ChangePoints().Add(0, 0);
    shape->ChangePoints().Add(300, 150);
    shape->SetLineColor(0x0000FF);
    return shape;
}

// The rectangle's record in schema 1: id, wrap, layer, origin, size, caption, four reserved
// ints, then the shape: kind, points, arrowheads, line style and colour, fill style and
// colour, angle.
constexpr char kRectangleRecord[] = "FFFEFF02 7200 3100 00 08 64000000 C8000000 2C010000 96000000 "
                                    "FFFEFF00 00000000 00000000 00000000 00000000 "
                                    "0C30 02000000 00000000 00000000 2C010000 96000000 00 00 "
                                    "0200 FF000000 E903 FFFFFF00 0000000000000000";

TEST(ItemInkCommands, GoldenPayloadsAndTheirDecode) {
    cmdtest::ExpectGoldenCases({
        {"pen stroke",
         [] {
             // The payload holds a type, width and colour for the command, then a second width and
             // colour for the stroke, the point count and the points. Negative coordinates are
             // two's complement, so -40 is D8FFFFFF. The stroke is destroyed when this lambda
             // returns, so the command must keep its own copy.
             auto s = Stroke(INK_STROKE_PEN, 3, 0x0000FF, {{10, 20}, {30, -40}});
             return std::make_unique<CCmdInkStroke>(INK_STROKE_PEN, 3, 0x0000FF, *s);
         },
         "01000000 03000000 FF000000 03000000 FF000000 02000000 0A000000 14000000 1E000000 "
         "D8FFFFFF",
         Fields<CCmdInkStroke>([](CCmdInkStroke& c) {
             EXPECT_EQ(c.m_nStrokeType, INK_STROKE_PEN);
             ASSERT_TRUE(c.m_pStroke);
             EXPECT_EQ(c.m_pStroke->GetType(), INK_STROKE_PEN);
             EXPECT_EQ(c.m_pStroke->GetWidth(), 3);
             ExpectPoints(c.m_pStroke->GetPoints(), {{10, 20}, {30, -40}});
         })},
        {"highlighter stroke: the stroke's own width and colour count",
         [] {
             // The command gets width 1 and colour 0 while the stroke has 12 and 0x00FFFF. With
             // both pairs different, the checks prove that the decoded stroke is built from the
             // second pair.
             auto s = Stroke(INK_STROKE_HIGHLIGHTER, 12, 0x00FFFF, {{5, 5}});
             return std::make_unique<CCmdInkStroke>(INK_STROKE_HIGHLIGHTER, 1, 0, *s);
         },
         "04000000 01000000 00000000 0C000000 FFFF0000 01000000 05000000 05000000",
         Fields<CCmdInkStroke>([](CCmdInkStroke& c) {
             ASSERT_TRUE(c.m_pStroke);
             EXPECT_EQ(c.m_pStroke->GetType(), INK_STROKE_HIGHLIGHTER);
             EXPECT_EQ(c.m_pStroke->GetWidth(), 12);
             EXPECT_EQ(c.m_pStroke->GetColor(), 0x00FFFFu);
         })},
        {"erase", [] { return std::make_unique<CCmdInkErase>(CRect(-10, 20, 30, 20)); },
         "F6FFFFFF 14000000 1E000000 14000000", Fields<CCmdInkErase>([](CCmdInkErase& c) {
             // Top and bottom are both 20, so an eraser of zero height is valid. Only a rectangle
             // whose edges are in the wrong order is refused, such as left 10 with right 5 in the
             // table further down.
             EXPECT_EQ(c.m_rcEraser, CRect(-10, 20, 30, 20));
         })},
        {"ink begin",
         [] {
             // The begin command writes type, width and colour once, without the second pair that
             // a whole stroke carries, and then the points drawn so far.
             auto s = Stroke(INK_STROKE_PEN, 2, 0x112233, {{7, 8}});
             return std::make_unique<CCmdInkBegin>(*s);
         },
         "01000000 02000000 33221100 01000000 07000000 08000000",
         Fields<CCmdInkBegin>([](CCmdInkBegin& c) {
             ASSERT_TRUE(c.m_pStroke);
             EXPECT_EQ(c.m_pStroke->GetColor(), 0x112233u);
             ExpectPoints(c.m_pStroke->GetPoints(), {{7, 8}});
         })},
        {"ink point", [] { return std::make_unique<CCmdInkPoint>(1440, -3); }, "A0050000 FDFFFFFF",
         Fields<CCmdInkPoint>([](CCmdInkPoint& c) {
             EXPECT_EQ(c.m_nX, 1440);
             EXPECT_EQ(c.m_nY, -3);
         })},
        {"ink end", [] { return std::make_unique<CCmdInkEnd>(); }, "",
         Fields<CCmdInkEnd>([](CCmdInkEnd&) {})},
        {"select rectangle", [] { return std::make_unique<CCmdSelectRect>(CRect(1, 2, 300, 400)); },
         "01000000 02000000 2C010000 90010000", Fields<CCmdSelectRect>([](CCmdSelectRect& c) {
             EXPECT_EQ(c.m_rect, CRect(1, 2, 300, 400));
         })},
        {"select item",
         [] {
             auto c = std::make_unique<CCmdSelectItem>();
             c->m_strId = u"Ab-3";
             return c;
         },
         "FFFEFF04 4100 6200 2D00 3300",
         Fields<CCmdSelectItem>([](CCmdSelectItem& c) { EXPECT_EQ(c.m_strId, CString(u"Ab-3")); })},
        {"item layout",
         [] {
             auto c = std::make_unique<CCmdItemLayout>();
             // An entry is a one-byte selected flag followed by origin and size, 17 bytes in all,
             // so two entries after the four-byte count make 38 bytes. Origins may be negative: -5
             // is FBFFFFFF.
             c->m_entries = {{1, {100, 200}, {300, 150}}, {0, {-5, 0}, {1, 1}}};
             return c;
         },
         "02000000 01 64000000 C8000000 2C010000 96000000 00 FBFFFFFF 00000000 01000000 "
         "01000000",
         Fields<CCmdItemLayout>([](CCmdItemLayout& c) {
             // Stops before the entries are indexed if the decode gave another number of them.
             ASSERT_EQ(c.m_entries.size(), 2u);
             EXPECT_EQ(c.m_entries[0].selected, 1);
             EXPECT_EQ(c.m_entries[0].size, CSize(300, 150));
             EXPECT_EQ(c.m_entries[1].origin, CPoint(-5, 0));
         })},
        {"mouse drag",
         [] {
             CPointList points;
             points.Add(10, 10);
             points.Add(15, 12);
             points.Add(40, 30);
             return std::make_unique<CCmdMouseDrag>(points);
         },
         "03000000 0A000000 0A000000 0F000000 0C000000 28000000 1E000000",
         Fields<CCmdMouseDrag>([](CCmdMouseDrag& c) {
             ExpectPoints(c.m_points, {{10, 10}, {15, 12}, {40, 30}});
         })},
        {"double click", [] { return std::make_unique<CCmdDoubleClick>(720, 1440); },
         "D0020000 A0050000", Fields<CCmdDoubleClick>([](CCmdDoubleClick& c) {
             EXPECT_EQ(c.m_nX, 720);
             EXPECT_EQ(c.m_nY, 1440);
         })},
        {"add a shape", [] { return std::make_unique<CCmdAddItem>(Rectangle().get()); },
         std::string("1600 0C30 ") + kRectangleRecord, Fields<CCmdAddItem>([](CCmdAddItem& c) {
             // Item type 22 (0x0016) and kind 0x300C stand before the record, and the kind appears
             // again inside it. The rectangle is a temporary that dies with the builder's return
             // statement, so the command has to take all it needs while it is constructed.
             EXPECT_EQ(c.m_nItemType, CBoardItem::typeShape);
             EXPECT_EQ(c.m_nKind, SHAPE_RECTANGLE);
         })},
    });
}

// A group whose lists nest depth deep: the innermost holds the rectangle.
std::unique_ptr<CGroupItem> NestedGroup(int depth) {
    auto group = std::make_unique<CGroupItem>(nullptr, nullptr);
    group->SetRect(0, 0, 400, 300);
    // Depth counts the member lists, so depth 1 is one group holding the rectangle and depth 3 is
    // a group in a group in a group. Values below 1 give the same result as 1.
    if (depth > 1)
        group->GetMembers().Add(NestedGroup(depth - 1));
    else
        group->GetMembers().Add(Rectangle());
    return group;
}

// On the page a group's lists sit below the page's own: a group that would nest them deeper
// than a stored page may hold is refused, one level less is taken.
TEST(ItemInkCommands, AGroupDeeperThanAPageMayHoldIsRefused) {
    // The two depths lie on either side of the limit. The page's own list takes up one level,
    // which is why a group of kMaxNesting levels is already too deep.
    for (const int depth : {CItemList::kMaxNesting - 1, CItemList::kMaxNesting}) {
        SCOPED_TRACE(depth);
        const std::unique_ptr<CGroupItem> group = NestedGroup(depth);
        // Confirms that the helper built the intended depth; otherwise a refusal or an acceptance
        // below would say nothing about the limit.
        ASSERT_EQ(group->GetMembers().GetNestingDepth(), depth);
        CCmdAddItem command(group.get());
        // A refused command decodes to a null pointer, so the comparison turns the outcome into a
        // flag that both passes of the loop can check.
        const bool taken =
            cmdtest::Decode<CCmdAddItem>(cmdAddItem, cmdtest::Payload(command)) != nullptr;
        EXPECT_EQ(taken, depth < CItemList::kMaxNesting);
    }
}

TEST(ItemInkCommands, MalformedCommandsAreRefused) {
    // There are two ranges: page items allow larger coordinates than ink does. The values chosen
    // for ink would pass the wider check, so the ink rows that use them fail unless the narrower
    // bound is applied, on the negative side too.
    const std::string beyond = "00000040"; // 0x40000000, past the page items' bound
    // 0x10000001 and -0x10000001, past the ink bounds but within the page items'.
    const std::string beyondInk = "01000010";
    const std::string beyondInkBelow = "FFFFFFEF";
    // A std::string is needed for joining the record to the text before it and for cutting it in
    // the last row.
    const std::string record = kRectangleRecord;
    // Rows ending in true stop before the data they announce, as the layout that counts three
    // entries and holds one. Negative counts are refused by value, before any point or entry could
    // be read. The pen that is too wide has width 1441 (0x05A1). In the last row the record is cut
    // at the first 64000000, its origin's x of 100, and gets a new beginning whose layer byte is
    // 0F instead of 08, so the layer is the only difference from the accepted rectangle.
    cmdtest::ExpectRefused({
        {"stroke type 2", cmdInkStroke,
         "02000000 01000000 00000000 01000000 00000000 01000000 "
         "00000000 00000000"},
        {"stroke without points", cmdInkStroke,
         "01000000 01000000 00000000 01000000 00000000 00000000"},
        {"stroke with a negative point count", cmdInkStroke,
         "01000000 01000000 00000000 01000000 00000000 FFFFFFFF"},
        {"stroke wider than any pen", cmdInkStroke,
         "01000000 A1050000 00000000 A1050000 00000000 01000000 00000000 00000000"},
        {"stroke colour above RGB", cmdInkStroke,
         "01000000 01000000 00000001 01000000 00000000 01000000 00000000 00000000"},
        {"stroke point beyond the bound", cmdInkStroke,
         "01000000 01000000 00000000 01000000 00000000 01000000 00000000 " + beyond},
        {"stroke announcing more points than it carries", cmdInkStroke,
         "01000000 01000000 00000000 01000000 00000000 05000000 00000000 00000000", true},
        {"ink begin of an unknown type", cmdInkBegin,
         "03000000 01000000 00000000 01000000 00000000 00000000"},
        {"ink begin cut inside its points", cmdInkBegin,
         "01000000 01000000 00000000 02000000 00000000 00000000", true},
        {"ink point beyond the bound", cmdInkPoint, beyond + " 00000000"},
        {"ink point cut short", cmdInkPoint, "01000000", true},
        {"ink point beyond the ink bounds", cmdInkPoint, "00000000 " + beyondInk},
        {"stroke point beyond the ink bounds", cmdInkStroke,
         "01000000 01000000 00000000 01000000 00000000 01000000 " + beyondInkBelow + " 00000000"},
        {"eraser beyond the ink bounds", cmdInkErase,
         beyondInkBelow + " 00000000 05000000 05000000"},
        {"eraser not normalised", cmdInkErase, "0A000000 00000000 05000000 05000000"},
        {"eraser corner beyond the bound", cmdInkErase, "00000000 00000000 05000000 " + beyond},
        {"eraser cut short", cmdInkErase, "00000000 00000000 05000000", true},
        {"select rectangle beyond the bound", cmdSelectRect,
         "00000000 " + beyond + " 01000000 01000000"},
        {"select rectangle cut short", cmdSelectRect, "00000000 00000000", true},
        {"select item id longer than any", cmdSelectItem, "FFFEFF FF 0501", true},
        {"layout count beyond the message", cmdItemLayout,
         "03000000 01 00000000 00000000 01000000 01000000", true},
        {"layout negative count", cmdItemLayout, "FFFFFFFF"},
        {"layout flag 2", cmdItemLayout, "01000000 02 00000000 00000000 01000000 01000000"},
        {"layout size beyond the bound", cmdItemLayout,
         "01000000 01 00000000 00000000 " + beyond + " 01000000"},
        {"drag negative count", cmdMouseDrag, "FFFFFFFF"},
        {"drag count beyond the message", cmdMouseDrag, "02000000 00000000 00000000", true},
        {"drag point beyond the bound", cmdMouseDrag, "01000000 " + beyond + " 00000000"},
        {"double click beyond the bound", cmdDoubleClick, "00000000 " + beyond},
        {"double click cut short", cmdDoubleClick, "00000000", true},
        {"item type without a class", cmdAddItem, "1300 " + record},
        {"shape kind without a class", cmdAddItem, "1600 FFFF " + record},
        {"shape record cut short", cmdAddItem, "1600 0C30 FFFEFF02 7200 3100 00 07", true},
        {"shape with layer 15", cmdAddItem,
         "1600 0C30 FFFEFF02 7200 3100 00 0F" + record.substr(record.find(" 64000000"))},
    });
}

} // namespace
