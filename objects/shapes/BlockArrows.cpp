/*
 * Turns the two drag points of an arrow, and for some kinds a third adjust point, into closed
 * polygons and draws them. BlockArrowOutline packs the points into a Frame and hands it to one
 * builder per kind; the builders are pure functions, so an outline depends on nothing but the kind
 * and the points. The adjust point follows its own path: SetPointsFromInput appends a default one,
 * Normalize holds it in range, and Frame clamps it again when the outline is built. GroupOf
 * decides which kinds have that point and how it may move. Most builders come in pairs, horizontal
 * and vertical, with the axes exchanged, so a change to one usually belongs in its twin.
 */
#include "objects/shapes/BlockArrows.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The lower bound first: the upper one wins when they cross.
int Clamp(int v, int lo, int hi) {
    // Callers rely on crossed bounds being allowed, which std::clamp leaves undefined. With v =
    // 12, lo = 10 and hi = 5 the result is 5.
    return std::min(std::max(v, lo), hi);
}

// a * b / c in 64 bits (loaded shapes may be large enough for the product to pass 2^31).
int MulDiv(int a, int b, int c) {
    // The quotient is cut toward zero, unlike the Win32 function of the same name, which rounds. c
    // must not be zero; callers rule that out first.
    return static_cast<int>(static_cast<long long>(a) * b / c);
}

// The notation of the outlines: the drag points as they are, their box, and the adjust point.
struct Frame {
    // Point 0 is the tail and point 1 the tip for the directed arrows, so these keep the drag
    // order and x1 may be less than x0.
    int x0, y0, x1, y1;
    // The sorted box, for the parts of an outline that don't depend on the drag direction. Members
    // are initialised in the order they are declared, and W, H, xm and ym are computed from these,
    // so these must stay above them.
    int xmin, xmax, ymin, ymax;
    int W, H, xm, ym;
    // Signed, unlike W and H: a drag to the left or upward makes them negative. Offsets derived
    // from them change sign too, which mirrors an outline without separate cases.
    int dx, dy;
    std::optional<CPoint> adjust;

    // An empty adjust is a normal state, not an error: the four helpers below then fall back to a
    // quarter of the size.
    Frame(const CPoint& p0, const CPoint& p1, std::optional<CPoint> a)
        : x0(p0.x), y0(p0.y), x1(p1.x), y1(p1.y), xmin(std::min(x0, x1)), xmax(std::max(x0, x1)),
          ymin(std::min(y0, y1)), ymax(std::max(y0, y1)), W(xmax - xmin), H(ymax - ymin),
          xm((xmin + xmax) / 2), ym((ymin + ymax) / 2), dx(x1 - x0), dy(y1 - y0), adjust(a) {}

    // Head length along x (xb = x1 - L) and along y (yb = y1 - L).
    int HeadX() const { return adjust ? x1 - Clamp(adjust->x, xmin, xmax) : dx / 4; }
    // The result has the sign of the drag, so y1 - L lies on the tail side of the tip either way.
    // From y0 = 0 to y1 = 100 with adjust y 75 it is 25 and the base is at 75; from 100 to 0 with
    // adjust y 25 it is -25 and the base is at 25. Clamping to the box keeps the base between tail
    // and tip.
    int HeadY() const { return adjust ? y1 - Clamp(adjust->y, ymin, ymax) : dy / 4; }
    // Shaft insets from the top edge and from the left edge.
    int InsetY() const { return adjust ? Clamp(adjust->y, ymin, ym) - ymin : H / 4; }
    // An inset stops at the middle line, so the two sides of a shaft can meet but not cross. The
    // adjust point is measured from the left or top edge whichever way the arrow was dragged.
    int InsetX() const { return adjust ? Clamp(adjust->x, xmin, xm) - xmin : W / 4; }
};

using Polygons = std::vector<CPointVec>;

// Walks from the tip along the ymin side to the tail and back along the ymax side. For (0,0) to
// (100,40) without an adjust point, xb = 75 and t = 10: the head spans y 0 to 40 at x 75 and the
// shaft y 10 to 30.
CPointVec BlockHorz(const Frame& f) {
    const int xb = f.x1 - f.HeadX();
    const int t = f.InsetY();
    return {{f.x1, f.ym},       {xb, f.ymin},     {xb, f.ymin + t}, {f.x0, f.ymin + t},
            {f.x0, f.ymax - t}, {xb, f.ymax - t}, {xb, f.ymax}};
}

