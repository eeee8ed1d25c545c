// The drawing state and the drawing of a metafile player: the objects the records create, the
// device context state (mapping, colours, modes, the selected pen, brush and font, the clip)
// and the primitives, drawn aliased with QPainter into the output image. The record readers
// (CWmfPlayer, CEmfPlayer) translate their records into these calls. Every primitive is mapped
// into image pixels before it is drawn; what maps to absurd coordinates is skipped, and the
// records, points and painted area of one playback are bounded so that no input can make it
// run for long: beyond those bounds the playback fails.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <optional>
#include <set>
#include <vector>

struct MetaPen {
    int style = 0;    // the low four bits of the pen style: solid, dashes, null...
    double width = 0; // logical units; 0 is one pixel
    bool geometric = false;
    int endCap = 0; // round, square, flat (0, 1, 2) for geometric pens
    int join = 0;   // round, bevel, miter (0, 1, 2) for geometric pens
    QColor color = Qt::black;
};

struct MetaBrush {
    enum Kind { Solid, Null, Hatched, Pattern } kind = Solid;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;
};

struct MetaFont {
    int height = 0;     // logical units; negative: the character height, positive: the cell height
    int escapement = 0; // tenths of a degree, counterclockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

// The text of a text record and, when the record gives them, the advance of each of its UTF-16
// units in logical units (one per unit; a unit that continues a character advances 0).
struct MetaText {
    QString text;
    std::vector<double> advances;
};

struct MetaObject {
    enum Kind { Pen, Brush, Font, Other } kind = Other;
    MetaPen pen;
    MetaBrush brush;
    MetaFont font;
};

enum MetaMapMode {
    kMapText = 1,
    kMapLoMetric,
    kMapHiMetric,
    kMapLoEnglish,
    kMapHiEnglish,
    kMapTwips,
    kMapIsotropic,
    kMapAnisotropic
};

class CMetafilePlayer {
public:
    // The player draws into image (already filled); deviceToImage places the device units
    // of the recorded picture on the image, devicePixelsPerMm measures the fixed mapping modes.
    CMetafilePlayer(QImage* image, const QTransform& deviceToImage, double devicePixelsPerMm);
    virtual ~CMetafilePlayer();
    CMetafilePlayer(const CMetafilePlayer&) = delete;
    CMetafilePlayer& operator=(const CMetafilePlayer&) = delete;

    bool Failed() const { return m_failed; }

protected:
    // Counts one record; false (and the playback failed) beyond the bound.
    bool CountRecord();

    // Mapping.
    void SetMapMode(int mode);
    void SetWindowOrg(QPointF org);
    void SetWindowExt(QSizeF ext);
    void SetViewportOrg(QPointF org);
    void SetViewportExt(QSizeF ext);
    void OffsetWindowOrg(QPointF by);
    // Multiplies the extent by the fractions; a zero denominator or result leaves it as it is.
    void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    void SetWorldTransform(const QTransform& xf);
    // mode: 1 identity, 2 xf applied before the current, 3 after, 4 replace.
    void ModifyWorldTransform(const QTransform& xf, int mode);
    void SaveDC();
    // relative < 0 counts back from the newest saved state; > 0 is an absolute level.
    void RestoreDC(int relative);

    // Objects: EMF places them at given indexes, WMF in the lowest free slot.
    void SetObjectTableSize(size_t size);
    void PutObject(size_t index, MetaObject object);
    void AddObject(MetaObject object);
    void SelectObject(size_t index);
    void SelectStockObject(unsigned stock);
    void DeleteObject(size_t index);

    // Modes and colours.
    void SetTextColor(QColor c) { m_dc.textColor = c; }
    void SetBkColor(QColor c) { m_dc.bkColor = c; }
    void SetBkMode(int mode) { m_dc.bkOpaque = mode == 2; }
    void SetPolyFillMode(int mode) { m_dc.winding = mode == 2; }
    void SetTextAlign(int align) { m_dc.textAlign = align; }
    void IntersectClipRect(const QRectF& logical);
    // A clip given in device units: replaces the clip (none: no clip) or intersects it.
    void SetDeviceClip(const std::optional<QRectF>& device, bool intersect);
    void SetClipToPath();

