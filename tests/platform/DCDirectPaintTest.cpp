// Shapes in the copy mode are painted straight onto the surface; every other raster operation
// goes through the shape mask, which writes each pixel once with its final value. On a black
// surface the merge operation gives the pen and brush colours themselves (and merging a colour
// twice changes nothing), so the mask path draws there exactly what the copy mode must draw: the
// two are compared pixel for pixel over a table of shapes, pens, brushes, transforms and clip
// regions. (Styled one-pixel pens never paint directly: their gaps depend on the background
// mode.)
#include "platform/DC.h"

#include "PaintFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {


struct Pen {
    const char* name;
    int style;
    int width;
};

struct Context {
    const char* name;
    std::function<void(CDC&)> apply;
};

struct Shape {
    const char* name;
    std::function<void(CDC&)> draw;
};

const std::vector<Pen> kPens = {
    {"null", PS_NULL, 1},
    {"1px", PS_SOLID, 1},
    {"0px", PS_SOLID, 0},
    {"2px", PS_SOLID, 2},
    {"3px", PS_SOLID, 3},
    {"3px flat miter", PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3},
    {"6px square bevel", PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 6},
    {"dash 5px", PS_DASH, 5},
    {"13px", PS_SOLID, 13},
};

const std::vector<Context> kContexts = {
    {"plain", [](CDC&) {}},
    {"offset origin", [](CDC& dc) { dc.SetViewportOrg(7, -3); }},
    {"scaled",
     [](CDC& dc) {
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(10, 10);
         dc.SetViewportExt(13, 7);
     }},
    {"doubled",
     [](CDC& dc) {
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(1, 1);
         dc.SetViewportExt(2, 3);
         dc.SetWindowOrg(20, 15);
     }},
    {"halved and flipped",
     [](CDC& dc) {
         dc.SetMapMode(MM_ANISOTROPIC);
         dc.SetWindowExt(2, -2);
         dc.SetViewportExt(1, 1);
         dc.SetViewportOrg(10, 80);
     }},
    {"rotated",
     [](CDC& dc) {
         dc.SetGraphicsMode(GM_ADVANCED);
         XFORM x{0.8f, 0.6f, -0.6f, 0.8f, 40.0f, -10.0f};
         dc.SetWorldTransform(&x);
     }},
    {"clip rectangle", [](CDC& dc) { dc.IntersectClipRect(15, 12, 70, 61); }},
    {"clip region",
     [](CDC& dc) {
         dc.IntersectClipRect(5, 5, 90, 90);
         dc.ExcludeClipRect(30, 25, 52, 48);
     }},
    {"past the edge", [](CDC& dc) { dc.SetViewportOrg(-40, 50); }},
};

