// Recognition of a corpus of synthetic freehand strokes: clean figures drawn with seeded
// jitter, and scribbles and open curves that must never come back as a closed figure.
#include "objects/ink/ShapeClassifier.h"
#include "objects/ink/ShapeRecognizer.h"
#include "objects/ink/Sketch.h"
#include "objects/items/PointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Coordinates stay in double through rotation and arc building. They become whole pixels once, in
// Sample, after the jitter has been added.
struct Pt {
    double x;
    double y;
};

// Jitter from the raw engine output, which the standard fixes for a seed (unlike the
// distributions), so the corpus is the same on every machine.
class Noise {
public:
    explicit Noise(unsigned seed) : m_engine(seed) {}
    // Maps the engine's full range, 0 to 4294967295, onto lo to hi with both ends possible: for
    // (-2, 2) an engine value of 0 gives -2 and the largest value gives 2. Each call advances the
    // engine, so an added or removed call changes the draws that follow it.
    double Uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(m_engine()) / 4294967295.0;
    }

private:
    std::mt19937 m_engine;
};

// Samples a polyline every `step` pixels, adding up to `jitter` pixels of noise per point, as
// a mouse reports a hand-drawn stroke.
CPointList Sample(const std::vector<Pt>& path, Noise& noise, double jitter = 2.0,
                  double step = 4.0) {
    CPointList out;
    auto add = [&](double x, double y) {
        out.Add(static_cast<int>(std::lround(x + noise.Uniform(-jitter, jitter))),
                static_cast<int>(std::lround(y + noise.Uniform(-jitter, jitter))));
    };
    // The start is added on its own because the loop below adds just the points after each
    // segment's start, so a corner shared by two segments is sampled once. The path needs at least
    // one point, since path[0] is read unchecked.
    add(path[0].x, path[0].y);
    for (size_t i = 1; i < path.size(); ++i) {
        const double dx = path[i].x - path[i - 1].x;
        const double dy = path[i].y - path[i - 1].y;
        // Rounding down makes the spacing `step` or a little more: 10 pixels at a step of 4 give 2
        // steps of 5 pixels. The minimum of 1 keeps the end point of a segment shorter than
        // `step`, which would otherwise add nothing.
        const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / step));
        for (int s = 1; s <= steps; ++s)
            add(path[i - 1].x + dx * s / steps, path[i - 1].y + dy * s / steps);
    }
    return out;
}

// Repeats the first corner at the end so that Sample also draws the closing side: four corners
// become a path of five points. The list must not be empty.
std::vector<Pt> Closed(std::vector<Pt> corners) {
    corners.push_back(corners.front());
    return corners;
}

// A hand seldom closes a figure exactly: it stops a few points short or runs a few points on.
CPointList Unevenly(CPointList stroke, Noise& noise) {
    // Rounds to a whole number from -3 to 3. Negative drops that many points from the end,
    // positive runs on past the start, and 0 leaves the stroke as it is.
    const int change = static_cast<int>(std::lround(noise.Uniform(-3, 3)));
    for (int k = 0; k < -change; ++k)
        stroke.RemoveAt(nullptr, stroke.GetCount() - 1);
    // Starts at entry 1 because a closed stroke already ends beside entry 0, so the overrun goes
    // on with the second point.
    for (int k = 1; k <= change; ++k)
        stroke.Add(stroke.GetEntry(k));
    return stroke;
}

// Returns 73 points, both ends included, so a full turn finishes where it began. When `from` is
// larger than `to` the arc is walked backwards. The tilt turns the finished ellipse about its
// centre c, after the radii have been applied.
std::vector<Pt> Arc(Pt c, double rx, double ry, double from, double to, double tilt = 0) {
    std::vector<Pt> path;
    const int n = 72;
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        const double u = rx * std::cos(a);
        const double v = ry * std::sin(a);
        path.push_back({c.x + u * std::cos(tilt) - v * std::sin(tilt),
                        c.y + u * std::sin(tilt) + v * std::cos(tilt)});
    }
    return path;
}

std::vector<Pt> Rotated(std::vector<Pt> path, Pt c, double angle) {
    for (auto& p : path) {
        // Both old offsets are read before p is overwritten, because each new coordinate depends
        // on the two of them.
        const double x = p.x - c.x;
        const double y = p.y - c.y;
        p = {c.x + x * std::cos(angle) - y * std::sin(angle),
             c.y + x * std::sin(angle) + y * std::cos(angle)};
    }
    return path;
}

