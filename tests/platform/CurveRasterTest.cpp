// Ellipses in the copy mode are filled by our own scan converter and outlined from our own
// flattening, both standing in for the painter: the fill must cover exactly the pixels the
// aliased painter's fill of the same curve path covers, and the flattened figure must have
// exactly the points of the painter path's own polygons. Both are compared with the painter
// over many figures: every size up to 400 pixels, whole and fractional places, large logical
// coordinates brought back by the transform, scales, flips, rotations, both directions, both
// fill rules and clip boxes that cut the figure (which must be refused or be exact).
#include "platform/CurveRaster.h"
#include "platform/GdiPath.h"
#include "platform/Raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <random>
#include <string>

namespace {

struct Figure {
    QRectF box;           // logical units
    QTransform transform; // logical to device
    bool clockwise = false;
    bool winding = false;
    std::string name;
};

// A device transform of the kind the context builds (scale or rotation, then a translation
// that may be fractional) bringing the figure to about (8, 8).
QTransform PlaceAt(const QRectF& box, double sx, double sy, double angle, double fraction) {
    QTransform linear;
    linear.rotate(angle);
    linear.scale(sx, sy);
    const QRectF mapped = linear.mapRect(box);
    QTransform t = linear;
    t *= QTransform::fromTranslate(8 + fraction - std::floor(mapped.left()),
                                   8 + fraction - std::floor(mapped.top()));
    return t;
}

// The painter's aliased fill of the ellipse's path within clip, as the context paints it.
QImage PainterFill(const QPainterPath& area, const QSize& size, const QRect& clip) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(clip);
    p.fillPath(area, Qt::white);
    return image;
}

QImage SpanFill(const std::vector<CCurveRaster::Span>& spans, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (const CCurveRaster::Span& s : spans) {
        for (int x = s.left; x < s.right; ++x)
            image.setPixel(x, s.y, qRgb(255, 255, 255));
    }
    return image;
}

std::vector<Figure> RandomFigures(int count) {
    std::mt19937 random(20261215);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    auto integer = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        Figure f;
        const int kind = i % 6;
        // Sizes from 1 to 400, small ones more often.
        const int w = kind == 5 ? integer(1, 400) : integer(1, 60);
        const int h = kind == 5 ? integer(1, 400) : integer(1, 60);
        const double far = kind == 2 ? uniform(-1e8, 1e8) : uniform(-2000, 2000);
        const QPointF corner(std::floor(far), std::floor(uniform(-2000, 2000)));
        f.box = QRectF(corner, QSizeF(w, h));
        f.clockwise = integer(0, 1) == 1;
        f.winding = integer(0, 1) == 1;
        const double fraction = kind == 0 ? 0 : uniform(0, 1);
        switch (kind) {
        case 3: // scaled, maybe flipped
            f.transform = PlaceAt(f.box, uniform(0.2, 3) * (integer(0, 1) ? 1 : -1),
                                  uniform(0.2, 3) * (integer(0, 1) ? 1 : -1), 0, fraction);
            break;
        case 4: // rotated
            f.transform =
                PlaceAt(f.box, uniform(0.5, 2), uniform(0.5, 2), uniform(0, 360), fraction);
            break;
        default:
            f.transform = PlaceAt(f.box, 1, 1, 0, fraction);
            break;
        }
        f.name = "figure " + std::to_string(i);
        figures.push_back(f);
    }
    return figures;
}

} // namespace

