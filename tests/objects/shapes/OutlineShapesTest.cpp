#include "PageFixture.h"
#include "ShapeKinds.h"
#include "TestSupport.h"

#include "objects/gdi/Hls.h"
#include "objects/items/ItemFactory.h"
#include "objects/shapes/OutlineShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// A square outline of 100 by 100 units at (200, 300).
void SetSquare(CShapeTextOutline& shape) {
    shape.m_outline.RemoveAll();
    shape.m_types.clear();
    const CPoint corners[] = {{200, 300}, {300, 300}, {300, 400}, {200, 400}, {200, 300}};
    const BYTE types[] = {6, 2, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        shape.m_outline.Add(corners[i].x, corners[i].y);
        shape.m_types.push_back(types[i]);
    }
    shape.m_rcOutline = CRect(200, 300, 300, 400);
}

CPointList Points(std::initializer_list<CPoint> points) {
    CPointList list;
    for (const CPoint& p : points)
        list.Add(p.x, p.y);
    return list;
}

} // namespace

TEST(OutlineShapes, RecordedOutlinesAreTheSameEveryTime) {
    TestDoc doc;
    const CShapeGlyph first(&doc, &doc.List(), u"Symbol", u'\u03A3');
    const CShapeGlyph second(&doc, &doc.List(), u"Symbol", u'\u03A3');
    ASSERT_GT(first.m_outline.GetCount(), 4);
    EXPECT_EQ(first.m_types.size(), static_cast<size_t>(first.m_outline.GetCount()));
    EXPECT_EQ(first.m_types.front(), 6); // a figure starts the path: the text cell is left out
    EXPECT_EQ(PointsOf(first.m_outline), PointsOf(second.m_outline));
    EXPECT_EQ(first.m_types, second.m_types);
    EXPECT_EQ(first.m_rcOutline, second.m_rcOutline);
    // The glyph of a 1440-pixel font lies within the em square.
    EXPECT_GT(first.m_rcOutline.Width(), 300);
    EXPECT_LT(first.m_rcOutline.Width(), 1440);
    EXPECT_EQ(first.GetLineColor(), 0xFF0000u);
    // A face gives no outline when it is empty: the form loading fills.
    const CShapeTextOutline empty(&doc, &doc.List(), CString(), u"A");
    EXPECT_EQ(empty.m_outline.GetCount(), 0);
}

TEST(OutlineShapes, WritingGridLaysOutChineseCharactersOnly) {
    TestDoc doc;
    const CShapeTextPath grid(&doc, &doc.List(), u"SimSun", 0, u"中a文1");
    EXPECT_EQ(grid.m_nCount, 2);
    EXPECT_EQ(grid.m_rcOutline, CRect(0, 0, 7200, 3600));
    EXPECT_GT(grid.m_outline.GetCount(), 0);
    EXPECT_EQ(grid.GetFillColor(), grid.GetLineColor());
    const CShapeTextPath latin(&doc, &doc.List(), u"SimSun", 1, u"abc123");
    EXPECT_EQ(latin.m_nCount, 0);
    EXPECT_EQ(latin.m_rcOutline.Width(), 0);
    // At most 127 characters are read.
    CString many;
    for (int i = 0; i < 130; ++i)
        many += u"一";
    const CShapeTextPath longText(&doc, &doc.List(), u"SimSun", 0, many);
    EXPECT_EQ(longText.m_nCount, CShapeTextPath::kMaxCharacters);
}

TEST(OutlineShapes, GridLinesDivideEveryCellInFour) {
    TestDoc doc;
    auto grid = MakeKind(doc, SHAPE_TEXT_PATH); // two cells, outline box 7200 by 3600
    CPointList points = Points({{10, 10}, {82, 46}});
    Canvas canvas(100, 60);
    grid->DrawShape(&canvas.dc, 1.0, &points, 2, 0x000000, 1000, 0xFF);
    for (int x : {10, 28, 46, 64})
        EXPECT_FALSE(canvas.IsWhite(x, 20)) << x;
    EXPECT_TRUE(canvas.IsWhite(37, 20));
    EXPECT_FALSE(canvas.IsWhite(37, 28)); // the middle line
}

