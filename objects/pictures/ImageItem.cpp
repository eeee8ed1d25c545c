/*
 * A picture on the page: the item holds an id, a frame and two corner points, while the picture
 * itself lives in the document's image store and is looked up by that id at each use. The corners
 * are in the item's own unturned coordinates, and their order tells DrawMirrored which way round
 * the picture lies. Mouse points are therefore turned back by PageToLocal before they are compared
 * or stored, and drawing runs between BeginTransform and EndTransform, which share one saved state
 * and must pair up. Reading takes a whole record before the item is altered.
 */
#include "objects/pictures/ImageItem.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/StyledFrame.h"
#include "objects/gdi/Units.h"
#include "objects/items/HitCodes.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/ImageStore.h"
#include "objects/pictures/PictureObject.h"

#include <cmath>

namespace {

constexpr int kReservedWords = 4;
constexpr int kBevelTwips = 105;
// The least width and height that Normalize gives the item, in twips.
constexpr int kMinSide = 4;

} // namespace

// Without a path or a store the item gets no id here; Load sets one later for an item read from an
// archive.
CImageItem::CImageItem(CIkoDoc* document, CBoardObject* parent, const CString& path,
                       const CString& id)
    : CBoardItem(document, parent) {
    m_nType = typePicture;
    CImageStore* store = GetImageStore();
    if (!path.IsEmpty() && store)
        SetId(store->AddImage(path, id));
}

CImageItem::~CImageItem() = default;

// Null when there is no document, no store or no entry for the id, so each caller needs a path for
// a missing picture.
CImageStoreEntry* CImageItem::FindEntry() const {
    CImageStore* store = m_pDocument ? m_pDocument->GetImageStore() : nullptr;
    return store ? store->FindEntry(GetId()) : nullptr;
}

CPoint* CImageItem::RotatePoint(CPoint* out, int x, int y) {
    *out = CItemRotation::Rotate(GetAngle(), x, y);
    return out;
}

CPoint CImageItem::PageToLocal(int x, int y) const {
    return CItemRotation::ToLocal(GetAngle(), GetOrigin(), x, y);
}

void CImageItem::BeginTransform(CDC* pDC, int x, int y) {
    m_rotation.Begin(pDC, GetAngle(), x, y);
}

void CImageItem::EndTransform(CDC* pDC) {
    m_rotation.End(pDC);
}

// ---- Mouse ---------------------------------------------------------------------------------

CBoardObject* CImageItem::HitTest(int x, int y, int* hitCode) {
    // The order decides where areas overlap: the rotate handle wins over the corners, and a corner
    // over the body, so a press near a corner inside the picture resizes it instead of moving it.
    const CPoint p = PageToLocal(x, y);
    if (IsPointNear(p.x, p.y, m_ptRotateHandle.x, m_ptRotateHandle.y)) {
        *hitCode = HitCode::pictureRotate;
        return this;
    }
    for (int i = 0; i < GetPoints().GetCount(); ++i) {
        const CPointEntry corner = GetPoints().GetEntry(i);
        if (IsPointNear(p.x, p.y, corner.x, corner.y)) {
            *hitCode = HitCode::picturePoint | i;
            return this;
        }
    }
    // The right and bottom edges are outside: with a width of 100, x = 99 hits and x = 100 does
    // not.
    if (p.x >= 0 && p.y >= 0 && p.x < GetSize().cx && p.y < GetSize().cy) {
        *hitCode = HitCode::pictureMove;
        return this;
    }
    return nullptr;
}

int CImageItem::OnMouseMove(int x, int y, int hitCode) {
    CPoint clamped;
    ClampDragPoint(&clamped, x, y);
    const CPoint p = PageToLocal(clamped.x, clamped.y);
    if (hitCode == HitCode::pictureRotate) {
        // The angle comes from the raw mouse point, not the clamped one, as only the direction
        // from the origin matters and clamping would bend it.
        SetAngle(LineAngle(0, 0, x - GetOrigin().x, y - GetOrigin().y));
    } else if ((hitCode & ~HitCode::kIndexMask) == HitCode::picturePoint) {
        // HitTest put the corner's index into the code; an index with no point gives null and
        // moves nothing.
        if (int* point = ChangePoints().GetPointPtr(HitCode::PointIndex(hitCode))) {
            point[0] = p.x;
            point[1] = p.y;
            Normalize();
        }
    } else {
        CRect bounds;
        DragMove(x, y, hitCode, *GetBoundRect(&bounds));
    }
    return 1;
}

