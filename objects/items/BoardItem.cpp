/*
 * Holds what board items have in common: identity, wrap, layer, position, size and a caption laid
 * out below the item. Records are read completely and checked before they are applied through the
 * setters, and storing writes the fields in the order in which reading expects them. A revision
 * number drawn from a shared counter tells whether a kept stored part still matches the item.
 * Mouse moves are turned into steps limited to the layout bounds, and the drawing helpers paint
 * the caption, frames and handles.
 */
#include "objects/items/BoardItem.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "objects/items/HitCodes.h"
#include "objects/items/PageAttributes.h"
#include "objects/items/PointList.h"
#include "platform/DC.h"
#include "platform/RectTracker.h"
#include "platform/StoredPart.h"
#include "richtext/text/BoxTextBlock.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

// A schema 1 record ends with this many ints; they are written as 0 and skipped on reading.
constexpr int kReservedInts = 4;

// Revisions come from one count for all items, so no two items nor two changes share one.
std::atomic<unsigned long long> g_nextRevision{1};

bool IsStoredCoordinate(int v) {
    return v >= -CBoardItem::kMaxCoordinate && v <= CBoardItem::kMaxCoordinate;
}

// Reads origin and size, refusing values that could overflow when added.
void ReadGeometry(CArchive& ar, CPoint& origin, CSize& size) {
    ar >> origin.x >> origin.y >> size.cx >> size.cy;
    for (int v : {origin.x, origin.y, size.cx, size.cy}) {
        if (!IsStoredCoordinate(v))
            AfxThrowArchiveException(CArchiveException::badClass);
    }
}

int SaturateToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

// The item starts with a new id and a revision of its own, so it can't be mistaken for another
// item's state.
CBoardItem::CBoardItem(CIkoDoc* document, CBoardObject* parent)
    : CBoardObject(document, parent), m_bMeasuring(0), m_bExported(0), m_strId(NewGuidName()),
      m_nWrap(0), m_nLayer(kDefaultLayer), m_ptOrigin(0, 0), m_szSize(1, 1), m_bSelected(0),
      m_pCaptionBlock(nullptr), m_nCaptionHeight(0), m_nRevision(g_nextRevision++) {}

CBoardItem::~CBoardItem() {
    DeleteCaptionBlock();
}

// The new number makes a part held by KeepPart out of date.
void CBoardItem::Changed() {
    m_nRevision = g_nextRevision++;
}

// The next number to be handed out, not the last one used: after a reading of 7, later changes
// carry 7 or more. Relaxed order is enough because no other data is published through the counter.
unsigned long long CBoardItem::RevisionClock() {
    return g_nextRevision.load(std::memory_order_relaxed);
}

void CBoardItem::SetRect(int left, int top, int right, int bottom) {
    SetOrigin(CPoint(left, top));
    // The size keeps its sign: a right edge left of the left edge gives a negative width, which
    // GetBoundRect allows for.
    SetSize(CSize(right - left, bottom - top));
}

void CBoardItem::Offset(int dx, int dy) {
    SetOrigin(CPoint(m_ptOrigin.x + dx, m_ptOrigin.y + dy));
}

CStoredPart::Ref CBoardItem::GetKeptPart(int schema) const {
    // The part must have been kept for this schema and at the present revision, and
    // CountsEveryChange must vouch that the revision can be relied on for this schema. Otherwise
    // the caller gets an empty reference and has to store the item anew.
    if (schema != m_nKeptSchema || m_nRevision != m_nKeptRevision || !CountsEveryChange(schema))
        return {};
    return m_keptPart;
}

void CBoardItem::KeepPart(CStoredPart::Ref part, int schema) {
    m_keptPart = std::move(part);
    // Stamps the part with the revision of this moment, so call it before the item changes again;
    // otherwise old content would pass as current.
    m_nKeptRevision = m_nRevision;
    m_nKeptSchema = schema;
}

// ---- Storing -------------------------------------------------------------------------------

