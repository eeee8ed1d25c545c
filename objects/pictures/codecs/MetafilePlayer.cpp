/*
 * Keeps a metafile's drawing state and paints its primitives into an image with QPainter.
 * Coordinates arrive in logical units and pass through one combined transform, m_xf, which each
 * change of mapping rebuilds; paths and clips are kept in image pixels. Shapes go through Emit,
 * which adds them to an open path or hands them to Paint, while text, bitmaps, pixels and pattern
 * fills go straight to the painter. Records, points and painted area are counted against limits,
 * and passing one sets m_failed, which is never cleared, so the counting methods return false from
 * then on.
 */
#include "objects/pictures/codecs/MetafilePlayer.h"

#include "platform/Codepage936.h"
#include "platform/SymbolFontMap.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

// Exactly this many records still pass; CountRecord fails on the next one.
constexpr long long kMaxRecords = 1000000;
constexpr long long kMaxPoints = 16 * 1024 * 1024;
// The work one playback may do, counted as the pixels (within the image) its primitives
// cover: a thousand fills of a picture of a million pixels (a picture drawn for a page is far
// smaller), at most a second or two on both sides. Glyphs cost more than fills; a filled
// figure costs for every row each edge crosses (more where many edges share a row), a stroked
// one for the length of its lines.
constexpr double kMaxPaintedArea = 1e9;
constexpr double kTextCost = 8;
constexpr double kFillEdgeCost = 8;
constexpr double kStrokeCost = 128;
constexpr size_t kMaxSavedStates = 1024;
// The object table takes the size asked for, held between these two bounds.
constexpr size_t kMaxObjects = 65536;
constexpr size_t kMinObjects = 256;
constexpr int kMaxTextChars = 8192;
constexpr double kMaxFontPixels = 4096;
// Draws the Unicode counterparts of the Wingdings and Webdings symbols.
constexpr char kSymbolFamily[] = "Symbola";
// Figures reaching further than this from the image (in pixels) are not drawn.
constexpr double kCoordLimit = 1 << 20;
// Text in either of these two character sets is decoded as code page 936, other text as Latin-1.
constexpr int kDefaultCharset = 1;
constexpr int kGb2312Charset = 134;

// An extent multiplied by two fractions; the extent as it was where that is not a finite,
// non-zero size.
QSizeF ScaledExtent(QSizeF ext, double xNum, double xDenom, double yNum, double yDenom) {
    // A zero denominator leaves the extent alone. The later test also catches overflow and a zero
    // numerator, which would collapse the mapping.
    if (xDenom == 0 || yDenom == 0)
        return ext;
    const QSizeF scaled(ext.width() * xNum / xDenom, ext.height() * yNum / yDenom);
    const bool usable = std::isfinite(scaled.width()) && std::isfinite(scaled.height()) &&
                        scaled.width() != 0 && scaled.height() != 0;
    return usable ? scaled : ext;
}

// NaN fails the isfinite tests, so a rectangle that passes can be compared, clamped and rounded.
bool IsSaneRect(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom()) && std::abs(r.left()) < kCoordLimit &&
           std::abs(r.right()) < kCoordLimit && std::abs(r.top()) < kCoordLimit &&
           std::abs(r.bottom()) < kCoordLimit;
}

bool IsSanePoint(QPointF p) {
    return IsSaneRect(QRectF(p, p));
}

bool IsFiniteTransform(const QTransform& t) {
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
           std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy());
}

// The counterclockwise angle (degrees, y down) of p seen from the centre of r.
double AngleOnEllipse(const QRectF& r, QPointF p) {
    // Dividing by the box size first gives the angle on the unit circle, which is what
    // QPainterPath::arcTo expects. In a box 200 wide and 100 high, a point 100 right of and 50
    // above the centre gives 45 degrees, not the 26.6 seen on screen.
    const double dx = (p.x() - r.center().x()) / std::max(r.width(), 1e-9);
    const double dy = (p.y() - r.center().y()) / std::max(r.height(), 1e-9);
    return std::atan2(-dy, dx) * 180 / M_PI;
}

