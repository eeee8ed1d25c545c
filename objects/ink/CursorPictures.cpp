/*
 * Paints the mouse cursors in code and hands each one out as a QCursor. LoadCursorPicture picks a
 * small builder by id; the builder makes a fresh Canvas, lets the Draw helpers paint on it and
 * ends with Canvas::Finish, which turns the painted pixels into picture, mask and hot spot.
 * Builders share no state, but within one canvas later drawing covers earlier drawing, and pen and
 * brush stay as last set, so the order of calls matters.
 */
#include "objects/ink/CursorPictures.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

// Side of the square canvas in pixels; whatever a helper draws outside 0 to 31 is cut off.
constexpr int kSize = 32;

enum class Badge { None, Picture, Shape, Text, Table };

// Draws in black and white on a transparent canvas; the canvas becomes the cursor's picture
// (black and white pixels) and mask (everything drawn).
class Canvas {
public:
    Canvas() : m_image(kSize, kSize, QImage::Format_ARGB32) {
        // A new QImage holds uninitialised pixels; without the fill, Finish could take leftovers
        // for drawing.
        m_image.fill(Qt::transparent);
        m_painter.begin(&m_image);
        // Smoothed edges would leave half-transparent pixels, which Finish counts as drawn, so
        // outlines would come out thicker and ragged.
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    }

    QPainter& Painter() { return m_painter; }

    void Shape(const QPolygon& outline) {
        m_painter.setPen(QPen(Qt::black, 1));
        m_painter.setBrush(Qt::white);
        m_painter.drawPolygon(outline);
    }
    void Solid(const QPolygon& outline) {
        m_painter.setPen(QPen(Qt::black, 1));
        m_painter.setBrush(Qt::black);
        m_painter.drawPolygon(outline);
    }
    // Square caps reach half the width past both ends, so a line whose ends coincide still leaves
    // a dot; the sun of the picture badge relies on this.
    void Line(int x1, int y1, int x2, int y2, int width = 1) {
        m_painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap));
        m_painter.drawLine(x1, y1, x2, y2);
    }
    void Box(const QRect& r, Qt::PenStyle style = Qt::SolidLine) {
        m_painter.setPen(QPen(Qt::black, 1, style));
        m_painter.setBrush(Qt::white);
        m_painter.drawRect(r);
    }
    void Ring(const QPoint& centre, int radius) {
        m_painter.setPen(QPen(Qt::black, 1));
        m_painter.setBrush(Qt::white);
        m_painter.drawEllipse(centre, radius, radius);
    }

    // Ends the painting and sorts each pixel by alpha and brightness: untouched gives mask 0 and
    // picture 0 (transparent), white gives mask 1 and picture 0, black gives mask 1 and picture 1.
    // Nothing can be drawn on the canvas afterwards, so it is a builder's last call.
    QCursor Finish(int hotX, int hotY) {
        m_painter.end();
        QImage picture(kSize, kSize, QImage::Format_Mono);
        QImage mask(kSize, kSize, QImage::Format_Mono);
        // Index 1 is black: a set bit, as a bitmap reads it (Qt::color1).
        const QList<QRgb> colours{qRgb(255, 255, 255), qRgb(0, 0, 0)};
        picture.setColorTable(colours);
        mask.setColorTable(colours);
        picture.fill(0);
        mask.fill(0);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const QRgb p = m_image.pixel(x, y);
                // Both bits stay 0 here. A picture bit of 1 with a mask bit of 0 would not mean
                // transparent to QCursor but an inverted or undefined pixel.
                if (qAlpha(p) == 0)
                    continue;
                mask.setPixel(x, y, 1);
                // Gray runs from 0 to 255, so the black pen (0) gives 1 and the white brush (255)
                // gives 0.
                picture.setPixel(x, y, qGray(p) < 128 ? 1 : 0);
            }
        }
        return QCursor(QBitmap::fromImage(picture), QBitmap::fromImage(mask), hotX, hotY);
    }

private:
    // Declared before the painter and so destroyed after it; a painter must not outlive the image
    // it paints on.
    QImage m_image;
    QPainter m_painter;
};

// The pointer arrow with its tip at (x, y).
void DrawPointer(Canvas& c, int x, int y) {
    QPolygon arrow({{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}});
    arrow.translate(x, y);
    c.Shape(arrow);
}

