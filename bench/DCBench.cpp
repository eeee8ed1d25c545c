// Drawing speed of the device context on a page-sized back buffer, each figure beside aliased
// QPainter drawing the same shapes on the same kind of image: thin and wide lines, wide
// polylines, rectangles, fills, ellipses and polygons; then the highlighter's masked wide line,
// one-pixel rubber bands and blits.
#include "BenchRatio.h"

#include "platform/DC.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <vector>

namespace {

// Both sides draw on images of this size, and Spot derives its range from it.
constexpr int kWidth = 1200;
constexpr int kHeight = 900;

// Where the i-th shape goes: walking over the page so that no two calls draw the same pixels.
QPoint Spot(int i) {
    // x runs from 40 to 1039 and y from 40 to 739, so a 160 x 120 shape still fits on the page,
    // while a 400 x 300 one can be cut off at the right and bottom. Shape 30 goes to (150, 230):
    // 1110 % 1000 = 110 and 1590 % 700 = 190, plus 40 each. The positions repeat after 7,000
    // calls.
    return {40 + (i * 37) % (kWidth - 200), 40 + (i * 53) % (kHeight - 200)};
}

// A white page with a device context attached to it. The context works on the address of the image
// member, so a Surface must stay where it was built, and the destructor detaches the image while
// both members are still alive.
struct Surface {
    Surface() : image(kWidth, kHeight, QImage::Format_RGB32) {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    ~Surface() { dc.DetachImage(); }
    QImage image;
    CDC dc;
};

// The reference: one aliased painter on an image like ours, open for the whole run.
struct Reference {
    Reference() : image(kWidth, kHeight, QImage::Format_RGB32) {
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    void Pen(int width, QColor color = QColor(200, 30, 30)) {
        // Round caps and joins match what a solid GDI pen draws by default.
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // A one-pixel black outline and a solid red fill.
    void Outlined() {
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform. It stands against the
        // context's default black pen, which the filled-shape benchmarks leave selected.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(QColor(200, 30, 30));
    }
    QImage image;
    // Declared after the image and therefore destroyed first, so painting ends while the image
    // still exists.
    QPainter painter;
};

// The same figures as QPoint and as POINT arrays, each side building its own.
template <typename Point>
std::vector<Point> Zigzag(QPoint at, int points) {
    // Steps 6 pixels right per point while y cycles through the offsets 0, 8, 10, 3, 5, 13. Twenty
    // points span 114 pixels, and the line bends at the points between its ends.
    std::vector<Point> poly;
    for (int k = 0; k < points; ++k)
        poly.push_back({at.x() + k * 6, at.y() + (k % 3) * 5 + (k % 2) * 3});
    return poly;
}

template <typename Point>
std::vector<Point> Star(QPoint at) {
    // The five points are joined in an order that makes the edges cross, so the middle is wound
    // around twice. The fill rule therefore decides whether it is painted, and both sides have to
    // use the same one.
    const int x = at.x(), y = at.y();
    return {{x + 30, y}, {x + 40, y + 60}, {x, y + 20}, {x + 60, y + 20}, {x + 20, y + 60}};
}

template <int Width>
void Line_DC(benchmark::State& state) {
    Surface s;
    CPen pen(PS_SOLID, Width, RGB(200, 30, 30));
    s.dc.SelectObject(&pen);
    int i = 0;
    // Made once the page and the pen are ready, which keeps their setup ahead of the counting.
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        // LineTo starts at the current position and moves it, so without this the lines would join
        // into one long path.
        s.dc.MoveTo(p.x(), p.y());
        s.dc.LineTo(p.x() + 30, p.y() + 17);
    }
}

template <int Width>
void Line_QPainter(benchmark::State& state) {
    Reference r;
    r.Pen(Width);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        // The same (30, 17) offset as in Line_DC; the two have to change together.
        r.painter.drawLine(p, p + QPoint(30, 17));
    }
}

// The names matter: the ratios below refer to the benchmarks by these strings, so renaming one
// means changing its ratio as well.
BENCHMARK(Line_DC<1>)->Name("Line1px/DC");
BENCHMARK(Line_QPainter<1>)->Name("Line1px/QPainter");
BENCHMARK(Line_DC<3>)->Name("Line3px/DC");
BENCHMARK(Line_QPainter<3>)->Name("Line3px/QPainter");
BENCHMARK(Line_DC<8>)->Name("Line8px/DC");
BENCHMARK(Line_QPainter<8>)->Name("Line8px/QPainter");
VZX_RATIO("1-pixel line: DC / QPainter", "Line1px/DC", "Line1px/QPainter", 1.5);
VZX_RATIO("3-pixel line: DC / QPainter", "Line3px/DC", "Line3px/QPainter", 1.5);
VZX_RATIO("8-pixel line: DC / QPainter", "Line8px/DC", "Line8px/QPainter", 1.5);

void Polyline3_DC(benchmark::State& state) {
    Surface s;
    CPen pen(PS_SOLID, 3, RGB(200, 30, 30));
    s.dc.SelectObject(&pen);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        // The points are built inside the timed loop here and in the QPainter version, so that
        // cost is part of both figures.
        const std::vector<POINT> poly = Zigzag<POINT>(Spot(i++), 20);
        s.dc.Polyline(poly.data(), static_cast<int>(poly.size()));
    }
}
BENCHMARK(Polyline3_DC)->Name("Polyline3px/DC");

void Polyline3_QPainter(benchmark::State& state) {
    Reference r;
    r.Pen(3);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const std::vector<QPoint> poly = Zigzag<QPoint>(Spot(i++), 20);
        r.painter.drawPolyline(poly.data(), static_cast<int>(poly.size()));
    }
}
BENCHMARK(Polyline3_QPainter)->Name("Polyline3px/QPainter");
VZX_RATIO("3-pixel polyline of 20 points: DC / QPainter", "Polyline3px/DC", "Polyline3px/QPainter",
          1.5);

