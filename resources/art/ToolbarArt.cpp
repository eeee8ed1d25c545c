/*
 * Draws one small image per command id with QPainter. DrawToolbarArt prepares a transparent image,
 * lays a coloured background under the hot form and hands the painter to Draw, which picks the
 * figure by id. The helpers above Draw hold the figures that are shared or too long for a case;
 * many take a kind number that tells the members of a group apart. All of them work on the same
 * painter and leave its pen, brush or font changed, so each figure sets what it needs before it
 * draws.
 */
#include "resources/art/ToolbarArt.h"

#include "resources/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kInk(0x30, 0x30, 0x30);
const QColor kBlue(0x1F, 0x5F, 0xB8);
const QColor kGreen(0x2E, 0x8B, 0x3A);
const QColor kRed(0xC8, 0x28, 0x28);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kWood(0xA8, 0x70, 0x30);
const QColor kYellow(0xF0, 0xD0, 0x30);

// Cuts the top right corner by 4 pixels and closes the fold with two inner lines. For the
// rectangle (2.5, 1.5, 10, 14) the cut runs from (8.5, 1.5) to (12.5, 5.5). Callers pass
// coordinates ending in .5 because a pen one pixel wide then covers whole pixels; on whole numbers
// antialiasing would smear it over two.
void Page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    // The lower bound of 1 avoids a division by zero when both ends are the same point.
    const double length = std::max(1.0, std::hypot(d.x(), d.y()));
    // u points along the arrow and n across it, both 4 long. From (2, 6) to (16, 6) they are (4,
    // 0) and (0, 4), so the head has its tip at (18, 6), 2 pixels beyond the given end, and its
    // base corners at (12, 10) and (12, 2).
    const QPointF u(d.x() / length * 4, d.y() / length * 4);
    const QPointF n(-u.y(), u.x());
    QPolygonF head;
    head << to + u * 0.5 << to - u + n << to - u - n;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(head);
}

void Letter(QPainter& p, const QString& text, bool bold, bool italic, double size = 13) {
    QFont font(QStringLiteral("DejaVu Serif"));
    // A pixel size keeps the letter independent of the display's resolution; a fraction in size is
    // cut off.
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(kInk);
    // The rectangle is centred at y = 7 rather than 9, which leaves room below the letter for the
    // lines of Underline.
    p.drawText(QRectF(0, -1, 18, 16), Qt::AlignCenter, text);
}

// Horizontal text lines between top and bottom, each from its own left to right.
void Lines(QPainter& p, const std::vector<std::pair<double, double>>& spans, double top,
           double step) {
    p.setPen(QPen(kInk, 1.5));
    double y = top;
    for (const auto& [left, right] : spans) {
        p.drawLine(QPointF(left, y), QPointF(right, y));
        y += step;
    }
}

void Underline(QPainter& p, int kind) {
    Letter(p, QStringLiteral("U"), false, false, 12);
    p.setPen(QPen(kInk, 1));
    // Kind 3 is a dotted line of six points, x = 4 to 14 in steps of 2. Kind 1 is a single line,
    // and kind 2 adds a second one below it.
    if (kind == 3) {
        for (int x = 4; x <= 14; x += 2)
            p.drawPoint(x, 16);
        return;
    }
    p.drawLine(QPointF(4, 15.5), QPointF(14, 15.5));
    if (kind == 2)
        p.drawLine(QPointF(4, 17), QPointF(14, 17));
}

void Pencil(QPainter& p, const QColor& body) {
    QPolygonF shape;
    shape << QPointF(3, 15) << QPointF(4, 11) << QPointF(12, 3) << QPointF(15, 6) << QPointF(7, 14);
    p.setPen(QPen(kInk, 1));
    p.setBrush(body);
    p.drawPolygon(shape);
    // Parts the tip at (3, 15) from the body; both ends are corners of the outline.
    p.drawLine(QPointF(4, 11), QPointF(7, 14));
}

void Eraser(QPainter& p) {
    QPolygonF shape;
    shape << QPointF(2, 12) << QPointF(9, 5) << QPointF(15, 11) << QPointF(10, 16)
          << QPointF(6, 16);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xF0, 0x90, 0xA0));
    p.drawPolygon(shape);
    // Both ends lie on the outline, so the line splits the eraser into two parts without sticking
    // out.
    p.drawLine(QPointF(6, 8), QPointF(12, 14));
}

