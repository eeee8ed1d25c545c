// The flow regions of a board page: every page's columns, cut around the items by their wrap
// modes. The regions of a page lie inside its flow area, so an item cuts only the regions of
// the pages it overlaps, and the regions of one page depend only on its columns and on the
// items over it in list order. The list holds the pages in order, each page's regions in the
// order the cuts left them. A change of items therefore cuts again only the pages under the
// items that changed.
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <span>

namespace {

// Text keeps this far from the sides of an item; narrower or lower pieces take no text.
constexpr int kItemSpacing = 105;
constexpr int kMinPieceWidth = 420;
constexpr int kMinPieceHeight = 210;

// Most regions of a page lie beside or above an item: they are passed over without working out
// an intersection, which a page of many items would do for every pair.
bool Apart(const CFlowRegion& region, const CRect& item) {
    return region.right <= item.left || item.right <= region.left || region.bottom <= item.top ||
           item.bottom <= region.top;
}

// Where an item cuts a region (x), when it does: they overlap.
bool Overlaps(const CFlowRegion& region, const CRect& item, CRect* x) {
    return !Apart(region, item) &&
           x->IntersectRect(CRect(region.left, region.top, region.right, region.bottom), item);
}

// Whether a region lies within another: a piece of a region cut around items lies within it, and
// no other region of its page does, since the regions of a page do not overlap.
bool Inside(const CFlowRegion& piece, const CFlowRegion& region) {
    return piece.left >= region.left && piece.right <= region.right && piece.top >= region.top &&
           piece.bottom <= region.bottom;
}

// Where two lists of a page's regions, as the page held them and as it holds them, differ:
// above top lie only regions that both lists start with, and from bottom down only regions
// that both end with. The flow fills the regions in list order, so the lines of the page above
// top all come before the first region that changed and lie where they lay, and those from
// bottom down all come after the last one. None when the lists are alike.
struct Band {
    int top;
    int bottom;
};

std::optional<Band> ChangedBand(const std::vector<CFlowRegion>& was,
                                const std::vector<CFlowRegion>& now) {
    const auto same = [](const CFlowRegion& a, const CFlowRegion& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    const size_t common = std::min(was.size(), now.size());
    size_t head = 0;
    while (head < common && same(was[head], now[head]))
        ++head;
    if (head == was.size() && head == now.size())
        return std::nullopt;
    size_t tail = 0;
    while (tail < common - head && same(was[was.size() - 1 - tail], now[now.size() - 1 - tail]))
        ++tail;
    Band band{INT_MAX, INT_MIN};
    for (const std::vector<CFlowRegion>* list : {&was, &now}) {
        for (size_t i = head; i < list->size(); ++i)
            band.top = std::min(band.top, (*list)[i].top);
        for (size_t i = 0; i < list->size() - tail; ++i)
            band.bottom = std::max(band.bottom, (*list)[i].bottom);
    }
    return band;
}

// The pieces an item leaves of a region it overlaps at x, in order: above, left, right, below.
class Pieces {
public:
    Pieces() = default;
    explicit Pieces(const CFlowRegion& region) { Add(region); }
    void Add(const CFlowRegion& piece) { m_pieces[m_count++] = piece; }
    const CFlowRegion* begin() const { return m_pieces.data(); }
    const CFlowRegion* end() const { return m_pieces.data() + m_count; }
    operator std::span<const CFlowRegion>() const { return {begin(), end()}; }

private:
    std::array<CFlowRegion, 4> m_pieces;
    size_t m_count = 0;
};

// A piece beside an item is kept when it is wide and high enough, 105 twips away from the item's
// sides (those within the flow area of page 0 across).
void KeepPiece(CFlowRegion piece, const CFlowRegion& area, Pieces* pieces) {
    if (piece.right - piece.left <= kMinPieceWidth || piece.bottom - piece.top <= kMinPieceHeight)
        return;
    if (piece.left != area.left)
        piece.left += kItemSpacing;
    if (piece.right != area.right)
        piece.right -= kItemSpacing;
    pieces->Add(piece);
}

Pieces CutPieces(const CFlowRegion& r, const CRect& x, int wrap, const CFlowRegion& area) {
    const auto piece = [&r](int left, int top, int right, int bottom) {
        CFlowRegion p = r;
        p.left = left;
        p.top = top;
        p.right = right;
        p.bottom = bottom;
        return p;
    };
    Pieces pieces;
    if (r.top != x.top && r.left != r.right)
        KeepPiece(piece(r.left, r.top, r.right, x.top), area, &pieces);
    if (x.top != x.bottom && x.left != r.left && (wrap == 1 || wrap == 3))
        KeepPiece(piece(r.left, x.top, x.left, x.bottom), area, &pieces);
    if (x.top != x.bottom && r.right != x.right && (wrap == 2 || wrap == 3))
        KeepPiece(piece(x.right, x.top, r.right, x.bottom), area, &pieces);
    if (x.bottom != r.bottom && r.left != r.right)
        KeepPiece(piece(r.left, x.bottom, r.right, r.bottom), area, &pieces);
    return pieces;
}

LONGLONG FloorDiv(LONGLONG a, LONGLONG b) {
    const LONGLONG q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

CWordPageSet::PageSpan CWordPageSet::Reflow() {
    const PageSetup setup = GetPageSetup();
    std::vector<RegionCut> cuts = CurrentRegionCuts();
    const bool sameSetup = m_bRegionsCut && setup == m_regionSetup;
    const size_t common = std::min(cuts.size(), m_regionCuts.size());
    size_t prefix = 0;
    while (sameSetup && prefix < common && cuts[prefix] == m_regionCuts[prefix])
        ++prefix;
    std::vector<bool> dirty(kLastRegionPage + 1, !sameSetup);
    if (sameSetup && prefix == m_regionCuts.size()) {
        // Items added at the end cut the regions as they stand, as they would last in a rebuild.
        for (size_t i = prefix; i < cuts.size(); ++i)
            CutPagesAround(cuts[i]);
        MarkPagesUnder(cuts, prefix, cuts.size(), &dirty);
    } else {
        if (sameSetup) {
            // A page none of the changed items overlaps (before or after the change) meets the
            // same items in the same order as before.
            size_t suffix = 0;
            while (suffix < common - prefix &&
                   cuts[cuts.size() - 1 - suffix] == m_regionCuts[m_regionCuts.size() - 1 - suffix])
                ++suffix;
            const size_t marked =
                std::max(MarkPagesUnder(m_regionCuts, prefix, m_regionCuts.size() - suffix, &dirty),
                         MarkPagesUnder(cuts, prefix, cuts.size() - suffix, &dirty));
            const PageSpan changed = RecutPages(cuts, prefix, suffix, dirty, marked);
            KeepRegionCuts(std::move(cuts), setup);
            return changed;
        }
        RebuildPages(cuts, dirty);
    }
    KeepRegionCuts(std::move(cuts), setup);
    PageSpan changed;
    const auto first = std::find(dirty.begin(), dirty.end(), true);
    if (first != dirty.end()) {
        changed.first = static_cast<int>(first - dirty.begin());
        changed.last =
            static_cast<int>(dirty.rend() - std::find(dirty.rbegin(), dirty.rend(), true)) - 1;
    }
    return changed;
}

void CWordPageSet::KeepRegionCuts(std::vector<RegionCut> cuts, const PageSetup& setup) {
    m_regionCuts = std::move(cuts);
    m_regionSetup = setup;
    m_bRegionsCut = true;
    m_regionCursor = m_regions.begin();
}

// The page count's bounds of the items serve here too: only the items that changed are asked.
std::vector<CWordPageSet::RegionCut> CWordPageSet::CurrentRegionCuts() {
    TakeItemBounds();
    std::vector<RegionCut> cuts(m_itemPages.items.size());
    RegionCut* cut = cuts.data();
    for (const ItemBound& item : m_itemPages.items)
        *cut++ = {item.bound, item.wrap};
    return cuts;
}

// A page's flow area lies within [T + p * pitch, B + p * pitch] vertically, where T and B are
// those of page 0; a rectangle meets it only if it reaches below its top and above its bottom.
void CWordPageSet::PagesUnder(const CRect& rect, int* first, int* last) const {
    const PageSetup setup = GetPageSetup();
    const LONGLONG pitch = static_cast<LONGLONG>(setup.height) + kPageGap;
    if (pitch <= 0) {
        *first = 0;
        *last = kLastRegionPage;
        return;
    }
    const LONGLONG top = kPageGap + static_cast<LONGLONG>(setup.margins.top);
    const LONGLONG bottom = static_cast<LONGLONG>(setup.height) - setup.margins.bottom;
    const LONGLONG from = FloorDiv(rect.top - bottom, pitch);
    const LONGLONG to = FloorDiv(rect.bottom - top, pitch) + 1;
    *first = static_cast<int>(std::clamp<LONGLONG>(from, 0, kLastRegionPage + 1));
    *last = static_cast<int>(std::clamp<LONGLONG>(to, -1, kLastRegionPage));
}

std::pair<CWordPageSet::RegionList::iterator, CWordPageSet::RegionList::iterator>
CWordPageSet::RegionsOfPages(int first, int last) {
    auto begin = m_regions.begin();
    while (begin != m_regions.end() && begin->page < first)
        ++begin;
    auto end = begin;
    while (end != m_regions.end() && end->page <= last)
        ++end;
    return {begin, end};
}

void CWordPageSet::CutPagesAround(const RegionCut& cut) {
    int first = 0;
    int last = 0;
    PagesUnder(cut.bound, &first, &last);
    if (first > last)
        return;
    const auto [begin, end] = RegionsOfPages(first, last);
    CutRegionsAround(m_regions, begin, end, cut.bound, cut.wrap);
}

size_t CWordPageSet::MarkPagesUnder(const std::vector<RegionCut>& cuts, size_t first, size_t end,
                                    std::vector<bool>* dirty) const {
    size_t marked = 0;
    for (size_t i = first; i < end; ++i) {
        int from = 0;
        int to = 0;
        PagesUnder(cuts[i].bound, &from, &to);
        for (int page = from; page <= to; ++page)
            (*dirty)[static_cast<size_t>(page)] = true;
        if (from <= to)
            marked = std::max(marked, static_cast<size_t>(to) + 1);
    }
    return marked;
}

void CWordPageSet::RebuildPages(const std::vector<RegionCut>& cuts,
                                const std::vector<bool>& dirty) {
    std::vector<RegionList> pages(dirty.size());
    for (size_t page = 0; page < dirty.size(); ++page) {
        if (!dirty[page])
            continue;
        CFlowRegion area;
        GetPageTextRegions(&area, static_cast<int>(page));
        for (const CFlowRegion& column : SplitIntoColumns(area))
            pages[page].push_back(column);
    }
    for (const RegionCut& cut : cuts) {
        int first = 0;
        int last = 0;
        PagesUnder(cut.bound, &first, &last);
        for (int page = first; page <= last; ++page) {
            RegionList& list = pages[static_cast<size_t>(page)];
            if (dirty[static_cast<size_t>(page)])
                CutRegionsAround(list, list.begin(), list.end(), cut.bound, cut.wrap);
        }
    }
    auto it = m_regions.begin();
    for (size_t page = 0; page < dirty.size(); ++page) {
        auto end = it;
        while (end != m_regions.end() && end->page == static_cast<int>(page))
            ++end;
        if (!dirty[page]) {
            it = end;
            continue;
        }
        it = m_regions.erase(it, end);
        m_regions.splice(it, pages[page]);
    }
}

// A page's regions are cut item by item, and a cut puts pieces inside the region it cuts in its
// place, so the regions come out as a tree: each region that the items before the changed ones
// leave holds a run of the page's regions in order, and one that none of the changed items
// overlaps (as they were or as they are) holds the same run after the change, since no item
// that cuts it or its pieces changed. The page keeps those runs; only the regions that a changed
// item overlaps are cut again, by the items from the first changed one on. The regions that the
// earlier items leave are worked out only where they overlap a changed item: a region that no
// changed item overlaps holds no piece that one overlaps, so it stands for all of its pieces.
CWordPageSet::PageSpan CWordPageSet::RecutPages(const std::vector<RegionCut>& cuts, size_t prefix,
                                                size_t suffix, const std::vector<bool>& dirty,
                                                size_t marked) {
    PageSpan span;
    auto it = m_regions.begin();
    for (size_t page = 0; page < marked; ++page) {
        auto end = it;
        while (end != m_regions.end() && end->page == static_cast<int>(page))
            ++end;
        if (dirty[page]) {
            const PageSpan recut = RecutPage(static_cast<int>(page), it, end, cuts, prefix, suffix);
            if (!recut.IsEmpty() && span.IsEmpty()) {
                span.first = recut.first;
                span.firstTop = recut.firstTop;
            }
            if (!recut.IsEmpty()) {
                span.last = recut.last;
                span.lastBottom = recut.lastBottom;
            }
        }
        it = end;
    }
    return span;
}

// Cuts a page's regions again after a change of items: the items that reach into the page, in
// list order, are before, then changedNow (changedWas as the regions were cut), then after. A
// page's regions come out of a tree: its columns are the roots, a region is cut by the first
// item after the one that made it that overlaps it, and its pieces take its place in order, so
// the page's regions are the leaves in order and every region's leaves lie within it, one run
// of the list. A region's leaves follow from it and from the items after the one that made it
// alone, so where the cut as it is makes a region that the cut as it was made too, with the
// same items to come, its leaves are those it had: the next run of the old list that lies
// within it. The walk follows both cuts side by side and meets the old tree's regions in the
// old list's order. Through the items before the changed ones the two cuts are one; past them
// each region as it is goes with one as it was that has its sides and its top or bottom, the
// two cut by the same items, until they come out alike (the text beside an item moved up or
// down meets the old cut again at the items above and below it). A region without such a
// partner, or one that lies deeper in the tree than kMaxDepth (the walk recurses), is cut from
// scratch.
class CWordPageSet::PageRecut {
public:
    struct Items {
        std::vector<RegionCut> before;
        std::vector<RegionCut> changedNow;
        std::vector<RegionCut> changedWas;
        std::vector<RegionCut> after;
    };

    PageRecut(const Items& items, const CFlowRegion& spacingArea, RegionList& regions,
              RegionList::iterator first, RegionList::iterator last)
        : m_items(items), m_spacingArea(spacingArea), m_regions(regions), m_cursor(first),
          m_last(last) {}

    RegionList Walk(const std::vector<CFlowRegion>& columns) {
        for (const CFlowRegion& column : columns)
            Before(column, 0);
        return std::move(m_out);
    }

private:
    static constexpr int kMaxDepth = 200;

    // Counts the depth of the walk while it is in one of its steps.
    class Deeper {
    public:
        explicit Deeper(int* depth) : m_depth(depth) { ++*m_depth; }
        ~Deeper() { --*m_depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        int* m_depth;
    };

    // A region as both cuts make it, due to meet the items from before[from] on.
    void Before(const CFlowRegion& region, size_t from) {
        const Deeper deeper(&m_depth);
        if (m_depth > kMaxDepth) {
            Take(region, false);
            const std::span<const RegionCut> before(m_items.before);
            CutFresh(region, {before.subspan(from), m_items.changedNow, m_items.after});
            return;
        }
        const auto cuts = [&region](const RegionCut& item) {
            CRect x;
            return Overlaps(region, item.bound, &x);
        };
        if (std::none_of(m_items.changedNow.begin(), m_items.changedNow.end(), cuts) &&
            std::none_of(m_items.changedWas.begin(), m_items.changedWas.end(), cuts)) {
            Take(region, true);
            return;
        }
        CRect x;
        const std::vector<RegionCut>& before = m_items.before;
        const size_t next = NextCut(before, from, before.size(), region, &x);
        if (next < before.size()) {
            for (const CFlowRegion& piece : CutPieces(region, x, before[next].wrap, m_spacingArea))
                Before(piece, next + 1);
            return;
        }
        Pair(CutBy({region}, m_items.changedNow), CutBy({region}, m_items.changedWas), 0);
    }

    // A region as the cut makes it now and its partner in the cut as it was, both due to meet
    // the items from after[from] on.
    void After(const CFlowRegion& now, const CFlowRegion& was, size_t from) {
        const Deeper deeper(&m_depth);
        if (Same(now, was)) {
            Take(was, true);
            return;
        }
        if (m_depth > kMaxDepth) {
            Take(was, false);
            Fresh(now, from);
            return;
        }
        const std::vector<RegionCut>& after = m_items.after;
        CRect xNow;
        CRect xWas;
        const size_t a = NextCut(after, from, after.size(), now, &xNow);
        const size_t b = NextCut(after, from, std::min(a + 1, after.size()), was, &xWas);
        const size_t step = std::min(a, b);
        if (step == after.size()) {
            m_out.push_back(now);
            Take(was, false);
            return;
        }
        const int wrap = after[step].wrap;
        const Pieces piecesNow =
            a == step ? CutPieces(now, xNow, wrap, m_spacingArea) : Pieces(now);
        const Pieces piecesWas =
            b == step ? CutPieces(was, xWas, wrap, m_spacingArea) : Pieces(was);
        Pair(piecesNow, piecesWas, step + 1);
    }

    // Each piece as it is goes with the first of those as it was after the last partner that
    // has its sides and its top or bottom; the old pieces passed over are dropped, in order.
    void Pair(std::span<const CFlowRegion> now, std::span<const CFlowRegion> was, size_t from) {
        size_t taken = 0;
        for (const CFlowRegion& piece : now) {
            size_t partner = taken;
            while (partner < was.size() && !Alike(piece, was[partner]))
                ++partner;
            if (partner == was.size()) {
                Fresh(piece, from);
                continue;
            }
            for (; taken < partner; ++taken)
                Take(was[taken], false);
            After(piece, was[partner], from);
            taken = partner + 1;
        }
        for (; taken < was.size(); ++taken)
            Take(was[taken], false);
    }

    // A region cut from scratch by the items from after[from] on.
    void Fresh(const CFlowRegion& region, size_t from) {
        const Deeper deeper(&m_depth);
        const std::vector<RegionCut>& after = m_items.after;
        if (m_depth > kMaxDepth) {
            CutFresh(region, {std::span<const RegionCut>(after).subspan(from)});
            return;
        }
        CRect x;
        const size_t next = NextCut(after, from, after.size(), region, &x);
        if (next == after.size()) {
            m_out.push_back(region);
            return;
        }
        for (const CFlowRegion& piece : CutPieces(region, x, after[next].wrap, m_spacingArea))
            Fresh(piece, next + 1);
    }

    // A region cut from scratch by runs of items in turn; its pieces go to the page.
    void CutFresh(const CFlowRegion& region,
                  std::initializer_list<std::span<const RegionCut>> runs) {
        std::vector<CFlowRegion> pieces{region};
        for (const std::span<const RegionCut> run : runs)
            pieces = CutBy(std::move(pieces), run);
        m_out.insert(m_out.end(), pieces.begin(), pieces.end());
    }

    // The run of old regions within a region of the old cut: its leaves, kept or dropped.
    void Take(const CFlowRegion& region, bool keep) {
        const auto begin = m_cursor;
        while (m_cursor != m_last && Inside(*m_cursor, region))
            ++m_cursor;
        if (keep)
            m_out.splice(m_out.end(), m_regions, begin, m_cursor);
    }

    // Regions cut by each of the items in turn, as CutRegionsAround cuts a page's list.
    std::vector<CFlowRegion> CutBy(std::vector<CFlowRegion> pieces,
                                   std::span<const RegionCut> items) const {
        std::vector<CFlowRegion> cut;
        for (const RegionCut& item : items) {
            cut.clear();
            for (const CFlowRegion& r : pieces) {
                CRect x;
                if (!Overlaps(r, item.bound, &x)) {
                    cut.push_back(r);
                    continue;
                }
                const Pieces p = CutPieces(r, x, item.wrap, m_spacingArea);
                cut.insert(cut.end(), p.begin(), p.end());
            }
            pieces.swap(cut);
        }
        return pieces;
    }

    static size_t NextCut(const std::vector<RegionCut>& items, size_t from, size_t end,
                          const CFlowRegion& region, CRect* x) {
        while (from < end && !Overlaps(region, items[from].bound, x))
            ++from;
        return from;
    }

    static bool Same(const CFlowRegion& a, const CFlowRegion& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    static bool Alike(const CFlowRegion& a, const CFlowRegion& b) {
        return a.left == b.left && a.right == b.right && (a.top == b.top || a.bottom == b.bottom);
    }

    const Items& m_items;
    const CFlowRegion& m_spacingArea;
    RegionList& m_regions;
    RegionList::iterator m_cursor;
    const RegionList::iterator m_last;
    RegionList m_out;
    int m_depth = 0;
};

CWordPageSet::PageSpan CWordPageSet::RecutPage(int page, RegionList::iterator first,
                                               RegionList::iterator last,
                                               const std::vector<RegionCut>& cuts, size_t prefix,
                                               size_t suffix) {
    CFlowRegion area;
    GetPageTextRegions(&area, page);
    // An item cuts no region of the page unless it reaches into the height of its flow area.
    const auto pick = [&area](const std::vector<RegionCut>& list, size_t from, size_t end,
                              std::vector<RegionCut>* items) {
        items->reserve(end - from);
        for (size_t i = from; i < end; ++i) {
            if (list[i].bound.bottom > area.top && list[i].bound.top < area.bottom)
                items->push_back(list[i]);
        }
    };
    PageRecut::Items items;
    pick(cuts, prefix, cuts.size() - suffix, &items.changedNow);
    pick(m_regionCuts, prefix, m_regionCuts.size() - suffix, &items.changedWas);
    if (items.changedNow.empty() && items.changedWas.empty())
        return {};
    pick(cuts, 0, prefix, &items.before);
    pick(cuts, cuts.size() - suffix, cuts.size(), &items.after);
    const std::vector<CFlowRegion> was(first, last);
    const auto previous = first == m_regions.begin() ? m_regions.end() : std::prev(first);
    CFlowRegion spacingArea;
    GetPageTextRegions(&spacingArea, 0);
    PageRecut recut(items, spacingArea, m_regions, first, last);
    RegionList regions = recut.Walk(SplitIntoColumns(area));
    const auto start = previous == m_regions.end() ? m_regions.begin() : std::next(previous);
    m_regions.erase(start, last);
    m_regions.splice(last, regions);
    const auto now = previous == m_regions.end() ? m_regions.begin() : std::next(previous);
    const std::optional<Band> band = ChangedBand(was, std::vector<CFlowRegion>(now, last));
    if (!band)
        return {};
    return {page, page, band->top, band->bottom};
}

// The pieces take the place of the region they come from in the order above, left, right,
// below and are not tested again against this item.
void CWordPageSet::CutRegionsAround(RegionList& list, RegionList::iterator first,
                                    RegionList::iterator last, const CRect& item, int wrap) {
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    for (auto it = first; it != last;) {
        const auto next = std::next(it);
        CRect x;
        if (Overlaps(*it, item, &x)) {
            const Pieces pieces = CutPieces(*it, x, wrap, area);
            list.insert(next, pieces.begin(), pieces.end());
            list.erase(it);
        }
        it = next;
    }
}
