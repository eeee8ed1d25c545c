/*
 * Holds the board page's geometry, page count, storage and painting, all on one canvas of stacked
 * pages. The document's paper values become twips once, and the page, text and column rectangles
 * are worked out from them. The text is laid out in the flow regions cut from those columns, so
 * the regions are brought up to date before a layout. The page count then follows from the last
 * text element, the items and the ink, in that order, each stage starting from the count the one
 * before left. Painting asks whether the regions stand in order to decide how far the walk over
 * the lines must go.
 */
#include "documents/pageset/WordPageSet.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Units.h"
#include "objects/items/BoardItem.h"
#include "objects/items/CreateTracker.h"
#include "platform/Archive.h"
#include "platform/DC.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/TextMeasure.h"

#include <algorithm>
#include <climits>

namespace {

// Schema 1 closes the page with this many reserved words and reserved strings.
constexpr int kReservedCount = 16;
// Half the gap between two columns, per unit of column spacing.
constexpr int kHalfColumnGap = 210;

} // namespace

// Builds a page that already satisfies what layout and caret need: a text with its end mark, and a
// caret on that mark. The formats are set first because the mark takes its character format from
// the page. Reflow comes before Layout, since the text can only be placed in regions that exist.
CWordPageSet::CWordPageSet(CWordDoc* document)
    : CPageSet(document), m_itemList(document, nullptr), m_strStepId(NewGuidName()),
      m_regionCursor(m_regions.end()) {
    m_nType = 2;
    ChangeParaFormat().m_nAlign = CParaFormat::alignJustify;
    ChangeParaFormat().m_nLineSpacing = 2;
    GetPageAttributes()->SetActiveText(this);
    auto mark = std::make_unique<CParagraphMark>(document, this, kElemEndOfText);
    mark->ChangeParaFormat().m_nAlign = CParaFormat::alignJustify;
    mark->ChangeParaFormat().m_nLineSpacing = 2;
    mark->SetFormat(GetCharFormat());
    Add(std::move(mark));
    SetCaret(CTextPosition(0, GetName()));
    Reflow();
    Layout(TRUE);
}

CWordPageSet::~CWordPageSet() {
    ClearRegions();
}

// Converts the document's paper values to twips and keeps the result until one of the eight source
// values differs. The values are compared on each call, so a changed document needs no notice to
// this class. Without a document all measures are zero.
CWordPageSet::PageSetup CWordPageSet::GetPageSetup() const {
    const auto* doc = static_cast<const CWordDoc*>(m_pDocument);
    if (!doc)
        return {};
    const std::array<int, 8> source = {
        doc->m_nPageWidth,   doc->m_nPageHeight,   doc->m_nLeftMargin,  doc->m_nTopMargin,
        doc->m_nRightMargin, doc->m_nBottomMargin, doc->m_nColumnCount, doc->m_nColumnSpacing};
    // The flag is needed besides the comparison: the kept source starts as eight zeros, which a
    // document of zeros would match before anything was converted.
    if (m_bSetupKnown && source == m_setupSource)
        return m_setup;
    m_setupSource = source;
    m_setup.width = MmToTwips(doc->m_nPageWidth);
    m_setup.height = MmToTwips(doc->m_nPageHeight);
    m_setup.margins = MmToTwipsRect(doc->m_nLeftMargin, doc->m_nTopMargin, doc->m_nRightMargin,
                                    doc->m_nBottomMargin);
    m_setup.columns = doc->m_nColumnCount;
    m_setup.spacing = doc->m_nColumnSpacing;
    m_bSetupKnown = true;
    return m_setup;
}

// The bounds depend on the paper size and kBoundPages alone, not on the pages in use; GetTotalSize
// is the one that follows the page count.
CRect* CWordPageSet::GetLayoutBounds(CRect* out) {
    const PageSetup setup = GetPageSetup();
    out->SetRect(0, 0, setup.width + 2 * kPageGap,
                 kBoundPages * (setup.height + kPageGap) + kPageGap);
    return out;
}

