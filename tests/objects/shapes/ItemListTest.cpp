/*
 * Pins down the item list: its stored bytes, its loading, hit testing, selection and reuse of
 * stored parts, together with the groups and shapes it holds. Golden records are put together by
 * hand from small byte helpers and compared with what Store writes, then fed back through Load,
 * where the factory turns type codes into objects. Broken records must raise CArchiveException and
 * leave the target as it was. The selection cases use a plain box item with a fixed hit code, so
 * that layer and order alone decide what is hit. BuildList and ExpectedList describe the same page
 * and have to be changed together.
 */
#include "FailedLoad.h"
#include "PageFixture.h"
#include "TestSupport.h"

#include "objects/items/GroupItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/PageAttributes.h"
#include "objects/items/SelectBoxItem.h"
#include "objects/shapes/BasicShapes.h"
#include "objects/shapes/LineShapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace vzxtest;

namespace {

// memcpy keeps the host's byte order. The one value passed in this test file is 0.0, whose eight
// bytes are zero in any order.
Bytes Le64Double(double v) {
    Bytes out(8);
    std::memcpy(out.data(), &v, 8);
    return out;
}

Bytes Byte(unsigned v) {
    return Bytes{static_cast<unsigned char>(v)};
}

// The base item record of the given schema.
Bytes ItemRecord(std::u16string_view id, unsigned layer, int ox, int oy, int w, int h, int schema,
                 unsigned selected) {
    // The order is id, a zero byte, layer, origin, size and an empty string. The casts to unsigned
    // keep the bit pattern of a negative coordinate.
    Bytes out = Cat({WideStr(id), Byte(0), Byte(layer), Le32(static_cast<unsigned>(ox)),
                     Le32(static_cast<unsigned>(oy)), Le32(static_cast<unsigned>(w)),
                     Le32(static_cast<unsigned>(h)), WideStr(u"")});
    // The schemas differ in their tail alone: schema 1 adds 16 zero bytes, schema 2 the selected
    // flag, schema 3 nothing. The selected argument therefore has no effect outside schema 2.
    if (schema == 1)
        out = Cat({out, Bytes(16, 0)});
    if (schema == 2)
        out = Cat({out, Byte(selected)});
    return out;
}

// A shape's fields after the item record: two points (0,0) and (w,h), black thin line,
// white solid fill, no rotation.
Bytes ShapeFields(unsigned kind, int w, int h, unsigned startArrow, unsigned endArrow) {
    // The kind comes first although the list has already written it before the item record. A
    // reader can compare the two, and a mismatch between them is refused on loading.
    return Cat({Le16(kind), Le32(2), Le32(0), Le32(0), Le32(static_cast<unsigned>(w)),
                Le32(static_cast<unsigned>(h)), Byte(startArrow), Byte(endArrow), Le16(2), Le32(0),
                Le16(1001), Le32(0xFFFFFF), Le64Double(0.0)});
}

template <typename T>
std::unique_ptr<T> MakeShape(CBoardObject* parent, const char16_t* id, int ox, int oy, int w,
                             int h) {
    // The document comes from the parent, so a member of a group has to be given the group's
    // member list as its parent. The two points span the shape relative to its origin, which is
    // why they start at (0, 0) whatever ox and oy are.
    auto shape = std::make_unique<T>(parent->GetDocument(), parent);
    shape->SetId(id);
    shape->SetOrigin(CPoint(ox, oy));
    shape->SetSize(CSize(w, h));
    shape->ChangePoints().Add(0, 0);
    shape->ChangePoints().Add(w, h);
    return shape;
}

// Two shapes and a group holding one shape, the middle one selected.
void BuildList(CItemList& list) {
    // Ids, places, sizes and order here reappear as numbers in ExpectedList. The group's rectangle
    // is given by its edges, so 2000 to 3000 by 2000 to 2600 is stored as size 1000 by 600.
    list.Add(MakeShape<CShapeRectangle>(&list, u"r", 100, 200, 1000, 500));
    auto line = MakeShape<CShapeArrowLine>(&list, u"l", 300, 400, 800, 0);
    line->SetSelected(1);
    list.Add(std::move(line));
    auto group = std::make_unique<CGroupItem>(list.GetDocument(), &list);
    group->SetId(u"g");
    group->SetRect(2000, 2000, 3000, 2600);
    // The member's origin (10, 20) is relative to the group and is stored that way.
    CItemList& members = group->GetMembers();
    members.Add(MakeShape<CShapeEllipse>(&members, u"e", 10, 20, 600, 400));
    list.Add(std::move(group));
}

Bytes ExpectedList(int schema) {
    // A list is its item count followed by the items. A shape is announced by type code 22 and its
    // kind, a group by 50 alone; after its item record the group holds a nested list of the same
    // form, here with count 1.
    return Cat({Le32(3), Le16(22), Le16(0x300C),
                ItemRecord(u"r", 8, 100, 200, 1000, 500, schema, 0),
                ShapeFields(0x300C, 1000, 500, 0, 0), Le16(22), Le16(0x1101),
                ItemRecord(u"l", 8, 300, 400, 800, 0, schema, 1), ShapeFields(0x1101, 800, 0, 1, 1),
                Le16(50), ItemRecord(u"g", 7, 2000, 2000, 1000, 600, schema, 0), Le32(1), Le16(22),
                Le16(0x300A), ItemRecord(u"e", 8, 10, 20, 600, 400, schema, 0),
                ShapeFields(0x300A, 600, 400, 0, 0)});
}

} // namespace

