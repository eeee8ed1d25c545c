// CShapeItem: the page item of type 22 and the base of every shape kind. It keeps the shape's
// points in item-local twips, its pen, fill, arrowheads and rotation; it draws the kind's
// geometry under a rotating world transform, hit-tests by painted pixels, offers rotation,
// point and size handles, and after every edit recomputes its box from what the kind paints.
#pragma once

#include "objects/items/BoardItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/LineAndFill.h"
#include "objects/items/PointList.h"
#include "platform/GdiDefs.h"

class CShapeItem : public CBoardItem, public CLineAndFill<CShapeItem> {
public:
    CShapeItem(CIkoDoc* document, CBoardObject* parent, WORD kind);

    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    int OnMouseMove(int x, int y, int hitCode) override;
    int OnLButtonUp(int x, int y, int hitCode) override;
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    BOOL IsShape() override { return TRUE; }
    int GetPointCount() override { return 2; }
    void Draw(CDC* dc, double scale, int dx, int dy, int flags, CTextMeasure* measure) override;
    void DrawRubberBand(CDC* dc, double scale, CPointList* points) override;
    void DrawHandles(CDC* dc, double scale, int dx, int dy) override;
    CPoint* RotatePoint(CPoint* out, int x, int y) override;
    bool IsTurned() const override { return m_dAngle != 0.0; }
    bool CountsEveryChange(int) const override { return true; }
    bool BoundFollowsRevision() const override { return true; }
    void SetWrapAndCaption(BYTE wrap, CString caption) override;
    BOOL EditProperties() override;
    // Shapes are not saved as picture files: nothing is written (FALSE).
    BOOL SaveAsPicture(const CString&) override { return FALSE; }

    // Capabilities of the kind.
    virtual BOOL HasLineColor() const { return TRUE; }
    virtual BOOL CanFill() const { return FALSE; }
    virtual BOOL HasLineWidth() const { return FALSE; }
    virtual BOOL CanRotate() const { return FALSE; }
    virtual BOOL HasSizeHandle() const { return FALSE; }
    virtual BOOL IsTwoPointLine() const { return FALSE; }
    virtual BOOL KeepsAspect() const { return FALSE; }
    virtual CSize GetAspectSize() const { return {1, 1}; }
    // Paints the kind's geometry from points in device units relative to the item origin.
    virtual void DrawShape(CDC* dc, double scale, CPointList* points, WORD lineStyle,
                           COLORREF lineColor, WORD fillStyle, COLORREF fillColor);
    // Turns the pixel points a creation tracker collected into the shape's points and box.
    virtual int SetPointsFromInput(CPointList* points);
    // Moves the points to start at (0, 0), keeping the shape's place, then RecalcBounds.
    virtual int Normalize();

    void BeginTransform(CDC* dc, int dx, int dy);
    void EndTransform(CDC* dc);
    CPoint* PageToLocal(CPoint* out, int x, int y) const;
    // Item-local twips; TRUE when the shape paints near the point (filled as solid).
    BOOL HitTestPixels(int x, int y);
    // Recomputes the box from the painted pixels plus 105 twips each way.
    void RecalcBounds(int margin);

    // The resize preview factors while this very shape's size handle is dragged.
    bool GetPreviewScale(double* fx, double* fy);
    // Whether this very shape's size handle is being dragged right now.
    bool IsBeingResized();

    // The stored fields (the line and the fill in CLineAndFill): read through these and changed
    // through the setters, which count the item's revision.
    const CPointList& GetPoints() const { return m_points; }
    // The points to change: counts the revision, so the change must be made before the item
    // is stored again (the reference is not kept).
    CPointList& ChangePoints();
    BYTE GetStartArrow() const { return m_nStartArrow; }
    BYTE GetEndArrow() const { return m_nEndArrow; }
    void SetArrows(BYTE start, BYTE end) {
        SetStored(m_nStartArrow, start);
        SetStored(m_nEndArrow, end);
    }
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double angle) { SetStored(m_dAngle, angle); }

    const WORD m_nKind;
    int m_nSavedGraphicsMode = 0;
    XFORM m_xformSaved{};
    CPoint m_ptRotateHandle{300, 0};

protected:
    // The shape's stored layout, read and checked but not yet applied (see ItemRecord).
    struct ShapeRecord {
        ItemRecord item;
        CPointList points;
        BYTE startArrow = 0;
        BYTE endArrow = 0;
        WORD lineStyle = 0;
        COLORREF lineColor = 0;
        WORD fillStyle = 0;
        COLORREF fillColor = 0;
        double angle = 0.0;
    };
    ShapeRecord ReadShape(CArchive& ar, int schema);
    void CommitShape(const ShapeRecord& record, int schema);

    // The box of the points plus the rules of the base: move to (0, 0), keep the place, set
    // the size; kinds with derived corners pass them in `extra`.
    void NormalizeToBox(const CRect& box);
    CRect PointsBox() const;

private:
    void ResizeFromHandle();
    void ApplyBox(const CRect& box);

    CPointList m_points;
    BYTE m_nStartArrow = 0;
    BYTE m_nEndArrow = 0;
    double m_dAngle = 0.0;
};

// Item-local geometry of rotation: c rounded to single precision as the transform holds it.
CPoint RotateByAngle(double angle, int x, int y);
