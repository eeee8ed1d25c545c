/*
 * Checks the text box item from its stored bytes to its drawn pixels. Boxes come from MakeTextBox
 * or are built by hand, get text, and are then stored, loaded, pressed, dragged or drawn. Frame
 * points and the text origin are local to the box, so a test turns them by the box's angle and
 * adds its origin to reach the page. Inserting text does not by itself place it: AlignText or
 * UpdateTextArea has to run before the text origin or content height is read. The page attributes
 * link a box to its editing state, since the active text kept there decides what a press, copy or
 * delete applies to.
 */
#include "FailedLoad.h"
#include "TestSupport.h"
#include "TextBoxFixture.h"

#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeGeometry.h"
#include "richtext/elements/CharElement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vzxtest;

namespace {

// Returns a copy of a frame point in box coordinates. Points 0 and 1 are the corners of the frame,
// and later ones belong to a tail, leader or dot.
CPoint PointAt(const CTextBoxItem& box, int i) {
    CPoint p;
    box.GetPoints().GetAt(&p, i);
    return p;
}

// A box with two runs of formatted text: "粗体" bold red Arial 14 points, then " plain".
std::unique_ptr<CTextBoxItem> FormattedBox(TestDoc& doc) {
    auto box = MakeTextBox(doc, CTextBoxItem::frameRoundRect, {20, 20, 220, 120});
    box->SetId(u"box");
    box->SetAngle(0.25);
    box->SetVAlign(64);
    box->SetFillColor(0x80FFFF);
    CCharFormat bold;
    bold.m_strFace = u"Arial";
    bold.m_nSize = 280;
    bold.m_bBold = 1;
    bold.m_crColor = 0x0000FF;
    CTextBlock* text = box->GetText();
    text->InsertText(u"粗体", bold, u"SimSun", u"Arial");
    // Collapsing the selection at the caret makes the second run follow the first, so the elements
    // are the two Chinese characters, the space at index 2 and "p" at index 3.
    text->SetSelection(text->GetCaret(), text->GetCaret());
    text->InsertText(u" plain", CCharFormat(), u"SimSun", u"Times New Roman");
    // The vertical alignment of 64 depends on the height of the content, so the text is placed
    // after both runs are in.
    box->AlignText();
    return box;
}

} // namespace

TEST(TextBoxItem, OwnFieldsAreStoredWithTheAngleBeforeTheTextOrigin) {
    TestDoc doc;
    // The box is filled by hand rather than through MakeTextBox, so that each stored field has a
    // known and distinct value and a swap of two fields shows in the bytes.
    CTextBoxItem box(&doc, &doc.List());
    box.SetId(u"b");
    box.SetFrameKindValue(2);
    box.ChangePoints().Add(0, 0);
    box.ChangePoints().Add(3000, 1600);
    box.ChangePoints().Add(0, 2000);
    box.SetLineStyle(7);
    box.SetLineColor(0x123456);
    box.SetFillStyle(3);
    box.SetFillColor(0x654321);
    box.SetAngle(0.25);
    box.SetTextOrigin(CPoint(40, 300));
    box.SetVAlign(64);
    box.SetText(
        std::make_unique<CBoxTextBlock>(&doc, &box, CBoxTextBlock::typeTextBox, 2920, 1520, 3));
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        // The qualified call stores the base item's part alone, without the text box's own fields,
        // so the layout can be checked in three pieces.
        const Bytes base = StoreBytes([&](CArchive& ar) { box.CBoardItem::Store(ar, schema); });
        // The box's own part is 61 bytes here: the kind, a count of 3 with three x, y pairs, two
        // line-end bytes, line style and colour, fill style and colour, the angle as a double, the
        // text origin and the vertical alignment. It is the same in the three schemas; differences
        // can come from the base and text records.
        const Bytes own = Cat({Le16(2), Le32(3), Le32(0), Le32(0), Le32(3000), Le32(1600), Le32(0),
                               Le32(2000), Bytes{0, 0}, Le16(7), Le32(0x123456), Le16(3),
                               Le32(0x654321), LeDouble(0.25), Le32(40), Le32(300), Bytes{64}});
        const Bytes text = StoreBytes([&](CArchive& ar) { box.GetText()->Store(ar, schema); });
        const Bytes all = StoreBytes([&](CArchive& ar) { box.Store(ar, schema); });
        EXPECT_EQ(Hex(all), Hex(Cat({base, own, text})));
    }
}