Qt::BrushStyle HatchStyle(int hatch) {
    static const Qt::BrushStyle kStyles[] = {Qt::HorPattern,   Qt::VerPattern,
                                             Qt::FDiagPattern, Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch >= 0 && hatch < 6 ? kStyles[hatch] : Qt::SolidPattern;
}

QBrush MakeBrush(const MetaBrush& b) {
    switch (b.kind) {
    case MetaBrush::Null:
        return Qt::NoBrush;
    case MetaBrush::Hatched:
        return QBrush(b.color, HatchStyle(b.hatch));
    case MetaBrush::Pattern:
        // A pattern without an image falls back to the brush colour.
        return b.pattern.isNull() ? QBrush(b.color) : QBrush(b.pattern);
    case MetaBrush::Solid:
        break;
    }
    return QBrush(b.color);
}

// Operations not listed are drawn as a plain copy, blended where the source has alpha.
QPainter::CompositionMode RopMode(unsigned rop) {
    switch (rop) {
    case 0x008800C6: // source and destination
        return QPainter::RasterOp_SourceAndDestination;
    case 0x00EE0086: // source or destination
        return QPainter::RasterOp_SourceOrDestination;
    case 0x00660046: // source xor destination
        return QPainter::RasterOp_SourceXorDestination;
    case 0x00330008: // inverted source
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace

// The painter stays open on the image for the player's whole life, so the image must outlive the
// player. Antialiasing is off to keep edges on whole pixels.
CMetafilePlayer::CMetafilePlayer(QImage* image, const QTransform& deviceToImage,
                                 double devicePixelsPerMm)
    : m_image(image), m_painter(image), m_deviceToImage(deviceToImage),
      m_devicePixelsPerMm(devicePixelsPerMm) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    SetObjectTableSize(kMinObjects);
    UpdateTransform();
}

CMetafilePlayer::~CMetafilePlayer() = default;

// Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor CMetafilePlayer::ColorRef(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Converts narrow text and, where advances per byte are given, regroups them per UTF-16 unit, the
// form TextCells needs. If their count differs from the byte count, the text is returned without
// advances and the font spaces it.
MetaText CMetafilePlayer::DecodeAnsi(const unsigned char* text, size_t length,
                                     const std::vector<double>* byteAdvances) const {
    const auto* chars = reinterpret_cast<const char*>(text);
    const int charset = m_dc.font.charset;
    const bool systemText = charset == kGb2312Charset || charset == kDefaultCharset;
    MetaText out;
    if (!byteAdvances || byteAdvances->size() != length) {
        out.text = systemText ? DecodeSystemText(chars, length)
                              : QString::fromLatin1(chars, static_cast<qsizetype>(length));
        return out;
    }
    for (size_t i = 0; i < length;) {
        // A byte from 0x81 up leads a two-byte character, unless it is the last byte of the text.
        const size_t bytes = systemText && text[i] >= 0x81 && i + 1 < length ? 2 : 1;
        const QString decoded = systemText ? DecodeSystemText(chars + i, bytes)
                                           : QString(QChar(static_cast<char16_t>(text[i])));
        double advance = 0;
        // A two-byte character gets the sum of both advances, so 7 and 7 become 14. Further units
        // of the same character get 0, which keeps one advance per unit.
        for (size_t k = i; k < i + bytes; ++k)
            advance += (*byteAdvances)[k];
        for (qsizetype unit = 0; unit < decoded.size(); ++unit) {
            out.text += decoded[unit];
            out.advances.push_back(unit == 0 ? advance : 0);
        }
        i += bytes;
    }
    return out;
}

// The pictures come from a Chinese Windows, whose narrow text (face names, text of the default
// character set) is in code page 936.
QString CMetafilePlayer::DecodeSystemText(const char* text, size_t length) {
    return Cp936ToUtf16(text, length).ToQString();
}

bool CMetafilePlayer::CountRecord() {
    if (++m_records > kMaxRecords)
        m_failed = true;
    return !m_failed;
}

// Charged before the points are mapped or drawn, so the limit covers the whole playback and not
// one record. A negative count fails as well.
bool CMetafilePlayer::TakePoints(long long count) {
    m_points += count;
    if (count < 0 || m_points > kMaxPoints)
        m_failed = true;
    return !m_failed;
}

// Builds the step from logical to device units: scale about the window origin, then move to the
// viewport origin. A window origin of 100 at scale 0.5 with a viewport origin of 20 gives dx = 20
// - 50 = -30, so logical 100 lands on 20.
QTransform CMetafilePlayer::PageTransform() const {
    double sx = 1;
    double sy = 1;
    const DcState& dc = m_dc;
    switch (dc.mapMode) {
    case kMapLoMetric:
    case kMapHiMetric:
    case kMapLoEnglish:
    case kMapHiEnglish:
    case kMapTwips: {
        static const double kMm[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        // Millimetres per logical unit, indexed from kMapLoMetric, so the five modes must keep
        // consecutive values in this order. In these modes y grows upwards, hence the negative sy.
        sx = kMm[dc.mapMode - kMapLoMetric] * m_devicePixelsPerMm;
        sy = -sx;
        break;
    }
    case kMapIsotropic:
    case kMapAnisotropic:
        if (dc.windowExt.width() != 0 && dc.windowExt.height() != 0) {
            sx = dc.viewportExt.width() / dc.windowExt.width();
            sy = dc.viewportExt.height() / dc.windowExt.height();
        }
        if (dc.mapMode == kMapIsotropic) {
            // Both axes take the smaller scale but keep their own direction: a window of 1000 by
            // 500 in a viewport of 100 by 100 gives 0.1 and 0.2, and both become 0.1.
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    default:
        break;
    }
    return QTransform(sx, 0, 0, sy, dc.viewportOrg.x() - dc.windowOrg.x() * sx,
                      dc.viewportOrg.y() - dc.windowOrg.y() * sy);
}

// Qt applies the left factor first: world, then page, then device to image. Whatever changes
// m_dc's mapping fields must call this, or drawing goes on with the old mapping.
void CMetafilePlayer::UpdateTransform() {
    m_xf = m_dc.world * PageTransform() * m_deviceToImage;
}

// The mean linear scale, from the root of the area factor; it turns pen widths into pixels where
// the axes differ.
double CMetafilePlayer::Scale() const {
    const double s = std::sqrt(std::abs(m_xf.determinant()));
    return std::isfinite(s) ? s : 1;
}

void CMetafilePlayer::SetMapMode(int mode) {
    if (mode >= kMapText && mode <= kMapAnisotropic)
        m_dc.mapMode = mode;
    UpdateTransform();
}

void CMetafilePlayer::SetWindowOrg(QPointF org) {
    m_dc.windowOrg = org;
    UpdateTransform();
}

// A zero extent would divide by zero in PageTransform, so the previous one is kept.
void CMetafilePlayer::SetWindowExt(QSizeF ext) {
    if (ext.width() != 0 && ext.height() != 0)
        m_dc.windowExt = ext;
    UpdateTransform();
}

void CMetafilePlayer::SetViewportOrg(QPointF org) {
    m_dc.viewportOrg = org;
    UpdateTransform();
}

void CMetafilePlayer::SetViewportExt(QSizeF ext) {
    if (ext.width() != 0 && ext.height() != 0)
        m_dc.viewportExt = ext;
    UpdateTransform();
}

void CMetafilePlayer::OffsetWindowOrg(QPointF by) {
    SetWindowOrg(m_dc.windowOrg + by);
}

void CMetafilePlayer::ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom) {
    SetWindowExt(ScaledExtent(m_dc.windowExt, xNum, xDenom, yNum, yDenom));
}

void CMetafilePlayer::ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom) {
    SetViewportExt(ScaledExtent(m_dc.viewportExt, xNum, xDenom, yNum, yDenom));
}

// A singular or non-finite matrix is ignored and the previous world transform stays.
void CMetafilePlayer::SetWorldTransform(const QTransform& xf) {
    if (IsFiniteTransform(xf) && xf.determinant() != 0)
        m_dc.world = xf;
    UpdateTransform();
}

// Mode 1 resets to identity, 2 applies xf before the current transform, 3 applies it after, and 4
// replaces the current one. Other modes change nothing.
void CMetafilePlayer::ModifyWorldTransform(const QTransform& xf, int mode) {
    if (mode == 1)
        SetWorldTransform(QTransform());
    else if (mode == 2)
        SetWorldTransform(xf * m_dc.world);
    else if (mode == 3)
        SetWorldTransform(m_dc.world * xf);
    else if (mode == 4)
        SetWorldTransform(xf);
}

void CMetafilePlayer::SaveDC() {
    if (m_saved.size() < kMaxSavedStates)
        m_saved.push_back(m_dc);
}

// Negative values count back from the newest state, positive ones are positions from 1. With three
// states saved, -1 restores the third and leaves two, while 2 restores the second and leaves one.
// The restored state and those above it are dropped; a position outside the stack is ignored.
void CMetafilePlayer::RestoreDC(int relative) {
    const long long count = static_cast<long long>(m_saved.size());
    const long long keep = relative < 0 ? count + relative : static_cast<long long>(relative) - 1;
    if (relative == 0 || keep < 0 || keep >= count)
        return;
    m_dc = m_saved[static_cast<size_t>(keep)];
    m_saved.resize(static_cast<size_t>(keep));
    UpdateTransform();
    // The painter holds its own copy of the clip, which has to follow the restored state.
    ApplyClip();
}

// Discards the objects held so far and marks each slot free.
void CMetafilePlayer::SetObjectTableSize(size_t size) {
    m_objects.assign(std::clamp(size, kMinObjects, kMaxObjects), std::nullopt);
    m_freeSlots.clear();
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_freeSlots.insert(i);
}

// Stores at an index chosen by the caller, replacing what is there; an index beyond the table is
// ignored.
void CMetafilePlayer::PutObject(size_t index, MetaObject object) {
    if (index < m_objects.size()) {
        m_objects[index] = std::move(object);
        m_freeSlots.erase(index);
    }
}

// For records that name no index: the object takes the first slot in m_freeSlots, and is dropped
// when the table is full.
void CMetafilePlayer::AddObject(MetaObject object) {
    if (!m_freeSlots.empty())
        PutObject(*m_freeSlots.begin(), std::move(object));
}

// The object is copied into the drawing state, so deleting or replacing its slot later does not
// affect what is selected.
void CMetafilePlayer::SelectObject(size_t index) {
    if (index >= m_objects.size() || !m_objects[index])
        return;
    const MetaObject& o = *m_objects[index];
    if (o.kind == MetaObject::Pen)
        m_dc.pen = o.pen;
    else if (o.kind == MetaObject::Brush)
        m_dc.brush = o.brush;
    else if (o.kind == MetaObject::Font)
        m_dc.font = o.font;
}

// Numbers 0 to 4 are brushes from white to black, 5 the null brush, 6 to 8 the white, black and
// null pens. The listed fonts all become the default font, and 18 and 19 restore the default brush
// and pen. Other numbers are ignored.
void CMetafilePlayer::SelectStockObject(unsigned stock) {
    static const int kGreys[] = {255, 192, 128, 64, 0};
    if (stock <= 4) {
        m_dc.brush = MetaBrush();
        m_dc.brush.color = QColor(kGreys[stock], kGreys[stock], kGreys[stock]);
    } else if (stock == 5) {
        m_dc.brush.kind = MetaBrush::Null;
    } else if (stock >= 6 && stock <= 8) {
        m_dc.pen = MetaPen();
        m_dc.pen.color = stock == 6 ? Qt::white : Qt::black;
        // Style 5 is the invisible pen; MakePen turns it into NoPen.
        m_dc.pen.style = stock == 8 ? 5 : 0;
    } else if (stock >= 10 && stock <= 17 && stock != 15) {
        m_dc.font = MetaFont();
    } else if (stock == 18) {
        m_dc.brush = MetaBrush();
    } else if (stock == 19) {
        m_dc.pen = MetaPen();
    }
}

void CMetafilePlayer::DeleteObject(size_t index) {
    if (index < m_objects.size() && m_objects[index]) {
        m_objects[index].reset();
        m_freeSlots.insert(index);
    }
}

// The clip is in image pixels, so the painter must have no transform of its own here. Text, Bitmap
// and PatBlt restore theirs before they return.
void CMetafilePlayer::ApplyClip() {
    if (m_dc.clip)
        m_painter.setClipRect(*m_dc.clip);
    else
        m_painter.setClipping(false);
}

// No rectangle removes the clip. One too large or not finite counts as the whole image, so that it
// can still be intersected with the current clip.
void CMetafilePlayer::SetDeviceClip(const std::optional<QRectF>& device, bool intersect) {
    if (!device) {
        m_dc.clip.reset();
    } else {
        QRectF r = m_deviceToImage.mapRect(device->normalized());
        if (!IsSaneRect(r))
            r = QRectF(m_image->rect());
        m_dc.clip = intersect && m_dc.clip ? m_dc.clip->intersected(r) : r;
    }
    ApplyClip();
}

// Under a rotation the clip becomes the bounding box of the turned rectangle, since only an
// upright rectangle is stored.
void CMetafilePlayer::IntersectClipRect(const QRectF& logical) {
    QRectF r = m_xf.mapRect(logical.normalized());
    if (!IsSaneRect(r))
        r = QRectF(m_image->rect());
    m_dc.clip = m_dc.clip ? m_dc.clip->intersected(r) : r;
    ApplyClip();
}

// Clips to the bounding box of the path and not to its outline. The path is used up either way,
// and one with insane bounds leaves the clip as it was.
void CMetafilePlayer::SetClipToPath() {
    const QRectF r = m_path.boundingRect();
    m_path = QPainterPath();
    m_pathOpen = false;
    if (IsSaneRect(r))
        m_dc.clip = m_dc.clip ? m_dc.clip->intersected(r) : r;
    ApplyClip();
}

QPolygonF CMetafilePlayer::MapPolygon(const QPolygonF& points) const {
    return m_xf.map(points);
}

// Estimates the cost of a path beyond its area. An upright square of 100 pixels inside a larger
// image has edge crossings 1 + 101 + 1 + 101 = 204 over 100 rows, so filling costs 204 * (1 +
// log2(3.04)) * 8, about 4250, and stroking 404 * 128 = 51712.
double CMetafilePlayer::EdgeWork(const QPainterPath& path, bool fill, bool stroke) const {
    const double rows = m_image->height();
    const double longest = rows + m_image->width();
    double crossings = 0;
    double length = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element a = path.elementAt(i - 1);
        const QPainterPath::Element b = path.elementAt(i);
        // Each edge is capped at the image height, and its length below at width plus height, so
        // far-off corners do not inflate the cost. The added 1 makes even tiny edges count.
        crossings += std::min(std::abs(b.y - a.y), rows) + 1;
        length += std::min(std::hypot(b.x - a.x, b.y - a.y), longest) + 1;
    }
    double work = stroke ? length * kStrokeCost : 0;
    if (fill) {
        // The clamp needs an image at least one row high.
        const double spanned = std::clamp(path.controlPointRect().height(), 1.0, rows);
        work += crossings * (1 + std::log2(1 + crossings / spanned)) * kFillEdgeCost;
    }
    return work;
}

// Area outside the image or the clip is free, but extra is charged regardless, because edges cost
// time even where nothing shows. Callers draw only when this returns true.
bool CMetafilePlayer::TakeArea(QRectF box, double weight, double extra) {
    box = box.intersected(QRectF(m_image->rect()));
    if (m_dc.clip)
        box = box.intersected(*m_dc.clip);
    m_area += extra;
    if (!box.isEmpty())
        m_area += box.width() * box.height() * weight;
    if (m_area > kMaxPaintedArea)
        m_failed = true;
    return !m_failed;
}

QPen CMetafilePlayer::MakePen() const {
    const MetaPen& p = m_dc.pen;
    if (p.style == 5)
        return Qt::NoPen;
    // Hairlines get one pixel, and no pen is wider than twice the image's longer side.
    const double limit = 2.0 * std::max(m_image->width(), m_image->height());
    const double width = std::clamp(p.width * Scale(), 1.0, limit);
    QPen pen(p.color, width);
    static const Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                           Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle(p.style >= 0 && p.style < 5 ? kStyles[p.style] : Qt::SolidLine);
    if (p.geometric) {
        static const Qt::PenCapStyle kCaps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
        static const Qt::PenJoinStyle kJoins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
        // Cap and join come from the record, so they are clamped to the table.
        pen.setCapStyle(kCaps[std::clamp(p.endCap, 0, 2)]);
        pen.setJoinStyle(kJoins[std::clamp(p.join, 0, 2)]);
    } else {
        // Thin pens end flat; wide ones are round, as wide cosmetic pens are drawn.
        const bool wide = width > 1.5;
        pen.setCapStyle(wide ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(wide ? Qt::RoundJoin : Qt::MiterJoin);
    }
    return pen;
}

// While a path is open the fill and stroke flags are dropped; DrawPath decides both later.
void CMetafilePlayer::Emit(const QPainterPath& path, bool fill, bool stroke) {
    if (m_pathOpen)
        m_path.addPath(path);
    else
        Paint(path, fill, stroke);
}

// Expects the path in image pixels. Skips it when playback has failed or the coordinates are out
// of range, and charges its cost before touching the painter.
void CMetafilePlayer::Paint(const QPainterPath& path, bool fill, bool stroke) {
    const QRectF box = path.controlPointRect();
    if (m_failed || path.isEmpty() || !IsSaneRect(box))
        return;
    const QPen pen = stroke ? MakePen() : QPen(Qt::NoPen);
    const bool stroked = pen.style() != Qt::NoPen;
    const bool filled = fill && m_dc.brush.kind != MetaBrush::Null;
    // The box grows by half the pen width plus a pixel, because the stroke reaches beyond the
    // outline.
    const double grow = stroked ? pen.widthF() / 2 + 1 : 1;
    if (!TakeArea(box.adjusted(-grow, -grow, grow, grow), 1, EdgeWork(path, filled, stroked)))
        return;
    QPainterPath figure = path;
    figure.setFillRule(m_dc.winding ? Qt::WindingFill : Qt::OddEvenFill);
    // A Qt hatch pattern leaves the gaps between its lines transparent, so an opaque background is
    // laid under it first.
    if (filled && m_dc.brush.kind == MetaBrush::Hatched && m_dc.bkOpaque)
        m_painter.fillPath(figure, m_dc.bkColor);
    m_painter.setPen(pen);
    m_painter.setBrush(filled ? MakeBrush(m_dc.brush) : QBrush(Qt::NoBrush));
    m_painter.drawPath(figure);
}

void CMetafilePlayer::MoveTo(QPointF p) {
    m_dc.current = p;
    // Mapped at once, so a later change of mapping does not move points already in the path.
    if (m_pathOpen)
        m_path.moveTo(Map(p));
}

void CMetafilePlayer::LineTo(QPointF p) {
    PolylineTo(QPolygonF({p}));
}

// Neither uses nor moves the current position, unlike PolylineTo.
void CMetafilePlayer::Polyline(const QPolygonF& points) {
    if (points.size() < 2 || !TakePoints(points.size()))
        return;
    QPainterPath path;
    path.addPolygon(MapPolygon(points));
    Emit(path, false, true);
}

void CMetafilePlayer::PolylineTo(const QPolygonF& points) {
    if (points.isEmpty() || !TakePoints(points.size()))
        return;
    const QPolygonF mapped = MapPolygon(points);
    if (m_pathOpen) {
        // A path just begun has no start yet, so it begins at the current position.
        if (m_path.elementCount() == 0)
            m_path.moveTo(Map(m_dc.current));
        for (QPointF p : mapped)
            m_path.lineTo(p);
    } else {
        QPainterPath path(Map(m_dc.current));
        for (QPointF p : mapped)
            path.lineTo(p);
        Paint(path, false, true);
    }
    // Updated last, and in logical units, since the lines above still need the old position.
    m_dc.current = points.back();
}

// Without fromCurrent the first point is the start, so at least four points are needed; with it
// three are enough. Each further curve takes three points.
void CMetafilePlayer::PolyBezier(const QPolygonF& points, bool fromCurrent) {
    const qsizetype first = fromCurrent ? 0 : 1;
    if (points.size() < first + 3 || !TakePoints(points.size()))
        return;
    const QPolygonF mapped = MapPolygon(points);
    const bool extend = fromCurrent && m_pathOpen;
    if (extend && m_path.elementCount() == 0)
        m_path.moveTo(Map(m_dc.current));
    QPainterPath own(fromCurrent ? Map(m_dc.current) : mapped[0]);
    QPainterPath& path = extend ? m_path : own;
    qsizetype i = first;
    for (; i + 2 < mapped.size(); i += 3)
        path.cubicTo(mapped[i], mapped[i + 1], mapped[i + 2]);
    if (!extend)
        Emit(own, false, true);
    // The end of the last complete curve: with 8 points from the current position, two curves are
    // drawn, i stops at 6 and the position becomes points[5]. Left-over points are ignored.
    if (fromCurrent)
        m_dc.current = points[i - 1];
}

void CMetafilePlayer::PolyPolygon(const std::vector<QPolygonF>& polygons) {
    // The polygons share one path so that the fill rule works across them, which is how an inner
    // polygon becomes a hole.
    QPainterPath path;
    for (const QPolygonF& polygon : polygons) {
        if (!TakePoints(polygon.size()))
            return;
        if (polygon.size() < 2)
            continue;
        path.addPolygon(MapPolygon(polygon));
        path.closeSubpath();
    }
    Emit(path, true, true);
}

void CMetafilePlayer::PolyPolyline(const std::vector<QPolygonF>& lines) {
    QPainterPath path;
    for (const QPolygonF& line : lines) {
        if (!TakePoints(line.size()))
            return;
        if (line.size() >= 2)
            path.addPolygon(MapPolygon(line));
    }
    Emit(path, false, true);
}

void CMetafilePlayer::Rectangle(const QRectF& r) {
    QPainterPath path;
    path.addRect(r.normalized());
    // The path is mapped, not the rectangle, so rotation and shear keep its true shape.
    Emit(m_xf.map(path), true, true);
}

void CMetafilePlayer::RoundRect(const QRectF& r, QSizeF corner) {
    QPainterPath path;
    // The record gives the full width and height of the corner ellipse, while Qt wants radii.
    path.addRoundedRect(r.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
    Emit(m_xf.map(path), true, true);
}

void CMetafilePlayer::Ellipse(const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r.normalized());
    Emit(m_xf.map(path), true, true);
}

void CMetafilePlayer::ArcShape(ArcKind kind, const QRectF& r, QPointF start, QPointF end) {
    // Arcs run counterclockwise as seen in the image.
    const QRectF box = m_xf.mapRect(r.normalized());
    const QPointF from = Map(start);
    const QPointF to = Map(end);
    if (!IsSaneRect(box) || !IsSanePoint(from) || !IsSanePoint(to))
        return;
    const double a0 = AngleOnEllipse(box, from);
    double sweep = AngleOnEllipse(box, to) - a0;
    // From 170 to -170 degrees the difference is -340, and adding 360 gives the short arc of 20.
    // Equal directions give 360, the whole ellipse.
    if (sweep <= 0)
        sweep += 360;
    if (kind == ArcTo) {
        ArcToShape(box, a0, sweep);
        return;
    }
    QPainterPath path;
    if (kind == Pie) {
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
    }
    if (kind != Arc)
        path.closeSubpath();
    // Pies and chords are closed and filled; a plain arc is only stroked.
    Emit(path, kind != Arc, true);
}

// Draws a line from the current position to the start of the arc, then the arc itself. With an
// open path both are appended to it and nothing is painted yet.
void CMetafilePlayer::ArcToShape(const QRectF& box, double a0, double sweep) {
    QPainterPath arc;
    // A scratch path, used only to find the point where the arc begins.
    arc.arcMoveTo(box, a0);
    const bool extend = m_pathOpen;
    if (extend && m_path.elementCount() == 0)
        m_path.moveTo(Map(m_dc.current));
    QPainterPath own(Map(m_dc.current));
    QPainterPath& path = extend ? m_path : own;
    path.lineTo(arc.currentPosition());
    path.arcTo(box, a0, sweep);
    bool invertible = false;
    // The end is known in pixels but the current position is logical, so it is mapped back.
    // Without an inverse the position stays.
    const QTransform back = m_xf.inverted(&invertible);
    if (invertible)
        m_dc.current = back.map(path.currentPosition());
    if (!extend)
        Paint(own, false, true);
}

void CMetafilePlayer::SetPixel(QPointF p, QColor c) {
    const QPointF at = Map(p);
    if (!IsSanePoint(at) || !TakeArea(QRectF(at, QSizeF(1, 1))))
        return;
    // Rounded down so that exactly one whole pixel is filled.
    m_painter.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), c);
}

