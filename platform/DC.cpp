// The device context's life cycle, object selection, attributes, coordinate spaces, clipping,
// saved states and pixels.
#include "platform/DC.h"

#include "platform/CurveRaster.h"
#include "platform/FontFace.h"
#include "platform/MaskCanvas.h"
#include "platform/Raster.h"
#include "platform/SurfacePainter.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

using namespace gdiraster;

namespace {

// Ties a drawing context to one of three targets: a selected bitmap, a caller's image, or no
// surface at all for plain queries. Attributes, transforms and the clip live in m_state, which
// SaveDC copies and RestoreDC puts back; the surface stays outside it. Logical coordinates go
// through the world transform, then the page mapping, and are rounded to device pixels before they
// meet the clip or the surface. A context must be created or given an image before objects can be
// selected, and changing the target closes the painter first.
constexpr int kDpi = 96;

QSize ScreenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    // Without a primary screen the size queries in GetDeviceCaps still get a usable, non-zero
    // answer.
    return {1024, 768};
}

} // namespace

CDC::CDC()
    : m_painter(std::make_unique<CSurfacePainter>()), m_mask(std::make_unique<CMaskCanvas>()) {}

// Ends through DeleteDC so that a bitmap still selected does not keep a pointer to a context that
// is gone.
CDC::~CDC() {
    DeleteDC();
}

// Callers set m_kind first: the selections made at the end are refused while IsCreated() is false.
// They also have to follow the fresh State, which would wipe them otherwise.
void CDC::Reset() {
    m_state = State();
    m_saved.clear();
    m_pathOpen = false;
    m_pathDone = false;
    m_path.Clear();
    SelectDefaultObjects();
}

void CDC::SelectDefaultObjects() {
    SelectStockObject(BLACK_PEN);
    SelectStockObject(WHITE_BRUSH);
    SelectStockObject(SYSTEM_FONT);
}

// The context passed in is not consulted. A new memory context starts on its own 1 x 1 monochrome
// bitmap, as in GDI, so there is a surface before the caller selects a real one.
BOOL CDC::CreateCompatibleDC(CDC*) {
    if (IsCreated())
        return FALSE;
    m_kind = Kind::Memory;
    m_defaultBitmap = std::make_unique<CBitmap>();
    m_defaultBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    SetBitmapInternal(m_defaultBitmap.get());
    Reset();
    return TRUE;
}

// Only the display is accepted, in any letter case. The resulting context has no surface:
// GetSurface gives null, so pixel calls report CLR_INVALID while mapping and capability queries
// work.
BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR, LPCTSTR, const void*) {
    if (IsCreated() || !driver || CString(driver).CompareNoCase(u"DISPLAY") != 0)
        return FALSE;
    m_kind = Kind::Information;
    Reset();
    return TRUE;
}

// Keeps the pointer, not a copy: the image stays the caller's and must outlive the attachment. An
// image in another format is converted in place, so the caller sees its format change too.
BOOL CDC::AttachImage(QImage* image) {
    if (IsCreated() || !image || image->isNull())
        return FALSE;
    if (image->format() != QImage::Format_RGB32)
        image->convertTo(QImage::Format_RGB32);
    m_kind = Kind::Image;
    m_image = image;
    Reset();
    return TRUE;
}

QImage* CDC::DetachImage() {
    if (m_kind != Kind::Image)
        return nullptr;
    QImage* image = m_image;
    // The painter lets go of the image before the caller gets it back and may change or destroy
    // it.
    m_painter->Close();
    m_image = nullptr;
    m_kind = Kind::None;
    return image;
}

BOOL CDC::DeleteDC() {
    if (!IsCreated())
        return FALSE;
    // Comes before m_defaultBitmap is reset, so m_bitmap is never left pointing at the destroyed
    // default, and a caller's bitmap becomes free for another context.
    SetBitmapInternal(nullptr);
    m_painter->Close();
    m_mask->Release();
    m_defaultBitmap.reset();
    m_image = nullptr;
    m_kind = Kind::None;
    m_saved.clear();
    m_path.Clear();
    return TRUE;
}

QImage* CDC::GetSurface() const {
    if (m_kind == Kind::Image)
        return m_image;
    if (m_kind == Kind::Memory && m_bitmap)
        return &m_bitmap->m_image;
    return nullptr;
}

bool CDC::IsMonochrome() const {
    return m_kind == Kind::Memory && m_bitmap && m_bitmap->m_mono;
}

