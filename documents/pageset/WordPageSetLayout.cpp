// The flow layout of a board page: the text runs through the flow regions (columns of every
// page, cut around the items) line by line with the text block's line machinery.
#include "documents/pageset/WordPageSet.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"

#include <algorithm>

namespace {

// Where the lines of a region start and how wide they may be.
struct LineFrame {
    int start = 0;
    int width = 0;
    bool indented = false;
};

// A region as wide as its column takes both indents; one that shares only the column's left
// edge takes the left-hand indent alone; any other region (to the right of an item) takes the
// first-line indent on a paragraph's first line and the right indent where it reaches the
// column's right edge.
LineFrame FrameFor(const CFlowRegion& region, const CRect& column, const CParaFormat& format,
                   int paraStart) {
    const int regionWidth = region.right - region.left;
    const int indent = paraStart ? format.m_nFirstIndent : format.m_nLeftIndent;
    if (region.left == column.left && region.right == column.right)
        return {region.left + indent, column.right - format.m_nRightIndent - column.left - indent,
                indent != 0 || format.m_nRightIndent != 0};
    if (region.left == column.left)
        return {region.left + indent, regionWidth - indent, indent != 0};
    const int first = paraStart ? format.m_nFirstIndent : 0;
    const int right = region.right == column.right ? format.m_nRightIndent : 0;
    return {region.left + first, regionWidth - first - right, first != 0 || right != 0};
}

// A region holds the elements from its top down to above its bottom: where two regions meet
// (beside an item and below it), an element on the line that starts there (with no line gap)
// belongs to the lower one, where a layout from the start placed it. A region as wide as the
// page's text area holds every place on its rows.
bool HoldsPlace(const CFlowRegion& region, const CFlowRegion& area, int x, int y) {
    if (y < region.top || y >= region.bottom)
        return false;
    return (x >= region.left && x <= region.right) ||
           (region.left == area.left && region.right == area.right);
}

} // namespace

CParaFormat CWordPageSet::ParagraphFormatAt(int index) {
    if (index >= m_nCachedFormatStart && index <= m_nCachedFormatEnd)
        return m_cachedFormat;
    int end = index;
    while (end < GetCount() && !IsBreakMark(GetElement(end)->GetKind()))
        ++end;
    // A mark with a format of its own is the one GetParagraphFormat finds, with no mark without
    // one before it to fill.
    const auto* mark =
        end < GetCount() ? static_cast<const CParagraphMark*>(GetElement(end)) : nullptr;
    m_cachedFormat = mark && mark->GetParaFormat().m_nAlign != 0 ? mark->GetParaFormat()
                                                                 : GetParagraphFormat(index);
    m_nCachedFormatStart = index;
    m_nCachedFormatEnd = end;
    return m_cachedFormat;
}

CWordPageSet::RegionList::iterator CWordPageSet::FindRegionOf(int index) {
    const CInlineElement* element = GetElement(index);
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    for (auto it = m_regions.begin(); it != m_regions.end(); ++it) {
        if (HoldsPlace(*it, area, element->m_x, element->GetY()))
            return it;
    }
    return m_regions.end();
}

bool CWordPageSet::InSameRegion(int a, int b) {
    const CPoint first(GetElement(a)->m_x, GetElement(a)->GetY());
    const CPoint second(GetElement(b)->m_x, GetElement(b)->GetY());
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    // The first region that holds either is the first one's region: the other lies in it too
    // or in another.
    for (const CFlowRegion& region : m_regions) {
        const bool holdsFirst = HoldsPlace(region, area, first.x, first.y);
        const bool holdsSecond = HoldsPlace(region, area, second.x, second.y);
        if (holdsFirst || holdsSecond)
            return holdsFirst && holdsSecond;
    }
    return true;
}

int CWordPageSet::PageOfLine(int index) {
    const CInlineElement* element = GetElement(index);
    const int page = PageIndexFromY(element->m_x, element->GetLineTop());
    return page < 0 ? kLastRegionPage + 1 : page;
}

