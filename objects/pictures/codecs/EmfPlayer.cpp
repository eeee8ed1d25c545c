/*
 * Walks the records of an enhanced metafile and turns those it knows into calls of the base
 * player, which draws. ReadLayout comes first, because the constructor takes its transform and
 * table size. Play then checks a record's length, points m_rec and m_size at it and passes its
 * type along a chain of handlers until one takes it. Handlers read fields by byte offset from the
 * record's start, through accessors that need m_rec and m_size set. Created objects are stored
 * under the index their record gives, and later select and delete records name them by it.
 */
#include "objects/pictures/codecs/EmfPlayer.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reaches to the end of the last header field ReadLayout uses, the 4 bytes at offset 84.
constexpr size_t kEmfHeaderBytes = 88;
// The type and the length that start every record, 4 bytes each.
constexpr size_t kEmfRecordBytes = 8;

// The numbers are those stored in the file. The 16-bit poly records 85 to 91 run in the same order
// as the 32-bit ones 2 to 8, and PlayPoly relies on that.
enum EmfRecord : unsigned {
    emfHeader = 1,
    emfPolyBezier = 2,
    emfPolygon = 3,
    emfPolyline = 4,
    emfPolyBezierTo = 5,
    emfPolylineTo = 6,
    emfPolyPolyline = 7,
    emfPolyPolygon = 8,
    emfSetWindowExt = 9,
    emfSetWindowOrg = 10,
    emfSetViewportExt = 11,
    emfSetViewportOrg = 12,
    emfEof = 14,
    emfSetPixel = 15,
    emfSetMapMode = 17,
    emfSetBkMode = 18,
    emfSetPolyFillMode = 19,
    emfSetTextAlign = 22,
    emfSetTextColor = 24,
    emfSetBkColor = 25,
    emfMoveTo = 27,
    emfIntersectClipRect = 30,
    emfScaleViewportExt = 31,
    emfScaleWindowExt = 32,
    emfSaveDc = 33,
    emfRestoreDc = 34,
    emfSetWorldTransform = 35,
    emfModifyWorldTransform = 36,
    emfSelectObject = 37,
    emfCreatePen = 38,
    emfCreateBrush = 39,
    emfDeleteObject = 40,
    emfEllipse = 42,
    emfRectangle = 43,
    emfRoundRect = 44,
    emfArc = 45,
    emfChord = 46,
    emfPie = 47,
    emfLineTo = 54,
    emfArcTo = 55,
    emfBeginPath = 59,
    emfEndPath = 60,
    emfCloseFigure = 61,
    emfFillPath = 62,
    emfStrokeAndFillPath = 63,
    emfStrokePath = 64,
    emfSelectClipPath = 67,
    emfAbortPath = 68,
    emfSelectClipRegion = 75,
    emfBitBlt = 76,
    emfStretchBlt = 77,
    emfStretchDibits = 81,
    emfCreateFont = 82,
    emfTextA = 83,
    emfTextW = 84,
    emfPolyBezier16 = 85,
    emfPolyPolygon16 = 91,
    emfCreateMonoBrush = 93,
    emfCreateDibBrush = 94,
    emfExtCreatePen = 95,
    emfAlphaBlend = 114,
};

// Resolution of the device the header describes. Without usable sizes it falls back to 96 dots per
// inch, about 3.78 per mm. The clamp keeps the result above zero, so the frame cannot shrink to a
// zero width that ReadLayout would divide by.
double PixelsPerMm(long long pixels, long long mm) {
    if (pixels <= 0 || mm <= 0)
        return 96 / 25.4;
    return std::clamp(static_cast<double>(pixels) / static_cast<double>(mm), 0.01, 1000.0);
}

} // namespace