// Wingdings and Webdings text is drawn as the Unicode counterparts of its symbols (from a font
// that has them, as the board's own text does): no font here has the symbols at their codes.
QString CMetafilePlayer::SymbolCounterparts(const QString& text) const {
    const SymbolFont symbols = SymbolFontOf(m_dc.font.face);
    if (symbols == SymbolFont::none)
        return text;
    QString mapped;
    mapped.reserve(text.size());
    for (const QChar c : text) {
        const char32_t counterpart = SymbolToUnicode(symbols, c.unicode());
        // A character without a counterpart stays as it is.
        mapped += counterpart ? QString::fromUcs4(&counterpart, 1) : QString(c);
    }
    return mapped;
}

QFont CMetafilePlayer::MakeFont(double* pixelHeight) const {
    const MetaFont& f = m_dc.font;
    // The length of a vertical unit vector in pixels, which stays right under rotation.
    const double vertical = std::hypot(m_xf.m21(), m_xf.m22());
    // Height 0 asks for a default size, here 16 pixels.
    double pixels = f.height == 0 ? 16 : std::abs(f.height) * vertical;
    if (!std::isfinite(pixels))
        pixels = 16;
    pixels = std::clamp(pixels, 1.0, kMaxFontPixels);
    QFont font;
    if (SymbolFontOf(f.face) != SymbolFont::none)
        font.setFamily(QString::fromLatin1(kSymbolFamily));
    else if (!f.face.isEmpty())
        font.setFamily(f.face);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    if (f.height > 0) {
        // A positive height is the cell (ascent and descent): scale the em down to it.
        const double cell = QFontMetricsF(font).height();
        // If a 20-pixel font has a cell of 25, the size becomes 20 * 20 / 25 = 16, whose cell is
        // about 20.
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * pixels / cell))));
    }
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    *pixelHeight = pixels;
    return font;
}