// A small framed sign of the kind of item, with its top-left corner at (x, y).
void DrawBadge(Canvas& c, Badge badge, int x, int y) {
    if (badge == Badge::None)
        return;
    // With the one-pixel pen the frame covers 12 x 11 pixels, one more each way than the rectangle
    // says. At (20, 21), where PointerWith puts it, it ends exactly at the canvas corner (31, 31).
    c.Box(QRect(x, y, 11, 10));
    switch (badge) {
    case Badge::Picture: // a mountain under the sun
        c.Solid(QPolygon({{x + 2, y + 8}, {x + 5, y + 4}, {x + 8, y + 8}}));
        c.Line(x + 8, y + 2, x + 8, y + 2, 2);
        break;
    case Badge::Shape: // a small ellipse
        // Only the brush is changed: the thin black pen is still the one that Box set.
        c.Painter().setBrush(Qt::NoBrush);
        c.Painter().drawEllipse(QRect(x + 2, y + 2, 7, 6));
        break;
    case Badge::Text: // a letter T
        c.Line(x + 3, y + 2, x + 8, y + 2);
        // Two lines side by side make the stem two pixels thick and centre it under the bar, which
        // runs from x + 3 to x + 8.
        c.Line(x + 5, y + 2, x + 5, y + 8);
        c.Line(x + 6, y + 2, x + 6, y + 8);
        break;
    case Badge::Table: // a grid of four cells
        c.Line(x + 5, y, x + 5, y + 10);
        c.Line(x, y + 5, x + 11, y + 5);
        break;
    case Badge::None:
        break;
    }
}

// Four-way move arrows centred on (x, y).
void DrawMoveArrows(Canvas& c, int x, int y) {
    const int r = 8;
    // The shafts stop two pixels short of the tips but reach past the base of the heads, so shaft
    // and head join without a gap.
    c.Line(x - r + 2, y, x + r - 2, y);
    c.Line(x, y - r + 2, x, y + r - 2);
    c.Solid(QPolygon({{x - r, y}, {x - r + 3, y - 3}, {x - r + 3, y + 3}}));
    c.Solid(QPolygon({{x + r, y}, {x + r - 3, y - 3}, {x + r - 3, y + 3}}));
    c.Solid(QPolygon({{x, y - r}, {x - 3, y - r + 3}, {x + 3, y - r + 3}}));
    c.Solid(QPolygon({{x, y + r}, {x - 3, y + r - 3}, {x + 3, y + r - 3}}));
}

// A circular arrow around (x, y), open at the top right, its head pointing clockwise.
void DrawRotateArrow(Canvas& c, int x, int y) {
    const int r = 7;
    QPainter& p = c.Painter();
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
    // runs from 60 to 330 degrees, which leaves a quarter open on the right; the head sits at the
    // 60 degree end.
    p.drawArc(QRect(x - r, y - r, 2 * r, 2 * r), 60 * 16, 270 * 16);
    c.Solid(QPolygon({{x + 3, y - r - 4}, {x + 3, y - r + 4}, {x + 7, y - r}}));
}

enum class Direction { Up, Down, Left, Right };

// A solid arrow in a 15 x 15 square centred on (7, 7).
void DrawSolidArrow(Canvas& c, Direction d) {
    QPolygon up({{7, 0}, {14, 7}, {10, 7}, {10, 14}, {4, 14}, {4, 7}, {0, 7}});
    QTransform t;
    // Qt applies the last added step to a point first: the square's centre moves to the origin,
    // the arrow turns, and it moves back. For Right, the tip (7, 0) becomes (0, -7), then (7, 0),
    // then (14, 7).
    t.translate(7, 7);
    switch (d) {
    case Direction::Up:
        break;
    case Direction::Right:
        t.rotate(90);
        break;
    case Direction::Down:
        t.rotate(180);
        break;
    case Direction::Left:
        t.rotate(270);
        break;
    }
    t.translate(-7, -7);
    c.Solid(t.map(up));
}

// Two parallel lines through (x, y) with arrows leading away from them on both sides;
// horizontal lines get up and down arrows, vertical lines left and right ones.
void DrawSplitter(Canvas& c, int x, int y, bool horizontal) {
    // The figure is described once, with horizontal lines around the origin; each point is turned
    // if needed and then moved to (x, y). A quarter turn sends the upper tip (0, -8) to (8, 0), so
    // the up arrow becomes the right one.
    QTransform t;
    t.translate(x, y);
    if (!horizontal)
        t.rotate(90);
    auto solid = [&](const QPolygon& p) { c.Solid(t.map(p)); };
    auto line = [&](int x1, int y1, int x2, int y2) {
        const QPoint a = t.map(QPoint(x1, y1));
        const QPoint b = t.map(QPoint(x2, y2));
        c.Line(a.x(), a.y(), b.x(), b.y());
    };
    line(-8, -1, 8, -1);
    line(-8, 1, 8, 1);
    line(0, -3, 0, -5);
    line(0, 3, 0, 5);
    solid(QPolygon({{0, -8}, {-3, -5}, {3, -5}}));
    solid(QPolygon({{0, 8}, {-3, 5}, {3, 5}}));
}

