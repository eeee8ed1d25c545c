/*
 * Turns text into a GDI path once, keeps it as points, point types and a source box, and redraws
 * it stretched into the shape's current box. Recording happens in the constructors when they are
 * given a face or text; otherwise the object starts empty and Load fills it. m_outline and m_types
 * run in parallel and m_rcOutline is the base of the scaling, so the three must be replaced
 * together. A draw selects the paint, maps outline units to device pixels and replays the path, so
 * a loaded shape needs no font.
 */
#include "objects/shapes/OutlineShapes.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/FontSelector.h"
#include "objects/gdi/Hls.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/StyledFrame.h"
#include "objects/gdi/Units.h"
#include "objects/shapes/KindPaint.h"
#include "platform/Archive.h"

#include <algorithm>
#include <climits>

namespace {

using OutlineMap = std::function<CPoint(const CPoint&)>;

// The point types GetPath returns: 6 starts a figure, 2 is a line, 4 belongs to a Bezier curve,
// and 1 is added where a figure closes, hence 3 and 5.
constexpr BYTE kMoveTo = 6;
constexpr BYTE kLineTo = 2;
constexpr BYTE kLineClose = 3;
constexpr BYTE kBezierTo = 4;
constexpr BYTE kBezierClose = 5;

// A positive height asks for the cell height, and charset 1 is DEFAULT_CHARSET. The name is cut to
// LF_FACESIZE - 1 characters so that the zero from lf{} still ends it.
LOGFONT OutlineFont(const CString& face, int height, int weight) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = 1;
    const int n = std::min(face.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

// The recorded path from the first point on; the box grows from `box` to hold the points.
void ReadPath(CDC* dc, int first, CPointList* outline, std::vector<BYTE>* types, CRect* box) {
    // With size 0, GetPath only answers the number of points. It answers -1 on failure, which the
    // next test catches along with a path that ends within the skipped points.
    const int n = dc->GetPath(nullptr, nullptr, 0);
    if (n <= first)
        return;
    std::vector<POINT> points(static_cast<size_t>(n));
    std::vector<BYTE> kinds(static_cast<size_t>(n));
    dc->GetPath(points.data(), kinds.data(), n);
    for (int i = first; i < n; ++i) {
        const POINT& p = points[static_cast<size_t>(i)];
        outline->Add(p.x, p.y);
        types->push_back(kinds[static_cast<size_t>(i)]);
        box->left = std::min(box->left, p.x);
        box->top = std::min(box->top, p.y);
        box->right = std::max(box->right, p.x);
        box->bottom = std::max(box->bottom, p.y);
    }
}

bool InItemBound(int v) {
    return v >= -CBoardItem::kMaxCoordinate && v <= CBoardItem::kMaxCoordinate;
}

// a + (v - from) * span / range in 64 bits: outline units onto device pixels.
int Stretch(int a, int v, int from, long long span, int range) {
    // range must not be 0. A negative span mirrors: with a = 100, v = 720, from = 0 and range =
    // 1440, a span of 200 gives 200 and a span of -200 gives 0.
    return static_cast<int>(a + (static_cast<long long>(v) - from) * span / range);
}

} // namespace

std::unique_ptr<CShapeItem> CreateOutlineShape(WORD kind, CIkoDoc* document, CBoardObject* parent) {
    switch (kind) {
    case SHAPE_TEXT_OUTLINE:
        return std::make_unique<CShapeTextOutline>(document, parent, CString(), CString());
    case SHAPE_GLYPH:
        return std::make_unique<CShapeGlyph>(document, parent, CString(), WCHAR{0});
    case SHAPE_TEXT_PATH:
        return std::make_unique<CShapeTextPath>(document, parent, CString(), 0, CString());
    default:
        return nullptr;
    }
}

// ---- Text outline ----

CShapeTextOutline::CShapeTextOutline(CIkoDoc* document, CBoardObject* parent, WORD kind)
    : CAutoShape(document, parent, kind) {}

CShapeTextOutline::CShapeTextOutline(CIkoDoc* document, CBoardObject* parent, const CString& face,
                                     const CString& text)
    : CAutoShape(document, parent, SHAPE_TEXT_OUTLINE) {
    SetLineStyle(2);
    SetFillStyle(1001);
    if (!face.IsEmpty())
        RecordOutline(face, text);
}

void CShapeTextOutline::RecordOutline(const CString& face, const CString& text) {
    CReferenceDC dc;
    CFontSelector font(&dc, OutlineFont(face, 1440, 400));
    dc.SetTextAlign(0);
    dc.BeginPath();
    dc.TextOut(0, 0, text);
    dc.EndPath();
    font.Restore(&dc);
    // The background is opaque: the path starts with the four corners of the text's cell.
    m_rcOutline = CRect(1440, 1440, 0, 0);
    // The box starts inverted so that the first point sets its sides: (200, 300) makes left and
    // right 200, top and bottom 300. ReadPath appends, so the outline must still be empty here.
    ReadPath(&dc, 4, &m_outline, &m_types, &m_rcOutline);
    dc.AbortPath();
}

void CShapeTextOutline::ReplayOutline(CDC* dc, const OutlineMap& map) const {
    // With WINDING, overlapping strokes of a glyph stay filled, while inner contours running the
    // other way remain holes.
    const int oldMode = dc->SetPolyFillMode(WINDING);
    dc->BeginPath();
    const CPointVec pts = PointsOf(m_outline);
    const size_t n = std::min(pts.size(), m_types.size());
    CPoint start;
    for (size_t i = 0; i < n; ++i) {
        switch (m_types[i]) {
        case kMoveTo:
            start = map(pts[i]);
            dc->MoveTo(start);
            break;
        case kLineTo:
            dc->LineTo(map(pts[i]));
            break;
        case kLineClose:
            dc->LineTo(start);
            break;
        case kBezierTo:
        case kBezierClose:
            // A curve takes three entries; i += 2 and the loop's own step pass over them. A list
            // that ends inside a triple draws nothing for it instead of reading past the end.
            if (i + 2 < n) {
                const POINT bezier[] = {map(pts[i]), map(pts[i + 1]),
                                        m_types[i] == kBezierTo ? map(pts[i + 2]) : start};
                dc->PolyBezierTo(bezier, 3);
            }
            i += 2;
            break;
        default:
            break;
        }
    }
    dc->CloseFigure();
    dc->EndPath();
    dc->StrokeAndFillPath();
    dc->AbortPath();
    dc->SetPolyFillMode(oldMode);
}

// Maps the outline's left top to p0 and its right bottom to p1, so a p1 left of or above p0
// mirrors the glyphs. A box without width or height is refused because Stretch would divide by
// zero. The lambda holds copies and may outlive this call.
bool CShapeTextOutline::StretchMap(const CPoint& p0, const CPoint& p1, OutlineMap* map) const {
    const CRect o = m_rcOutline;
    if (o.Width() == 0 || o.Height() == 0)
        return false;
    const long long spanX = static_cast<long long>(p1.x) - p0.x;
    const long long spanY = static_cast<long long>(p1.y) - p0.y;
    *map = [=](const CPoint& p) {
        return CPoint(Stretch(p0.x, p.x, o.left, spanX, o.Width()),
                      Stretch(p0.y, p.y, o.top, spanY, o.Height()));
    };
    return true;
}

void CShapeTextOutline::DrawShape(CDC* dc, double zoom, CPointList* points, WORD ls, COLORREF lc,
                                  WORD fc, COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    OutlineMap map;
    if (StretchMap(pts[0], pts[1], &map)) {
        KindPaint paint(dc, zoom, ls, lc, fc, fcol);
        ReplayOutline(dc, map);
    }
    DrawBoxDimensions(dc, zoom, points);
}

CShapeTextOutline::OutlineRecord CShapeTextOutline::LoadOutline(CArchive& ar) {
    OutlineRecord r;
    r.outline.Load(ar);
    int n = 0;
    ar >> n;
    // Equal counts keep points and types paired, and rule out a negative n before it sizes the
    // vector. The bound checks below limit the values that later scaling works on.
    if (n != r.outline.GetCount())
        AfxThrowArchiveException(CArchiveException::badClass);
    r.types.resize(static_cast<size_t>(n));
    if (n > 0)
        ar.ReadExact(r.types.data(), static_cast<UINT>(n));
    ar >> r.box.left >> r.box.top >> r.box.right >> r.box.bottom;
    bool inBound = InItemBound(r.box.left) && InItemBound(r.box.top) && InItemBound(r.box.right) &&
                   InItemBound(r.box.bottom);
    for (int i = 0; inBound && i < n; ++i) {
        const CPointEntry e = r.outline.GetEntry(i);
        inBound = InItemBound(e.x) && InItemBound(e.y);
    }
    if (!inBound)
        AfxThrowArchiveException(CArchiveException::badClass);
    return r;
}

void CShapeTextOutline::SetOutline(OutlineRecord record) {
    m_outline = std::move(record.outline);
    m_types = std::move(record.types);
    m_rcOutline = record.box;
}

void CShapeTextOutline::StoreOutline(CArchive& ar) {
    m_outline.Store(ar);
    ar << static_cast<int>(m_types.size());
    if (!m_types.empty())
        ar.Write(m_types.data(), static_cast<UINT>(m_types.size()));
    ar << m_rcOutline.left << m_rcOutline.top << m_rcOutline.right << m_rcOutline.bottom;
}

void CShapeTextOutline::Load(CArchive& ar, int schema) {
    // Both parts are read before either is taken over, so a record that fails midway does not
    // leave new points with an old outline.
    const ShapeRecord shape = ReadShape(ar, schema);
    OutlineRecord outline = LoadOutline(ar);
    CommitShape(shape, schema);
    SetOutline(std::move(outline));
}

void CShapeTextOutline::Store(CArchive& ar, int schema) {
    CShapeItem::Store(ar, schema);
    StoreOutline(ar);
}

// ---- Filled glyph ----

CShapeFilledGlyph::CShapeFilledGlyph(CIkoDoc* document, CBoardObject* parent, const CString& face,
                                     const CString& text)
    : CShapeTextOutline(document, parent, face, text) {
    // The base constructor sets the kind SHAPE_TEXT_OUTLINE, for which CreateOutlineShape makes a
    // plain CShapeTextOutline.
    SetLineColor(0);
    SetFillColor(0);
}

int CShapeFilledGlyph::SetPointsFromInput(CPointList* input) {
    CIkoDoc* doc = GetDocument();
    if (!doc || input->GetCount() < 1)
        return 0;
    const CPointEntry c = input->GetEntry(0);
    // The input point becomes the centre of a box two thirds the size of the outline. With a = 96
    // and c.x = 200 the corners lie at 168 and 232, 64 pixels apart.
    const int a = doc->TwipsToPixels(m_rcOutline.Width());
    const int b = doc->TwipsToPixels(m_rcOutline.Height());
    CPointList corners;
    corners.Add(c.x - a / 3, c.y - b / 3);
    corners.Add(c.x + a / 3, c.y + b / 3);
    return CShapeItem::SetPointsFromInput(&corners);
}

// ---- Glyph key ----

CShapeGlyph::CShapeGlyph(CIkoDoc* document, CBoardObject* parent, const CString& face,
                         WCHAR character)
    : CShapeTextOutline(document, parent, SHAPE_GLYPH) {
    SetLineColor(0xFF0000);
    if (!face.IsEmpty())
        RecordOutline(face, CString(&character, 1));
}

void CShapeGlyph::DrawShape(CDC* dc, double zoom, CPointList* points, WORD, COLORREF lc, WORD,
                            COLORREF) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const PreviewScale preview = Preview();
    const ShapeBox b = ShapeBox::Of(preview.Apply(pts[0]), preview.Apply(pts[1]));
    const int w = b.W();
    const int h = b.H();
    int bevel = std::min(w / 8, h / 8);
    if (pts.size() >= 3) {
        // The third point sets the bevel by its distance to the nearer vertical side, at most half
        // the height. In a box from 0 to 160 that is 80 high, x = 140 gives 20, and x = 80 gives
        // 80, cut to 40. Clamping x to the box keeps the bevel from going negative.
        const int m = std::min(std::max(preview.X(pts[2].x), b.left), b.right);
        bevel = std::min(m > (b.left + b.right) / 2 ? b.right - m : m - b.left, h / 2);
    }
    DrawBevelFrame(dc, b.left, b.top, b.right, b.bottom, lc, bevel);
    const CRect o = m_rcOutline;
    if (o.Width() != 0 && o.Height() != 0) {
        // The character gets two thirds of the face inside the bevel. The sixth left on either
        // side is a quarter of iw: with w = 200 and bevel = 10 the face is 180, iw is 120 and the
        // margin 30.
        const int iw = (w - 2 * bevel) * 2 / 3;
        const int ih = (h - 2 * bevel) * 2 / 3;
        CPoint offset;
        CSize size;
        FitSizeInBox(o.Width(), o.Height(), iw, ih, &offset, &size);
        const int x0 = b.left + bevel + iw / 4 + offset.x;
        const int y0 = b.top + bevel + ih / 4 + offset.y;
        const COLORREF key = ScaleLightness(lc, 0.6);
        KindPaint paint(dc, zoom, 7, key, 1001, key);
        ReplayOutline(dc, [&](const CPoint& p) {
            return CPoint(Stretch(x0, p.x, o.left, size.cx, o.Width()),
                          Stretch(y0, p.y, o.top, size.cy, o.Height()));
        });
    }
    DrawBoxDimensions(dc, zoom, points);
}