void CBoardItem::Load(CArchive& ar, int schema) {
    // An archive exception is thrown while reading, before CommitItem runs, so a damaged record
    // leaves the item as it was.
    CommitItem(ReadItem(ar, schema), schema);
}

CBoardItem::ItemRecord CBoardItem::ReadItem(CArchive& ar, int schema) {
    ItemRecord r;
    // Only schema 2 stores this flag; for the others the item keeps its present value.
    r.selected = m_bSelected;
    ar >> r.id >> r.wrap >> r.layer;
    ReadGeometry(ar, r.origin, r.size);
    ar >> r.caption;
    // The tail depends on the schema and must be consumed in full, or the next read from the
    // archive would start in the wrong place.
    if (schema == 1) {
        for (int i = 0; i < kReservedInts; ++i) {
            int reserved = 0;
            ar >> reserved;
        }
    } else if (schema == 2) {
        ar >> r.selected;
    }
    // Range check ahead of any setter, so that BringForward and SendBackward can count on a layer
    // within 0 to kMaxLayer.
    if (r.wrap > kMaxWrap || r.layer > kMaxLayer || r.selected > 1)
        AfxThrowArchiveException(CArchiveException::badClass);
    return r;
}

void CBoardItem::CommitItem(const ItemRecord& r, int schema) {
    // Schema 3 ignores the stored id, so loading one record twice gives two items with different
    // ids.
    SetId(schema == 3 ? NewGuidName() : r.id);
    SetWrap(r.wrap);
    SetLayer(r.layer);
    SetOrigin(r.origin);
    SetSize(r.size);
    SetSelected(r.selected);
    // Comes after the size because the caption is laid out at the item's width.
    SetCaption(r.caption, FALSE);
}

void CBoardItem::Store(CArchive& ar, int schema) {
    // The field order is that of ReadItem; change both together, along with the tails below.
    ar.WriteRecord(m_strId, m_nWrap, m_nLayer, m_ptOrigin.x, m_ptOrigin.y, m_szSize.cx, m_szSize.cy,
                   m_strCaption);
    if (schema == 1) {
        for (int i = 0; i < kReservedInts; ++i)
            ar << 0;
    } else if (schema == 2) {
        ar << m_bSelected;
    }
}

void CBoardItem::StoreParts(CStoredPartWriter& writer, int schema) {
    // The whole record goes straight into the writer's archive, with no separate parts.
    Store(writer.Archive(), schema);
}

void CBoardItem::LoadGeometry(CArchive& ar) {
    // As in Load, the record is read and checked in full before anything is set.
    ApplyGeometry(ReadGeometryRecord(ar));
}

CBoardItem::GeometryRecord CBoardItem::ReadGeometryRecord(CArchive& ar) {
    GeometryRecord record;
    ar >> record.id;
    ReadGeometry(ar, record.origin, record.size);
    return record;
}

void CBoardItem::ApplyGeometry(const GeometryRecord& record) {
    SetId(record.id);
    SetOrigin(record.origin);
    SetSize(record.size);
}

void CBoardItem::StoreGeometry(CArchive& ar) {
    // A shorter record of id, origin and size, in the order ReadGeometryRecord reads them.
    ar.WriteRecord(m_strId, m_ptOrigin.x, m_ptOrigin.y, m_szSize.cx, m_szSize.cy);
}

// ---- Caption -------------------------------------------------------------------------------

void CBoardItem::SetCaption(CString text, BOOL force) {
    // Setting the same text again costs neither a new revision nor a new layout, unless force asks
    // for it.
    if (!force && text == m_strCaption)
        return;
    m_strCaption = text;
    Changed();
    RebuildCaptionBlock();
}

void CBoardItem::RegisterFormats(int mode) {
    RegisterCaptionFormats(mode);
}

// The caption block lays the caption out centred below the item, at the item's width.
void CBoardItem::RebuildCaptionBlock() {
    DeleteCaptionBlock();
    // Reset before the early return, so that an item without a caption gets no extra height in
    // GetBoundRect.
    m_nCaptionHeight = 0;
    if (m_strCaption.IsEmpty())
        return;
    m_pCaptionBlock =
        new CCaptionTextBlock(GetDocument(), this, m_strCaption, m_szSize.cx, m_szSize.cy, 3);
    m_nCaptionHeight = m_pCaptionBlock->GetContentHeight();
}

