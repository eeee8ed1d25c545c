/*
 * Turns a centre and one corner into regular polygons and stars, and a drag box into a jagged
 * burst. A polygon keeps its points and a corner count; its corners are worked out again from
 * these for drawing and for its box, and a star threads its outline through the same corners.
 * Because the corners can reach beyond the two points, input, normalising and the vertex commands
 * take the box from the corners. A burst instead stretches a fixed point table over its box.
 */
#include "objects/shapes/PolygonShapes.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/Geometry.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// One burst outline with its extent, which must be the true smallest and largest x and y of the
// table, because mapping sends these values to the edges of the target box.
struct BurstDesign {
    int minX;
    int maxX;
    int minY;
    int maxY;
    const POINT* points;
    int count;
};

constexpr POINT kBurst1[] = {
    {23, 59},   {317, 138}, {362, 58},  {466, 128}, {624, 13},  {608, 118}, {788, 101}, {716, 158},
    {903, 174}, {756, 217}, {925, 276}, {722, 269}, {778, 370}, {602, 298}, {569, 403}, {454, 308},
    {366, 440}, {334, 322}, {208, 361}, {248, 288}, {13, 301},  {165, 246}, {7, 183},   {204, 163}};
constexpr POINT kBurst2[] = {{194, 7},   {364, 147}, {411, 54},  {486, 104}, {625, 14},  {614, 133},
                             {760, 79},  {690, 149}, {910, 152}, {717, 209}, {771, 247}, {691, 268},
                             {796, 336}, {618, 309}, {631, 372}, {515, 342}, {492, 402}, {419, 372},
                             {370, 421}, {321, 388}, {210, 460}, {207, 390}, {59, 381},  {145, 332},
                             {5, 280},   {169, 255}, {54, 186},  {231, 176}};
constexpr POINT kBurst3[] = {{4, 99},    {414, 143}, {544, 44},  {590, 160}, {844, 101},
                             {716, 222}, {933, 318}, {670, 315}, {617, 448}, {468, 369},
                             {246, 440}, {304, 306}, {73, 302},  {240, 205}};

constexpr BurstDesign kBursts[] = {
    {7, 925, 13, 440, kBurst1, static_cast<int>(std::size(kBurst1))},
    {5, 910, 7, 460, kBurst2, static_cast<int>(std::size(kBurst2))},
    {4, 933, 44, 448, kBurst3, static_cast<int>(std::size(kBurst3))},
};

// One design coordinate mapped into the span a..b, mirrored when b lies before a.
int MapCoordinate(int v, int lo, int hi, int a, int b) {
    // With a before b, v is measured from lo, otherwise back from hi, which mirrors the outline.
    // For v = 23 in 7..925, the span 0..918 gives 16 and the span 918..0 gives 909.
    const long long along = a < b ? v - lo : lo + hi - v;
    // The product is formed in 64 bits, since a long span times a design distance can exceed an
    // int before the division.
    return static_cast<int>(std::min(a, b) +
                            std::llabs(static_cast<long long>(a) - b) * along / (hi - lo));
}

} // namespace

std::unique_ptr<CShapeItem> CreatePolygonShape(WORD kind, CIkoDoc* document, CBoardObject* parent) {
    switch (kind) {
    case SHAPE_REGULAR_POLYGON:
        return std::make_unique<CShapeRegularPolygon>(document, parent, 0);
    case SHAPE_STAR:
        return std::make_unique<CShapeStar>(document, parent, 0);
    default:
        return nullptr;
    }
}