// Writes to out only when everything is accepted. The size check comes first, since the fields are
// then read from the raw bytes without further bounds checks.
bool CEmfPlayer::ReadLayout(const unsigned char* data, size_t size, EmfLayout* out) {
    if (size < kEmfHeaderBytes || ReadLe32(data) != emfHeader ||
        std::memcmp(data + 40, " EMF", 4) != 0)
        return false;
    // Coordinates are signed: the cast to 32 bits restores the sign that ReadLe32 drops, and the
    // wider result lets differences of two fields be taken without overflow.
    const auto field = [data](size_t at) {
        return static_cast<long long>(static_cast<int32_t>(ReadLe32(data + at)));
    };
    const double perMmX = PixelsPerMm(field(72), field(80));
    const double perMmY = PixelsPerMm(field(76), field(84));
    const long long frameWidth = field(32) - field(24);
    const long long frameHeight = field(36) - field(28);
    // The frame is in hundredths of a millimetre, so 2540 of them are one inch: a frame 5080 wide
    // gives 192 pixels.
    long long width = std::llround(static_cast<double>(frameWidth) * 96 / 2540);
    long long height = std::llround(static_cast<double>(frameHeight) * 96 / 2540);
    QRectF device;
    // The rounded size is tested too, because a tiny frame can round to nothing: 13 * 96 / 2540 is
    // 0.49, which becomes 0, and the bounds are used instead.
    if (frameWidth > 0 && frameHeight > 0 && width >= 1 && height >= 1) {
        // The same frame in device units: at 4 pixels per mm, a width of 2540 becomes 101.6.
        device = QRectF(field(24) * perMmX / 100, field(28) * perMmY / 100,
                        frameWidth * perMmX / 100, frameHeight * perMmY / 100);
    } else {
        // The bounds include their right and bottom edges, hence the 1 added: from 0 to 99 is 100
        // pixels. They are already in device units, so the scale below becomes 1.
        width = field(16) - field(8) + 1;
        height = field(20) - field(12) + 1;
        device = QRectF(field(8), field(12), width, height);
    }
    // Must come before the division below and the casts to int: it refuses an empty or inverted
    // bounds rectangle as well as a huge one.
    if (!IsImageSizeAllowed(width, height))
        return false;
    out->size = QSize(static_cast<int>(width), static_cast<int>(height));
    // Qt applies the left factor first: the frame's corner moves to the origin, then the frame is
    // scaled to the image.
    out->deviceToImage = QTransform::fromTranslate(-device.left(), -device.top()) *
                         QTransform::fromScale(width / device.width(), height / device.height());
    out->devicePixelsPerMm = (perMmX + perMmY) / 2;
    // A 16-bit field, so the object table is never asked for more than 65535 entries.
    out->handles = static_cast<size_t>(ReadLe16(data + 56));
    return true;
}

// The table gets its size here, before Play can meet a record that stores or selects an object.
CEmfPlayer::CEmfPlayer(QImage* image, const EmfLayout& layout)
    : CMetafilePlayer(image, layout.deviceToImage, layout.devicePixelsPerMm) {
    SetObjectTableSize(layout.handles);
}

// Stops at the end record and ignores what follows it. Data that ends exactly after a record,
// without an end record, also counts as complete.
bool CEmfPlayer::Play(const unsigned char* data, size_t size) {
    size_t offset = 0;
    while (offset < size) {
        if (size - offset < kEmfRecordBytes)
            return false;
        const unsigned type = static_cast<unsigned>(ReadLe32(data + offset));
        const auto length = static_cast<size_t>(ReadLe32(data + offset + 4));
        // A length below 8 is refused, which also keeps the loop moving: a length of 0 would read
        // the same record for ever. The comparison with the bytes left keeps the whole record
        // inside data.
        if (length < kEmfRecordBytes || length % 4 != 0 || length > size - offset)
            return false;
        if (!CountRecord())
            return false;
        if (type == emfEof)
            break;
        // From here on the accessors see this record only. m_rec points into the caller's data,
        // which must stay in place during playback.
        m_rec = data + offset;
        m_size = length;
        PlayRecord(type);
        if (Failed())
            return false;
        offset += length;
    }
    return !Failed();
}

// A field that does not lie wholly inside the record reads as 0, so handlers can take a short
// record without checking its size first.
long long CEmfPlayer::I32(size_t offset) const {
    return offset + 4 <= m_size ? static_cast<int32_t>(ReadLe32(m_rec + offset)) : 0;
}

