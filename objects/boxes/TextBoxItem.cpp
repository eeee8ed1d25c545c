/*
 * Keeps a block of rich text in step with the points, angle and stored form of the box around it,
 * and passes text editing on to that block. Mouse points arrive in page coordinates, are turned
 * into the box's own and shifted by the text origin before the block sees them. After a resize, a
 * moved point or a new frame kind, Normalize measures the bounds by painting into memory, fits the
 * text and aligns it, in that order. The active text held in the page attributes decides whether
 * copy and delete act on the text or on the whole box.
 */
#include "objects/boxes/TextBoxItem.h"

#include "documents/document/IkoDoc.h"
#include "documents/views/PageWnd.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/Units.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemGeometry.h"
#include "objects/items/ItemList.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeGeometry.h"
#include "platform/Archive.h"
#include "platform/DC.h"
#include "platform/RectTracker.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TextMeasure.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// In twips, the smallest width and height that creating or sizing a box can give it.
constexpr int kMinBox = 20;
constexpr int kBoundsPadding = 105;
constexpr int kRenderMargin = 40;

bool InItemBound(int v) {
    return v >= -CBoardItem::kMaxCoordinate && v <= CBoardItem::kMaxCoordinate;
}

} // namespace

CTextBoxItem* TextBoxOf(CTextBlock* block) {
    // The type code is tested first and the cast then checks the parent, so a block of another
    // kind, or one whose parent is no text box, gives null.
    if (!block || block->GetType() != CBoxTextBlock::typeTextBox)
        return nullptr;
    return dynamic_cast<CTextBoxItem*>(block->GetParentObject());
}

CTextBoxItem::CTextBoxItem(CIkoDoc* document, CBoardObject* parent) : CBoardItem(document, parent) {
    m_nType = typeTextBox;
    SetLayer(8);
}

CTextBoxItem::~CTextBoxItem() {
    // Done here and not left to the member's own destructor, so the block goes while the points
    // and the rotation still exist.
    DeleteContent();
}

void CTextBoxItem::DeleteContent() {
    // The block takes itself out of the page's attributes as it goes.
    m_pText.reset();
}

CTextBlock* CTextBoxItem::GetText() const {
    return m_pText.get();
}

void CTextBoxItem::SetText(std::unique_ptr<CBoxTextBlock> text) {
    // The old block is destroyed before the new one is taken over, and null leaves the box without
    // text. Size and alignment are not touched: UpdateTextArea and AlignText are separate calls.
    DeleteContent();
    Changed();
    m_pText = std::move(text);
}

// ---- Rotation ----

CPoint* CTextBoxItem::RotatePoint(CPoint* out, int x, int y) {
    *out = CItemRotation::Rotate(m_dAngle, x, y);
    return out;
}

CPoint CTextBoxItem::PageToLocal(int x, int y) const {
    return CItemRotation::ToLocal(m_dAngle, GetOrigin(), x, y);
}

void CTextBoxItem::BeginTransform(CDC* pDC, int x, int y) {
    // Needs a matching EndTransform on the same DC. Between the two, drawing coordinates are
    // relative to the item's origin.
    m_rotation.Begin(pDC, m_dAngle, x, y);
}

void CTextBoxItem::EndTransform(CDC* pDC) {
    m_rotation.End(pDC);
}

// The text origin is item-local, so it comes off after the page point is turned into the
// box's coordinates: a click in a turned box lands on the text under it.
CPoint CTextBoxItem::TextPoint(int x, int y) const {
    const CPoint local = PageToLocal(x, y);
    return {local.x - m_ptTextOrigin.x, local.y - m_ptTextOrigin.y};
}

CRect CTextBoxItem::GetPaintedRect() {
    CRect painted = CBoardItem::GetPaintedRect();
    if (!m_pText)
        return painted;
    const CPoint& at = m_ptTextOrigin;
    const int width = m_pText->GetBoxWidth();
    const int height = m_pText->GetContentHeight();
    // All four corners are turned, because at another angle a different corner is the outermost.
    // Each is rotated about the item's origin first and moved to the page afterwards; the other
    // order would swing it about the page's corner.
    const CPoint corners[] = {
        at, {at.x + width, at.y}, {at.x, at.y + height}, {at.x + width, at.y + height}};
    for (const CPoint& corner : corners) {
        CPoint p;
        RotatePoint(&p, corner.x, corner.y);
        p.Offset(GetOrigin());
        painted.left = std::min(painted.left, p.x);
        painted.top = std::min(painted.top, p.y);
        painted.right = std::max(painted.right, p.x);
        painted.bottom = std::max(painted.bottom, p.y);
    }
    return painted;
}