CWordPageSet::TextMove CWordPageSet::ElementsOverPages(const PageSpan& pages, bool fromLine) {
    const int count = GetCount();
    // The text runs through the regions page by page, so the pages of its lines never go
    // down: the first element from `from` on whose line lies below `page`, or on it from `top`
    // down, by halving. Every line of the first page's regions from its first changed one on
    // lies from firstTop down, so halving ends no later than the first of them, after elements
    // that all lie in regions before it; every line of the last page's regions up to its last
    // changed one lies above lastBottom, so halving ends at a line in a region after it.
    const auto firstFrom = [this, count](int from, int page, int top) {
        int low = from;
        int high = count;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            const int line = PageOfLine(middle);
            if (line < page || (line == page && GetElement(middle)->GetLineTop() < top))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    const int first = firstFrom(0, pages.first, pages.firstTop);
    if (first == count)
        return {false, count, count, count, count};
    // Whole paragraphs, since a measure of elements reads the elements beside them, and at
    // least the first element's, since text below the pages may move up into them. The flow
    // starts at the paragraph that holds the first element, at the top of the first page, when
    // that page is one Reflow counts as changed for lying above a changed item (an item reaches
    // at most that page's bottom): the paragraph starts in a region as it stands. When that
    // page holds no text, the first element lies on a later page, which a changed item may
    // cover where it stood, and when the first page keeps a band at its top, the first element
    // below the band may start a paragraph in a region that changed: the flow then starts with
    // the paragraph before it, on a page no changed item reaches or in the band.
    const int below = firstFrom(first, pages.last, pages.lastBottom);
    const int end = ParagraphsEnd(std::max(below, first + 1));
    const bool before = PageOfLine(first) > pages.first || pages.firstTop > INT_MIN;
    int start = first > 0 && before ? first - 1 : first;
    while (start > 0 && !IsParagraphEnd(GetElement(start - 1)->GetKind()))
        --start;
    // The line that holds the element before the first one lies above the pages' changed
    // regions, in a region that stands, and takes the same elements again.
    int line = fromLine && first > start ? LineStartBack(start, first - 1, 1) : start;
    if (line > start) {
        const auto region = FindRegionOf(line);
        if (region == m_regions.end() || region->page > pages.first ||
            (region->page == pages.first && region->top >= pages.firstTop))
            line = start;
    }
    // A flow from before the first element places that element's line afresh, so a
    // paragraph's first line from the one below the last changed region on, found in place,
    // lies in a region that stands, as do all the lines after it.
    const int limit = fromLine && line < first ? ParagraphsEnd(below) : end;
    return {false, start, end, line, limit};
}

CWordPageSet::TextMove CWordPageSet::ReflowForItems(bool fromLine) {
    const PageSpan pages = Reflow();
    if (pages.IsEmpty())
        return {false, GetCount(), GetCount(), GetCount(), GetCount()};
    // Every page changed, text that reaches the last page with regions (and may lie past it,
    // unplaced), or text that an earlier flow found no region for: from the start.
    if ((pages.first == 0 && pages.last == kLastRegionPage) || m_nPageCount > kLastRegionPage ||
        m_bTextPastRegions)
        return {true, 0, GetCount(), 0, GetCount()};
    return ElementsOverPages(pages, fromLine);
}

void CWordPageSet::LayoutUntilInPlace(int first, int end, bool shiftMoved) {
    end = ParagraphsEnd(end);
    MeasureElements(first, end);
    FlowUntilInPlace(first, end, shiftMoved);
}

// Placing a line takes the width of the spaces that end it, which a line broken elsewhere
// needs back: every line past end is placed from measured elements. A paragraph past the
// measured ones that moved had only its first line placed, from the widths an earlier layout
// left; it is measured and laid out again with those after it, twice as many each time, until
// the flow finds the rest in place. With shiftMoved, paragraphs that move within regions as
// wide as their old ones move as they stand, and one that cannot is measured where the flow
// meets it (FlowParagraph).
void CWordPageSet::FlowUntilInPlace(int first, int end, bool shiftMoved) {
    m_bShiftMoved = shiftMoved;
    m_nRelaidParagraph = -1;
    int span = end - first;
    for (;;) {
        const int moved = FlowToLimit(first, end);
        if (moved < 0)
            break;
        first = moved;
        span *= 2;
        end = ParagraphsEnd(std::min(GetCount(), first + std::max(span, 1)));
        MeasureElements(first, end);
    }
    m_bShiftMoved = false;
}

// The region of two paragraphs in a row lies close to the last one found in the list: the
// search goes out from there both ways.
CWordPageSet::RegionList::iterator
CWordPageSet::FindShiftRegion(const CFlowRegion& like, const CRect& column, int index, int gap) {
    if (like.left != column.left || like.right != column.right)
        return m_regions.end();
    const int x = GetElement(index)->m_x;
    const int top = GetElement(index)->GetLineTop();
    const auto holds = [&](const CFlowRegion& r) {
        return r.left == like.left && r.right == like.right && x >= r.left && x <= r.right &&
               r.top <= top - gap / 2 && top < r.bottom;
    };
    auto ahead = m_shiftHint;
    auto back = m_shiftHint;
    while (ahead != m_regions.end() || back != m_regions.begin()) {
        if (ahead != m_regions.end()) {
            if (holds(*ahead))
                return m_shiftHint = ahead;
            ++ahead;
        }
        if (back != m_regions.begin() && holds(*--back))
            return m_shiftHint = back;
    }
    return m_regions.end();
}

bool CWordPageSet::NextRegionAsWide(const CFlowRegion& region) {
    const auto next = std::next(m_flowRegion);
    return next == m_regions.end() || (next->left == region.left && next->right == region.right);
}

namespace {

// Characters, whose places are all the line placing gives them: not marks, compound
// elements, pictures or fields.
bool IsShiftedAsItStands(WORD kind) {
    const unsigned offset = static_cast<unsigned>(kind) - kElemSpace;
    constexpr unsigned kCharOffsets =
        ((1u << (kElemCjkClosing - kElemSpace + 1)) - 1) |
        (((1u << (kElemUnused24 - kElemPinyin + 1)) - 1) << (kElemPinyin - kElemSpace));
    return offset < 32 && ((kCharOffsets >> offset) & 1u) != 0;
}

} // namespace

CInlineElement::ShiftRun* CWordPageSet::WholeShiftRunAt(int index) {
    const CInlineElement* element = GetElement(index);
    CInlineElement::ShiftRun* run = element->GetShiftRun();
    if (!run || !run->whole || run->first != element || run->members > GetCount() - index)
        return nullptr;
    return run;
}

void CWordPageSet::TakeParagraphOffShiftRun(int index, int end) {
    CInlineElement::ShiftRun* run = WholeShiftRunAt(index);
    const int taken = end - index;
    if (!run || run->members <= taken)
        return;
    for (int i = index; i < end; ++i)
        GetElement(i)->LeaveShiftRunWhole();
    run->first = GetElement(end);
    auto& marks = run->marks;
    marks.erase(marks.begin(), std::lower_bound(marks.begin(), marks.end(), taken));
    for (int& mark : marks)
        mark -= taken;
}

void CWordPageSet::JoinRelaidParagraph(int first, CInlineElement::ShiftRun* run) {
    const int start = m_nRelaidParagraph;
    m_nRelaidParagraph = -1;
    if (start < 0 || start >= first || GetElement(first - 1)->GetKind() != kElemParagraph ||
        GetElement(first - 1)->GetShiftRun())
        return;
    for (int i = start; i < first - 1; ++i) {
        const CInlineElement* element = GetElement(i);
        if (!IsShiftedAsItStands(element->GetKind()) || element->GetShiftRun())
            return;
    }
    for (int i = start; i < first; ++i)
        GetElement(i)->JoinShiftRun(run);
    run->first = GetElement(start);
    const int joined = first - start;
    for (int& mark : run->marks)
        mark += joined;
    run->marks.insert(run->marks.begin(), joined - 1);
}

void CWordPageSet::ShiftElements(int first, int end, int dy) {
    CInlineElement::ShiftRun* made = nullptr;
    int madeFirst = first;
    for (int i = first; i < end;) {
        if (CInlineElement::ShiftRun* run = WholeShiftRunAt(i)) {
            if (run->members <= end - i) {
                run->dy += dy;
                const int next = i + run->members;
                if (i == first)
                    JoinRelaidParagraph(first, run);
                i = next;
                made = nullptr;
                continue;
            }
            // The move ends inside the run: what it moves leaves the run's front, and the
            // rest stays whole.
            TakeParagraphOffShiftRun(i, end);
        }
        // The elements up to the next whole run go into a new run, to be moved as one later.
        if (!made) {
            made = new CInlineElement::ShiftRun;
            madeFirst = i;
        }
        CInlineElement* element = GetElement(i);
        element->ShiftDownInto(made, dy);
        if (IsBreakMark(element->GetKind()))
            made->marks.push_back(i - madeFirst);
        ++i;
    }
}

CWordPageSet::ShiftedText CWordPageSet::ShiftParagraphs(int first, int lineTop, int gap,
                                                        const CFlowRegion& region,
                                                        const CRect& column) {
    ShiftedText shifted{first, gap, false};
    const auto old = FindShiftRegion(region, column, first, gap);
    if (old == m_regions.end())
        return shifted;
    const int dy = lineTop - GetElement(first)->GetLineTop();
    const auto inOld = [&old](const CInlineElement* e) {
        return e->GetLineTop() >= old->top && e->GetLineTop() + e->m_nLineHeight <= old->bottom &&
               e->m_x >= old->left && e->m_x <= old->right;
    };
    // Whether the paragraph that mark index ends moves with the others; its end then becomes
    // the end of the moved ones.
    const auto markMoves = [&](int index) {
        const auto* mark = static_cast<const CParagraphMark*>(GetElement(index));
        const int markGap = GetLineGap(mark->GetParaFormat().m_nAlign != 0
                                           ? mark->GetParaFormat().m_nLineSpacing
                                           : ParagraphFormatAt(shifted.end).m_nLineSpacing);
        if (!inOld(mark) ||
            mark->GetLineTop() + mark->m_nLineHeight + dy + markGap / 2 > region.bottom)
            return false;
        shifted.end = index + 1;
        shifted.gap = markGap;
        return true;
    };
    // Paragraph by paragraph while each ends where it stood in that region and, moved, ends
    // in this one: everything between lay in the old region, so every line keeps its width
    // and breaks, and every line of them fits here as the flow would place it. A whole run of
    // elements moved together before holds only characters and marks, so only its marks are
    // looked at.
    const int count = GetCount();
    int i = first;
    bool stoppedAtMark = false;
    bool textEnded = false;
    while (i < count && !stoppedAtMark && !textEnded) {
        if (const CInlineElement::ShiftRun* run = WholeShiftRunAt(i)) {
            const int runStart = i;
            for (const int offset : run->marks) {
                i = runStart + offset;
                stoppedAtMark = !markMoves(i);
                if (stoppedAtMark)
                    break;
                textEnded = GetElement(i++)->GetKind() == kElemEndOfText;
            }
            if (!stoppedAtMark && !textEnded)
                i = runStart + run->members;
            continue;
        }
        i = TakeWhile(i, [](CBoardObject* child) {
            return IsShiftedAsItStands(static_cast<CInlineElement*>(child)->GetKind());
        });
        if (i == count)
            break;
        const WORD kind = GetElement(i)->GetKind();
        if (kind != kElemParagraph && kind != kElemEndOfText)
            break;
        stoppedAtMark = !markMoves(i);
        if (!stoppedAtMark)
            textEnded = GetElement(i++)->GetKind() == kElemEndOfText;
    }
    ShiftElements(first, shifted.end, dy);
    // Characters alone, starting where the others lay: their measures stand.
    shifted.keptMeasures = stoppedAtMark && inOld(GetElement(shifted.end));
    if (shifted.end > first) {
        LinesMoved(first);
        LooksChangedFrom(first);
    }
    ElementsTouchedBefore(i);
    return shifted;
}

int CWordPageSet::MoveLinesAsTheyStand(int index, int end, int lineTop, int gap,
                                       const CFlowRegion& region, const CRect& column) {
    const auto next = std::next(m_flowRegion);
    const CInlineElement* mark = GetElement(end - 1);
    if (next == m_regions.end() || next->left != region.left || next->right != region.right ||
        mark->GetKind() != kElemParagraph)
        return -1;
    // The paragraph's first line and its mark's line lie in the same region, as wide as this
    // one and the only one on their rows in the column: so do the lines between.
    const auto old = FindShiftRegion(region, column, index, gap);
    if (old == m_regions.end() || mark->GetLineTop() + mark->m_nLineHeight > old->bottom ||
        mark->m_x < old->left || mark->m_x > old->right)
        return -1;
    // Line by line as the flow goes: a line stays when its height fits above the region's
    // bottom and goes on when one of its elements alone does not (the flow tests each word,
    // as high as its highest element at least and as the line at most).
    const int pageHeight = column.Height();
    const CFlowRegion* in = &region;
    int top = lineTop;
    int movedOn = -1;
    int movedOnTop = 0;
    for (int start = index; start < end;) {
        const int oldTop = GetElement(start)->GetLineTop();
        const int height = GetElement(start)->m_nLineHeight;
        int tallest = 0;
        int lineEnd = start;
        for (; lineEnd < end && GetElement(lineEnd)->GetLineTop() == oldTop; ++lineEnd)
            tallest = std::max(tallest, static_cast<int>(GetElement(lineEnd)->m_nHeight));
        if (height <= 0 || height + gap >= pageHeight)
            return -1;
        if (top + height + gap / 2 > in->bottom) {
            if (movedOn >= 0 || top + tallest + gap / 2 <= in->bottom)
                return -1;
            movedOn = start;
            in = &*next;
            top = next->top + gap / 2;
            movedOnTop = top;
            if (top + height + gap / 2 > in->bottom)
                return -1;
        }
        top += height + gap;
        start = lineEnd;
    }
    if (movedOn < 0)
        return -1;
    const int stayDy = lineTop - GetElement(index)->GetLineTop();
    const int onDy = movedOnTop - GetElement(movedOn)->GetLineTop();
    TakeParagraphOffShiftRun(index, end);
    ShiftElements(index, movedOn, stayDy);
    ShiftElements(movedOn, end, onDy);
    LinesMoved(index);
    ElementsTouchedBefore(end);
    m_nFlowLimit = end;
    m_linesMovedOn = {movedOn, end, next};
    return movedOn;
}

int CWordPageSet::ParagraphsEnd(int end) {
    if (end <= 0 || end >= GetCount() || IsParagraphEnd(GetElement(end - 1)->GetKind()))
        return end;
    const int mark = TakeWhile(end, [](const CBoardObject* child) {
        return !IsParagraphEnd(static_cast<const CInlineElement*>(child)->GetKind());
    });
    return std::min(mark + 1, GetCount());
}

int CWordPageSet::MarkRunEnd(int end) {
    while (end > 0 && end < GetCount() && IsBreakMark(GetElement(end - 1)->GetKind()) &&
           IsBreakMark(GetElement(end)->GetKind()))
        ++end;
    return end;
}

void CWordPageSet::LayoutAppended(int first) {
    Reflow();
    // The flow starts in the region of the last paragraph laid out before: the added
    // elements have no place yet.
    int start = std::clamp(first - 1, 0, GetCount());
    while (start > 0 && !IsParagraphEnd(GetElement(start - 1)->GetKind()))
        --start;
    LayoutElements(start, GetCount(), start == 0);
}

void CWordPageSet::RelayoutItems() {
    const TextMove move = ReflowForItems();
    if (move.fromStart)
        Layout(TRUE);
    else if (move.first == GetCount())
        UpdatePageCount();
    else
        LayoutUntilInPlace(move.first, move.end);
}

void CWordPageSet::Layout(int fromStart) {
    if (GetCount() == 0)
        return;
    if (fromStart) {
        LayoutElements(0, GetCount(), TRUE);
        return;
    }
    // The range covers the paragraphs around both ends of the selection, whichever of the two
    // comes first, and the empty paragraphs after them, whose marks take the format the last
    // mark of the range takes.
    // A text edit leaves the regions as the last layout found them. A paste may bring marks
    // with a format of their own after marks without one, which then take it.
    LayoutUntilInPlace(
        UnsetMarksStart(std::min(GetLayoutStart(GetAnchor()), GetLayoutStart(GetCaret()))),
        MarkRunEnd(ParagraphsEnd(std::max(GetLayoutEnd(GetAnchor()), GetLayoutEnd(GetCaret())))),
        true);
}

int CWordPageSet::UnsetMarksStart(int first) {
    const auto unset = [this](int start) {
        return start > 0 && static_cast<const CParagraphMark*>(GetElement(start - 1))
                                    ->GetParaFormat()
                                    .m_nAlign == CParaFormat::alignUnset;
    };
    if (!unset(first) || FindParagraphFormat(first).m_nAlign == CParaFormat::alignUnset)
        return first;
    int start = first;
    while (unset(start)) {
        --start;
        while (start > 0 && !IsParagraphEnd(GetElement(start - 1)->GetKind()))
            --start;
    }
    return start;
}

// Layout(0) measures and flows the paragraphs around the anchor and the caret. After typing,
// every other element of them keeps its measure and every line before the new elements'
// paragraph its elements and place, so this gives the same text: the elements whose measures
// the new ones change are measured again, the spaces that placing a line left without width
// get theirs back in the lines flowed again, and marks without a paragraph format of their own
// take it over from the range's start on, as that flow leaves them.
void CWordPageSet::LayoutInserted() {
    // The anchor comes first: its paragraphs start the range, the caret's end it.
    const InsertionSpan span = InsertionSpanOf(GetAnchor().m_nIndex, GetCaret().m_nIndex);
    const int rangeFirst = span.rangeFirst;
    const int rangeEnd = ParagraphsEnd(span.rangeEnd);
    const auto changed = span.plain
                             ? MeasuresChangedByInsertion(GetAnchor().m_nIndex, GetCaret().m_nIndex,
                                                          rangeFirst, rangeEnd)
                             : std::nullopt;
    if (!changed) {
        LayoutUntilInPlace(rangeFirst, MarkRunEnd(rangeEnd), true);
        return;
    }
    // Layout(0)'s range reaches on over the empty paragraphs after it; the measures change
    // there only when they change up to the range's end.
    const int to = changed->second == rangeEnd ? MarkRunEnd(rangeEnd) : changed->second;
    const int from = changed->first;
    const int anchor = GetAnchor().m_nIndex;
    const int paragraphStart = FlowStartInRegion(span.flowStart, anchor);
    // A new break mark gives the lines before it another paragraph's format.
    bool newMark = false;
    for (int i = anchor; i < GetCaret().m_nIndex && !newMark; ++i)
        newMark = IsBreakMark(GetElement(i)->GetKind());
    const int first = newMark ? paragraphStart : EditedLineStart(paragraphStart, from);
    const int end = ParagraphsEnd(to);
    GetParagraphFormat(rangeFirst);
    const int kept = GetCaret().m_nIndex;
    const bool keptStartsLine = StartedLineAfter(anchor - 1, kept);
    FlowEdited(first, kept, keptStartsLine, MeasureEdited(from, kept, to), end);
}

bool CWordPageSet::StartedLineAfter(int before, int index) {
    return before >= 0 && index < GetCount() && !IsParagraphEnd(GetElement(before)->GetKind()) &&
           GetElement(before)->GetLineTop() != GetElement(index)->GetLineTop();
}

int CWordPageSet::MeasureEdited(int first, int kept, int end) {
    kept = std::clamp(kept, first, end);
    auto& before = m_lineStop.keptMeasures;
    before.clear();
    for (int i = kept; i < end; ++i) {
        const CInlineElement* e = GetElement(i);
        before.push_back({e->m_nWidth, e->m_nHeight, e->m_nAscent});
    }
    MeasureElements(first, end);
    int same = end;
    while (same > kept) {
        const CInlineElement* e = GetElement(same - 1);
        if (before[static_cast<size_t>(same - 1 - kept)] !=
            std::array<int, 3>{e->m_nWidth, e->m_nHeight, e->m_nAscent})
            break;
        --same;
    }
    return same;
}

void CWordPageSet::FlowEdited(int first, int kept, bool keptStartsLine, int measuredEnd, int end) {
    MeasureCollapsedSpaces(first, measuredEnd);
    m_lineStop.kept = kept;
    m_lineStop.keptStartsLine = keptStartsLine;
    m_lineStop.measuredEnd = measuredEnd;
    m_lineStop.end = end;
    m_lineStop.restoredSpaces.clear();
    m_lineStop.clearedBreaks.clear();
    m_lineStop.lineStart = -1;
    m_lineStop.stopped = false;
    MeasureCollapsedSpaces(measuredEnd, end, &m_lineStop.restoredSpaces);
    FlowUntilInPlace(first, end, true);
    // Spaces given back their width past the flow's end changed without a line placed there.
    if (!m_lineStop.stopped && measuredEnd < end)
        ElementsTouchedBefore(end);
    m_lineStop.measuredEnd = INT_MAX;
}

void CWordPageSet::NoteLineEnd(int next) {
    // Lines that share a top (across regions) count as one: the flow does not look for the
    // rest in place there.
    const bool started =
        next == m_lineStop.kept ? m_lineStop.keptStartsLine : StartedLineAfter(next - 1, next);
    m_lineStop.lineStart =
        next >= m_lineStop.measuredEnd && next < m_lineStop.end && started ? next : -1;
}

// The line starts at the same element, top and region, as a continuation line of the same
// paragraph, so with the same frame; the elements from there on keep their measures and, the
// break class after its first element being the same whatever came before, their break
// opportunities: greedy lines from there break as they did, and the text after the range
// stands where it stood.
bool CWordPageSet::EndsFlowInPlace(int start, int lineTop) {
    if (start != m_lineStop.lineStart)
        return false;
    const CInlineElement* first = GetElement(start);
    if (first->GetLineTop() != lineTop || !BreakClassesRestartAt(first->GetKind()) ||
        FindRegionOf(start) != m_flowRegion)
        return false;
    for (int i : m_lineStop.restoredSpaces) {
        if (i >= start)
            GetElement(i)->m_nWidth = 0;
    }
    for (int i : m_lineStop.clearedBreaks) {
        if (i >= start && i < m_lineStop.end)
            GetElement(i)->m_bBreakBefore = 1;
    }
    m_lineStop.stopped = true;
    return true;
}

int CWordPageSet::InsertionFlowStart(int index) {
    return FlowStartInRegion(CTextBlock::InsertionFlowStart(index), index);
}

// A line ends before the word that starts the next one when that word does not fit, so the
// lines before the one that holds the first element an edit measures again keep their breaks,
// but for the line just before it, back up to which a word after it may move.
int CWordPageSet::EditedLineStart(int start, int changed) {
    const int i = changed - 1;
    if (i <= start || IsParagraphEnd(GetElement(i)->GetKind()))
        return start;
    return LineStartBack(start, i, 2);
}

int CWordPageSet::LineStartBack(int start, int i, int lines) {
    const int firstTop = GetElement(start)->GetLineTop();
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            --i;
        const int top = GetElement(i)->GetLineTop();
        if (top == firstTop)
            return start;
        while (i > start && GetElement(i - 1)->GetLineTop() == top) {
            if (IsParagraphEnd(GetElement(i - 1)->GetKind()))
                return start;
            --i;
        }
        if (i <= start || IsParagraphEnd(GetElement(i - 1)->GetKind()))
            return start;
    }
    // The line starts in the same region as the line before it, and with a word as the
    // paragraph's break classes find it, not one cut at a region's width.
    if (FindRegionOf(i) != FindRegionOf(i - 1))
        return start;
    int paragraph = i;
    while (paragraph > 0 && !IsParagraphEnd(GetElement(paragraph - 1)->GetKind()))
        --paragraph;
    ComputeBreakClasses(paragraph, i + 1, i);
    return GetElement(i)->m_bBreakBefore ? i : start;
}

