// Ink drawing on rendered images: whole strokes, zoom and origin, the highlighter's single
// layer of colour, live drawing, the page after erasing, and the ink layer put over part of a
// window's picture.
#include "objects/ink/InkLayer.h"
#include "objects/ink/InkStrokeList.h"
#include "platform/DC.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <QImage>

#include <random>

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);

// 15 twips are one pixel at 96 dpi and 100 %.
constexpr int Tw(int pixels) {
    return pixels * 15;
}

struct Page {
    Page() : image(200, 200, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    ~Page() { dc.DetachImage(); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    QImage image;
    CDC dc;
};

std::unique_ptr<CInkStroke> Stroke(int type, int width, COLORREF color,
                                   std::initializer_list<CPoint> pixels) {
    auto stroke = CreateInkStroke(type, width, color);
    for (const CPoint& p : pixels)
        stroke->AddPoint(CPointEntry(Tw(p.x), Tw(p.y)));
    return stroke;
}

} // namespace

TEST(InkDrawing, PenStrokeAtZoomAndOrigin) {
    {
        Page page;
        Stroke(INK_STROKE_PEN, 3, kRed, {{10, 10}, {100, 10}, {100, 80}})
            ->Draw(&page.dc, 1.0, 0, 0);
        EXPECT_EQ(page.At(50, 10), kRed);
        EXPECT_EQ(page.At(50, 9), kRed); // three pixels wide
        EXPECT_EQ(page.At(50, 11), kRed);
        EXPECT_EQ(page.At(50, 14), kWhite);
        EXPECT_EQ(page.At(100, 50), kRed);
        EXPECT_EQ(page.At(60, 50), kWhite);
    }
    {
        Page page;
        Stroke(INK_STROKE_PEN, 3, kRed, {{10, 10}, {60, 10}})->Draw(&page.dc, 2.0, 20, 30);
        EXPECT_EQ(page.At(70, 50), kRed); // (10, 10) x 2 + origin, up to (120, 50)
        EXPECT_EQ(page.At(110, 50), kRed);
        EXPECT_EQ(page.At(110, 48), kRed); // six pixels wide at 200 %
        EXPECT_EQ(page.At(110, 52), kRed);
        EXPECT_EQ(page.At(110, 45), kWhite);
        EXPECT_EQ(page.At(110, 55), kWhite);
        EXPECT_EQ(page.At(10, 10), kWhite);
    }
    {
        // A zero width still draws one pixel.
        Page page;
        Stroke(INK_STROKE_PEN, 0, kRed, {{10, 10}, {100, 10}})->Draw(&page.dc, 1.0, 0, 0);
        EXPECT_EQ(page.At(50, 10), kRed);
        EXPECT_EQ(page.At(50, 11), kWhite);
    }
}

TEST(InkDrawing, StrokesWithFewerThanTwoPointsDrawNothing) {
    Page page;
    CInkStrokeList list;
    list.Add(Stroke(INK_STROKE_PEN, 5, kRed, {{50, 50}}));
    list.Add(Stroke(INK_STROKE_HIGHLIGHTER, 5, kRed, {}));
    list.DrawAll(&page.dc, 1.0, 0, 0);
    list.GetAt(0)->DrawLastSegment(&page.dc, 1.0, 0, 0);
    list.GetAt(1)->DrawLastSegment(&page.dc, 1.0, 0, 0);
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            ASSERT_EQ(page.At(x, y), kWhite) << x << "," << y;
}

TEST(InkDrawing, HighlighterKeepsOneLayerOfColour) {
    Page page;
    // A cyan pen line under the marker turns green where yellow is ANDed over it.
    Stroke(INK_STROKE_PEN, 5, kCyan, {{10, 100}, {190, 100}})->Draw(&page.dc, 1.0, 0, 0);
    CPen* penBefore = page.dc.GetCurrentPen();
    // A stroke crossing itself, and a second stroke over the first.
    CInkStrokeList list;
    list.Add(
        Stroke(INK_STROKE_HIGHLIGHTER, 10, kYellow, {{20, 20}, {150, 150}, {150, 20}, {20, 150}}));
    list.Add(Stroke(INK_STROKE_HIGHLIGHTER, 10, kYellow, {{85, 10}, {85, 190}}));
    list.DrawAll(&page.dc, 1.0, 0, 0);
    EXPECT_EQ(page.At(85, 85), kYellow); // the stroke's own crossing, under the second stroke
    EXPECT_EQ(page.At(85, 40), kYellow);
    EXPECT_EQ(page.At(85, 100), RGB(0, 255, 0));
    EXPECT_EQ(page.At(180, 100), kCyan);
    EXPECT_EQ(page.At(180, 180), kWhite);
    // The raster operation and the pen are back as they were.
    EXPECT_EQ(page.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(page.dc.GetCurrentPen(), penBefore);
}

TEST(InkDrawing, LastSegmentOnly) {
    Page page;
    const auto s = Stroke(INK_STROKE_PEN, 1, kRed, {{10, 10}, {100, 10}, {100, 100}});
    s->DrawLastSegment(&page.dc, 1.0, 0, 0);
    EXPECT_EQ(page.At(50, 10), kWhite);
    EXPECT_EQ(page.At(100, 50), kRed);

    const auto h = Stroke(INK_STROKE_HIGHLIGHTER, 4, kYellow, {{10, 150}, {180, 150}});
    h->DrawLastSegment(&page.dc, 1.0, 0, 0);
    h->DrawLastSegment(&page.dc, 1.0, 0, 0);
    EXPECT_EQ(page.At(90, 150), kYellow);
    EXPECT_EQ(page.dc.GetROP2(), R2_COPYPEN);
}

TEST(InkDrawing, LiveDrawingSelectsAndRestoresThePenAndRasterOperation) {
    for (int type : {INK_STROKE_PEN, INK_STROKE_HIGHLIGHTER}) {
        SCOPED_TRACE(type);
        Page page;
        page.dc.FillSolidRect(0, 60, 200, 20, kCyan);
        CPen* penBefore = page.dc.GetCurrentPen();
        const auto s = CreateInkStroke(type, 3, kYellow);
        s->BeginDraw(&page.dc, 1.0, 10, 20);
        EXPECT_EQ(page.dc.GetROP2(), type == INK_STROKE_PEN ? R2_COPYPEN : R2_MASKPEN);
        s->DrawTo(&page.dc, 100, 20);
        s->DrawTo(&page.dc, 100, 120);
        s->EndDraw(&page.dc);
        EXPECT_EQ(page.At(50, 20), kYellow);
        EXPECT_EQ(page.At(100, 70), type == INK_STROKE_PEN ? kYellow : RGB(0, 255, 0));
        EXPECT_EQ(page.dc.GetROP2(), R2_COPYPEN);
        EXPECT_EQ(page.dc.GetCurrentPen(), penBefore);
        s->EndDraw(nullptr); // a second end, without a context, does nothing harmful
    }
}

TEST(InkDrawing, LaterStrokesDrawOverEarlierOnes) {
    Page page;
    CInkStrokeList list;
    list.Add(Stroke(INK_STROKE_PEN, 5, kRed, {{10, 50}, {190, 50}}));
    list.Add(Stroke(INK_STROKE_PEN, 5, RGB(0, 0, 255), {{100, 10}, {100, 190}}));
    list.DrawAll(&page.dc, 1.0, 0, 0);
    EXPECT_EQ(page.At(100, 50), RGB(0, 0, 255));
    EXPECT_EQ(page.At(50, 50), kRed);
}

TEST(InkDrawing, ErasedPartIsGoneFromTheRepaintedPage) {
    CInkStrokeList list;
    list.Add(Stroke(INK_STROKE_PEN, 3, kRed, {{10, 100}, {190, 100}}));
    list.Add(Stroke(INK_STROKE_PEN, 3, kRed, {{95, 95}, {105, 105}}));
    // An eraser 20 pixels square at (100, 100), in twips, repeated until nothing is left.
    while (list.EraseAt(Tw(100), Tw(100), Tw(20), Tw(20))) {
    }
    Page page;
    list.DrawAll(&page.dc, 1.0, 0, 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(page.At(50, 100), kRed);
    EXPECT_EQ(page.At(150, 100), kRed);
    // The pieces end at 90 and start at 109 pixels; their round pen ends reach a pixel further.
    for (int x = 93; x < 107; ++x)
        EXPECT_EQ(page.At(x, 100), kWhite) << x;
    EXPECT_EQ(page.At(88, 100), kRed);
    EXPECT_EQ(page.At(111, 100), kRed);
    EXPECT_EQ(page.At(100, 100), kWhite);
}

// A repaint of part of the page skips the strokes that cannot reach it: inside the box it
// draws exactly what the whole repaint draws there, for strokes inside, across, just outside
// and far from the box, thin and wide, at several zooms and origins.
TEST(InkDrawing, BoxRepaintDrawsWhatTheWholeRepaintDrawsInTheBox) {
    CInkStrokeList list;
    list.Add(Stroke(INK_STROKE_PEN, 1, kRed, {{10, 10}, {190, 190}}));         // across
    list.Add(Stroke(INK_STROKE_PEN, 9, kCyan, {{60, 20}, {140, 30}}));         // wide, above
    list.Add(Stroke(INK_STROKE_PEN, 3, kRed, {{75, 75}, {80, 90}, {95, 80}})); // inside
    list.Add(Stroke(INK_STROKE_HIGHLIGHTER, 12, kYellow, {{20, 140}, {170, 135}}));
    list.Add(Stroke(INK_STROKE_PEN, 20, kCyan, {{150, 70}, {150, 72}})); // reaches in
    list.Add(Stroke(INK_STROKE_PEN, 2, kRed, {{5, 190}, {40, 195}}));    // far away
    const CRect boxes[] = {{70, 40, 130, 130}, {0, 0, 200, 200}, {139, 60, 141, 80}};
    for (const double zoom : {1.0, 0.5, 1.7}) {
        for (const CPoint origin : {CPoint(0, 0), CPoint(-13, 21)}) {
            Page whole;
            list.DrawAll(&whole.dc, zoom, origin.x, origin.y);
            for (const CRect& box : boxes) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", origin " << origin.x << ","
                                                << origin.y << ", box " << box.left);
                Page part;
                part.dc.IntersectClipRect(&box);
                list.DrawAll(&part.dc, zoom, origin.x, origin.y);
                const QRect r(box.left, box.top, box.Width(), box.Height());
                EXPECT_EQ(part.image.copy(r), whole.image.copy(r));
            }
        }
    }
}

// A repaint of part of a page of many strokes finds them through the list's grid: inside the
// box it draws exactly what the whole repaint draws there, with strokes added after the grid
// was made (and so many that it is made again), at several zooms and origins.
TEST(InkDrawing, BoxRepaintsOfAManyStrokePageMatchTheWholeRepaint) {
    std::mt19937 random(60);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    CInkStrokeList list;
    const auto addStrokes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const bool highlighter = pick(0, 5) == 0;
            auto stroke = CreateInkStroke(highlighter ? INK_STROKE_HIGHLIGHTER : INK_STROKE_PEN,
                                          pick(0, 8) == 0 ? pick(10, 40) : pick(0, 4),
                                          RGB(pick(0, 255), pick(0, 255), pick(0, 255)));
            CPoint at(pick(-20, 220), pick(-20, 220));
            const int step = pick(0, 10) == 0 ? 120 : 12;
            for (int n = pick(1, 8); n > 0; --n) {
                stroke->AddPoint(CPointEntry(Tw(at.x), Tw(at.y)));
                at.Offset(pick(-step, step), pick(-step, step));
            }
            list.Add(std::move(stroke));
        }
    };
    addStrokes(300);
    for (const int added : {0, 40, 700}) {
        addStrokes(added);
        for (const double zoom : {1.0, 0.5, 1.7}) {
            for (const CPoint origin : {CPoint(0, 0), CPoint(-37, 12)}) {
                Page whole;
                list.DrawAll(&whole.dc, zoom, origin.x, origin.y);
                for (int n = 0; n < 6; ++n) {
                    CRect box(pick(0, 190), pick(0, 190), 0, 0);
                    box.right = box.left + pick(1, 60);
                    box.bottom = box.top + pick(1, 60);
                    SCOPED_TRACE(testing::Message() << "added " << added << ", zoom " << zoom
                                                    << ", box " << box.left << "," << box.top);
                    Page part;
                    part.dc.IntersectClipRect(&box);
                    list.DrawAll(&part.dc, zoom, origin.x, origin.y);
                    const QRect r =
                        QRect(box.left, box.top, box.Width(), box.Height()) & part.image.rect();
                    ASSERT_EQ(part.image.copy(r), whole.image.copy(r));
                }
            }
        }
    }
}

