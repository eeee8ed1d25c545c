#include "frame/StyleImages.h"

#include "documents/document/IkoDoc.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/gdi/PenSelector.h"
#include "objects/items/ItemList.h"
#include "platform/DC.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

constexpr COLORREF kLine = 0x000000;
constexpr WORD kSolidFill = 1001;
constexpr COLORREF kFill = 0xFFE0C0;
// The line's ends stand this far inside the picture.
constexpr int kLineInset = 3;
// The text box is laid out at this size (twips) and scaled to leave this margin (pixels).
constexpr int kBoxWidth = 360;
constexpr int kBoxHeight = 300;
constexpr int kBoxMargin = 2;

QImage NewStrip(int width, int height, int count) {
    QImage strip(width * count, height, QImage::Format_RGB32);
    strip.fill(
        QColor(GetRValue(kStyleImageMask), GetGValue(kStyleImageMask), GetBValue(kStyleImageMask)));
    return strip;
}

QImage DrawLineStyles() {
    QImage strip = NewStrip(kLineStyleImageWidth, kLineStyleImageHeight, kLineStyleImages);
    CDC dc;
    dc.AttachImage(&strip);
    const int y = kLineStyleImageHeight / 2;
    for (int i = 0; i < kLineStyleImages; ++i) {
        const int left = i * kLineStyleImageWidth;
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(left, 0, left + kLineStyleImageWidth, kLineStyleImageHeight);
        CPenSelector pen(&dc, 1.0, static_cast<WORD>(i + 1), kLine);
        dc.MoveTo(left + kLineInset, y);
        dc.LineTo(left + kLineStyleImageWidth - kLineInset, y);
        pen.Restore(&dc);
        dc.RestoreDC(saved);
    }
    dc.DetachImage();
    return strip;
}

// The rectangle around a box's points in twips.
CRect PointBounds(const CPointList& points) {
    CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int i = 0; i < points.GetCount(); ++i) {
        const CPointEntry p = points.GetEntry(i);
        bounds.SetRect(std::min<int>(bounds.left, p.x), std::min<int>(bounds.top, p.y),
                       std::max<int>(bounds.right, p.x), std::max<int>(bounds.bottom, p.y));
    }
    return bounds;
}

// A picture drawn at kOversample times its size, reduced: each pixel takes the darkest drawn
// pixel of its block, so that thin lines stay whole and small roundings still show.
constexpr int kOversample = 2;

QImage Reduce(const QImage& large) {
    QImage small(large.width() / kOversample, large.height() / kOversample, QImage::Format_RGB32);
    const QRgb mask = large.pixel(0, 0);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            QRgb kept = mask;
            for (int i = 0; i < kOversample * kOversample; ++i) {
                const QRgb p = large.pixel(x * kOversample + i % kOversample,
                                           y * kOversample + i / kOversample);
                if (p != mask && (kept == mask || qGray(p) < qGray(kept)))
                    kept = p;
            }
            small.setPixel(x, y, kept);
        }
    }
    return small;
}

// One text box of the frame kind, with its tail, dot or leader where the kind puts it, scaled
// to fit the picture and centred in it.
QImage DrawTextBoxStyle(CIkoDoc* document, CItemList* parent, WORD kind) {
    CTextBoxItem box(document, parent);
    box.SetFrameKindValue(kind);
    box.SetLineColor(kLine);
    box.SetFillStyle(kSolidFill);
    box.SetFillColor(kFill);
    box.ChangePoints().Add(0, 0);
    box.ChangePoints().Add(kBoxWidth, kBoxHeight);
    box.SetFrameKind();
    box.SetOrigin(CPoint());
    const CRect bounds = PointBounds(box.GetPoints());
    const int side = kTextBoxStyleImageSize * kOversample;
    const int room = side - 2 * kBoxMargin * kOversample;
    const double scale = static_cast<double>(room) /
                         document->TwipsToPixels(std::max(bounds.Width(), bounds.Height()));
    const auto pixels = [&](int twips) {
        return static_cast<int>(document->TwipsToPixels(twips) * scale);
    };
    QImage picture = NewStrip(side, side, 1);
    CDC dc;
    dc.AttachImage(&picture);
    box.Draw(&dc, scale, (side - pixels(bounds.Width())) / 2 - pixels(bounds.left),
             (side - pixels(bounds.Height())) / 2 - pixels(bounds.top), 0, nullptr);
    dc.DetachImage();
    return Reduce(picture);
}

QImage DrawTextBoxStyles() {
    QImage strip = NewStrip(kTextBoxStyleImageSize, kTextBoxStyleImageSize, kTextBoxStyleImages);
    CIkoDoc document;
    CItemList parent(&document, nullptr);
    QPainter painter(&strip);
    for (int i = 0; i < kTextBoxStyleImages; ++i)
        painter.drawImage(i * kTextBoxStyleImageSize, 0,
                          DrawTextBoxStyle(&document, &parent, static_cast<WORD>(i + 1)));
    return strip;
}

} // namespace

const QImage& GetLineStyleStrip() {
    static const QImage strip = DrawLineStyles();
    return strip;
}

const QImage& GetTextBoxStyleStrip() {
    static const QImage strip = DrawTextBoxStyles();
    return strip;
}