// Keeps both directions of the link in step: m_bitmap here and m_selectedDC in the bitmap. The
// painter is closed while the old surface is still there. Choosing the same bitmap again works,
// because its back pointer is cleared and then set anew.
void CDC::SetBitmapInternal(CBitmap* bitmap) {
    m_painter->Close();
    if (m_bitmap)
        m_bitmap->m_selectedDC = nullptr;
    m_bitmap = bitmap;
    if (m_bitmap)
        m_bitmap->m_selectedDC = this;
}

// A selected bitmap that goes away is replaced by the default one. If the default itself is going,
// nothing is selected, since falling back to it would link a dying object again.
void CDC::BitmapDestroyed(CBitmap* bitmap) {
    if (m_bitmap == bitmap)
        SetBitmapInternal(m_defaultBitmap.get() != bitmap ? m_defaultBitmap.get() : nullptr);
}

// Selection.

CPen* CDC::SelectObject(CPen* pen) {
    // The liveness test has to come first, as the later tests and the copying read through the
    // pointer.
    if (!CGdiObject::IsLive(pen) || !pen->IsCreated() || !IsCreated())
        return nullptr;
    CPen* old = m_state.pen;
    m_state.pen = pen;
    // The pen's properties are copied next to its pointer, so they travel with m_state through
    // SaveDC and RestoreDC.
    m_state.penStyle = pen->GetStyle();
    m_state.penWidth = pen->GetWidth();
    m_state.penCap = pen->GetEndCap();
    m_state.penJoin = pen->GetJoin();
    m_state.penColor = pen->GetColor();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!CGdiObject::IsLive(brush) || !brush->IsCreated() || !IsCreated())
        return nullptr;
    CBrush* old = m_state.brush;
    m_state.brush = brush;
    m_state.brushStyle = brush->GetStyle();
    m_state.brushHatch = brush->GetHatch();
    m_state.brushColor = brush->GetColor();
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!CGdiObject::IsLive(font) || !font->IsCreated() || !IsCreated())
        return nullptr;
    CFont* old = m_state.font;
    m_state.font = font;
    // Face() reads the face stored here and does not go back to the font object.
    m_state.fontFace = font->GetFace();
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!CGdiObject::IsLive(bitmap) || !bitmap->IsCreated() || m_kind != Kind::Memory)
        return nullptr;
    if (bitmap->m_selectedDC && bitmap->m_selectedDC != this)
        return nullptr; // a bitmap lives in one memory context at a time
    CBitmap* old = m_bitmap;
    // The bitmap is held in m_bitmap rather than m_state, so RestoreDC does not bring back an
    // earlier selection.
    SetBitmapInternal(bitmap);
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!CGdiObject::IsLive(object))
        return nullptr;
    // Each kind goes to its typed overload, which repeats the checks and returns the object
    // replaced. The cast is right only because the kind was read from the object itself.
    switch (object->GetKind()) {
    case CGdiObject::Kind::Pen:
        return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush:
        return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font:
        return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap:
        return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::Palette:
        return SelectPalette(static_cast<CPalette*>(object), FALSE);
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    return SelectObject(GetStockGdiObject(index));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
    if (!CGdiObject::IsLive(palette) || !palette->IsCreated() || !IsCreated())
        return nullptr;
    CPalette* old = m_state.palette;
    m_state.palette = palette;
    // With no palette selected before, the stock palette is reported as the old one, so null is
    // left to mean failure.
    return old ? old : static_cast<CPalette*>(GetStockGdiObject(DEFAULT_PALETTE));
}

// True colour surfaces map no palette entries.
UINT CDC::RealizePalette() {
    return 0;
}

// Attributes.

COLORREF CDC::SetTextColor(COLORREF color) {
    // Only the three colour bytes are kept: 0x02112233 is stored as 0x00112233.
    return std::exchange(m_state.textColor, color & 0x00FFFFFF);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_state.bkColor, color & 0x00FFFFFF);
}

// Zero reports a refused mode and leaves the old one in force. It cannot be mistaken for a
// previous value, as GDI's valid modes start at 1; the other checked setters follow the same rule.
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int CDC::SetROP2(int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, rop2);
}

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.fillMode, mode);
}

int CDC::SetArcDirection(int direction) {
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    return std::exchange(m_state.arcDirection, direction);
}

UINT CDC::SetTextAlign(UINT align) {
    return std::exchange(m_state.textAlign, align);
}

int CDC::SetStretchBltMode(int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_state.stretchMode, mode);
}

// World transform.

int CDC::SetGraphicsMode(int mode) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    // GetDeviceTransform applies the world transform whatever the graphics mode, so it must be
    // back to identity before the mode that forbids setting it is entered.
    if (mode == GM_COMPATIBLE && !m_state.world.isIdentity())
        return 0;
    return std::exchange(m_state.graphicsMode, mode);
}

