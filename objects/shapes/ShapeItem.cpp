/*
 * Draws, hit-tests, edits and serialises a rotatable page shape whose points are kept in twips
 * relative to its own origin. Page coordinates come in through PageToLocal and paint goes out
 * through the world transform of BeginTransform; the two must stay inverse, or handles drift away
 * from the drawing. A drag runs from HitTest, whose code picks the handle, through OnMouseMove to
 * OnLButtonUp, which applies a pending resize and renews the box. The box is measured by painting
 * through the virtual DrawShape, and loading reads a whole record before CommitShape applies it.
 */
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

// Keeps a dragged extent at least kMinResize from zero while preserving its sign, so a flipped
// resize stays flipped: 40 becomes 100, -40 becomes -100, -250 is unchanged. Zero counts as
// positive and gives 100.
int AwayFromZero(int v) {
    if (v >= 0 && v < kMinResize)
        return kMinResize;
    if (v < 0 && v > -kMinResize)
        return -kMinResize;
    return v;
}

} // namespace

// Positive angles turn counter-clockwise on a y-down page: a quarter turn takes (100, 0) to (0,
// -100). The casts truncate toward zero, so turning a point there and back can lose a twip.
CPoint RotateByAngle(double angle, int x, int y) {
    // Unturned, as most items are: the same point without the trigonometry.
    if (angle == 0.0)
        return {x, y};
    const double c = static_cast<float>(std::cos(angle));
    const double s = std::sin(angle);
    return {static_cast<int>(x * c + y * s), static_cast<int>(y * c - x * s)};
}

// The kind is fixed here for the object's life, and ReadShape later compares the archive against
// it. Without a document, or when it supplies no drawing attributes, the line and fill keep their
// initial values.
CShapeItem::CShapeItem(CIkoDoc* document, CBoardObject* parent, WORD kind)
    : CBoardItem(document, parent), m_nKind(kind) {
    m_nType = CBoardItem::typeShape;
    SetLayer(8);
    CIkoDoc::DrawingAttributes attributes;
    if (document && document->GetDrawingAttributes(&attributes)) {
        SetLineStyle(attributes.lineStyle);
        SetLineColor(attributes.lineColor);
        SetFillStyle(attributes.fillStyle);
        SetFillColor(attributes.fillColor);
    }
}

CPoint* CShapeItem::RotatePoint(CPoint* out, int x, int y) {
    *out = RotateByAngle(GetAngle(), x, y);
    return out;
}

// The inverse of RotateByAngle after the origin is subtracted: with the origin at (0, 0) and a
// quarter turn, page point (0, -100) comes back as local (100, 0). Changing a sign here requires
// the matching change in RotateByAngle and BeginTransform.
CPoint* CShapeItem::PageToLocal(CPoint* out, int x, int y) const {
    const double c = static_cast<float>(std::cos(GetAngle()));
    const double s = std::sin(GetAngle());
    const int a = x - GetOrigin().x;
    const int b = y - GetOrigin().y;
    out->SetPoint(static_cast<int>(a * c - b * s), static_cast<int>(b * c + a * s));
    return out;
}

// The old transform and graphics mode are saved in members, one slot each, so calls must be paired
// with EndTransform and must not nest on the same item. The matrix gives x' = x*c + y*s + dx and
// y' = y*c - x*s + dy, the same turn as RotateByAngle.
void CShapeItem::BeginTransform(CDC* dc, int dx, int dy) {
    dc->GetWorldTransform(&m_xformSaved);
    const float c = static_cast<float>(std::cos(GetAngle()));
    const float s = static_cast<float>(std::sin(GetAngle()));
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
    // The transform goes back before the mode: by GDI's rules a world transform can be set only in
    // GM_ADVANCED, and that mode can be left only once the transform is the identity.
    dc->SetWorldTransform(&m_xformSaved);
    dc->SetGraphicsMode(m_nSavedGraphicsMode);
}