// Without advances the whole text is one piece, spaced by the font; with them each character
// (a surrogate pair kept whole) is a piece of its own at its recorded advance.
std::vector<CMetafilePlayer::TextCell>
CMetafilePlayer::TextCells(const MetaText& text, const QFontMetricsF& metrics) const {
    if (text.advances.empty()) {
        const QString glyphs = SymbolCounterparts(text.text);
        return {{glyphs, metrics.horizontalAdvance(glyphs)}};
    }
    // Advances are logical, so they are scaled along the text direction. Text has already made
    // sure there is one per UTF-16 unit.
    const double scale = std::hypot(m_xf.m11(), m_xf.m12());
    std::vector<TextCell> cells;
    cells.reserve(text.advances.size());
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        double advance = text.advances[static_cast<size_t>(i)];
        QString glyphs(text.text[i]);
        if (text.text[i].isHighSurrogate() && i + 1 < text.text.size() &&
            text.text[i + 1].isLowSurrogate()) {
            glyphs += text.text[++i];
            // Both halves of a pair carry an advance, and the piece takes their sum.
            advance += text.advances[static_cast<size_t>(i)];
        } else {
            glyphs = SymbolCounterparts(glyphs);
        }
        cells.push_back({glyphs, advance * scale});
    }
    return cells;
}