TEST(TextBoxItem, FormattedTextRoundTripsInEverySchema) {
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        TestDoc doc;
        auto box = FormattedBox(doc);
        box->RegisterFormats(0);
        // The full form keeps no caret: it loads at the start of the text.
        CTextBlock* source = box->GetText();
        if (schema == 1)
            source->SetSelection(source->GetStartPosition(), source->GetStartPosition());
        const Bytes bytes = StoreBytes([&](CArchive& ar) { box->Store(ar, schema); });
        auto loaded = CreateBoardItem(CBoardItem::typeTextBox, &doc.List());
        LoadBytes(bytes, [&](CArchive& ar) {
            loaded->Load(ar, schema);
            // A load that stops early would leave bytes behind, and whatever is stored after the
            // box would then be read from the wrong place.
            EXPECT_EQ(ar.RemainingBytes(), 0u);
        });
        auto* back = static_cast<CTextBoxItem*>(loaded.get());
        EXPECT_EQ(back->GetFrameKind(), CTextBoxItem::frameRoundRect);
        EXPECT_EQ(back->GetAngle(), 0.25);
        EXPECT_EQ(back->GetTextOrigin(), box->GetTextOrigin());
        EXPECT_EQ(back->GetVAlign(), 64);
        EXPECT_EQ(back->GetFillColor(), 0x80FFFFu);
        EXPECT_EQ(PointsOf(back->GetPoints()), PointsOf(box->GetPoints()));
        CTextBlock* text = back->GetText();
        ASSERT_NE(text, nullptr);
        // The loaded text must name the new box as its parent. TextBoxOf and the caret point both
        // depend on that link.
        EXPECT_EQ(text->GetParentObject(), back);
        EXPECT_EQ(text->GetType(), CBoxTextBlock::typeTextBox);
        // Two Chinese characters and the six of " plain" make 8 elements. This is an assertion
        // that stops the test, because elements 0 and 3 are read next.
        ASSERT_TRUE(text->HasElementCount(8));
        const CCharFormat& first = text->GetElement(0)->GetFormat();
        EXPECT_EQ(first.m_strFace, CString(u"SimSun")); // Chinese characters take the East
        EXPECT_EQ(first.m_nSize, 280);                  // Asian face, the run's other formats
        EXPECT_EQ(first.m_bBold, 1);
        EXPECT_EQ(first.m_crColor, 0x0000FFu);
        EXPECT_EQ(text->GetElement(3)->GetFormat().m_bBold, 0);
        EXPECT_EQ(static_cast<CCharElement*>(text->GetElement(3))->GetCode(), 'p');
        // The loaded text is laid out: its content has a height.
        EXPECT_GT(BoxText(*back)->GetContentHeight(), 0);
        if (schema != 3) {
            EXPECT_EQ(back->GetId(), CString(u"box"));
            // Storing the loaded box again must give the same bytes, which also covers fields not
            // compared one by one above. Schema 3 is left out because its fresh id changes the
            // record.
            EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { back->Store(ar, schema); })), Hex(bytes));
        } else {
            EXPECT_NE(back->GetId(), CString(u"box")); // pasted items get fresh ids
        }
    }
}

