// Ink strokes and their list: the stored form, hostile stored data, bounding boxes and the
// eraser.
#include "FailedLoad.h"
#include "TestSupport.h"

#include "objects/ink/InkStrokeList.h"
#include "platform/DC.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace vzxtest;

namespace {

// Checks ink strokes and their list: creation, bounds, storing and loading, and erasing. The
// helpers turn short point lists into strokes, read strokes back as plain points or text, and
// build stored data from integers, so a test states its input and expected result as numbers.
// Loading is tested with good and damaged bytes, where a failed load must leave the list
// untouched. Erasing is tested first on cases with known results and then on random pages, where
// the list's eraser is compared with a plain scan and the one-call eraser with repeated single
// erasures.
struct XY {
    int x;
    int y;
    bool operator==(const XY&) const = default;
};
using Line = std::vector<XY>;

// The type must be one the factory knows, since it returns null for others and the points are
// added without a check. Ownership passes to the caller, who usually hands the stroke on to a
// list.
std::unique_ptr<CInkStroke> MakeStroke(const Line& points, int type = INK_STROKE_PEN, int width = 3,
                                       COLORREF color = RGB(255, 0, 0)) {
    auto stroke = CreateInkStroke(type, width, color);
    for (const XY& p : points)
        stroke->AddPoint(CPointEntry(p.x, p.y));
    return stroke;
}

// The points are copied out, so the result stays valid when the stroke is later cut or removed.
Line PointsOf(const CInkStroke& stroke) {
    Line out;
    for (int i = 0; i < stroke.GetPoints().GetCount(); ++i)
        out.push_back({stroke.GetPoints().GetEntry(i).x, stroke.GetPoints().GetEntry(i).y});
    return out;
}

std::vector<Line> LinesOf(const CInkStrokeList& list) {
    std::vector<Line> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(PointsOf(*list.GetAt(i)));
    return out;
}

// A stroke without points shows as "[]" and an empty list as an empty text, so the two cannot be
// confused. Two strokes read like "[(0,0)(490,0)][(509,0)(1000,0)]".
std::string Describe(const std::vector<Line>& lines) {
    std::string s;
    for (const Line& l : lines) {
        s += "[";
        for (const XY& p : l)
            s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        s += "]";
    }
    return s;
}

// Negative values are converted to unsigned first, which keeps their two's complement bits, so -1
// goes in with all 32 bits set.
Bytes Ints(std::initializer_list<long> values) {
    Bytes out;
    for (long v : values) {
        const Bytes b = Le32(static_cast<unsigned long>(v));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

} // namespace

TEST(InkStroke, FactoryMakesPenAndHighlighterOnly) {
    EXPECT_EQ(CreateInkStroke(1, 2, 3)->GetType(), INK_STROKE_PEN);
    EXPECT_NE(dynamic_cast<CPenStroke*>(CreateInkStroke(1, 2, 3).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHighlighterStroke*>(CreateInkStroke(4, 2, 3).get()), nullptr);
    // 16 is the value the damaged-data test below calls the eraser code; it must not produce a
    // stroke, and neither must the gaps between 1 and 4.
    for (int type : {0, 2, 3, 5, 16, -1})
        EXPECT_EQ(CreateInkStroke(type, 2, 3), nullptr) << type;
    const auto s = CreateInkStroke(4, 7, 0x00FF00);
    EXPECT_EQ(s->GetWidth(), 7);
    EXPECT_EQ(s->GetColor(), 0x00FF00u);
    EXPECT_EQ(s->GetPoints().GetCount(), 0);
    // A difference in one coordinate is enough to make a point new; only a point equal in both is
    // refused.
    EXPECT_TRUE(s->IsNewPoint({1, 2}, {1, 3}));
    EXPECT_FALSE(s->IsNewPoint({1, 2}, {1, 2}));
}

TEST(InkStroke, BoundingRectComesFromThePointsThemselves) {
    // Right and bottom are the largest coordinates themselves, not one past them, and the pen
    // width of 3 is not added. A single point therefore gives a rectangle of zero width and height
    // at that point.
    EXPECT_EQ(MakeStroke({{30, 40}, {10, 90}, {20, 5}})->GetBoundingRect(), CRect(10, 5, 30, 90));
    EXPECT_EQ(MakeStroke({{7, 8}})->GetBoundingRect(), CRect(7, 8, 7, 8));
    EXPECT_EQ(MakeStroke({})->GetBoundingRect(), CRect());
}

TEST(InkStrokeList, StoredFormGolden) {
    CInkStrokeList list;
    list.Add(MakeStroke({{0, 0}, {1440, 720}}, INK_STROKE_PEN, 3, RGB(255, 0, 0)));
    const Bytes got = StoreBytes([&](CArchive& ar) { list.Store(ar); });
    // In order: one stroke, type 1, width 3, colour 255 (red is the low byte), two points, then x
    // and y of each point.
    EXPECT_EQ(Hex(got), Hex(Ints({1, 1, 3, 255, 2, 0, 0, 1440, 720})));
}

TEST(InkStrokeList, RoundTripKeepsTypesWidthsColoursAndPoints) {
    CInkStrokeList list;
    // The three strokes cover a negative coordinate, both types, and a highlighter of zero width
    // and colour with a single point.
    list.Add(MakeStroke({{5, 6}, {-7, 8}, {9, 10}}, INK_STROKE_PEN, 2, RGB(1, 2, 3)));
    list.Add(MakeStroke({{100, 200}, {300, 400}}, INK_STROKE_HIGHLIGHTER, 20, RGB(255, 255, 0)));
    list.Add(MakeStroke({{1, 1}}, INK_STROKE_HIGHLIGHTER, 0, 0));
    const Bytes stored = StoreBytes([&](CArchive& ar) { list.Store(ar); });

    CInkStrokeList loaded;
    // This stroke must be gone after loading: a load replaces the contents, so the count below is
    // 3 and not 4.
    loaded.Add(MakeStroke({{42, 42}, {43, 43}}));
    LoadBytes(stored, [&](CArchive& ar) { loaded.Load(ar); });
    ASSERT_EQ(loaded.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.GetAt(i)->GetType(), list.GetAt(i)->GetType());
        EXPECT_EQ(loaded.GetAt(i)->GetWidth(), list.GetAt(i)->GetWidth());
        EXPECT_EQ(loaded.GetAt(i)->GetColor(), list.GetAt(i)->GetColor());
        EXPECT_EQ(PointsOf(*loaded.GetAt(i)), PointsOf(*list.GetAt(i)));
    }
    // Storing the loaded list again must reproduce the same bytes, which also covers the stroke
    // and point counts.
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { loaded.Store(ar); })), Hex(stored));
}