// Here the adjust point swaps roles: its y sets the head length and its x the shaft inset.
CPointVec BlockVert(const Frame& f) {
    const int yb = f.y1 - f.HeadY();
    const int o = f.InsetX();
    return {{f.xm, f.y1},       {f.xmin, yb},     {f.xmin + o, yb}, {f.xmin + o, f.y0},
            {f.xmax - o, f.y0}, {f.xmax - o, yb}, {f.xmax, yb}};
}

// Built from the sorted box alone, as an arrow with two heads looks the same from either drag
// direction. The head length comes from InsetX, which stops at the middle, so the two heads can at
// most touch at their bases.
CPointVec DoubleHorz(const Frame& f) {
    const int l = f.InsetX();
    const int t = f.InsetY();
    return {{f.xmin, f.ym},           {f.xmin + l, f.ymax},     {f.xmin + l, f.ymax - t},
            {f.xmax - l, f.ymax - t}, {f.xmax - l, f.ymax},     {f.xmax, f.ym},
            {f.xmax - l, f.ymin},     {f.xmax - l, f.ymin + t}, {f.xmin + l, f.ymin + t},
            {f.xmin + l, f.ymin}};
}

// InsetX is now the shaft inset and InsetY the head length, the reverse of DoubleHorz; that is why
// both kinds can share one adjust group.
CPointVec DoubleVert(const Frame& f) {
    const int v = f.InsetX();
    const int u = f.InsetY();
    return {{f.xm, f.ymin},           {f.xmin, f.ymin + u},     {f.xmin + v, f.ymin + u},
            {f.xmin + v, f.ymax - u}, {f.xmin, f.ymax - u},     {f.xm, f.ymax},
            {f.xmax, f.ymax - u},     {f.xmax - v, f.ymax - u}, {f.xmax - v, f.ymin + u},
            {f.xmax, f.ymin + u}};
}

// A main head at x1 and a crossbar near the tail with a head at both ends. The crossbar is centred
// on x0 + a and is 2 * b thick. With dx = 120 and H = 60, a = 30 and b = 10: the bar covers x 20
// to 40, its heads x 0 to 60, and the main head starts at x 90. Offsets along x are signed and
// follow the drag; those along y use the sorted box, since the shape is symmetric about ym.
CPointVec TripleHorz(const Frame& f) {
    const int a = f.dx / 4;
    const int b = f.dx / 12;
    const int H = f.H;
    const int x0 = f.x0, x1 = f.x1, ym = f.ym, ymin = f.ymin, ymax = f.ymax;
    return {{x1, ym},
            {x1 - a, ym - H / 5},
            {x1 - a, ym - H / 10},
            {x0 + a + b, ym - H / 10},
            {x0 + a + b, ymin + H / 6},
            {x0 + 2 * a, ymin + H / 6},
            {x0 + a, ymin},
            {x0, ymin + H / 6},
            {x0 + a - b, ymin + H / 6},
            {x0 + a - b, ymax - H / 6},
            {x0, ymax - H / 6},
            {x0 + a, ymax},
            {x0 + 2 * a, ymax - H / 6},
            {x0 + a + b, ymax - H / 6},
            {x0 + a + b, ym + H / 10},
            {x1 - a, ym + H / 10},
            {x1 - a, ym + H / 5}};
}

// The crossbar lies near y0 and its heads point left and right, so dy carries the direction and W
// the symmetric part.
CPointVec TripleVert(const Frame& f) {
    const int a = f.dy / 4;
    const int b = f.dy / 12;
    const int W = f.W;
    const int y0 = f.y0, y1 = f.y1, xm = f.xm, xmin = f.xmin, xmax = f.xmax;
    return {{xm, y1},
            {xm + W / 5, y1 - a},
            {xm + W / 10, y1 - a},
            {xm + W / 10, y0 + a + b},
            {xmax - W / 6, y0 + a + b},
            {xmax - W / 6, y0 + 2 * a},
            {xmax, y0 + a},
            {xmax - W / 6, y0},
            {xmax - W / 6, y0 + a - b},
            {xmin + W / 6, y0 + a - b},
            {xmin + W / 6, y0},
            {xmin, y0 + a},
            {xmin + W / 6, y0 + 2 * a},
            {xmin + W / 6, y0 + a + b},
            {xm - W / 10, y0 + a + b},
            {xm - W / 10, y1 - a},
            {xm - W / 5, y1 - a}};
}