BOOL CDC::SetWorldTransform(const XFORM* xform) {
    if (!xform || m_state.graphicsMode != GM_ADVANCED)
        return FALSE;
    const QTransform t(xform->eM11, xform->eM12, xform->eM21, xform->eM22, xform->eDx, xform->eDy);
    // A matrix without an inverse is refused because DPtoLP has to map device points back.
    if (!t.isInvertible())
        return FALSE;
    m_state.world = t;
    return TRUE;
}

BOOL CDC::GetWorldTransform(XFORM* xform) const {
    if (!xform)
        return FALSE;
    const QTransform& t = m_state.world;
    *xform =
        XFORM{static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
              static_cast<float>(t.m22()), static_cast<float>(t.dx()),  static_cast<float>(t.dy())};
    return TRUE;
}

BOOL CDC::ModifyWorldTransform(const XFORM* xform, DWORD mode) {
    if (m_state.graphicsMode != GM_ADVANCED)
        return FALSE;
    // Handled ahead of the null test: resetting to identity needs no matrix, so xform may be null
    // here.
    if (mode == MWT_IDENTITY) {
        m_state.world = QTransform();
        return TRUE;
    }
    if (!xform)
        return FALSE;
    const QTransform t(xform->eM11, xform->eM12, xform->eM21, xform->eM22, xform->eDx, xform->eDy);
    // Qt composes row vectors as GDI does: a * b applies a first.
    if (mode == MWT_LEFTMULTIPLY)
        m_state.world = t * m_state.world;
    else if (mode == MWT_RIGHTMULTIPLY)
        m_state.world = m_state.world * t;
    else
        return FALSE;
    return TRUE;
}

// Page space.

int CDC::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int old = std::exchange(m_state.mapMode, mode);
    // Fixed modes: logical units per inch and the y direction (up for the metric ones).
    struct Scale {
        int mode;
        int units;
    };
    static constexpr Scale scales[] = {{MM_LOMETRIC, 254},
                                       {MM_HIMETRIC, 2540},
                                       {MM_LOENGLISH, 100},
                                       {MM_HIENGLISH, 1000},
                                       {MM_TWIPS, 1440}};
    for (const Scale& s : scales) {
        if (s.mode == mode) {
            m_state.windowExt = CSize(s.units, s.units);
            // The negative height makes logical y grow upwards. In MM_LOENGLISH 100 units are an
            // inch, so x = 100 maps to 96 pixels and y = 100 to -96, before the origins are
            // applied.
            m_state.viewportExt = CSize(kDpi, -kDpi);
        }
    }
    if (mode == MM_TEXT || mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // MM_TEXT always returns to one unit per pixel. The two free modes do so as well, unless
        // the old mode was MM_ANISOTROPIC, whose extents carry over. Origins are untouched in
        // every case.
        if (mode == MM_TEXT || old != MM_ANISOTROPIC) {
            m_state.windowExt = CSize(1, 1);
            m_state.viewportExt = CSize(1, 1);
        }
    }
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    return std::exchange(m_state.windowOrg, CPoint(x, y));
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    const CPoint old = m_state.windowOrg;
    m_state.windowOrg.Offset(dx, dy);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    return std::exchange(m_state.viewportOrg, CPoint(x, y));
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    const CPoint old = m_state.viewportOrg;
    m_state.viewportOrg.Offset(dx, dy);
    return old;
}

// In MM_ISOTROPIC set this before the viewport extent, since the fitting to equal scales happens
// only in SetViewportExt. Outside the two free modes the call changes nothing.
CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize old = m_state.windowExt;
    // PageTransform divides by the window extent, so zero must never be stored. The old extent is
    // returned either way, and the result does not tell a refusal from a success.
    if (cx == 0 || cy == 0)
        return old;
    if (m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC)
        m_state.windowExt = CSize(cx, cy);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize old = m_state.viewportExt;
    if (cx == 0 || cy == 0)
        return old;
    if (m_state.mapMode == MM_ISOTROPIC) {
        // The smaller scale applies to both axes, keeping each sign.
        const double sx = std::abs(static_cast<double>(cx) / m_state.windowExt.cx);
        const double sy = std::abs(static_cast<double>(cy) / m_state.windowExt.cy);
        // With a window of 100 x 100 and a request of 200 x -300 the scales are 2 and 3; 2 wins
        // and the viewport becomes 200 x -200.
        const double s = std::min(sx, sy);
        cx = static_cast<int>(std::lround(s * std::abs(m_state.windowExt.cx))) * (cx < 0 ? -1 : 1);
        cy = static_cast<int>(std::lround(s * std::abs(m_state.windowExt.cy))) * (cy < 0 ? -1 : 1);
    }
    if (m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC)
        m_state.viewportExt = CSize(cx, cy);
    return old;
}

