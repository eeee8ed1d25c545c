// CBoardItem: the base of every positioned page item (pictures, tables, text boxes, shapes,
// groups and the transient select box). It owns the item's id, its rectangle in twips, its
// layer and wrap mode, its optional caption and its selection state; it stores and loads
// itself in the three schemas, moves itself by mouse within the page's layout bounds, draws
// its caption and the common handle marks, and declares the operations the item classes
// override.
#pragma once

#include "objects/items/BoardObject.h"
#include "platform/Archive.h"
#include "platform/Rect.h"
#include "platform/StoredPart.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class CCaptionTextBlock;
class CDC;
class CHtmlWriter;
class CImageStoreEntry;
class CMemoryDC;
class CRtfColorTable;
class CRtfFontTable;
class CPointList;
class CStoredPartWriter;
class CTextMeasure;

class CBoardItem : public CBoardObject {
public:
    // Item type codes, written before each item in stored item lists.
    static constexpr WORD typePicture = 18;
    static constexpr WORD typeTable = 21;
    static constexpr WORD typeShape = 22;
    static constexpr WORD typeTextBox = 48;
    static constexpr WORD typeSelectBox = 49;
    static constexpr WORD typeGroup = 50;

    static constexpr BYTE kMaxLayer = 14;
    static constexpr BYTE kDefaultLayer = 7;
    static constexpr BYTE kMaxWrap = 3;
    // Loaded coordinates and sizes stay within this magnitude, so sums of two never overflow.
    static constexpr int kMaxCoordinate = 0x3FFFFFFF;

    CBoardItem(CIkoDoc* document, CBoardObject* parent);
    ~CBoardItem() override;

    CBoardObject* GetParent() override { return m_pParent; }
    // Moves tables and groups by their move codes; returns 1.
    int OnMouseMove(int x, int y, int hitCode) override;
    int OnLButtonUp(int x, int y, int hitCode) override;