// An L with a head at both ends: one tip on the y0 edge at x0 + o, the other on the x1 edge at y1
// - t. For (0,0) to (80,80), o = t = 20 and h = m = 10, so the tips are (20,0) and (80,60), with
// the legs covering x 10 to 30 and y 50 to 70. Since the offsets on both axes are signed, the
// corner moves with the drag in any of the four directions.
CPointVec BentDouble(const Frame& f) {
    const int h = f.dx / 8, m = f.dy / 8, o = f.dx / 4, t = f.dy / 4;
    const int x0 = f.x0, y0 = f.y0, x1 = f.x1, y1 = f.y1;
    return {{x0 + o, y0},         {x0, y0 + t},
            {x0 + o - h, y0 + t}, {x0 + o - h, y1 - t + m},
            {x1 - o, y1 - t + m}, {x1 - o, y1},
            {x1, y1 - t},         {x1 - o, y1 - 2 * t},
            {x1 - o, y1 - t - m}, {x0 + o + h, y1 - t - m},
            {x0 + o + h, y0 + t}, {x0 + 2 * o, y0 + t}};
}

// One leg leaves the y0 edge flush with x0 and is g wide; the other turns toward x1 and ends in
// the head. For (0,0) to (80,80) the first leg covers x 0 to 20, the second y 50 to 70, and the
// head runs from x 60 to its tip at (80,60).
CPointVec Bent(const Frame& f) {
    const int g = f.dx / 4, m = f.dy / 8, o = f.dy / 4;
    const int x0 = f.x0, y0 = f.y0, x1 = f.x1, y1 = f.y1;
    return {{x0, y0},     {x0, y1 - o + m},     {x1 - g, y1 - o + m}, {x1 - g, y1},
            {x1, y1 - o}, {x1 - g, y1 - 2 * o}, {x1 - g, y1 - o - m}, {x0 + g, y1 - o - m},
            {x0 + g, y0}};
}

// The head base of a striped arrow: the stripes keep five units at the tail.
int StripedBase(int v0, int v1, int s, std::optional<int> adjust) {
    // The same quarter that Frame uses for a head without an adjust point.
    if (!adjust)
        return v1 - (v1 - v0) / 4;
    // s is signed like the drag, so its size is taken here and the direction handled below.
    const int keep = 5 * std::abs(s);
    // The base may not enter the striped part at the tail. From 0 to 300 with s = 10, an adjust
    // value of 20 is raised to 50; from 300 to 0 a value of 280 is lowered to 250. When v0 equals
    // v1 the second branch yields v1.
    return v1 > v0 ? Clamp(*adjust, v0 + keep, v1) : std::max(std::min(*adjust, v0 - keep), v1);
}

// The length is divided in thirtieths: a stripe one unit wide, a gap, a stripe two units wide, a
// gap, then the body from unit 5. With dx = 300 the stripes cover 0 to 10 and 20 to 40, and the
// body starts at 50. Under 30 units of length s is 0, so the stripes have no width and the body
// starts at the tail.
Polygons StripedHorz(const Frame& f) {
    const int s = f.dx / 30;
    // HeadX is not used here because it would let the base reach the tail and run over the
    // stripes.
    const int xb =
        StripedBase(f.x0, f.x1, s, f.adjust ? std::optional<int>(f.adjust->x) : std::nullopt);
    // Body and stripes share this inset, so they line up as one interrupted shaft.
    const int t = f.InsetY();
    const int top = f.ymin + t, bottom = f.ymax - t, x0 = f.x0;
    return {{{f.x1, f.ym},
             {xb, f.ymin},
             {xb, top},
             {x0 + 5 * s, top},
             {x0 + 5 * s, bottom},
             {xb, bottom},
             {xb, f.ymax}},
            {{x0, top}, {x0, bottom}, {x0 + s, bottom}, {x0 + s, top}},
            {{x0 + 2 * s, top}, {x0 + 2 * s, bottom}, {x0 + 4 * s, bottom}, {x0 + 4 * s, top}}};
}

// The stripes are cut across y, so the adjust point's y goes to StripedBase and its x sets the
// shaft inset.
Polygons StripedVert(const Frame& f) {
    const int s = f.dy / 30;
    const int yb =
        StripedBase(f.y0, f.y1, s, f.adjust ? std::optional<int>(f.adjust->y) : std::nullopt);
    const int o = f.InsetX();
    const int left = f.xmin + o, right = f.xmax - o, y0 = f.y0;
    return {{{f.xm, f.y1},
             {f.xmin, yb},
             {left, yb},
             {left, y0 + 5 * s},
             {right, y0 + 5 * s},
             {right, yb},
             {f.xmax, yb}},
            {{left, y0}, {left, y0 + s}, {right, y0 + s}, {right, y0}},
            {{left, y0 + 2 * s}, {left, y0 + 4 * s}, {right, y0 + 4 * s}, {right, y0 + 2 * s}}};
}