const std::vector<Shape> kShapes = {
    {"Rectangle", [](CDC& dc) { dc.Rectangle(10, 12, 71, 53); }},
    {"thin Rectangle", [](CDC& dc) { dc.Rectangle(20, 20, 22, 60); }},
    {"empty Rectangle", [](CDC& dc) { dc.Rectangle(20, 20, 20, 60); }},
    {"inverted Rectangle", [](CDC& dc) { dc.Rectangle(70, 60, 12, 14); }},
    {"one-pixel Rectangle", [](CDC& dc) { dc.Rectangle(30, 30, 31, 31); }},
    {"two-pixel Rectangle", [](CDC& dc) { dc.Rectangle(30, 30, 32, 32); }},
    {"Rectangle past the edges", [](CDC& dc) { dc.Rectangle(-20, -10, 200, 150); }},
    {"Ellipse", [](CDC& dc) { dc.Ellipse(8, 14, 77, 61); }},
    {"small Ellipse", [](CDC& dc) { dc.Ellipse(30, 30, 34, 33); }},
    {"RoundRect", [](CDC& dc) { dc.RoundRect(9, 11, 80, 70, 21, 13); }},
    {"Pie", [](CDC& dc) { dc.Pie(10, 10, 80, 70, 80, 40, 20, 10); }},
    {"Chord", [](CDC& dc) { dc.Chord(10, 10, 80, 70, 10, 40, 70, 70); }},
    {"square Polygon",
     [](CDC& dc) {
         const POINT p[] = {{15, 15}, {60, 15}, {60, 50}, {15, 50}};
         dc.Polygon(p, 4);
     }},
    {"star Polygon",
     [](CDC& dc) {
         const POINT p[] = {{45, 5}, {70, 80}, {5, 30}, {85, 30}, {20, 80}};
         dc.Polygon(p, 5);
     }},
    {"winding star",
     [](CDC& dc) {
         dc.SetPolyFillMode(WINDING);
         const POINT p[] = {{45, 5}, {70, 80}, {5, 30}, {85, 30}, {20, 80}};
         dc.Polygon(p, 5);
     }},
    {"degenerate Polygon",
     [](CDC& dc) {
         const POINT p[] = {{10, 10}, {50, 10}, {50, 50}, {50, 10}};
         dc.Polygon(p, 4);
     }},
    {"LineTo",
     [](CDC& dc) {
         dc.MoveTo(12, 70);
         dc.LineTo(81, 23);
     }},
    {"dot",
     [](CDC& dc) {
         dc.MoveTo(40, 40);
         dc.LineTo(40, 40);
     }},
    {"Polyline",
     [](CDC& dc) {
         const POINT p[] = {{10, 10}, {30, 60}, {31, 61}, {50, 12}, {50, 12}, {85, 80}, {12, 70}};
         dc.Polyline(p, 7);
     }},
    {"PolyBezier",
     [](CDC& dc) {
         const POINT p[] = {{10, 80}, {20, 0}, {70, 100}, {85, 15}};
         dc.PolyBezier(p, 4);
     }},
    {"Arc", [](CDC& dc) { dc.Arc(10, 10, 80, 70, 80, 40, 10, 10); }},
    {"path",
     [](CDC& dc) {
         dc.BeginPath();
         dc.MoveTo(10, 10);
         dc.LineTo(80, 20);
         dc.LineTo(30, 75);
         dc.CloseFigure();
         dc.EndPath();
         dc.StrokeAndFillPath();
     }},
};

// What the shape draws on a black surface (kPaintSize high) with the raster operation.
QImage Render(const Shape& shape, const Pen& pen, bool brush, const Context& context, int rop2,
              int width = kPaintSize) {
    QImage image(width, kPaintSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    CDC dc;
    dc.AttachImage(&image);
    CPen p(pen.style, pen.width, kPaintPenColor);
    CBrush b(kPaintBrushColor);
    dc.SelectObject(&p);
    if (brush)
        dc.SelectObject(&b);
    else
        dc.SelectStockObject(NULL_BRUSH);
    dc.SetBkColor(RGB(250, 240, 10));
    dc.SetROP2(rop2);
    context.apply(dc);
    shape.draw(dc);
    dc.DetachImage();
    return image;
}

} // namespace

TEST(CDCDirectPaint, CopyModeDrawsWhatTheMaskDraws) {
    for (const Shape& shape : kShapes) {
        for (const Pen& pen : kPens) {
            for (const bool brush : {false, true}) {
                for (const Context& context : kContexts) {
                    SCOPED_TRACE(std::string(shape.name) + ", pen " + pen.name +
                                 (brush ? ", brush, " : ", no brush, ") + context.name);
                    EXPECT_EQ(Render(shape, pen, brush, context, R2_COPYPEN),
                              Render(shape, pen, brush, context, R2_MERGEPEN));
                }
            }
        }
    }
}