int CShapeGlyph::SetPointsFromInput(CPointList* points) {
    if (!CShapeItem::SetPointsFromInput(points))
        return 0;
    const CPointVec pts = PointsOf(GetPoints());
    const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
    // Adds the bevel handle on the lower edge, where it gives the same bevel as DrawShape's
    // default: a box 160 by 80 gets it 10 in from the left.
    ChangePoints().Add(b.left + std::min(b.W() / 8, b.H() / 8), b.bottom);
    return 1;
}

int CShapeGlyph::Normalize() {
    // Null while there is no third point. The handle is held on the lower edge, 10 units inside
    // both sides; the right limit is applied last and wins in a box narrower than 20.
    if (int* p2 = ChangePoints().GetPointPtr(2)) {
        const CPointVec pts = PointsOf(GetPoints());
        const ShapeBox b = ShapeBox::Of(pts[0], pts[1]);
        p2[0] = std::min(std::max(p2[0], b.left + 10), b.right - 10);
        p2[1] = b.bottom;
    }
    return CShapeItem::Normalize();
}

// ---- Writing-grid text ----

CShapeTextPath::CShapeTextPath(CIkoDoc* document, CBoardObject* parent, const CString& face,
                               int bold, const CString& text)
    : CShapeTextOutline(document, parent, SHAPE_TEXT_PATH), m_strFace(face), m_bBold(bold),
      m_strText(text) {
    SetLineStyle(2);
    SetFillStyle(1001);
    SetFillColor(GetLineColor());
    if (!text.IsEmpty())
        BuildOutline();
}