// Rows the ink does not reach are left as they are, and a stroke added in rows that had no ink
// is put back there by the next repaint, as by a layer drawn with all the strokes at once.
TEST(InkLayer, RowsWithoutInkStayAndAStrokeAddedThereShows) {
    constexpr int kWidth = 60;
    constexpr int kHeight = 30;
    CInkStrokeList ink;
    ink.Add(Stroke(INK_STROKE_PEN, 2, kRed, {{0, 3}, {59, 4}}));
    const CInkLayer::Placement placement{QSize(kWidth, kHeight), 1.0, 0, 0};
    CInkLayer layer;
    layer.Update(ink, placement);
    ASSERT_TRUE(layer.Update(ink, placement));
    QImage under(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            under.setPixel(x, y, qRgb(x * 4, y * 8, 90));
    }
    const QRect all(0, 0, kWidth, kHeight);
    QImage first = under;
    layer.Apply(&first, all);
    EXPECT_EQ(first.copy(0, 10, kWidth, 20), under.copy(0, 10, kWidth, 20));
    // A highlighter, which only ANDs, and a pen below the first stroke.
    ink.Add(Stroke(INK_STROKE_HIGHLIGHTER, 4, kYellow, {{5, 15}, {50, 16}}));
    ink.Add(Stroke(INK_STROKE_PEN, 1, kCyan, {{10, 24}, {40, 26}}));
    ASSERT_TRUE(layer.Update(ink, placement));
    CInkLayer drawnAtOnce;
    drawnAtOnce.Update(ink, placement);
    ASSERT_TRUE(drawnAtOnce.Update(ink, placement));
    for (const QRect& area : {all, QRect(3, 12, 40, 16)}) {
        QImage added = under;
        layer.Apply(&added, area);
        QImage expected = under;
        drawnAtOnce.Apply(&expected, area);
        EXPECT_EQ(added, expected);
        EXPECT_NE(added.copy(0, 12, kWidth, 16), under.copy(0, 12, kWidth, 16));
    }
}