// ---- Mouse ----

CBoardObject* CTextBoxItem::HitTest(int x, int y, int* hitCode) {
    const CPoint p = PageToLocal(x, y);
    int code = 0;
    if (IsPointNear(p.x, p.y, m_ptRotateHandle.x, m_ptRotateHandle.y))
        code = 0x3000002;
    // The first match wins, so where handles overlap, the rotation handle goes before the points
    // and a lower point before a higher one. Point 2 gives 0x30000002. On a miss the caller's hit
    // code is left as it was.
    for (int i = 0; code == 0 && i < m_points.GetCount(); ++i) {
        const CPointEntry e = m_points.GetEntry(i);
        if (IsPointNear(p.x, p.y, e.x, e.y))
            code = i == 0 ? HitCode::textBoxMove : i == 1 ? 0x3000004 : HitCode::textBoxPoint | i;
    }
    if (code == 0 && GetTextRect().PtInRect(p))
        code = 0x3000005;
    if (code == 0)
        return nullptr;
    *hitCode = code;
    return this;
}

int CTextBoxItem::OnLButtonDown(int x, int y, int*) {
    SetSelected(1);
    // Done for a press on a handle too. From here on DrawCaret, GetCopyMode and GetDeleteMode
    // treat this text as the one being edited.
    if (CPageAttributes* attrs = GetPageAttributes())
        attrs->SetActiveText(m_pText.get());
    if (m_pText) {
        // The block writes its own code; the press keeps the box's.
        int blockCode = 0;
        const CPoint t = TextPoint(x, y);
        m_pText->OnLButtonDown(t.x, t.y, &blockCode);
    }
    return 1;
}

int CTextBoxItem::OnMouseMove(int x, int y, int hitCode) {
    CPoint q;
    ClampDragPoint(&q, x, y);
    const CPoint p = PageToLocal(q.x, q.y);
    if (hitCode == 0x3000002) {
        // The rotation handle lies on the box's own x axis, so the direction from the origin to
        // the mouse is the new angle. The unclamped point is used because only its direction
        // matters.
        SetAngle(LineAngle(0, 0, x - GetOrigin().x, y - GetOrigin().y));
    } else if (hitCode == 0x3000005) {
        if (m_pText) {
            const CPoint t = TextPoint(q.x, q.y);
            m_pText->OnMouseMove(t.x, t.y, 0);
        }
    } else if (hitCode == 0x3000004) {
        int* p1 = ChangePoints().GetPointPtr(1);
        if (p1) {
            const CPointEntry p0 = m_points.GetEntry(0);
            // Point 1 stays at least 20 twips right of and below point 0, so the box cannot turn
            // inside out: with point 0 at 105 and the mouse at 90, the edge stops at 125.
            p1[0] = std::max(p.x, p0.x + kMinBox);
            p1[1] = std::max(p.y, p0.y + kMinBox);
            Normalize();
        }
    } else if ((static_cast<unsigned>(hitCode) >> 24) == 0x30) {
        // Only the point itself moves during the drag; the bounds follow in OnLButtonUp. An index
        // without a point gives null and changes nothing.
        if (int* pt = ChangePoints().GetPointPtr(HitCode::PointIndex(hitCode))) {
            pt[0] = p.x;
            pt[1] = p.y;
        }
    } else {
        CRect bound;
        DragMove(x, y, hitCode, *GetBoundRect(&bound));
    }
    return 1;
}