CPointVec RegularPolygonCorners(const CPoint& c, const CPoint& v0, int n) {
    CPointVec corners;
    if (n < 1)
        return corners;
    corners.reserve(static_cast<size_t>(n));
    // The given corner goes in unchanged, so rounding cannot move it; only the others are computed
    // from angle and radius.
    corners.push_back(v0);
    const int r = PointDistanceXY(c.x, c.y, v0.x, v0.y);
    const double a0 = LineAngle(c.x, c.y, v0.x, v0.y);
    const double step = kTwoPi / n;
    for (int i = 1; i < n; ++i) {
        double a = i * step + a0;
        if (a > kTwoPi)
            a -= kTwoPi;
        corners.emplace_back(c.x + static_cast<int>(DirectionX(a) * r),
                             c.y + static_cast<int>(DirectionY(a) * r));
    }
    return corners;
}

CPointVec StarOutline(const CPointVec& v) {
    const size_t n = v.size();
    CPointVec outline;
    outline.reserve(2 * n);
    for (size_t k = 0; k < n; ++k) {
        // One chord runs from corner k to k + 2, the other from k + 1 to k - 1. With five corners
        // and k = 0 these are 0-2 and 1-4, crossing between corners 0 and 1. Adding n first keeps
        // the unsigned index from wrapping at k = 0.
        const CPoint& a = v[(k + 2) % n];
        const CPoint& b = v[(k + 1) % n];
        const CPoint& c = v[(k + n - 1) % n];
        outline.push_back(v[k]);
        outline.push_back(LineIntersection(v[k].x, v[k].y, a.x, a.y, b.x, b.y, c.x, c.y));
    }
    return outline;
}

// ---- Regular polygons and stars ----

CShapeRegularPolygon::CShapeRegularPolygon(CIkoDoc* document, CBoardObject* parent, WORD kind,
                                           int corners)
    : CAutoShape(document, parent, kind), m_nCorners(corners) {}

CPointVec CShapeRegularPolygon::Corners(const CPointVec& pts) const {
    if (pts.size() < 2)
        return {};
    return RegularPolygonCorners(pts[0], pts[1], m_nCorners);
}

void CShapeRegularPolygon::Load(CArchive& ar, int schema) {
    const ShapeRecord shape = ReadShape(ar, schema);
    int corners = 0;
    ar >> corners;
    // The count is checked before anything is committed, so a refused one never reaches the shape.
    // MinCorners is virtual: 4 is accepted for a polygon but refused for a star.
    if (corners < MinCorners() || corners > kMaxCorners)
        AfxThrowArchiveException(CArchiveException::badClass);
    CommitShape(shape, schema);
    SetStored(m_nCorners, corners);
}

void CShapeRegularPolygon::Store(CArchive& ar, int schema) {
    CShapeItem::Store(ar, schema);
    ar << m_nCorners;
}

void CShapeRegularPolygon::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                     WORD fc, COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    const CPointVec corners = Corners(pts);
    if (corners.size() < 2)
        return;
    DrawPolygon(dc, zoom, corners, ls, lc, fc, fcol);
    if (!IsMeasuring())
        return;
    DrawRuler(dc, zoom, pts[0], corners[0], FALSE);
    DrawDirectionLabel(dc, corners[1].x, corners[1].y, corners[0].x, corners[0].y);
}

void CShapeStar::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD fc,
                           COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    // The distance is the sum of both offsets, not the straight line: a corner at (6, 3) from the
    // centre draws nothing, one at (6, 4) does.
    if (pts.size() < 2 || std::abs(pts[1].x - pts[0].x) + std::abs(pts[1].y - pts[0].y) < 10)
        return;
    const CPointVec corners = Corners(pts);
    if (corners.empty())
        return;
    const CPointVec outline = StarOutline(corners);
    DrawPolygon(dc, zoom, outline, ls, lc, fc, fcol);
    if (!IsMeasuring())
        return;
    DrawRuler(dc, zoom, pts[0], corners[0], FALSE);
    DrawDirectionLabel(dc, outline[1].x, outline[1].y, outline[0].x, outline[0].y);
}

