#include "objects/items/CreateTracker.h"

#include "documents/document/IkoDoc.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/gdi/Geometry.h"
#include "objects/items/BoardItem.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "objects/shapes/ShapeItem.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/BoxTextBlock.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kMinimumDrag = 10;
// A click this close to the start (each axis) is not a new point.
constexpr int kStartTolerance = 2;
// A click this close to the last point finishes an open-ended item.
constexpr int kFinishDistance = 4;
// Tables: the smallest box in pixels, and the cell size in twips a drag is divided by.
constexpr int kMinTablePixels = 100;
constexpr int kTableRowHeight = 400;
constexpr int kTableColumnWidth = 900;
constexpr int kDefaultTableCells = 3;
// Glyph shapes keep their own colours.
constexpr WORD kTextOutlineKind = 0x1701;
constexpr WORD kGlyphKind = 0x1702;
constexpr WORD kFilledGlyphKind = 0x1706;
// Snapping of lines with shift held.
constexpr double kDegreesPerRadian = 57.295780490442965;
constexpr double kRadiansPerDegree = 0.017453292222222222;
constexpr int kSnapDegrees = 15;

int Toward(int from, int to, int distance) {
    return to < from ? from - distance : from + distance;
}

CRect NormalBox(const CPoint& a, const CPoint& b) {
    CRect box(a, b);
    box.NormalizeRect();
    return box;
}

CPointList ListOf(const CPointVec& points) {
    CPointList list;
    for (const CPoint& p : points)
        list.Add(p.x, p.y);
    return list;
}

} // namespace

CCreateTracker::CCreateTracker(CIkoDoc* document, std::unique_ptr<CBoardItem> item)
    : m_pItem(std::move(item)), m_pDocument(document) {}

CCreateTracker::~CCreateTracker() {
    Reset();
}

void CCreateTracker::Begin(int x, int y) {
    m_points.Add(x, y);
    m_ptStart = m_ptCurrent = CPoint(x, y);
    m_bActive = TRUE;
    TakeDrawingAttributes();
}

void CCreateTracker::TakeDrawingAttributes() {
    CIkoDoc::DrawingAttributes attributes;
    if (!m_pItem || !m_pDocument || !m_pDocument->GetDrawingAttributes(&attributes))
        return;
    if (m_pItem->IsTextBox()) {
        auto* box = static_cast<CTextBoxItem*>(m_pItem.get());
        box->SetLineStyle(attributes.lineStyle);
        box->SetLineColor(attributes.lineColor);
        box->SetFillStyle(attributes.fillStyle);
        box->SetFillColor(attributes.fillColor);
        return;
    }
    if (!m_pItem->IsShape())
        return;
    auto* shape = static_cast<CShapeItem*>(m_pItem.get());
    if (shape->m_nKind == kTextOutlineKind || shape->m_nKind == kGlyphKind ||
        shape->m_nKind == kFilledGlyphKind)
        return;
    shape->SetLineStyle(attributes.lineStyle);
    shape->SetLineColor(attributes.lineColor);
    shape->SetFillStyle(attributes.fillStyle);
    shape->SetFillColor(attributes.fillColor);
}

BOOL CCreateTracker::OnMouseMove(int x, int y, BOOL shift) {
    if (!m_bActive)
        return FALSE;
    m_ptCurrent = Constrain(x, y, shift);
    return TRUE;
}

CPoint CCreateTracker::Constrain(int x, int y, BOOL shift) const {
    if (!shift || !m_pItem || m_points.GetCount() == 0)
        return CPoint(x, y);
    CPoint p0;
    m_points.GetAt(&p0, 0);
    const int dx = std::abs(x - p0.x);
    const int dy = std::abs(y - p0.y);
    if (m_pItem->IsTextBox()) {
        const int d = std::min(dx, dy);
        return CPoint(Toward(p0.x, x, d), Toward(p0.y, y, d));
    }
    if (!m_pItem->IsShape())
        return CPoint(x, y);
    const auto* shape = static_cast<const CShapeItem*>(m_pItem.get());
    if (shape->IsTwoPointLine()) {
        const int r = PointDistanceXY(p0.x, p0.y, x, y);
        int degrees = static_cast<int>(LineAngle(p0.x, p0.y, x, y) * kDegreesPerRadian + 7.5);
        degrees = degrees / kSnapDegrees * kSnapDegrees;
        const double a = degrees * kRadiansPerDegree;
        return CPoint(p0.x + static_cast<int>(DirectionX(a) * r),
                      p0.y + static_cast<int>(DirectionY(a) * r));
    }
    if (!shape->KeepsAspect())
        return CPoint(x, y);
    const CSize aspect = shape->GetAspectSize();
    if (aspect.cx <= 0 || aspect.cy <= 0)
        return CPoint(x, y);
    int w = dx;
    int h = dy;
    if (static_cast<double>(h) / aspect.cy > static_cast<double>(w) / aspect.cx)
        h = static_cast<int>(static_cast<long long>(w) * aspect.cy / aspect.cx);
    else
        w = static_cast<int>(static_cast<long long>(h) * aspect.cx / aspect.cy);
    return CPoint(Toward(p0.x, x, w), Toward(p0.y, y, h));
}