int CTextBoxItem::OnLButtonUp(int x, int y, int hitCode) {
    if (hitCode == 0x3000005) {
        if (m_pText) {
            const CPoint t = TextPoint(x, y);
            m_pText->OnLButtonUp(t.x, t.y, 0);
        }
    } else if ((static_cast<unsigned>(hitCode) >> 24) == 0x30) {
        // A tail tip or leader point may now lie outside the old bounds, so the points are shifted
        // and everything that depends on them is worked out again.
        Normalize();
    } else {
        RecalcBounds();
    }
    return 1;
}

int CTextBoxItem::OnLButtonDblClk(int x, int y, int*) {
    if (!m_pText)
        return 0;
    int blockCode = 0;
    const CPoint t = TextPoint(x, y);
    return m_pText->OnLButtonDblClk(t.x, t.y, &blockCode);
}

// ---- Storing ----

void CTextBoxItem::Load(CArchive& ar, int schema) {
    // Everything is read into locals, in exactly the order and with the widths that Store writes.
    // Changing one side alone makes each later field read wrongly.
    const ItemRecord item = ReadItem(ar, schema);
    WORD kind = 0;
    CPointList points;
    BYTE startEnd = 0, endEnd = 0, vAlign = 0;
    WORD lineStyle = 0, fillStyle = 0;
    COLORREF lineColor = 0, fillColor = 0;
    double angle = 0.0;
    int textX = 0, textY = 0;
    ar >> kind;
    points.Load(ar);
    ar >> startEnd >> endEnd >> lineStyle >> lineColor >> fillStyle >> fillColor >> angle >>
        textX >> textY >> vAlign;
    // Not-a-number and infinite angles are refused here, before they can reach the sines and
    // cosines of each later rotation.
    bool valid = std::isfinite(angle) && InItemBound(textX) && InItemBound(textY);
    for (int i = 0; valid && i < points.GetCount(); ++i) {
        const CPointEntry e = points.GetEntry(i);
        valid = InItemBound(e.x) && InItemBound(e.y);
    }
    if (!valid)
        AfxThrowArchiveException(CArchiveException::badClass);
    auto text =
        std::make_unique<CBoxTextBlock>(GetDocument(), this, CBoxTextBlock::typeTextBox, 0, 0, 1);
    // The text can fail to load as well, so it is read and laid out before CommitItem makes the
    // first change to the box.
    text->Load(ar, schema);
    text->Layout(1);
    CommitItem(item, schema);
    m_nFrameKind = kind;
    m_points = std::move(points);
    m_nStartLineEnd = startEnd;
    m_nEndLineEnd = endEnd;
    m_nLineStyle = lineStyle;
    m_crLine = lineColor;
    m_nFillStyle = fillStyle;
    m_crFill = fillColor;
    SetAngle(angle);
    m_ptTextOrigin = CPoint(textX, textY);
    m_nVAlign = vAlign;
    SetText(std::move(text));
}

void CTextBoxItem::Store(CArchive& ar, int schema) {
    CBoardItem::Store(ar, schema);
    ar << m_nFrameKind;
    m_points.Store(ar);
    ar.WritePacked(m_nStartLineEnd, m_nEndLineEnd, m_nLineStyle, m_crLine, m_nFillStyle, m_crFill,
                   m_dAngle, m_ptTextOrigin.x, m_ptTextOrigin.y, m_nVAlign);
    if (m_pText) {
        m_pText->Store(ar, schema);
        return;
    }
    // A box stored before its text was made carries an empty text, so that it loads.
    const CRect r = GetTextRect();
    // Sizes are raised to 1 because a box with fewer than two points has an empty text rectangle.
    CBoxTextBlock empty(GetDocument(), this, CBoxTextBlock::typeTextBox,
                        std::max<int>(r.Width(), 1), std::max<int>(r.Height(), 1), 3);
    empty.Store(ar, schema);
}

void CTextBoxItem::RegisterFormats(int mode) {
    CBoardItem::RegisterFormats(mode);
    if (m_pText)
        m_pText->RegisterFormats(mode);
}

void CTextBoxItem::MarkImagesUsed(int mode) {
    if (m_pText)
        m_pText->MarkImagesUsed(mode);
}

// ---- Drawing ----