    virtual void DeleteContent() {}
    virtual CSize GetNaturalSize() { return CSize(1, 1); }
    // Stored layout: id, wrap, layer, origin, size, caption; schema 1 adds four reserved
    // zero ints, schema 2 the selected flag. Loading validates the wrap mode, layer,
    // coordinates and flag (badClass) before it changes anything; schema 3 gives the item a
    // fresh id.
    virtual void Load(CArchive& ar, int schema);
    virtual void Store(CArchive& ar, int schema);
    // The bytes Store writes, through the writer, cut into parts where the item keeps parts of
    // its own (a table's cells); the others write their record whole.
    virtual void StoreParts(CStoredPartWriter& writer, int schema);
    // The next StoreParts stores the whole item again.
    virtual void ForgetStoredParts() {}
    // Whether every change to what Store writes in the schema goes through a setter that
    // counts the revision; an item of a class that does not is stored again every time.
    virtual bool CountsEveryChange(int /*schema*/) const { return false; }
    // Whether what GetBoundRect and GetPaintedRect read (origin, size, caption, angle, and what
    // an item class paints past its bound box) changes only through setters that count the
    // revision: the page keeps both rectangles of such an item while its revision stays.
    virtual bool BoundFollowsRevision() const { return false; }
    // Unique among all items and all their changes: an item at the revision it had when it
    // was looked at is that item, unchanged.
    unsigned long long GetRevision() const { return m_nRevision; }
    // Moves on with every revision any item counts, its first one included: while it stands
    // still, no item anywhere changed and none was made.
    static unsigned long long RevisionClock();
    // What the item holds (its text, its cells) stores something new: the item's own revision
    // counts it, and nothing above the item does.
    void CountStoredChange() override { Changed(); }
    // The part the item list last stored the item as (its head and record) in the schema, as
    // long as the item has not changed since; none otherwise.
    CStoredPart::Ref GetKeptPart(int schema) const;
    void KeepPart(CStoredPart::Ref part, int schema);
    // Geometry record: id, origin, size (a group adds its members' records). Loading reads
    // and checks the whole record before it changes anything.
    struct GeometryRecord {
        CString id;
        CPoint origin;
        CSize size;
        std::vector<GeometryRecord> members;
        // A picture's received store entry, not yet in the store.
        std::shared_ptr<CImageStoreEntry> picture;
    };
    void LoadGeometry(CArchive& ar);
    virtual void StoreGeometry(CArchive& ar);
    virtual GeometryRecord ReadGeometryRecord(CArchive& ar);
    virtual void ApplyGeometry(const GeometryRecord& record);
    virtual void RegisterFormats(int mode);
    virtual void MarkImagesUsed(int /*mode*/) {}
    virtual BOOL IsTextBox() { return FALSE; }
    virtual BOOL IsImage() { return FALSE; }
    virtual BOOL IsShape() { return FALSE; }
    virtual BOOL IsTable() { return FALSE; }
    virtual BOOL IsGroup() { return FALSE; }
    virtual BOOL IsSelectBox() { return FALSE; }
    // Points collected when the item is created by mouse; -1: not created that way.
    virtual int GetPointCount() { return -1; }
    // The base draws the caption only.
    virtual void Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure);
    virtual BOOL IsUpright() { return TRUE; }
    // A tracker frame (solid line, hatched band outside) around the box of the points, which
    // are device pixels.
    virtual void DrawRubberBand(CDC* pDC, double scale, CPointList* points);
    virtual void DrawHandles(CDC* /*pDC*/, double /*scale*/, int /*dx*/, int /*dy*/) {}
    // Box of the rotated item including the caption, in page twips.
    virtual CRect* GetBoundRect(CRect* out);
    // What the item may paint on the page, in page twips: its bound box, widened by what an
    // item draws past it. A repaint of part of the page draws the items that reach into it.
    virtual CRect GetPaintedRect();
    // Item-local point to its rotated position relative to the origin; the base does not
    // rotate.
    virtual CPoint* RotatePoint(CPoint* out, int x, int y);
    // Whether RotatePoint turns points at all; when not, it gives them back as they are.
    virtual bool IsTurned() const { return false; }
    virtual void OnCreated() {}
    // 2: copying takes the whole item.
    virtual int GetCopyMode() { return 2; }
    // The stored bytes of the item's selected part; empty in the base.
    virtual std::vector<BYTE> CopySelection() { return {}; }
    virtual void PasteSelection(const BYTE* /*data*/, size_t /*size*/) {}
    // 2: deleting removes the whole item.
    virtual int GetDeleteMode() { return 2; }
    virtual void DeleteSelection() {}
    virtual BOOL CanBackspace() { return FALSE; }
    virtual BOOL IsEditingText() { return FALSE; }
    virtual BOOL AcceptsKeyboard() { return FALSE; }
    virtual void SetWrapAndCaption(BYTE /*wrap*/, CString /*caption*/) {}
    virtual BOOL EditProperties() { return FALSE; }
    // Export (BoardItemExport.cpp): the item drawn at 100 % into a bitmap of its bounding box
    // over 0xFEFEFE, written out as an image file (the format follows the extension), as a
    // JPEG in the HTML export's picture folder with its image element, as an inline RTF
    // picture, or as a floating RTF shape placed relative to the page origin (twips). An item
    // too small to cover a pixel writes nothing and succeeds; FALSE (0) when the rendering
    // cannot be made or written, in which case nothing is written to the output.
    virtual BOOL SaveAsPicture(const CString& path);
    virtual BOOL ExportHtml(CHtmlWriter* writer, int* pictureCounter);
    virtual int ExportRtfPicture(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors);
    virtual int ExportRtfShape(FILE* file, int originX, int originY, CRtfFontTable* fonts,
                               CRtfColorTable* colors);

    // The stored fields change only through these setters, each of which counts the item's
    // revision when it changes the value: an item at the revision it was stored at stores the
    // same bytes again.
    const CString& GetId() const { return m_strId; }
    void SetId(const CString& id) { SetStored(m_strId, id); }
    BYTE GetWrap() const { return m_nWrap; }
    void SetWrap(BYTE wrap) { SetStored(m_nWrap, wrap); }
    BYTE GetLayer() const { return m_nLayer; }
    void SetLayer(BYTE layer) { SetStored(m_nLayer, layer); }
    BYTE IsSelected() const { return m_bSelected; }
    void SetSelected(BYTE selected) { SetStored(m_bSelected, selected); }

    // Geometry.
    void SetRect(int left, int top, int right, int bottom);
    void Offset(int dx, int dy);
    const CPoint& GetOrigin() const { return m_ptOrigin; }
    void SetOrigin(const CPoint& origin) { SetStored(m_ptOrigin, origin); }
    // Unrotated, without the caption.
    CRect GetRect() const { return CRect(m_ptOrigin, m_szSize); }
    const CSize& GetSize() const { return m_szSize; }
    void SetSize(const CSize& size) { SetStored(m_szSize, size); }

    // Caption: unless forced, a text equal to the current caption changes nothing.
    void SetCaption(CString text, BOOL force);
    const CString& GetCaption() const { return m_strCaption; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }

    // Layers, for the menu commands that move items up and down.
    BOOL CanBringForward() const { return m_nLayer < kMaxLayer; }
    BOOL CanBringToFront() const { return m_nLayer != kMaxLayer; }
    BOOL CanSendBackward() const { return m_nLayer != 0; }
    void BringForward();
    void SendBackward();
    void BringToFront() { SetLayer(kMaxLayer); }
    void SendToBack() { SetLayer(0); }

    // Mouse helpers for the item classes, bounded by the page set's layout bounds (no bounds
    // without a page set: values pass unchanged).
    CPoint* ClampDragPoint(CPoint* out, int x, int y);
    CSize* ClampMove(CSize* out, CRect rect, CSize delta);
    // One step of a body drag of a picture, shape or text box; returns 1.
    int DragMove(int x, int y, int hitCode, CRect rect);

    // Handle marks, in the document's mark and handle colours; twips become pixels at the
    // scale. The move mark is shifted by (dx, dy); the rotation and point handles are drawn in
    // the coordinates of the current transform.
    void DrawMoveFrame(CDC* pDC, double scale, int dx, int dy, int x, int y);
    void DrawRotateHandle(CDC* pDC, double scale, int dx, int dy, int hx, int hy);
    void DrawPointHandles(CDC* pDC, double scale, int dx, int dy, const CPointList* points,
                          int first);
    void DrawSizeHandle(CDC* pDC, double scale, int x, int y);

    BYTE m_bMeasuring; // a point handle is being dragged
    int m_bExported;   // set by the HTML export once the item has been written