// Each call takes the current count as the new reference, so a change is reported once and a
// second caller would miss it. The reference starts at 0 and the count is at least 1, so the first
// call returns TRUE.
BOOL CWordPageSet::PageCountChanged() {
    if (m_nPageCount == m_nPrevPageCount)
        return FALSE;
    m_nPrevPageCount = m_nPageCount;
    return TRUE;
}

CSize* CWordPageSet::GetTotalSize(CSize* out) {
    const PageSetup setup = GetPageSetup();
    out->cx = setup.width + 2 * kPageGap;
    out->cy = m_nPageCount * (setup.height + kPageGap) + kPageGap;
    return out;
}

// Pages repeat every height + kPageGap twips. With a height of 16838, page 0 runs from 200 to
// 17038 and page 1 starts at 17038 + 200 = 17238.
CRect* CWordPageSet::GetPageRect(CRect* out, int page) {
    const PageSetup setup = GetPageSetup();
    const int top = page * (setup.height + kPageGap) + kPageGap;
    out->SetRect(kPageGap, top, setup.width + kPageGap, top + setup.height);
    return out;
}

CRect* CWordPageSet::GetPageTextRect(CRect* out, int page) {
    const PageSetup setup = GetPageSetup();
    GetPageRect(out, page);
    const CRect& m = setup.margins;
    out->SetRect(kPageGap + m.left, out->top + m.top, kPageGap + setup.width - m.right,
                 out->bottom - m.bottom);
    return out;
}

CFlowRegion* CWordPageSet::GetPageTextRegions(CFlowRegion* out, int page) {
    const PageSetup setup = GetPageSetup();
    CRect rect;
    GetPageRect(&rect, page);
    const CRect& m = setup.margins;
    out->left = kPageGap + m.left;
    out->top = rect.top + m.top;
    out->right = setup.width - m.right;
    out->bottom = rect.bottom - m.bottom - kPageGap;
    out->page = page;
    return out;
}

// Page 0 stands for every page, as they all share one setup.
CSize* CWordPageSet::GetTextAreaSize(CSize* out) {
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    out->cx = area.right - area.left;
    out->cy = area.bottom - area.top;
    return out;
}

// Gives one region per column, left to right, each with the area's top, bottom and page number. A
// column count outside 1 to 4 gives an empty list.
std::vector<CFlowRegion> CWordPageSet::SplitIntoColumns(const CFlowRegion& area) const {
    const PageSetup setup = GetPageSetup();
    const int n = setup.columns;
    const int s = setup.spacing;
    const int width = area.right - area.left;
    std::vector<CFlowRegion> columns;
    auto add = [&](int left, int right) {
        CFlowRegion column = area;
        column.left = left;
        column.right = right;
        columns.push_back(column);
    };
    if (n == 1) {
        add(area.left, area.right);
    } else if (n == 2) {
        // With spacing 1 and an area from 0 to 9000, the columns are 0 to 4290 and 4710 to 9000:
        // 210 twips are taken on either side of the middle.
        add(area.left, area.left + width / 2 - kHalfColumnGap * s);
        add(area.left + width / 2 + kHalfColumnGap * s, area.right);
    } else if (n == 3 || n == 4) {
        // With three columns, spacing 1 and an area from 0 to 9000, the gap is 420 and each column
        // (9000 - 840) / 3 = 2720 wide, so they start at 0, 3140 and 6280.
        const int gap = 2 * kHalfColumnGap * s;
        const int c = (width - (n - 1) * gap) / n;
        int left = area.left;
        for (int i = 0; i < n; ++i) {
            // The last column ends at the area's own edge, so the twips lost in the integer
            // division go to it.
            add(left, i == n - 1 ? area.right : left + c);
            left += c + gap;
        }
    }
    return columns;
}

