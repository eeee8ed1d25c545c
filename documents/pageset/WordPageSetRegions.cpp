// The flow regions of a board page: every page's columns, cut around the items by their wrap
// modes. The regions of a page lie inside its flow area, so an item cuts only the regions of
// the pages it overlaps, and the regions of one page depend only on its columns and on the
// items over it in list order. The list holds the pages in order, each page's regions in the
// order the cuts left them. A change of items therefore cuts again only the pages under the
// items that changed.
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"

#include <algorithm>
#include <climits>
#include <optional>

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
            MarkPagesUnder(m_regionCuts, prefix, m_regionCuts.size() - suffix, &dirty);
            MarkPagesUnder(cuts, prefix, cuts.size() - suffix, &dirty);
            const PageSpan changed = RecutPages(cuts, prefix, suffix, dirty);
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

std::vector<CWordPageSet::RegionCut> CWordPageSet::CurrentRegionCuts() {
    std::vector<RegionCut> cuts(static_cast<size_t>(m_itemList.GetCount()));
    for (size_t i = 0; i < cuts.size(); ++i) {
        CBoardItem* item = m_itemList.GetAt(static_cast<int>(i));
        item->GetBoundRect(&cuts[i].bound);
        cuts[i].wrap = item->GetWrap();
    }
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

void CWordPageSet::MarkPagesUnder(const std::vector<RegionCut>& cuts, size_t first, size_t end,
                                  std::vector<bool>* dirty) const {
    for (size_t i = first; i < end; ++i) {
        int from = 0;
        int to = 0;
        PagesUnder(cuts[i].bound, &from, &to);
        for (int page = from; page <= to; ++page)
            (*dirty)[static_cast<size_t>(page)] = true;
    }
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
                                                size_t suffix, const std::vector<bool>& dirty) {
    std::vector<CRect> changed;
    for (size_t i = prefix; i < m_regionCuts.size() - suffix; ++i)
        changed.push_back(m_regionCuts[i].bound);
    for (size_t i = prefix; i < cuts.size() - suffix; ++i)
        changed.push_back(cuts[i].bound);
    PageSpan span;
    const size_t lastDirty =
        static_cast<size_t>(std::find(dirty.rbegin(), dirty.rend(), true).base() - dirty.begin());
    auto it = m_regions.begin();
    for (size_t page = 0; page < lastDirty; ++page) {
        auto end = it;
        while (end != m_regions.end() && end->page == static_cast<int>(page))
            ++end;
        if (dirty[page]) {
            const PageSpan recut =
                RecutPage(static_cast<int>(page), it, end, cuts, prefix, changed);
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

CWordPageSet::PageSpan CWordPageSet::RecutPage(int page, RegionList::iterator first,
                                               RegionList::iterator last,
                                               const std::vector<RegionCut>& cuts, size_t prefix,
                                               const std::vector<CRect>& changed) {
    const std::vector<CFlowRegion> was(first, last);
    const auto previous = first == m_regions.begin() ? m_regions.end() : std::prev(first);
    const auto overlapsChanged = [&changed](const CFlowRegion& region) {
        return std::any_of(changed.begin(), changed.end(), [&region](const CRect& item) {
            CRect x;
            return Overlaps(region, item, &x);
        });
    };
    CFlowRegion area;
    GetPageTextRegions(&area, page);
    // An item cuts no region of the page unless it reaches into the height of its flow area;
    // RebuildPages takes the items PagesUnder finds, which are those and some that cut nothing.
    const auto cutsPage = [&cuts, &area](size_t i) {
        return cuts[i].bound.bottom > area.top && cuts[i].bound.top < area.bottom;
    };
    RegionList earlier;
    for (const CFlowRegion& column : SplitIntoColumns(area))
        earlier.push_back(column);
    for (size_t i = 0; i < prefix; ++i) {
        if (!cutsPage(i))
            continue;
        for (auto r = earlier.begin(); r != earlier.end();) {
            const auto next = std::next(r);
            if (overlapsChanged(*r))
                CutRegionsAround(earlier, r, next, cuts[i].bound, cuts[i].wrap);
            r = next;
        }
    }
    auto run = first;
    for (const CFlowRegion& region : earlier) {
        auto runEnd = run;
        while (runEnd != last && Inside(*runEnd, region))
            ++runEnd;
        if (!overlapsChanged(region)) {
            run = runEnd;
            continue;
        }
        RegionList pieces{region};
        for (size_t i = prefix; i < cuts.size(); ++i) {
            if (cutsPage(i))
                CutRegionsAround(pieces, pieces.begin(), pieces.end(), cuts[i].bound, cuts[i].wrap);
        }
        run = m_regions.erase(run, runEnd);
        m_regions.splice(run, pieces);
    }
    const auto start = previous == m_regions.end() ? m_regions.begin() : std::next(previous);
    const std::optional<Band> band = ChangedBand(was, std::vector<CFlowRegion>(start, last));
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
        if (Apart(*it, item)) {
            it = next;
            continue;
        }
        const CFlowRegion r = *it;
        CRect x;
        if (!Overlaps(r, item, &x)) {
            it = next;
            continue;
        }
        auto piece = [&r](int left, int top, int right, int bottom) {
            CFlowRegion p = r;
            p.left = left;
            p.top = top;
            p.right = right;
            p.bottom = bottom;
            return p;
        };
        if (r.top != x.top && r.left != r.right)
            ClipRegionByItem(list, next, piece(r.left, r.top, r.right, x.top), area);
        if (x.top != x.bottom && x.left != r.left && (wrap == 1 || wrap == 3))
            ClipRegionByItem(list, next, piece(r.left, x.top, x.left, x.bottom), area);
        if (x.top != x.bottom && r.right != x.right && (wrap == 2 || wrap == 3))
            ClipRegionByItem(list, next, piece(x.right, x.top, r.right, x.bottom), area);
        if (x.bottom != r.bottom && r.left != r.right)
            ClipRegionByItem(list, next, piece(r.left, x.bottom, r.right, r.bottom), area);
        list.erase(it);
        it = next;
    }
}

void CWordPageSet::ClipRegionByItem(RegionList& list, RegionList::iterator pos, CFlowRegion piece,
                                    const CFlowRegion& area) {
    if (piece.right - piece.left <= kMinPieceWidth || piece.bottom - piece.top <= kMinPieceHeight)
        return;
    if (piece.left != area.left)
        piece.left += kItemSpacing;
    if (piece.right != area.right)
        piece.right -= kItemSpacing;
    list.insert(pos, piece);
}
