// CImageItem: the page item (type 18) that shows a picture of the document's image store. It
// adds a rotation angle about its origin, two corner points whose order mirrors the picture,
// an optional bevelled border and a transparent-white flag to the page item base. The item
// holds only the picture's id; the store keeps the picture's file.
#pragma once

#include "objects/items/BoardItem.h"
#include "objects/items/ItemRotation.h"
#include "objects/items/PointList.h"
#include "platform/GdiDefs.h"

class CImageStoreEntry;

class CImageItem : public CBoardItem {
public:
    // path: a picture file to add to the document's store under id (a fresh id when empty);
    // an empty path builds an item that loading fills.
    CImageItem(CIkoDoc* document, CBoardObject* parent, const CString& path, const CString& id);
    ~CImageItem() override;

    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    int OnMouseMove(int x, int y, int hitCode) override;
    // The pixel size of the stored picture; 1 x 1 without one.
    CSize GetNaturalSize() override;
    // Stored layout after the item base: corner points, angle, border, border colour,
    // transparent white; schema 1 adds four zero words, schema 3 the path of the picture's
    // private copy (accepted on loading only when it lies in our private folder).
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // Geometry record: id, origin, size and the picture's store entry with its bytes.
    GeometryRecord ReadGeometryRecord(CArchive& ar) override;
    void ApplyGeometry(const GeometryRecord& record) override;
    void StoreGeometry(CArchive& ar) override;
    void MarkImagesUsed(int mode) override;
    BOOL IsImage() override { return TRUE; }
    // Dragged out by its two corners.
    int GetPointCount() override { return 2; }
    void Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) override;
    BOOL IsUpright() override { return m_dAngle == 0.0; }
    void DrawRubberBand(CDC* pDC, double scale, CPointList* points) override;
    void DrawHandles(CDC* pDC, double scale, int dx, int dy) override;
    CPoint* RotatePoint(CPoint* out, int x, int y) override;
    bool IsTurned() const override { return m_dAngle != 0.0; }
    // Schema 3 also stores the path of the picture's private copy, which the store decides.
    bool CountsEveryChange(int schema) const override { return schema != 3; }
    bool BoundFollowsRevision() const override { return true; }
    void OnCreated() override;
    void SetWrapAndCaption(BYTE wrap, CString caption) override;
    BOOL EditProperties() override;
    // The picture alone at its pixel size, opaque over 0xFEFEFE; FALSE when it cannot be
    // written.
    BOOL SaveAsPicture(const CString& path) override;

    void BeginTransform(CDC* pDC, int x, int y);
    void EndTransform(CDC* pDC);
    CPoint PageToLocal(int x, int y) const;
    // After a corner point moved: corner points back to non-negative local coordinates, the
    // origin moved to match, the size at least 4 x 4.
    void Normalize();

    // The stored fields: read through these and changed through the setters, which count the
    // item's revision.
    const CPointList& GetPoints() const { return m_points; }
    // The corner points to change: counts the revision, so the change must be made before the
    // item is stored again (the reference is not kept).
    CPointList& ChangePoints();
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double angle) { SetStored(m_dAngle, angle); }
    int GetBorder() const { return m_bBorder; }
    void SetBorder(int border) { SetStored(m_bBorder, border); }
    COLORREF GetBorderColor() const { return m_crBorder; }
    void SetBorderColor(COLORREF color) { SetStored(m_crBorder, color); }
    int GetTransparentWhite() const { return m_bTransparentWhite; }
    void SetTransparentWhite(int transparent) { SetStored(m_bTransparentWhite, transparent); }

    CPoint m_ptRotateHandle{300, 0};

private:
    CImageStoreEntry* FindEntry() const;

    double m_dAngle = 0.0;
    CPointList m_points;
    int m_bBorder = 0;
    COLORREF m_crBorder = 0xFFFF00;
    int m_bTransparentWhite = 0;

    CItemRotation m_rotation;
};
