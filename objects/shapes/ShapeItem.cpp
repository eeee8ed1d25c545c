#include "objects/shapes/ShapeItem.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/items/ItemGeometry.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeGeometry.h"
#include "platform/Archive.h"
#include "platform/DC.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinResize = 100;
constexpr int kBoundsPadding = 105;

int AwayFromZero(int v) {
    if (v >= 0 && v < kMinResize)
        return kMinResize;
    if (v < 0 && v > -kMinResize)
        return -kMinResize;
    return v;
}

} // namespace

CPoint RotateByAngle(double angle, int x, int y) {
    // Unturned, as most items are: the same point without the trigonometry.
    if (angle == 0.0)
        return {x, y};
    const double c = static_cast<float>(std::cos(angle));
    const double s = std::sin(angle);
    return {static_cast<int>(x * c + y * s), static_cast<int>(y * c - x * s)};
}

CShapeItem::CShapeItem(CIkoDoc* document, CBoardObject* parent, WORD kind)
    : CBoardItem(document, parent), m_nKind(kind) {
    m_nType = CBoardItem::typeShape;
    m_nLayer = 8;
    CIkoDoc::DrawingAttributes attributes;
    if (document && document->GetDrawingAttributes(&attributes)) {
        m_nLineStyle = attributes.lineStyle;
        m_crLine = attributes.lineColor;
        m_nFillStyle = attributes.fillStyle;
        m_crFill = attributes.fillColor;
    }
}

CPoint* CShapeItem::RotatePoint(CPoint* out, int x, int y) {
    *out = RotateByAngle(m_dAngle, x, y);
    return out;
}

CPoint* CShapeItem::PageToLocal(CPoint* out, int x, int y) const {
    const double c = static_cast<float>(std::cos(m_dAngle));
    const double s = std::sin(m_dAngle);
    const int a = x - m_ptOrigin.x;
    const int b = y - m_ptOrigin.y;
    out->SetPoint(static_cast<int>(a * c - b * s), static_cast<int>(b * c + a * s));
    return out;
}

void CShapeItem::BeginTransform(CDC* dc, int dx, int dy) {
    dc->GetWorldTransform(&m_xformSaved);
    const float c = static_cast<float>(std::cos(m_dAngle));
    const float s = static_cast<float>(std::sin(m_dAngle));
    XFORM xf{};
    xf.eM11 = c;
    xf.eM12 = -s;
    xf.eM21 = s;
    xf.eM22 = c;
    xf.eDx = static_cast<float>(dx);
    xf.eDy = static_cast<float>(dy);
    m_nSavedGraphicsMode = dc->SetGraphicsMode(GM_ADVANCED);
    dc->SetWorldTransform(&xf);
}

void CShapeItem::EndTransform(CDC* dc) {
    dc->SetWorldTransform(&m_xformSaved);
    dc->SetGraphicsMode(m_nSavedGraphicsMode);
}

void CShapeItem::Draw(CDC* dc, double scale, int dx, int dy, int, CTextMeasure*) {
    BeginTransform(dc, dx + TwipsToPixels(dc, scale, m_ptOrigin.x),
                   dy + TwipsToPixels(dc, scale, m_ptOrigin.y));
    CPointList device = DevicePoints(dc, scale, m_points);
    DrawShape(dc, scale, &device, m_nLineStyle, m_crLine, m_nFillStyle, m_crFill);
    EndTransform(dc);
}

void CShapeItem::DrawRubberBand(CDC* dc, double scale, CPointList* points) {
    DrawShape(dc, scale, points, m_nLineStyle, m_crLine, m_nFillStyle, m_crFill);
}

bool CShapeItem::IsBeingResized() {
    const CPageAttributes* attrs = GetPageAttributes();
    return attrs && attrs->m_bMouseDown && attrs->m_pHitObject == this &&
           attrs->m_nHitCode == HitCode::shapeSize;
}

bool CShapeItem::GetPreviewScale(double* fx, double* fy) {
    *fx = 1.0;
    *fy = 1.0;
    if (!IsBeingResized() || m_szSize.cx == 0 || m_szSize.cy == 0)
        return false;
    const CPageAttributes* attrs = GetPageAttributes();
    *fx = static_cast<double>(attrs->m_szNewSize.cx) / m_szSize.cx;
    *fy = static_cast<double>(attrs->m_szNewSize.cy) / m_szSize.cy;
    return true;
}

void CShapeItem::DrawHandles(CDC* dc, double scale, int dx, int dy) {
    BeginTransform(dc, dx + TwipsToPixels(dc, scale, m_ptOrigin.x),
                   dy + TwipsToPixels(dc, scale, m_ptOrigin.y));
    if (CanRotate())
        DrawRotateHandle(dc, scale, dx, dy, m_ptRotateHandle.x, m_ptRotateHandle.y);
    if (!IsBeingResized()) {
        DrawPointHandles(dc, scale, dx, dy, &m_points, 0);
        if (HasSizeHandle())
            DrawSizeHandle(dc, scale, m_szSize.cx, m_szSize.cy);
    }
    EndTransform(dc);
}