// The notch is cut at the slope of the head: the head is L long over half the height, and the
// notch covers the shaft's half height, half - t. For (0,0) to (100,40), L = 25, half = 20 and t =
// 10, giving n = 250 / 20 = 12. L is signed, so the notch goes toward the tip for a leftward drag
// too.
CPointVec NotchedHorz(const Frame& f) {
    const int L = f.HeadX();
    const int xb = f.x1 - L;
    const int t = f.InsetY();
    const int half = f.H / 2;
    // A box less than two units high has half = 0, which would be a division by zero.
    const int n = half == 0 ? 0 : MulDiv(half - t, L, half);
    return {{f.x1, f.ym},     {xb, f.ymin},       {xb, f.ymin + t}, {f.x0, f.ymin + t},
            {f.x0 + n, f.ym}, {f.x0, f.ymax - t}, {xb, f.ymax - t}, {xb, f.ymax}};
}

// The slope is now taken over half the width, so the zero test is on W.
CPointVec NotchedVert(const Frame& f) {
    const int L = f.HeadY();
    const int yb = f.y1 - L;
    const int o = f.InsetX();
    const int half = f.W / 2;
    const int n = half == 0 ? 0 : MulDiv(half - o, L, half);
    return {{f.xm, f.y1},     {f.xmin, yb},       {f.xmin + o, yb}, {f.xmin + o, f.y0},
            {f.xm, f.y0 + n}, {f.xmax - o, f.y0}, {f.xmax - o, yb}, {f.xmax, yb}};
}

// The body fills the full height, so only the x of the adjust point matters; its y is not read.
CPointVec PentagonHorz(const Frame& f) {
    const int xb = f.x1 - f.HeadX();
    return {{f.x1, f.ym}, {xb, f.ymin}, {f.x0, f.ymin}, {f.x0, f.ymax}, {xb, f.ymax}};
}

// Only the y of the adjust point is read here.
CPointVec PentagonVert(const Frame& f) {
    const int yb = f.y1 - f.HeadY();
    return {{f.xm, f.y1}, {f.xmin, yb}, {f.xmin, f.y0}, {f.xmax, f.y0}, {f.xmax, yb}};
}

// The tail is notched by the full head length L, which makes its edges parallel to those of the
// head. L may reach the whole length; xb then equals x0 and the straight sides vanish.
CPointVec ChevronHorz(const Frame& f) {
    const int L = f.HeadX();
    const int xb = f.x1 - L;
    return {{f.x1, f.ym},     {xb, f.ymin},   {f.x0, f.ymin},
            {f.x0 + L, f.ym}, {f.x0, f.ymax}, {xb, f.ymax}};
}

// The notch point lies at y0 + L on the middle line, with L signed so that it moves toward the
// tip.
CPointVec ChevronVert(const Frame& f) {
    const int L = f.HeadY();
    const int yb = f.y1 - L;
    return {{f.xm, f.y1},     {f.xmin, yb},   {f.xmin, f.y0},
            {f.xm, f.y0 + L}, {f.xmax, f.y0}, {f.xmax, yb}};
}

// The box takes two thirds of the length from the tail, the neck and the head a sixth each. With
// dx = 120 the box ends at x 80 and the head starts at x 100. The neck is H / 10 and the head H /
// 5 to either side of ym.
CPointVec CalloutHorz(const Frame& f) {
    const int a = f.x1 - f.dx / 6;
    const int c = f.x1 - f.dx / 3;
    const int H = f.H, ym = f.ym;
    return {{f.x1, ym},       {a, ym - H / 5},  {a, ym - H / 10}, {c, ym - H / 10},
            {c, f.ymin},      {f.x0, f.ymin},   {f.x0, f.ymax},   {c, f.ymax},
            {c, ym + H / 10}, {a, ym + H / 10}, {a, ym + H / 5}};
}