void Shapes(QPainter& p) {
    p.setPen(QPen(kBlue, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 8, 8));
    QPolygonF triangle;
    triangle << QPointF(11, 16) << QPointF(16, 16) << QPointF(13.5, 9);
    p.drawPolygon(triangle);
    p.drawRect(QRectF(3, 12, 5, 4));
}

// Blocks of lines aligned left, centre, right or both (the paragraph alignments).
void Aligned(QPainter& p, int kind) {
    const double widths[] = {12, 8, 12, 6};
    std::vector<std::pair<double, double>> spans;
    // The lines share the space from x = 3 to 15. The width 8 gives 3 to 11 for kind 1 (left), 5
    // to 13 for kind 2 (centre) and 7 to 15 for kind 3 (right); kind 0 ignores the width on the
    // right side and stretches each line to 15.
    for (double w : widths) {
        double left = 3;
        if (kind == 3)
            left = 15 - w;
        else if (kind == 2)
            left = 9 - w / 2;
        spans.emplace_back(left, kind == 0 ? 15 : left + w);
    }
    Lines(p, spans, 4, 3);
}

// Lines at a growing spacing (the line spacings).
void Spaced(QPainter& p, int kind) {
    const double step = 2 + kind;
    // The count is 14 / step cut to a whole number, which keeps the last line at y = 15 or above.
    // Kind 0 has step 2 and 7 lines, from y = 3 to 15; kind 4 has step 6 and 2 lines, at 3 and 9.
    std::vector<std::pair<double, double>> spans(static_cast<size_t>(14 / step), {3.0, 15.0});
    Lines(p, spans, 3, step);
}

// A box with a short bar at its top, middle or bottom (vertical alignment).
void VerticalAlign(QPainter& p, int kind) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 13, 13));
    const double y = kind == 0 ? 5 : kind == 1 ? 9 : 13;
    p.setPen(QPen(kBlue, 2));
    p.drawLine(QPointF(5, y), QPointF(13, y));
}

// Two boxes lined up along one edge (item alignment).
void ItemAlign(QPainter& p, int kind) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xB0, 0xC8, 0xE8));
    // Kinds 0, 1 and 4 align left, right and centre, so their boxes lie one above the other and
    // differ in width. The other kinds align top, bottom and middle with the boxes side by side.
    // The 0 in each rectangle is only a start value that place replaces.
    const bool horizontal = kind == 0 || kind == 1 || kind == 4;
    QRectF a = horizontal ? QRectF(0, 3, 10, 5) : QRectF(3, 0, 5, 10);
    QRectF b = horizontal ? QRectF(0, 10, 14, 5) : QRectF(10, 0, 5, 14);
    // Moves a box along the aligned axis alone and keeps its size. For kind 1 both right edges go
    // to 16, which puts the left edges at 6 and 2; for kind 4 both centres go to 9, with the left
    // edges at 4 and 2.
    auto place = [&](QRectF& r) {
        switch (kind) {
        case 0:
            r.moveLeft(2);
            break;
        case 1:
            r.moveRight(16);
            break;
        case 2:
            r.moveTop(2);
            break;
        case 3:
            r.moveBottom(16);
            break;
        case 4:
            r.moveLeft(9 - r.width() / 2);
            break;
        default:
            r.moveTop(9 - r.height() / 2);
            break;
        }
    };
    place(a);
    place(b);
    p.drawRect(a);
    p.drawRect(b);
}

void Layers(QPainter& p, bool up, bool all) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(QRectF(6.5, 6.5, 9, 9));
    // The second box is drawn later and so covers a corner of the first, which makes it the front
    // one.
    p.setBrush(QColor(0xB0, 0xC8, 0xE8));
    p.drawRect(QRectF(2.5, 2.5, 9, 9));
    Arrow(p, QPointF(15, up ? 6 : 1), QPointF(15, up ? 1 : 6), all ? kRed : kGreen);
}

void SameSize(QPainter& p, int kind) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xB0, 0xC8, 0xE8));
    // Kind 0 gives two boxes of 12 by 5, kind 1 of 6 by 6 and kind 2 of 12 by 6. With height 6 the
    // upper box ends at 8.5, one pixel above the lower one.
    const double w = kind == 1 ? 6 : 12;
    const double h = kind == 0 ? 5 : 6;
    p.drawRect(QRectF(3, 2.5, w, h));
    p.drawRect(QRectF(3, 9.5, w, h));
}