unsigned CEmfPlayer::U32(size_t offset) const {
    return offset + 4 <= m_size ? static_cast<unsigned>(ReadLe32(m_rec + offset)) : 0;
}

// Built from two corners, left-top and right-bottom, not from a corner and a size.
QRectF CEmfPlayer::RectAt(size_t offset) const {
    return QRectF(PointAt(offset), PointAt(offset + 8));
}

// Each handler returns true when the type is its own, even if the record then turns out unusable.
// A type nobody takes, such as the header's, draws nothing and is no error.
void CEmfPlayer::PlayRecord(unsigned type) {
    if (PlayMapping(type) || PlayObject(type) || PlayPoly(type) || PlayPath(type))
        return;
    if (PlayBitmap(type))
        return;
    PlayDrawing(type);
}

bool CEmfPlayer::PlayMapping(unsigned type) {
    switch (type) {
    case emfSetWindowExt:
        SetWindowExt(SizeAt(8));
        break;
    case emfSetWindowOrg:
        SetWindowOrg(PointAt(8));
        break;
    case emfScaleWindowExt:
        ScaleWindowExt(I32(8), I32(12), I32(16), I32(20));
        break;
    case emfScaleViewportExt:
        ScaleViewportExt(I32(8), I32(12), I32(16), I32(20));
        break;
    case emfSetViewportExt:
        SetViewportExt(SizeAt(8));
        break;
    case emfSetViewportOrg:
        SetViewportOrg(PointAt(8));
        break;
    case emfSetMapMode:
        SetMapMode(static_cast<int>(I32(8)));
        break;
    case emfSaveDc:
        SaveDC();
        break;
    case emfRestoreDc:
        RestoreDC(static_cast<int>(I32(8)));
        break;
    case emfSetWorldTransform:
    case emfModifyWorldTransform: {
        float m[6] = {};
        // The six floats are stored as raw bits, so they are copied byte for byte; a numeric cast
        // would turn the bit pattern into a huge number. Their order matches the QTransform
        // constructor.
        for (size_t i = 0; i < 6; ++i) {
            const unsigned bits = U32(8 + 4 * i);
            std::memcpy(&m[i], &bits, sizeof bits);
        }
        const QTransform xf(m[0], m[1], m[2], m[3], m[4], m[5]);
        // Only the modify record carries a mode, right after the six floats: 8 + 6 * 4 = 32.
        if (type == emfSetWorldTransform)
            SetWorldTransform(xf);
        else
            ModifyWorldTransform(xf, static_cast<int>(I32(32)));
        break;
    }
    case emfIntersectClipRect:
        IntersectClipRect(RectAt(8));
        break;
    case emfSelectClipRegion:
        SelectClipRegion();
        break;
    default:
        return false;
    }
    return true;
}

// Only copy and intersect are handled; other modes leave the clip as it is. A copy without region
// data passes no rectangle at all. The region data starts at 16 with a 32-byte header, hence the
// minimum record size of 48, and the bounds lie 16 bytes into it, at 32.
void CEmfPlayer::SelectClipRegion() {
    constexpr unsigned kAnd = 1;
    constexpr unsigned kCopy = 5;
    const unsigned bytes = U32(8);
    const unsigned mode = U32(12);
    if (mode == kCopy && bytes == 0)
        SetDeviceClip(std::nullopt, false);
    else if ((mode == kCopy || mode == kAnd) && bytes >= 32 && m_size >= 48)
        SetDeviceClip(RectAt(32), mode == kAnd); // the region's bounding rectangle
}