// The fractions are those of CalloutHorz, taken from dy along the arrow and from W across it.
CPointVec CalloutVert(const Frame& f) {
    const int a = f.y1 - f.dy / 6;
    const int c = f.y1 - f.dy / 3;
    const int W = f.W, xm = f.xm;
    return {{xm, f.y1},       {xm + W / 5, a},  {xm + W / 10, a}, {xm + W / 10, c},
            {f.xmax, c},      {f.xmax, f.y0},   {f.xmin, f.y0},   {f.xmin, c},
            {xm - W / 10, c}, {xm - W / 10, a}, {xm - W / 5, a}};
}

// The box is the middle half of the width, with a neck and a head of W / 8 on both sides. With W =
// 160 the left head covers 0 to 20, its neck 20 to 40 and the box 40 to 120. Symmetric, so it
// needs no drag direction.
CPointVec DoubleCalloutHorz(const Frame& f) {
    const int W = f.W, H = f.H, xmin = f.xmin, xmax = f.xmax, ym = f.ym;
    return {{xmin, ym},
            {xmin + W / 8, ym + H / 5},
            {xmin + W / 8, ym + H / 10},
            {xmin + W / 4, ym + H / 10},
            {xmin + W / 4, f.ymax},
            {xmax - W / 4, f.ymax},
            {xmax - W / 4, ym + H / 10},
            {xmax - W / 8, ym + H / 10},
            {xmax - W / 8, ym + H / 5},
            {xmax, ym},
            {xmax - W / 8, ym - H / 5},
            {xmax - W / 8, ym - H / 10},
            {xmax - W / 4, ym - H / 10},
            {xmax - W / 4, f.ymin},
            {xmin + W / 4, f.ymin},
            {xmin + W / 4, ym - H / 10},
            {xmin + W / 8, ym - H / 10},
            {xmin + W / 8, ym - H / 5}};
}

// The eighths and quarters are now taken from H, and the fifths and tenths across the arrows from
// W.
CPointVec DoubleCalloutVert(const Frame& f) {
    const int W = f.W, H = f.H, ymin = f.ymin, ymax = f.ymax, xm = f.xm;
    return {{xm, ymin},
            {xm - W / 5, ymin + H / 8},
            {xm - W / 10, ymin + H / 8},
            {xm - W / 10, ymin + H / 4},
            {f.xmin, ymin + H / 4},
            {f.xmin, ymax - H / 4},
            {xm - W / 10, ymax - H / 4},
            {xm - W / 10, ymax - H / 8},
            {xm - W / 5, ymax - H / 8},
            {xm, ymax},
            {xm + W / 5, ymax - H / 8},
            {xm + W / 10, ymax - H / 8},
            {xm + W / 10, ymax - H / 4},
            {f.xmax, ymax - H / 4},
            {f.xmax, ymin + H / 4},
            {xm + W / 10, ymin + H / 4},
            {xm + W / 10, ymin + H / 8},
            {xm + W / 5, ymin + H / 8}};
}

// The arms on one axis are measured directly, and those on the other are scaled by the box's
// proportions. For 120 by 60, l = 10 and m = 12, so u = 12 * 60 / 120 = 6 and w = 10 * 120 / 60 =
// 20: the arms stretch with the box, and in a square one u = m and w = l.
CPointVec QuadArrow(const Frame& f) {
    const int xmin = f.xmin, ymin = f.ymin;
    // Sizes below 10 are widened from the left and top edges. This keeps W and H from being zero
    // in the divisions below, and m and l at 1 or more. The outline may therefore reach past the
    // drag box when that is tiny.
    const int xmax = f.W < 10 ? xmin + 10 : f.xmax;
    const int ymax = f.H < 10 ? ymin + 10 : f.ymax;
    // These stand in for the Frame's own W, H and middle, which still describe the box before
    // widening; use the local ones in this function.
    const int W = xmax - xmin, H = ymax - ymin;
    const int xm = (xmin + xmax) / 2, ym = (ymin + ymax) / 2;
    const int l = H / 6, m = W / 10;
    const int u = MulDiv(m, H, W), w = MulDiv(l, W, H);
    return {{xm, ymin},         {xm - 2 * m, ymin + l}, {xm - m, ymin + l}, {xm - m, ym - u},
            {xmin + w, ym - u}, {xmin + w, ym - 2 * u}, {xmin, ym},         {xmin + w, ym + 2 * u},
            {xmin + w, ym + u}, {xm - m, ym + u},       {xm - m, ymax - l}, {xm - 2 * m, ymax - l},
            {xm, ymax},         {xm + 2 * m, ymax - l}, {xm + m, ymax - l}, {xm + m, ym + u},
            {xmax - w, ym + u}, {xmax - w, ym + 2 * u}, {xmax, ym},         {xmax - w, ym - 2 * u},
            {xmax - w, ym - u}, {xm + m, ym - u},       {xm + m, ymin + l}, {xm + 2 * m, ymin + l}};
}