int CShapeRegularPolygon::SetPointsFromInput(CPointList* input) {
    CIkoDoc* doc = GetDocument();
    // These checks come before any point is added, and they guarantee that Corners returns at
    // least one corner, which BoundsOf needs.
    if (!doc || input->GetCount() < 2 || m_nCorners < 1)
        return 0;
    for (int i = 0; i < input->GetCount(); ++i) {
        const CPointEntry e = input->GetEntry(i);
        CPoint t;
        doc->PixelsToTwipsPt(&t, e.x, e.y);
        ChangePoints().Add(t.x, t.y);
    }
    // The points become relative to the corner box, while the item's rectangle carries the
    // position. For a square with centre (1000, 1000) and corner (1000, 600) the box runs from
    // about 600 to 1400 both ways, so the points become about (400, 400) and (400, 0).
    const CRect box = BoundsOf(Corners(PointsOf(GetPoints())));
    for (int i = 0; i < GetPoints().GetCount(); ++i) {
        int* p = ChangePoints().GetPointPtr(i);
        p[0] -= box.left;
        p[1] -= box.top;
    }
    // A side of zero length is widened to 4 twips so that the item's rectangle is not empty.
    SetRect(box.left, box.top, box.right == box.left ? box.left + 4 : box.right,
            box.bottom == box.top ? box.top + 4 : box.bottom);
    return 1;
}

int CShapeRegularPolygon::Normalize() {
    const CPointVec corners = Corners(PointsOf(GetPoints()));
    if (corners.empty())
        return CShapeItem::Normalize();
    CRect box = BoundsOf(corners);
    if (box.left + 4 >= box.right)
        box.right = box.left + 4;
    if (box.top + 4 >= box.bottom)
        box.bottom = box.top + 4;
    NormalizeToBox(box);
    return TRUE;
}

BOOL CShapeRegularPolygon::AddVertex() {
    if (!CanAddVertex())
        return FALSE;
    SetStored(m_nCorners, m_nCorners + 1);
    // The centre and first corner stay, but another corner count changes the box around them, so
    // points and bounds must be brought in line again.
    Normalize();
    return TRUE;
}

BOOL CShapeRegularPolygon::RemoveVertex() {
    if (!CanRemoveVertex())
        return FALSE;
    SetStored(m_nCorners, m_nCorners - 1);
    Normalize();
    return TRUE;
}

// ---- Burst ----

void CShapeBurst::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc, WORD fc,
                            COLORREF fcol) {
    if (points->GetCount() < 2)
        return;
    const CPointEntry a = points->GetEntry(0);
    const CPointEntry b = points->GetEntry(1);
    CPointList outline;
    BuildOutline(&outline, a.x, a.y, b.x, b.y);
    DrawPointListPath(dc, zoom, ls, lc, fc, fcol, &outline);
    DrawBoxDimensions(dc, zoom, points);
}

BOOL CShapeBurst::BuildOutline(CPointList* out, int x1, int y1, int x2, int y2) const {
    out->RemoveAll();
    // The variant is checked after the list is emptied, so an unknown one leaves no old outline
    // behind.
    if (m_nVariant < 1 || m_nVariant > static_cast<int>(std::size(kBursts)))
        return FALSE;
    const BurstDesign& d = kBursts[m_nVariant - 1];
    for (int i = 0; i < d.count; ++i)
        out->Add(d.points[i].x, d.points[i].y);
    MapToBox(d.minX, d.maxX, d.minY, d.maxY, out, x1, y1, x2, y2);
    return TRUE;
}

void CShapeBurst::MapToBox(int minX, int maxX, int minY, int maxY, CPointList* points, int x1,
                           int y1, int x2, int y2) {
    if (maxX == minX || maxY == minY)
        return;
    for (int i = 0; i < points->GetCount(); ++i) {
        int* p = points->GetPointPtr(i);
        p[0] = MapCoordinate(p[0], minX, maxX, x1, x2);
        p[1] = MapCoordinate(p[1], minY, maxY, y1, y2);
    }
}