void CBoardItem::DeleteCaptionBlock() {
    delete m_pCaptionBlock;
    // Cleared so that a second call, or the destructor, deletes a null pointer, which does
    // nothing.
    m_pCaptionBlock = nullptr;
}

void CBoardItem::DrawCaption(CDC* pDC, double scale, int dx, int dy, int flags,
                             CTextMeasure* measure) {
    // The anchor is the item's lower left corner. Origin and height are added in twips before the
    // conversion, while dx and dy are already pixels.
    DrawCaptionAt(pDC, scale, dx + TwipsToPixels(pDC, scale, m_ptOrigin.x),
                  dy + TwipsToPixels(pDC, scale, m_ptOrigin.y + m_szSize.cy), flags, measure);
}

void CBoardItem::DrawCaptionAt(CDC* pDC, double scale, int x, int y, int flags,
                               CTextMeasure* measure) {
    if (m_pCaptionBlock)
        m_pCaptionBlock->Draw(pDC, scale, x, y, flags, measure);
}

void CBoardItem::RegisterCaptionFormats(int mode) {
    if (m_pCaptionBlock)
        m_pCaptionBlock->RegisterFormats(mode);
}

// ---- Layers --------------------------------------------------------------------------------

void CBoardItem::BringForward() {
    if (m_nLayer < kMaxLayer)
        SetLayer(static_cast<BYTE>(m_nLayer + 1));
}

// Without the check, layer 0 would wrap to 255 in the cast to BYTE.
void CBoardItem::SendBackward() {
    if (m_nLayer > 0)
        SetLayer(static_cast<BYTE>(m_nLayer - 1));
}

// ---- Geometry and mouse --------------------------------------------------------------------