BOOL CWordPageSet::GetColumnAt(int x, CRect* out) {
    CFlowRegion area;
    GetPageTextRegions(&area, 0);
    return ColumnAt(SplitIntoColumns(area), x, out);
}

// Both edges count as inside and the first match wins. An x in the gap between columns or in a
// margin gives FALSE and leaves out as it was.
BOOL CWordPageSet::ColumnAt(const std::vector<CFlowRegion>& columns, int x, CRect* out) {
    for (const CFlowRegion& column : columns) {
        if (x >= column.left && x <= column.right) {
            out->SetRect(column.left, 0, column.right, 1);
            return TRUE;
        }
    }
    return FALSE;
}

// The gap above a page belongs to that page. With a height of 16838 both the first bottom and the
// pitch are 17038: y 17037 gives page 0, y 17038 gives 0 / 17038 + 1 = page 1, and y 34076 gives
// page 2. A y above the canvas gives page 0. The sums are 64-bit so that large heights cannot
// overflow.
int CWordPageSet::PageIndexFromY(int, int y) {
    const PageSetup setup = GetPageSetup();
    const LONGLONG pitch = static_cast<LONGLONG>(setup.height) + kPageGap;
    const LONGLONG firstBottom = kPageGap + static_cast<LONGLONG>(setup.height);
    if (y < firstBottom || pitch <= 0)
        return 0;
    const LONGLONG page = (y - firstBottom) / pitch + 1;
    return page > kLastRegionPage ? -1 : static_cast<int>(page);
}

BOOL CWordPageSet::PageFromPoint(CRect* out, int x, int y) {
    const int page = PageIndexFromY(x, y);
    if (page < 0)
        return FALSE;
    CRect rect;
    GetPageRect(&rect, page);
    // PageIndexFromY also names a page for points in a gap or beside the paper, so the rectangle
    // has to confirm the hit.
    if (!rect.PtInRect(CPoint(x, y)))
        return FALSE;
    *out = rect;
    return TRUE;
}

int CWordPageSet::GetContentBottom() {
    int bottom = 0;
    if (GetCount() > 0) {
        const CInlineElement* last = GetElement(GetCount() - 1);
        bottom = last->GetY() + last->m_nHeight;
    }
    for (int i = 0; i < m_itemList.GetCount(); ++i)
        bottom = std::max<int>(bottom, m_itemList.GetAt(i)->GetRect().bottom);
    return bottom;
}

// Clearing the list invalidates its iterators, so the cursor is set to the end again. Dropping the
// cut flag makes the next Reflow cut every page anew instead of comparing with cuts that no longer
// exist.
void CWordPageSet::ClearRegions() {
    m_regions.clear();
    m_regionCursor = m_regions.end();
    m_bRegionsCut = false;
    m_regionCuts.clear();
}

const CFlowRegion* CWordPageSet::GetFirstRegion() {
    m_regionCursor = m_regions.begin();
    return m_regionCursor == m_regions.end() ? nullptr : &*m_regionCursor;
}

const CFlowRegion* CWordPageSet::GetNextRegion() {
    // At the end the cursor stays put: stepping past the end of a list is undefined.
    if (m_regionCursor == m_regions.end())
        return nullptr;
    ++m_regionCursor;
    return m_regionCursor == m_regions.end() ? nullptr : &*m_regionCursor;
}

// The kept count holds only while everything it was worked out from is the same. An item whose
// bounds do not follow its revision leaves valid false, so the items are then walked at each
// count.
bool CWordPageSet::SameItemPages(int countBefore, int pageHeight) const {
    const ItemPageCount& kept = m_itemPages;
    return kept.counted && kept.valid && kept.countBefore == countBefore &&
           kept.pageHeight == pageHeight && kept.stamp == m_itemList.GetStamp();
}