// The fill over random figures, in a clip box with a pixel to spare (as the context's bounds
// give it, which must always be taken) and in clip boxes cutting the figure.
TEST(CCurveRaster, FillsExactlyWhatThePainterFills) {
    CCurveRaster raster;
    int sidesTaken = 0;
    for (const Figure& f : RandomFigures(3000)) {
        CGdiPath path;
        path.AddEllipse(f.box, f.clockwise);
        std::vector<QPointF> points;
        ASSERT_TRUE(path.MapClosedCurves(f.transform, &points)) << f.name;
        const QPainterPath area =
            path.ToPainterPath(f.transform, f.winding ? Qt::WindingFill : Qt::OddEvenFill);
        const QRectF control = area.controlPointRect();
        const QSize size(static_cast<int>(std::ceil(control.right())) + 8,
                         static_cast<int>(std::ceil(control.bottom())) + 8);
        const QRect spare(QPoint(static_cast<int>(std::floor(control.left())) - 1,
                                 static_cast<int>(std::floor(control.top())) - 1),
                          QPoint(static_cast<int>(std::ceil(control.right())) + 1,
                                 static_cast<int>(std::ceil(control.bottom())) + 1));
        ASSERT_TRUE(raster.FlattenFigure(points, true)) << f.name;
        ASSERT_TRUE(raster.Scan(spare, f.winding)) << f.name;
        EXPECT_EQ(SpanFill(raster.Spans(), size), PainterFill(area, size, spare)) << f.name;
        // The outline flattened in the same walk is the figure's own flattened outline.
        const QPolygonF outline = path.Flatten(f.transform).front().first;
        const std::vector<QPointF>& ours = raster.Outline();
        ASSERT_EQ(ours.size(), static_cast<size_t>(outline.size())) << f.name;
        for (size_t k = 0; k < ours.size(); ++k)
            ASSERT_TRUE(ours[k].x() == outline[k].x() && ours[k].y() == outline[k].y()) << f.name;
        // Clip boxes cutting rows off the top and bottom (exact, so always taken) and cutting
        // the sides (taken only where no edge reaches the cut).
        const int dx = static_cast<int>(control.width() / 3);
        const int dy = static_cast<int>(control.height() / 3);
        const QRect rows = spare.adjusted(0, dy, 0, -dy / 2);
        if (!rows.isEmpty()) {
            ASSERT_TRUE(raster.Scan(rows, f.winding)) << f.name;
            EXPECT_EQ(SpanFill(raster.Spans(), size), PainterFill(area, size, rows)) << f.name;
        }
        const QRect sides = spare.adjusted(dx, 0, -dx / 2, 0);
        if (raster.Scan(sides, f.winding)) {
            ++sidesTaken;
            EXPECT_EQ(SpanFill(raster.Spans(), size), PainterFill(area, size, sides)) << f.name;
        }
    }
    EXPECT_GT(sidesTaken, 0);
}

// The flattened figures of ellipses, arcs and curves with collapsed parts are the painter
// path's polygons, point for point.
TEST(CCurveRaster, FlattensAsThePainterPathFlattens) {
    int compared = 0;
    auto compare = [&](const CGdiPath& path, const QTransform& t, const std::string& name) {
        SCOPED_TRACE(name);
        const auto figures = path.Flatten(t);
        // The painter path of the figure as an open one (the outline closes it itself).
        QPainterPath open;
        const std::vector<QPointF>& p = path.GetPoints();
        open.moveTo(t.map(p[0]));
        for (size_t k = 1; k + 2 < p.size(); k += 3)
            open.cubicTo(t.map(p[k]), t.map(p[k + 1]), t.map(p[k + 2]));
        const QList<QPolygonF> polygons = open.toSubpathPolygons();
        ASSERT_EQ(figures.size(), static_cast<size_t>(polygons.size()));
        for (size_t i = 0; i < figures.size(); ++i) {
            const QPolygonF& ours = figures[i].first;
            const QPolygonF& theirs = polygons[static_cast<qsizetype>(i)];
            ASSERT_EQ(ours.size(), theirs.size());
            for (qsizetype k = 0; k < ours.size(); ++k) {
                // Exactly the same numbers (QPointF's own comparison is fuzzy).
                ASSERT_TRUE(ours[k].x() == theirs[k].x() && ours[k].y() == theirs[k].y())
                    << "point " << k;
            }
        }
        ++compared;
    };
    for (const Figure& f : RandomFigures(600)) {
        CGdiPath ellipse;
        ellipse.AddEllipse(f.box, f.clockwise);
        compare(ellipse, f.transform, f.name + " ellipse");
        CGdiPath arc;
        const QPointF c = f.box.center();
        arc.AddArc(f.box, c + QPointF(5, -3), c + QPointF(-2, -7), f.clockwise, false, {});
        compare(arc, f.transform, f.name + " arc");
    }
    // Curves collapsed to a point are left out; a figure of nothing else has no polygon.
    CGdiPath collapsed;
    collapsed.MoveTo({10, 10});
    collapsed.BezierTo({10, 10}, {10, 10}, {10, 10}, {});
    collapsed.BezierTo({30, 0}, {40, 30}, {50, 10}, {});
    collapsed.BezierTo({50, 10}, {50, 10}, {50, 10}, {});
    collapsed.BezierTo({60, 40}, {20, 50}, {10, 10}, {});
    compare(collapsed, QTransform(), "collapsed curves");
    CGdiPath point;
    point.MoveTo({10, 10});
    point.BezierTo({10, 10}, {10, 10}, {10, 10}, {});
    compare(point, QTransform::fromTranslate(0.25, 0.5), "a point");
    EXPECT_EQ(compared, 1202);
}