bool CEmfPlayer::PlayObject(unsigned type) {
    switch (type) {
    case emfSelectObject: {
        // The top bit marks a stock object, which needs no create record: 0x80000005 selects stock
        // object 5, while 5 selects entry 5 of the table.
        const unsigned index = U32(8);
        if (index & 0x80000000u)
            SelectStockObject(index & 0x7FFFFFFFu);
        else
            SelectObject(index);
        break;
    }
    case emfDeleteObject:
        DeleteObject(U32(8));
        break;
    case emfCreatePen:
        CreatePen();
        break;
    case emfExtCreatePen:
        ExtCreatePen();
        break;
    case emfCreateBrush:
        CreateBrush();
        break;
    case emfCreateMonoBrush:
    case emfCreateDibBrush:
        CreatePatternBrush();
        break;
    case emfCreateFont:
        CreateFont();
        break;
    case emfSetTextColor:
        SetTextColor(ColorRef(U32(8)));
        break;
    case emfSetBkColor:
        SetBkColor(ColorRef(U32(8)));
        break;
    case emfSetBkMode:
        SetBkMode(static_cast<int>(I32(8)));
        break;
    case emfSetPolyFillMode:
        SetPolyFillMode(static_cast<int>(I32(8)));
        break;
    case emfSetTextAlign:
        SetTextAlign(static_cast<int>(I32(8)));
        break;
    default:
        return false;
    }
    return true;
}

// The width is stored as a point, of which only x at 16 is used; y at 20 is skipped, so the colour
// follows at 24.
void CEmfPlayer::CreatePen() {
    MetaObject o;
    o.kind = MetaObject::Pen;
    o.pen.style = static_cast<int>(U32(12) & 0x0F);
    o.pen.width = static_cast<double>(std::abs(I32(16)));
    o.pen.color = ColorRef(U32(24));
    PutObject(U32(8), o);
}

void CEmfPlayer::ExtCreatePen() {
    constexpr unsigned kGeometric = 0x00010000;
    constexpr unsigned kNullBrush = 1;
    const unsigned style = U32(28);
    MetaObject o;
    o.kind = MetaObject::Pen;
    // A pen with a null brush draws nothing, so it gets the null pen style 5 whatever its own
    // style bits say.
    o.pen.style = U32(36) == kNullBrush ? 5 : static_cast<int>(style & 0x0F);
    o.pen.geometric = (style & kGeometric) != 0;
    // Only a geometric pen keeps its width; any other gets 0.
    o.pen.width = o.pen.geometric ? static_cast<double>(U32(32)) : 0;
    // The style packs several values: 0x00011200 is a geometric pen of line style 0, end cap 2 and
    // join 1.
    o.pen.endCap = static_cast<int>((style >> 8) & 0x0F);
    o.pen.join = static_cast<int>((style >> 12) & 0x0F);
    o.pen.color = ColorRef(U32(40));
    PutObject(U32(8), o);
}

void CEmfPlayer::CreateBrush() {
    MetaObject o;
    o.kind = MetaObject::Brush;
    const unsigned style = U32(12);
    // Style 1 is the null brush and 2 a hatched one; every other style is drawn as a solid fill of
    // the record's colour.
    o.brush.kind = style == 1   ? MetaBrush::Null
                   : style == 2 ? MetaBrush::Hatched
                                : MetaBrush::Solid;
    o.brush.color = ColorRef(U32(16));
    o.brush.hatch = static_cast<int>(U32(20));
    PutObject(U32(8), o);
}

// The object is stored even when its bitmap fails, so that a later select of this index still
// finds a brush.
void CEmfPlayer::CreatePatternBrush() {
    MetaObject o;
    o.kind = MetaObject::Brush;
    MetafileDib dib;
    // Usage 0 means the colour table holds colours. Other usages refer to a palette and are not
    // decoded.
    if (U32(12) == 0 && ReadDib(16, false, &dib)) {
        o.brush.kind = MetaBrush::Pattern;
        o.brush.pattern = dib.image;
    } else {
        o.brush.color = Qt::gray; // a pattern we cannot read: a grey fill stands in
    }
    PutObject(U32(8), o);
}