void CShapeItem::Draw(CDC* dc, double scale, int dx, int dy, int, CTextMeasure*) {
    BeginTransform(dc, dx + TwipsToPixels(dc, scale, GetOrigin().x),
                   dy + TwipsToPixels(dc, scale, GetOrigin().y));
    CPointList device = DevicePoints(dc, scale, GetPoints());
    DrawShape(dc, scale, &device, GetLineStyle(), GetLineColor(), GetFillStyle(), GetFillColor());
    EndTransform(dc);
}

void CShapeItem::DrawRubberBand(CDC* dc, double scale, CPointList* points) {
    DrawShape(dc, scale, points, GetLineStyle(), GetLineColor(), GetFillStyle(), GetFillColor());
}

bool CShapeItem::IsBeingResized() {
    // The hit object is compared as well as the code, because the page attributes describe one
    // drag for the whole page and other shapes must not react to it.
    const CPageAttributes* attrs = GetPageAttributes();
    return attrs && attrs->m_bMouseDown && attrs->m_pHitObject == this &&
           attrs->m_nHitCode == HitCode::shapeSize;
}

// Both factors are 1.0 whenever the result is false, so callers may multiply without testing it. A
// 2000 twip wide shape dragged to 3000 gives 1.5; dragging past the origin gives a negative
// factor, a mirror image. The zero test guards the divisions.
bool CShapeItem::GetPreviewScale(double* fx, double* fy) {
    *fx = 1.0;
    *fy = 1.0;
    if (!IsBeingResized() || GetSize().cx == 0 || GetSize().cy == 0)
        return false;
    const CPageAttributes* attrs = GetPageAttributes();
    *fx = static_cast<double>(attrs->m_szNewSize.cx) / GetSize().cx;
    *fy = static_cast<double>(attrs->m_szNewSize.cy) / GetSize().cy;
    return true;
}

void CShapeItem::DrawHandles(CDC* dc, double scale, int dx, int dy) {
    BeginTransform(dc, dx + TwipsToPixels(dc, scale, GetOrigin().x),
                   dy + TwipsToPixels(dc, scale, GetOrigin().y));
    if (CanRotate())
        DrawRotateHandle(dc, scale, dx, dy, m_ptRotateHandle.x, m_ptRotateHandle.y);
    // During a resize the stored points still hold the old geometry until the button is released,
    // so their handles would not match the preview.
    if (!IsBeingResized()) {
        DrawPointHandles(dc, scale, dx, dy, &GetPoints(), 0);
        if (HasSizeHandle())
            DrawSizeHandle(dc, scale, GetSize().cx, GetSize().cy);
    }
    EndTransform(dc);
}

// Candidates are tried in a fixed order: rotation handle, points by index, size handle, then the
// body. Handles therefore win where they overlap the paint, and the lowest point index wins among
// coinciding points. On a miss hitCode is left untouched.
CBoardObject* CShapeItem::HitTest(int x, int y, int* hitCode) {
    CPoint p;
    PageToLocal(&p, x, y);
    int code = 0;
    if (CanRotate() && IsPointNear(p.x, p.y, m_ptRotateHandle.x, m_ptRotateHandle.y))
        code = HitCode::shapeRotate;
    for (int i = 0; code == 0 && i < GetPoints().GetCount(); ++i) {
        const CPointEntry e = GetPoints().GetEntry(i);
        if (IsPointNear(p.x, p.y, e.x, e.y))
            code = HitCode::shapePoint + i;
    }
    if (code == 0 && HasSizeHandle() && IsPointNear(p.x, p.y, GetSize().cx, GetSize().cy))
        code = HitCode::shapeSize;
    // The cheap box test comes first, so the shape is painted into a bitmap only for points inside
    // its box.
    if (code == 0 && CRect(0, 0, GetSize().cx, GetSize().cy).PtInRect(p) && HitTestPixels(p.x, p.y))
        code = HitCode::shapeMove;
    if (code == 0)
        return nullptr;
    *hitCode = code;
    return this;
}