// Lays the characters out in square cells of 3600 units, with a font 2880 high and a margin of
// (3600 - 2880) / 2 = 360. The old outline is cleared because ReadPath appends.
void CShapeTextPath::BuildOutline() {
    m_outline.RemoveAll();
    m_types.clear();
    CReferenceDC dc;
    CFontSelector font(&dc, OutlineFont(m_strFace, 2880, m_bBold ? 700 : 400));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // A transparent background keeps the cell corners out of the path, so ReadPath starts at 0
    // here where RecordOutline skips four points.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_BASELINE);
    dc.BeginPath();
    m_nCount = 0;
    int x = 360;
    const int baseline = tm.tmAscent + 360;
    const int n = std::min(m_strText.GetLength(), kMaxCharacters);
    for (int i = 0; i < n && m_strText[i] != 0; ++i) {
        const WCHAR c = m_strText[i];
        // Characters below U+4E00, where the main block of CJK ideographs starts, take no cell, so
        // m_nCount can be less than the text length.
        if (c < 0x4E00)
            continue;
        dc.TextOut(x, baseline, &c, 1);
        ++m_nCount;
        x += 3600;
    }
    dc.EndPath();
    font.Restore(&dc);
    // The box is the whole row of cells, not the extent of the glyphs, so pathBox goes unused.
    // Three characters leave x at 11160 and a width of 10800; none gives width 0, which DrawShape
    // and StretchMap test for.
    m_rcOutline = CRect(0, 0, x - 360, 3600);
    CRect pathBox(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    ReadPath(&dc, 0, &m_outline, &m_types, &pathBox);
    dc.AbortPath();
}

void CShapeTextPath::DrawShape(CDC* dc, double zoom, CPointList* points, WORD, COLORREF lc, WORD fc,
                               COLORREF fcol) {
    const CPointVec pts = PointsOf(*points);
    if (pts.size() < 2)
        return;
    const CPoint p0 = pts[0];
    const CPoint p1 = pts[1];
    {
        CPenSelector pen(dc, zoom, WORD{2}, lc);
        const POINT frame[] = {p0, {p0.x, p1.y}, p1, {p1.x, p0.y}, p0};
        dc->Polyline(frame, 5);
        const int ym = (p0.y + p1.y) / 2;
        dc->MoveTo(p0.x, ym);
        dc->LineTo(p1.x, ym);
        const int range = m_rcOutline.Width();
        // Draws a line every half cell: two characters in a box 200 pixels wide give 0, 50, 100
        // and 150, and the frame supplies 200. The range test avoids a division by zero.
        for (int k = 0; range != 0 && k < 2 * m_nCount; ++k) {
            const int x = Stretch(p0.x, k * 1800, 0, static_cast<long long>(p1.x) - p0.x, range);
            dc->MoveTo(x, p0.y);
            dc->LineTo(x, p1.y);
        }
        pen.Restore(dc);
    }
    OutlineMap map;
    if (StretchMap(p0, p1, &map)) {
        KindPaint paint(dc, zoom, 2, fcol, fc, fcol);
        ReplayOutline(dc, map);
    }
    DrawBoxDimensions(dc, zoom, points);
}

void CShapeTextPath::Load(CArchive& ar, int schema) {
    const ShapeRecord shape = ReadShape(ar, schema);
    OutlineRecord outline = LoadOutline(ar);
    CString face;
    int bold = 0;
    CString text;
    int count = 0;
    ar >> face >> bold >> text >> count;
    // The stored count sets how many grid lines DrawShape makes, so it is limited here, before
    // CommitShape changes the shape.
    if (count < 0 || count > kMaxCharacters)
        AfxThrowArchiveException(CArchiveException::badClass);
    CommitShape(shape, schema);
    SetOutline(std::move(outline));
    m_strFace = face;
    m_bBold = bold;
    m_strText = text;
    m_nCount = count;
}

void CShapeTextPath::Store(CArchive& ar, int schema) {
    CShapeItem::Store(ar, schema);
    StoreOutline(ar);
    ar << m_strFace << m_bBold << m_strText << m_nCount;
}
