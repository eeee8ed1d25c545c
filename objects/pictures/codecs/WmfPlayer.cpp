#include "objects/pictures/codecs/WmfPlayer.h"

#include "objects/pictures/codecs/ImageLimits.h"

#include <cmath>

namespace {

constexpr size_t kPlaceableBytes = 22;
constexpr size_t kWmfHeaderBytes = 18;
constexpr size_t kWmfRecordBytes = 6;
constexpr long long kMaxScannedRecords = 1000000;

enum WmfRecord : unsigned {
    wmfEof = 0x0000,
    wmfSaveDc = 0x001E,
    wmfCreatePalette = 0x00F7,
    wmfSetBkMode = 0x0102,
    wmfSetMapMode = 0x0103,
    wmfSetPolyFillMode = 0x0106,
    wmfRestoreDc = 0x0127,
    wmfSelectObject = 0x012D,
    wmfSetTextAlign = 0x012E,
    wmfDibCreatePatternBrush = 0x0142,
    wmfDeleteObject = 0x01F0,
    wmfCreatePatternBrush = 0x01F9,
    wmfSetBkColor = 0x0201,
    wmfSetTextColor = 0x0209,
    wmfSetWindowOrg = 0x020B,
    wmfSetWindowExt = 0x020C,
    wmfOffsetWindowOrg = 0x020F,
    wmfLineTo = 0x0213,
    wmfMoveTo = 0x0214,
    wmfCreatePen = 0x02FA,
    wmfCreateFont = 0x02FB,
    wmfCreateBrush = 0x02FC,
    wmfPolygon = 0x0324,
    wmfPolyline = 0x0325,
    wmfScaleWindowExt = 0x0410,
    wmfIntersectClipRect = 0x0416,
    wmfEllipse = 0x0418,
    wmfRectangle = 0x041B,
    wmfSetPixel = 0x041F,
    wmfTextOut = 0x0521,
    wmfPolyPolygon = 0x0538,
    wmfRoundRect = 0x061C,
    wmfPatBlt = 0x061D,
    wmfCreateRegion = 0x06FF,
    wmfArc = 0x0817,
    wmfPie = 0x081A,
    wmfChord = 0x0830,
    wmfDibBitBlt = 0x0940,
    wmfExtTextOut = 0x0A32,
    wmfDibStretchBlt = 0x0B41,
    wmfStretchDib = 0x0F43,
};

bool IsWmfHeader(const unsigned char* p, size_t size) {
    return size >= kWmfHeaderBytes && (ReadLe16(p) == 1 || ReadLe16(p) == 2) &&
           ReadLe16(p + 2) == 9;
}

// The window a plain metafile sets first: its extent gives the picture's size.
bool FindWindow(const unsigned char* data, size_t size, size_t offset, QRectF* window) {
    QPointF org;
    for (long long n = 0; n < kMaxScannedRecords && size - offset >= kWmfRecordBytes; ++n) {
        const long long words = ReadLe32(data + offset);
        const long long function = ReadLe16(data + offset + 4);
        if (words < 3 || words > static_cast<long long>((size - offset) / 2) || function == wmfEof)
            return false;
        const unsigned char* p = data + offset + kWmfRecordBytes;
        if (words >= 5 && (function == wmfSetWindowOrg || function == wmfSetWindowExt)) {
            const QPointF value(static_cast<int16_t>(ReadLe16(p + 2)),
                                static_cast<int16_t>(ReadLe16(p)));
            if (function == wmfSetWindowOrg)
                org = value;
            else if (value.x() != 0 && value.y() != 0) {
                *window = QRectF(org, QSizeF(value.x(), value.y()));
                return true;
            }
        }
        offset += static_cast<size_t>(words) * 2;
    }
    return false;
}

} // namespace