void CTextBoxItem::Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) {
    // Moves the drawing origin to the item's own, which is why neither the frame nor the text adds
    // dx and dy again.
    BeginTransform(pDC, dx + TwipsToPixels(pDC, scale, GetOrigin().x),
                   dy + TwipsToPixels(pDC, scale, GetOrigin().y));
    CPointList device = DevicePoints(pDC, scale, m_points);
    DrawFrame(pDC, scale, &device, m_nLineStyle, m_crLine, m_nFillStyle, m_crFill);
    if (m_pText) {
        // A caller that paints many items can pass one measure for all. Without one, a measure is
        // made for this call and must give the DC back before EndTransform.
        std::optional<CTextMeasure> own;
        if (!measure)
            measure = &own.emplace(GetDocument(), pDC);
        m_pText->Draw(pDC, scale, TwipsToPixels(pDC, scale, m_ptTextOrigin.x),
                      TwipsToPixels(pDC, scale, m_ptTextOrigin.y), flags, measure);
        if (own)
            own->Restore(pDC);
    }
    EndTransform(pDC);
}

void CTextBoxItem::DrawRubberBand(CDC* pDC, double scale, CPointList* points) {
    // The points come in drawing units and are used as given, with no rotation and no text.
    DrawFrame(pDC, scale, points, m_nLineStyle, m_crLine, m_nFillStyle, m_crFill);
}

void CTextBoxItem::DrawHandles(CDC* pDC, double scale, int dx, int dy) {
    const int x = dx + TwipsToPixels(pDC, scale, GetOrigin().x);
    const int y = dy + TwipsToPixels(pDC, scale, GetOrigin().y);
    BeginTransform(pDC, x, y);
    if (m_points.GetCount() >= 2) {
        const CPointEntry a = m_points.GetEntry(0);
        const CPointEntry b = m_points.GetEntry(1);
        const CRect frame(TwipsToPixelsPt(pDC, scale, a.x, a.y),
                          TwipsToPixelsPt(pDC, scale, b.x, b.y));
        CRectTracker(frame, CRectTracker::solidLine | CRectTracker::hatchedBorder).Draw(pDC);
    }
    DrawRotateHandle(pDC, scale, dx, dy, m_ptRotateHandle.x, m_ptRotateHandle.y);
    if (m_points.GetCount() >= 1) {
        const CPointEntry a = m_points.GetEntry(0);
        DrawMoveFrame(pDC, scale, 0, 0, a.x, a.y);
    }
    // Starts at index 1, since point 0 has the move frame as its handle.
    DrawPointHandles(pDC, scale, dx, dy, &m_points, 1);
    DrawCaret(pDC, scale, x, y);
    EndTransform(pDC);
}

void CTextBoxItem::DrawCaret(CDC* pDC, double scale, int x, int y) {
    CPageAttributes* attrs = GetPageAttributes();
    auto* list = dynamic_cast<CItemList*>(GetParentObject());
    // With several items selected no caret is shown, even if this text is still the active one.
    if (!m_pText || !attrs || attrs->GetActiveText() != m_pText.get() || !list ||
        list->GetSelectedCount() != 1)
        return;
    const CPoint origin = TwipsToPixelsPt(pDC, scale, m_ptTextOrigin.x, m_ptTextOrigin.y);
    // Selected text is marked in place of a caret.
    if (m_pText->HasSelection()) {
        m_pText->DrawSelection(pDC, scale, origin.x, origin.y);
        return;
    }
    CPageWnd* wnd = GetPageWnd();
    if (!wnd)
        return;
    int height = 0;
    CPoint topLeft;
    m_pText->GetCaretMetrics(&height, &topLeft);
    const CPoint t = TwipsToPixelsPt(pDC, scale, topLeft.x, topLeft.y);
    const CPoint p(origin.x + t.x, origin.y + t.y);
    const int h = TwipsToPixels(pDC, scale, height);
    CPointVec corners;
    // The caret belongs to the window and ignores the DC's rotation, so its corners are turned
    // here and their bounds taken. A caret 2 wide and 20 high becomes 20 wide and 2 high at a
    // quarter turn; at angles between, it is the upright box around the slanted bar.
    for (const CPoint& c :
         {p, CPoint(p.x, p.y + h), CPoint(p.x + 2, p.y), CPoint(p.x + 2, p.y + h)})
        corners.push_back(CItemRotation::Rotate(m_dAngle, c.x, c.y));
    const CRect box = BoundsOf(corners);
    // A caret's size is fixed when it is created, so a new text height or angle needs a new caret,
    // which starts hidden.
    wnd->HideCaret();
    wnd->DestroyCaret();
    wnd->CreateCaret(box.Width(), box.Height());
    wnd->SetCaretPos(x + box.left, y + box.top);
    wnd->ShowCaret();
}