    // Drawing; points are logical.
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void PolyBezier(const QPolygonF& points, bool fromCurrent);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void PolyPolyline(const std::vector<QPolygonF>& lines);
    void Rectangle(const QRectF& r);
    void RoundRect(const QRectF& r, QSizeF corner);
    void Ellipse(const QRectF& r);
    enum ArcKind { Arc, ArcTo, Pie, Chord };
    void ArcShape(ArcKind kind, const QRectF& r, QPointF start, QPointF end);
    void SetPixel(QPointF p, QColor c);
    // Text at a logical reference point (or the current position with the update flag), each
    // character at its recorded advance when the record gives the advances.
    void Text(QPointF ref, MetaText text, const QRectF* opaqueRect);
    // A bitmap (top row first) stretched over a logical rectangle; src is the part used.
    void Bitmap(const QImage& image, QRect src, const QRectF& dest, unsigned rop, int alpha);
    // A raster operation without a source: brush, white, black or inverted fill.
    void PatBlt(const QRectF& dest, unsigned rop);

    // Paths.
    void BeginPath();
    void EndPath() { m_pathOpen = false; }
    void AbortPath();
    void CloseFigure();
    void DrawPath(bool fill, bool stroke);

    // A COLORREF (0x00BBGGRR).
    static QColor ColorRef(unsigned value);
    // 8-bit text in the code page of the selected font's character set; byteAdvances, when
    // given, holds one advance per byte (a double-byte character takes both of its bytes').
    MetaText DecodeAnsi(const unsigned char* text, size_t length,
                        const std::vector<double>* byteAdvances = nullptr) const;
    // The text with the symbols of a Wingdings or Webdings font as their Unicode counterparts.
    QString SymbolCounterparts(const QString& text) const;
    // Narrow text in the system's code page (936).
    static QString DecodeSystemText(const char* text, size_t length);

private:
    // A piece of text drawn at once and how far it moves the pen, in image pixels.
    struct TextCell {
        QString glyphs;
        double advance;
    };
    std::vector<TextCell> TextCells(const MetaText& text, const QFontMetricsF& metrics) const;

    struct DcState {
        MetaPen pen;
        MetaBrush brush;
        MetaFont font;
        QColor textColor = Qt::black;
        QColor bkColor = Qt::white;
        bool bkOpaque = true;
        bool winding = false;
        int textAlign = 0;
        int mapMode = kMapText;
        QPointF windowOrg;
        QSizeF windowExt{1, 1};
        QPointF viewportOrg;
        QSizeF viewportExt{1, 1};
        QTransform world;
        QPointF current;
        std::optional<QRectF> clip; // image pixels
    };

    void UpdateTransform();
    QTransform PageTransform() const;
    double Scale() const;
    QPointF Map(QPointF p) const { return m_xf.map(p); }
    void ArcToShape(const QRectF& box, double a0, double sweep);
    QPolygonF MapPolygon(const QPolygonF& points) const;
    bool TakePoints(long long count);
    // Draws (or adds to the open path) a figure already mapped into image pixels.
    void Emit(const QPainterPath& path, bool fill, bool stroke);
    void Paint(const QPainterPath& path, bool fill, bool stroke);
    // Counts the work of drawing over box (weighted) and extra; false beyond the bound.
    bool TakeArea(QRectF box, double weight = 1, double extra = 0);
    double EdgeWork(const QPainterPath& path, bool fill, bool stroke) const;
    QPen MakePen() const;
    QFont MakeFont(double* pixelHeight) const;
    void ApplyClip();

    QImage* m_image;
    QPainter m_painter;
    QTransform m_deviceToImage;
    double m_devicePixelsPerMm;
    DcState m_dc;
    std::vector<DcState> m_saved;
    QTransform m_xf; // logical to image pixels
    std::vector<std::optional<MetaObject>> m_objects;
    std::set<size_t> m_freeSlots;
    QPainterPath m_path;
    bool m_pathOpen = false;
    bool m_failed = false;
    long long m_records = 0;
    long long m_points = 0;
    double m_area = 0;
};