struct Sample_ {
    std::string expected; // a shape name, or "Open" for strokes that must stay open
    CPointList stroke;
};

// Each of the 12 rounds adds ten strokes in a fixed order: six named shapes, then four open ones.
// That makes 120 strokes, 12 per shape and 48 open, and a reported sample index i belongs to round
// i / 10 and figure i % 10.
std::vector<Sample_> BuildCorpus() {
    // One generator feeds the whole corpus. A longer side is sampled at more points and so uses
    // more draws, which means that changing one range alters the strokes built after it as well.
    Noise noise(20261214);
    std::vector<Sample_> corpus;
    const Pt c{400, 300};
    for (int i = 0; i < 12; ++i) {
        const double len = noise.Uniform(120, 320);
        const double a = noise.Uniform(0, 2 * kPi);
        corpus.push_back(
            {"Line",
             Sample({{c.x, c.y}, {c.x + len * std::cos(a), c.y + len * std::sin(a)}}, noise, 2.0)});

        const double r = noise.Uniform(80, 160);
        const double a0 = noise.Uniform(0, 2 * kPi);
        // The corners sit about 2.1 radians apart and each angle shifts by at most 0.2, so two
        // neighbours stay at least about 1.7 radians apart and the triangle cannot collapse into a
        // sliver.
        std::vector<Pt> tri;
        for (double off : {0.0, 2.1, 4.2})
            tri.push_back({c.x + r * std::cos(a0 + off + noise.Uniform(-0.2, 0.2)),
                           c.y + r * std::sin(a0 + off + noise.Uniform(-0.2, 0.2))});
        corpus.push_back({"Triangle", Unevenly(Sample(Closed(tri), noise), noise)});

        const double w = noise.Uniform(100, 260);
        const double h = noise.Uniform(90, 200);
        const std::vector<Pt> rect = Closed({{c.x - w / 2, c.y - h / 2},
                                             {c.x + w / 2, c.y - h / 2},
                                             {c.x + w / 2, c.y + h / 2},
                                             {c.x - w / 2, c.y + h / 2}});
        corpus.push_back(
            {"Rectangle",
             Unevenly(Sample(Rotated(rect, c, noise.Uniform(-0.3, 0.3)), noise), noise)});

        const double dw = noise.Uniform(160, 260);
        // The width is 1.5 to 1.9 times the height, so the diamond is clearly longer than high; a
        // width of 200 with a ratio of 1.6 gives a height of 125.
        const double dh = dw / noise.Uniform(1.5, 1.9);
        const std::vector<Pt> diamond = Closed(
            {{c.x - dw / 2, c.y}, {c.x, c.y + dh / 2}, {c.x + dw / 2, c.y}, {c.x, c.y - dh / 2}});
        corpus.push_back({"Diamond", Unevenly(Sample(diamond, noise), noise)});

        const double cr = noise.Uniform(50, 130);
        // This angle is reused in the round: the circle, the ellipse and the open arc start at it,
        // and the wave takes it as its phase.
        const double start = noise.Uniform(0, 2 * kPi);
        corpus.push_back(
            {"Circle", Unevenly(Sample(Arc(c, cr, cr, start, start + 2 * kPi), noise), noise)});

        const double ex = noise.Uniform(90, 170);
        const double ey = ex / noise.Uniform(1.6, 2.4);
        corpus.push_back({"Ellipse", Unevenly(Sample(Arc(c, ex, ey, start, start + 2 * kPi,
                                                         noise.Uniform(-0.4, 0.4)),
                                                     noise),
                                              noise)});

        // A scribble: back and forth across an area, the way one shades or crosses out.
        std::vector<Pt> scribble;
        for (int k = 0; k < 14; ++k)
            scribble.push_back({c.x + noise.Uniform(-120, 120), c.y + noise.Uniform(-90, 90)});
        corpus.push_back({"Open", Sample(scribble, noise)});

        // Open curves: a wide arc, an S and a wave.
        const double span = noise.Uniform(kPi, 1.4 * kPi);
        corpus.push_back(
            {"Open", Sample(Arc(c, cr, cr * noise.Uniform(0.8, 1.2), start, start + span), noise)});
        std::vector<Pt> s = Arc({c.x, c.y - cr / 2}, cr / 2, cr / 2, kPi / 2, 2 * kPi);
        for (const Pt& p : Arc({c.x, c.y + cr / 2}, cr / 2, cr / 2, kPi * 1.5, 0))
            s.push_back(p);
        corpus.push_back({"Open", Sample(s, noise)});
        std::vector<Pt> wave;
        // 61 points cover 300 pixels, and the phase advances by 15 radians in all, a little more
        // than two full waves.
        for (int k = 0; k <= 60; ++k)
            wave.push_back({c.x - 150 + 5.0 * k, c.y + 40 * std::sin(k * 0.25 + start)});
        corpus.push_back({"Open", Sample(wave, noise)});
    }
    return corpus;
}