// Paths that are not one closed figure of curves are left to the painter.
TEST(CCurveRaster, TakesOnlyClosedFiguresOfCurves) {
    std::vector<QPointF> points;
    CGdiPath ellipse;
    ellipse.AddEllipse(QRectF(10, 10, 40, 30), false);
    EXPECT_TRUE(ellipse.MapClosedCurves(QTransform(), &points));
    EXPECT_EQ(points.size(), 13u);

    CGdiPath arc;
    arc.AddArc(QRectF(10, 10, 40, 30), {60, 20}, {0, 20}, false, false, {});
    EXPECT_FALSE(arc.MapClosedCurves(QTransform(), &points));
    CGdiPath pie;
    pie.MoveTo({30, 25});
    pie.AddArc(QRectF(10, 10, 40, 30), {60, 20}, {0, 20}, false, true, {30, 25});
    pie.CloseFigure();
    EXPECT_FALSE(pie.MapClosedCurves(QTransform(), &points));
    CGdiPath two;
    two.AddEllipse(QRectF(10, 10, 40, 30), false);
    two.AddEllipse(QRectF(60, 10, 40, 30), false);
    EXPECT_FALSE(two.MapClosedCurves(QTransform(), &points));
    CGdiPath flat;
    flat.AddEllipse(QRectF(10, 10, 0, 0), false);
    EXPECT_FALSE(flat.MapClosedCurves(QTransform(), &points));
    EXPECT_FALSE(ellipse.MapClosedCurves(QTransform(1e200, 0, 0, 1, 0, 0), &points));

    // An end only near the start is moved onto it, as a closed painter path moves it; one
    // farther off (a zero against a tiny number is not near) is refused.
    CCurveRaster raster;
    EXPECT_TRUE(raster.FlattenFigure({{10, 10}, {20, 15}, {0, 15}, {10, 10 + 1e-14}}, false));
    EXPECT_FALSE(raster.FlattenFigure({{10, 0}, {20, 5}, {0, 5}, {10, 1e-15}}, false));
    EXPECT_FALSE(raster.FlattenFigure({{10, 10}, {20, 15}, {0, 15}, {10, 10.001}}, false));
}

// One raster keeps the spans of the figures it scans and gives them again for the same figure
// moved by whole pixels. Each scan of a long sequence must equal a fresh raster's scan of the
// same figure in the same clip: figures repeated, moved by whole and by fractional pixels, in
// the other fill rule, more figures than are kept, clip boxes cutting rows or sides (after the
// same figure was kept whole) and a figure too big to keep.
TEST(CCurveRaster, KeptSpansEqualAFreshScan) {
    struct Step {
        QRectF box;
        double sx, sy, angle; // device scale and rotation
        QPointF at;           // device place of the box's top left corner
        bool winding;
        int cut; // 0: a clip with a pixel to spare; 1: rows cut; 2: sides cut; 3: touching sides
    };
    std::vector<Step> steps;
    const QRectF boxes[] = {{0, 0, 40, 30}, {0, 0, 41, 30}, {0, 0, 5, 4},
                            {0, 0, 13, 21}, {0, 0, 1, 1},   {0, 0, 160, 120}};
    const QPointF places[] = {{10, 10},    {11, 10},        {10, 13},   {250, 170},  {10.5, 10},
                              {10, 10.25}, {10.015625, 10}, {-30, -20}, {4096, 900}, {4096.5, 901}};
    for (int round = 0; round < 2; ++round) {
        for (const QRectF& box : boxes) {
            for (const QPointF& at : places) {
                for (int cut = 0; cut < 4; ++cut)
                    steps.push_back({box, 1, 1, 0, at, round == 1 && cut == 3, cut});
            }
            // Scaled and rotated figures, again moved by whole pixels.
            steps.push_back({box, 1.3, 0.7, 0, {20.25, 30}, false, 0});
            steps.push_back({box, 1.3, 0.7, 0, {27.25, 35}, false, 0});
            steps.push_back({box, 1, 1, 30, {20, 30}, true, 0});
            steps.push_back({box, 1, 1, 30, {21, 29}, true, 0});
        }
    }
    // A figure too big to keep, then the same moved.
    steps.push_back({{0, 0, 3000, 2000}, 1, 1, 0, {5, 5}, false, 0});
    steps.push_back({{0, 0, 3000, 2000}, 1, 1, 0, {6, 5}, false, 0});

    CCurveRaster kept;
    int taken = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        QTransform t;
        t.translate(s.at.x(), s.at.y());
        t.rotate(s.angle);
        t.scale(s.sx, s.sy);
        CGdiPath path;
        path.AddEllipse(s.box, false);
        std::vector<QPointF> points;
        ASSERT_TRUE(path.MapClosedCurves(t, &points));
        const QRect control = path.ToPainterPath(t, Qt::OddEvenFill)
                                  .controlPointRect()
                                  .toAlignedRect()
                                  .adjusted(-1, -1, 1, 1);
        QRect clip = control;
        if (s.cut == 1)
            clip.adjust(0, control.height() / 3, 0, -control.height() / 4);
        else if (s.cut == 2)
            clip.adjust(control.width() / 3, 0, 0, 0);
        else if (s.cut == 3)
            clip.adjust(1, 0, -1, 0);
        CCurveRaster fresh;
        ASSERT_TRUE(kept.FlattenFigure(points, false));
        ASSERT_TRUE(fresh.FlattenFigure(points, false));
        const bool ours = kept.Scan(clip, s.winding);
        ASSERT_EQ(ours, fresh.Scan(clip, s.winding));
        if (!ours)
            continue;
        ++taken;
        const std::vector<CCurveRaster::Span>& a = kept.Spans();
        const std::vector<CCurveRaster::Span>& b = fresh.Spans();
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k) {
            ASSERT_TRUE(a[k].y == b[k].y && a[k].left == b[k].left && a[k].right == b[k].right)
                << "span " << k;
        }
    }
    EXPECT_GT(taken, static_cast<int>(steps.size()) / 2);

    // A box of straight curves whose left side lies left of the clip is scanned (twice, as a
    // figure that comes back) with that side moved onto the clip; moved right by whole pixels
    // into an uncut clip, it must be scanned afresh.
    auto box = [](double x) {
        const QPointF a(x, 10.3), b(x + 20, 10.3), c(x + 20, 20.3), d(x, 20.3);
        auto third = [](QPointF p, QPointF q, double t) { return p + (q - p) * t; };
        return std::vector<QPointF>{a, third(a, b, 1. / 3), third(a, b, 2. / 3),
                                    b, third(b, c, 1. / 3), third(b, c, 2. / 3),
                                    c, third(c, d, 1. / 3), third(c, d, 2. / 3),
                                    d, third(d, a, 1. / 3), third(d, a, 2. / 3),
                                    a};
    };
    for (const auto& [x, clip] :
         {std::pair{10.3, QRect(11, 5, 40, 30)}, std::pair{10.3, QRect(11, 5, 40, 30)},
          std::pair{15.3, QRect(5, 5, 60, 30)}}) {
        CCurveRaster fresh;
        ASSERT_TRUE(kept.FlattenFigure(box(x), false));
        ASSERT_TRUE(fresh.FlattenFigure(box(x), false));
        ASSERT_TRUE(kept.Scan(clip, false));
        ASSERT_TRUE(fresh.Scan(clip, false));
        ASSERT_EQ(kept.Spans().size(), fresh.Spans().size());
        for (size_t k = 0; k < kept.Spans().size(); ++k)
            ASSERT_EQ(kept.Spans()[k].left, fresh.Spans()[k].left) << "span " << k;
    }
}