// Ellipses with a solid brush and a thin pen (or none) are scanned and walked by our own code in
// the copy mode; the mask holds the painter's fill. Every pairing of a table of widths and
// heights, in every context (fractional scales, flips, rotation, clip boxes and regions, past
// the edge, where the painter's way takes over).
TEST(CDCDirectPaint, EllipsesOfEverySizeDrawWhatTheMaskDraws) {
    const int sizes[] = {1, 2, 3, 4, 5, 7, 8, 13, 21, 34, 55, 89};
    const Pen pens[] = {{"null", PS_NULL, 1}, {"1px", PS_SOLID, 1}};
    for (const Context& context : kContexts) {
        for (const Pen& pen : pens) {
            for (const int w : sizes) {
                for (const int h : sizes) {
                    const Shape ellipse{"", [&](CDC& dc) { dc.Ellipse(5, 3, 5 + w, 3 + h); }};
                    SCOPED_TRACE(std::string(context.name) + ", pen " + pen.name + ", " +
                                 std::to_string(w) + " x " + std::to_string(h));
                    EXPECT_EQ(Render(ellipse, pen, true, context, R2_COPYPEN),
                              Render(ellipse, pen, true, context, R2_MERGEPEN));
                }
            }
        }
    }
}

// A solid fill is painted directly; a hatched one goes through the mask, and with the
// background colour equal to the hatch colour in the opaque mode it covers the same pixels in
// one colour.
TEST(CDCDirectPaint, SolidFillsCoverWhatTheMaskCovers) {
    const std::vector<CRect> rects = {
        {10, 10, 50, 40}, {60, 50, 20, 5}, {30, 30, 31, 31}, {30, 30, 30, 60}, {-20, 70, 200, 200}};
    for (const Context& context : kContexts) {
        for (const CRect& rect : rects) {
            SCOPED_TRACE(std::string(context.name) + ", rectangle " + std::to_string(rect.left) +
                         "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
                         std::to_string(rect.bottom));
            auto fill = [&](CBrush& brush, bool solidRect) {
                QImage image(kPaintSize, kPaintSize, QImage::Format_RGB32);
                image.fill(Qt::black);
                CDC dc;
                dc.AttachImage(&image);
                dc.SetBkColor(kPaintBrushColor);
                context.apply(dc);
                if (solidRect)
                    dc.FillSolidRect(&rect, kPaintBrushColor);
                else
                    dc.FillRect(&rect, &brush);
                dc.DetachImage();
                return image;
            };
            CBrush solid(kPaintBrushColor);
            CBrush hatched(HS_DIAGCROSS, kPaintBrushColor);
            const QImage masked = fill(hatched, false);
            EXPECT_EQ(fill(solid, false), masked);
            EXPECT_EQ(fill(solid, true), masked);
        }
    }
}