// Outlined with a one-pixel black pen and filled with a solid brush: rectangles and ellipses.
using DCShape = BOOL (CDC::*)(int, int, int, int);
using PainterShape = void (QPainter::*)(const QRect&);

// The shape is a template argument, so one body serves Rectangle and Ellipse. The DCShape type
// also picks the overload taking four ints.
template <DCShape Shape>
void FilledShape_DC(benchmark::State& state) {
    Surface s;
    CBrush brush(RGB(200, 30, 30));
    s.dc.SelectObject(&brush);
    // The argument is the width, and the height is three quarters of it: 40 gives 40 x 30 and 160
    // gives 160 x 120.
    const int size = static_cast<int>(state.range(0));
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        (s.dc.*Shape)(p.x(), p.y(), p.x() + size, p.y() + size * 3 / 4);
    }
}

template <PainterShape Shape>
void FilledShape_QPainter(benchmark::State& state) {
    Reference r;
    r.Outlined();
    const int size = static_cast<int>(state.range(0));
    int i = 0;
    vzxbench::CountInstructions count(state);
    // One less each way because Qt's outline covers a pixel more than the rectangle's size, while
    // the context's right and bottom edges are exclusive. For 40, a QSize of 39 x 29 covers 40 x
    // 30 pixels on both sides.
    for (auto _ : state)
        (r.painter.*Shape)(QRect(Spot(i++), QSize(size - 1, size * 3 / 4 - 1)));
}

BENCHMARK(FilledShape_DC<&CDC::Rectangle>)->Name("Rectangle/DC")->Arg(40)->Arg(160);
BENCHMARK(FilledShape_QPainter<&QPainter::drawRect>)->Name("Rectangle/QPainter")->Arg(40)->Arg(160);
// The benchmark library appends the argument to the name, hence the "/40" here and the "/160"
// below.
VZX_RATIO("rectangle 40 x 30, pen and brush: DC / QPainter", "Rectangle/DC/40",
          "Rectangle/QPainter/40", 1.5);
VZX_RATIO("rectangle 160 x 120, pen and brush: DC / QPainter", "Rectangle/DC/160",
          "Rectangle/QPainter/160", 1.5);
BENCHMARK(FilledShape_DC<&CDC::Ellipse>)->Name("Ellipse/DC")->Arg(40)->Arg(160);
BENCHMARK(FilledShape_QPainter<&QPainter::drawEllipse>)
    ->Name("Ellipse/QPainter")
    ->Arg(40)
    ->Arg(160);