int CWordPageSet::FlowStartInRegion(int start, int index) {
    if (start > 0 && start < index && !InSameRegion(start, start - 1)) {
        do
            --start;
        while (start > 0 && !IsParagraphEnd(GetElement(start - 1)->GetKind()));
    }
    return start;
}

void CWordPageSet::LayoutElements(int first, int end, BOOL fromStart) {
    if (!fromStart) {
        LayoutUntilInPlace(first, end);
        return;
    }
    MeasureElements(first, end);
    FlowElements(first, end, fromStart);
}

int CWordPageSet::FlowToLimit(int first, int end) {
    m_nFlowLimit = end;
    m_nFlowStoppedAt = -1;
    FlowElements(first, end, FALSE);
    m_nFlowLimit = INT_MAX;
    return m_nFlowStoppedAt;
}

void CWordPageSet::FlowElements(int first, int end, BOOL fromStart) {
    m_nCachedFormatStart = m_nCachedFormatEnd = -1;
    m_linesMovedOn.first = -1;
    int paragraph = first;
    while (paragraph > 0 && !IsParagraphEnd(GetElement(paragraph - 1)->GetKind()))
        --paragraph;
    // A line inside a paragraph starts with a word as the paragraph's break classes find it;
    // the lines before it keep theirs, cut words included.
    ComputeBreakClasses(paragraph, end, first,
                        m_lineStop.measuredEnd < end ? &m_lineStop.clearedBreaks : nullptr);
    auto it = m_regions.begin();
    if (!fromStart && first != 0)
        it = FindRegionOf(first);
    if (it == m_regions.end()) {
        ShowOverflow();
        return;
    }
    CFlowRegion region = *it;
    m_shiftHint = it;
    m_flowRegion = it;
    // Inside a paragraph the flow takes up the line where it stands, in its region as a flow
    // from the paragraph's start finds it.
    int lineTop = first > paragraph ? GetElement(first)->GetLineTop() : INT_MIN;
    if (!fromStart && first != 0 && first == paragraph)
        region.top = GetElement(first)->GetLineTop() -
                     GetLineGap(ParagraphFormatAt(first).m_nLineSpacing) / 2;
    CRect firstPage;
    GetPageRect(&firstPage, 0);
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    const std::vector<CFlowRegion> columns = SplitIntoColumns(area);
    int index = first;
    int paraStart = first > paragraph ? 0 : 1;
    for (;;) {
        CRect column;
        if (ColumnAt(columns, (region.left + region.right) / 2, &column)) {
            column.top = firstPage.top;
            column.bottom = firstPage.bottom;
            if (FlowParagraph(&index, &paraStart, region, column, fromStart, lineTop))
                break;
        }
        lineTop = INT_MIN;
        const int page = region.page;
        ++it;
        if (paraStart == 2) {
            // After a page break the text goes on at the first region of a later page, once.
            while (it != m_regions.end() && it->page == page)
                ++it;
            paraStart = 1;
        }
        if (it == m_regions.end()) {
            // The regions are used up: the rest of the text keeps the positions it had.
            m_bTextPastRegions = true;
            break;
        }
        region = *it;
        m_flowRegion = it;
    }
    if (fromStart && it != m_regions.end())
        m_bTextPastRegions = false;
    UpdatePageCount();
}

