// The polygon page of the gallery: regular polygons and stars, defined by their centre and one
// corner and keeping their number of corners, and two kinds that exist only while they are
// dragged (the star outline and the jagged burst), which creation turns into closed curves.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <memory>

enum PolygonShapeKind : WORD {
    SHAPE_REGULAR_POLYGON = 0x3010,
    SHAPE_STAR = 0x3011,
    SHAPE_STAR_POLYGON = 0x3012,
    SHAPE_BURST = 0x3013,
};

// The stored polygon kinds, with no corners until they are loaded; null for other codes (the
// creation-only kinds are never stored).
std::unique_ptr<CShapeItem> CreatePolygonShape(WORD kind, CIkoDoc* document, CBoardObject* parent);

// The n corners of the regular polygon with centre c and first corner v0, in counter-clockwise
// order on screen; none for n below 1.
CPointVec RegularPolygonCorners(const CPoint& c, const CPoint& v0, int n);
// The star through the corners: each corner, then the crossing of the two chords that meet
// below it (2n points).
CPointVec StarOutline(const CPointVec& corners);

// Point 0 is the centre, point 1 the first corner. Regular polygons have at least 3 corners.
class CShapeRegularPolygon : public CAutoShape {
public:
    // Loaded corner counts above this are refused; adding a corner stops here as well, so
    // every shape one side makes the other side can load.
    static constexpr int kMaxCorners = 1000;

    CShapeRegularPolygon(CIkoDoc* document, CBoardObject* parent, int corners)
        : CShapeRegularPolygon(document, parent, SHAPE_REGULAR_POLYGON, corners) {}

    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    // The shape's record, then the corner count (32-bit); a count outside the kind's range
    // raises badClass.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    // Points in twips as they were clicked; the item's rectangle is the box of the corners.
    int SetPointsFromInput(CPointList* points) override;
    // Moves the points so that the box of the corners starts at 0, then recomputes the bounds.
    int Normalize() override;

    // The node commands: one corner more or less, then Normalize. They refuse (FALSE) to
    // leave the kind's range; the peer can ask for either.
    BOOL AddVertex();
    BOOL RemoveVertex();
    BOOL CanAddVertex() const { return m_nCorners < kMaxCorners; }
    BOOL CanRemoveVertex() const { return m_nCorners > MinCorners(); }
    int GetCorners() const { return m_nCorners; }

protected:
    CShapeRegularPolygon(CIkoDoc* document, CBoardObject* parent, WORD kind, int corners);
    virtual int MinCorners() const { return 3; }
    // The corners of points 0 and 1 (empty with fewer points).
    CPointVec Corners(const CPointVec& pts) const;

private:
    // Stored: changed only through SetStored, which counts the revision.
    int m_nCorners;
};

// Stars have at least 5 points; one whose corner lies within 10 pixels of its centre draws
// nothing.
class CShapeStar : public CShapeRegularPolygon {
public:
    CShapeStar(CIkoDoc* document, CBoardObject* parent, int corners)
        : CShapeRegularPolygon(document, parent, SHAPE_STAR, corners) {}
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

protected:
    CShapeStar(CIkoDoc* document, CBoardObject* parent, WORD kind, int corners)
        : CShapeRegularPolygon(document, parent, kind, corners) {}
    int MinCorners() const override { return 5; }
};

// The star outline of the gallery while it is dragged; creation makes a closed curve of it.
class CShapeStarPolygon : public CShapeStar {
public:
    CShapeStarPolygon(CIkoDoc* document, CBoardObject* parent, int corners)
        : CShapeStar(document, parent, SHAPE_STAR_POLYGON, corners) {}
};

// A jagged burst (variants 1 to 3) fitted to the box of its two drag points; a drag to the
// left or upward mirrors it. Creation makes a closed curve of it.
class CShapeBurst : public CAutoShape {
public:
    CShapeBurst(CIkoDoc* document, CBoardObject* parent, int variant)
        : CAutoShape(document, parent, SHAPE_BURST), m_nVariant(variant) {}
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

    // Empties out and fills it with the variant's outline mapped into the box of (x1, y1) and
    // (x2, y2); FALSE (and an empty list) for an unknown variant.
    BOOL BuildOutline(CPointList* out, int x1, int y1, int x2, int y2) const;
    // Maps every point from the design box (minX..maxX, minY..maxY) into the box of the two
    // points, mirrored where the second point lies left of or above the first.
    static void MapToBox(int minX, int maxX, int minY, int maxY, CPointList* points, int x1, int y1,
                         int x2, int y2);

    int m_nVariant;
};
