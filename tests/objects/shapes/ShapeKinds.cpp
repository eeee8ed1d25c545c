/*
 * Holds the table of shape kinds that the shape tests loop over and builds sample shapes from it.
 * KindsOf filters the table by family. CreateKind runs the whole path: MakeKind constructs the
 * object, directly or through the factory, CreationPoints turns a drag into the clicks that kind
 * expects, and the shape converts those into its own points. Outline kinds get a fixed figure on
 * the way, so they have something to draw. Apart from the table, which is built once, no state is
 * shared between calls.
 */
#include "ShapeKinds.h"

#include "objects/items/ItemFactory.h"
#include "objects/shapes/BracketShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/PolygonShapes.h"

#include <cstring>

namespace vzxtest {

namespace {

// Short names keep a table row on one line; they fill both the stored column and the six
// capability flags.
constexpr bool T = true;
constexpr bool F = false;

// A bar with a rounded right end and a square hole, in outline units (a closing point lines
// back to its figure's start).
void SetSampleOutline(CShapeTextOutline& shape) {
    // In the last column 6 opens each of the two figures and 3 ends it on its starting point. The
    // three 4s in a row belong together: two control points and the end point of the curve that
    // rounds the right end. The hole runs the opposite way round to the bar.
    const struct {
        int x, y;
        BYTE type;
    } path[] = {{100, 100, 6}, {900, 100, 2}, {1300, 100, 4}, {1300, 700, 4},
                {900, 700, 4}, {100, 700, 2}, {100, 100, 3},  {300, 300, 6},
                {300, 500, 2}, {500, 500, 2}, {500, 300, 2},  {300, 300, 3}};
    // Points and types are parallel lists matched by index, so both are emptied first and then
    // grow together in the loop.
    shape.m_outline.RemoveAll();
    shape.m_types.clear();
    for (const auto& p : path) {
        shape.m_outline.Add(p.x, p.y);
        shape.m_types.push_back(p.type);
    }
    // These are the bounds of the listed points, control points included; the curve itself only
    // reaches x 1200. They are written by hand, so a change to the path needs a change here.
    shape.m_rcOutline = CRect(100, 100, 1300, 700);
}

} // namespace

const std::vector<KindRow>& AllKinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The flags follow the order in KindRow: the trapezoid's {T, T, T, T, F, F} means it
    // fills, has a line width, rotates and has a size handle, but is no two-point line and does
    // not keep its aspect. Row order matters too, since the golden sheets are laid out in it: a
    // row inserted in the middle of a family moves the cells of the later ones.
    static const std::vector<KindRow> rows = {
        {0x1101, "arrow line", "lines", T, {F, T, F, F, T, F}},
        {0x1102, "curve", "lines", T, {F, T, T, T, F, F}},
        {0x1103, "closed curve", "lines", T, {T, T, T, T, F, F}},
        {0x1104, "double line", "lines", T, {F, T, F, F, T, F}},
        {0x1105, "wave line", "lines", T, {F, F, F, F, F, F}},
        {0x1107, "polyline", "lines", F, {F, T, F, F, F, F}},
        {0x1109, "free polygon", "lines", F, {T, T, F, F, F, F}},
        {0x300C, "rectangle", "basic", T, {T, T, T, F, F, T}},
        {0x300B, "parallelogram", "basic", T, {T, T, T, T, F, F}},
        {0x300D, "trapezoid", "basic", T, {T, T, T, T, F, F}},
        {0x3008, "diamond", "basic", T, {T, T, T, F, F, T}},
        {0x1201, "rounded rectangle", "basic", T, {T, T, T, F, F, T}},
        {0x1205, "octagon", "basic", T, {T, T, T, T, F, T}},
        {0x3009, "isosceles triangle", "basic", T, {T, T, T, F, F, T}},
        {0x300F, "right triangle", "basic", T, {T, T, T, T, F, F}},
        {0x300A, "ellipse", "basic", T, {T, T, T, F, F, T}},
        {0x1204, "hexagon", "basic", T, {T, T, T, T, F, T}},
        {0x1206, "cross", "basic", T, {T, T, T, T, F, T}},
        {0x1207, "pentagon", "basic", T, {T, T, T, F, F, T}},
        {0x1208, "cylinder", "basic", T, {T, T, T, T, F, F}},
        {0x1209, "cube", "basic", T, {T, T, T, T, F, F}},
        {0x300E, "ring", "basic", T, {T, T, T, T, F, T}},
        {0x120B, "plaque", "basic", T, {T, T, T, T, F, T}},
        {0x3001, "brace", "brackets", T, {F, T, T, F, F, F}},
        {0x3002, "lying brace", "brackets", T, {F, T, T, F, F, F}},
        {0x3003, "bracket", "brackets", T, {F, T, T, F, F, F}},
        {0x3004, "lying bracket", "brackets", T, {F, T, T, F, F, F}},
        {0x3005, "parenthesis", "brackets", T, {F, T, T, F, F, F}},
        {0x3006, "lying parenthesis", "brackets", T, {F, T, T, F, F, F}},
        {0x3007, "bracket pair", "brackets", T, {F, T, T, T, F, F}},
        {0x3010, "regular polygon", "polygons", T, {T, T, F, F, F, F}},
        {0x3011, "star", "polygons", T, {T, T, F, F, F, F}},
        {0x3012, "star outline", "polygons", F, {T, T, F, F, F, F}},
        {0x3013, "burst", "polygons", F, {F, F, F, F, F, F}},
        {0x1301, "equilibrium arrow", "line_arrows", T, {F, T, F, F, T, F}},
        {0x1302, "equilibrium arrow 2", "line_arrows", T, {F, T, F, F, T, F}},
        {0x1303, "filled arrow line", "line_arrows", T, {T, T, F, F, T, F}},
        {0x1304, "filled double arrow line", "line_arrows", T, {T, T, F, F, T, F}},
        {0x131B, "curved arrow", "line_arrows", T, {T, T, T, F, F, F}},
        {0x131C, "u-turn arrow", "line_arrows", T, {T, T, T, F, F, F}},
        {0x131D, "curved arrow down", "line_arrows", T, {T, T, T, F, F, F}},
        {0x131E, "curved arrow back", "line_arrows", T, {T, T, T, F, F, F}},
        {0x131F, "elbow arrow", "line_arrows", T, {F, T, T, F, F, F}},
        {0x1320, "elbow arrow vertical", "line_arrows", T, {F, T, T, F, F, F}},
        {0x1305, "block arrow", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1306, "block arrow vertical", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1307, "double block arrow", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1308, "double block arrow vertical", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1309, "triple block arrow", "block_arrows", T, {T, T, T, F, F, F}},
        {0x130A, "triple block arrow vertical", "block_arrows", T, {T, T, T, F, F, F}},
        {0x130B, "bent double arrow", "block_arrows", T, {T, T, T, F, F, F}},
        {0x130C, "bent arrow", "block_arrows", T, {T, T, T, F, F, F}},
        {0x130D, "striped arrow", "block_arrows", T, {T, T, T, T, F, F}},
        {0x130E, "striped arrow vertical", "block_arrows", T, {T, T, T, T, F, F}},
        {0x130F, "notched arrow", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1310, "notched arrow vertical", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1311, "pentagon arrow", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1312, "pentagon arrow vertical", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1313, "chevron", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1314, "chevron vertical", "block_arrows", T, {T, T, T, T, F, F}},
        {0x1315, "arrow callout", "block_arrows", T, {T, T, T, F, F, F}},
        {0x1316, "arrow callout vertical", "block_arrows", T, {T, T, T, F, F, F}},
        {0x1317, "double arrow callout", "block_arrows", T, {T, T, T, F, F, F}},
        {0x1318, "double arrow callout vertical", "block_arrows", T, {T, T, T, F, F, F}},
        {0x1319, "quad arrow", "block_arrows", T, {T, T, T, F, F, T}},
        {0x131A, "quad arrow callout", "block_arrows", T, {T, T, T, F, F, T}},
        {0x1501, "predefined process", "flowchart", T, {T, T, T, F, F, F}},
        {0x1502, "internal storage", "flowchart", T, {T, T, T, F, F, F}},
        {0x1503, "document", "flowchart", T, {T, T, T, F, F, F}},
        {0x1504, "multi-document", "flowchart", T, {T, T, T, F, F, F}},
        {0x1505, "terminator", "flowchart", T, {T, T, T, F, F, F}},
        {0x1506, "preparation", "flowchart", T, {T, T, T, F, F, F}},
        {0x1507, "manual input", "flowchart", T, {T, T, T, F, F, F}},
        {0x1508, "manual operation", "flowchart", T, {T, T, T, F, F, F}},
        {0x1509, "off-page connector", "flowchart", T, {T, T, T, F, F, F}},
        {0x150A, "card", "flowchart", T, {T, T, T, F, F, F}},
        {0x150B, "punched tape", "flowchart", T, {T, T, T, F, F, F}},
        {0x150C, "summing junction", "flowchart", T, {T, T, T, F, F, T}},
        {0x150D, "or", "flowchart", T, {T, T, T, F, F, T}},
        {0x150E, "collate", "flowchart", T, {T, T, T, F, F, F}},
        {0x150F, "sort", "flowchart", T, {T, T, T, F, F, F}},
        {0x1510, "extract", "flowchart", T, {T, T, T, F, F, F}},
        {0x1511, "merge", "flowchart", T, {T, T, T, F, F, F}},
        {0x1512, "stored data", "flowchart", T, {T, T, T, F, F, F}},
        {0x1513, "delay", "flowchart", T, {T, T, T, F, F, F}},
        {0x1514, "sequential storage", "flowchart", T, {T, T, T, F, F, F}},
        {0x1515, "direct storage", "flowchart", T, {T, T, T, F, F, F}},
        {0x1516, "display", "flowchart", T, {T, T, T, F, F, F}},
        {0x1701, "text outline", "outlines", T, {T, T, T, F, F, T}},
        {0x1702, "glyph key", "outlines", T, {F, F, T, T, F, T}},
        {0x1706, "writing grid", "outlines", T, {T, F, T, F, F, T}},
    };
    return rows;
}