TEST(OutlineShapes, GlyphKeyBevelAndGlyphPlace) {
    TestDoc doc;
    CShapeGlyph key(&doc, &doc.List(), CString(), 0);
    SetSquare(key);
    const COLORREF glyph = ScaleLightness(0x0000FF, 0.6);
    // The key from (10, 10) to (210, 410): bevel 25 (min(200, 400) / 8); with the adjust
    // point 10 in from the left it is 10, and the 100-unit square keeps its size, at
    // (10 + 10 + 30 + 10, 10 + 10 + 63 + 76).
    CPointList points = Points({{10, 10}, {210, 410}, {20, 410}});
    Canvas canvas(230, 430);
    key.DrawShape(&canvas.dc, 1.0, &points, 2, 0x0000FF, 1001, 0);
    EXPECT_EQ(canvas.At(60, 159), glyph);
    EXPECT_EQ(canvas.At(159, 258), glyph);
    EXPECT_NE(canvas.At(57, 159), glyph);
    EXPECT_NE(canvas.At(163, 258), glyph);
    EXPECT_EQ(canvas.At(25, 200), 0x0000FFu); // the key's top face, inside the bevel
    // Without the adjust point the bevel is 25 wide.
    CPointList plain = Points({{10, 10}, {210, 410}});
    Canvas wide(230, 430);
    key.DrawShape(&wide.dc, 1.0, &plain, 2, 0x0000FF, 1001, 0);
    EXPECT_EQ(wide.At(25, 200), ScaleLightness(0x0000FF, 0.9));
}

TEST(OutlineShapes, TextOutlineMirrorsWithTheDrag) {
    TestDoc doc;
    CShapeTextOutline text(&doc, &doc.List(), CString(), CString());
    // An L: the vertical bar on the left, the foot at the bottom.
    const CPoint path[] = {{0, 0}, {20, 0}, {20, 80}, {100, 80}, {100, 100}, {0, 100}, {0, 0}};
    for (int i = 0; i < 7; ++i) {
        text.m_outline.Add(path[i].x, path[i].y);
        text.m_types.push_back(i == 0 ? 6 : i == 6 ? 3 : 2);
    }
    text.m_rcOutline = CRect(0, 0, 100, 100);
    Canvas upright(120, 120);
    CPointList forward = Points({{10, 10}, {110, 110}});
    text.DrawShape(&upright.dc, 1.0, &forward, 2, 0, 1001, 0xFF);
    Canvas mirrored(120, 120);
    CPointList backward = Points({{110, 10}, {10, 110}});
    text.DrawShape(&mirrored.dc, 1.0, &backward, 2, 0, 1001, 0xFF);
    EXPECT_FALSE(upright.IsWhite(15, 40));
    EXPECT_TRUE(upright.IsWhite(105, 40));
    EXPECT_FALSE(mirrored.IsWhite(105, 40));
    EXPECT_TRUE(mirrored.IsWhite(15, 40));
}

// Loaded outlines may have a box without width or height; the mappings divide by both, so
// such an outline is left out and the rest of the shape draws as without an outline.
TEST(OutlineShapes, EmptyOutlineBoxDrawsNoOutline) {
    TestDoc doc;
    for (const CRect& box : {CRect(200, 300, 200, 400), CRect(200, 300, 300, 300)}) {
        for (WORD kind : {SHAPE_TEXT_OUTLINE, SHAPE_GLYPH, SHAPE_TEXT_PATH}) {
            SCOPED_TRACE(testing::Message() << std::hex << kind);
            auto shape = CreateShape(kind, &doc.List());
            auto* outline = static_cast<CShapeTextOutline*>(shape.get());
            CPointList points = Points({{10, 10}, {90, 90}});
            outline->m_rcOutline = box;
            Canvas without(100, 100);
            shape->DrawShape(&without.dc, 1.0, &points, 2, 0, 1001, 0xFF);
            SetSquare(*outline);
            outline->m_rcOutline = box;
            Canvas with(100, 100);
            shape->DrawShape(&with.dc, 1.0, &points, 2, 0, 1001, 0xFF);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(with.At(x, y), without.At(x, y)) << x << "," << y;
        }
    }
}