// Slots are matched by position: an item put in the middle of the list shifts the later ones,
// which are then asked for their bounds again. Clearing counted here makes UpdatePageCount count
// the items anew.
void CWordPageSet::TakeItemBounds() {
    ItemPageCount& kept = m_itemPages;
    const CItemList::Stamp stamp = m_itemList.GetStamp();
    if (kept.valid && kept.stamp == stamp)
        return;
    kept.items.resize(static_cast<size_t>(m_itemList.GetCount()));
    kept.stamp = stamp;
    kept.valid = true;
    kept.counted = false;
    ItemBound* bound = kept.items.data();
    m_itemList.TakeWhile(0, [&](CBoardObject* object) {
        auto* item = static_cast<CBoardItem*>(object);
        ItemBound& taken = *bound++;
        // All three tests are needed: the same item in this slot, unchanged, and of a kind whose
        // revision tells when its bounds change.
        if (taken.item == item && taken.revision == item->GetRevision() && taken.follows)
            return true;
        taken = {item, item->GetRevision(), {}, item->GetWrap(), item->BoundFollowsRevision()};
        item->GetBoundRect(&taken.bound);
        kept.valid = kept.valid && taken.follows;
        return true;
    });
}

// Works in three stages, text, items and ink, and stores the count only at the end. A position
// beyond the last page with regions counts as kLastRegionPage + 1 pages.
void CWordPageSet::UpdatePageCount() {
    int count = 1;
    if (GetCount() > 0) {
        const CPoint centre = GetElement(GetCount() - 1)->GetCenter();
        const int page = PageIndexFromY(centre.x, centre.y);
        count = page < 0 ? kLastRegionPage + 1 : page + 1;
    }
    // The last page's rectangle changes only with the count.
    CRect last;
    GetPageRect(&last, count - 1);
    auto raise = [&](const CRect& bound) {
        if (bound.bottom <= last.bottom)
            return;
        // Taking off the gap keeps an item that only reaches into the space under the last page
        // from adding one. With a height of 16838, a bottom at 17200 is looked up at 17000 and
        // stays on page 0, while one at 17238 is looked up at 17038 and makes two pages.
        const int page = PageIndexFromY(bound.left, bound.bottom - kPageGap);
        const int raised = std::max(count, page < 0 ? kLastRegionPage + 1 : page + 1);
        if (raised != count) {
            count = raised;
            GetPageRect(&last, count - 1);
        }
    };
    // The items' share is walked again only when the count they start from, the page height,
    // the items or their order changed, or an item changed what its bounds follow; the walk
    // asks only the items that changed for their bounds.
    const int pageHeight = GetPageSetup().height;
    if (SameItemPages(count, pageHeight)) {
        count = m_itemPages.countAfter;
        // The last page's rectangle has to follow the count here too, because the ink strokes
        // below are compared with it.
        GetPageRect(&last, count - 1);
    } else {
        TakeItemBounds();
        m_itemPages.countBefore = count;
        m_itemPages.pageHeight = pageHeight;
        for (const ItemBound& item : m_itemPages.items)
            raise(item.bound);
        m_itemPages.countAfter = count;
        m_itemPages.counted = true;
    }
    // Every layout ends here, typing included: the strokes' share is walked again only when
    // the strokes or the count they start from changed, and strokes added since the last walk
    // go on from the count it left (raising only ever raises it).
    CInkStrokeList* ink = GetInkStrokes();
    const InkPageCount key{ink->GetRevision(), count, GetPageSetup().height, 0};
    int first = 0;
    if (key.countBefore == m_inkPages.countBefore && key.pageHeight == m_inkPages.pageHeight) {
        // A negative answer means the kept count cannot be continued: first stays 0 and every
        // stroke is walked from the count the items left.
        const int added = ink->AppendedSince(m_inkPages.revision);
        if (added >= 0) {
            first = ink->GetCount() - added;
            count = m_inkPages.countAfter;
            GetPageRect(&last, count - 1);
        }
    }
    for (int i = first; i < ink->GetCount(); ++i)
        raise(ink->GetAt(i)->GetBoundingRect());
    m_inkPages = key;
    m_inkPages.countAfter = count;
    m_nPageCount = static_cast<WORD>(count);
}