TEST(TextBoxItem, DamagedRecordsAreRefusedAndChangeNothing) {
    TestDoc doc;
    auto source = FormattedBox(doc);
    const Bytes good = StoreBytes([&](CArchive& ar) { source->Store(ar, 2); });
    // The base record's length is measured rather than written as a number, and the offsets below
    // are built on it.
    const size_t base = StoreBytes([&](CArchive& ar) { source->CBoardItem::Store(ar, 2); }).size();
    const size_t points = base + 2;
    const size_t count = static_cast<size_t>(source->GetPoints().GetCount());
    // The angle follows the point count (4), the points (8 each), line ends (2), line style (2),
    // line colour (4), fill style (2) and fill colour (4). With two points that is 34 bytes after
    // the count's offset. A new stored field before the angle has to be added to this sum.
    const size_t angle = points + 4 + 8 * count + 2 + 2 + 4 + 2 + 4;
    // The text record starts after the angle (8), the text origin (8) and the alignment byte (1).
    const size_t text = angle + 8 + 8 + 1;
    // Each case overwrites one value of a good record and keeps its length. points + 4 is the
    // first coordinate and angle + 8 the text origin's x; 0x40000000 tests a large positive value
    // and 0xC0000000, read as signed, an equally large negative one.
    const struct {
        const char* what;
        Bytes bytes;
    } damaged[] = {
        {"angle not a number", Patch(good, angle, LeDouble(std::nan("")))},
        {"angle infinite", Patch(good, angle, LeDouble(INFINITY))},
        {"point beyond the bound", Patch(good, points + 4, Le32(0x40000000))},
        {"text origin beyond the bound", Patch(good, angle + 8, Le32(0xC0000000))},
        {"text record damaged", Patch(good, text + 12, Bytes{0xFF, 0xFF, 0xFF})},
        {"point count beyond the record", Patch(good, points, Le32(0x10000000))},
    };
    StoredForm<CTextBoxItem> form{
        [&] {
            // The target differs from the source in kind, size, id, angle and text, so a load that
            // applied some fields before failing would change its stored bytes.
            auto other = MakeTextBox(doc, CTextBoxItem::frameEllipse, {0, 0, 50, 40});
            other->SetId(u"other");
            other->SetAngle(1.0);
            return other;
        },
        [](CTextBoxItem& box, CArchive& ar) { box.Load(ar, 2); },
        [](CTextBoxItem& box, CArchive& ar) { box.Store(ar, 2); }};
    for (const auto& d : damaged) {
        // A fresh target for each case keeps damage done by one failed load from hiding or causing
        // the result of the next.
        auto target = form.make();
        const Bytes before = StoreBytes([&](CArchive& ar) { form.store(*target, ar); });
        EXPECT_NE(LoadFailure(d.bytes, [&](CArchive& ar) { target->Load(ar, 2); }),
                  CArchiveException::none)
            << d.what;
        EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { form.store(*target, ar); })), Hex(before))
            << d.what;
    }
    ExpectFailedLoadsChangeNothing(form, good);
}

TEST(TextBoxItem, FrameKindsGainTheirPoints) {
    TestDoc doc;
    // A 3000 by 1600 twip box: 200 by 106.67 pixels; made from twips directly.
    auto box = std::make_unique<CTextBoxItem>(&doc, &doc.List());
    // The points are emptied first because SetFrameKind adds the kind's extra points to those
    // already present. The line ends are not reset, so a later kind has to set its own.
    auto reset = [&](WORD kind) {
        box->ChangePoints().RemoveAll();
        box->ChangePoints().Add(0, 0);
        box->ChangePoints().Add(3000, 1600);
        box->SetFrameKindValue(kind);
        box->SetFrameKind();
    };
    reset(11);
    ASSERT_EQ(box->GetPoints().GetCount(), 4);
    const CPoint p0 = PointAt(*box, 0);
    // Offsets are compared with point 0, not with fixed coordinates, since fitting the bounds can
    // shift the points together. The leader ends 2000 below the top of a box 1600 high, which is
    // 400 under its bottom edge.
    EXPECT_EQ(PointAt(*box, 2) - p0, CPoint(1000, 2000));
    EXPECT_EQ(PointAt(*box, 3) - p0, CPoint(500, 2000));
    EXPECT_EQ(box->GetStartLineEnd(), 1);
    EXPECT_EQ(box->GetEndLineEnd(), 1);
    reset(12);
    ASSERT_EQ(box->GetPoints().GetCount(), 5);
    EXPECT_EQ(PointAt(*box, 4) - PointAt(*box, 0), CPoint(0, 1800));
    reset(4);
    ASSERT_EQ(box->GetPoints().GetCount(), 3);
    EXPECT_EQ(PointAt(*box, 2) - PointAt(*box, 0), CPoint(0, 2000));
    // Kind 11 left both line ends at 1 on this same box, so 0 here shows that kind 4 clears the
    // mark.
    EXPECT_EQ(box->GetEndLineEnd(), 0);
    reset(9);
    ASSERT_EQ(box->GetPoints().GetCount(), 3);
    EXPECT_EQ(PointAt(*box, 2) - PointAt(*box, 0), CPoint(-160, 0));
    // The dot of kind 9 lies 160 to the left of point 0. The points must have been shifted so that
    // none is negative, as local coordinates start at the box's own corner.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(PointAt(*box, i).x, 0);
        EXPECT_GE(PointAt(*box, i).y, 0);
    }
    reset(1);
    EXPECT_EQ(box->GetPoints().GetCount(), 2);
}