// The font description starts at 12. Its width at 16 and orientation at 24 are not used.
void CEmfPlayer::CreateFont() {
    constexpr size_t kFace = 40;
    constexpr size_t kFaceChars = 32;
    MetaObject o;
    o.kind = MetaObject::Font;
    MetaFont& f = o.font;
    f.height = static_cast<int>(I32(12));
    f.escapement = static_cast<int>(I32(20));
    f.weight = static_cast<int>(I32(28));
    // Four one-byte fields read as one number, lowest byte first: 0x00000101 is italic and
    // underlined, with charset 0.
    const unsigned flags = U32(32);
    f.italic = (flags & 0xFF) != 0;
    f.underline = ((flags >> 8) & 0xFF) != 0;
    f.strikeOut = ((flags >> 16) & 0xFF) != 0;
    f.charset = static_cast<int>(flags >> 24);
    // The name ends at a zero, after 32 characters or at the end of the record, whichever comes
    // first, so an unterminated name is not read past its field.
    for (size_t i = 0; i < kFaceChars && kFace + 2 * i + 2 <= m_size; ++i) {
        const auto c = static_cast<char16_t>(ReadLe16(m_rec + kFace + 2 * i));
        if (c == 0)
            break;
        f.face.append(QChar(c));
    }
    PutObject(U32(8), o);
}

// Reads count points of two 16-bit or two 32-bit signed coordinates. On failure out is left as it
// was.
bool CEmfPlayer::ReadPoints(size_t offset, size_t count, bool small, QPolygonF* out) const {
    const size_t each = small ? 4 : 8;
    // Dividing the bytes left, instead of multiplying count, avoids overflow and refuses a false
    // count before resize allocates for it.
    if (offset > m_size || count > (m_size - offset) / each)
        return false;
    out->resize(static_cast<qsizetype>(count));
    const unsigned char* p = m_rec + offset;
    for (size_t i = 0; i < count; ++i, p += each) {
        if (small)
            (*out)[i] =
                QPointF(static_cast<int16_t>(ReadLe16(p)), static_cast<int16_t>(ReadLe16(p + 2)));
        else
            (*out)[i] =
                QPointF(static_cast<int32_t>(ReadLe32(p)), static_cast<int32_t>(ReadLe32(p + 4)));
    }
    return true;
}

// Layout: the number of polygons at 24, the total of points at 28, one count per polygon from 32,
// then all points in one run.
bool CEmfPlayer::ReadPolyPoly(bool small, std::vector<QPolygonF>* out) const {
    const size_t polygons = U32(24);
    const size_t total = U32(28);
    // The size test must stand before the subtraction, which would wrap for a record shorter than
    // 32 bytes.
    if (m_size < 32 || polygons > (m_size - 32) / 4)
        return false;
    size_t at = 32 + 4 * polygons;
    size_t sum = 0;
    for (size_t i = 0; i < polygons; ++i)
        sum += U32(32 + 4 * i); // at most 2^30 counts of 2^32: no overflow in 64 bits
    QPolygonF all;
    // Once the counts add up to the total, every slice taken below lies inside the points read.
    // With counts 3 and 4 the total must be 7, the points start at 40, and the slices begin at 0
    // and 3.
    if (sum != total || !ReadPoints(at, total, small, &all))
        return false;
    out->resize(polygons);
    qsizetype from = 0;
    for (size_t i = 0; i < polygons; ++i) {
        const qsizetype n = static_cast<qsizetype>(U32(32 + 4 * i));
        (*out)[i] = all.mid(from, n);
        from += n;
    }
    return true;
}