// A central box with a neck and a head on all four sides. An eighth of the size is the head's
// length and also half its base, a quarter is where the box begins, and a sixteenth is half the
// neck. With W = 160 the box covers x 40 to 120, the left head x 0 to 20, and the upper neck is 10
// to either side of xm. There is no division by W or H, so an empty box simply collapses to a
// point.
CPointVec QuadCallout(const Frame& f) {
    const int a = f.W / 8, b = f.H / 8, c = f.W / 16, d = f.H / 16;
    const int a2 = 2 * a, b2 = 2 * b;
    const int xmin = f.xmin, xmax = f.xmax, ymin = f.ymin, ymax = f.ymax, xm = f.xm, ym = f.ym;
    return {{xm, ymin},
            {xm - a, ymin + b},
            {xm - c, ymin + b},
            {xm - c, ymin + b2},
            {xmin + a2, ymin + b2},
            {xmin + a2, ym - d},
            {xmin + a, ym - d},
            {xmin + a, ym - b},
            {xmin, ym},
            {xmin + a, ym + b},
            {xmin + a, ym + d},
            {xmin + a2, ym + d},
            {xmin + a2, ymax - b2},
            {xm - c, ymax - b2},
            {xm - c, ymax - b},
            {xm - a, ymax - b},
            {xm, ymax},
            {xm + a, ymax - b},
            {xm + c, ymax - b},
            {xm + c, ymax - b2},
            {xmax - a2, ymax - b2},
            {xmax - a2, ym + d},
            {xmax - a, ym + d},
            {xmax - a, ym + b},
            {xmax, ym},
            {xmax - a, ym - b},
            {xmax - a, ym - d},
            {xmax - a2, ym - d},
            {xmax - a2, ymin + b2},
            {xm + c, ymin + b2},
            {xm + c, ymin + b},
            {xm + a, ymin + b}};
}

// How the adjust point may move. H and V: along the arrow over the box, and across it up to the
// middle. D: up to the middle on both axes. PH and PV: along the arrow alone, pinned to the ymax
// or xmax edge.
enum class AdjustGroup { None, H, V, D, PH, PV };

// The one place that says which kinds have an adjust point; the default, the clamp and
// HasBlockArrowAdjust all go by it. A kind not listed falls to None, and a third point given for
// it is then ignored.
AdjustGroup GroupOf(WORD kind) {
    switch (kind) {
    case SHAPE_BLOCK_ARROW_HORZ:
    case SHAPE_STRIPED_ARROW_HORZ:
    case SHAPE_NOTCHED_ARROW_HORZ:
        return AdjustGroup::H;
    case SHAPE_BLOCK_ARROW_VERT:
    case SHAPE_STRIPED_ARROW_VERT:
    case SHAPE_NOTCHED_ARROW_VERT:
        return AdjustGroup::V;
    case SHAPE_DOUBLE_BLOCK_ARROW_HORZ:
    case SHAPE_DOUBLE_BLOCK_ARROW_VERT:
        return AdjustGroup::D;
    case SHAPE_PENTAGON_ARROW_HORZ:
    case SHAPE_CHEVRON_HORZ:
        return AdjustGroup::PH;
    case SHAPE_PENTAGON_ARROW_VERT:
    case SHAPE_CHEVRON_VERT:
        return AdjustGroup::PV;
    default:
        return AdjustGroup::None;
    }
}

} // namespace