bool CWmfPlayer::ReadLayout(const unsigned char* data, size_t size, WmfLayout* out) {
    long long width = 0;
    long long height = 0;
    if (size >= 4 && ReadLe32(data) == 0x9AC6CDD7) {
        if (size < kPlaceableBytes || !IsWmfHeader(data + kPlaceableBytes, size - kPlaceableBytes))
            return false;
        const auto at = [data](size_t offset) {
            return static_cast<int16_t>(ReadLe16(data + offset));
        };
        const double inch = static_cast<double>(ReadLe16(data + 14));
        if (inch == 0)
            return false;
        out->box = QRectF(QPointF(at(6), at(8)), QPointF(at(10), at(12))).normalized();
        width = std::llround(out->box.width() * 96 / inch);
        height = std::llround(out->box.height() * 96 / inch);
        out->records = kPlaceableBytes;
    } else {
        if (!IsWmfHeader(data, size) || !FindWindow(data, size, kWmfHeaderBytes, &out->box))
            return false;
        width = std::llround(std::abs(out->box.width()));
        height = std::llround(std::abs(out->box.height()));
    }
    if (!IsImageSizeAllowed(width, height))
        return false;
    out->objects = static_cast<size_t>(ReadLe16(data + out->records + 10));
    out->records += kWmfHeaderBytes;
    out->size = QSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

CWmfPlayer::CWmfPlayer(QImage* image, const WmfLayout& layout)
    : CMetafilePlayer(image, QTransform(), 96 / 25.4) {
    SetObjectTableSize(layout.objects);
    SetMapMode(kMapAnisotropic);
    SetWindowOrg(layout.box.topLeft());
    SetWindowExt(layout.box.size());
    SetViewportExt(QSizeF(layout.size));
}

bool CWmfPlayer::Play(const unsigned char* data, size_t size) {
    WmfLayout layout;
    if (!ReadLayout(data, size, &layout))
        return false;
    size_t offset = layout.records;
    while (size - offset >= kWmfRecordBytes) {
        const long long words = ReadLe32(data + offset);
        const unsigned function = static_cast<unsigned>(ReadLe16(data + offset + 4));
        if (words < 3 || words > static_cast<long long>((size - offset) / 2))
            return false;
        if (!CountRecord())
            return false;
        if (function == wmfEof)
            break;
        m_rec = data + offset;
        m_size = static_cast<size_t>(words) * 2;
        PlayRecord(function);
        if (Failed())
            return false;
        offset += m_size;
    }
    return !Failed();
}

int CWmfPlayer::S16(size_t index) const {
    const size_t at = kWmfRecordBytes + 2 * index;
    return at + 2 <= m_size ? static_cast<int16_t>(ReadLe16(m_rec + at)) : 0;
}

QRectF CWmfPlayer::RectAt(size_t index) const {
    return QRectF(QPointF(S16(index + 3), S16(index + 2)), QPointF(S16(index + 1), S16(index)));
}

void CWmfPlayer::PlayRecord(unsigned function) {
    if (PlayState(function) || PlayObject(function) || PlayBitmap(function))
        return;
    PlayDrawing(function);
}

bool CWmfPlayer::PlayState(unsigned function) {
    switch (function) {
    case wmfSetWindowOrg:
        SetWindowOrg(PointAt(0));
        break;
    case wmfSetWindowExt:
        SetWindowExt(QSizeF(S16(1), S16(0)));
        break;
    case wmfOffsetWindowOrg:
        OffsetWindowOrg(PointAt(0));
        break;
    case wmfScaleWindowExt:
        ScaleWindowExt(S16(3), S16(2), S16(1), S16(0));
        break;
    case wmfSetMapMode:
        // The window always fills the picture; only the isotropic mode keeps its aspect.
        SetMapMode(S16(0) == kMapIsotropic ? kMapIsotropic : kMapAnisotropic);
        break;
    case wmfSaveDc:
        SaveDC();
        break;
    case wmfRestoreDc:
        RestoreDC(S16(0));
        break;
    case wmfSetBkColor:
        SetBkColor(ColorRef(U32(0)));
        break;
    case wmfSetTextColor:
        SetTextColor(ColorRef(U32(0)));
        break;
    case wmfSetBkMode:
        SetBkMode(S16(0));
        break;
    case wmfSetPolyFillMode:
        SetPolyFillMode(S16(0));
        break;
    case wmfSetTextAlign:
        SetTextAlign(static_cast<int>(U16(0)));
        break;
    case wmfIntersectClipRect:
        IntersectClipRect(RectAt(0));
        break;
    default:
        return false;
    }
    return true;
}

bool CWmfPlayer::PlayObject(unsigned function) {
    switch (function) {
    case wmfCreatePen:
        CreatePen();
        break;
    case wmfCreateBrush:
        CreateBrush();
        break;
    case wmfDibCreatePatternBrush:
        CreatePatternBrush();
        break;
    case wmfCreateFont:
        CreateFont();
        break;
    case wmfCreatePalette:
    case wmfCreatePatternBrush:
    case wmfCreateRegion:
        AddObject(MetaObject()); // takes its slot, draws nothing
        break;
    case wmfSelectObject:
        SelectObject(U16(0));
        break;
    case wmfDeleteObject:
        DeleteObject(U16(0));
        break;
    default:
        return false;
    }
    return true;
}

void CWmfPlayer::CreatePen() {
    MetaObject o;
    o.kind = MetaObject::Pen;
    o.pen.style = static_cast<int>(U16(0) & 0x0F);
    o.pen.width = std::abs(S16(1));
    o.pen.color = ColorRef(U32(3));
    AddObject(o);
}

void CWmfPlayer::CreateBrush() {
    MetaObject o;
    o.kind = MetaObject::Brush;
    const unsigned style = U16(0);
    o.brush.kind = style == 1   ? MetaBrush::Null
                   : style == 2 ? MetaBrush::Hatched
                                : MetaBrush::Solid;
    o.brush.color = ColorRef(U32(1));
    o.brush.hatch = S16(3);
    AddObject(o);
}

void CWmfPlayer::CreatePatternBrush() {
    MetaObject o;
    o.kind = MetaObject::Brush;
    MetafileDib dib;
    if (ParamBytes() >= 4 && U16(1) == 0 &&
        DecodePackedMetafileDib(Param(4), ParamBytes() - 4, &dib)) {
        o.brush.kind = MetaBrush::Pattern;
        o.brush.pattern = dib.image;
    } else {
        o.brush.color = Qt::gray; // a pattern we cannot read: a grey fill stands in
    }
    AddObject(o);
}

void CWmfPlayer::CreateFont() {
    constexpr size_t kFlags = 10;
    constexpr size_t kFace = 18;
    constexpr size_t kFaceBytes = 32;
    MetaObject o;
    o.kind = MetaObject::Font;
    MetaFont& f = o.font;
    f.height = S16(0);
    f.escapement = S16(2);
    f.weight = S16(4);
    if (ParamBytes() >= kFace) {
        f.italic = *Param(kFlags) != 0;
        f.underline = *Param(kFlags + 1) != 0;
        f.strikeOut = *Param(kFlags + 2) != 0;
        f.charset = *Param(kFlags + 3);
    }
    size_t length = 0;
    while (length < kFaceBytes && kFace + length < ParamBytes() && *Param(kFace + length) != 0)
        ++length;
    if (length > 0)
        f.face = DecodeSystemText(reinterpret_cast<const char*>(Param(kFace)), length);
    AddObject(o);
}

bool CWmfPlayer::ReadPoints(size_t at, size_t count, QPolygonF* out) const {
    if (at > ParamBytes() || count > (ParamBytes() - at) / 4)
        return false;
    out->resize(static_cast<qsizetype>(count));
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = Param(at + 4 * i);
        (*out)[static_cast<qsizetype>(i)] =
            QPointF(static_cast<int16_t>(ReadLe16(p)), static_cast<int16_t>(ReadLe16(p + 2)));
    }
    return true;
}