CBoardObject* CShapeItem::HitTest(int x, int y, int* hitCode) {
    CPoint p;
    PageToLocal(&p, x, y);
    int code = 0;
    if (CanRotate() && IsPointNear(p.x, p.y, m_ptRotateHandle.x, m_ptRotateHandle.y))
        code = HitCode::shapeRotate;
    for (int i = 0; code == 0 && i < m_points.GetCount(); ++i) {
        const CPointEntry e = m_points.GetEntry(i);
        if (IsPointNear(p.x, p.y, e.x, e.y))
            code = HitCode::shapePoint + i;
    }
    if (code == 0 && HasSizeHandle() && IsPointNear(p.x, p.y, m_szSize.cx, m_szSize.cy))
        code = HitCode::shapeSize;
    if (code == 0 && CRect(0, 0, m_szSize.cx, m_szSize.cy).PtInRect(p) && HitTestPixels(p.x, p.y))
        code = HitCode::shapeMove;
    if (code == 0)
        return nullptr;
    *hitCode = code;
    return this;
}

BOOL CShapeItem::HitTestPixels(int x, int y) {
    CReferenceDC reference;
    CDC* ref = &reference;
    const CPoint size = TwipsToPixelsPt(ref, 1.0, m_szSize.cx, m_szSize.cy);
    const CPoint at = TwipsToPixelsPt(ref, 1.0, x, y);
    // Only the 7 by 7 pixels around the point matter: the shape is drawn shifted so that
    // they land in a small bitmap, and pixels outside the item's own bitmap do not count. The
    // shift goes through the viewport origin, not a world transform, which would switch to the
    // advanced graphics mode whose boxes include their right and bottom edges: the test must
    // see exactly the pixels of an item-sized bitmap drawn in the default mode.
    constexpr int kReach = 3;
    constexpr int kSide = 2 * kReach + 1;
    CMemoryDC mem(ref, kSide, kSide, 0xFFFFFF);
    const CPoint savedOrigin = mem.SetViewportOrg(kReach - at.x, kReach - at.y);
    CPointList device = DevicePoints(ref, 1.0, m_points);
    DrawShape(&mem, 1.0, &device, m_nLineStyle, m_crLine, 1001, m_crFill);
    mem.SetViewportOrg(savedOrigin);
    for (int j = 0; j < kSide; ++j) {
        for (int i = 0; i < kSide; ++i) {
            const int bx = at.x - kReach + i;
            const int by = at.y - kReach + j;
            if (bx < 0 || by < 0 || bx >= size.x || by >= size.y)
                continue;
            if ((mem.GetPixel(i, j) & 0xFFFFFF) != 0xFFFFFF)
                return TRUE;
        }
    }
    return FALSE;
}

int CShapeItem::OnMouseMove(int x, int y, int hitCode) {
    CPoint clamped;
    ClampDragPoint(&clamped, x, y);
    CPoint p;
    PageToLocal(&p, clamped.x, clamped.y);
    if (hitCode == HitCode::shapeRotate) {
        m_dAngle = LineAngle(0, 0, x - m_ptOrigin.x, y - m_ptOrigin.y);
    } else if (hitCode == HitCode::shapeSize) {
        if (CPageAttributes* attrs = GetPageAttributes())
            attrs->m_szNewSize = CSize(p.x, p.y);
    } else if ((HitCode::IsPointHandle(hitCode) && (hitCode >> 24) == 0x20)) {
        if (int* pt = m_points.GetPointPtr(hitCode - HitCode::shapePoint)) {
            pt[0] = p.x;
            pt[1] = p.y;
        }
    } else {
        CRect bound;
        DragMove(x, y, hitCode, *GetBoundRect(&bound));
    }
    return 1;
}

int CShapeItem::OnLButtonUp(int, int, int hitCode) {
    if (hitCode == HitCode::shapeSize) {
        ResizeFromHandle();
        Normalize();
    } else if (hitCode != HitCode::shapeMove) {
        Normalize();
    }
    m_bMeasuring = 0;
    return 1;
}

void CShapeItem::ResizeFromHandle() {
    const CPageAttributes* attrs = GetPageAttributes();
    if (!attrs || m_szSize.cx == 0 || m_szSize.cy == 0)
        return;
    const int w = AwayFromZero(attrs->m_szNewSize.cx);
    const int h = AwayFromZero(attrs->m_szNewSize.cy);
    const double fx = static_cast<double>(w) / m_szSize.cx;
    const double fy = static_cast<double>(h) / m_szSize.cy;
    for (int i = 0; i < m_points.GetCount(); ++i) {
        int* pt = m_points.GetPointPtr(i);
        pt[0] = static_cast<int>(pt[0] * fx);
        pt[1] = static_cast<int>(pt[1] * fy);
    }
}