// The outline pixels kept with a figure are given again only for the same outline moved by
// whole pixels; another outline of as many points, or a surface of another stride, is walked.
TEST(CCurveRaster, KeptOutlineIsTheOutlineGiven) {
    CGdiPath path;
    path.AddEllipse(QRectF(0, 0, 40, 30), false);
    std::vector<QPointF> points;
    ASSERT_TRUE(path.MapClosedCurves(QTransform::fromTranslate(10, 10), &points));
    const QPolygon first({{10, 10}, {30, 12}, {25, 30}, {12, 22}});
    const QPolygon other({{10, 10}, {31, 12}, {25, 30}, {12, 22}});
    struct Draw {
        QPolygon outline;
        int width; // of the image
    };
    const Draw draws[] = {{first, 64},                    // kept
                          {first.translated(3, 2), 64},   // given again
                          {other.translated(3, 2), 64},   // another outline
                          {first.translated(1, 1), 80},   // another stride
                          {first.translated(-2, 5), 64}}; // given again
    CCurveRaster raster;
    ASSERT_TRUE(raster.FlattenFigure(points, true));
    ASSERT_TRUE(raster.Scan(QRect(0, 0, 64, 64), false)); // remembers the figure
    for (const Draw& d : draws) {
        SCOPED_TRACE(std::to_string(d.outline[0].x()) + "," + std::to_string(d.outline[0].y()));
        ASSERT_TRUE(raster.FlattenFigure(points, true));
        ASSERT_TRUE(raster.Scan(QRect(0, 0, 64, 64), false)); // keeps its spans, then finds them
        QImage ours(d.width, 64, QImage::Format_RGB32), walked(d.width, 64, QImage::Format_RGB32);
        ours.fill(Qt::black);
        walked.fill(Qt::black);
        raster.StoreOutline(d.outline, ours.bits(), ours.bytesPerLine(), 0xFFFFFFFFu);
        gdiraster::StepThinFigure(walked.bits(), walked.bytesPerLine(), d.outline.data(),
                                  d.outline.size(), true, [](QRgb* p) { *p = 0xFFFFFFFFu; });
        EXPECT_EQ(ours, walked);
    }
}
