// The page item base: defaults, the three stored schemas with golden bytes, hostile records,
// layers, bounds of a rotated item, hit codes and mouse moves within the layout bounds.
#include "FailedLoad.h"
#include "TestSupport.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/items/BoardItem.h"
#include "objects/items/HitCodes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vzxtest;

namespace {

// A board-like page set: layout bounds of 500 pages of 11338 by 16270 twips.
class CTestPageSet : public CPageSet {
public:
    CRect* GetLayoutBounds(CRect* out) override {
        // Works out to (0, 0) to (11738, 8235200). The expected positions in the move and clamp
        // tests are derived from these two limits.
        out->SetRect(0, 0, 11338 + 400, 500 * (16270 + 200) + 200);
        return out;
    }
};

class CTestDoc : public CIkoDoc {
public:
    // Items reach the layout bounds through this override, so a CTestItem built on a CTestDoc is
    // bounded by CTestPageSet. An item built without a document has no bounds.
    CPageSet* GetPageSet() override { return &m_pageSet; }
    CTestPageSet m_pageSet;
};

// A concrete item that rotates about its origin like the shapes do.
class CTestItem : public CBoardItem {
public:
    explicit CTestItem(CIkoDoc* doc, CBoardObject* parent = nullptr) : CBoardItem(doc, parent) {}
    CPoint* RotatePoint(CPoint* out, int x, int y) override {
        // The cosine is narrowed to float on purpose of the result below: at 3.1415926 it becomes
        // exactly -1, so the offset (1000, 0) turns into exactly -1000. As a double it would give
        // -999.99..., which the cast to int cuts to -999.
        const double c = static_cast<float>(std::cos(m_dAngle));
        const double s = std::sin(m_dAngle);
        // The y axis points down, so a counter-clockwise quarter turn takes the offset (1000, 0)
        // to about (0, -1000), above the origin. The casts cut toward zero rather than rounding.
        out->SetPoint(static_cast<int>(x * c + y * s), static_cast<int>(y * c - x * s));
        return out;
    }
    // Compares with exactly zero, so even a tiny angle counts as turned.
    bool IsTurned() const override { return m_dAngle != 0.0; }
    double m_dAngle = 0;
};

const CString kId = u"0123abcd-0000-4000-8000-00000000beef";

// Builds the part that the three schemas share by hand, without going through Store, so a change
// in the written layout shows up as a difference. Negative coordinates are cast to unsigned and
// keep their two's complement bits: -200 becomes 0xFFFFFF38.
Bytes Head(BYTE wrap, BYTE layer, int x, int y, int cx, int cy, const char16_t* caption) {
    return Cat({WideStr(kId.GetString()),
                {wrap, layer},
                Le32(static_cast<unsigned>(x)),
                Le32(static_cast<unsigned>(y)),
                Le32(static_cast<unsigned>(cx)),
                Le32(static_cast<unsigned>(cy)),
                WideStr(caption)});
}

// Sets values that differ from those of a new item, so that both a successful load and an unwanted
// change are visible. The rectangle is 1440 wide and 720 high, since its top lies at -200.
void Fill(CTestItem& item) {
    item.SetId(kId);
    item.SetWrap(2);
    item.SetLayer(9);
    item.SetRect(100, -200, 1540, 520);
    item.SetCaption(u"图1", FALSE);
}

} // namespace