CRect CShapeItem::PointsBox() const {
    return m_points.GetCount() == 0 ? CRect() : BoundsOf(PointsOf(m_points));
}

void CShapeItem::ApplyBox(const CRect& box) {
    MoveItemBox(*this, m_points, box);
}

void CShapeItem::NormalizeToBox(const CRect& box) {
    ApplyBox(box);
    RecalcBounds(200);
}

int CShapeItem::Normalize() {
    CRect box = PointsBox();
    if (box.left == box.right) {
        box.right += 5;
        box.left -= 5;
    }
    if (box.top == box.bottom) {
        box.bottom += 5;
        box.top -= 5;
    }
    NormalizeToBox(box);
    return 1;
}

int CShapeItem::SetPointsFromInput(CPointList* input) {
    CIkoDoc* doc = GetDocument();
    if (!doc || input->GetCount() == 0)
        return 0;
    const CRect box = BoundsOf(PointsOf(*input));
    for (int i = 0; i < input->GetCount(); ++i) {
        const CPointEntry e = input->GetEntry(i);
        CPoint t;
        doc->PixelsToTwipsPt(&t, e.x - box.left, e.y - box.top);
        m_points.Add(t.x, t.y);
    }
    const int left = doc->PixelsToTwips(box.left);
    const int top = doc->PixelsToTwips(box.top);
    int right = doc->PixelsToTwips(box.right);
    int bottom = doc->PixelsToTwips(box.bottom);
    if (right == left)
        right = left + 4;
    if (bottom == top)
        bottom = top + 4;
    SetRect(left, top, right, bottom);
    RecalcBounds(200);
    return 1;
}

void CShapeItem::RecalcBounds(int margin) {
    m_bMeasuring = 0;
    const double angle = m_dAngle;
    const CPoint origin = m_ptOrigin;
    const WORD lineStyle = m_nLineStyle;
    const WORD fillStyle = m_nFillStyle;
    m_dAngle = 0.0;
    m_ptOrigin = CPoint();
    if (m_nLineStyle == 1)
        m_nLineStyle = 2;
    m_nFillStyle = 1001;
    CRect box = MeasurePaintedBox(m_szSize, margin, m_points,
                                  [this](CDC* mem, int at) { Draw(mem, 1.0, at, at, 1, nullptr); });
    m_dAngle = angle;
    m_ptOrigin = origin;
    m_nLineStyle = lineStyle;
    m_nFillStyle = fillStyle;
    box.InflateRect(kBoundsPadding, kBoundsPadding);
    ApplyBox(box);
}

void CShapeItem::Load(CArchive& ar, int schema) {
    const ShapeRecord shape = ReadShape(ar, schema);
    CommitShape(shape, schema);
}

CShapeItem::ShapeRecord CShapeItem::ReadShape(CArchive& ar, int schema) {
    ShapeRecord r;
    r.item = ReadItem(ar, schema);
    WORD kind = 0;
    ar >> kind;
    if (kind != m_nKind)
        AfxThrowArchiveException(CArchiveException::badClass);
    r.points.Load(ar);
    for (int i = 0; i < r.points.GetCount(); ++i) {
        const CPointEntry e = r.points.GetEntry(i);
        if (e.x < -kMaxCoordinate || e.x > kMaxCoordinate || e.y < -kMaxCoordinate ||
            e.y > kMaxCoordinate)
            AfxThrowArchiveException(CArchiveException::badClass);
    }
    ar >> r.startArrow >> r.endArrow >> r.lineStyle >> r.lineColor >> r.fillStyle >> r.fillColor >>
        r.angle;
    if (!std::isfinite(r.angle))
        AfxThrowArchiveException(CArchiveException::badClass);
    return r;
}

void CShapeItem::CommitShape(const ShapeRecord& r, int schema) {
    CommitItem(r.item, schema);
    m_points = r.points;
    m_nStartArrow = r.startArrow;
    m_nEndArrow = r.endArrow;
    m_nLineStyle = r.lineStyle;
    m_crLine = r.lineColor;
    m_nFillStyle = r.fillStyle;
    m_crFill = r.fillColor;
    m_dAngle = r.angle;
}

void CShapeItem::Store(CArchive& ar, int schema) {
    CBoardItem::Store(ar, schema);
    ar << m_nKind;
    m_points.Store(ar);
    ar.WritePacked(m_nStartArrow, m_nEndArrow, m_nLineStyle, m_crLine, m_nFillStyle, m_crFill,
                   m_dAngle);
}

void CShapeItem::SetWrapAndCaption(BYTE wrap, CString) {
    m_nWrap = wrap;
}

BOOL CShapeItem::EditProperties() {
    return EditFigure(u"图形属性");
}

void CShapeItem::DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) {}