// Draws one run of text in image pixels: fills the optional rectangle, measures the pieces, places
// the run by its alignment and paints it turned about the reference point. The rectangle is filled
// even when the text is empty.
void CMetafilePlayer::Text(QPointF ref, MetaText text, const QRectF* opaqueRect) {
    if (text.text.size() > kMaxTextChars)
        text.text.truncate(kMaxTextChars);
    if (text.advances.size() != static_cast<size_t>(text.text.size()))
        text.advances.clear();
    if (!TakePoints(text.text.size() + 1))
        return;
    if (opaqueRect) {
        const QRectF r = m_xf.mapRect(opaqueRect->normalized());
        if (IsSaneRect(r) && TakeArea(r))
            m_painter.fillRect(r, m_dc.bkColor);
    }
    // Bit 1 of the alignment starts at the current position instead of the given point.
    const bool update = (m_dc.textAlign & 1) != 0;
    const QPointF at = Map(update ? m_dc.current : ref);
    if (text.text.isEmpty() || !IsSanePoint(at))
        return;
    double pixels = 0;
    const QFont font = MakeFont(&pixels);
    const QFontMetricsF metrics(font);
    const std::vector<TextCell> cells = TextCells(text, metrics);
    double width = 0;
    for (const TextCell& cell : cells)
        width += cell.advance;
    if (!std::isfinite(width))
        return;
    const int horizontal = m_dc.textAlign & 6;
    const int vertical = m_dc.textAlign & 24;
    // Horizontally 6 centres, 2 ends at the point and 0 starts there. dy is the baseline: 24 puts
    // it on the point, 8 puts the bottom of the cell there, and 0 the top.
    const double dx = horizontal == 6 ? -width / 2 : horizontal == 2 ? -width : 0;
    const double dy = vertical == 24 ? 0 : vertical == 8 ? -metrics.descent() : metrics.ascent();
    const QRectF box(QRectF(dx, dy - metrics.ascent(), width, metrics.height()).normalized());
    QTransform place;
    place.translate(at.x(), at.y());
    // Escapement is in tenths of a degree counterclockwise, while Qt turns clockwise with y down:
    // 900 becomes -90 and the text runs upwards.
    place.rotate(-m_dc.font.escapement / 10.0);
    if (!IsSaneRect(place.mapRect(box)) || !TakeArea(place.mapRect(box), kTextCost))
        return;
    m_painter.save();
    m_painter.setTransform(place);
    // A rectangle given by the caller already served as background.
    if (m_dc.bkOpaque && !opaqueRect)
        m_painter.fillRect(box, m_dc.bkColor);
    m_painter.setPen(m_dc.textColor);
    m_painter.setFont(font);
    double x = dx;
    for (const TextCell& cell : cells) {
        m_painter.drawText(QPointF(x, dy), cell.glyphs);
        x += cell.advance;
    }
    m_painter.restore();
    if (update && m_xf.m11() != 0)
        m_dc.current.rx() += width / m_xf.m11();
}