TEST(OutlineShapes, FilledGlyphCoversTwoThirdsOfItsOutlineAroundTheClick) {
    TestDoc doc;
    CShapeFilledGlyph glyph(&doc, &doc.List(), CString(), CString());
    SetSquare(glyph);                           // 100 twips square
    glyph.m_rcOutline = CRect(0, 0, 1440, 960); // 96 by 64 pixels
    EXPECT_EQ(glyph.GetFillColor(), 0u);
    EXPECT_EQ(glyph.GetPointCount(), 1);
    CPointList click = Points({{200, 100}});
    ASSERT_TRUE(glyph.SetPointsFromInput(&click));
    CPoint p0, p1;
    glyph.GetPoints().GetAt(&p0, 0);
    glyph.GetPoints().GetAt(&p1, 1);
    EXPECT_EQ(p1 - p0, CPoint(64 * 15, 42 * 15));
}

TEST(OutlineShapes, StoredOutlineRoundTripsAndDamageIsRefused) {
    TestDoc doc;
    CShapeTextPath grid(&doc, &doc.List(), u"SimSun", 1, u"中文");
    grid.ChangePoints().Add(0, 0);
    grid.ChangePoints().Add(7200, 3600);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { grid.Store(ar, 3); });
    auto loaded = CreateShape(SHAPE_TEXT_PATH, &doc.List());
    LoadBytes(bytes, [&](CArchive& ar) { loaded->Load(ar, 3); });
    const auto* back = static_cast<CShapeTextPath*>(loaded.get());
    EXPECT_EQ(PointsOf(back->m_outline), PointsOf(grid.m_outline));
    EXPECT_EQ(back->m_types, grid.m_types);
    EXPECT_EQ(back->m_rcOutline, grid.m_rcOutline);
    EXPECT_EQ(back->m_strFace, CString(u"SimSun"));
    EXPECT_EQ(back->m_bBold, 1);
    EXPECT_EQ(back->m_strText, CString(u"中文"));
    EXPECT_EQ(back->m_nCount, 2);
    // Layout after the shape's record: the outline list, the type count and bytes, the box.
    const size_t outlineAt = bytes.size() - (4 + 8 * grid.m_outline.GetCount()) - 4 -
                             grid.m_types.size() - 16 - (4 + 2 * 6) - 4 - (4 + 2 * 2) - 4;
    const size_t countAt = outlineAt + 4 + 8 * grid.m_outline.GetCount();
    const struct {
        const char* what;
        Bytes bytes;
    } damaged[] = {
        {"fewer types", Patch(bytes, countAt, Le32(grid.m_types.size() - 1))},
        {"more types", Patch(bytes, countAt, Le32(grid.m_types.size() + 1))},
        {"box beyond the bound", Patch(bytes, countAt + 4 + grid.m_types.size(), Le32(0x40000000))},
        {"point beyond the bound", Patch(bytes, outlineAt + 4, Le32(0xC0000000))},
        {"count above 127", Patch(bytes, bytes.size() - 4, Le32(128))},
        {"negative count", Patch(bytes, bytes.size() - 4, Le32(0xFFFFFFFF))},
    };
    for (const auto& d : damaged) {
        auto target = CreateShape(SHAPE_TEXT_PATH, &doc.List());
        EXPECT_NE(LoadFailure(d.bytes, [&](CArchive& ar) { target->Load(ar, 3); }),
                  CArchiveException::none)
            << d.what;
    }
}

// The gallery's symbol cells place the outline of one character of a symbol face; the faces
// are substituted, and every cell's character must still give an outline to place.
TEST(OutlineShapes, GallerySymbolCharactersHaveOutlines) {
    TestDoc doc;
    const struct {
        const char16_t* face;
        char16_t code;
    } cells[] = {{u"Webdings", 0xD4},  {u"Webdings", 0x7E},  {u"Webdings", 0xFF},
                 {u"wingdings", 0x21}, {u"wingdings", 0xB7}, {u"wingdings", 0xFE}};
    for (const auto& cell : cells) {
        const CShapeTextOutline shape(&doc, &doc.List(), cell.face, CString(&cell.code, 1));
        EXPECT_GT(shape.m_outline.GetCount(), 4)
            << std::u16string(cell.face).size() << " " << static_cast<int>(cell.code);
        EXPECT_FALSE(shape.m_rcOutline.IsRectEmpty()) << static_cast<int>(cell.code);
    }
}