TEST(ItemList, StoredFormGoldenInEverySchema) {
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        TestDoc doc;
        BuildList(doc.List());
        // The same page is stored under each schema, so a difference in the result comes from the
        // item record's tail. Comparing hex text makes a failing byte readable.
        const Bytes got = StoreBytes([&](CArchive& ar) { doc.List().Store(ar, schema); });
        EXPECT_EQ(Hex(got), Hex(ExpectedList(schema)));
    }
}

TEST(ItemList, LoadRebuildsTheSameListThroughTheFactory) {
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        TestDoc doc;
        // Loading starts from the handmade bytes and not from the output of Store, so an error
        // shared by Store and Load can't cancel out.
        LoadBytes(ExpectedList(schema), [&](CArchive& ar) { doc.List().Load(ar, schema); });
        CItemList& list = doc.List();
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_NE(dynamic_cast<CShapeRectangle*>(list.GetAt(0)), nullptr);
        EXPECT_NE(dynamic_cast<CShapeArrowLine*>(list.GetAt(1)), nullptr);
        auto* group = dynamic_cast<CGroupItem*>(list.GetAt(2));
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetMembers().GetCount(), 1);
        EXPECT_EQ(group->GetMembers().GetAt(0)->GetOrigin(), CPoint(10, 20));
        // Loaded items must be linked to the list that now holds them, since they reach their
        // document and selection through their owner.
        EXPECT_EQ(list.GetAt(0)->GetParentObject(), &list);
        // Storing the loaded list again catches fields that were read but not kept, beyond the few
        // checked one by one above.
        const Bytes again = StoreBytes([&](CArchive& ar) { list.Store(ar, schema); });
        EXPECT_EQ(Hex(again), Hex(ExpectedList(schema)));
    }
    // The clipboard form gives every item, members included, a fresh id.
    TestDoc doc;
    LoadBytes(ExpectedList(3), [&](CArchive& ar) { doc.List().Load(ar, 3); });
    ASSERT_EQ(doc.List().GetCount(), 3);
    // The stored id was the single letter r; the new one has 36 characters.
    EXPECT_EQ(doc.List().GetAt(0)->GetId().GetLength(), 36);
    EXPECT_NE(doc.List().GetAt(0)->GetId(), CString(u"r"));
}

