/*
 * Puts a nested item list behind one page item: the base class handles the group's own part, the
 * list the members. Input from an archive is collected first and put into the live group in a
 * second step, for full loads and geometry records alike. Drawing adds the group's origin to the
 * members' offset.
 */
#include "objects/items/GroupItem.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/Units.h"
#include "objects/items/HitCodes.h"
#include "platform/Archive.h"

CGroupItem::CGroupItem(CIkoDoc* document, CBoardObject* parent)
    : CBoardItem(document, parent), m_members(document, nullptr) {
    m_nType = CBoardItem::typeGroup;
}

// Members are not tested, so a point on one hits the whole group. The code is written only on a
// hit; CItemList::HitTest reads it after a miss too, so it must start at zero.
CBoardObject* CGroupItem::HitTest(int x, int y, int* hitCode) {
    const CRect rect = GetRect();
    if (rect.PtInRect(CPoint(x, y)) || IsPointNear(x, y, rect.left, rect.top)) {
        *hitCode = HitCode::groupMove;
        return this;
    }
    return nullptr;
}

void CGroupItem::Load(CArchive& ar, int schema) {
    const ItemRecord item = ReadItem(ar, schema);
    CItemList members(GetDocument(), nullptr);
    members.Load(ar, schema);
    // A throw from either read leaves the group as it was. TakeAllFrom also reparents the items,
    // which were created with the local list as parent.
    CommitItem(item, schema);
    m_members.TakeAllFrom(members);
}

void CGroupItem::Store(CArchive& ar, int schema) {
    CBoardItem::Store(ar, schema);
    m_members.Store(ar, schema);
}

CBoardItem::GeometryRecord CGroupItem::ReadGeometryRecord(CArchive& ar) {
    GeometryRecord record = CBoardItem::ReadGeometryRecord(ar);
    int count = 0;
    ar >> count;
    // The sender writes the same group, so the count is the member count; a record for a
    // member the group does not have cannot be applied, nor skipped.
    if (count < 0 || count > m_members.GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    record.members.reserve(static_cast<size_t>(count));
    // With five members and a count of 3, members 0 to 2 get records and the last two keep their
    // geometry.
    for (int i = 0; i < count; ++i)
        record.members.push_back(m_members.GetAt(i)->ReadGeometryRecord(ar));
    return record;
}

// Records match members by index, so the list must not shrink or change order between reading and
// applying.
void CGroupItem::ApplyGeometry(const GeometryRecord& record) {
    CBoardItem::ApplyGeometry(record);
    for (size_t i = 0; i < record.members.size(); ++i)
        m_members.GetAt(static_cast<int>(i))->ApplyGeometry(record.members[i]);
}

void CGroupItem::StoreGeometry(CArchive& ar) {
    CBoardItem::StoreGeometry(ar);
    ar << m_members.GetCount();
    for (int i = 0; i < m_members.GetCount(); ++i)
        m_members.GetAt(i)->StoreGeometry(ar);
}

void CGroupItem::RegisterFormats(int mode) {
    CBoardItem::RegisterFormats(mode);
    m_members.RegisterFormats(mode);
}

void CGroupItem::MarkImagesUsed(int mode) {
    m_members.MarkImagesUsed(mode);
}

void CGroupItem::Draw(CDC* dc, double scale, int dx, int dy, int flags, CTextMeasure* measure) {
    const CPoint offset = TwipsToPixelsPt(dc, scale, GetOrigin().x, GetOrigin().y);
    // Members go first; what the base draws lies over them.
    m_members.DrawAll(dc, scale, dx + offset.x, dy + offset.y, flags, measure, 0);
    CBoardItem::Draw(dc, scale, dx, dy, flags, measure);
}

void CGroupItem::DrawHandles(CDC* dc, double scale, int dx, int dy) {
    DrawMoveFrame(dc, scale, dx, dy, GetOrigin().x, GetOrigin().y);
}

void CGroupItem::SetWrapAndCaption(BYTE wrap, CString caption) {
    SetWrap(wrap);
    SetCaption(caption, FALSE);
}

BOOL CGroupItem::EditProperties() {
    CIkoDoc* document = GetDocument();
    if (!document)
        return FALSE;
    CString caption = GetCaption();
    BYTE wrap = GetWrap();
    const BOOL result = document->EditTableProperties(u"组合对象属性", &wrap, &caption);
    SetWrap(wrap);
    if (result)
        SetCaption(caption, FALSE);
    // Runs whether or not the dialog was accepted.
    document->ReactivateControl();
    return result;
}