// Any stretch of a row, of any width and at any offset, comes out as composing its pixels one
// by one does, and nothing outside it moves.
TEST(InkLayer, AnyStretchOfARowComposesAsItsPixelsOneByOne) {
    constexpr int kWidth = 120;
    constexpr int kHeight = 10;
    // Pens that replace the pixels under them and a highlighter that ANDs its colour into them.
    CInkStrokeList ink;
    ink.Add(Stroke(INK_STROKE_PEN, 3, kRed, {{0, 2}, {119, 5}}));
    ink.Add(Stroke(INK_STROKE_HIGHLIGHTER, 9, kYellow, {{3, 1}, {110, 8}}));
    ink.Add(Stroke(INK_STROKE_PEN, 1, kCyan, {{7, 0}, {40, 9}}));
    CInkLayer layer;
    const CInkLayer::Placement placement{QSize(kWidth, kHeight), 1.0, 0, 0};
    layer.Update(ink, placement);
    ASSERT_TRUE(layer.Update(ink, placement));

    QImage under(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            under.setPixel(x, y, qRgb(x * 2, y * 25, (x * 7 + y * 13) % 256));
    }
    QImage composed = under;
    for (int x = 0; x < kWidth; ++x)
        layer.Apply(&composed, QRect(x, 0, 1, kHeight));
    ASSERT_NE(composed, under);

    for (int left = 0; left < 9; ++left) {
        for (int width = 1; left + width <= kWidth; ++width) {
            QImage picture = under;
            layer.Apply(&picture, QRect(left, 0, width, kHeight));
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const bool inside = x >= left && x < left + width;
                    ASSERT_EQ(picture.pixel(x, y), (inside ? composed : under).pixel(x, y))
                        << "area from " << left << ", " << width << " wide: pixel " << x << ", "
                        << y;
                }
            }
        }
    }
}