// The kinds are template arguments, so a new one has to be added to this list as well as to the
// switch in BlockArrowOutline.
std::unique_ptr<CShapeItem> CreateBlockArrowShape(WORD kind, CIkoDoc* d, CBoardObject* p) {
    return NewKindOf<CBlockArrowKind, SHAPE_BLOCK_ARROW_HORZ, SHAPE_BLOCK_ARROW_VERT,
                     SHAPE_DOUBLE_BLOCK_ARROW_HORZ, SHAPE_DOUBLE_BLOCK_ARROW_VERT,
                     SHAPE_TRIPLE_BLOCK_ARROW_HORZ, SHAPE_TRIPLE_BLOCK_ARROW_VERT,
                     SHAPE_BENT_DOUBLE_ARROW, SHAPE_BENT_ARROW, SHAPE_STRIPED_ARROW_HORZ,
                     SHAPE_STRIPED_ARROW_VERT, SHAPE_NOTCHED_ARROW_HORZ, SHAPE_NOTCHED_ARROW_VERT,
                     SHAPE_PENTAGON_ARROW_HORZ, SHAPE_PENTAGON_ARROW_VERT, SHAPE_CHEVRON_HORZ,
                     SHAPE_CHEVRON_VERT, SHAPE_ARROW_CALLOUT_HORZ, SHAPE_ARROW_CALLOUT_VERT,
                     SHAPE_DOUBLE_ARROW_CALLOUT_HORZ, SHAPE_DOUBLE_ARROW_CALLOUT_VERT,
                     SHAPE_QUAD_ARROW, SHAPE_QUAD_ARROW_CALLOUT>(kind, d, p);
}

// A kind outside the switch gives an empty list, which DrawShape takes as no polygons to draw.
std::vector<CPointVec> BlockArrowOutline(WORD kind, const CPointVec& pts) {
    if (pts.size() < 2)
        return {};
    // An adjustable kind with two points so far still has an outline, with the quarter
    // proportions. A third point on a kind without an adjust point is dropped here.
    const std::optional<CPoint> adjust =
        pts.size() >= 3 && HasBlockArrowAdjust(kind) ? std::optional<CPoint>(pts[2]) : std::nullopt;
    const Frame f(pts[0], pts[1], adjust);
    switch (kind) {
    case SHAPE_BLOCK_ARROW_HORZ:
        return {BlockHorz(f)};
    case SHAPE_BLOCK_ARROW_VERT:
        return {BlockVert(f)};
    case SHAPE_DOUBLE_BLOCK_ARROW_HORZ:
        return {DoubleHorz(f)};
    case SHAPE_DOUBLE_BLOCK_ARROW_VERT:
        return {DoubleVert(f)};
    case SHAPE_TRIPLE_BLOCK_ARROW_HORZ:
        return {TripleHorz(f)};
    case SHAPE_TRIPLE_BLOCK_ARROW_VERT:
        return {TripleVert(f)};
    case SHAPE_BENT_DOUBLE_ARROW:
        return {BentDouble(f)};
    case SHAPE_BENT_ARROW:
        return {Bent(f)};
    // The striped builders already return a list of polygons, so they are not wrapped in braces
    // like the others.
    case SHAPE_STRIPED_ARROW_HORZ:
        return StripedHorz(f);
    case SHAPE_STRIPED_ARROW_VERT:
        return StripedVert(f);
    case SHAPE_NOTCHED_ARROW_HORZ:
        return {NotchedHorz(f)};
    case SHAPE_NOTCHED_ARROW_VERT:
        return {NotchedVert(f)};
    case SHAPE_PENTAGON_ARROW_HORZ:
        return {PentagonHorz(f)};
    case SHAPE_PENTAGON_ARROW_VERT:
        return {PentagonVert(f)};
    case SHAPE_CHEVRON_HORZ:
        return {ChevronHorz(f)};
    case SHAPE_CHEVRON_VERT:
        return {ChevronVert(f)};
    case SHAPE_ARROW_CALLOUT_HORZ:
        return {CalloutHorz(f)};
    case SHAPE_ARROW_CALLOUT_VERT:
        return {CalloutVert(f)};
    case SHAPE_DOUBLE_ARROW_CALLOUT_HORZ:
        return {DoubleCalloutHorz(f)};
    case SHAPE_DOUBLE_ARROW_CALLOUT_VERT:
        return {DoubleCalloutVert(f)};
    case SHAPE_QUAD_ARROW:
        return {QuadArrow(f)};
    case SHAPE_QUAD_ARROW_CALLOUT:
        return {QuadCallout(f)};
    default:
        return {};
    }
}

bool HasBlockArrowAdjust(WORD kind) {
    return GroupOf(kind) != AdjustGroup::None;
}