TEST(BoardItem, NewItemDefaults) {
    CTestDoc doc;
    CTestItem parent(&doc);
    CTestItem item(&doc, &parent);
    EXPECT_EQ(item.GetId().GetLength(), 36);
    EXPECT_NE(item.GetId(), parent.GetId());
    EXPECT_EQ(item.GetLayer(), 7);
    EXPECT_EQ(item.GetWrap(), 0);
    EXPECT_EQ(item.GetSize(), CSize(1, 1));
    EXPECT_EQ(item.GetRect(), CRect(0, 0, 1, 1));
    EXPECT_TRUE(item.GetCaption().IsEmpty());
    EXPECT_EQ(item.GetCaptionHeight(), 0);
    EXPECT_EQ(item.IsSelected(), 0);
    EXPECT_EQ(item.m_bMeasuring, 0);
    EXPECT_EQ(item.m_bExported, 0);
    EXPECT_EQ(item.GetType(), 0);
    EXPECT_EQ(item.GetPointCount(), -1);
    EXPECT_EQ(item.GetCopyMode(), 2);
    EXPECT_EQ(item.GetDeleteMode(), 2);
    EXPECT_TRUE(item.CopySelection().empty());
    EXPECT_TRUE(item.IsUpright());
    EXPECT_EQ(item.GetNaturalSize(), CSize(1, 1));
    // The questions form one expression that stops at the first true answer, so EditProperties is
    // called just when all the kind checks before it were false. A failure does not tell which one
    // answered true.
    EXPECT_FALSE(item.IsTextBox() || item.IsImage() || item.IsShape() || item.IsTable() ||
                 item.IsGroup() || item.IsSelectBox() || item.EditProperties());
    // Context: the item's parent is its container; the page set answers the rest.
    EXPECT_EQ(item.GetParent(), &parent);
    EXPECT_EQ(item.GetParentObject(), &parent);
    EXPECT_EQ(item.GetPageSet(), &doc.m_pageSet);
    EXPECT_EQ(item.GetPageAttributes(), doc.m_pageSet.GetPageAttributes());
    EXPECT_EQ(item.GetImageStore(), doc.GetImageStore());
    CBoardObject root(&doc, &parent);
    EXPECT_EQ(root.GetParent(), nullptr); // the base page set has no item list
    // With neither document nor parent the getters have to answer null instead of following the
    // missing document.
    CBoardObject orphan(nullptr, nullptr);
    EXPECT_EQ(orphan.GetPageSet(), nullptr);
    EXPECT_EQ(orphan.GetPageAttributes(), nullptr);
    EXPECT_EQ(orphan.GetPageWnd(), nullptr);
}

TEST(BoardItem, StoredFormGoldenInEachSchema) {
    CTestDoc doc;
    CTestItem item(&doc);
    Fill(item);
    // The item is selected before it is stored, so the expected records show which schema keeps
    // the flag: schema 2 writes it as 1, schema 1 writes 16 zero bytes all the same, and schema 3
    // ends after the caption.
    item.SetSelected(1);
    const Bytes head = Head(2, 9, 100, -200, 1440, 720, u"图1");
    const Bytes want[] = {Cat({head, Bytes(16, 0)}), Cat({head, {1}}), head};
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        const Bytes got = StoreBytes([&](CArchive& ar) { item.Store(ar, schema); });
        EXPECT_EQ(Hex(got), Hex(want[schema - 1]));
    }
    // The geometry record holds just the id, origin and size; wrap, layer and caption are left
    // out.
    const Bytes geometry = StoreBytes([&](CArchive& ar) { item.StoreGeometry(ar); });
    EXPECT_EQ(Hex(geometry), Hex(Cat({WideStr(kId.GetString()), Le32(100), Le32(0xFFFFFF38),
                                      Le32(1440), Le32(720)})));
}

TEST(BoardItem, LoadEachSchema) {
    CTestDoc doc;
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        CTestItem source(&doc);
        Fill(source);
        source.SetSelected(1);
        const Bytes bytes = StoreBytes([&](CArchive& ar) { source.Store(ar, schema); });
        CTestItem item(&doc);
        LoadBytes(bytes, [&](CArchive& ar) {
            item.Load(ar, schema);
            // The load must consume the record to its last byte, because in a longer archive
            // whatever follows would otherwise be read from the wrong place.
            EXPECT_EQ(ar.RemainingBytes(), 0u);
        });
        EXPECT_EQ(item.GetWrap(), 2);
        EXPECT_EQ(item.GetLayer(), 9);
        EXPECT_EQ(item.GetRect(), CRect(100, -200, 1540, 520));
        EXPECT_EQ(item.GetCaption(), CString(u"图1"));
        // The source is selected in each pass, but only schema 2 carries the flag, so the other
        // two leave the new item unselected.
        EXPECT_EQ(item.IsSelected(), schema == 2 ? 1 : 0);
        if (schema == 3) {
            // A pasted item never keeps the id of its source.
            EXPECT_NE(item.GetId(), kId);
            EXPECT_EQ(item.GetId().GetLength(), 36);
        } else {
            EXPECT_EQ(item.GetId(), kId);
        }
    }
    // A reload with the same caption keeps it; a different one replaces it.
    CTestItem item(&doc);
    Fill(item);
    // Loads into an item that already has a caption, which the fresh items above do not cover. The
    // first record repeats the caption and the second one empties it.
    LoadBytes(Head(0, 0, 0, 0, 5, 5, u"图1"), [&](CArchive& ar) { item.Load(ar, 3); });
    EXPECT_EQ(item.GetCaption(), CString(u"图1"));
    LoadBytes(Head(0, 0, 0, 0, 5, 5, u""), [&](CArchive& ar) { item.Load(ar, 3); });
    EXPECT_TRUE(item.GetCaption().IsEmpty());
    EXPECT_EQ(item.GetCaptionHeight(), 0);

    CTestItem moved(&doc);
    // LoadGeometry takes over the stored id as it is, even one of a single letter, whereas schema
    // 3 of Load gives the item a new id. The rectangle follows from origin plus size: 7 + 9 = 16
    // and 8 + 10 = 18.
    LoadBytes(Cat({WideStr(u"g"), Le32(7), Le32(8), Le32(9), Le32(10)}),
              [&](CArchive& ar) { moved.LoadGeometry(ar); });
    EXPECT_EQ(moved.GetId(), CString(u"g"));
    EXPECT_EQ(moved.GetRect(), CRect(7, 8, 16, 18));
}