void CWordPageSet::ShowOverflow() {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->ShowMessage(u"内容溢出!");
}

// The order of text, items, ink and reserved fields is the record's format, and Load reads it in
// the same order. A change here needs the same change there.
void CWordPageSet::Store(CArchive& ar, int schema) {
    CTextBlock::Store(ar, schema);
    m_itemList.Store(ar, schema);
    GetInkStrokes()->Store(ar);
    if (schema != 1)
        return;
    for (int i = 0; i < kReservedCount; ++i)
        ar << DWORD(0);
    for (int i = 0; i < kReservedCount; ++i)
        ar << CString();
}

void CWordPageSet::Load(CArchive& ar, int schema) {
    // The active text and formats are noted before the temporary page is built and read, so that a
    // failure can put them back before the exception goes on to the caller.
    CPageAttributes* attributes = GetPageAttributes();
    CTextBlock* const previousActive = attributes->GetActiveText();
    const CCharFormat previousCharFormat = attributes->m_charFormat;
    const CParaFormat previousParaFormat = attributes->m_paraFormat;
    // Everything is read into a page of its own first; this page changes only once the whole
    // record has been read.
    CWordPageSet loaded(static_cast<CWordDoc*>(m_pDocument));
    try {
        loaded.CTextBlock::Load(ar, schema);
        loaded.m_itemList.Load(ar, schema);
        loaded.GetInkStrokes()->Load(ar);
        if (schema == 1) {
            DWORD word = 0;
            CString text;
            // The reserved values are read and dropped, but they must be read: whatever follows
            // the page in the archive starts after them.
            for (int i = 0; i < kReservedCount; ++i)
                ar >> word;
            for (int i = 0; i < kReservedCount; ++i)
                ar >> text;
        }
    } catch (...) {
        // A text box read before the failure may have taken the caret of this page.
        attributes->RestoreActiveText(previousActive);
        attributes->m_charFormat = previousCharFormat;
        attributes->m_paraFormat = previousParaFormat;
        throw;
    }
    // From here on the page changes. The old content moves into the temporary page and goes with
    // it when this method returns.
    SwapChildren(loaded);
    const CString name = GetName();
    const BYTE level = GetLevel();
    // A text position carries the name of its text, as the constructor's caret shows, so the page
    // takes the loaded name along with the loaded caret and anchor.
    SetName(loaded.GetName());
    SetLevel(loaded.GetLevel());
    loaded.SetName(name);
    loaded.SetLevel(level);
    SetCharFormat(loaded.GetCharFormat());
    SetParaFormat(loaded.GetParaFormat());
    ChangeCaret() = loaded.GetCaret();
    SetAnchor(loaded.GetAnchor());
    m_dragStart = loaded.m_dragStart;
    m_itemList.SwapChildren(loaded.m_itemList);
    GetInkStrokes()->Swap(*loaded.GetInkStrokes());
    // Pointers into the replaced content go; the loaded caret holder takes over.
    attributes->m_pHitObject = nullptr;
    // If the loaded page text held the caret, this page takes it over. If the active text is still
    // the earlier one and not this page, it is cleared. Otherwise the active text stays as it is.
    if (loaded.GetPageAttributes()->GetActiveText() == &loaded)
        attributes->SetActiveText(this);
    else if (attributes->GetActiveText() == previousActive && previousActive != this)
        attributes->SetActiveText(nullptr);
    // The regions must be cut around the loaded items before the text flows into them.
    Reflow();
    Layout(TRUE);
}

void CWordPageSet::RegisterFormats(int mode) {
    CTextBlock::RegisterFormats(mode);
    m_itemList.RegisterFormats(mode);
}