void CMetafilePlayer::Bitmap(const QImage& image, QRect src, const QRectF& dest, unsigned rop,
                             int alpha) {
    src = src.intersected(image.rect());
    const QPointF a = Map(dest.topLeft());
    const QPointF b = Map(dest.bottomRight());
    if (src.isEmpty() || !IsSanePoint(a) || !IsSanePoint(b))
        return;
    // Whole pixels, at least one, as bitmaps are placed.
    const int left = static_cast<int>(std::lround(std::min(a.x(), b.x())));
    const int top = static_cast<int>(std::lround(std::min(a.y(), b.y())));
    // Corners at 10.2 and 10.4 both round to 10, and the max still gives a width of one pixel.
    const int right = std::max(left + 1, static_cast<int>(std::lround(std::max(a.x(), b.x()))));
    const int bottom = std::max(top + 1, static_cast<int>(std::lround(std::max(a.y(), b.y()))));
    // A QRect includes its last pixel, hence the subtraction of 1.
    const QRect target(QPoint(left, top), QPoint(right - 1, bottom - 1));
    if (!TakeArea(QRectF(target)))
        return;
    m_painter.save();
    QTransform flip;
    flip.translate(target.center().x() + 0.5, target.center().y() + 0.5);
    flip.scale(b.x() < a.x() ? -1 : 1, b.y() < a.y() ? -1 : 1);
    flip.translate(-(target.center().x() + 0.5), -(target.center().y() + 0.5));
    m_painter.setTransform(flip);
    m_painter.setCompositionMode(RopMode(rop));
    m_painter.setOpacity(std::clamp(alpha, 0, 255) / 255.0);
    m_painter.drawImage(QRectF(target), image, QRectF(src));
    m_painter.restore();
}

