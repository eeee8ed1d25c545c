// Freehand ink: a polyline in page twips with a stroke type (pen or transparent highlighter),
// a width in 1/96 inch and a colour. CreateInkStroke makes a stroke from its type code.
#pragma once

#include "objects/items/PointList.h"
#include "platform/Pen.h"
#include "platform/Rect.h"
#include "platform/Types.h"

#include <memory>
#include <optional>

class CArchive;
class CDC;
class CInkStrokeList;

// Stroke type codes, as stored before each stroke.
enum : int {
    INK_STROKE_PEN = 1,
    INK_STROKE_HIGHLIGHTER = 4,
};

// The widest stroke a loaded stroke may have, in 1/96 inch (the pen panel offers 1 to 20).
constexpr int kMaxInkWidth = 1440;

// Ink coordinates (twips) lie within +-kMaxInkCoordinate: the largest board page, every one of
// its pages, fits with room to spare, and sums of two coordinates cannot overflow.
constexpr int kMaxInkCoordinate = 1 << 28;
inline bool IsInkPointInBounds(long long x, long long y) {
    return x >= -kMaxInkCoordinate && x <= kMaxInkCoordinate && y >= -kMaxInkCoordinate &&
           y <= kMaxInkCoordinate;
}
// The point brought within the ink bounds (a mouse far outside a page at a small zoom).
CPoint ClampToInkBounds(const CPoint& point);

// The eraser's rectangle around (x, y): left = x - width / 2, top = y - height / 2, right and
// bottom exclusive (width / 2 truncates toward zero).
CRect EraserRectangle(int x, int y, int width, int height);

// The positions of the LineDDA walk from a up to but not including b that lie inside r: how
// many there are and the first and last in walking order. They are one stretch of the walk,
// found by solving for its steps, so a segment and a rectangle of any size cost the same.
struct LineRun {
    long long count = 0;
    CPoint first;
    CPoint last;
};
LineRun LineDDARunInRect(const CPoint& a, const CPoint& b, const CRect& r);

// The positions of the segment from a to b under the eraser rectangle (of the given width and
// height), when the segment's box widened by half the eraser meets the rectangle; nothing
// otherwise. The eraser cuts the segment when there is more than one.
std::optional<LineRun> SegmentUnderEraser(const CPoint& a, const CPoint& b, const CRect& eraser,
                                          int width, int height);

// What cutting segment i (from point i - 1 to point i) of a stroke of n points at its run
// leaves: a first piece (points 0 to i - 1, then the run's first position) when firstPiece,
// and a second (the run's last position, then points rest to n - 1) when rest < n.
struct SegmentCut {
    bool firstPiece;
    int rest;
};
SegmentCut CutOfSegment(const CPoint& start, const CPoint& end, const LineRun& run, int i);

class CInkStroke {
public:
    virtual ~CInkStroke();

    virtual void Load(CArchive& ar);
    virtual void Store(CArchive& ar) const;
    virtual BOOL IsNewPoint(const CPoint& a, const CPoint& b) const;
    virtual void AddPoint(const CPointEntry& point);
    // Live drawing in device units, between BeginDraw and EndDraw.
    virtual void DrawTo(CDC* dc, int x, int y);
    // The whole stroke, or its last segment, at the zoom, offset by the page origin in device
    // units. Strokes with fewer than 2 points draw nothing.
    virtual void Draw(CDC* dc, double zoom, int originX, int originY);
    virtual void DrawLastSegment(CDC* dc, double zoom, int originX, int originY);
    virtual void BeginDraw(CDC* dc, double zoom, int x, int y);
    virtual void EndDraw(CDC* dc);
    // What the stroke does to the pixels under it, drawn as Draw draws it onto a picture of
    // masks: a pen replaces them (black: nothing of them is kept), a highlighter ANDs its
    // colour into them (drawn as it is). See CInkLayer.
    virtual void DrawMask(CDC* dc, double zoom, int originX, int originY) = 0;

    int GetType() const { return m_type; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }
    const CPointList& GetPoints() const { return m_points; }
    // The points for editing; the bounds are worked out again after this.
    CPointList& GetPoints() {
        m_boundsKnown = false;
        return m_points;
    }