BOOL CCreateTracker::AddPoint(int x, int y, BOOL shift) {
    const CPoint p = Constrain(x, y, shift);
    const int required = GetRequiredPoints();
    const int count = m_points.GetCount();
    if (required == 0 && count >= 3) {
        CPoint last;
        m_points.GetAt(&last, count - 1);
        if (PointDistance(p.x, p.y, last.x, last.y) < kFinishDistance)
            return TRUE;
    }
    const bool atStart = std::abs(p.x - m_ptStart.x) <= kStartTolerance &&
                         std::abs(p.y - m_ptStart.y) <= kStartTolerance;
    if (atStart && !(m_pItem && m_pItem->IsSelectBox()))
        return count == required;
    m_points.Add(p.x, p.y);
    m_ptCurrent = p;
    return m_points.GetCount() == required;
}

int CCreateTracker::GetRequiredPoints() const {
    return m_pItem ? m_pItem->GetPointCount() : 0;
}

CPoint CCreateTracker::MinimumDrag(const CPoint& start, const CPoint& end) {
    if (std::abs(end.x - start.x) >= kMinimumDrag || std::abs(end.y - start.y) >= kMinimumDrag)
        return end;
    const auto step = [](int from, int to) {
        return from >= to ? from - kMinimumDrag : from + kMinimumDrag;
    };
    return CPoint(step(start.x, end.x), step(start.y, end.y));
}

void CCreateTracker::Finish() {
    if (!m_bActive)
        return;
    m_bActive = FALSE;
    if (!m_pItem || !m_pDocument)
        return;
    if (m_pItem->IsImage())
        FinishPicture();
    else if (m_pItem->IsTextBox())
        FinishTextBox();
    else if (m_pItem->IsTable())
        FinishTable();
    else if (m_pItem->IsSelectBox())
        FinishSelectBox();
    else if (m_pItem->IsShape())
        FinishShape(static_cast<CShapeItem*>(m_pItem.get()));
}

void CCreateTracker::FinishPicture() {
    const CRect box = NormalBox(m_ptStart, MinimumDrag(m_ptStart, m_ptCurrent));
    CRect twips;
    m_pDocument->PixelsToTwipsRect(&twips, box.left, box.top, box.right, box.bottom);
    m_pItem->SetRect(twips.left, twips.top, twips.right, twips.bottom);
    m_pItem->OnCreated();
}

void CCreateTracker::FinishTextBox() {
    auto* box = static_cast<CTextBoxItem*>(m_pItem.get());
    CPointList input = m_points;
    const CPoint end = MinimumDrag(m_ptStart, m_ptCurrent);
    input.Add(end.x, end.y);
    box->SetPointsFromInput(&input);
    const CRect text = box->GetTextRect();
    box->SetText(std::make_unique<CBoxTextBlock>(m_pDocument, box, CBoxTextBlock::typeTextBox,
                                                 text.Width(), text.Height(), 3));
    box->AlignText();
    box->SetFrameKind();
}

void CCreateTracker::FinishTable() {
    auto* table = static_cast<CTableItem*>(m_pItem.get());
    CRect box = NormalBox(m_ptStart, m_ptCurrent);
    box.right = std::max(box.right, box.left + kMinTablePixels);
    box.bottom = std::max(box.bottom, box.top + kMinTablePixels);
    CPoint size;
    m_pDocument->PixelsToTwipsPt(&size, box.Width(), box.Height());
    int rows = std::max(size.y / kTableRowHeight, 1);
    int columns = std::max(size.x / kTableColumnWidth, 1);
    if (rows < 2 && columns < 2)
        rows = columns = kDefaultTableCells;
    // The grid holds at most 60 rows and 40 columns; a larger drag gets the largest grid.
    rows = std::min(rows, CTableModel::kMaxRows);
    columns = std::min(columns, CTableModel::kMaxColumns);
    auto model = std::make_unique<CTableModel>(m_pDocument, table);
    model->Build(rows, columns, nullptr);
    const int left = m_pDocument->PixelsToTwips(box.left);
    const int top = m_pDocument->PixelsToTwips(box.top);
    const int width = model->GetWidth();
    const int height = model->GetHeight();
    table->SetModel(std::move(model));
    table->SetRect(left, top, left + width, top + height);
}