void CWmfPlayer::PolyPolygonRecord() {
    const size_t polygons = U16(0);
    if (ParamBytes() < 2 + 2 * polygons)
        return;
    std::vector<QPolygonF> all(polygons);
    size_t at = 2 + 2 * polygons;
    for (size_t i = 0; i < polygons; ++i) {
        const size_t count = U16(1 + i);
        if (!ReadPoints(at, count, &all[i]))
            return;
        at += 4 * count;
    }
    PolyPolygon(all);
}

bool CWmfPlayer::PlayDrawing(unsigned function) {
    QPolygonF points;
    switch (function) {
    case wmfMoveTo:
        MoveTo(PointAt(0));
        break;
    case wmfLineTo:
        LineTo(PointAt(0));
        break;
    case wmfPolyline:
    case wmfPolygon:
        if (!ReadPoints(2, U16(0), &points))
            break;
        if (function == wmfPolyline)
            Polyline(points);
        else
            PolyPolygon({points});
        break;
    case wmfPolyPolygon:
        PolyPolygonRecord();
        break;
    case wmfRectangle:
        Rectangle(RectAt(0));
        break;
    case wmfRoundRect:
        RoundRect(RectAt(2), QSizeF(S16(1), S16(0)));
        break;
    case wmfEllipse:
        Ellipse(RectAt(0));
        break;
    case wmfArc:
    case wmfPie:
    case wmfChord:
        ArcShape(function == wmfArc   ? Arc
                 : function == wmfPie ? Pie
                                      : Chord,
                 RectAt(4), PointAt(2), PointAt(0));
        break;
    case wmfSetPixel:
        SetPixel(PointAt(2), ColorRef(U32(0)));
        break;
    case wmfTextOut:
        TextOut();
        break;
    case wmfExtTextOut:
        ExtTextOut();
        break;
    default:
        return false;
    }
    return true;
}