// The point goes on a corner of the outline, at the same quarters Frame uses when there is none,
// so adding it leaves the shape unchanged. For a block arrow from (0,0) to (100,40) it is (75,10),
// where the head base meets the shaft; dragged from (100,0) to (0,40) it is (25,10).
CPoint BlockArrowAdjustDefault(WORD kind, const CPoint& p0, const CPoint& p1) {
    const Frame f(p0, p1, std::nullopt);
    switch (GroupOf(kind)) {
    case AdjustGroup::H:
        return {f.x1 - f.dx / 4, f.ymin + f.H / 4};
    case AdjustGroup::V:
        return {f.xmin + f.W / 4, f.y1 - f.dy / 4};
    case AdjustGroup::D:
        return {f.xmin + f.W / 4, f.ymin + f.H / 4};
    case AdjustGroup::PH:
        // The body has no inset, so the point sits where the head base meets the ymax edge.
        return {f.x1 - f.dx / 4, f.ymax};
    case AdjustGroup::PV:
        return {f.xmax, f.y1 - f.dy / 4};
    case AdjustGroup::None:
        break;
    }
    // Reached for kinds without an adjust point; SetPointsFromInput tests for those before it
    // calls.
    return p1;
}

// Keeps a margin of 10 from the box edges and from the middle line. For a block arrow in a box
// from (0,0) to (100,60), x is held to 10 to 90 and y to 10 to 20, which leaves a shaft at least
// 20 thick.
CPoint BlockArrowAdjustClamp(WORD kind, const CPoint& p0, const CPoint& p1, const CPoint& a) {
    const Frame f(p0, p1, std::nullopt);
    // In a small box these upper limits fall below the lower ones, and Clamp then returns the
    // upper. With W = 30 the bounds are xmin + 10 and xmin + 5, so x becomes xmin + 5. Under a
    // width of 20 the limit lies left of the box, and InsetX brings that back to an inset of 0.
    const int halfW = f.xmin + f.W / 2 - 10;
    const int halfH = f.ymin + f.H / 2 - 10;
    switch (GroupOf(kind)) {
    case AdjustGroup::H:
        return {Clamp(a.x, f.xmin + 10, f.xmax - 10), Clamp(a.y, f.ymin + 10, halfH)};
    case AdjustGroup::V:
        return {Clamp(a.x, f.xmin + 10, halfW), Clamp(a.y, f.ymin + 10, f.ymax - 10)};
    case AdjustGroup::D:
        return {Clamp(a.x, f.xmin + 10, halfW), Clamp(a.y, f.ymin + 10, halfH)};
    // The free axis is clamped; the other is set to the edge whatever value came in, so the point
    // can't leave it.
    case AdjustGroup::PH:
        return {Clamp(a.x, f.xmin + 10, f.xmax - 10), f.ymax};
    case AdjustGroup::PV:
        return {f.xmax, Clamp(a.y, f.ymin + 10, f.ymax - 10)};
    case AdjustGroup::None:
        break;
    }
    return a;
}

// Works on the points passed in rather than the stored ones, and rebuilds the outline at each
// call, so there is no cached geometry to keep in step.
void CBlockArrowShape::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                 WORD fc, COLORREF fcol) {
    const bool scales = HasBlockArrowAdjust(m_nKind);
    const PreviewScale preview = scales ? Preview() : PreviewScale();
    for (const CPointVec& polygon : BlockArrowOutline(m_nKind, PointsOf(*points)))
        DrawPolygon(dc, zoom, preview.Apply(polygon), ls, lc, fc, fcol);
    // Gets the points themselves, not the outline that the preview may have scaled.
    DrawBoxDimensions(dc, zoom, points);
}

// The base class must store the drag points first, since the default is computed from them. If it
// fails, no adjust point is added.
int CBlockArrowShape::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    if (HasBlockArrowAdjust(m_nKind)) {
        const CPointVec pts = PointsOf(GetPoints());
        const CPoint a = BlockArrowAdjustDefault(m_nKind, pts[0], pts[1]);
        // Has to land at index 2, where Normalize and BlockArrowOutline look for it.
        ChangePoints().Add(a.x, a.y);
    }
    return 1;
}

// Clamps the adjust point before the base class does its own work, so that step already sees the
// final value.
int CBlockArrowShape::Normalize() {
    // Null for kinds without an adjust point, and the clamp is then skipped. p2 points into the
    // list, so nothing may be added to or removed from it before the two writes below.
    if (int* p2 = HasBlockArrowAdjust(m_nKind) ? ChangePoints().GetPointPtr(2) : nullptr) {
        const CPointVec pts = PointsOf(GetPoints());
        const CPoint a = BlockArrowAdjustClamp(m_nKind, pts[0], pts[1], pts[2]);
        p2[0] = a.x;
        p2[1] = a.y;
    }
    return CShapeItem::Normalize();
}