CRect* CBoardItem::GetBoundRect(CRect* out) {
    // The box covers the caption as well as the item.
    const int height = m_szSize.cy + m_nCaptionHeight;
    // The min and max put negative sizes in order: size (-300, 200) with a caption of 50 at origin
    // (1000, 1000) gives left 700, top 1000, right 1000, bottom 1250.
    if (!IsTurned()) {
        // The corners as they are: the layout takes every item's box on every edit.
        *out = CRect(std::min(0, m_szSize.cx), std::min(0, height), std::max(0, m_szSize.cx),
                     std::max(0, height));
        out->OffsetRect(m_ptOrigin);
        return out;
    }
    const CPoint corners[] = {{0, 0}, {m_szSize.cx, 0}, {0, height}, {m_szSize.cx, height}};
    CPoint p;
    // The box starts from a turned corner, not from (0, 0), which would otherwise be included even
    // if no corner lands there.
    RotatePoint(&p, corners[0].x, corners[0].y);
    CRect box(p, p);
    for (const CPoint& c : corners) {
        RotatePoint(&p, c.x, c.y);
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    // The corners were turned relative to the item's origin, so the position is added last.
    box.OffsetRect(m_ptOrigin);
    *out = box;
    return out;
}

CRect CBoardItem::GetPaintedRect() {
    CRect bound;
    return *GetBoundRect(&bound);
}

// Passes the point through unturned; x and y are relative to the item's origin.
CPoint* CBoardItem::RotatePoint(CPoint* out, int x, int y) {
    out->SetPoint(x, y);
    return out;
}

bool CBoardItem::GetLayoutBounds(CRect* out) {
    CPageSet* pageSet = GetPageSet();
    // Without a page set there are no bounds, and the callers then leave their values unlimited.
    if (!pageSet)
        return false;
    pageSet->GetLayoutBounds(out);
    return true;
}

CPoint* CBoardItem::ClampDragPoint(CPoint* out, int x, int y) {
    CRect bounds;
    if (GetLayoutBounds(&bounds)) {
        // std::clamp requires a low bound no greater than the high one, which the min ensures.
        // With left 500 and right 300, x becomes 300.
        x = std::clamp(x, std::min(bounds.left, bounds.right), bounds.right);
        y = std::clamp(y, std::min(bounds.top, bounds.bottom), bounds.bottom);
    }
    out->SetPoint(x, y);
    return out;
}

namespace {

// The left or top edge wins when the rectangle is larger than the bounds. Computed in 64 bits
// so that points from outside cannot overflow.
long long ClampAxis(long long low, long long high, long long lowBound, long long highBound,
                    long long delta) {
    // The second test must stay last, as it overrides the first. A span of 0 to 120 in bounds of 0
    // to 100 with delta 10 is first set to -20 and then to 0.
    if (high + delta > highBound)
        delta = highBound - high;
    if (low + delta < lowBound)
        delta = lowBound - low;
    return delta;
}

} // namespace

// rect and delta are copies, so out may point to the caller's own delta, as it does in MoveStep.
CSize* CBoardItem::ClampMove(CSize* out, CRect rect, CSize delta) {
    CRect bounds;
    if (GetLayoutBounds(&bounds)) {
        delta.cx =
            SaturateToInt(ClampAxis(rect.left, rect.right, bounds.left, bounds.right, delta.cx));
        delta.cy =
            SaturateToInt(ClampAxis(rect.top, rect.bottom, bounds.top, bounds.bottom, delta.cy));
    }
    *out = delta;
    return out;
}

void CBoardItem::MoveStep(int x, int y, const CRect& rect) {
    CPageAttributes* attributes = GetPageAttributes();
    if (!attributes)
        return;
    // The step is measured from the previous mouse point, in 64 bits because the difference of two
    // ints may not fit in an int.
    CSize delta(SaturateToInt(static_cast<long long>(x) - attributes->m_ptLast.x),
                SaturateToInt(static_cast<long long>(y) - attributes->m_ptLast.y));
    ClampMove(&delta, rect, delta);
    Offset(delta.cx, delta.cy);
    // Remembers the mouse point even if the step was cut short. If the item can go only 10 while
    // the mouse goes 30, moving the mouse back by 5 moves the item back by 5 at once.
    attributes->m_ptLast.SetPoint(x, y);
}

int CBoardItem::OnMouseMove(int x, int y, int hitCode) {
    // Tables and groups move by their own rectangle; pictures, shapes and text boxes go through
    // DragMove with a rectangle chosen by the caller.
    if (hitCode == HitCode::tableMove || hitCode == HitCode::groupMove)
        MoveStep(x, y, GetRect());
    return 1;
}

int CBoardItem::OnLButtonUp(int /*x*/, int /*y*/, int /*hitCode*/) {
    return 1;
}

int CBoardItem::DragMove(int x, int y, int hitCode, CRect rect) {
    if (hitCode == HitCode::pictureMove || hitCode == HitCode::shapeMove ||
        hitCode == HitCode::textBoxMove)
        MoveStep(x, y, rect);
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------

void CBoardItem::Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) {
    // Only the caption is painted here.
    if (!m_strCaption.IsEmpty() && m_pCaptionBlock)
        DrawCaption(pDC, scale, dx, dy, flags, measure);
}

namespace {

constexpr int kMoveMarkHalf = 80; // the move mark is 160 twips wide
constexpr WORD kThinLine = 2;     // line-style code of a thin solid line
constexpr COLORREF kSizeHandleColor = 0xFF0000;

// A circle over the handle box of (x, y) in the current pen and brush.
void HandleEllipse(CDC* pDC, double scale, int x, int y) {
    // Takes twips and converts the whole box, so the circle's size follows the scale.
    const CRect box = RectAroundPoint(x, y);
    const CRect px = TwipsToPixelsRect(pDC, scale, box.left, box.top, box.right, box.bottom);
    pDC->Ellipse(&px);
}

} // namespace

void CBoardItem::DrawRubberBand(CDC* pDC, double /*scale*/, CPointList* points) {
    if (!points || points->GetCount() == 0)
        return;
    CPoint p;
    points->GetAt(&p, 0);
    // Starting from the first point keeps (0, 0) out of the box unless a point lies there.
    CRect box(p, p);
    for (int i = 1; i < points->GetCount(); ++i) {
        points->GetAt(&p, i);
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    // The scale is not applied, so the points must already be in the units the tracker draws in.
    const CRectTracker tracker(box, CRectTracker::solidLine | CRectTracker::hatchedBorder |
                                        CRectTracker::resizeOutside);
    tracker.Draw(pDC);
}

void CBoardItem::DrawMoveFrame(CDC* pDC, double scale, int dx, int dy, int x, int y) {
    CRect frame = TwipsToPixelsRect(pDC, scale, x - kMoveMarkHalf, y - kMoveMarkHalf,
                                    x + kMoveMarkHalf, y + kMoveMarkHalf);
    // Added after the conversion, since dx and dy are pixels.
    frame.OffsetRect(dx, dy);
    CPoint centre = TwipsToPixelsPt(pDC, scale, x, y);
    centre.Offset(dx, dy);
    CPenSelector pen(pDC, scale, kThinLine, CIkoDoc::GetMarkColor());
    // No fill, so the content under the frame stays visible around the cross.
    CBrushSelector brush(pDC, FILL_NONE, 0);
    pDC->Rectangle(&frame);
    pDC->MoveTo(frame.left, centre.y);
    pDC->LineTo(frame.right, centre.y);
    pDC->MoveTo(centre.x, frame.top);
    pDC->LineTo(centre.x, frame.bottom);
    // Restored in the reverse order of selection, brush first and then pen.
    brush.Restore(pDC);
    pen.Restore(pDC);
}

void CBoardItem::DrawRotateHandle(CDC* pDC, double scale, int /*dx*/, int /*dy*/, int hx, int hy) {
    const COLORREF color = CIkoDoc::GetHandleColor();
    CPenSelector pen(pDC, PS_SOLID, 1, color);
    CBrushSelector brush(pDC, color);
    const CPoint handle = TwipsToPixelsPt(pDC, scale, hx, hy);
    // The stem starts at the device context's origin and dx and dy are not used, so the caller
    // must have moved that origin to where the stem begins.
    pDC->MoveTo(0, 0);
    pDC->LineTo(handle.x, handle.y);
    HandleEllipse(pDC, scale, hx, hy);
    brush.Restore(pDC);
    pen.Restore(pDC);
}

void CBoardItem::DrawPointHandles(CDC* pDC, double scale, int /*dx*/, int /*dy*/,
                                  const CPointList* points, int first) {
    if (!points)
        return;
    CPenSelector pen(pDC, PS_SOLID, 1, CIkoDoc::GetMarkColor());
    CBrushSelector brush(pDC, FILL_NONE, 0);
    // A negative first counts as 0, and one at or past the count draws nothing; callers can use it
    // to leave out leading points.
    for (int i = std::max(first, 0); i < points->GetCount(); ++i) {
        CPoint p;
        points->GetAt(&p, i);
        const CRect box = RectAroundPoint(p.x, p.y);
        const CRect px = TwipsToPixelsRect(pDC, scale, box.left, box.top, box.right, box.bottom);
        pDC->Rectangle(&px);
    }
    brush.Restore(pDC);
    pen.Restore(pDC);
}

void CBoardItem::DrawSizeHandle(CDC* pDC, double scale, int x, int y) {
    CPenSelector pen(pDC, PS_SOLID, 1, kSizeHandleColor);
    CBrushSelector brush(pDC, kSizeHandleColor);
    // No offset is added, so x and y are twips from the device context's origin.
    HandleEllipse(pDC, scale, x, y);
    brush.Restore(pDC);
    pen.Restore(pDC);
}

BOOL CBoardItem::EditFigure(const CString& title) {
    CIkoDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    // Starts from the present wrap, so a call that leaves the variable alone changes nothing when
    // it is set below.
    BYTE wrap = m_nWrap;
    const BOOL result = doc->EditFigureProperties(title, &wrap);
    SetWrap(wrap);
    doc->ReactivateControl();
    return result;
}