std::vector<KindRow> KindsOf(const char* family) {
    std::vector<KindRow> out;
    for (const KindRow& row : AllKinds()) {
        // The text is compared, not the pointers, since equal literals in different source files
        // may have different addresses. An unknown family gives an empty list.
        if (std::strcmp(row.family, family) == 0)
            out.push_back(row);
    }
    return out;
}

std::unique_ptr<CShapeItem> MakeKind(TestDoc& doc, WORD kind) {
    CBoardObject* parent = &doc.List();
    // Two sorts of kind bypass the factory: those it does not make, marked as not stored in the
    // table, and those that need a constructor argument of their own, such as the number of
    // corners.
    switch (kind) {
    case SHAPE_POLYLINE:
        return std::make_unique<CShapePolyline>(&doc, parent);
    case SHAPE_FREE_POLYGON:
        return std::make_unique<CShapeFreePolygon>(&doc, parent);
    case SHAPE_REGULAR_POLYGON:
        return std::make_unique<CShapeRegularPolygon>(&doc, parent, 5);
    case SHAPE_STAR:
        return std::make_unique<CShapeStar>(&doc, parent, 5);
    case SHAPE_STAR_POLYGON:
        return std::make_unique<CShapeStarPolygon>(&doc, parent, 6);
    case SHAPE_BURST:
        return std::make_unique<CShapeBurst>(&doc, parent, 1);
    case SHAPE_BRACKET_PAIR:
        // The braces around the constant make the compiler reject a value that does not fit into a
        // short.
        return std::make_unique<CShapeBracketPair>(&doc, parent, short{SHAPE_BRACE});
    default:
        break;
    }
    auto shape = CreateShape(kind, parent);
    // The cast selects by class, not by kind number, and yields null for a null shape, so a kind
    // the factory does not know comes back as null.
    if (auto* outline = dynamic_cast<CShapeTextOutline*>(shape.get())) {
        SetSampleOutline(*outline);
        if (auto* grid = dynamic_cast<CShapeTextPath*>(outline)) {
            grid->m_nCount = 2;
            // Replaces the bounds that SetSampleOutline has just set, so it has to come after that
            // call.
            grid->m_rcOutline = CRect(0, 0, 7200, 3600);
            for (int i = 0; i < grid->m_outline.GetCount(); ++i) {
                // The pointer reaches into the list, so x and y are scaled in place. The bar grows
                // from 100..1300 by 100..700 to 500..6500 by 500..3500, which fits the 7200 by
                // 3600 box. The types stay valid because no point is added or removed.
                int* p = grid->m_outline.GetPointPtr(i);
                p[0] *= 5;
                p[1] *= 5;
            }
        }
    }
    return shape;
}

