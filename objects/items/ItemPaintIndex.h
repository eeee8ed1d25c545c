// CItemPaintIndex: what the items of a list paint, kept sorted by the rows they reach, so that a
// repaint of a band of the page finds the few items that show there without asking every item.
// It takes itself up to date from the list's stamp and the items' revisions: an item whose
// class says that what it paints follows its revision is asked again only once that changed;
// any other item is asked at every look-up.
#pragma once

#include "objects/items/ItemList.h"
#include "platform/Rect.h"

#include <vector>

class CBoardItem;

class CItemPaintIndex {
public:
    // Whether an item that paints into the rectangle painted shows in the rectangle visible
    // (page twips): the corner, edge and centre tests, and any overlap.
    static bool ShowsIn(const CRect& painted, const CRect& visible);
    // The items of the list that show in visible, in list order. The list must be the one the
    // index was last asked about, or the index must be new.
    void FindShown(const CItemList& list, const CRect& visible, std::vector<CBoardItem*>* out);

private:
    struct Entry {
        CBoardItem* item = nullptr; // compared, and read only while the list's stamp stays
        unsigned long long revision = 0;
        CRect painted; // kept only when it follows the revision
        bool follows = false;
        // Kept, and a proper rectangle (top at or above bottom): the entry has a row.
        bool IsIndexed() const { return follows && painted.top <= painted.bottom; }
    };
    // An indexed entry's rows; the rows go by top, then by list order.
    struct Row {
        int top = 0;
        int bottom = 0;
        int entry = 0;
        bool operator<(const Row& other) const {
            return top < other.top || (top == other.top && entry < other.entry);
        }
    };
    // An entry asked again (or gone past the list's end), with where it stood before.
    struct Renewal {
        int entry = 0;
        bool wasIndexed = false;
        bool wasAsked = false;
        int oldTop = 0;
    };
    // More renewals than this sort all the rows again rather than move each renewed one.
    static constexpr size_t kFewRenewals = 8;
    // Each node of the bottoms' levels stands for this many nodes (or rows) below it.
    static constexpr size_t kFan = 8;

    // Asks the items that changed since the list's last stamp and puts them in their places.
    void Update(const CItemList& list);
    // The renewal of the entry at i as it stands.
    Renewal RenewalOf(size_t i) const;
    // The entry made for the item as it is now.
    static void Ask(CBoardItem* item, Entry* entry);
    // Takes the entry out of where it stood and puts it where it stands now.
    void Renew(const Renewal& renewal);
    // The rows and the asked entries made again from all the entries.
    void Rebuild();
    void BuildBottoms();
    // The entries of the rows before end whose rectangles reach down to top, under the nodes
    // first to last of the level, each of which stands for span rows (level 0: the rows
    // themselves; the nodes of level l are m_bottoms[l - 1]).
    void CollectReaching(size_t level, size_t span, size_t first, size_t last, size_t end, int top);

    std::vector<Entry> m_entries; // in list order
    std::vector<Row> m_rows;
    // Levels of nodes over the rows: a node of the first holds the greatest bottom of kFan rows,
    // one of each level above the greatest of kFan nodes below; the last level has at most
    // kFan nodes. Stretches of rows that end above a band are passed over a node at a time.
    std::vector<std::vector<int>> m_bottoms;
    // The entries that are not indexed, in list order: asked at every look-up.
    std::vector<int> m_asked;
    std::vector<Renewal> m_renewals; // reused by each update
    std::vector<int> m_found;        // reused by each look-up
    CItemList::Stamp m_stamp;
    bool m_bValid = false;
};