// Fills with the selected brush unless the operation names white or black, and paints at once even
// while a path is open.
void CMetafilePlayer::PatBlt(const QRectF& dest, unsigned rop) {
    QPainterPath path;
    path.addRect(dest.normalized());
    path = m_xf.map(path);
    const QRectF box = path.boundingRect();
    if (!IsSaneRect(box) || !TakeArea(box))
        return;
    m_painter.save();
    QBrush brush = MakeBrush(m_dc.brush);
    if (rop == 0x00FF0062) // white
        brush = QBrush(Qt::white);
    else if (rop == 0x00000042) // black
        brush = QBrush(Qt::black);
    else if (rop == 0x00550009) // inverted destination
        m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    else if (rop == 0x005A0049) // brush xor destination
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter.fillPath(path, brush);
    m_painter.restore();
}

// A path still under construction is discarded.
void CMetafilePlayer::BeginPath() {
    m_path = QPainterPath();
    m_pathOpen = true;
}

void CMetafilePlayer::AbortPath() {
    m_path = QPainterPath();
    m_pathOpen = false;
}

void CMetafilePlayer::CloseFigure() {
    if (m_pathOpen)
        m_path.closeSubpath();
}

// Paints with the pen, brush and fill rule selected now, not those in force while the path was
// built; its points were mapped as they were added.
void CMetafilePlayer::DrawPath(bool fill, bool stroke) {
    m_pathOpen = false;
    const QPainterPath path = std::move(m_path);
    // A moved-from path has no defined content, so it is reset to an empty one.
    m_path = QPainterPath();
    Paint(path, fill, stroke);
}
