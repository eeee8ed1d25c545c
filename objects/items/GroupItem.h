// CGroupItem: a page item holding other items, whose coordinates are relative to the group's
// origin; it moves, draws and stores them as one.
#pragma once

#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"

class CGroupItem : public CBoardItem {
public:
    CGroupItem(CIkoDoc* document, CBoardObject* parent);

    CItemList& GetMembers() { return m_members; }
    const CItemList& GetMembers() const { return m_members; }

    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // The group's record, then the member count and one record per member.
    void StoreGeometry(CArchive& ar) override;
    GeometryRecord ReadGeometryRecord(CArchive& ar) override;
    void ApplyGeometry(const GeometryRecord& record) override;
    void RegisterFormats(int mode) override;
    void MarkImagesUsed(int mode) override;
    BOOL IsGroup() override { return TRUE; }
    bool BoundFollowsRevision() const override { return true; }
    void Draw(CDC* dc, double scale, int dx, int dy, int flags, CTextMeasure* measure) override;
    BOOL IsUpright() override { return m_members.AllUpright(); }
    void DrawHandles(CDC* dc, double scale, int dx, int dy) override;
    void SetWrapAndCaption(BYTE wrap, CString caption) override;
    BOOL EditProperties() override;

private:
    CItemList m_members;
};