// The recognizer's verdict as a name: the classifier that won, "Angle" for an open angle
// found on the retry, "None" when nothing was recognised.
std::string Verdict(const CPointList& stroke) {
    CSketchStroke sketchStroke;
    for (int i = 0; i < stroke.GetCount(); ++i)
        sketchStroke.AddPoint(stroke.GetEntry(i).x, stroke.GetEntry(i).y);
    CSketch sketch;
    sketch.AddStroke(sketchStroke);
    CShapeClassifierSet set(0.0);
    // Entry 0 is taken as the winner and read unchecked, so the result needs at least one entry.
    // The name "Unknown" stands for no match.
    const std::string name = set.Classify(sketch)->GetAt(0)->GetName();
    CPointList shape;
    const BOOL recognised = CShapeRecognizer().Recognize(stroke, shape);
    // A named shape obliges the recognizer to succeed on the same points. EXPECT_TRUE records a
    // mismatch without stopping, so the name is still returned and counted.
    if (name != "Unknown") {
        EXPECT_TRUE(recognised) << name;
        return name;
    }
    return recognised ? "Angle" : "None";
}

// Any name not listed here counts as open, including "Line", "Angle" and "None". A new closed
// shape has to be added, or an open stroke mistaken for it would pass.
bool IsClosedFigure(const std::string& verdict) {
    return verdict == "Triangle" || verdict == "Rectangle" || verdict == "Diamond" ||
           verdict == "Circle" || verdict == "Ellipse";
}

} // namespace

TEST(ShapeRecognitionCorpus, ClassifiesSyntheticStrokes) {
    const std::vector<Sample_> corpus = BuildCorpus();
    std::map<std::string, std::pair<int, int>> perClass; // expected -> (right, total)
    int right = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
        const Sample_& s = corpus[i];
        const std::string verdict = Verdict(s.stroke);
        // An open stroke is right with any verdict that is not a closed figure, even "None",
        // whereas a named shape needs its exact name.
        const bool ok = s.expected == "Open" ? !IsClosedFigure(verdict) : verdict == s.expected;
        // An open stroke that comes back closed fails the test at once. A misread shape is just
        // printed, because shapes are judged by their share at the end.
        if (s.expected == "Open")
            EXPECT_FALSE(IsClosedFigure(verdict)) << "sample " << i << " came back " << verdict;
        else if (!ok)
            std::cout << "  sample " << i << ": expected " << s.expected << ", got " << verdict
                      << "\n";
        right += ok ? 1 : 0;
        perClass[s.expected].first += ok ? 1 : 0;
        perClass[s.expected].second += 1;
    }
    const double accuracy = static_cast<double>(right) / static_cast<double>(corpus.size());
    std::cout << "Recognition accuracy: " << right << " of " << corpus.size() << " ("
              << std::lround(accuracy * 100) << " %)\n";
    for (const auto& [name, counts] : perClass)
        std::cout << "  " << name << ": " << counts.first << " of " << counts.second << "\n";
    ::testing::Test::RecordProperty("accuracy_percent",
                                    static_cast<int>(std::lround(accuracy * 100)));
    // Requires three quarters in whole numbers: 9 of 12 passes with 36 against 36, and 8 of 12
    // fails with 32 against 36.
    for (const auto& [name, counts] : perClass)
        EXPECT_GE(counts.first * 4, counts.second * 3) << name << " recognised too rarely";
}