BOOL CShapeItem::HitTestPixels(int x, int y) {
    CReferenceDC reference;
    CDC* ref = &reference;
    const CPoint size = TwipsToPixelsPt(ref, 1.0, GetSize().cx, GetSize().cy);
    const CPoint at = TwipsToPixelsPt(ref, 1.0, x, y);
    // Only the 7 by 7 pixels around the point matter: the shape is drawn shifted so that
    // they land in a small bitmap, and pixels outside the item's own bitmap do not count. The
    // shift goes through the viewport origin, not a world transform, which would switch to the
    // advanced graphics mode whose boxes include their right and bottom edges: the test must
    // see exactly the pixels of an item-sized bitmap drawn in the default mode.
    constexpr int kReach = 3;
    constexpr int kSide = 2 * kReach + 1;
    CMemoryDC mem(ref, kSide, kSide, 0xFFFFFF);
    // Item pixel (at.x, at.y) lands on the bitmap's centre (3, 3): for at = (50, 20) the shift is
    // (-47, -17). The loop below reverses this to get item coordinates back.
    const CPoint savedOrigin = mem.SetViewportOrg(kReach - at.x, kReach - at.y);
    CPointList device = DevicePoints(ref, 1.0, GetPoints());
    // The style 1001 replaces the stored fill for this painting only; the item itself is not
    // changed.
    DrawShape(&mem, 1.0, &device, GetLineStyle(), GetLineColor(), 1001, GetFillColor());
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

// A size drag only records the wanted size in the page attributes, while point and rotation drags
// change the item at once. After a point drag the box is out of date until OnLButtonUp calls
// Normalize.
int CShapeItem::OnMouseMove(int x, int y, int hitCode) {
    CPoint clamped;
    ClampDragPoint(&clamped, x, y);
    CPoint p;
    PageToLocal(&p, clamped.x, clamped.y);
    if (hitCode == HitCode::shapeRotate) {
        // Rotation uses the unclamped mouse position relative to the origin, since only its
        // direction matters.
        SetAngle(LineAngle(0, 0, x - GetOrigin().x, y - GetOrigin().y));
    } else if (hitCode == HitCode::shapeSize) {
        if (CPageAttributes* attrs = GetPageAttributes())
            attrs->m_szNewSize = CSize(p.x, p.y);
    } else if ((HitCode::IsPointHandle(hitCode) && (hitCode >> 24) == 0x20)) {
        // HitTest formed the code as shapePoint + index, so the subtraction recovers the index.
        // The pointer addresses x and y as two adjacent ints.
        if (int* pt = ChangePoints().GetPointPtr(hitCode - HitCode::shapePoint)) {
            pt[0] = p.x;
            pt[1] = p.y;
        }
    } else {
        CRect bound;
        DragMove(x, y, hitCode, *GetBoundRect(&bound));
    }
    return 1;
}

// The points must be scaled before Normalize measures them. A plain move leaves the geometry
// alone, so it skips the costly repainting.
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

// Scales the points about the local origin: width 2000 dragged to 3000 gives 1.5, and x = 400
// becomes 600. A width of -1000 gives -0.5 and x = -200; Normalize then shifts the mirrored points
// back to start at zero.
void CShapeItem::ResizeFromHandle() {
    const CPageAttributes* attrs = GetPageAttributes();
    if (!attrs || GetSize().cx == 0 || GetSize().cy == 0)
        return;
    const int w = AwayFromZero(attrs->m_szNewSize.cx);
    const int h = AwayFromZero(attrs->m_szNewSize.cy);
    const double fx = static_cast<double>(w) / GetSize().cx;
    const double fy = static_cast<double>(h) / GetSize().cy;
    for (int i = 0; i < GetPoints().GetCount(); ++i) {
        int* pt = ChangePoints().GetPointPtr(i);
        pt[0] = static_cast<int>(pt[0] * fx);
        pt[1] = static_cast<int>(pt[1] * fy);
    }
}

CRect CShapeItem::PointsBox() const {
    return GetPoints().GetCount() == 0 ? CRect() : BoundsOf(PointsOf(GetPoints()));
}

void CShapeItem::ApplyBox(const CRect& box) {
    MoveItemBox(*this, ChangePoints(), box);
}

// ApplyBox must run first, because RecalcBounds hands the item's current size to the measuring
// step.
void CShapeItem::NormalizeToBox(const CRect& box) {
    ApplyBox(box);
    RecalcBounds(200);
}

// A flat box is widened to 10 twips so that it has an area: a horizontal line at y = 300 gets top
// 295 and bottom 305. With no points the box becomes -5 to 5 both ways.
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

// Points are taken relative to the input's top-left corner before conversion, so the local ones
// start at (0, 0), while SetRect puts that corner on the page. They are appended, so the shape's
// list must be empty beforehand.
int CShapeItem::SetPointsFromInput(CPointList* input) {
    CIkoDoc* doc = GetDocument();
    if (!doc || input->GetCount() == 0)
        return 0;
    const CRect box = BoundsOf(PointsOf(*input));
    for (int i = 0; i < input->GetCount(); ++i) {
        const CPointEntry e = input->GetEntry(i);
        CPoint t;
        doc->PixelsToTwipsPt(&t, e.x - box.left, e.y - box.top);
        ChangePoints().Add(t.x, t.y);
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

// Measures by running the ordinary Draw with the item temporarily unturned, at origin (0, 0) and
// with substitute styles, so the box is in local coordinates. Draw reads these members, which is
// why they are changed rather than passed.
void CShapeItem::RecalcBounds(int margin) {
    m_bMeasuring = 0;
    const double angle = GetAngle();
    const CPoint origin = GetOrigin();
    const WORD lineStyle = GetLineStyle();
    const WORD fillStyle = GetFillStyle();
    SetAngle(0.0);
    SetOrigin(CPoint());
    if (GetLineStyle() == 1)
        SetLineStyle(2);
    SetFillStyle(1001);
    CRect box = MeasurePaintedBox(GetSize(), margin, GetPoints(),
                                  [this](CDC* mem, int at) { Draw(mem, 1.0, at, at, 1, nullptr); });
    // The real values must be back before ApplyBox, which moves the item to keep the shape in
    // place; restoring the origin afterwards would undo that move.
    SetAngle(angle);
    SetOrigin(origin);
    SetLineStyle(lineStyle);
    SetFillStyle(fillStyle);
    box.InflateRect(kBoundsPadding, kBoundsPadding);
    ApplyBox(box);
}

// An exception from ReadShape leaves the shape's own fields as they were, because assignment
// starts only after every check has passed.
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
    // The order and the widths of these fields must match the WritePacked call in Store.
    ar >> r.startArrow >> r.endArrow >> r.lineStyle >> r.lineColor >> r.fillStyle >> r.fillColor >>
        r.angle;
    // A NaN or infinite angle would spoil every sine and cosine, and converting such results to
    // int is undefined.
    if (!std::isfinite(r.angle))
        AfxThrowArchiveException(CArchiveException::badClass);
    return r;
}

void CShapeItem::CommitShape(const ShapeRecord& r, int schema) {
    CommitItem(r.item, schema);
    ChangePoints() = r.points;
    SetArrows(r.startArrow, r.endArrow);
    SetLineStyle(r.lineStyle);
    SetLineColor(r.lineColor);
    SetFillStyle(r.fillStyle);
    SetFillColor(r.fillColor);
    SetAngle(r.angle);
}

void CShapeItem::Store(CArchive& ar, int schema) {
    CBoardItem::Store(ar, schema);
    ar << m_nKind;
    GetPoints().Store(ar);
    // The argument types decide the bytes: 1 + 1 + 2 + 4 + 2 + 4 + 8 = 22, without padding.
    // Changing a getter's return type would change the stored format.
    ar.WritePacked(GetStartArrow(), GetEndArrow(), GetLineStyle(), GetLineColor(), GetFillStyle(),
                   GetFillColor(), GetAngle());
}

CPointList& CShapeItem::ChangePoints() {
    Changed();
    return m_points;
}

void CShapeItem::SetWrapAndCaption(BYTE wrap, CString) {
    SetWrap(wrap);
}

BOOL CShapeItem::EditProperties() {
    return EditFigure(u"图形属性");
}

// The base paints nothing; each kind supplies its geometry here, and with it its hit area and
// measured box.
void CShapeItem::DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) {}