// Restores the rule that the smallest corner coordinates are (0, 0) and that the size spans the
// corners. With corners (0, 0) and (2000, 1500), dragging the first to (-300, 200) gives (0, 0)
// and (2300, 1300), a size of 2300 by 1300 and a shift of (-300, 200), so the other corner stays
// put on the page. Dragging a corner past the other keeps their order in the list, which is what
// mirrors the picture.
void CImageItem::Normalize() {
    if (GetPoints().GetCount() == 0)
        return;
    CPointEntry first = GetPoints().GetEntry(0);
    int minX = first.x, minY = first.y, maxX = first.x, maxY = first.y;
    for (int i = 1; i < GetPoints().GetCount(); ++i) {
        const CPointEntry p = GetPoints().GetEntry(i);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Only the size is widened, not the points: corners at x = 10 and 11 give a width of 4.
    maxX = std::max(maxX, minX + kMinSide);
    maxY = std::max(maxY, minY + kMinSide);
    for (int i = 0; i < GetPoints().GetCount(); ++i) {
        int* p = ChangePoints().GetPointPtr(i);
        p[0] -= minX;
        p[1] -= minY;
    }
    // The shift is measured along the item's own axes, so it is turned into page directions first;
    // otherwise a turned picture would jump while being resized.
    CPoint shift;
    RotatePoint(&shift, minX, minY);
    Offset(shift.x, shift.y);
    SetSize(CSize(maxX - minX, maxY - minY));
    SetCaption(GetCaption(), TRUE);
}

void CImageItem::OnCreated() {
    const CRect rect = GetRect();
    // Top left first, bottom right second: the order of an unmirrored picture.
    ChangePoints().Add(0, 0);
    ChangePoints().Add(rect.right - rect.left, rect.bottom - rect.top);
}

// ---- Drawing -------------------------------------------------------------------------------

void CImageItem::Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) {
    const int x = TwipsToPixels(pDC, scale, GetOrigin().x);
    const int y = TwipsToPixels(pDC, scale, GetOrigin().y);
    const int w = TwipsToPixels(pDC, scale, GetSize().cx);
    const int h = TwipsToPixels(pDC, scale, GetSize().cy);
    // From here (0, 0) is the item's origin, and what follows is drawn as if the item were not
    // turned.
    BeginTransform(pDC, dx + x, dy + y);
    CRect picture(0, 0, w, h);
    if (GetBorder()) {
        const int maxBevel = TwipsToPixels(pDC, scale, kBevelTwips);
        // A sixth of the shorter side at most, so the two bevels leave at least two thirds of it
        // to the picture: 60 by 30 pixels gets no more than 5.
        const int bevel = std::min(std::min(w, h) / 6, maxBevel);
        DrawBevelFrame(pDC, 0, 0, w, h, GetBorderColor(), bevel);
        picture.SetRect(bevel, bevel, w - bevel, h - bevel);
    }
    const CPointEntry p0 = GetPoints().GetCount() > 0 ? GetPoints().GetEntry(0) : CPointEntry(0, 0);
    const CPointEntry p1 = GetPoints().GetCount() > 1 ? GetPoints().GetEntry(1) : CPointEntry(1, 1);
    CImageStoreEntry* entry = FindEntry();
    if (CPictureObject* image = entry ? entry->GetInfo().GetPicture() : nullptr) {
        image->DrawMirrored(pDC, picture.left, picture.top, picture.Width(), picture.Height(), p0.x,
                            p0.y, p1.x, p1.y, GetTransparentWhite());
    } else if (!GetTransparentWhite()) {
        pDC->FillSolidRect(picture.left, picture.top, picture.Width(), picture.Height(),
                           0xFFFFFF); // a missing picture shows as a white area
    }
    // The caption sits right below the picture, turning with it. Converting the item's bottom
    // edge as a whole could land a pixel lower than the picture's converted height.
    DrawCaptionAt(pDC, scale, 0, h, flags, measure);
    EndTransform(pDC);
}