TEST(ItemList, UnknownCodesRaiseBadFormatAndAddNothing) {
    // A valid item stands before the bad one, so a count of zero afterwards proves that items
    // already read are discarded too. It is written in schema 2, which must match the schema
    // passed to Load.
    const Bytes first = Cat({Le16(22), Le16(0x300C), ItemRecord(u"r", 8, 0, 0, 10, 10, 2, 0),
                             ShapeFields(0x300C, 10, 10, 0, 0)});
    struct Case {
        const char* name;
        Bytes second;
    };
    const Case cases[] = {
        {"gap in the basic family", Cat({Le16(22), Le16(0x1202)})},
        {"creation-only kind", Cat({Le16(22), Le16(0x3012)})},
        {"select box is never stored", Le16(49)},
        {"unknown type", Le16(77)},
        {"shape type to the item factory", Cat({Le16(22), Le16(0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDoc doc;
        try {
            // The 64 zero bytes keep data available after the bad code. The failure then comes
            // from the code itself and not from reaching the end, which the check for badClass
            // confirms.
            LoadBytes(Cat({Le32(2), first, c.second, Bytes(64, 0)}),
                      [&](CArchive& ar) { doc.List().Load(ar, 2); });
            FAIL() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
        EXPECT_EQ(doc.List().GetCount(), 0);
    }
}

// A list, a group, a shape and a closed curve keep what they held when a damaged copy of a
// golden record fails to load into them.
TEST(ItemList, FailedLoadsLeaveListsGroupsAndShapesUnchanged) {
    TestDoc doc;
    // A StoredForm bundles how to make the object, how to load into it and how to store it, in
    // that order. Storing is what makes the object's state comparable before and after a failed
    // load.
    StoredForm<CItemList> list{[&] {
                                   auto l = std::make_unique<CItemList>(&doc, nullptr);
                                   BuildList(*l);
                                   return l;
                               },
                               [](CItemList& l, CArchive& ar) { l.Load(ar, 2); },
                               [](CItemList& l, CArchive& ar) { l.Store(ar, 2); }};
    // The list's own golden record, loaded on top of the same three items.
    ExpectFailedLoadsChangeNothing(list, ExpectedList(2));

    // The shape starts with an id, place, size, arrow, colour and angle that differ from the
    // golden record, so a field taken over by a load that fails later would show in the stored
    // bytes.
    StoredForm<CBoardItem> rectangle{[&] {
                                         auto shape = MakeShape<CShapeRectangle>(
                                             &doc.List(), u"old", 5, 6, 70, 80);
                                         shape->SetArrows(2, shape->GetEndArrow());
                                         shape->SetLineColor(0x0000FF);
                                         shape->SetAngle(0.5);
                                         return std::unique_ptr<CBoardItem>(std::move(shape));
                                     },
                                     [](CBoardItem& s, CArchive& ar) { s.Load(ar, 2); },
                                     [](CBoardItem& s, CArchive& ar) { s.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(rectangle, Cat({ItemRecord(u"r", 8, 100, 200, 1000, 500, 2, 1),
                                                   ShapeFields(0x300C, 1000, 500, 1, 1)}));

    // Two members of other ids stand against a record with one, so replaced, added or lost members
    // all change the stored form.
    StoredForm<CBoardItem> group{
        [&] {
            auto g = std::make_unique<CGroupItem>(&doc, &doc.List());
            g->SetId(u"old");
            g->SetRect(1, 2, 3, 4);
            CItemList& members = g->GetMembers();
            members.Add(MakeShape<CShapeEllipse>(&members, u"x", 1, 1, 9, 9));
            members.Add(MakeShape<CShapeRectangle>(&members, u"y", 2, 2, 8, 8));
            return std::unique_ptr<CBoardItem>(std::move(g));
        },
        [](CBoardItem& g, CArchive& ar) { g.Load(ar, 2); },
        [](CBoardItem& g, CArchive& ar) { g.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(
        group,
        Cat({ItemRecord(u"g", 7, 2000, 2000, 1000, 600, 2, 0), Le32(1), Le16(22), Le16(0x300A),
             ItemRecord(u"e", 8, 10, 20, 600, 400, 2, 0), ShapeFields(0x300A, 600, 400, 0, 0)}));

    auto geometryOf = [](CBoardItem& g, CArchive& ar) { g.StoreGeometry(ar); };
    // Reuses the two-member group but goes through the geometry record, which holds places and
    // sizes only. The record lists two members to match the two that the group has.
    StoredForm<CBoardItem> geometry{
        group.make, [](CBoardItem& g, CArchive& ar) { g.LoadGeometry(ar); }, geometryOf};
    ExpectFailedLoadsChangeNothing(geometry,
                                   Cat({WideStr(u"g"), Le32(50), Le32(60), Le32(100), Le32(100),
                                        Le32(2), WideStr(u"a"), Le32(7), Le32(8), Le32(3), Le32(4),
                                        WideStr(u"b"), Le32(9), Le32(10), Le32(11), Le32(12)}));
}

TEST(ItemList, HostileCountsAndNestingFailCleanly) {
    TestDoc doc;
    // The counts are the largest signed 32-bit number and, read as signed, -1. No item follows
    // either, and the error has to be a CArchiveException; a failed allocation would be another
    // type and fail the check.
    EXPECT_THROW(LoadBytes(Le32(0x7FFFFFFF), [&](CArchive& ar) { doc.List().Load(ar, 2); }),
                 CArchiveException);
    EXPECT_THROW(LoadBytes(Le32(0xFFFFFFFF), [&](CArchive& ar) { doc.List().Load(ar, 2); }),
                 CArchiveException);
    // Groups nested far deeper than any page holds.
    Bytes nested = Le32(0);
    // Built from the inside out: the innermost list is empty, and each turn wraps what exists in a
    // list of one group. The record is complete at all 200 levels, so it is the depth that gets
    // refused and not missing data.
    for (int i = 0; i < 200; ++i)
        nested = Cat({Le32(1), Le16(50), ItemRecord(u"g", 7, 0, 0, 1, 1, 2, 0), nested});
    EXPECT_THROW(LoadBytes(nested, [&](CArchive& ar) { doc.List().Load(ar, 2); }),
                 CArchiveException);
    // A shape whose own kind disagrees with the list's.
    const Bytes mismatch =
        Cat({Le32(1), Le16(22), Le16(0x300C), ItemRecord(u"r", 8, 0, 0, 10, 10, 2, 0),
             ShapeFields(0x300A, 10, 10, 0, 0)});
    // A fresh document, so that the count below can't be affected by the loads before it.
    TestDoc other;
    EXPECT_THROW(LoadBytes(mismatch, [&](CArchive& ar) { other.List().Load(ar, 2); }),
                 CArchiveException);
    EXPECT_EQ(other.List().GetCount(), 0);
}

TEST(ItemFactory, KnowsEachStoredKindAndNothingElse) {
    TestDoc doc;
    CItemList& list = doc.List();
    for (WORD kind :
         {0x1101, 0x1102, 0x1103, 0x1104, 0x1105, 0x1201, 0x1204, 0x1205, 0x1206, 0x1207, 0x1208,
          0x1209, 0x120B, 0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x300F}) {
        SCOPED_TRACE(kind);
        auto shape = CreateShape(kind, &list);
        ASSERT_NE(shape, nullptr);
        // The kind is checked on the object because several kinds may share a class; the class
        // alone would not show which one was made.
        EXPECT_EQ(shape->m_nKind, kind);
        EXPECT_EQ(shape->GetType(), CBoardItem::typeShape);
        EXPECT_EQ(shape->GetLayer(), 8);
        EXPECT_EQ(shape->GetDocument(), &doc);
        EXPECT_EQ(shape->GetParentObject(), &list);
    }
    // Codes without a stored shape give null and no exception. Turning that null into a badClass
    // error is left to the loading side.
    for (WORD kind : {0x1202, 0x1203, 0x120A, 0x1107, 0x1109, 0x3012, 0x3013, 0})
        EXPECT_EQ(CreateShape(kind, &list), nullptr) << kind;
    // Type 22 needs a kind as well and so goes through CreateShape, while 49, the select box, is
    // not a stored type.
    EXPECT_EQ(CreateBoardItem(22, &list), nullptr);
    EXPECT_EQ(CreateBoardItem(49, &list), nullptr);
    auto picture = CreateBoardItem(18, &list);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsImage());
    EXPECT_EQ(picture->GetParentObject(), &list);
    auto group = CreateBoardItem(50, &list);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsGroup());
    // A group has no drag points of its own and answers -1, in contrast to the select box, which
    // answers 2.
    EXPECT_EQ(group->GetPointCount(), -1);
}

namespace {

// An item hit wherever its rectangle is, with a fixed code.
class BoxItem : public CBoardItem {
public:
    // Boxes share one default rectangle from 0 to 1000, so they overlap completely until a case
    // moves one of them.
    BoxItem(CIkoDoc* doc, CBoardObject* parent, BYTE layer, int code)
        : CBoardItem(doc, parent), m_code(code) {
        SetLayer(layer);
        SetRect(0, 0, 1000, 1000);
    }
    // A miss leaves hitCode untouched, which lets the cases below check that a failed search
    // reports nothing.
    CBoardObject* HitTest(int x, int y, int* hitCode) override {
        if (!GetRect().PtInRect(CPoint(x, y)))
            return nullptr;
        *hitCode = m_code;
        return this;
    }

private:
    int m_code;
};

// The list takes ownership; the returned pointer is valid until the item is removed or the list
// replaced.
BoxItem* AddBox(CItemList& list, BYTE layer, int code = HitCode::shapeMove) {
    auto item = std::make_unique<BoxItem>(list.GetDocument(), &list, layer, code);
    BoxItem* raw = item.get();
    list.Add(std::move(item));
    return raw;
}

} // namespace

TEST(ItemList, HitTestsFromTheTopLayerDownLastItemFirst) {
    TestDoc doc;
    CItemList& list = doc.List();
    // The box on layer 14 is added first yet wins, so the layer goes before the order of adding.
    // Once it drops to layer 0, the later of the two boxes on layer 8 is found.
    BoxItem* top = AddBox(list, 14);
    AddBox(list, 7);
    AddBox(list, 8);
    BoxItem* later8 = AddBox(list, 8);
    int code = 0;
    EXPECT_EQ(list.HitTest(500, 500, &code), top);
    EXPECT_EQ(code, HitCode::shapeMove);
    top->SetLayer(0);
    code = 0;
    EXPECT_EQ(list.HitTest(500, 500, &code), later8);
    code = 0;
    EXPECT_EQ(list.HitTest(5000, 5000, &code), nullptr);
    EXPECT_EQ(code, 0);
}

TEST(ItemList, PressSelectsOrStartsAJointMove) {
    TestDoc doc;
    CItemList& list = doc.List();
    BoxItem* a = AddBox(list, 8);
    BoxItem* b = AddBox(list, 8);
    BoxItem* c = AddBox(list, 8);
    // Moved out of the way, c can't be hit at (500, 500), but it still counts as selected. The
    // press lands on b, the last box there.
    c->SetRect(5000, 0, 6000, 1000);
    for (BoxItem* item : {a, b, c})
        item->SetSelected(1);
    int code = 0;
    // A press on an item that is already selected among several returns the list itself, which
    // then receives the mouse moves, and leaves the selection alone.
    EXPECT_EQ(list.Press(500, 500, &code), &list);
    EXPECT_EQ(code, HitCode::multiMove);
    EXPECT_EQ(list.GetSelectedCount(), 3);

    // Pressing an unselected item selects only it.
    list.ClearSelection();
    a->SetSelected(1);
    c->SetSelected(1);
    code = 0;
    EXPECT_EQ(list.Press(500, 500, &code), b);
    EXPECT_EQ(code, HitCode::shapeMove);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetSelectedAt(0), b);
    EXPECT_EQ(list.GetSelectedAt(1), nullptr);

    // Nothing hit changes nothing.
    code = 0;
    EXPECT_EQ(list.Press(9000, 9000, &code), nullptr);
    EXPECT_EQ(list.GetSelectedCount(), 1);
}

TEST(ItemList, PressOnASizeHandleRemembersTheSizeAndPointHandlesMeasure) {
    TestDoc doc;
    CItemList& list = doc.List();
    BoxItem* sized = AddBox(list, 8, HitCode::shapeSize);
    sized->SetRect(0, 0, 700, 300);
    int code = 0;
    list.Press(100, 100, &code);
    // The remembered size is the item's current one, so the drag starts from 700 by 300 and a size
    // left from an earlier drag can't show.
    EXPECT_EQ(doc.Attrs().m_szNewSize, CSize(700, 300));
    // Layer 9 puts this box above the first. Pressing it turns on measuring and moves the
    // selection away from the sized box.
    BoxItem* point = AddBox(list, 9, HitCode::shapePoint + 1);
    code = 0;
    list.Press(100, 100, &code);
    EXPECT_EQ(point->m_bMeasuring, 1);
    EXPECT_EQ(sized->IsSelected(), 0);
}

TEST(ItemList, JointMoveNeedsTheOperatingRight) {
    TestDoc doc;
    CItemList& list = doc.List();
    BoxItem* a = AddBox(list, 8);
    a->SetSelected(1);
    doc.Attrs().m_ptLast = CPoint(0, 0);
    // This document has no frame, hence no operating right. The move is still reported as handled
    // with 1, but the item stays in place.
    EXPECT_EQ(list.OnMouseMove(500, 500, HitCode::multiMove), 1);
    EXPECT_EQ(a->GetOrigin(), CPoint(0, 0));
}

// The selection as a walk over the list finds it, asked after the list has answered once, so
// that what it gathered before the change would show.
TEST(ItemList, SelectionFollowsEveryChangeOfTheListAndItsItems) {
    struct Change {
        const char* name;
        std::function<void(CItemList&)> make;
    };
    const Change changes[] = {
        {"selected", [](CItemList& l) { l.GetAt(0)->SetSelected(1); }},
        {"deselected", [](CItemList& l) { l.GetAt(1)->SetSelected(0); }},
        {"cleared", [](CItemList& l) { l.ClearSelection(); }},
        {"selected item removed", [](CItemList& l) { l.Remove(l.GetAt(1)); }},
        {"selected item added", [](CItemList& l) { AddBox(l, 8)->SetSelected(1); }},
        {"selected by a loaded record",
         [](CItemList& l) {
             // A BoxItem adds no fields, so the bare item record is enough. The last argument is
             // the selected flag, which schema 2 carries, so the item becomes selected without a
             // call to SetSelected.
             const Bytes record = ItemRecord(u"b", 8, 0, 0, 10, 10, 2, 1);
             LoadBytes(record, [&](CArchive& ar) { l.GetAt(2)->Load(ar, 2); });
         }},
        {"items replaced",
         [](CItemList& l) {
             std::vector<std::unique_ptr<CBoardItem>> items;
             // The null entry must not end up in the list: the walk below calls through GetAt for
             // each index without a check.
             items.push_back(nullptr);
             items.push_back(std::make_unique<BoxItem>(l.GetDocument(), &l, 8, 0));
             items.back()->SetSelected(1);
             l.ReplaceAll(std::move(items));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TestDoc doc;
        CItemList& list = doc.List();
        for (int i = 0; i < 4; ++i)
            AddBox(list, 8)->SetSelected(i == 1 || i == 3 ? 1 : 0);
        // Asking for the count before the change matters, because it makes the list gather its
        // selection. Without it, a stale result could not show up.
        ASSERT_EQ(list.GetSelectedCount(), 2);
        change.make(list);
        std::vector<CBoardItem*> walked;
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetAt(i)->IsSelected())
                walked.push_back(list.GetAt(i));
        }
        EXPECT_EQ(list.GetSelected(), walked);
        EXPECT_EQ(list.GetSelectedCount(), static_cast<int>(walked.size()));
        // Runs from -1 to one past the last selected item, so both ends out of range are covered
        // and must give null. With nothing selected it still tries -1 and 0.
        for (int n = -1; n <= static_cast<int>(walked.size()); ++n) {
            CBoardItem* expected =
                n >= 0 && n < static_cast<int>(walked.size()) ? walked[n] : nullptr;
            EXPECT_EQ(list.GetSelectedAt(n), expected) << n;
        }
    }
}

TEST(GroupItem, KeepsMembersRelativeAndMovesAsOne) {
    TestDoc doc;
    CItemList& list = doc.List();
    auto group = std::make_unique<CGroupItem>(&doc, &list);
    group->SetRect(1000, 1000, 2000, 2000);
    CItemList& members = group->GetMembers();
    members.Add(MakeShape<CShapeRectangle>(&members, u"a", 100, 150, 400, 400));
    members.Add(MakeShape<CShapeEllipse>(&members, u"b", 500, 550, 400, 400));
    // Taken before the move, since the unique pointer is empty once the list owns the group.
    CGroupItem* raw = group.get();
    list.Add(std::move(group));

    int code = 0;
    // The centre of the group reports groupMove and the group itself, not the member lying there.
    EXPECT_EQ(raw->HitTest(1500, 1500, &code), raw);
    EXPECT_EQ(code, HitCode::groupMove);
    code = 0;
    EXPECT_EQ(raw->HitTest(950, 960, &code), raw); // the top-left handle box
    code = 0;
    EXPECT_EQ(raw->HitTest(2500, 2500, &code), nullptr);

    const Bytes stored = StoreBytes([&](CArchive& ar) { list.Store(ar, 2); });
    TestDoc copy;
    LoadBytes(stored, [&](CArchive& ar) { copy.List().Load(ar, 2); });
    auto* loaded = dynamic_cast<CGroupItem*>(copy.List().GetAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetOrigin(), CPoint(1000, 1000));
    ASSERT_EQ(loaded->GetMembers().GetCount(), 2);
    // The member is still at (500, 550) and not at (1500, 1550): storing and loading leave members
    // relative to the group.
    EXPECT_EQ(loaded->GetMembers().GetAt(1)->GetOrigin(), CPoint(500, 550));
    EXPECT_TRUE(loaded->IsUpright());
}

TEST(GroupItem, GeometryRecordCarriesTheMembersAndRefusesExtraRecords) {
    TestDoc doc;
    CGroupItem group(&doc, &doc.List());
    group.SetId(u"g");
    group.SetRect(0, 0, 100, 100);
    group.GetMembers().Add(MakeShape<CShapeRectangle>(&group.GetMembers(), u"a", 1, 2, 3, 4));
    // The geometry record has no type codes, layers or drawing fields, so it can't create items
    // and is loaded into a group that already has its members.
    const Bytes record = StoreBytes([&](CArchive& ar) { group.StoreGeometry(ar); });
    EXPECT_EQ(Hex(record), Hex(Cat({WideStr(u"g"), Le32(0), Le32(0), Le32(100), Le32(100), Le32(1),
                                    WideStr(u"a"), Le32(1), Le32(2), Le32(3), Le32(4)})));
    // The group goes to (50, 60) and its member to (7, 8). Both are set from the record; the
    // member's place is not derived from the group's move.
    const Bytes moved = Cat({WideStr(u"g"), Le32(50), Le32(60), Le32(100), Le32(100), Le32(1),
                             WideStr(u"a"), Le32(7), Le32(8), Le32(3), Le32(4)});
    LoadBytes(moved, [&](CArchive& ar) { group.LoadGeometry(ar); });
    EXPECT_EQ(group.GetOrigin(), CPoint(50, 60));
    EXPECT_EQ(group.GetMembers().GetAt(0)->GetOrigin(), CPoint(7, 8));
    // The count says 2 for a group of one member. The group's own fields come before the count, so
    // they have to be held back until the whole record is accepted.
    const Bytes extra = Cat({WideStr(u"g"), Le32(0), Le32(0), Le32(1), Le32(1), Le32(2),
                             WideStr(u"a"), Le32(0), Le32(0), Le32(3), Le32(4)});
    EXPECT_THROW(LoadBytes(extra, [&](CArchive& ar) { group.LoadGeometry(ar); }),
                 CArchiveException);
    EXPECT_EQ(group.GetMembers().GetAt(0)->GetOrigin(), CPoint(7, 8));
    EXPECT_EQ(group.GetOrigin(), CPoint(50, 60)) << "the refused record changed nothing";
    EXPECT_EQ(group.GetSize(), CSize(100, 100));
}

TEST(SelectBoxItem, IsATransientTwoPointItem) {
    TestDoc doc;
    CSelectBoxItem box(&doc, &doc.List());
    EXPECT_TRUE(box.IsSelectBox());
    EXPECT_EQ(box.GetPointCount(), 2);
    EXPECT_EQ(box.GetType(), CBoardItem::typeSelectBox);
    EXPECT_EQ(box.GetLayer(), 7);
    int code = 0;
    // It can't be hit even at its own origin, so it doesn't get in the way of the items beneath
    // it.
    EXPECT_EQ(box.HitTest(0, 0, &code), nullptr);
}

// An undo step stores the page's items as parts: a list none of whose items changed, or came
// or went, is the same part again; with one item changed, only its run of items is new; and
// the parts always hold the bytes of a whole store.
TEST(ItemList, StoredPartsTakeOverTheListAndTheRunsThatStayed) {
    TestDoc doc;
    CItemList& list = doc.List();
    // Two full runs and one item over, which gives three runs with a last run of a single item.
    const int count = 2 * CItemList::kPartRun + 1;
    for (int i = 0; i < count; ++i)
        list.Add(MakeShape<CShapeRectangle>(&list, u"r", 100 * i, 200, 1000, 500));
    const auto whole = [&] { return StoreBytes([&](CArchive& ar) { list.Store(ar, 2); }); };
    // With no earlier parts to take over, everything is stored anew. Flatten must then give the
    // bytes that a plain Store writes.
    const CStoredPart::Ref first = list.StoreParts({}, 2);
    EXPECT_EQ(first->Flatten(), whole());
    EXPECT_EQ(list.StoreParts(first, 2), first) << "nothing changed";

    // Index kPartRun + 4 falls into the second run, number 1, so the runs on both sides of it can
    // be checked for reuse.
    const int moved = CItemList::kPartRun + 4;
    list.GetAt(moved)->Offset(10, 0);
    const CStoredPart::Ref second = list.StoreParts(first, 2);
    EXPECT_EQ(second->Flatten(), whole());
    const CItemList::StoredItems before(*first);
    const CItemList::StoredItems after(*second);
    ASSERT_EQ(after.GetRunCount(), 3);
    // The comparison is of references, not bytes: runs 0 and 2 must be the very parts of the
    // earlier step, and run 1 a new one.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(after.GetRun(run) == before.GetRun(run), run != 1) << "run " << run;
    EXPECT_EQ(after.GetItem(moved + 1), before.GetItem(moved + 1)) << "an item beside it";
    // Equal sizes show that a run adds no bytes of its own around its items.
    EXPECT_EQ(after.GetRun(2)->GetSize(), after.GetItem(count - 1)->GetSize()) << "one item";

    // The first item taken away: every item moves to another place, and the runs are cut anew.
    list.Remove(list.GetAt(0)).reset();
    const CStoredPart::Ref third = list.StoreParts(second, 2);
    EXPECT_EQ(third->Flatten(), whole());
    EXPECT_EQ(CItemList::StoredItems(*third).GetRunCount(), 2);
    // Reuse must work again from the newly cut runs, not only from the first layout.
    EXPECT_EQ(list.StoreParts(third, 2), third);
}