TEST(TextBoxItem, ChangingTheKindKeepsATurnedBoxInPlace) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 100, 300, 200});
    box->SetAngle(0.8);
    // Gives a frame point's place on the page: turned by the angle, then moved by the origin.
    // Neither value can be compared alone, because a change of kind may alter the origin and the
    // local points together.
    auto pageOf = [&](int i) {
        const CPoint r =
            CItemRotation::Rotate(box->GetAngle(), PointAt(*box, i).x, PointAt(*box, i).y);
        return box->GetOrigin() + r;
    };
    const CPoint before = pageOf(0);
    const CPoint farBefore = pageOf(1);
    box->SetFrameKindValue(2);
    box->SetFrameKind();
    // Rotation ends in whole twips, so a difference of up to 2 is allowed for rounding.
    EXPECT_NEAR(pageOf(0).x, before.x, 2);
    EXPECT_NEAR(pageOf(0).y, before.y, 2);
    EXPECT_NEAR(pageOf(1).x, farBefore.x, 2);
    EXPECT_NEAR(pageOf(1).y, farBefore.y, 2);
}

TEST(TextBoxItem, SizeHandleStopsTwentyTwipsPastPointZero) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 100, 300, 200});
    const CPoint origin = box->GetOrigin();
    const CPoint p0 = PointAt(*box, 0);
    // The code is the one HitTest gives at point 1, the size handle. The pointer goes 500 above
    // and left of point 0, which would turn the frame inside out; the size stops at 20 by 20
    // instead.
    box->OnMouseMove(origin.x + p0.x - 500, origin.y + p0.y - 500, 0x3000004);
    EXPECT_EQ(PointAt(*box, 1) - PointAt(*box, 0), CPoint(20, 20));
}

TEST(TextBoxItem, BoundsCountTheOutlineEvenWithoutALine) {
    TestDoc doc;
    auto lined = MakeTextBox(doc, 1, {100, 100, 300, 200});
    auto unlined = MakeTextBox(doc, 1, {100, 100, 300, 200});
    unlined->SetLineStyle(1);
    lined->RecalcBounds();
    unlined->RecalcBounds();
    EXPECT_EQ(unlined->GetSize(), lined->GetSize());
    // Measuring the outline as if a line were drawn must not alter the stored style, so the box
    // still has style 1 afterwards.
    EXPECT_EQ(unlined->GetLineStyle(), 1);
    // The frame's box plus 105 twips each way (the outline adds a pixel).
    EXPECT_NEAR(lined->GetSize().cx, 3000 + 210, 20);
    EXPECT_EQ(PointAt(*lined, 0), CPoint(105, 105));
}

TEST(TextBoxItem, HitsItsHandlesAndItsTextButNotItsFrame) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 100, 300, 200});
    box->SetOrigin(CPoint(6000, 6000));
    const CPoint p0 = box->GetOrigin() + PointAt(*box, 0);
    const CPoint p1 = box->GetOrigin() + PointAt(*box, 1);
    // GetTextRect is in box coordinates. Adding the origin is enough to get page coordinates
    // because this box is not turned.
    CRect text = box->GetTextRect();
    text.OffsetRect(box->GetOrigin());
    // A code of 0 stands for a miss, and the loop then expects a null result. The point 20 left of
    // the text is still inside the frame, as this kind insets its text by 40, yet it must not hit.
    const struct {
        CPoint at;
        int code;
    } cases[] = {
        {box->GetOrigin() + CPoint(300, 0), 0x3000002},
        {p0, HitCode::textBoxMove},
        {p1, 0x3000004},
        {text.CenterPoint(), 0x3000005},
        {CPoint(text.left - 20, text.CenterPoint().y), 0}, // on the frame, left of the text
        {CPoint(p1.x + 500, p1.y), 0},
    };
    for (const auto& c : cases) {
        int code = 0;
        CBoardObject* hit = box->HitTest(c.at.x, c.at.y, &code);
        EXPECT_EQ(code, c.code) << c.at.x << "," << c.at.y;
        EXPECT_EQ(hit, c.code ? box.get() : nullptr);
    }
}