void Draw(QPainter& p, UINT id) {
    // New art needs a case here and an entry in kToolbarArtIds. Without the entry the id falls to
    // slot 0 and shows the plain page, whatever its case draws. Slot 0 itself is drawn with id 0,
    // which reaches the default.
    switch (id) {
    case 35000:
        Page(p, QRectF(2.5, 1.5, 10, 14));
        p.setPen(QPen(kGreen, 2));
        p.drawLine(QPointF(13, 10), QPointF(13, 17));
        p.drawLine(QPointF(9.5, 13.5), QPointF(16.5, 13.5));
        break;
    case 35011:
    case 35012:
        Page(p, QRectF(4.5, 1.5, 10, 14));
        // 35011 runs from x = 14 to 3 and points left, 35012 from 3 to 15 and points right.
        Arrow(p, QPointF(id == 35011 ? 14 : 3, 11), QPointF(id == 35011 ? 3 : 15, 11), kBlue);
        break;
    case 57643:
    case 57644: {
        // The two ids are mirror images about x = 9: each x of one is 18 minus that of the other,
        // such as 15 and 3 or 4 and 14. Change them in pairs.
        const bool undo = id == 57643;
        QPainterPath path;
        path.moveTo(undo ? 15 : 3, 14);
        path.cubicTo(undo ? 15 : 3, 4, undo ? 8 : 10, 4, undo ? 4 : 14, 7);
        p.setPen(QPen(kBlue, 2));
        // The hot background leaves its brush set, and drawPath would fill even an open curve with
        // it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        Arrow(p, QPointF(undo ? 6 : 12, 6.5), QPointF(undo ? 2 : 16, 8), kBlue);
        break;
    }
    case 57635:
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 11, 5, 5));
        p.drawEllipse(QRectF(11, 11, 5, 5));
        p.drawLine(QPointF(6, 11), QPointF(13, 2));
        p.drawLine(QPointF(12, 11), QPointF(5, 2));
        break;
    case 57634:
        Page(p, QRectF(1.5, 1.5, 9, 11));
        Page(p, QRectF(7.5, 5.5, 9, 11));
        break;
    case 57637:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kWood);
        p.drawRect(QRectF(2.5, 3.5, 11, 13));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(5.5, 1.5, 5, 3));
        Page(p, QRectF(7.5, 7.5, 9, 9));
        break;
    case 34020:
        Letter(p, QStringLiteral("B"), true, false);
        break;
    case 34021:
        Letter(p, QStringLiteral("I"), false, true);
        break;
    case 34030:
    case 34031:
        Underline(p, 1);
        break;
    case 34032:
        Underline(p, 2);
        break;
    case 34033:
        Underline(p, 3);
        break;
    case 34041:
        Letter(p, QStringLiteral("A"), true, false, 12);
        break;
    case 51040:
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 13), QPointF(14, 2));
        break;
    case 51043: {
        QPolygonF bucket;
        bucket << QPointF(3, 7) << QPointF(9, 2) << QPointF(15, 8) << QPointF(9, 14);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xD8, 0xD8, 0xD8));
        p.drawPolygon(bucket);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(13, 9, 3, 4));
        break;
    }
    case 51060:
        for (int i = 0; i < 3; ++i) {
            // The pen grows from 1 to 3 pixels, with the lines at y = 3, 8.5 and 14.
            p.setPen(QPen(kInk, 1 + i));
            p.drawLine(QPointF(2, 3 + i * 5.5), QPointF(16, 3 + i * 5.5));
        }
        break;
    case 50505:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 15, 13));
        for (double x : {6.5, 11.5})
            p.drawLine(QPointF(x, 2.5), QPointF(x, 15.5));
        for (double y : {6.5, 11.0})
            p.drawLine(QPointF(1.5, y), QPointF(16.5, y));
        break;
    case 50509:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 15, 13));
        // Lines at y = 6, 9 and 12, the last one shorter like the end of a paragraph.
        Lines(p, {{4, 14}, {4, 14}, {4, 10}}, 6, 3);
        break;
    case 50501:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xC8, 0xE0, 0xF8));
        p.drawRect(QRectF(1.5, 2.5, 15, 13));
        // The filled shapes that follow carry no outline; the frame was drawn with the pen before.
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF() << QPointF(2, 15) << QPointF(7, 8) << QPointF(11, 12)
                                  << QPointF(13, 10) << QPointF(16, 15));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(11, 4, 4, 4));
        break;
    case 32785:
    case 33021:
        Pencil(p, kBlue);
        break;
    case 33010:
        Pencil(p, kYellow);
        break;
    case 33011:
        // The alpha of 0xC0 lets about a quarter of the background through, so the hot form tints
        // this pencil.
        Pencil(p, QColor(0xF8, 0xF0, 0x60, 0xC0));
        break;
    case 35101:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 15, 13));
        p.setBrush(QColor(0xB0, 0xC8, 0xE8));
        p.drawRect(QRectF(1.5, 2.5, 5, 13));
        break;
    case 35110:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xB0, 0xC8, 0xE8));
        p.drawRect(QRectF(1.5, 2.5, 15, 11));
        p.drawLine(QPointF(9, 13.5), QPointF(9, 16.5));
        p.drawLine(QPointF(5, 16.5), QPointF(13, 16.5));
        break;
    case 35032:
        Arrow(p, QPointF(2, 6), QPointF(16, 6), kGreen);
        Arrow(p, QPointF(16, 12), QPointF(2, 12), kRed);
        break;
    case 57664:
        p.setPen(QPen(kBlue, 1.5));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
        Letter(p, QStringLiteral("?"), true, false, 11);
        break;
    case 33020: {
        QPolygonF pointer;
        pointer << QPointF(4, 2) << QPointF(4, 15) << QPointF(7, 12) << QPointF(9, 17)
                << QPointF(11, 16) << QPointF(9, 11) << QPointF(13, 11);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawPolygon(pointer);
        break;
    }
    case 33012:
    case 33022:
        Eraser(p);
        break;
    case 33023:
        Eraser(p);
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(11, 1), QPointF(17, 7));
        p.drawLine(QPointF(17, 1), QPointF(11, 7));
        break;
    case 33024: {
        QPainterPath path;
        // Qt counts angles counter-clockwise from three o'clock. The arc starts at 60 degrees and
        // sweeps 300, which leaves a gap at the upper right for the arrow head. Without arcMoveTo,
        // arcTo would first draw a line from the path's origin to the start of the arc.
        path.arcMoveTo(QRectF(3, 3, 12, 12), 60);
        path.arcTo(QRectF(3, 3, 12, 12), 60, 300);
        p.setPen(QPen(kGreen, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        Arrow(p, QPointF(11, 2), QPointF(14, 4.5), kGreen);
        break;
    }
    case 33016:
    case 33033:
        Shapes(p);
        break;
    case 34060:
    case 34061:
    case 34062:
    case 34063:
        // The kind is the distance from the first id of the group, so the order of the ids is part
        // of the drawing: 34060 is kind 0 (both sides), 34061 left, 34062 centre and 34063 right.
        // The groups below depend on their id order in the same way.
        Aligned(p, static_cast<int>(id - 34060));
        break;
    case 34050:
    case 34051:
    case 34052:
    case 34053:
    case 34054:
        Spaced(p, static_cast<int>(id - 34050));
        break;
    case 34070:
    case 34071:
    case 34072:
        VerticalAlign(p, static_cast<int>(id - 34070));
        break;
    case 51010:
    case 51011:
    case 51012:
    case 51013:
    case 51014:
    case 51015:
        ItemAlign(p, static_cast<int>(id - 51010));
        break;
    case 51100:
    case 51101:
    case 51102:
        SameSize(p, static_cast<int>(id - 51100));
        break;
    case 51006:
    case 51008:
        // 51006 and 51008 point up, 51007 and 51009 down; 51008 and 51009 get the red arrow
        // instead of the green one.
        Layers(p, true, id == 51008);
        break;
    case 51007:
    case 51009:
        Layers(p, false, id == 51009);
        break;
    default:
        // A plain page for any other command.
        Page(p, QRectF(3.5, 1.5, 11, 15));
        break;
    }
}

} // namespace

QImage DrawToolbarArt(UINT id, bool hot) {
    // Size and format must agree with what ArtImage assumes when it wraps the stored bytes. A row
    // is 18 * 4 = 72 bytes without padding and an image 1296, so the art maker can append the bits
    // as they are.
    QImage image(kToolbarImageSize, kToolbarImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the figures leave much of it unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background goes in before the figure so that it lies beneath it; the figure itself is
    // the same in both forms.
    if (hot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF, 0xF0, 0xC0));
        painter.drawRoundedRect(QRectF(0, 0, kToolbarImageSize, kToolbarImageSize), 3, 3);
    }
    Draw(painter, id);
    return image;
}