TEST(BoardItem, HostileRecordsRaiseAndLeaveTheItemUnchanged) {
    struct Case {
        const char* name;
        Bytes bytes;
        int schema;
        CArchiveException::Cause cause;
    };
    // One past the largest coordinate allowed, used with both signs and for origin as well as
    // size.
    const int big = CBoardItem::kMaxCoordinate + 1;
    // Each record is sound apart from the fault in its name, so the failure has a single cause. A
    // value out of range gives badClass and a record that ends early gives endOfFile. Layer 15 is
    // the first one past the top layer, 14, and the reserved words are cut to 15 of their 16
    // bytes.
    const std::vector<Case> cases = {
        {"wrap 4", Head(4, 7, 0, 0, 1, 1, u""), 3, CArchiveException::badClass},
        {"layer 15", Head(0, 15, 0, 0, 1, 1, u""), 3, CArchiveException::badClass},
        {"layer 255", Cat({Head(0, 255, 0, 0, 1, 1, u""), {0}}), 2, CArchiveException::badClass},
        {"selected 2", Cat({Head(0, 7, 0, 0, 1, 1, u""), {2}}), 2, CArchiveException::badClass},
        {"origin too far", Head(0, 7, big, 0, 1, 1, u""), 3, CArchiveException::badClass},
        {"height too large", Head(0, 7, 0, 0, 1, big, u""), 3, CArchiveException::badClass},
        {"width too negative", Head(0, 7, 0, 0, -big, 1, u""), 3, CArchiveException::badClass},
        {"reserved words cut", Cat({Head(0, 7, 0, 0, 1, 1, u""), Bytes(15, 0)}), 1,
         CArchiveException::endOfFile},
        {"selected missing", Head(0, 7, 0, 0, 1, 1, u""), 2, CArchiveException::endOfFile},
    };
    CTestDoc doc;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestItem item(&doc);
        // The filled values differ from the rectangle, layer and caption in the records, so a load
        // that stored some fields before it failed would be noticed below.
        Fill(item);
        EXPECT_EQ(LoadFailure(c.bytes, [&](CArchive& ar) { item.Load(ar, c.schema); }), c.cause);
        // Matters most for schema 3, where a completed load replaces the id: a failed one must not
        // have done so already.
        EXPECT_EQ(item.GetId(), kId);
        EXPECT_EQ(item.GetLayer(), 9);
        EXPECT_EQ(item.GetRect(), CRect(100, -200, 1540, 520));
        EXPECT_EQ(item.GetCaption(), CString(u"图1"));
    }
}