    // Smallest and largest x and y of the points; an empty rectangle for a stroke without
    // points (which only damaged data can give). Kept from one call to the next while the
    // points stay the same.
    CRect GetBoundingRect() const;
    // The bounds widened on every side by the pen's width (twips): all that drawing the stroke
    // may cover, at any zoom.
    CRect GetReachRect() const;
    // Whether the stroke drawn at the zoom and origin may touch the logical rectangle r.
    bool MayTouch(CDC* dc, double zoom, int originX, int originY, const CRect& r) const;
    // Cuts the part of one segment under the eraser out of this stroke, which sits at index in
    // list: the pieces replace it there and this stroke is deleted. FALSE (and no change) when
    // no segment meets the eraser in more than one position.
    BOOL SplitAtEraser(int x, int y, int eraserWidth, int eraserHeight, CInkStrokeList* list,
                       int index);

protected:
    CInkStroke(int type, int width, COLORREF color);

    // The stroke width in device pixels at the zoom (may be 0).
    int DeviceWidth(CDC* dc, double zoom) const;
    // With at least 2 points: the points from index first on (negative: the last -first
    // points) as one polyline in device units, with a solid pen of penWidth in the colour,
    // selected for the drawing and deselected after it.
    void DrawFrom(CDC* dc, double zoom, int originX, int originY, int first, int penWidth,
                  COLORREF color) const;

private:
    // The first segment whose walk meets the eraser in more than one position (those
    // positions are left in the eraser run), or 0 when there is none.
    int FindCutSegment();
    void CutSegment(int segment, CInkStrokeList* list, int index) const;

    int m_type;
    int m_width;
    COLORREF m_color;
    CPointList m_points;
    mutable CRect m_bounds;
    mutable bool m_boundsKnown = false;
    // Scratch of SplitAtEraser: the positions of the walked segment under the eraser, and the
    // eraser it was given.
    LineRun m_eraserRun;
    int m_eraserX = 0;
    int m_eraserY = 0;
    int m_eraserWidth = 0;
    int m_eraserHeight = 0;
};

// The pen of a stroke being drawn, selected between Begin and End.
class CLiveInkPen {
public:
    // Makes a solid pen, selects it and moves to (x, y).
    void Begin(CDC* dc, int width, COLORREF color, int x, int y);
    // Selects the previous pen back (when there is a context) and deletes the pen.
    void End(CDC* dc);

private:
    std::unique_ptr<CPen> m_pen;
    CGdiObject* m_previous = nullptr; // not owned
};

class CPenStroke : public CInkStroke {
public:
    CPenStroke(int width, COLORREF color) : CInkStroke(INK_STROKE_PEN, width, color) {}

    void DrawTo(CDC* dc, int x, int y) override;
    void Draw(CDC* dc, double zoom, int originX, int originY) override;
    void DrawLastSegment(CDC* dc, double zoom, int originX, int originY) override;
    void BeginDraw(CDC* dc, double zoom, int x, int y) override;
    void EndDraw(CDC* dc) override;
    void DrawMask(CDC* dc, double zoom, int originX, int originY) override;

private:
    CLiveInkPen m_live;
};

// A transparent marker: the pen colour ANDed with what lies under it (R2_MASKPEN), so that
// overlapping highlighter keeps the colour of one layer.
class CHighlighterStroke : public CInkStroke {
public:
    CHighlighterStroke(int width, COLORREF color)
        : CInkStroke(INK_STROKE_HIGHLIGHTER, width, color) {}

    void DrawTo(CDC* dc, int x, int y) override;
    void Draw(CDC* dc, double zoom, int originX, int originY) override;
    void DrawLastSegment(CDC* dc, double zoom, int originX, int originY) override;
    void BeginDraw(CDC* dc, double zoom, int x, int y) override;
    void EndDraw(CDC* dc) override;
    void DrawMask(CDC* dc, double zoom, int originX, int originY) override;

private:
    CLiveInkPen m_live;
    int m_previousRop = 0;
};

// A new stroke without points: a pen for type 1, a highlighter for type 4, null otherwise.
std::unique_ptr<CInkStroke> CreateInkStroke(int type, int width, COLORREF color);
