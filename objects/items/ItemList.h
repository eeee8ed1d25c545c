// CItemList: the ordered, owning list of the page items of a page or a group. It stores and
// loads items by type code, draws them layer by layer, hit-tests them front to back, turns a
// press into a selection and moves several selected items together.
#pragma once

#include "platform/Rect.h"
#include "platform/StoredPart.h"
#include "richtext/text/ElementContainer.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class CArchive;
class CBoardItem;
class CDC;
class CTextMeasure;

class CItemList : public CElementContainer {
public:
    // Lists (a page's, a group's members) nest at most this deep in a stored form; a deeper
    // record is refused, so no edit may build one.
    static constexpr int kMaxNesting = 32;

    CItemList(CIkoDoc* document, CBoardObject* parent);

    CBoardItem* GetAt(int index) const;
    // The list takes ownership; the item's parent is set by whoever made it.
    void Add(std::unique_ptr<CBoardItem> item);
    // Takes the item out without deleting it; the caller owns it again.
    std::unique_ptr<CBoardItem> Remove(CBoardItem* item);
    void RemoveAll() { DeleteAll(); }
    // Replaces this list's items by other's, which is left empty.
    void TakeAllFrom(CItemList& other);

    // The selected items in list order. They are gathered again only when the list's stamp
    // moved, so the reference holds until the list or an item changes.
    const std::vector<CBoardItem*>& GetSelected() const;
    int GetSelectedCount() const { return static_cast<int>(GetSelected().size()); }
    // The n-th selected item in list order, or null.
    CBoardItem* GetSelectedAt(int n) const;
    void ClearSelection();
    // How deep the lists nest from this one down: 1 for a list without groups.
    int GetNestingDepth() const;

    // Stored form: int count, then per item its 16-bit type, the 16-bit shape kind for
    // shapes, and the item's own record in the same schema. Loading adds the items to the
    // list, but only when all of them have been read: an unknown type or kind raises
    // badClass, a damaged record its own exception, and the list stays as it was.
    void Load(CArchive& ar, int schema);
    void Store(CArchive& ar, int schema);
    // One item of the stored form (type, shape kind, record), made for this list but not added.
    std::unique_ptr<CBoardItem> LoadItem(CArchive& ar, int schema);
    // The same as the only item of a stored list, nested no deeper than a list's items may be.
    std::unique_ptr<CBoardItem> LoadListItem(CArchive& ar, int schema);
    // The item at index in the stored form, as Store writes each.
    void StoreItem(CArchive& ar, int index, int schema);
    // Names the list's state: two equal stamps of one list mean the same items in the same
    // order, none of them changed in between. It is the items' revision clock with the count
    // of the list's own additions, removals and replacements.
    struct Stamp {
        unsigned long long clock = 0;
        unsigned long long edits = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp GetStamp() const;

    // Items go into a stored list's parts in runs of this many.
    static constexpr int kPartRun = 16;
    // The bytes Store writes, as parts: the count, then a part per run of kPartRun items (the
    // last run may be shorter), which holds a part per item; a run of one item is that item's
    // part. Items that keep parts of their own cut theirs further. previous is the same list
    // stored so before: its parts that come out alike are taken over. An item whose class
    // counts every change in its revision keeps its part, and is not written again while its
    // revision stays; a run of such items that all stayed is taken over whole, and so is the
    // whole list while its stamp stays.
    CStoredPart::Ref StoreParts(const CStoredPart::Ref& previous, int schema);
    // The items' parts in a form StoreParts made. A form cut otherwise raises badClass.
    class StoredItems {
    public:
        explicit StoredItems(const CStoredPart& list);
        int GetCount() const { return m_nCount; }
        int GetRunCount() const { return (m_nCount + kPartRun - 1) / kPartRun; }
        int GetRunLength(int run) const { return std::min(kPartRun, m_nCount - run * kPartRun); }
        const CStoredPart::Ref& GetRun(int run) const;
        const CStoredPart::Ref& GetItem(int index) const;

    private:
        const CStoredPart& m_list;
        int m_nCount = 0;
    };
    // Every item stores itself whole at the next StoreParts.
    void ForgetStoredParts();
    // Makes items the list, in order: a null slot keeps the item this list holds at that
    // index. The items not kept are deleted.
    void ReplaceAll(std::vector<std::unique_ptr<CBoardItem>> items);
    // The union of the selected items' bounds; empty when nothing is selected.
    CRect GetSelectedBounds() const;

    void RegisterFormats(int mode);
    void MarkImagesUsed(int mode);
    // Layers 0 to 14 in rising order, list order within a layer.
    void DrawAll(CDC* dc, double scale, int dx, int dy, int flags, CTextMeasure* measure, int);
    BOOL AllUpright() const;

    // Layers 14 down to 0, the last item of a layer first; the first item that writes a
    // non-zero code wins.
    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    // A press: hit-tests and selects, and returns the object the press will drive (an item,
    // or the list itself for a joint move of the selection), or null.
    CBoardObject* Press(int x, int y, int* hitCode);
    // The mouse protocol's form of Press: non-zero when something was hit.
    int OnLButtonDown(int x, int y, int* hitCode) override;
    // Moves the whole selection for the joint-move code 0xF000001.
    int OnMouseMove(int x, int y, int hitCode) override;
    int OnLButtonUp(int x, int y, int hitCode) override;
    int OnLButtonDblClk(int x, int y, int* hitCode) override;

protected:
    void ChildrenChanged(int index) override;

private:
    // What the last StoreParts made, for the next one to take over.
    struct StoredRun {
        CStoredPart::Ref part;
        // Every item of the run counts every change: the run stays while they all do.
        bool kept = false;
    };
    struct Stored {
        Stamp stamp;
        int schema = -1;
        // The items in order, each with the revision it was stored at.
        std::vector<std::pair<const CBoardItem*, unsigned long long>> items;
        std::vector<StoredRun> runs;
        // The whole form, when every run is kept.
        CStoredPart::Ref whole;
    };
    // Whether the items from first to end are those the last store held there, unchanged.
    bool RunStayed(int first, int end) const;
    // Notes the items from first to end with their revisions.
    void TakeRevisions(int first, int end);
    // Writes the items from first to end, each as its kept part where it has one, and gives
    // the run's part; allKept tells whether every item of it counts every change.
    CStoredPart::Ref StoreRun(CStoredPartWriter& writer, int first, int end, int schema,
                              bool* allKept);
    // Appends the item's kept part, or writes the item and keeps its part when its class
    // counts every change; whether it does. part, when given, receives the item's part.
    static bool StoreItemPart(CStoredPartWriter& writer, CBoardItem* item, int schema,
                              CStoredPart::Ref* part);
    void MoveSelection(int x, int y);
    // Writes the item's type (and a shape's kind) as the stored list does before its record.
    static CBoardItem* StoreItemHead(CArchive& ar, CBoardItem* item);

    unsigned long long m_nEdits = 0;
    Stored m_stored;
    // The selected items as gathered at the stamp.
    struct Selection {
        Stamp stamp;
        bool valid = false;
        std::vector<CBoardItem*> items;
    };
    mutable Selection m_selection;
};