bool CEmfPlayer::PlayPoly(unsigned type) {
    const bool small = type >= emfPolyBezier16 && type <= emfPolyPolygon16;
    // Maps a 16-bit type to its 32-bit twin, so one set of cases serves both: 87 - 85 + 2 = 4, a
    // polyline.
    const unsigned kind = small ? type - emfPolyBezier16 + emfPolyBezier : type;
    if (kind < emfPolyBezier || kind > emfPolyPolygon || (small && type > emfPolyPolygon16))
        return false;
    if (kind == emfPolyPolyline || kind == emfPolyPolygon) {
        std::vector<QPolygonF> polys;
        // An unreadable record is dropped, but true is still returned, because the type was
        // recognised and no other handler should try it.
        if (!ReadPolyPoly(small, &polys))
            return true;
        if (kind == emfPolyPolygon)
            PolyPolygon(polys);
        else
            PolyPolyline(polys);
        return true;
    }
    QPolygonF points;
    // The count at 24 follows the record's bounds, and the points start right behind it.
    if (!ReadPoints(28, U32(24), small, &points))
        return true;
    switch (kind) {
    case emfPolyBezier:
        PolyBezier(points, false);
        break;
    case emfPolygon:
        PolyPolygon({points});
        break;
    case emfPolyline:
        Polyline(points);
        break;
    case emfPolyBezierTo:
        PolyBezier(points, true);
        break;
    default:
        PolylineTo(points);
        break;
    }
    return true;
}

// The two flags of DrawPath choose the fill and the outline.
bool CEmfPlayer::PlayPath(unsigned type) {
    switch (type) {
    case emfBeginPath:
        BeginPath();
        break;
    case emfEndPath:
        EndPath();
        break;
    case emfCloseFigure:
        CloseFigure();
        break;
    case emfAbortPath:
        AbortPath();
        break;
    case emfFillPath:
        DrawPath(true, false);
        break;
    case emfStrokePath:
        DrawPath(false, true);
        break;
    case emfStrokeAndFillPath:
        DrawPath(true, true);
        break;
    case emfSelectClipPath:
        SetClipToPath();
        break;
    default:
        return false;
    }
    return true;
}

bool CEmfPlayer::PlayDrawing(unsigned type) {
    switch (type) {
    case emfMoveTo:
        MoveTo(PointAt(8));
        break;
    case emfLineTo:
        LineTo(PointAt(8));
        break;
    case emfRectangle:
        Rectangle(RectAt(8));
        break;
    case emfRoundRect:
        RoundRect(RectAt(8), SizeAt(24));
        break;
    case emfEllipse:
        Ellipse(RectAt(8));
        break;
    case emfArc:
    case emfArcTo:
    case emfPie:
    case emfChord: {
        const ArcKind kind = type == emfArc     ? Arc
                             : type == emfArcTo ? ArcTo
                             : type == emfPie   ? Pie
                                                : Chord;
        // All four arc records share one layout: the box at 8, then the two points that limit the
        // arc at 24 and 32.
        ArcShape(kind, RectAt(8), PointAt(24), PointAt(32));
        break;
    }
    case emfSetPixel:
        SetPixel(PointAt(8), ColorRef(U32(16)));
        break;
    case emfTextA:
    case emfTextW:
        TextOut(type == emfTextW);
        break;
    default:
        return false;
    }
    return true;
}

// Narrow text counts bytes, wide text 16-bit units. A string that does not fit in the record is
// dropped whole.
void CEmfPlayer::TextOut(bool wide) {
    constexpr unsigned kOpaque = 2;
    const size_t chars = U32(44);
    const size_t at = U32(48);
    const size_t each = wide ? 2 : 1;
    if (at > m_size || chars > (m_size - at) / each)
        return;
    const std::vector<double> advances = ReadAdvances(chars);
    MetaText text;
    if (wide) {
        text.text.resize(static_cast<qsizetype>(chars));
        for (size_t i = 0; i < chars; ++i)
            text.text[static_cast<qsizetype>(i)] =
                QChar(static_cast<char16_t>(ReadLe16(m_rec + at + 2 * i)));
        text.advances = advances;
    } else {
        // Spacing of narrow text is per byte, so it is passed along with the bytes to be decoded
        // instead of being set on the finished text.
        text = DecodeAnsi(m_rec + at, chars, advances.empty() ? nullptr : &advances);
    }
    const QRectF box = RectAt(56);
    // The rectangle is passed only when the opaque option is set.
    Text(PointAt(36), std::move(text), (U32(52) & kOpaque) ? &box : nullptr);
}