TEST(BoardItem, FailedLoadsOfTheGoldenRecordsChangeNothing) {
    CTestDoc doc;
    // In these two schemas a load keeps the stored id. Schema 3 draws a new one, so its records
    // would not store back to the same bytes.
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        StoredForm<CTestItem> form{[&] {
                                       auto item = std::make_unique<CTestItem>(&doc);
                                       Fill(*item);
                                       return item;
                                   },
                                   [schema](CTestItem& i, CArchive& ar) { i.Load(ar, schema); },
                                   [schema](CTestItem& i, CArchive& ar) { i.Store(ar, schema); }};
        // Apart from the id, each value differs from what Fill sets, so that a partly applied load
        // changes the item's stored form.
        const Bytes head = Head(1, 3, 5, 6, 7, 8, u"x");
        ExpectFailedLoadsChangeNothing(form,
                                       schema == 1 ? Cat({head, Bytes(16, 0)}) : Cat({head, {1}}));
    }
}

TEST(BoardItem, EveryTruncationRaisesEndOfFile) {
    CTestDoc doc;
    CTestItem source(&doc);
    Fill(source);
    for (int schema : {1, 2, 3}) {
        const Bytes full = StoreBytes([&](CArchive& ar) { source.Store(ar, schema); });
        // Runs from an empty record up to one byte short of the full one. The full length is left
        // out because it loads.
        for (size_t cut = 0; cut < full.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "schema " << schema << " cut " << cut);
            CTestItem item(&doc);
            // A new item's id is different each time, so it has to be remembered before the load
            // to prove that it was kept.
            const CString id = item.GetId();
            const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
            EXPECT_EQ(LoadFailure(part, [&](CArchive& ar) { item.Load(ar, schema); }),
                      CArchiveException::endOfFile);
            EXPECT_EQ(item.GetId(), id);
            EXPECT_EQ(item.GetRect(), CRect(0, 0, 1, 1));
        }
        CTestItem geometry(&doc);
        const Bytes record = StoreBytes([&](CArchive& ar) { source.StoreGeometry(ar); });
        // Here any CArchiveException is accepted, whatever its cause. The unchanged rectangle
        // below shows that the fields read before the cut were not applied.
        EXPECT_THROW(LoadBytes(Bytes(record.begin(), record.end() - 1),
                               [&](CArchive& ar) { geometry.LoadGeometry(ar); }),
                     CArchiveException);
        EXPECT_EQ(geometry.GetRect(), CRect(0, 0, 1, 1));
    }
}

TEST(BoardItem, Layers) {
    CTestDoc doc;
    CTestItem item(&doc);
    struct Case {
        BYTE layer;
        BOOL forward, toFront, backward;
        BYTE afterForward, afterBackward;
    };
    // Layers run from 0 to 14. At either end the matching question answers FALSE and the step
    // leaves the layer where it is: 14 forward stays 14, and 0 backward stays 0.
    const Case cases[] = {{0, TRUE, TRUE, FALSE, 1, 0},
                          {7, TRUE, TRUE, TRUE, 8, 6},
                          {13, TRUE, TRUE, TRUE, 14, 12},
                          {14, FALSE, FALSE, TRUE, 14, 13}};
    for (const Case& c : cases) {
        // The layer is a BYTE and would be printed as a character without the conversion to int.
        SCOPED_TRACE(int(c.layer));
        item.SetLayer(c.layer);
        EXPECT_EQ(item.CanBringForward(), c.forward);
        EXPECT_EQ(item.CanBringToFront(), c.toFront);
        EXPECT_EQ(item.CanSendBackward(), c.backward);
        item.BringForward();
        EXPECT_EQ(item.GetLayer(), c.afterForward);
        // Undoes BringForward, so that both steps start from the same layer. Without this, 7 would
        // go to 8 and back to 7 instead of 6.
        item.SetLayer(c.layer);
        item.SendBackward();
        EXPECT_EQ(item.GetLayer(), c.afterBackward);
    }
    // The loop leaves the item on layer 13, so this is a real move.
    item.BringToFront();
    EXPECT_EQ(item.GetLayer(), 14);
    item.SendToBack();
    EXPECT_EQ(item.GetLayer(), 0);
}