QTransform CDC::PageTransform() const {
    const double sx = static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx;
    const double sy = static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy;
    // Equals (logical - window origin) * scale + viewport origin, multiplied out. With window
    // origin 10, viewport origin 5 and scale 2, x = 12 gives 24 + 5 - 20 = 9.
    return QTransform(sx, 0, 0, sy, m_state.viewportOrg.x - m_state.windowOrg.x * sx,
                      m_state.viewportOrg.y - m_state.windowOrg.y * sy);
}

QTransform CDC::GetDeviceTransform() const {
    // Most contexts have no world transform; the product would give the page transform's own
    // values, at the cost of a full multiplication on every text run.
    if (m_state.world.isIdentity())
        return PageTransform();
    return m_state.world * PageTransform();
}

QPointF CDC::ToDevice(double x, double y) const {
    return GetDeviceTransform().map(QPointF(x, y));
}

QPoint CDC::ToDevicePoint(int x, int y) const {
    const QPointF p = ToDevice(x, y);
    // lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

QRect CDC::ToDeviceRect(const RECT& rect) const {
    const QPoint a = ToDevicePoint(rect.left, rect.top);
    const QPoint b = ToDevicePoint(rect.right, rect.bottom);
    // Sorting the corners copes with a mapping that flips an axis. QRect's second corner is
    // inclusive, hence the -1: edges 0 and 10 cover columns 0 to 9, and equal edges give an empty
    // rectangle.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

void CDC::LPtoDP(POINT* points, int count) const {
    const QTransform t = GetDeviceTransform();
    for (int i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(points[i].x, points[i].y));
        points[i] =
            CPoint(static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y())));
    }
}

void CDC::DPtoLP(POINT* points, int count) const {
    const QTransform t = GetDeviceTransform().inverted();
    for (int i = 0; i < count; ++i) {
        const QPointF p = t.map(QPointF(points[i].x, points[i].y));
        points[i] =
            CPoint(static_cast<LONG>(std::lround(p.x())), static_cast<LONG>(std::lround(p.y())));
    }
}

void CDC::LPtoDP(RECT* rect) const {
    // A RECT is laid out as two points, left-top and right-bottom. Under a flipping mapping top
    // can end up greater than bottom; callers that need order must normalize.
    LPtoDP(reinterpret_cast<POINT*>(rect), 2);
}
void CDC::DPtoLP(RECT* rect) const {
    DPtoLP(reinterpret_cast<POINT*>(rect), 2);
}

// Sizes are distances: the origins do not apply.
void CDC::LPtoDP(SIZE* size) const {
    // Mapping the zero point as well and subtracting it cancels the origins. The absolute value
    // then keeps a size positive when the y axis points up: a height of 100 in MM_LOENGLISH gives
    // 96, not -96.
    POINT p[2] = {CPoint(0, 0), CPoint(size->cx, size->cy)};
    LPtoDP(p, 2);
    *size = CSize(std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y));
}

void CDC::DPtoLP(SIZE* size) const {
    POINT p[2] = {CPoint(0, 0), CPoint(size->cx, size->cy)};
    DPtoLP(p, 2);
    *size = CSize(std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y));
}

// Clipping.

QRect CDC::VisibleBounds() const {
    const QImage* surface = GetSurface();
    QRect bounds = surface ? surface->rect() : QRect();
    // This is only the box around the clip. In a clip of several rectangles some pixels inside the
    // box are hidden, which PixelVisible tells exactly.
    if (m_state.clip)
        bounds &= m_state.clip->boundingRect();
    return bounds;
}

bool CDC::PixelVisible(int x, int y) const {
    const QImage* surface = GetSurface();
    // The surface's edges are tested apart from the clip, because selecting another bitmap leaves
    // the clip as it was, possibly larger than the new surface. A true result also guarantees that
    // GetSurface() is not null.
    if (!surface || x < 0 || y < 0 || x >= surface->width() || y >= surface->height())
        return false;
    return !m_state.clip || m_state.clip->contains(QPoint(x, y));
}

