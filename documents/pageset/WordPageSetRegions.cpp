// The flow regions of a board page: every page's columns, cut around the items by their wrap
// modes. The regions of a page lie inside its flow area, so an item cuts only the regions of
// the pages it overlaps, and the regions of one page depend only on its columns and on the
// items over it in list order. The list holds the pages in order, each page's regions in the
// order the cuts left them. A change of items therefore cuts again only the pages under the
// items that changed.
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"

#include <algorithm>

namespace {

// Text keeps this far from the sides of an item; narrower or lower pieces take no text.
constexpr int kItemSpacing = 105;
constexpr int kMinPieceWidth = 420;
constexpr int kMinPieceHeight = 210;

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
        }
        RebuildPages(cuts, dirty);
    }
    m_regionCuts = std::move(cuts);
    m_regionSetup = setup;
    m_bRegionsCut = true;
    m_regionCursor = m_regions.begin();
    PageSpan changed;
    const auto first = std::find(dirty.begin(), dirty.end(), true);
    if (first != dirty.end()) {
        changed.first = static_cast<int>(first - dirty.begin());
        changed.last =
            static_cast<int>(dirty.rend() - std::find(dirty.rbegin(), dirty.rend(), true)) - 1;
    }
    return changed;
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

// The pieces take the place of the region they come from in the order above, left, right,
// below and are not tested again against this item.
void CWordPageSet::CutRegionsAround(RegionList& list, RegionList::iterator first,
                                    RegionList::iterator last, const CRect& item, int wrap) {
    for (auto it = first; it != last;) {
        const auto next = std::next(it);
        // Most regions of a page lie beside or above the item: they are passed over without
        // working out an intersection, which a page of many items would do for every pair.
        if (it->right <= item.left || item.right <= it->left || it->bottom <= item.top ||
            item.bottom <= it->top) {
            it = next;
            continue;
        }
        const CFlowRegion r = *it;
        CRect x;
        if (!x.IntersectRect(CRect(r.left, r.top, r.right, r.bottom), item)) {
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
            ClipRegionByItem(list, next, piece(r.left, r.top, r.right, x.top));
        if (x.top != x.bottom && x.left != r.left && (wrap == 1 || wrap == 3))
            ClipRegionByItem(list, next, piece(r.left, x.top, x.left, x.bottom));
        if (x.top != x.bottom && r.right != x.right && (wrap == 2 || wrap == 3))
            ClipRegionByItem(list, next, piece(x.right, x.top, r.right, x.bottom));
        if (x.bottom != r.bottom && r.left != r.right)
            ClipRegionByItem(list, next, piece(r.left, x.bottom, r.right, r.bottom));
        list.erase(it);
        it = next;
    }
}

void CWordPageSet::ClipRegionByItem(RegionList& list, RegionList::iterator pos, CFlowRegion piece) {
    if (piece.right - piece.left <= kMinPieceWidth || piece.bottom - piece.top <= kMinPieceHeight)
        return;
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    if (piece.left != area.left)
        piece.left += kItemSpacing;
    if (piece.right != area.right)
        piece.right -= kItemSpacing;
    list.insert(pos, piece);
}