TEST(BoardItem, BoundRectOfARotatedItem) {
    CTestDoc doc;
    CTestItem item(&doc);
    item.SetRect(1000, 2000, 2000, 2500); // 1000 by 500
    CRect box;
    EXPECT_EQ(item.GetBoundRect(&box), &box);
    EXPECT_EQ(box, CRect(1000, 2000, 2000, 2500));
    // Unturned with a size flipped on either axis: the box still runs from its least corner.
    item.SetSize(CSize(-1000, 500));
    item.GetBoundRect(&box);
    EXPECT_EQ(box, CRect(0, 2000, 1000, 2500));
    item.SetSize(CSize(1000, -500));
    item.GetBoundRect(&box);
    EXPECT_EQ(box, CRect(1000, 1500, 2000, 2000));
    // Restores the positive size, because the boxes for the turned item are worked out for 1000 by
    // 500.
    item.SetSize(CSize(1000, 500));
    // A quarter turn counter-clockwise about the origin; rotated corners truncate toward zero.
    item.m_dAngle = 1.5707963;
    // The angle is just below a quarter turn, so the offset (1000, 0) ends at -999.99... and is
    // cut to -999, which puts the top at 2000 - 999 = 1001. The far corner (1000, 500) lands a
    // trace beyond 500 across, so the right edge is exactly 1500.
    item.GetBoundRect(&box);
    EXPECT_EQ(box, CRect(1000, 1001, 1500, 2000));
    item.m_dAngle = 3.1415926;
    // Half a turn puts the box on the other side of the origin: 1000 - 1000 = 0 on the left and
    // 2000 - 500 = 1500 at the top.
    item.GetBoundRect(&box);
    EXPECT_EQ(box, CRect(0, 1500, 1000, 2000));
}

TEST(BoardItem, HitCodesAgainstASelectedRotatedItem) {
    CTestDoc doc;
    CTestItem item(&doc);
    item.SetRect(1000, 1000, 3000, 2000);
    item.SetSelected(1);
    item.m_dAngle = 0.5;
    // The base item is never hit, wherever the point lies: on its body, its corners, where
    // its rotation handle and point handles are drawn, or far away.
    const CPoint points[] = {{1000, 1000}, {2000, 1500}, {1300, 1000},
                             {3000, 2000}, {0, 0},       {-5, 99999}};
    for (const CPoint& p : points) {
        // The code starts at a value that is not a hit code, and is reset before each call, so
        // finding `none` afterwards proves that the call itself wrote it.
        int code = 12345;
        EXPECT_EQ(item.HitTest(p.x, p.y, &code), nullptr);
        EXPECT_EQ(code, HitCode::none);
        code = 12345;
        EXPECT_EQ(item.OnLButtonDown(p.x, p.y, &code), 0);
        EXPECT_EQ(code, HitCode::none);
        code = 12345;
        EXPECT_EQ(item.OnLButtonDblClk(p.x, p.y, &code), 0);
        EXPECT_EQ(code, HitCode::none);
    }
    struct CodeCase {
        int code;
        bool pointHandle;
        int index;
    };
    // The index is read from the low part of any code, so shapeMove yields 1 and shapeRotate 2
    // although neither is a point handle. It names a point only when IsPointHandle is true. The
    // largest index tried, 0xFFFFFF, must not spill into the part that tells the kinds apart.
    const CodeCase codes[] = {{HitCode::picturePoint + 3, true, 3},
                              {HitCode::shapePoint, true, 0},
                              {HitCode::textBoxPoint + 0xFFFFFF, true, 0xFFFFFF},
                              {HitCode::shapeMove, false, 1},
                              {HitCode::shapeRotate, false, 2},
                              {HitCode::multiMove, false, 1},
                              {0x40000001, false, 1},
                              {HitCode::none, false, 0}};
    for (const CodeCase& c : codes) {
        EXPECT_EQ(HitCode::IsPointHandle(c.code), c.pointHandle) << std::hex << c.code;
        EXPECT_EQ(HitCode::PointIndex(c.code), c.index) << std::hex << c.code;
    }
}