void CImageItem::DrawRubberBand(CDC* pDC, double /*scale*/, CPointList* points) {
    if (!points || points->GetCount() < 2)
        return;
    const CPointEntry p0 = points->GetEntry(0);
    const CPointEntry p1 = points->GetEntry(1);
    CRect r(p0.x, p0.y, p1.x, p1.y);
    // Normalizing loses the drag direction, so p0 and p1 are passed on as well. A drag from (300,
    // 100) to (100, 200) gives a frame at (100, 100) with corners (200, 0) and (0, 100), mirrored
    // left to right.
    r.NormalizeRect();
    CImageStoreEntry* entry = FindEntry();
    CPictureObject* image = entry ? entry->GetInfo().GetPicture() : nullptr;
    if (!image)
        return;
    BeginTransform(pDC, r.left, r.top);
    image->DrawMirrored(pDC, 0, 0, r.Width(), r.Height(), p0.x - r.left, p0.y - r.top,
                        p1.x - r.left, p1.y - r.top, GetTransparentWhite());
    EndTransform(pDC);
}

void CImageItem::DrawHandles(CDC* pDC, double scale, int dx, int dy) {
    const int x = TwipsToPixels(pDC, scale, GetOrigin().x);
    const int y = TwipsToPixels(pDC, scale, GetOrigin().y);
    BeginTransform(pDC, dx + x, dy + y);
    DrawRotateHandle(pDC, scale, dx, dy, m_ptRotateHandle.x, m_ptRotateHandle.y);
    DrawPointHandles(pDC, scale, dx, dy, &GetPoints(), 0);
    EndTransform(pDC);
}

CSize CImageItem::GetNaturalSize() {
    CImageStoreEntry* entry = FindEntry();
    // 1 by 1 and not an empty size, so a ratio worked out from it does not divide by zero.
    if (!entry)
        return CSize(1, 1);
    entry->GetInfo().GetPicture();
    return entry->GetInfo().GetPictureSize();
}

BOOL CImageItem::SaveAsPicture(const CString& path) {
    CImageStoreEntry* entry = FindEntry();
    CPictureObject* image = entry ? entry->GetInfo().GetPicture() : nullptr;
    if (!image)
        return FALSE;
    // Saved at the picture's own size: the item's size, angle, corners and border play no part.
    const CSize size = image->GetSize();
    CMemoryDC dc(size.cx, size.cy, 0xFEFEFE);
    image->Draw(&dc, 0, 0, size.cx, size.cy, FALSE);
    dc.DeselectBitmap();
    return CImageFileWriter::SaveBitmap(dc.GetBitmap(), path);
}

// ---- Editing -------------------------------------------------------------------------------

void CImageItem::MarkImagesUsed(int /*mode*/) {
    if (CImageStore* store = GetImageStore())
        store->MarkUsed(GetId());
}

void CImageItem::SetWrapAndCaption(BYTE wrap, CString caption) {
    SetWrap(wrap);
    SetCaption(caption, FALSE);
}

BOOL CImageItem::EditProperties() {
    if (!m_pDocument)
        return FALSE;
    CString caption = GetCaption();
    BYTE wrap = GetWrap();
    const BOOL ok = m_pDocument->EditTableProperties(u"图像属性", &wrap, &caption);
    SetWrap(wrap);
    if (ok)
        SetCaption(caption, FALSE);
    m_pDocument->ReactivateControl();
    return ok;
}

// ---- Storing -------------------------------------------------------------------------------

CPointList& CImageItem::ChangePoints() {
    // The change is counted before the caller writes, even if it then writes nothing. Code that
    // only reads goes through GetPoints, which keeps drawing and hit testing from counting
    // changes.
    Changed();
    return m_points;
}