// ---- Editing state ----

int CTextBoxItem::GetCopyMode() {
    const CPageAttributes* attrs = GetPageAttributes();
    // Being the active text is enough here; unlike IsEditingText, the box's selection is not asked
    // for.
    if (m_pText && attrs && attrs->GetActiveText() == m_pText.get())
        return m_pText->HasSelection() ? 1 : 0;
    return 2;
}

int CTextBoxItem::GetDeleteMode() {
    const CPageAttributes* attrs = GetPageAttributes();
    if (m_pText && attrs && attrs->GetActiveText() == m_pText.get())
        return m_pText->CanDelete() ? 1 : 0;
    return 2;
}

BOOL CTextBoxItem::IsEditingText() {
    const CPageAttributes* attrs = GetPageAttributes();
    return IsSelected() && m_pText && attrs && attrs->GetActiveText() == m_pText.get();
}

BOOL CTextBoxItem::CanBackspace() {
    // IsEditingText is true only when there is a text, so it must stay on the left of the test.
    return IsEditingText() && m_pText->CanBackspace();
}

void CTextBoxItem::SetWrapAndCaption(BYTE wrap, CString) {
    SetWrap(wrap);
}

BOOL CTextBoxItem::EditProperties() {
    return EditFigure(u"文本属性");
}

// ---- Geometry ----

CRect CTextBoxItem::GetTextRect() const {
    if (m_points.GetCount() < 2)
        return {};
    const CPointEntry a = m_points.GetEntry(0);
    const CPointEntry b = m_points.GetEntry(1);
    CRect box(a.x, a.y, b.x, b.y);
    // Point 1 may lie left of or above point 0, and TextRectOf expects a box with its edges in
    // order.
    box.NormalizeRect();
    return TextRectOf(m_nFrameKind, box);
}

void CTextBoxItem::SetFrameKind() {
    SetLineEnds(0, 0);
    if (m_points.GetCount() < 2)
        return;
    // Both corners are copied before the list is emptied. The further points of the former kind
    // are dropped, as their number and meaning depend on the kind.
    const CPointEntry p0 = m_points.GetEntry(0);
    const CPointEntry p1 = m_points.GetEntry(1);
    ChangePoints().RemoveAll();
    // Point 0 becomes the origin; the box keeps its place even when turned.
    CPoint shift;
    RotatePoint(&shift, p0.x, p0.y);
    Offset(shift.x, shift.y);
    CPointList& points = ChangePoints();
    points.Add(0, 0);
    points.Add(p1.x - p0.x, p1.y - p0.y);
    const int w = std::abs(p1.x - p0.x);
    const int h = std::abs(p1.y - p0.y);
    // A quarter of the height below the box's lower edge: with a height of 200 the tail tip starts
    // at y = 250.
    const int b = h * 5 / 4;
    const WORD kind = m_nFrameKind;
    if (kind == frameRectCallout || kind == frameRoundCallout || kind == frameEllipseCallout) {
        points.Add(0, b);
    } else if (kind == frameLabel) {
        points.Add(-160, 0);
    } else if (kind >= frameLeaderFirst && kind <= frameLeaderLast) {
        SetLineEnds(1, 1);
        // Each group of three kinds runs through one, two and three segments: kind 10 gives 1,
        // kind 14 gives 2 and kind 18 gives 3.
        const int segments = (kind - frameLeaderFirst) % 3 + 1;
        if (segments == 1) {
            points.Add(0, b);
        } else {
            // For a box 300 by 200 the leader goes to (100, 250) and (50, 250), and with a third
            // segment on to (0, 225).
            points.Add(w / 3, b);
            points.Add(w / 6, b);
        }
        if (segments == 3)
            points.Add(0, h * 9 / 8);
    }
    Normalize();
    AlignText();
}