VZX_RATIO("ellipse 40 x 30, pen and brush: DC / QPainter", "Ellipse/DC/40", "Ellipse/QPainter/40",
          1.5);
VZX_RATIO("ellipse 160 x 120, pen and brush: DC / QPainter", "Ellipse/DC/160",
          "Ellipse/QPainter/160", 1.5);

// Ellipses whose size changes from call to call (40 to 55 by 30 to 33, 64 sizes), so that a
// figure seldom comes back while the context still holds its scan: the cost of a figure drawn
// for the first time.
QSize ChangingSize(int i) {
    // The width changes on every call and the height after every 16, so 64 calls in a row go
    // through all the sizes. Call 37 gives 45 x 32: 37 % 16 = 5, and 37 / 16 % 4 = 2.
    return {40 + i % 16, 30 + i / 16 % 4};
}

void ChangingEllipse_DC(benchmark::State& state) {
    Surface s;
    CBrush brush(RGB(200, 30, 30));
    s.dc.SelectObject(&brush);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        // Uses i before the next line advances it, so the place and the size belong to the same
        // call number.
        const QPoint p = Spot(i);
        const QSize size = ChangingSize(i++);
        s.dc.Ellipse(p.x(), p.y(), p.x() + size.width(), p.y() + size.height());
    }
}

void ChangingEllipse_QPainter(benchmark::State& state) {
    Reference r;
    r.Outlined();
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        // Taken in a statement of its own because the order in which arguments are evaluated is
        // unspecified, and the increment below could otherwise come first.
        const QPoint p = Spot(i);
        r.painter.drawEllipse(QRect(p, ChangingSize(i++) - QSize(1, 1)));
    }
}

BENCHMARK(ChangingEllipse_DC)->Name("ChangingEllipse/DC");
BENCHMARK(ChangingEllipse_QPainter)->Name("ChangingEllipse/QPainter");
VZX_RATIO("ellipse 40-55 x 30-33, a new size each call: DC / QPainter", "ChangingEllipse/DC",
          "ChangingEllipse/QPainter", 1.5);

// A rectangle outlined with a three-pixel pen.
void WideRectangle_DC(benchmark::State& state) {
    Surface s;
    CBrush brush(RGB(30, 30, 200));
    CPen pen(PS_SOLID, 3, RGB(200, 30, 30));
    s.dc.SelectObject(&brush);
    // Selecting a pen replaces the current pen and leaves the brush chosen above in place.
    s.dc.SelectObject(&pen);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        s.dc.Rectangle(p.x(), p.y(), p.x() + 40, p.y() + 30);
    }
}
BENCHMARK(WideRectangle_DC)->Name("Rectangle3px/DC");

void WideRectangle_QPainter(benchmark::State& state) {
    Reference r;
    r.Pen(3);
    r.painter.setBrush(QColor(30, 30, 200));
    int i = 0;
    vzxbench::CountInstructions count(state);
    // 39 x 29 for the same reason as in FilledShape_QPainter: the outline then lies on the edges
    // of a 40 x 30 rectangle.
    for (auto _ : state)
        r.painter.drawRect(QRect(Spot(i++), QSize(39, 29)));
}
BENCHMARK(WideRectangle_QPainter)->Name("Rectangle3px/QPainter");
VZX_RATIO("rectangle 40 x 30, 3-pixel pen and brush: DC / QPainter", "Rectangle3px/DC",
          "Rectangle3px/QPainter", 1.5);

void FillSolidRect_DC(benchmark::State& state) {
    Surface s;
    const int size = static_cast<int>(state.range(0));
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        // Takes a width and a height, not a right and bottom corner as Rectangle does, and its
        // colour directly, so no brush is selected.
        s.dc.FillSolidRect(p.x(), p.y(), size, size * 3 / 4, RGB(30, 200, 30));
    }
}
BENCHMARK(FillSolidRect_DC)->Name("FillSolidRect/DC")->Arg(40)->Arg(400);