// A pencil lying from the top right down to its tip at (2, 21).
void DrawPencil(Canvas& c) {
    c.Shape(QPolygon({{2, 21}, {4, 14}, {17, 1}, {22, 6}, {9, 19}}));
    // Separates the sharpened end from the shaft; the solid triangle drawn next is the lead.
    c.Line(4, 14, 9, 19);
    c.Solid(QPolygon({{2, 21}, {3, 18}, {5, 20}}));
}

void DrawCross(Canvas& c, int x, int y) {
    c.Line(x - 6, y - 6, x + 6, y + 6, 2);
    c.Line(x - 6, y + 6, x + 6, y - 6, 2);
}

// The hot spot has to equal the point given to DrawPointer, since that is the arrow's tip.
// Badge::None leaves the bare arrow.
QCursor PointerWith(Badge badge) {
    Canvas c;
    DrawPointer(c, 10, 3);
    DrawBadge(c, badge, 20, 21);
    return c.Finish(10, 3);
}

QCursor MoveWith(Badge badge) {
    Canvas c;
    DrawMoveArrows(c, 10, 9);
    DrawBadge(c, badge, 19, 19);
    return c.Finish(10, 9);
}

QCursor RotateWith(Badge badge) {
    Canvas c;
    // With the centre in row 11 the upper corner of the arrow head lands in row 0 (11 - 7 - 4), so
    // the figure cannot move further up without being cut.
    DrawRotateArrow(c, 10, 11);
    DrawBadge(c, badge, 19, 20);
    return c.Finish(10, 11);
}

QCursor SolidArrow(Direction d) {
    Canvas c;
    DrawSolidArrow(c, d);
    return c.Finish(7, 7);
}

QCursor Splitter(bool horizontal) {
    Canvas c;
    if (horizontal)
        DrawSplitter(c, 8, 7, true);
    else
        DrawSplitter(c, 7, 8, false);
    return horizontal ? c.Finish(8, 7) : c.Finish(7, 8);
}

QCursor SelectBox() {
    Canvas c;
    c.Box(QRect(12, 16, 16, 12), Qt::DotLine);
    // Drawn after the box, because the arrow's tail crosses the box's left edge and has to stay on
    // top.
    DrawPointer(c, 4, 1);
    return c.Finish(4, 1);
}

QCursor Pencil() {
    Canvas c;
    DrawPencil(c);
    return c.Finish(2, 21);
}

QCursor EraserRect() {
    Canvas c;
    c.Box(QRect(8, 12, 15, 13));
    // The box covers 8 to 23 across and 12 to 25 down, so the hot spot is its middle, rounded
    // down.
    return c.Finish(15, 18);
}

QCursor Circle(int x, int y, int radius) {
    Canvas c;
    c.Ring(QPoint(x, y), radius);
    return c.Finish(x, y);
}

QCursor Cross() {
    Canvas c;
    DrawCross(c, 8, 14);
    return c.Finish(8, 14);
}

} // namespace

QCursor LoadCursorPicture(UINT id) {
    switch (id) {
    // Shapes get the pointer without a badge; their badge appears only on the move and rotate
    // cursors.
    case IDC_SHAPE_POINT:
        return PointerWith(Badge::None);
    case IDC_PICTURE_POINT:
        return PointerWith(Badge::Picture);
    case IDC_TEXT_POINT:
        return PointerWith(Badge::Text);
    case IDC_SHAPE_MOVE:
        return MoveWith(Badge::Shape);
    case IDC_PICTURE_MOVE:
        return MoveWith(Badge::Picture);
    case IDC_TEXT_MOVE:
        return MoveWith(Badge::Text);
    case IDC_TABLE_MOVE:
        return MoveWith(Badge::Table);
    case IDC_SHAPE_ROTATE:
        return RotateWith(Badge::Shape);
    case IDC_PICTURE_ROTATE:
        return RotateWith(Badge::Picture);
    case IDC_TEXT_ROTATE:
        return RotateWith(Badge::Text);
    case IDC_TABLE_SELECT_UP:
        return SolidArrow(Direction::Up);
    case IDC_TABLE_SELECT_DOWN:
        return SolidArrow(Direction::Down);
    case IDC_TABLE_SELECT_LEFT:
        return SolidArrow(Direction::Left);
    case IDC_TABLE_SELECT_RIGHT:
        return SolidArrow(Direction::Right);
    // Rows are divided by horizontal lines, so sizing one takes the splitter with up and down
    // arrows.
    case IDC_TABLE_SIZE_ROW:
        return Splitter(true);
    case IDC_TABLE_SIZE_COLUMN:
        return Splitter(false);
    case IDC_ERASER_RECT:
        return EraserRect();
    case IDC_ERASER_SMALL:
        return Circle(12, 20, 4);
    case IDC_ERASER_LARGE:
        return Circle(16, 16, 10);
    case IDC_ERASER_CROSS:
        return Cross();
    case IDC_PEN:
        return Pencil();
    case IDC_SELECT_BOX:
        return SelectBox();
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
