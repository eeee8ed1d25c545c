// CCreateTracker: a new page item while the user places it with the mouse. An insert command
// builds the empty item and hands it to a tracker, which the page attributes keep as the
// pending creation. The page window feeds it: the first press begins it, moves update the
// rubber band, releases and further clicks add points, and once the item has the points it
// needs, Finish turns the collected points (document pixels) into the item's geometry. Some
// kinds are replaced on the way by a curve built from the clicks (an S-curve, a star, a burst,
// a smooth polyline or polygon). The tracker owns the item until DetachItem.
#pragma once

#include "objects/items/PointList.h"
#include "platform/Point.h"
#include "platform/Types.h"

#include <memory>
#include <optional>

class CBoardItem;
class CDC;
class CIkoDoc;
class CShapeItem;

class CCreateTracker {
public:
    // Takes ownership of the item.
    CCreateTracker(CIkoDoc* document, std::unique_ptr<CBoardItem> item);
    CCreateTracker(const CCreateTracker&) = delete;
    CCreateTracker& operator=(const CCreateTracker&) = delete;
    ~CCreateTracker();

    // The first point: collected, start and current; the tracker is active, and a text box or
    // a shape (other than the glyph kinds, which keep their colours) takes the frame's
    // current line and fill attributes.
    void Begin(int x, int y);
    // While active: the current end becomes the (constrained) point; TRUE. Inactive: FALSE.
    // With shift held, lines snap to 15-degree steps, shapes that keep their aspect keep it
    // and text boxes become squares.
    BOOL OnMouseMove(int x, int y, BOOL shift = FALSE);
    // A release or click point; TRUE when the item has all its points. A point within 2
    // pixels of the start is not collected (except for a select box); an open-ended item with
    // three points or more is finished by a click less than 4 pixels from its last point.
    BOOL AddPoint(int x, int y, BOOL shift = FALSE);
    // Builds the item's geometry from the points; the tracker is inactive afterwards. Nothing
    // happens while inactive.
    void Finish();
    // The rubber band of the collected points and the current end, shifted by (dx, dy).
    void DrawFeedback(CDC* dc, int dx, int dy);

    BOOL IsActive() const { return m_bActive; }
    // The points the item needs: 1 placed by a click, 2 a drag or two clicks, 0 open-ended.
    int GetRequiredPoints() const;
    int GetPointCount() const { return m_points.GetCount(); }
    CPoint GetStart() const { return m_ptStart; }
    CPoint GetCurrent() const { return m_ptCurrent; }
    CBoardItem* GetItem() const { return m_pItem.get(); }
    // Gives up the item; the caller owns it.
    std::unique_ptr<CBoardItem> DetachItem();
    // Deletes the item if still owned; inactive.
    void Reset();

    // An end point at least 10 pixels from the start on each axis, toward where it lies.
    static CPoint MinimumDrag(const CPoint& start, const CPoint& end);

private:
    CPoint Constrain(int x, int y, BOOL shift) const;
    void TakeDrawingAttributes();
    void FinishPicture();
    void FinishTextBox();
    void FinishTable();
    void FinishSelectBox();
    void FinishShape(CShapeItem* shape);
    // The shape that takes the points and, for curves, the smooth flag of every point.
    struct Built {
        CShapeItem* shape;
        std::optional<BYTE> smooth;
    };
    // Lines become S-curves, star outlines and bursts closed curves (work gets their points);
    // open polylines and polygons become smooth curves.
    Built ReplaceTwoPointShape(CShapeItem* shape, CPointList* work);
    Built ReplaceOpenShape(CShapeItem* shape);
    // The item becomes a new shape of the same document and parent with the old one's line
    // and fill; the old one is deleted.
    CShapeItem* Replace(std::unique_ptr<CShapeItem> shape);

    BOOL m_bActive = FALSE;
    CPointList m_points;
    CPoint m_ptStart;
    CPoint m_ptCurrent;
    std::unique_ptr<CBoardItem> m_pItem;
    CIkoDoc* m_pDocument;
};