void CWmfPlayer::TextOut() {
    const size_t length = U16(0);
    const size_t padded = (length + 1) / 2 * 2;
    if (ParamBytes() < 2 + padded + 4)
        return;
    const size_t after = (2 + padded) / 2;
    Text(PointAt(after), DecodeAnsi(Param(2), length), nullptr);
}

void CWmfPlayer::ExtTextOut() {
    constexpr unsigned kOpaque = 2;
    constexpr unsigned kClipped = 4;
    const size_t length = U16(2);
    const unsigned options = U16(3);
    const bool hasRect = (options & (kOpaque | kClipped)) != 0;
    const size_t at = hasRect ? 16 : 8;
    if (ParamBytes() < at + length)
        return;
    const QRectF box(QPointF(S16(4), S16(5)), QPointF(S16(6), S16(7)));
    // The spacing array, one advance per byte, follows the text when the record holds it.
    const size_t dxAt = (at + length + 1) / 2;
    std::vector<double> advances;
    if (ParamBytes() / 2 >= dxAt + length) {
        advances.resize(length);
        for (size_t i = 0; i < length; ++i)
            advances[i] = S16(dxAt + i);
    }
    Text(PointAt(0), DecodeAnsi(Param(at), length, advances.empty() ? nullptr : &advances),
         hasRect && (options & kOpaque) ? &box : nullptr);
}

bool CWmfPlayer::PlayBitmap(unsigned function) {
    switch (function) {
    case wmfStretchDib:
        StretchDib();
        break;
    case wmfDibStretchBlt:
        DibBlt(true);
        break;
    case wmfDibBitBlt:
        DibBlt(false);
        break;
    case wmfPatBlt:
        PatBlt(QRectF(PointAt(4), QSizeF(S16(3), S16(2))), U32(0));
        break;
    default:
        return false;
    }
    return true;
}

void CWmfPlayer::StretchDib() {
    constexpr size_t kDib = 22;
    MetafileDib dib;
    if (ParamBytes() < kDib || U16(2) != 0 ||
        !DecodePackedMetafileDib(Param(kDib), ParamBytes() - kDib, &dib))
        return;
    const int cy = S16(3);
    // Source rows are counted from the bottom in a bottom-up bitmap.
    const int y = dib.bottomUp ? dib.image.height() - S16(5) - cy : S16(5);
    const QRect src(S16(6), y, S16(4), cy);
    Bitmap(dib.image, src, QRectF(PointAt(9), QSizeF(S16(8), S16(7))), U32(0), 255);
}

void CWmfPlayer::DibBlt(bool stretch) {
    // Without a bitmap the record has one reserved word before the destination.
    const size_t plain = stretch ? 22 : 18;
    if (ParamBytes() == plain) {
        const size_t d = stretch ? 7 : 5;
        PatBlt(QRectF(PointAt(d + 2), QSizeF(S16(d + 1), S16(d))), U32(0));
        return;
    }
    const size_t dib = stretch ? 20 : 16;
    MetafileDib bitmap;
    if (ParamBytes() < dib || !DecodePackedMetafileDib(Param(dib), ParamBytes() - dib, &bitmap))
        return;
    const size_t d = stretch ? 6 : 4;
    const QSize destSize(S16(d + 1), S16(d));
    const QSize srcSize = stretch ? QSize(S16(3), S16(2)) : destSize;
    const size_t s = stretch ? 4 : 2; // the source's top, then its left
    QRect src(QPoint(S16(s + 1), S16(s)), srcSize);
    if (srcSize == bitmap.image.size())
        src = bitmap.image.rect();
    Bitmap(bitmap.image, src, QRectF(PointAt(d + 2), QSizeF(destSize)), U32(0), 255);
}
