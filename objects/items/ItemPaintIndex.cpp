/*
 * Finds the items of a list that show in a given rectangle without testing each one. A look-up
 * first brings the kept entries into line with the list, then takes as candidates the rows that
 * reach the visible band, found through levels of greatest bottoms, and the entries that have no
 * row. The candidates are sorted back into list order and ShowsIn decides on each. The look-up
 * relies on the rows staying sorted by top and the levels being built again after the rows change.
 */
#include "objects/items/ItemPaintIndex.h"

#include "objects/items/BoardItem.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// All four edges count as inside, unlike PtInRect, which leaves out the right and bottom ones.
bool Holds(const CRect& r, const CPoint& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// A level of nodes over below nodes (or rows), each holding the greatest bottom of fan of them.
template <typename Bottom>
void FillLevelOf(std::vector<int>* level, size_t below, size_t fan, Bottom bottom) {
    // Rounds up, so a short last node still gets its place: 17 rows with a fan of 8 give 3 nodes,
    // the last over row 16 alone.
    level->resize((below + fan - 1) / fan);
    for (size_t node = 0; node < level->size(); ++node) {
        const size_t last = std::min(below, node * fan + fan);
        int most = INT_MIN;
        for (size_t i = node * fan; i < last; ++i)
            most = std::max(most, bottom(i));
        (*level)[node] = most;
    }
}

} // namespace

bool CItemPaintIndex::ShowsIn(const CRect& painted, const CRect& visible) {
    // Wholly above or below the rows shown, an item fails every test below on its rows alone:
    // the index passes over such items.
    if (painted.top <= painted.bottom && visible.top <= visible.bottom &&
        (painted.bottom < visible.top || painted.top > visible.bottom))
        return false;
    if (Holds(visible, painted.TopLeft()) || Holds(visible, painted.BottomRight()))
        return true;
    // Only rows are compared here, so an item that crosses the top or bottom edge of the view
    // passes whatever its columns.
    if ((painted.top < visible.top && painted.bottom > visible.top) ||
        (painted.top < visible.bottom && painted.bottom > visible.bottom))
        return true;
    if (Holds(painted, visible.CenterPoint()) || Holds(visible, painted.CenterPoint()))
        return true;
    // An item wider and taller than the view has no corner in it.
    CRect overlap;
    return overlap.IntersectRect(painted, visible) != FALSE;
}

void CItemPaintIndex::FindShown(const CItemList& list, const CRect& visible,
                                std::vector<CBoardItem*>* out) {
    // Most pages hold no items, and an empty list shows nothing.
    if (list.GetCount() == 0)
        return;
    Update(list);
    m_found.clear();
    if (visible.top <= visible.bottom) {
        // The rows go by top, so those starting at or above the band's bottom form a prefix;
        // everything after it starts too low to show.
        const auto reached =
            std::partition_point(m_rows.begin(), m_rows.end(),
                                 [&](const Row& row) { return row.top <= visible.bottom; });
        const size_t levels = m_bottoms.size();
        size_t span = 1;
        for (size_t l = 0; l < levels; ++l)
            span *= kFan;
        CollectReaching(levels, span, 0, levels == 0 ? m_rows.size() : m_bottoms.back().size(),
                        static_cast<size_t>(reached - m_rows.begin()), visible.top);
        m_found.insert(m_found.end(), m_asked.begin(), m_asked.end());
        std::sort(m_found.begin(), m_found.end());
    } else {
        // Rows turned upside down pass over nothing: every item is tested.
        m_found.resize(m_entries.size());
        // ShowsIn rejects nothing on rows alone for such a rectangle, so skipping by rows could
        // lose items.
        std::iota(m_found.begin(), m_found.end(), 0);
    }
    out->reserve(out->size() + m_found.size());
    for (int i : m_found) {
        const Entry& entry = m_entries[static_cast<size_t>(i)];
        if (ShowsIn(entry.follows ? entry.painted : entry.item->GetPaintedRect(), visible))
            out->push_back(entry.item);
    }
}

void CItemPaintIndex::Update(const CItemList& list) {
    // Taken before the items are asked: an item that changed while it was asked is asked again.
    const CItemList::Stamp stamp = list.GetStamp();
    if (m_bValid && stamp == m_stamp)
        return;
    const size_t before = m_entries.size();
    const size_t count = static_cast<size_t>(list.GetCount());
    m_renewals.clear();
    // Entries past the list's new end must be noted before the resize drops them, or their old
    // rows could not be found and removed.
    for (size_t i = count; i < before; ++i)
        m_renewals.push_back(RenewalOf(i));
    m_entries.resize(count);
    // The entries that still hold, in stretches between the items asked again.
    const Entry* const kept = m_entries.data() + std::min(before, count);
    size_t at = 0;
    while (true) {
        const Entry* entry = m_entries.data() + at;
        at = static_cast<size_t>(list.TakeWhile(static_cast<int>(at), [&](CBoardObject* object) {
            const auto* item = static_cast<const CBoardItem*>(object);
            // An entry that does not follow its revision stops the walk each time, so it is
            // renewed at every change of the stamp. Items are matched by position: inserting one
            // before 20 others renews all 21 entries and leads to a rebuild.
            if (entry == kept || !entry->follows || entry->item != item ||
                entry->revision != item->GetRevision())
                return false;
            ++entry;
            return true;
        }));
        if (at == count)
            break;
        // Must come before Ask, which overwrites the old top needed to find the row. An entry new
        // to the index stood nowhere, so Renew only inserts it.
        m_renewals.push_back(at < before ? RenewalOf(at) : Renewal{static_cast<int>(at)});
        Ask(list.GetAt(static_cast<int>(at)), &m_entries[at]);
        ++at;
    }
    if (!m_bValid || m_renewals.size() > kFewRenewals) {
        Rebuild();
    } else if (!m_renewals.empty()) {
        for (const Renewal& r : m_renewals)
            Renew(r);
        BuildBottoms();
    }
    m_stamp = stamp;
    m_bValid = true;
}