void FillSolidRect_QPainter(benchmark::State& state) {
    Reference r;
    const int size = static_cast<int>(state.range(0));
    int i = 0;
    vzxbench::CountInstructions count(state);
    // The full size this time, with nothing subtracted, because fillRect draws no outline.
    for (auto _ : state)
        r.painter.fillRect(QRect(Spot(i++), QSize(size, size * 3 / 4)), QColor(30, 200, 30));
}
BENCHMARK(FillSolidRect_QPainter)->Name("FillSolidRect/QPainter")->Arg(40)->Arg(400);
VZX_RATIO("solid fill 40 x 30: DC / QPainter", "FillSolidRect/DC/40", "FillSolidRect/QPainter/40",
          1.5);
VZX_RATIO("solid fill 400 x 300: DC / QPainter", "FillSolidRect/DC/400",
          "FillSolidRect/QPainter/400", 1.5);

void Polygon_DC(benchmark::State& state) {
    Surface s;
    CBrush brush(RGB(200, 30, 30));
    s.dc.SelectObject(&brush);
    // GDI's default mode, ALTERNATE, would leave the star's middle empty. WINDING fills it and
    // matches the Qt::WindingFill passed in Polygon_QPainter.
    s.dc.SetPolyFillMode(WINDING);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const std::vector<POINT> star = Star<POINT>(Spot(i++));
        s.dc.Polygon(star.data(), static_cast<int>(star.size()));
    }
}
BENCHMARK(Polygon_DC)->Name("Polygon/DC");

void Polygon_QPainter(benchmark::State& state) {
    Reference r;
    r.Outlined();
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const std::vector<QPoint> star = Star<QPoint>(Spot(i++));
        r.painter.drawPolygon(star.data(), static_cast<int>(star.size()), Qt::WindingFill);
    }
}
BENCHMARK(Polygon_QPainter)->Name("Polygon/QPainter");
VZX_RATIO("star polygon, pen and brush: DC / QPainter", "Polygon/DC", "Polygon/QPainter", 1.5);

// The highlighter: a 12-pixel pen ANDed with the page.
void Highlighter_DC(benchmark::State& state) {
    Surface s;
    CPen pen(PS_SOLID, 12, RGB(255, 255, 0));
    s.dc.SelectObject(&pen);
    // Combines pen and page with a bitwise AND: yellow (255, 255, 0) over white leaves yellow,
    // black stays black, and going over the same pixels again changes nothing.
    s.dc.SetROP2(R2_MASKPEN);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        s.dc.MoveTo(p.x(), p.y());
        // The segment is 5 pixels long, shorter than the pen is wide, so the round ends make up
        // most of what is drawn.
        s.dc.LineTo(p.x() + 4, p.y() + 3);
    }
}
BENCHMARK(Highlighter_DC)->Name("Highlighter12px/DC");

void Highlighter_QPainter(benchmark::State& state) {
    Reference r;
    r.Pen(12, QColor(255, 255, 0));
    // Qt's bitwise AND of source and destination, the counterpart of R2_MASKPEN.
    r.painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    int i = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const QPoint p = Spot(i++);
        r.painter.drawLine(p, p + QPoint(4, 3));
    }
}
BENCHMARK(Highlighter_QPainter)->Name("Highlighter12px/QPainter");
VZX_RATIO("12-pixel masked pen segment: DC / QPainter", "Highlighter12px/DC",
          "Highlighter12px/QPainter", 1.5);

void RubberBand(benchmark::State& state) {
    Surface s;
    // Drawing the same figure twice in this mode restores the page. With the black pen a covered
    // white pixel turns black on one iteration and white on the next, so the page does not drift
    // however long the run is.
    s.dc.SetROP2(R2_NOTXORPEN);
    // Without the empty brush, Rectangle would also combine its whole interior with the page, and
    // the time would be that of a fill rather than of an outline.
    s.dc.SelectStockObject(NULL_BRUSH);
    CPen dotted(PS_DOT, 1, 0);
    s.dc.SelectObject(&dotted);
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        s.dc.Rectangle(50, 50, 1100, 850);
}
BENCHMARK(RubberBand);

void BackBufferBlit(benchmark::State& state) {
    // Two pages of equal size and format, so the blit copies the whole 1200 x 900 area without
    // scaling.
    Surface from, to;
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        to.dc.BitBlt(0, 0, kWidth, kHeight, &from.dc, 0, 0, SRCCOPY);
}
BENCHMARK(BackBufferBlit);

} // namespace