CPointList CreationPoints(WORD kind, const CPoint& a, const CPoint& b) {
    CPointList points;
    const bool openEnded = kind == SHAPE_CURVE || kind == SHAPE_CLOSED_CURVE ||
                           kind == SHAPE_POLYLINE || kind == SHAPE_FREE_POLYGON;
    if (kind == SHAPE_REGULAR_POLYGON || kind == SHAPE_STAR || kind == SHAPE_STAR_POLYGON) {
        // For a drag from (10, 10) to (74, 54) the centre is (42, 32) and the corner (74, 43): on
        // the side where the drag ends, three quarters of the way down.
        points.Add((a.x + b.x) / 2, (a.y + b.y) / 2);
        points.Add(b.x, (a.y + 3 * b.y) / 4);
    } else if (kind == 0x3009) {
        // The apex is where the drag starts: start it above the middle of the base.
        points.Add((a.x + b.x) / 2, a.y);
        // The third corner mirrors this one about the apex. With the apex at x 42 and this corner
        // at 74 it falls on 10, so the base spans the whole drag.
        points.Add(b.x, b.y);
    } else if (openEnded) {
        points.Add(a.x, a.y);
        // The four clicks zigzag between the two heights at thirds of the width, in whole pixels:
        // (10, 10), (31, 54), (52, 10), (74, 54) for the drag above.
        points.Add((2 * a.x + b.x) / 3, b.y);
        points.Add((a.x + 2 * b.x) / 3, a.y);
        points.Add(b.x, b.y);
    } else {
        points.Add(a.x, a.y);
        points.Add(b.x, b.y);
    }
    return points;
}

std::unique_ptr<CShapeItem> CreateKind(TestDoc& doc, WORD kind, const CPoint& a, const CPoint& b) {
    // The result is used without a null check, so the kind must be one from the table.
    auto shape = MakeKind(doc, kind);
    shape->SetLineStyle(2);
    // Colours are stored with blue in the high byte and red in the low one: 0x993300 has blue
    // 0x99, green 0x33 and no red.
    shape->SetLineColor(0x993300);
    shape->SetFillStyle(1001);
    shape->SetFillColor(0x80C0FF);
    CPointList input = CreationPoints(kind, a, b);
    // Pixels become twips here, 15 to the pixel, so a drag of 64 by 44 gives an item of 960 by
    // 660.
    shape->SetPointsFromInput(&input);
    if (auto* curve = dynamic_cast<CShapeClosedCurve*>(shape.get()))
        curve->SetSmoothFlags(std::vector<BYTE>(static_cast<size_t>(input.GetCount()), 1));
    return shape;
}

} // namespace vzxtest