// The painter that paints areas stays open between calls: what one call leaves in it (its
// clip) must not reach the next, and it must follow the surface when the pixels move (a copy of
// the image shares them until the context writes), another image is attached or another bitmap
// selected. Each step drawn by a context of its own is the reference.
TEST(CDCDirectPaint, OneContextDrawsWhatFreshContextsDraw) {
    CPen pen(PS_SOLID, 4, kPaintPenColor);
    CBrush brush(kPaintBrushColor);
    auto prepare = [&](CDC& dc) {
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.SelectClipRgn(nullptr);
    };
    const std::vector<std::function<void(CDC&)>> steps = {
        [](CDC& dc) {
            dc.IntersectClipRect(5, 5, 60, 90);
            dc.ExcludeClipRect(20, 20, 40, 40);
            dc.Ellipse(10, 10, 80, 70);
        },
        [](CDC& dc) {
            dc.IntersectClipRect(30, 0, 96, 50);
            dc.MoveTo(0, 10);
            dc.LineTo(90, 40);
        },
        [](CDC& dc) { dc.Ellipse(40, 50, 90, 90); },
        [](CDC& dc) {
            const POINT star[] = {{45, 5}, {70, 80}, {5, 30}, {85, 30}, {20, 80}};
            dc.Polygon(star, 5);
        },
        [](CDC& dc) { dc.RoundRect(30, 10, 90, 60, 15, 15); },
    };
    auto blank = [] {
        QImage image(kPaintSize, kPaintSize, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    };
    // One context: two steps, a copy sharing the pixels, a step, another image, a step, then a
    // memory context drawing into two bitmaps in turn.
    QImage first = blank(), second = blank();
    CBitmap a, b;
    a.CreateFromImage(blank());
    b.CreateFromImage(blank());
    QImage shared;
    {
        CDC dc;
        dc.AttachImage(&first);
        prepare(dc);
        steps[0](dc);
        prepare(dc);
        steps[1](dc);
        shared = first;
        prepare(dc);
        steps[2](dc);
        dc.DetachImage();
        dc.AttachImage(&second);
        prepare(dc);
        steps[3](dc);
        dc.DetachImage();
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        memory.SelectObject(&a);
        prepare(memory);
        steps[0](memory);
        memory.SelectObject(&b);
        prepare(memory);
        steps[4](memory);
        memory.SelectObject(&a);
        prepare(memory);
        steps[2](memory);
    }
    auto fresh = [&](QImage& image, std::initializer_list<size_t> order) {
        for (const size_t i : order) {
            CDC dc;
            dc.AttachImage(&image);
            prepare(dc);
            steps[i](dc);
            dc.DetachImage();
        }
    };
    QImage expectShared = blank(), expectFirst = blank(), expectSecond = blank();
    QImage expectA = blank(), expectB = blank();
    fresh(expectShared, {0, 1});
    fresh(expectFirst, {0, 1, 2});
    fresh(expectSecond, {3});
    fresh(expectA, {0, 2});
    fresh(expectB, {4});
    EXPECT_EQ(shared, expectShared);
    EXPECT_EQ(first, expectFirst);
    EXPECT_EQ(second, expectSecond);
    EXPECT_EQ(a.Image(), expectA);
    EXPECT_EQ(b.Image(), expectB);
}

// A context keeps the spans of the ellipses it fills, and the pixels of their thin outlines,
// and gives them again for the same ellipse moved by whole device pixels. One context draws a
// sequence of ellipses, repeated, moved by whole and fractional pixels, under changing
// transforms, clips (cutting an ellipse kept whole before) and fill rules, then again on a
// wider image (other row strides); each must draw what a fresh context draws and what the
// mask draws.
TEST(CDCDirectPaint, OneContextDrawsRepeatedEllipsesAsFreshContextsDo) {
    const std::vector<CRect> boxes = {{5, 3, 45, 33},   {6, 3, 46, 33},    {5, 40, 45, 70},
                                      {50, 50, 90, 80}, {30, 30, 34, 33},  {31, 35, 35, 38},
                                      {20, 10, 61, 40}, {-20, 10, 20, 40}, {60, 60, 130, 90}};
    std::vector<Context> contexts = {kContexts[0], kContexts[1], kContexts[2], kContexts[4],
                                     kContexts[5], kContexts[6], kContexts[7]};
    contexts.push_back({"winding, offset origin", [](CDC& dc) {
                            dc.SetPolyFillMode(WINDING);
                            dc.SetViewportOrg(3, 2);
                        }});
    const Pen pens[] = {{"null", PS_NULL, 1}, {"1px", PS_SOLID, 1}};
    CBrush brush(kPaintBrushColor);
    CDC dc;
    for (const int width : {kPaintSize, kPaintSize, kPaintSize + 13}) {
        QImage image(width, kPaintSize, QImage::Format_RGB32);
        dc.AttachImage(&image);
        dc.SelectObject(&brush);
        dc.SetBkColor(RGB(250, 240, 10));
        for (const Context& context : contexts) {
            for (const CRect& box : boxes) {
                for (const Pen& pen : pens) {
                    SCOPED_TRACE(std::string(context.name) + ", pen " + pen.name + ", " +
                                 std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                                 std::to_string(box.right) + "," + std::to_string(box.bottom) +
                                 ", image width " + std::to_string(width));
                    const Shape ellipse{
                        "", [&](CDC& d) { d.Ellipse(box.left, box.top, box.right, box.bottom); }};
                    image.fill(Qt::black);
                    CPen p(pen.style, pen.width, kPaintPenColor);
                    const int saved = dc.SaveDC();
                    dc.SelectObject(&p);
                    context.apply(dc);
                    ellipse.draw(dc);
                    dc.RestoreDC(saved);
                    EXPECT_EQ(image, Render(ellipse, pen, true, context, R2_COPYPEN, width));
                    EXPECT_EQ(image, Render(ellipse, pen, true, context, R2_MERGEPEN, width));
                }
            }
        }
        dc.DetachImage();
    }
}