TEST(BoardItem, MovesStayInsideTheLayoutBounds) {
    CTestDoc doc;
    CPageAttributes* attributes = doc.GetPageAttributes();
    CTestItem table(&doc);
    table.SetRect(500, 500, 1500, 1000);

    struct Step {
        int code;
        CPoint last;
        CPoint to;
        CPoint origin; // afterwards
    };
    // The steps build on each other, since each one starts from the origin the last one left. A
    // move adds the distance from the last mouse point: 500 + 100 and 500 + 50 in the first step.
    // The bottom-right limit for a table of 1000 by 500 is 11738 - 1000 = 10738 and 8235200 - 500
    // = 8234700.
    const Step steps[] = {
        {HitCode::tableMove, {0, 0}, {100, 50}, {600, 550}},
        {HitCode::groupMove, {100, 50}, {-10000, -10000}, {0, 0}},        // pinned top-left
        {HitCode::tableMove, {0, 0}, {20000, 9000000}, {10738, 8234700}}, // pinned bottom-right
        {HitCode::shapeMove, {0, 0}, {5, 5}, {10738, 8234700}},           // not a table move
    };
    for (const Step& s : steps) {
        attributes->m_ptLast = s.last;
        // The call returns 1 even for shapeMove, which leaves the table where it is, so the result
        // does not tell whether anything moved.
        EXPECT_EQ(table.OnMouseMove(s.to.x, s.to.y, s.code), 1);
        EXPECT_EQ(table.GetOrigin(), s.origin);
        if (s.code != HitCode::shapeMove) {
            // The last point follows the mouse itself, not the pinned table: after the second step
            // it is (-10000, -10000) while the origin is (0, 0).
            EXPECT_EQ(attributes->m_ptLast, s.to);
        }
    }
    EXPECT_EQ(table.OnLButtonUp(0, 0, HitCode::tableMove), 1);

    // A table wider than the bounds pins its left edge to the left bound.
    table.SetRect(300, 0, 300 + 20000, 100);
    attributes->m_ptLast = CPoint(0, 0);
    // Moving by 50 would put the left edge at 350. Pinning the right edge instead would need a
    // left edge of 11738 - 20000 = -8262, so the left bound takes precedence.
    table.OnMouseMove(50, 0, HitCode::tableMove);
    EXPECT_EQ(table.GetOrigin(), CPoint(0, 0));

    // Body drags of pictures, shapes and text boxes use the caller's rectangle.
    CTestItem shape(&doc);
    shape.SetRect(1000, 1000, 2000, 2000);
    for (int code : {HitCode::pictureMove, HitCode::shapeMove, HitCode::textBoxMove}) {
        attributes->m_ptLast = CPoint(0, 0);
        // The rectangle reaches 100 beyond the shape on each side, and it is this rectangle that
        // must stay inside. Its left edge at 900 allows a move of just -900 out of the -5000 asked
        // for, so the origin stops at 100, while y moves by the full 10.
        EXPECT_EQ(shape.DragMove(-5000, 10, code, CRect(900, 900, 2100, 2100)), 1);
        EXPECT_EQ(shape.GetOrigin(), CPoint(100, 1010));
        shape.SetRect(1000, 1000, 2000, 2000);
    }
    attributes->m_ptLast = CPoint(0, 0);
    // DragMove ignores a table code in the same way as OnMouseMove ignores a shape code: it
    // returns 1 and moves nothing.
    EXPECT_EQ(shape.DragMove(10, 10, HitCode::tableMove, shape.GetRect()), 1);
    EXPECT_EQ(shape.GetOrigin(), CPoint(1000, 1000));
    // Extreme points from outside neither overflow nor leave the bounds.
    attributes->m_ptLast = CPoint(INT_MIN, INT_MIN);
    // The distance between these points, 4294967295, does not fit in an int. The shape still has
    // to end with its lower-right corner on the bounds.
    shape.DragMove(INT_MAX, INT_MAX, HitCode::shapeMove, shape.GetRect());
    EXPECT_EQ(shape.GetRect().BottomRight(), CPoint(11738, 8235200));

    CPoint p;
    struct Clamp {
        CPoint in, out;
    };
    // The limits are inclusive: 11738 stays and 11739 is pulled back by one. Each axis is clamped
    // on its own, so the 5 in the second and third case is untouched.
    for (const Clamp& c : {Clamp{{-1, -1}, {0, 0}}, Clamp{{11739, 5}, {11738, 5}},
                           Clamp{{5, 8235201}, {5, 8235200}}, Clamp{{11738, 0}, {11738, 0}}}) {
        EXPECT_EQ(shape.ClampDragPoint(&p, c.in.x, c.in.y), &p);
        EXPECT_EQ(p, c.out);
    }
    // Without a page set nothing bounds a point.
    CTestItem loose(nullptr);
    loose.ClampDragPoint(&p, -7, 99999999);
    EXPECT_EQ(p, CPoint(-7, 99999999));
}