// The tail depends on the schema: four zero ints for 1, the picture's temporary path for 3,
// nothing for others. Load must read the same fields in the same order.
void CImageItem::Store(CArchive& ar, int schema) {
    CBoardItem::Store(ar, schema);
    GetPoints().Store(ar);
    ar << GetAngle() << GetBorder() << GetBorderColor() << GetTransparentWhite();
    if (schema == 1) {
        for (int i = 0; i < kReservedWords; ++i)
            ar << 0;
    } else if (schema == 3) {
        CImageStore* store = GetImageStore();
        ar << (store ? store->GetTempFilePath(GetId()) : CString());
    }
}

void CImageItem::Load(CArchive& ar, int schema) {
    const ItemRecord item = ReadItem(ar, schema);
    CPointList points;
    points.Load(ar);
    double angle = 0.0;
    int border = 0;
    COLORREF borderColor = 0;
    int transparent = 0;
    ar >> angle >> border >> borderColor >> transparent;
    // An angle that is not finite would spoil each turned coordinate, and more than two corners
    // has no meaning for a picture. The check stands before CommitItem, so a refused record leaves
    // the item as it was.
    if (!std::isfinite(angle) || points.GetCount() > 2)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (schema == 1) {
        for (int i = 0; i < kReservedWords; ++i) {
            int reserved = 0;
            ar >> reserved;
        }
    }
    CString path;
    if (schema == 3)
        ar >> path;
    CommitItem(item, schema);
    ChangePoints() = std::move(points);
    SetAngle(angle);
    SetBorder(border);
    SetBorderColor(borderColor);
    SetTransparentWhite(transparent);
    CImageStore* store = GetImageStore();
    // An id the store already knows keeps its picture. Otherwise a new entry is made and the item
    // takes its id; the path from the record is used only if it names a private temporary file.
    if (schema == 3 && store && !store->FindEntry(GetId()))
        SetId(store->AddImage(IsPrivateTempFile(path) ? path : CString(), CString()));
}

void CImageItem::StoreGeometry(CArchive& ar) {
    CBoardItem::StoreGeometry(ar);
    CImageStoreEntry* entry = FindEntry();
    // The base part is already in the archive when this throws, so the caller has to discard what
    // was written.
    if (!entry)
        AfxThrowFileException(CFileException::fileNotFound, GetId());
    entry->Store(ar, 0);
}

// The entry of the record replaces the picture of the current id; a record naming a picture
// the store lacks adds a new entry, so the received picture is kept. The entry is read into a
// fresh entry (with its own private copy) and only taken over when the whole record has been
// read, so on a damaged record the item and the store stay as they were.
CBoardItem::GeometryRecord CImageItem::ReadGeometryRecord(CArchive& ar) {
    GeometryRecord record = CBoardItem::ReadGeometryRecord(ar);
    record.picture = std::make_shared<CImageStoreEntry>();
    record.picture->Load(ar, 0);
    return record;
}

void CImageItem::ApplyGeometry(const GeometryRecord& record) {
    // Looked up before the base part is applied, under the id the item has now. SetId below then
    // gives the entry the id the item has afterwards, so the two agree even if the id changed.
    CImageStoreEntry* entry = FindEntry();
    CBoardItem::ApplyGeometry(record);
    if (!record.picture)
        return;
    if (entry) {
        // The old path is noted before TakeOver replaces the entry's contents; its file is deleted
        // only when the entry has moved to another one.
        const CString oldPath = entry->GetTempFilePath();
        entry->TakeOver(*record.picture);
        if (!oldPath.IsEmpty() && oldPath != entry->GetTempFilePath())
            DeleteFileForce(oldPath);
    } else if (CImageStore* store = GetImageStore()) {
        auto received = std::make_unique<CImageStoreEntry>();
        received->TakeOver(*record.picture);
        entry = store->AddEntry(std::move(received));
    }
    if (!entry)
        return;
    entry->SetId(GetId());
    // The picture held in memory is dropped and loaded again, so that drawing shows the received
    // file.
    entry->GetInfo().FreePicture();
    entry->GetInfo().LoadPicture();
}