BOOL CWordPageSet::FlowParagraph(int* pIndex, int* pParaStart, const CFlowRegion& region,
                                 const CRect& column, BOOL fromStart, int firstLineTop) {
    const int count = GetCount();
    int index = *pIndex;
    if (index >= count)
        return TRUE;
    CParaFormat format = ParagraphFormatAt(index);
    int gap = GetLineGap(format.m_nLineSpacing);
    const int pageHeight = column.Height();
    const int columnWidth = column.Width();
    const bool fullWidth = region.left == column.left && region.right == column.right;
    const bool goesOn = firstLineTop != INT_MIN;
    int lineTop = goesOn ? firstLineTop : region.top + gap / 2;
    LineFrame frame = FrameFor(region, column, format, *pParaStart);
    if (!goesOn) {
        int w = 0, h = 0, a = 0, kind = 0, others = 0, spaces = 0;
        ScanLine(index, &w, &h, &a, &kind, &others, &spaces, std::max(frame.width, columnWidth));
        const bool fits = w <= frame.width || w > columnWidth || fullWidth;
        if (pageHeight < gap + h || region.bottom < lineTop + h + gap / 2 || !fits)
            return FALSE;
    }
    LineState line;
    int lineStart = index;
    // Places the pending line; TRUE when it found the rest of the text already in place.
    auto place = [&](int end, int kind) {
        LinePlacement placement;
        placement.start = lineStart;
        placement.end = end;
        placement.metrics = line;
        placement.endKind = kind;
        placement.firstLine = *pParaStart != 0;
        placement.x = frame.start;
        placement.y = lineTop;
        placement.alignment = format.m_nAlign;
        placement.availableWidth = frame.width;
        if (kind == lineEndWrap)
            NoteLineEnd(end);
        if (PlaceLine(placement, fromStart != FALSE, m_nFlowLimit) != 0)
            return true;
        if (placement.firstLine && lineStart >= m_nFlowLimit) {
            m_nFlowStoppedAt = lineStart;
            return true;
        }
        return false;
    };
    // Starts the next line of the paragraph; TRUE when it found the rest in place.
    auto nextLine = [&](int start) {
        lineTop += line.height + gap;
        *pParaStart = 0;
        frame = FrameFor(region, column, format, 0);
        lineStart = start;
        line = LineState();
        return EndsFlowInPlace(start, lineTop);
    };
    auto nextParagraph = [&](int start, int kind) {
        const CParaFormat next = ParagraphFormatAt(start);
        const int nextGap = GetLineGap(next.m_nLineSpacing);
        lineTop += line.height + gap / 2 + nextGap / 2;
        gap = nextGap;
        format = next;
        *pParaStart = kind;
        frame = FrameFor(region, column, format, kind);
        lineStart = start;
        line = LineState();
    };
    // After a line that ends with a mark or inside a paragraph: TRUE when the text is
    // finished or the rest found in place; sets done when the region ends.
    auto afterLine = [&](int next, int kind, bool* done) {
        if (kind == lineEndText) {
            *pIndex = next;
            return TRUE;
        }
        if (kind == lineEndWrap)
            return nextLine(next) ? TRUE : FALSE;
        nextParagraph(next, kind);
        if (kind == lineEndPage) {
            *pIndex = next;
            *done = true;
        }
        return FALSE;
    };
    // Paragraphs moved as they stand: the flow goes on after the last one.
    auto afterMoved = [&](int end, int endGap) {
        const CInlineElement* mark = GetElement(end - 1);
        lineTop = mark->GetLineTop();
        line.height = mark->m_nLineHeight;
        gap = endGap;
        index = end;
        bool done = false;
        return afterLine(index, mark->GetKind() == kElemEndOfText ? lineEndText : lineEndParagraph,
                         &done);
    };
    if (index == m_linesMovedOn.first && m_flowRegion == m_linesMovedOn.region) {
        m_linesMovedOn.first = -1;
        if (afterMoved(m_linesMovedOn.end, gap))
            return TRUE;
    }
    while (index < count) {
        if (m_bShiftMoved && index == lineStart && *pParaStart != 0 && index >= m_nFlowLimit) {
            // A paragraph past the measured ones that stands where the flow puts it, in a
            // region as wide, is in place with the rest; one that moved moves with those after
            // it as they stand, as far as they can.
            if (GetElement(index)->GetLineTop() == lineTop) {
                if (FindShiftRegion(region, column, index, gap) != m_regions.end())
                    return TRUE;
            } else {
                const ShiftedText shifted = ShiftParagraphs(index, lineTop, gap, region, column);
                if (shifted.end > index) {
                    if (afterMoved(shifted.end, shifted.gap))
                        return TRUE;
                    continue;
                }
                const int end = ParagraphsEnd(index + 1);
                if (shifted.keptMeasures && *pParaStart == lineEndParagraph) {
                    const int movedOn =
                        MoveLinesAsTheyStand(index, end, lineTop, gap, region, column);
                    if (movedOn >= 0) {
                        *pIndex = movedOn;
                        if (movedOn > index)
                            *pParaStart = 0;
                        return FALSE;
                    }
                }
                // It moved, so it is laid out line by line, measured first as the paragraphs
                // before the limit are; when it holds only characters and its lines stay as
                // wide, but for the spaces that placing its lines left without width.
                TakeParagraphOffShiftRun(index, end);
                m_nRelaidParagraph = index;
                if (shifted.keptMeasures && NextRegionAsWide(region))
                    MeasureCollapsedSpaces(index, end);
                else
                    MeasureElements(index, end);
                ComputeBreakClasses(index, end);
                m_nFlowLimit = end;
            }
        }
        int w = 0, h = 0, a = 0, kind = 0, others = 0, spaces = 0;
        // A run wider than the column is cut into lines; its scan need not go further.
        int next = ScanLine(index, &w, &h, &a, &kind, &others, &spaces,
                            std::max(frame.width, columnWidth));
        const bool pending = index > lineStart;
        if (h + gap >= pageHeight && kind == lineEndScanStopped)
            next = ScanLine(index, &w, &h, &a, &kind, &others, &spaces);
        if (h + gap >= pageHeight) {
            // A run as high as a page: alone on a line of a whole-page region, or not at all.
            if (pending) {
                if (place(index, lineEndWrap))
                    return TRUE;
                *pIndex = index;
                *pParaStart = 0;
                return FALSE;
            }
            if (region.bottom - region.top < pageHeight) {
                *pIndex = index;
                return FALSE;
            }
            line.Join(w, h, a, others, spaces);
            if (place(next, kind))
                return TRUE;
            *pIndex = next;
            if (kind == lineEndText)
                return TRUE;
            *pParaStart = kind == lineEndWrap ? 0 : kind;
            return FALSE;
        }
        if (lineTop + h + gap / 2 > region.bottom) {
            *pIndex = lineStart;
            return FALSE;
        }
        if (w <= frame.width) {
            if (line.width + w > frame.width) {
                if (place(index, lineEndWrap) || nextLine(index))
                    return TRUE;
                continue;
            }
            line.Join(w, h, a, others, spaces);
            index = next;
            if (kind == lineEndWrap)
                continue;
            if (place(next, kind))
                return TRUE;
            bool done = false;
            if (afterLine(next, kind, &done))
                return TRUE;
            if (done)
                return FALSE;
            continue;
        }
        if (w > columnWidth || frame.indented) {
            if (pending && (place(index, lineEndWrap) || nextLine(index)))
                return TRUE;
            if (!fullWidth) {
                *pIndex = index;
                *pParaStart = 0;
                return FALSE;
            }
            if (next - index > 1) {
                // Cut at the available width; the part that fits becomes the pending line.
                int cw = 0, ch = 0, ca = 0, ck = 0, co = 0, cs = 0;
                index = MeasureWord(index, &cw, &ch, &ca, &ck, &co, &cs, frame.width);
                line.Join(cw, ch, ca, co, cs);
                continue;
            }
            line.Join(w, h, a, others, spaces);
            if (place(next, kind))
                return TRUE;
            index = next;
            bool done = false;
            if (afterLine(next, kind, &done))
                return TRUE;
            if (done)
                return FALSE;
            continue;
        }
        *pIndex = lineStart;
        return FALSE;
    }
    if (index > lineStart)
        place(count, lineEndText);
    *pIndex = count;
    return TRUE;
}