void CTextBoxItem::Normalize() {
    if (m_points.GetCount() == 0)
        return;
    // The bounds take in all points, so a tail tip or leader outside the box counts as well.
    const CRect box = BoundsOf(PointsOf(m_points));
    MoveItemBox(*this, ChangePoints(), box);
    // Set before RecalcBounds, which passes the size on to the measuring. AlignText comes last
    // because it reads the shifted points and the content height that the new layout gives.
    SetSize(CSize(std::max(box.Width(), 4), std::max(box.Height(), 4)));
    RecalcBounds();
    UpdateTextArea();
    AlignText();
}

void CTextBoxItem::RecalcBounds() {
    const double angle = m_dAngle;
    const CPoint origin = GetOrigin();
    const WORD lineStyle = m_nLineStyle;
    // Draw reads the item's angle and origin, so both are zeroed to paint the box upright at the
    // place the measuring asks for. They must be back before MoveItemBox, which places the item on
    // the page.
    SetAngle(0.0);
    SetOrigin(CPoint());
    // The frame's outline counts even where the box shows no line. The style is put back
    // before anything can store the box, so the passing change is not counted.
    if (m_nLineStyle == 1)
        m_nLineStyle = 2;
    CRect box = MeasurePaintedBox(GetSize(), kRenderMargin, m_points, [this](CDC* mem, int at) {
        CTextMeasure measure(GetDocument(), mem);
        Draw(mem, 1.0, at, at, 1, &measure);
        measure.Restore(mem);
    });
    SetAngle(angle);
    SetOrigin(origin);
    m_nLineStyle = lineStyle;
    box.InflateRect(kBoundsPadding, kBoundsPadding);
    MoveItemBox(*this, ChangePoints(), box);
}

void CTextBoxItem::UpdateTextArea() {
    if (!m_pText)
        return;
    const CRect r = GetTextRect();
    // Layout is skipped when the size is the same, so a drag that only shifts the box does not lay
    // out its text again.
    if (m_pText->GetBoxWidth() == r.Width() && m_pText->GetBoxHeight() == r.Height())
        return;
    m_pText->SetBoxSize(r.Width(), r.Height());
    m_pText->Layout(1);
}

void CTextBoxItem::AlignText() {
    const CRect r = GetTextRect();
    const int content = m_pText ? m_pText->GetContentHeight() : 0;
    switch (m_nVAlign) {
    case 16:
        SetTextOrigin(CPoint(r.left, r.top));
        break;
    case 32:
        // Centred: with a rectangle from 80 to 480 and 200 of content, the text starts at 180.
        // Content of 600 starts at -20 and runs over by the same 100 at both ends.
        SetTextOrigin(CPoint(r.left, r.top + (r.bottom - content - r.top) / 2));
        break;
    case 64:
        SetTextOrigin(CPoint(r.left, r.bottom - content));
        break;
    default:
        // Other alignment values keep the vertical place the text already has.
        SetTextOrigin(CPoint(r.left, m_ptTextOrigin.y));
        break;
    }
}

int CTextBoxItem::SetPointsFromInput(CPointList* input) {
    CIkoDoc* doc = GetDocument();
    if (!doc || input->GetCount() == 0)
        return 0;
    const CRect px = BoundsOf(PointsOf(*input));
    const int left = doc->PixelsToTwips(px.left);
    const int top = doc->PixelsToTwips(px.top);
    // A plain click has equal corners and becomes a box of 20 by 20 twips. The minimum is added
    // after the conversion, so it does not depend on the zoom.
    const int right = std::max(doc->PixelsToTwips(px.right), left + kMinBox);
    const int bottom = std::max(doc->PixelsToTwips(px.bottom), top + kMinBox);
    CPointList& points = ChangePoints();
    points.RemoveAll();
    // The points are relative to the item, so the box starts at (0, 0) and SetRect alone gives it
    // its place on the page. The text is not laid out here.
    points.Add(0, 0);
    points.Add(right - left, bottom - top);
    SetRect(left, top, right, bottom);
    return 1;
}