protected:
    // Counts the revision, for the item classes' own setters.
    void Changed();
    // Sets a stored field, counting the revision when the value changes. Numbers with a
    // fraction compare by their bits: -0.0 is stored unlike 0.0, and NaN is never equal.
    template <typename T>
    void SetStored(T& field, const T& value) {
        bool same = false;
        if constexpr (std::is_floating_point_v<T>)
            same = std::memcmp(&field, &value, sizeof value) == 0;
        else
            same = field == value;
        if (!same) {
            field = value;
            Changed();
        }
    }

    // The base part of the stored layout, read and checked but not yet applied. An item class
    // that stores more reads the base with ReadItem, then its own fields, and only when
    // everything has been read commits both (CommitItem first), so a failed load changes
    // nothing.
    struct ItemRecord {
        CString id;
        BYTE wrap = 0;
        BYTE layer = 0;
        CPoint origin;
        CSize size;
        CString caption;
        BYTE selected = 0;
    };
    ItemRecord ReadItem(CArchive& ar, int schema);
    void CommitItem(const ItemRecord& record, int schema);

    // One step of moving the item by the mouse within the layout bounds.
    void MoveStep(int x, int y, const CRect& rect);
    // Draws the caption, when there is one, with its top left at the device point (x, y).
    void DrawCaptionAt(CDC* pDC, double scale, int x, int y, int flags, CTextMeasure* measure);
    // The figure-properties dialog for the wrap mode under the title, then the control made
    // active again whatever the answer; the dialog's result.
    BOOL EditFigure(const CString& title);

private:
    // The caption block (its class comes with the text blocks): built, deleted, drawn and asked
    // for its formats only through these four.
    void RebuildCaptionBlock();
    void DeleteCaptionBlock();
    void DrawCaption(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure);
    void RegisterCaptionFormats(int mode);

    bool GetLayoutBounds(CRect* out);
    // The export bitmap's size on the reference context: the bounding box in pixels, the
    // width raised to a multiple of 8 for picture files, one more row for the other forms;
    // 0 by 0 when the item covers no pixel, -1 by -1 beyond the image size limits.
    CSize GetExportSize(CDC* reference, BOOL pictureFile, CPoint* topLeft);
    // The item drawn into a new surface of that size; null when the size is not allowed.
    std::unique_ptr<CMemoryDC> RenderExport(CDC* reference, const CSize& size,
                                            const CPoint& topLeft);
    // The rendering on the desktop as an RTF picture between two texts; writes nothing for an
    // item too small to show (1) or one that cannot be rendered (0).
    int WriteRtfRendering(FILE* file, const std::string& before, const char* after);

    CString m_strId;
    BYTE m_nWrap;
    BYTE m_nLayer;
    CPoint m_ptOrigin;
    CSize m_szSize;
    BYTE m_bSelected;
    CString m_strCaption;
    CCaptionTextBlock* m_pCaptionBlock; // owned; exists exactly when the caption is not empty
    int m_nCaptionHeight;
    unsigned long long m_nRevision;
    CStoredPart::Ref m_keptPart;
    unsigned long long m_nKeptRevision = 0;
    int m_nKeptSchema = -1;
};