TEST(InkStrokeList, DamagedStoredFormFailsAndLeavesTheListAsItWas) {
    struct Case {
        const char* name;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    // In the first case a complete, valid stroke comes before the bad type, so a load that added
    // strokes to the list as it read them would be caught. The two oversized counts have to end at
    // the end of the data, and 0x01000000 sets a bit above the three colour bytes.
    const Bytes good = Ints({1, 3, 255, 2, 0, 0, 1440, 720});
    const std::vector<Case> cases = {
        {"unknown type", Cat({Ints({2}), good, Ints({16}), Ints({1, 0, 0})}),
         CArchiveException::badClass},
        {"eraser code as type", Cat({Ints({1, 16}), Ints({1, 0, 0})}), CArchiveException::badClass},
        {"negative width", Ints({1, 1, -1, 0, 0}), CArchiveException::badClass},
        {"width beyond any pen", Ints({1, 1, kMaxInkWidth + 1, 0, 0}), CArchiveException::badClass},
        {"colour not RGB", Ints({1, 4, 3, 0x01000000, 0}), CArchiveException::badClass},
        {"coordinate beyond the page bound", Ints({1, 1, 3, 0, 2, 0, 0, kMaxInkCoordinate + 1, 5}),
         CArchiveException::badClass},
        {"negative coordinate beyond the bound", Ints({1, 4, 3, 0, 1, 5, -kMaxInkCoordinate - 1}),
         CArchiveException::badClass},
        {"point count beyond the data", Ints({1, 1, 3, 0, 1000000, 1, 2}),
         CArchiveException::endOfFile},
        {"stroke count beyond the data", Ints({0x7FFFFFFF, 1, 3, 0, 0}),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInkStrokeList list;
        list.Add(MakeStroke({{1, 1}, {2, 2}}));
        try {
            LoadBytes(c.bytes, [&](CArchive& ar) { list.Load(ar); });
            // Reached only when the load accepted the damaged data, because an exception leaves
            // the block before this line.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(Describe(LinesOf(list)), "[(1,1)(2,2)]");
    }

    // Every truncation and corrupted copy of a valid list leaves a list with a stroke of its
    // own unchanged.
    CInkStrokeList source;
    source.Add(MakeStroke({{1, 2}, {3, 4}}));
    source.Add(MakeStroke({{5, 6}}, INK_STROKE_HIGHLIGHTER));
    const Bytes full = StoreBytes([&](CArchive& ar) { source.Store(ar); });
    // Three functions, to make a list, load into it and store it. The stroke made here differs
    // from both source strokes in points, width and colour, so anything leaking in from a failed
    // load changes the stored bytes.
    StoredForm<CInkStrokeList> form{
        [] {
            auto list = std::make_unique<CInkStrokeList>();
            list->Add(MakeStroke({{9, 9}}, INK_STROKE_PEN, 5, 0x123456));
            return list;
        },
        [](CInkStrokeList& l, CArchive& ar) { l.Load(ar); },
        [](CInkStrokeList& l, CArchive& ar) { l.Store(ar); }};
    ExpectFailedLoadsChangeNothing(form, full);

    // A negative count is an empty list, as the point list reads it.
    CInkStrokeList list;
    // No exception is expected here, unlike the damaged counts above.
    LoadBytes(Ints({-5}), [&](CArchive& ar) { list.Load(ar); });
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(InkStrokeList, InsertAndRemoveCheckTheirIndexes) {
    CInkStrokeList list;
    list.Add(MakeStroke({{1, 1}}));
    list.InsertAt(MakeStroke({{0, 0}}), 0);
    // Inserting at the count itself is allowed and appends: the list holds two strokes at this
    // point.
    list.InsertAt(MakeStroke({{2, 2}}), 2);
    EXPECT_EQ(LinesOf(list), (std::vector<Line>{{{0, 0}}, {{1, 1}}, {{2, 2}}}));
    // With three strokes the valid insert positions are 0 to 3, so 4 and -1 throw. Removal needs
    // an existing stroke, so 3 is already too far there.
    EXPECT_THROW(list.InsertAt(MakeStroke({{9, 9}}), 4), CArchiveException);
    EXPECT_THROW(list.InsertAt(MakeStroke({{9, 9}}), -1), CArchiveException);
    EXPECT_THROW(list.RemoveAt(3), CArchiveException);
    list.RemoveAt(1);
    // Besides the removal, this shows that the refused calls left nothing behind.
    EXPECT_EQ(LinesOf(list), (std::vector<Line>{{{0, 0}}, {{2, 2}}}));
}

TEST(InkStrokeList, EraserCases) {
    struct Case {
        const char* name;
        std::vector<Line> before;
        int x, y, w, h;
        BOOL changed;
        std::vector<Line> after;
    };
    const Line a{{0, 300}, {10, 300}}; // stays put, away from every eraser below
    // An eraser of width w covers x - w / 2 up to, but not including, x - w / 2 + w: 20 at x = 500
    // covers 490 to 509. A stroke whose bounds lie inside goes whole. Otherwise the cut ends the
    // first piece on the first covered position and starts the second on the last, hence 490 and
    // 509 in the long stroke. The end point of a segment does not count as one of its positions,
    // so a segment from 100 to 105 wholly under the eraser has its last covered position at 104.
    const std::vector<Case> cases = {
        // An eraser of odd width 7 at x = 100 spans 97 ... 103.
        {"odd width, left edge inside", {{{97, 50}}}, 100, 50, 7, 7, TRUE, {}},
        {"odd width, right edge inside", {{{103, 50}}}, 100, 50, 7, 7, TRUE, {}},
        {"odd width, beyond the right", {{{104, 50}}}, 100, 50, 7, 7, FALSE, {{{104, 50}}}},
        {"odd width, beyond the left", {{{96, 50}}}, 100, 50, 7, 7, FALSE, {{{96, 50}}}},
        {"one point is never cut", {{{104, 50}}}, 104, 53, 7, 7, TRUE, {}},
        // Bottom-right corner on the eraser's right edge: not removed whole, but cut; what
        // is left is the edge stub.
        {"edge excluded, cut instead",
         {{{0, 0}, {20, 0}}},
         10,
         0,
         20,
         20,
         TRUE,
         {{{19, 0}, {20, 0}}}},
        {"edge stub is not cut again",
         {{{19, 0}, {20, 0}}},
         10,
         0,
         20,
         20,
         FALSE,
         {{{19, 0}, {20, 0}}}},
        // The first segment meets the eraser at one position only: the second is cut.
        {"single position skipped",
         {{{40, 50}, {50, 40}, {50, 60}}},
         50,
         50,
         10,
         10,
         TRUE,
         {{{40, 50}, {50, 40}, {50, 45}}, {{50, 54}, {50, 60}}}},
        {"middle of a long stroke",
         {a, {{0, 0}, {1000, 0}}, a},
         500,
         0,
         20,
         20,
         TRUE,
         {a, {{0, 0}, {490, 0}}, {{509, 0}, {1000, 0}}, a}},
        {"at the start",
         {{{0, 0}, {100, 0}, {100, 100}}},
         0,
         0,
         20,
         20,
         TRUE,
         {{{9, 0}, {100, 0}, {100, 100}}}},
        {"run reaches the last point",
         {{{0, 0}, {100, 0}}},
         100,
         0,
         20,
         20,
         TRUE,
         {{{0, 0}, {90, 0}}}},
        {"run reaches an inner point, which is dropped",
         {{{0, 0}, {100, 0}, {150, 0}}},
         102,
         0,
         20,
         20,
         TRUE,
         {{{0, 0}, {92, 0}}, {{99, 0}, {150, 0}}}},
        {"both ends of the last segment",
         {{{0, 0}, {100, 0}, {105, 0}}},
         110,
         0,
         20,
         20,
         TRUE,
         {{{0, 0}, {100, 0}, {100, 0}}, {{104, 0}, {105, 0}}}},
        {"vertical segment in the middle",
         {{{50, 0}, {50, 100}}},
         50,
         50,
         10,
         10,
         TRUE,
         {{{50, 0}, {50, 45}}, {{50, 54}, {50, 100}}}},
        // One change per call: the first of two strokes under the eraser goes first.
        {"one stroke per call",
         {{{5, 5}, {6, 6}}, {{7, 7}, {8, 8}}},
         6,
         6,
         10,
         10,
         TRUE,
         {{{7, 7}, {8, 8}}}},
        {"nothing under the eraser", {a}, 500, 0, 20, 20, FALSE, {a}},
        {"stroke without points is skipped", {{}, {{7, 7}, {8, 8}}}, 6, 6, 10, 10, TRUE, {{}}},
        {"negative eraser erases nothing",
         {{{0, 0}, {10, 0}}},
         5,
         0,
         -20,
         -20,
         FALSE,
         {{{0, 0}, {10, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInkStrokeList list;
        // Type, width and colour differ from the helper's defaults, so a piece that fails to
        // inherit them from the stroke it was cut from shows up below.
        for (const Line& l : c.before)
            list.Add(MakeStroke(l, INK_STROKE_HIGHLIGHTER, 5, RGB(0, 255, 255)));
        // One call per case, so the expected lists show the result of a single change even where
        // more ink remains under the eraser.
        EXPECT_EQ(list.EraseAt(c.x, c.y, c.w, c.h), c.changed);
        // Compared as text, so a failure prints the coordinates of both lists.
        EXPECT_EQ(Describe(LinesOf(list)), Describe(c.after));
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(list.GetAt(i)->GetType(), INK_STROKE_HIGHLIGHTER);
            EXPECT_EQ(list.GetAt(i)->GetWidth(), 5);
            EXPECT_EQ(list.GetAt(i)->GetColor(), RGB(0, 255, 255));
        }
    }
}

TEST(InkStrokeList, RepeatingTheEraserClearsEverythingUnderIt) {
    CInkStrokeList list;
    // A zigzag crossing the eraser several times, a diagonal, and a stroke wholly inside.
    list.Add(MakeStroke({{0, 0}, {400, 30}, {0, 60}, {400, 90}, {0, 120}, {400, 150}}));
    list.Add(MakeStroke({{-50, -50}, {450, 250}}));
    list.Add(MakeStroke({{190, 70}, {210, 80}, {195, 85}}));
    // Covers x from 170 to 230 and y from 25 to 125: 61 / 2 is 30 and 101 / 2 is 50.
    const CRect eraser = EraserRectangle(200, 75, 61, 101);
    int calls = 0;
    // The limit ends the loop should the eraser go on reporting changes, for example by cutting
    // the same stub again and again; the next check then fails.
    while (list.EraseAt(200, 75, 61, 101) && calls < 1000)
        ++calls;
    EXPECT_LT(calls, 1000);
    EXPECT_EQ(list.GetCount(), 6);
    for (int i = 0; i < list.GetCount(); ++i) {
        const CPointList& points = list.GetAt(i)->GetPoints();
        for (int k = 1; k < points.GetCount(); ++k) {
            // What is left touches the eraser at one position per segment at most.
            const CPointEntry p = points.GetEntry(k - 1);
            const CPointEntry q = points.GetEntry(k);
            int inside = 0;
            // The longer axis sets the number of steps and the end point is not visited. Two equal
            // points give zero steps, so the loop body, which divides by that number, does not
            // run.
            const int steps = std::max(std::abs(q.x - p.x), std::abs(q.y - p.y));
            for (int s = 0; s < steps; ++s) {
                const CPoint at(p.x + (q.x - p.x) * s / steps, p.y + (q.y - p.y) * s / steps);
                inside += eraser.PtInRect(at) ? 1 : 0;
            }
            EXPECT_LE(inside, 2) << i << ":" << k;
        }
    }
    // The far ends of the zigzag are untouched.
    EXPECT_EQ(PointsOf(*list.GetAt(0)).front(), (XY{0, 0}));
}

// The eraser as a plain scan over every stroke in order: what the list's indexed eraser must
// do on any page.
static BOOL EraseByScan(CInkStrokeList& list, int x, int y, int w, int h) {
    const CRect eraser = EraserRectangle(x, y, w, h);
    for (int index = 0; index < list.GetCount(); ++index) {
        CInkStroke* stroke = list.GetAt(index);
        // Without this, the empty bounds of a stroke without points would read as a point at (0,
        // 0), and an eraser over the origin would remove it.
        if (stroke->GetPoints().GetCount() == 0)
            continue;
        CRect box = stroke->GetBoundingRect();
        // Both are axis-aligned rectangles, so two opposite corners inside mean the whole box is
        // inside.
        if (eraser.PtInRect(box.TopLeft()) && eraser.PtInRect(box.BottomRight())) {
            list.RemoveAt(index);
            // The scan stops at the first change, as EraseAt does. The stroke just removed must
            // not be touched again, and the indexes after it have shifted.
            return TRUE;
        }
        // Growing the box by half the eraser turns the question whether the eraser reaches it into
        // whether the eraser's centre lies in it. The box (0, 0, 20, 0) with a 20 x 20 eraser
        // becomes (-10, -10, 30, 10), which holds the centre (10, 0). A negative size shrinks the
        // box instead: with -20, (0, 0, 10, 0) becomes (10, 10, 0, -10), which holds no point.
        box.InflateRect(w / 2, h / 2);
        if (box.PtInRect(CPoint(x, y)) && stroke->SplitAtEraser(x, y, w, h, &list, index))
            return TRUE;
    }
    return FALSE;
}

TEST(InkStrokeList, IndexedEraserMatchesAScanOfEveryStroke) {
    // Pages of short strokes packed densely, a few long ones across the page, points at
    // negative coordinates; erasers small, large and negative, and strokes added between
    // erasures, so the grid is rebuilt as the list changes.
    std::mt19937 random(1234);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int page = 0; page < 20; ++page) {
        SCOPED_TRACE(page);
        CInkStrokeList indexed, scanned;
        auto addStroke = [&] {
            Line line;
            // About one stroke in 21 takes steps of up to 6000 instead of 300, which makes it span
            // far more of the page than its neighbours.
            const bool wide = pick(0, 20) == 0;
            XY at{pick(-2000, 20000), pick(-2000, 15000)};
            for (int n = pick(1, 12); n > 0; --n) {
                line.push_back(at);
                const int step = wide ? 6000 : 300;
                at = {at.x + pick(-step, step), at.y + pick(-step, step)};
            }
            // Each list owns its strokes, so the same points are made into a stroke twice.
            indexed.Add(MakeStroke(line));
            scanned.Add(MakeStroke(line));
        };
        for (int n = pick(1, 400); n > 0; --n)
            addStroke();
        for (int step = 0; step < 200; ++step) {
            if (pick(0, 10) == 0)
                addStroke();
            const int x = pick(-2500, 20500), y = pick(-2500, 15500);
            // About one size in nine is drawn from -500 to 30000, enough to cover the whole page
            // or to be negative; the others stay within 600.
            const int w = pick(0, 8) == 0 ? pick(-500, 30000) : pick(0, 600);
            const int h = pick(0, 8) == 0 ? pick(-500, 30000) : pick(0, 600);
            // Stops at the first difference, because once the lists diverge the later steps say
            // nothing useful.
            ASSERT_EQ(indexed.EraseAt(x, y, w, h), EraseByScan(scanned, x, y, w, h))
                << x << "," << y << " " << w << "x" << h;
        }
        // The loop compares return values alone, so a cut in the wrong place that still reported a
        // change is caught here.
        EXPECT_EQ(Describe(LinesOf(indexed)), Describe(LinesOf(scanned)));
    }
}

// The eraser of a whole position at once leaves byte for byte what calling EraseAt until it
// returns FALSE leaves: pages of random walks, zig-zags across the eraser and long strokes
// mostly under it (long enough for the eraser's range tree), strokes with repeated points,
// single points and no points, pens and highlighters, at negative coordinates; erasers small,
// large, empty and negative.
TEST(InkStrokeList, EraseAllLeavesWhatRepeatedErasingLeaves) {
    std::mt19937 random(4020);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Stored bytes cover types, widths, colours, points and stroke order in one comparison.
    const auto stored = [](const CInkStrokeList& list) {
        return Hex(StoreBytes([&](CArchive& ar) { list.Store(ar); }));
    };
    // Counts the pages that end with more than six strokes. A page starts with six at most, so
    // such a page must have been cut.
    int cut = 0;
    for (int page = 0; page < 120; ++page) {
        SCOPED_TRACE(page);
        const int x = pick(-3000, 3000), y = pick(-3000, 3000);
        const int w = pick(0, 10) == 0 ? pick(-200, 0) : pick(0, 2500);
        const int h = pick(0, 10) == 0 ? pick(-200, 0) : pick(0, 2500);
        CInkStrokeList once, repeated;
        for (int n = pick(1, 6); n > 0; --n) {
            Line line;
            // Two of the five kinds are built around the eraser; the other three give random
            // walks.
            const int kind = pick(0, 4);
            if (kind == 0) {
                // Across the eraser and back, every segment crossing it.
                const int points = page % 40 == 0 ? 200 : pick(2, 60);
                for (int k = 0; k < points; ++k)
                    line.push_back({x + (k % 2 ? 1 : -1) * pick(0, 4000), y + pick(-1500, 1500)});
            } else if (kind == 1) {
                // Mostly under the eraser, leaving it now and then.
                const int reachX = std::abs(w) / 2 + 1, reachY = std::abs(h) / 2 + 1;
                for (int k = pick(33, 150); k > 0; --k) {
                    const int out = pick(0, 12) == 0 ? 3000 : 0;
                    line.push_back({x + pick(-reachX, reachX) + out, y + pick(-reachY, reachY)});
                }
            } else {
                XY at{x + pick(-4000, 4000), y + pick(-4000, 4000)};
                // The count may be 0, which gives a stroke without points, or 1, which gives a
                // single point.
                for (int k = pick(0, 40); k > 0; --k) {
                    line.push_back(at);
                    // One time in five the position stays, so the next point repeats this one and
                    // makes a segment of zero length.
                    if (pick(0, 4) > 0)
                        at = {at.x + pick(-900, 900), at.y + pick(-900, 900)};
                }
            }
            const int type = pick(0, 1) ? INK_STROKE_PEN : INK_STROKE_HIGHLIGHTER;
            once.Add(MakeStroke(line, type, pick(0, 20), RGB(pick(0, 255), 0, 99)));
            // Width and colour are read back from the stroke just added to the other list, since
            // calling pick again would draw different values and the lists would differ before any
            // erasing.
            repeated.Add(MakeStroke(line, type, once.GetAt(once.GetCount() - 1)->GetWidth(),
                                    once.GetAt(once.GetCount() - 1)->GetColor()));
        }
        BOOL changed = FALSE;
        // This loop defines the expected result: EraseAll must report a change exactly when at
        // least one of these calls did.
        while (repeated.EraseAt(x, y, w, h))
            changed = TRUE;
        ASSERT_EQ(once.EraseAll(x, y, w, h), changed) << x << "," << y << " " << w << "x" << h;
        ASSERT_EQ(stored(once), stored(repeated)) << x << "," << y << " " << w << "x" << h;
        cut += repeated.GetCount() > 6 ? 1 : 0;
    }
    // Guards the test itself: if the random pages were rarely cut, the comparisons above would
    // prove little.
    EXPECT_GT(cut, 40) << "many pages are cut into more strokes than they had";
}

TEST(InkStrokeList, EraserOnAHugeSegmentIsQuick) {
    // Coordinates at the ink bounds: the cut is found without walking the segment.
    CInkStrokeList list;
    list.Add(MakeStroke({{-kMaxInkCoordinate, 0}, {kMaxInkCoordinate, 1}}));
    EXPECT_TRUE(list.EraseAt(0, 0, 100, 100));
    ASSERT_EQ(list.GetCount(), 2);
    // An eraser of 100 at 0 covers -50 to 49, and the two pieces end on exactly those positions.
    // Only x is checked, as y changes by just 1 over the whole segment.
    EXPECT_EQ(PointsOf(*list.GetAt(0)).back().x, -50);
    EXPECT_EQ(PointsOf(*list.GetAt(1)).front().x, 49);
}

TEST(InkStrokeList, EraserOnASteepHugeSegment) {
    CInkStrokeList list;
    // Both axes have the full range here, so neither difference is small as in the previous test.
    // The line is the exact diagonal, and an eraser of 10 covers -5 to 4 on both axes, giving (-5,
    // -5) and (4, 4) as the cut.
    list.Add(MakeStroke(
        {{-kMaxInkCoordinate, -kMaxInkCoordinate}, {kMaxInkCoordinate, kMaxInkCoordinate}}));
    EXPECT_TRUE(list.EraseAt(0, 0, 10, 10));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(PointsOf(*list.GetAt(0)).back(), (XY{-5, -5}));
    EXPECT_EQ(PointsOf(*list.GetAt(1)).front(), (XY{4, 4}));
}

TEST(InkStrokeList, HugeEraserAcrossAHugeSegment) {
    // The peer's eraser as wide as the ink bounds over a segment as long: 2^29 positions lie
    // under it, and the cut keeps the segment's two ends.
    CInkStrokeList list;
    list.Add(MakeStroke({{-kMaxInkCoordinate, -3}, {kMaxInkCoordinate, 5}}));
    // The eraser covers y from -10 to 9, which includes the whole segment, so x alone decides the
    // cut. It begins a quarter of the way along, where y is -3 + 8 / 4 = -1, and ends at about
    // three quarters, where y is -3 + 6 = 3.
    EXPECT_TRUE(list.EraseAt(0, 0, kMaxInkCoordinate, 20));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(PointsOf(*list.GetAt(0)),
              (Line{{-kMaxInkCoordinate, -3}, {-kMaxInkCoordinate / 2, -1}}));
    EXPECT_EQ(PointsOf(*list.GetAt(1)),
              (Line{{kMaxInkCoordinate / 2 - 1, 3}, {kMaxInkCoordinate, 5}}));
}

// The expected run comes from walking the line one position at a time; the function under test has
// to give the same count, first and last position.
TEST(InkStroke, EraserRunMatchesTheLineWalkInsideTheRectangle) {
    // Every direction and slope around a centre, against rectangles covering different parts.
    const std::vector<CRect> rects = {CRect(-5, -5, 6, 6),   CRect(3, -20, 9, 20),
                                      CRect(-30, 2, 30, 4),  CRect(-40, -40, 40, 40),
                                      CRect(-2, -9, -1, 11), CRect(7, 7, 8, 8)};
    // The start is derived from the end with integer division, on the opposite side of the origin
    // or on its axis: an end of (23, 22) starts at (-11, -7). The lines therefore pass near the
    // origin at differing slopes, both flatter and steeper than the diagonal.
    for (int ex = -23; ex <= 23; ex += 2) {
        for (int ey = -23; ey <= 23; ey += 5) {
            for (const CRect& r : rects) {
                std::vector<CPoint> want;
                LineDDA(-ex / 2, -ey / 3, ex, ey, [&](int x, int y) {
                    if (r.PtInRect(CPoint(x, y)))
                        want.emplace_back(x, y);
                });
                const LineRun got = LineDDARunInRect(CPoint(-ex / 2, -ey / 3), CPoint(ex, ey), r);
                ASSERT_EQ(got.count, static_cast<long long>(want.size())) << ex << "," << ey;
                // An empty run has no first or last position to compare, and front() on an empty
                // vector is undefined.
                if (want.empty())
                    continue;
                // A straight walk enters and leaves a rectangle at most once, so the count and the
                // two ends describe the run completely.
                EXPECT_EQ(got.first, want.front()) << ex << "," << ey;
                EXPECT_EQ(got.last, want.back()) << ex << "," << ey;
            }
        }
    }
}

// The bounds are kept between calls and follow every change of the points.
TEST(InkStroke, BoundsFollowThePoints) {
    auto s = CreateInkStroke(INK_STROKE_PEN, 3, 0);
    EXPECT_EQ(s->GetBoundingRect(), CRect());
    s->AddPoint(CPointEntry(10, 20));
    EXPECT_EQ(s->GetBoundingRect(), CRect(10, 20, 10, 20));
    s->AddPoint(CPointEntry(-5, 40));
    EXPECT_EQ(s->GetBoundingRect(), CRect(-5, 20, 10, 40));
    // This change goes through the point list and not through AddPoint, so the kept bounds must
    // notice it as well. The new point at index 0 moves the top to -7 and the right edge to 100.
    s->GetPoints().InsertAt(0, 100, -7);
    EXPECT_EQ(s->GetBoundingRect(), CRect(-5, -7, 100, 40));
    s->GetPoints().RemoveAll();
    EXPECT_EQ(s->GetBoundingRect(), CRect());
    // The bounds have to start afresh from this point. Growing the empty rectangle instead would
    // keep (0, 0) in them.
    s->AddPoint(CPointEntry(3, 4));
    EXPECT_EQ(s->GetBoundingRect(), CRect(3, 4, 3, 4));

    // The archive is closed before the buffer is read so that everything it holds has reached the
    // file, and the bytes are copied because the file ends with the lambda.
    const std::vector<BYTE> stored = [] {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        auto other = CreateInkStroke(INK_STROKE_PEN, 3, 0);
        other->AddPoint(CPointEntry(1, 2));
        other->AddPoint(CPointEntry(7, 9));
        other->Store(ar);
        ar.Close();
        return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    }();
    // The file reads from the vector's own memory, so the vector must outlive both the file and
    // the archive.
    CMemFile file(stored.data(), stored.size());
    CArchive ar(&file, CArchive::load);
    s->Load(ar);
    // Loading is the last way the points can change. The bounds (3, 4, 3, 4) asked for just before
    // must give way to those of the loaded points.
    EXPECT_EQ(s->GetBoundingRect(), CRect(1, 2, 7, 9));
}