namespace {

// GDI's region kinds, reported by the clipping functions.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

int RegionKind(const QRegion& region) {
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

// With no clip set, the whole surface stands in, so the first intersection or exclusion has a
// region to cut from.
QRegion CDC::CurrentClip() const {
    const QImage* surface = GetSurface();
    return m_state.clip ? *m_state.clip : QRegion(surface ? surface->rect() : QRect());
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    // The clip is stored in device pixels; later changes to the mapping or the origins do not move
    // it.
    m_state.clip = CurrentClip().intersected(ToDeviceRect(CRect(left, top, right, bottom)));
    return RegionKind(*m_state.clip);
}

int CDC::IntersectClipRect(const RECT* rect) {
    return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    // Excluding everything leaves an empty clip, which hides all pixels. That differs from having
    // no clip, the state SelectClipRgn(nullptr) restores.
    m_state.clip = CurrentClip().subtracted(ToDeviceRect(CRect(left, top, right, bottom)));
    return RegionKind(*m_state.clip);
}

int CDC::ExcludeClipRect(const RECT* rect) {
    return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::SelectClipRgn(std::nullptr_t) {
    m_state.clip.reset();
    return SIMPLEREGION;
}

int CDC::GetClipBox(RECT* rect) const {
    const QRect box = VisibleBounds();
    if (box.isEmpty()) {
        *rect = CRect();
        return NULLREGION;
    }
    // Goes from QRect's inclusive corner to RECT's exclusive one: a 100 x 50 surface gives 0, 0,
    // 100, 50. The result is then mapped to logical units and put in order, as the mapping may
    // flip an axis.
    CRect r(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    DPtoLP(&r);
    r.NormalizeRect();
    *rect = r;
    return m_state.clip ? RegionKind(*m_state.clip) : SIMPLEREGION;
}

BOOL CDC::PtVisible(int x, int y) const {
    const QPoint p = ToDevicePoint(x, y);
    return PixelVisible(p.x(), p.y()) ? TRUE : FALSE;
}

// Saved states.

int CDC::SaveDC() {
    if (!IsCreated())
        return 0;
    // The returned level is the stack's new size, so the first save is level 1 and 0 is free to
    // mean failure.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
    const int count = static_cast<int>(m_saved.size());
    // Negative values count back from the latest save: with three saved, -1 is level 3 and -3 is
    // level 1. Zero falls below 1 and is refused.
    const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
    if (level < 1 || level > count)
        return FALSE;
    m_state = m_saved[static_cast<size_t>(level - 1)];
    // The restored level is dropped along with those above it: restoring level 2 of 3 leaves one
    // saved state.
    m_saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDpi;
    case HORZRES:
        return ScreenSize().width();
    case VERTRES:
        return ScreenSize().height();
    case HORZSIZE:
        // Millimetres at 25.4 per inch, in whole numbers: 1024 pixels give 1024 * 254 / 960 = 270.
        // Multiplying first keeps the precision.
        return ScreenSize().width() * 254 / (kDpi * 10);
    case VERTSIZE:
        return ScreenSize().height() * 254 / (kDpi * 10);
    case BITSPIXEL:
        return IsMonochrome() ? 1 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // GDI's answer for a device with more than 8 bits per pixel is -1.
        return IsMonochrome() ? 2 : -1;
    case SIZEPALETTE:
        return 0;
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
    default:
        return 0;
    }
}

// Pixels.

COLORREF CDC::SurfaceColor(COLORREF color) const {
    color &= 0x00FFFFFF;
    return IsMonochrome() ? ToMonochrome(color) : color;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    const QPoint p = ToDevicePoint(x, y);
    if (!PixelVisible(p.x(), p.y()))
        return CLR_INVALID;
    // The colour returned is the one written, which on a monochrome bitmap can differ from the one
    // asked for.
    const COLORREF c = SurfaceColor(color);
    GetSurface()->setPixel(p, ToRgb(c));
    return c;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) {
    return SetPixel(x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    const QPoint p = ToDevicePoint(x, y);
    if (!PixelVisible(p.x(), p.y()))
        return CLR_INVALID;
    return ToColorRef(GetSurface()->pixel(p));
}

const CFontFace& CDC::Face() const {
    if (!m_state.fontFace) {
        // Made once on first use and never freed, so references handed out stay valid even while
        // static objects are destroyed at exit.
        static const auto* fallback = new std::shared_ptr<const CFontFace>(
            static_cast<CFont*>(GetStockGdiObject(SYSTEM_FONT))->GetFace());
        return **fallback;
    }
    return *m_state.fontFace;
}

void LineDDA(int x1, int y1, int x2, int y2, const std::function<void(int, int)>& fn) {
    // No context takes part, so the coordinates are walked as given; logical points have to be
    // mapped by the caller beforehand.
    WalkLine(x1, y1, x2, y2, fn);
}