void CCreateTracker::FinishSelectBox() {
    const CRect box = NormalBox(m_ptStart, m_ptCurrent);
    CRect twips;
    m_pDocument->PixelsToTwipsRect(&twips, box.left, box.top, box.right, box.bottom);
    m_pItem->SetRect(twips.left, twips.top, twips.right, twips.bottom);
}

void CCreateTracker::FinishShape(CShapeItem* shape) {
    CPointList work = m_points;
    const int required = GetRequiredPoints();
    Built built{shape, std::nullopt};
    if (required == 2) {
        if (work.GetCount() < 2)
            work.Add(m_ptCurrent.x, m_ptCurrent.y);
        int* second = work.GetPointPtr(1);
        const CPoint end = MinimumDrag(m_ptStart, CPoint(second[0], second[1]));
        second[0] = end.x;
        second[1] = end.y;
        built = ReplaceTwoPointShape(shape, &work);
    } else if (required == 0) {
        built = ReplaceOpenShape(shape);
    }
    built.shape->SetPointsFromInput(&work);
    // Curves keep one smooth flag per point.
    if (built.smooth)
        static_cast<CShapeClosedCurve*>(built.shape)
            ->SetSmoothFlags(
                std::vector<BYTE>(static_cast<size_t>(work.GetCount()), *built.smooth));
    built.shape->m_bMeasuring = 0;
}

CCreateTracker::Built CCreateTracker::ReplaceTwoPointShape(CShapeItem* shape, CPointList* work) {
    const WORD kind = shape->m_nKind;
    if (kind != SHAPE_LINE && kind != SHAPE_STAR_POLYGON && kind != SHAPE_BURST)
        return {shape, std::nullopt};
    CPoint a;
    CPoint b;
    work->GetAt(&a, 0);
    work->GetAt(&b, 1);
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < kMinimumDrag)
        b.x = a.x + kMinimumDrag;
    if (kind == SHAPE_LINE) {
        // An S-shaped smooth curve through two control points a third of the way along.
        const int f = PointDistanceXY(a.x, a.y, b.x, b.y);
        const CPoint u = OffsetFromLineEnd(a.x, a.y, b.x, b.y, (-2 * f) / 3, f / 3);
        const CPoint w = OffsetFromLineEnd(a.x, a.y, b.x, b.y, f / -3, f / -3);
        *work = ListOf({a, u, w, b});
        return {Replace(std::make_unique<CShapeCurve>(m_pDocument, shape->GetParent())), 1};
    }
    if (kind == SHAPE_STAR_POLYGON) {
        const int corners = static_cast<CShapeStarPolygon*>(shape)->GetCorners();
        *work = ListOf(StarOutline(RegularPolygonCorners(a, b, corners)));
    } else {
        static_cast<CShapeBurst*>(shape)->BuildOutline(work, a.x, a.y, b.x, b.y);
    }
    return {Replace(std::make_unique<CShapeClosedCurve>(m_pDocument, shape->GetParent())), 0};
}

CCreateTracker::Built CCreateTracker::ReplaceOpenShape(CShapeItem* shape) {
    switch (shape->m_nKind) {
    case SHAPE_CURVE:
    case SHAPE_CLOSED_CURVE:
        return {shape, 0};
    case SHAPE_POLYLINE:
        return {Replace(std::make_unique<CShapeCurve>(m_pDocument, shape->GetParent())), 1};
    case SHAPE_FREE_POLYGON:
        return {Replace(std::make_unique<CShapeClosedCurve>(m_pDocument, shape->GetParent())), 1};
    default:
        return {shape, std::nullopt};
    }
}

CShapeItem* CCreateTracker::Replace(std::unique_ptr<CShapeItem> shape) {
    const auto* old = static_cast<const CShapeItem*>(m_pItem.get());
    shape->SetLineStyle(old->GetLineStyle());
    shape->SetLineColor(old->GetLineColor());
    shape->SetFillStyle(old->GetFillStyle());
    shape->SetFillColor(old->GetFillColor());
    CShapeItem* result = shape.get();
    m_pItem = std::move(shape);
    return result;
}

void CCreateTracker::DrawFeedback(CDC* dc, int dx, int dy) {
    if (!m_pItem)
        return;
    CPointList band;
    for (int i = 0; i < m_points.GetCount(); ++i) {
        const CPointEntry e = m_points.GetEntry(i);
        band.Add(e.x + dx, e.y + dy);
    }
    band.Add(m_ptCurrent.x + dx, m_ptCurrent.y + dy);
    CPageAttributes* attributes = m_pDocument ? m_pDocument->GetPageAttributes() : nullptr;
    m_pItem->DrawRubberBand(dc, attributes ? attributes->m_dScale : 1.0, &band);
}

std::unique_ptr<CBoardItem> CCreateTracker::DetachItem() {
    return std::move(m_pItem);
}

void CCreateTracker::Reset() {
    m_pItem.reset();
    m_bActive = FALSE;
}