// Reads the kept entry alone, since its item may have left the list and been deleted.
CItemPaintIndex::Renewal CItemPaintIndex::RenewalOf(size_t i) const {
    const Entry& old = m_entries[i];
    const bool indexed = old.IsIndexed();
    return {static_cast<int>(i), indexed, !indexed, old.painted.top};
}

// The revision is read before the rectangle, so a change made while the rectangle is worked out
// leaves an outdated revision and the entry is asked again.
void CItemPaintIndex::Ask(CBoardItem* item, Entry* entry) {
    *entry = {item, item->GetRevision(), CRect(), item->BoundFollowsRevision()};
    if (entry->follows)
        entry->painted = item->GetPaintedRect();
}

void CItemPaintIndex::Renew(const Renewal& r) {
    const size_t entryAt = static_cast<size_t>(r.entry);
    const bool stays = entryAt < m_entries.size();
    const bool indexed = stays && m_entries[entryAt].IsIndexed();
    const Row row =
        indexed ? Row{m_entries[entryAt].painted.top, m_entries[entryAt].painted.bottom, r.entry}
                : Row{};
    if (r.wasIndexed) {
        // Top and entry alone order the rows, so the 0 given as bottom does not matter and the
        // search lands on the entry's own row.
        const auto old = std::lower_bound(m_rows.begin(), m_rows.end(), Row{r.oldTop, 0, r.entry});
        if (indexed) {
            // The row moves to its new place past the rows between.
            size_t at = static_cast<size_t>(old - m_rows.begin());
            m_rows[at] = row;
            // At most one of the two loops moves the row. With tops 20, 30, 50, changing the last
            // to 10 swaps it twice to the front.
            for (; at > 0 && row < m_rows[at - 1]; --at)
                std::swap(m_rows[at], m_rows[at - 1]);
            for (; at + 1 < m_rows.size() && m_rows[at + 1] < row; ++at)
                std::swap(m_rows[at], m_rows[at + 1]);
            return;
        }
        m_rows.erase(old);
    } else if (r.wasAsked) {
        m_asked.erase(std::lower_bound(m_asked.begin(), m_asked.end(), r.entry));
    }
    if (indexed)
        m_rows.insert(std::lower_bound(m_rows.begin(), m_rows.end(), row), row);
    else if (stays)
        m_asked.insert(std::lower_bound(m_asked.begin(), m_asked.end(), r.entry), r.entry);
}

void CItemPaintIndex::Rebuild() {
    m_rows.clear();
    m_asked.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.IsIndexed())
            m_rows.push_back({entry.painted.top, entry.painted.bottom, static_cast<int>(i)});
        else
            m_asked.push_back(static_cast<int>(i));
    }
    std::sort(m_rows.begin(), m_rows.end());
    BuildBottoms();
}

// Eight rows or fewer need no level and are scanned directly; 100 rows give levels of 13 and 2
// nodes. Each level reads the one below, so they are filled upwards.
void CItemPaintIndex::BuildBottoms() {
    size_t levels = 0;
    for (size_t below = m_rows.size(); below > kFan; below = (below + kFan - 1) / kFan)
        ++levels;
    m_bottoms.resize(levels);
    for (size_t l = 0; l < levels; ++l) {
        if (l == 0)
            FillLevelOf(&m_bottoms[0], m_rows.size(), kFan,
                        [&](size_t i) { return m_rows[i].bottom; });
        else
            FillLevelOf(&m_bottoms[l], m_bottoms[l - 1].size(), kFan,
                        [below = m_bottoms[l - 1].data()](size_t i) { return below[i]; });
    }
}

void CItemPaintIndex::CollectReaching(size_t level, size_t span, size_t first, size_t last,
                                      size_t end, int top) {
    if (level == 0) {
        for (size_t row = first; row < std::min(last, end); ++row) {
            if (m_rows[row].bottom >= top)
                m_found.push_back(m_rows[row].entry);
        }
        return;
    }
    const std::vector<int>& bottoms = m_bottoms[level - 1];
    // A node's first row is node * span, so the walk stops at nodes starting at or past end. With
    // 100 rows and end 40, the top level has span 64 and only node 0 is entered; below it, nodes 0
    // to 4 qualify, as node 5 starts at row 40.
    for (size_t node = first; node < std::min(last, bottoms.size()) && node * span < end; ++node) {
        // A greatest bottom above the band means no row under the node reaches it, so the whole
        // branch is skipped.
        if (bottoms[node] >= top)
            CollectReaching(level - 1, span / kFan, node * kFan, node * kFan + kFan, end, top);
    }
}