TEST(TextBoxItem, VerticalAlignmentPlacesTheTextOrigin) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 100, 300, 140});
    CTextBlock* text = box->GetText();
    for (int i = 0; i < 6; ++i) {
        text->InsertText(u"line\n", CCharFormat(), u"SimSun", u"Times New Roman");
        text->SetSelection(text->GetCaret(), text->GetCaret());
    }
    // The new lines have to be laid out before the content height is read, or the comparison below
    // would use an outdated height.
    box->UpdateTextArea();
    const CRect r = box->GetTextRect();
    const int content = BoxText(*box)->GetContentHeight();
    // The rest of the test needs text taller than its rectangle, so it stops here if the six lines
    // happen to fit.
    ASSERT_GT(content, r.Height());
    box->SetVAlign(16);
    box->AlignText();
    EXPECT_EQ(box->GetTextOrigin(), r.TopLeft());
    box->SetVAlign(32);
    box->AlignText();
    // The spare height is negative here, so half of it moves the text up. With a rectangle 500
    // high and content of 1500, the origin would be 500 above the top.
    EXPECT_EQ(box->GetTextOrigin().y, r.top + (r.bottom - content - r.top) / 2);
    box->SetVAlign(64);
    box->AlignText();
    EXPECT_EQ(box->GetTextOrigin().y, r.bottom - content);
    EXPECT_LT(box->GetTextOrigin().y, r.top); // taller text starts above the rectangle
    box->SetVAlign(7);
    // 7 is none of the three alignment values. The origin's y is set to a number that no alignment
    // would produce, to show that AlignText leaves it alone.
    box->SetTextOrigin(CPoint(box->GetTextOrigin().x, 12345));
    box->AlignText();
    EXPECT_EQ(box->GetTextOrigin().y, 12345);
}

TEST(TextBoxItem, TextBlockAndItemShareTheCodeButAreToldApart) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 100, 300, 200});
    box->SetVAlign(16);
    EXPECT_EQ(box->GetType(), box->GetText()->GetType());
    EXPECT_EQ(TextBoxOf(box->GetText()), box.get());
    // Neither the type code nor the parent is enough to identify a box's text. This block has the
    // right code but the list as its parent; the caption below has the box as its parent but is a
    // different kind of block.
    CBoxTextBlock stray(&doc, &doc.List(), CBoxTextBlock::typeTextBox, 100, 100, 1);
    EXPECT_EQ(TextBoxOf(&stray), nullptr);
    CCaptionTextBlock caption(&doc, box.get(), u"x", 100, 100, 1);
    EXPECT_EQ(TextBoxOf(&caption), nullptr);
    // Making the box's text active brings the box's vertical alignment; other text does not.
    CPageAttributes& attrs = doc.Attrs();
    // 32 differs from the box's 16, so the two calls can be told apart: the stray block leaves the
    // value, the box's own text replaces it.
    attrs.m_nVAlign = 32;
    attrs.SetActiveText(&stray);
    EXPECT_EQ(attrs.m_nVAlign, 32);
    attrs.SetActiveText(box->GetText());
    EXPECT_EQ(attrs.m_nVAlign, 16);
    // Deleting the box's text leaves no dangling active text.
    box->DeleteContent();
    EXPECT_EQ(attrs.GetActiveText(), nullptr);
}

// The caret point keeps the view on the caret while typing, so it must be on the page: the
// box's place plus its text origin plus the element's place in the text.
TEST(TextBoxItem, CaretPointOfItsTextIsOnThePage) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 4000, 300, 4100});
    CTextBlock* text = box->GetText();
    text->InsertText(u"ab", CCharFormat(), u"SimSun", u"Times New Roman");
    box->UpdateTextArea();
    const CTextPosition second(1, text->GetName());
    const CInlineElement* element = text->GetElement(1);
    // A box at the page's top would give the same caret point with or without its origin, so the
    // test insists on an origin below it.
    ASSERT_GT(box->GetOrigin().y, 0);
    EXPECT_EQ(text->GetCaretPoint(second),
              CPoint(box->GetOrigin().x + box->GetTextOrigin().x + element->m_x,
                     box->GetOrigin().y + box->GetTextOrigin().y + element->GetY()));
}

TEST(TextBoxItem, PressOnTheTextStartsEditingIt) {
    TestDoc doc;
    auto owned = MakeTextBox(doc, 1, {100, 100, 300, 200});
    CTextBoxItem* box = owned.get();
    box->GetText()->InsertText(u"abc", CCharFormat(), u"SimSun", u"Times New Roman");
    // The list takes ownership here. The box pointer was taken beforehand and remains valid while
    // the list keeps the item.
    doc.List().Add(std::move(owned));
    // With no text active, copy and delete apply to the whole item and report 2. The press below
    // switches them to the text, where 0 means that nothing is selected and 1 that some of it is.
    EXPECT_EQ(box->GetCopyMode(), 2);
    EXPECT_EQ(box->GetDeleteMode(), 2);
    EXPECT_FALSE(box->IsEditingText());
    const CPoint at = box->GetOrigin() + box->GetTextRect().CenterPoint();
    int code = 0;
    EXPECT_EQ(doc.List().Press(at.x, at.y, &code), box);
    EXPECT_EQ(code, 0x3000005);
    EXPECT_TRUE(box->IsSelected());
    EXPECT_EQ(doc.Attrs().GetActiveText(), box->GetText());
    EXPECT_TRUE(box->IsEditingText());
    EXPECT_TRUE(box->AcceptsKeyboard());
    EXPECT_EQ(box->GetCopyMode(), 0); // no selection yet
    box->GetText()->SetSelection(CTextPosition(0, box->GetText()->GetName()),
                                 CTextPosition(2, box->GetText()->GetName()));
    EXPECT_EQ(box->GetCopyMode(), 1);
    EXPECT_EQ(box->GetDeleteMode(), 1);
    EXPECT_TRUE(box->CanBackspace());
}