// The text record's spacing: one advance per character (per byte of narrow text), or none when
// the record has no complete array. With ETO_PDY each character has an x and a y advance.
std::vector<double> CEmfPlayer::ReadAdvances(size_t chars) const {
    constexpr unsigned kPdy = 0x2000;
    const size_t at = U32(72);
    const size_t stride = (U32(52) & kPdy) ? 8 : 4;
    // Offset 0 means the record has no spacing. The length test also precedes the allocation, so a
    // false count cannot make it large.
    if (at == 0 || at > m_size || chars > (m_size - at) / stride)
        return {};
    std::vector<double> advances(chars);
    for (size_t i = 0; i < chars; ++i)
        advances[i] = static_cast<double>(I32(at + stride * i));
    return advances;
}

// at is where four fields begin: offset and size of the bitmap header, then of the pixels. Both
// offsets count from the record's start, and both ranges must lie inside the record before
// anything is decoded.
bool CEmfPlayer::ReadDib(size_t at, bool alpha, MetafileDib* out) const {
    const size_t infoAt = U32(at);
    const size_t infoSize = U32(at + 4);
    const size_t bitsAt = U32(at + 8);
    const size_t bitsSize = U32(at + 12);
    if (infoAt > m_size || infoSize > m_size - infoAt || bitsAt > m_size ||
        bitsSize > m_size - bitsAt)
        return false;
    return DecodeMetafileDib(m_rec + infoAt, infoSize, m_rec + bitsAt, bitsSize, alpha, out);
}

bool CEmfPlayer::PlayBitmap(unsigned type) {
    if (type == emfStretchDibits)
        StretchDibits();
    else if (type == emfBitBlt || type == emfStretchBlt || type == emfAlphaBlend)
        Blt(type);
    else
        return false;
    return true;
}

void CEmfPlayer::StretchDibits() {
    MetafileDib dib;
    if (U32(64) != 0 || !ReadDib(48, false, &dib))
        return;
    const long long cx = I32(40);
    const long long cy = I32(44);
    // Source rows are counted from the bottom in a bottom-up bitmap.
    const long long y = dib.bottomUp ? dib.image.height() - I32(36) - cy : I32(36);
    const QRect src(static_cast<int>(I32(32)),
                    static_cast<int>(std::clamp(y, -1LL << 30, 1LL << 30)), static_cast<int>(cx),
                    static_cast<int>(cy));
    const QRectF dest(PointAt(24), QSizeF(I32(72), I32(76)));
    Bitmap(dib.image, src, dest, U32(68), 255);
}

// Serves three records with a common layout. In a blend record the field at 40 holds blend
// settings instead of a raster operation: 0x01800000 means per-pixel alpha with a constant alpha
// of 128.
void CEmfPlayer::Blt(unsigned type) {
    const QRectF dest(PointAt(24), SizeAt(32));
    const bool blend = type == emfAlphaBlend;
    const unsigned rop = U32(40);
    if (U32(88) == 0) { // no source bitmap
        // Without a source only the raster operation can paint, so a blend has nothing to do.
        if (!blend)
            PatBlt(dest, rop);
        return;
    }
    MetafileDib dib;
    const bool sourceAlpha = blend && ((rop >> 24) & 0xFF) != 0;
    if (U32(80) != 0 || !ReadDib(84, sourceAlpha, &dib))
        return;
    // A plain blit does not stretch and stores no source size, so the destination's size is used.
    const QSize size = type == emfBitBlt ? dest.size().toSize() : SizeAt(100).toSize();
    QRect src(QPoint(static_cast<int>(I32(44)), static_cast<int>(I32(48))), size);
    // The stored origin may refer to the original surface: with a source of 40 x 30 at (100, 50)
    // and a bitmap of just 40 x 30, that origin would lie outside it.
    if (size == dib.image.size())
        src = dib.image.rect(); // the record holds just the source rectangle
    // A blend passes a fixed raster operation and its constant alpha; the other records pass their
    // own operation, fully opaque.
    Bitmap(dib.image, src, dest, blend ? 0x00CC0020u : rop,
           blend ? static_cast<int>((rop >> 16) & 0xFF) : 255);
}