void CWordPageSet::MarkImagesUsed(int mode) {
    CTextBlock::MarkImagesUsed(mode);
    m_itemList.MarkImagesUsed(mode);
}

void CWordPageSet::DrawSelection(CDC* dc, double zoom, int originX, int originY) {
    CCreateTracker* tracker = GetPageAttributes()->GetTracker();
    if (tracker && tracker->IsActive()) {
        tracker->DrawFeedback(dc, originX, originY);
        return;
    }
    const int selected = m_itemList.GetSelectedCount();
    for (int i = 0; i < selected; ++i)
        m_itemList.GetSelectedAt(i)->DrawHandles(dc, zoom, originX, originY);
    if (selected == 0)
        CTextBlock::DrawSelection(dc, zoom, originX, originY);
}

// With regions from 1640 to 5000 and from 7000 to 15000 the answer is true. Two columns that both
// run from 1640 to 15000 give false, as the second starts above the first one's bottom. A page
// without regions passes.
bool CWordPageSet::LinesStandInOrderFrom(int page) {
    if (m_bTextPastRegions || PlacedAboveALine())
        return false;
    // A later page's lines all lie below this page; on it, each region must start at or
    // below the bottom of every region the text filled before.
    const auto [first, end] = RegionsOfPages(page, page);
    int lowest = INT_MIN;
    for (auto it = first; it != end; ++it) {
        if (it->top < lowest)
            return false;
        lowest = std::max(lowest, it->bottom);
    }
    return true;
}

bool CWordPageSet::LinesStandInOrderAt(int y) {
    const int page = PageIndexFromY(0, y);
    // Past the last page with regions nothing is known about the order, so the answer is false.
    return page >= 0 && LinesStandInOrderFrom(page);
}

std::vector<CBoardItem*> CWordPageSet::ItemsShownIn(const CRect& visible) {
    // Layer after layer, each in the list's order: the items that show are found in list order
    // once rather than once per layer.
    std::vector<CBoardItem*> shown;
    m_itemPaint.FindShown(m_itemList, visible, &shown);
    // The sort has to be stable: items of the same layer keep the list's order, which decides
    // which one is painted on top.
    std::stable_sort(shown.begin(), shown.end(), [](const CBoardItem* a, const CBoardItem* b) {
        return a->GetLayer() < b->GetLayer();
    });
    return shown;
}

// Paints the text first, then the items over it, then the ink over both.
void CWordPageSet::DrawPages(CDC* dc, double zoom, int dx, int dy, int mode, const CRect& visible,
                             BOOL drawInk) {
    CTextMeasure measure(m_pDocument, dc);
    // The text runs page after page, but on one page a later column or the side of an item
    // can stand higher than the lines before it: then only a line past the page that holds
    // the visible bottom ends the walk; the first line below it does when they stand in order.
    const int page = PageIndexFromY(visible.left, visible.bottom);
    CRect last;
    GetPageRect(&last, page);
    // INT_MAX stays when the visible bottom lies past the last page with regions, so no line's
    // position ends the walk early. Otherwise, with a visible bottom of 5000 on page 0 and a
    // height of 16838, the limit is 5000 for lines in order and 17038 for two columns.
    int end = INT_MAX;
    if (page >= 0)
        end = LinesStandInOrderFrom(page) ? visible.bottom : std::max(last.bottom, visible.bottom);
    DrawLines(dc, zoom, dx, dy, mode, &measure, visible.top, visible.bottom, end);
    for (CBoardItem* item : ItemsShownIn(visible))
        item->Draw(dc, zoom, dx, dy, mode, &measure);
    // The text and the items share this measure, so it is restored only after the last item is
    // drawn.
    measure.Restore(dc);
    if (drawInk)
        GetInkStrokes()->DrawAll(dc, zoom, dx, dy);
}