TEST(TextBoxItem, ClickInATurnedBoxLandsOnTheTextUnderIt) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {100, 100, 400, 200});
    CTextBlock* text = box->GetText();
    text->InsertText(u"abcdefghij", CCharFormat(), u"SimSun", u"Times New Roman");
    box->SetVAlign(16);
    box->AlignText();
    box->SetOrigin(CPoint(5000, 5000));
    // The caret goes before the element whose left edge is nearest: aim at element 6.
    const CInlineElement* e = text->GetElement(6);
    // Aiming 5 twips right of the element's left edge keeps that edge the nearest one, and 20 down
    // is within its line.
    const CPoint local(box->GetTextOrigin().x + e->m_x + 5,
                       box->GetTextOrigin().y + e->GetY() + 20);
    for (double angle : {0.0, 0.7, 2.5}) {
        box->SetAngle(angle);
        // The local point is turned with the box, so the same character lies under the pointer at
        // each angle. OnLButtonDown has to turn the point back before looking for the element;
        // without that, only angle 0 would give index 6.
        const CPoint page = box->GetOrigin() + CItemRotation::Rotate(angle, local.x, local.y);
        int code = 0;
        box->OnLButtonDown(page.x, page.y, &code);
        EXPECT_EQ(text->GetCaret().m_nIndex, 6) << angle;
    }
}

TEST(TextBoxItem, DrawsItsFrameAndTextTurnedAboutItsOrigin) {
    TestDoc doc;
    auto box = MakeTextBox(doc, 1, {0, 0, 120, 60});
    CCharFormat red;
    red.m_crColor = 0x0000FF;
    red.m_nSize = 400;
    box->GetText()->InsertText(u"XXXX", red, u"SimSun", u"Arial");
    box->SetFillStyle(1001);
    box->SetFillColor(0xFFFF00);
    box->AlignText();
    // At 15 twips to the pixel, an origin of 300 is 20 pixels, the offset used for cx and cy
    // below.
    box->SetOrigin(CPoint(300, 300));
    Canvas upright(200, 200);
    box->Draw(&upright.dc, 1.0, 0, 0, 0, nullptr);
    const CRect r = box->GetTextRect();
    // Dividing the sum of two edges by 30 halves it and converts twips to pixels in one step,
    // giving the centre of the text rectangle.
    const int cx = 20 + (r.left + r.right) / 30;
    const int cy = 20 + (r.top + r.bottom) / 30;
    int redPixels = 0, fillPixels = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Colours hold red in the low byte, so 0x0000FF is red and the fill 0xFFFF00 is cyan.
            // Exact matches leave out pixels blended at glyph edges, which is why the counts are
            // lower limits.
            redPixels += upright.At(x, y) == 0x0000FFu;
            fillPixels += upright.At(x, y) == 0xFFFF00u;
        }
    }
    EXPECT_GT(redPixels, 50);
    EXPECT_GT(fillPixels, 3000);
    // 40 pixels left of the centre and 16 above it, the point is inside the frame but clear of the
    // letters, so the bare fill has to show.
    EXPECT_EQ(upright.At(cx - 40, cy - 2 * 8), 0xFFFF00u);
    // A quarter turn counter-clockwise: local (x, y) is drawn at origin + (y, -x), so the box
    // stands above and right of its origin at (120, 170).
    box->SetAngle(1.5707963);
    Canvas turned(200, 200);
    box->Draw(&turned.dc, 1.0, 100, 150, 0, nullptr);
    // This pixel is local (15, 15) after the quarter turn. The second one, below the origin, is
    // where an unturned or clockwise-turned box could paint, so it must stay white.
    EXPECT_EQ(turned.At(120 + 15, 170 - 15), 0xFFFF00u);
    EXPECT_TRUE(turned.IsWhite(120 + 15, 170 + 15));
}
