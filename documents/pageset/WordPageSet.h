// CWordPageSet: the body of a board document. Besides the page set's text, caret and ink it
// holds the page items that float over the text, divides the text into printed pages of the
// document's paper size stacked on one tall canvas, flows the text around the items, and draws
// text, items and ink. All geometry is in document twips.
#pragma once

#include "documents/pageset/PageSet.h"
#include "objects/items/ItemList.h"
#include "objects/items/ItemPaintIndex.h"
#include "richtext/text/FlowRegion.h"

#include <array>
#include <climits>
#include <cstdio>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CDC;
class CInlineElement;
class CMemFile;
class CRtfColorTable;
class CClipboard;
class CRtfFontTable;
class CWordDoc;

class CWordPageSet : public CPageSet {
public:
    // Regions exist for pages 0 to kLastRegionPage; the layout bounds cover kBoundPages pages.
    static constexpr int kLastRegionPage = 500;
    static constexpr int kBoundPages = 500;
    // The border around the pages and the gap between two pages.
    static constexpr int kPageGap = 200;

    // An empty page: only the end-of-text mark, which holds the caret.
    explicit CWordPageSet(CWordDoc* document);
    ~CWordPageSet() override;

    CBoardObject* GetParent() override { return &m_itemList; }
    CItemList* GetItems() { return &m_itemList; }

    // The full form of a board page: the text block, the items, the ink; schema 1 adds 16
    // reserved words and 16 reserved strings. Loading reads everything before it changes the
    // page, so a damaged record leaves the page as it was; then the text flows again.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    void RegisterFormats(int mode) override;
    void MarkImagesUsed(int mode) override;
    // A pending creation's feedback, else the selected items' handles, else the caret or the
    // text selection.
    void DrawSelection(CDC* dc, double zoom, int originX, int originY) override;
    // Positions the text in the flow regions: from element 0, or (not from the start) from the
    // paragraphs around the caret and anchor, stopping where the text is already in place.
    void Layout(int fromStart) override;
    // Measures again only what the new elements change, and flows the text from the start of
    // the paragraph they went into until it is found in place; as Layout(0) otherwise.
    void LayoutInserted() override;
    // As in a text block; and a paragraph that starts in another region than the one before it
    // ends in (beside or below an item, on the next page) may move up into that region: the
    // flow then starts with the paragraph before.
    int InsertionFlowStart(int index) override;
    CRect* GetLayoutBounds(CRect* out) override;

    // Undo and redo (WordPageSetUndo.cpp): at most kUndoLimit snapshots in memory, each with
    // the page setup, all items and ink, the formats, caret and anchor, the text from the
    // second paragraph before the selection to the second after it, and the page attributes.
    // Every edit saves one first; the list is never stored nor sent.
    static constexpr int kUndoLimit = 100;
    void SaveUndo() override;
    void SaveUndoReaching(const CTextPosition& position) override;
    void SaveUndoBeforeTyping() override;
    BOOL CanUndo() override { return UndoTopBelowPageState() >= 0; }
    void Undo() override;
    BOOL CanRedo() override { return m_nUndoTop + 1 < static_cast<int>(m_undoEntries.size()); }
    void Redo() override;
    void ClearUndo() override;
    // The bytes the list holds: every snapshot, and each shared part of them once.
    size_t GetUndoBytes() const;
    // Test tooling: with a handler, every store of the undo list's items also stores them whole
    // and calls the handler when the parts hold other bytes.
    static void SetStoredPartsCheck(std::function<void()> onMismatch);
    // Takes back the step the last SaveUndo pushed and puts back what that save cut from the
    // list (the redo steps, or the oldest step of a full list), as long as nothing else changed
    // the list since; FALSE when there is nothing to take back.
    BOOL DropLastUndo() override;
    BOOL RevertLastStep() override;

    // Delete, Backspace and Select All (WordPageSetEdit.cpp). Without a selected item they act
    // on the text being edited (the page text when none is); with several, Delete removes the
    // items; with one, the item's delete mode decides. Nothing while a mouse button is down.
    BOOL CanDelete() override;
    BOOL Delete() override;
    BOOL CanBackspace() override;
    BOOL Backspace() override;
    // Not while the page text holds nothing but its end mark; items are never selected by it.
    BOOL CanSelectAll() override;
    void SelectAll() override;
    // The clipboard (WordPageSetCopy.cpp, WordPageSetPaste.cpp). Copying writes the page's own
    // forms first and the forms other programs read after them; pasting takes the first form
    // the clipboard offers, pastes it and sends the peer what it needs to paste the same.
    BOOL CanCut() override;
    BOOL Cut() override;
    void ReplayCut() override;
    BOOL CanCopy() override;
    BOOL Copy() override;
    BOOL CanPaste() override;
    BOOL Paste() override;

    // Pastes from clipboard bytes (the peer's paste command runs them with the sender's
    // bytes), each one undo step: items of the block form, cells of the unit form, the own
    // rich-text form, RTF, UTF-16 text and code page 936 text (text up to a zero or the end).
    // Damaged data paste nothing and leave the page and the undo list as they were (FALSE);
    // so does text beyond what a page shows (ContentLimits.h), which the user is told of.
    BOOL PasteBlockData(const BYTE* data, int length);
    BOOL PasteUnitData(const BYTE* data, int length);
    BOOL PasteTextNativeData(const BYTE* data, int length);
    BOOL PasteRtfData(const BYTE* data, int length);
    BOOL PasteUnicodeTextData(const BYTE* data, int length);
    BOOL PasteAnsiTextData(const BYTE* data, int length);
    // The item with the smallest top (then left, then list order) among those the exporters
    // have not marked as written; null when none is left.
    CBoardItem* FindTopItem();
    // Whether an item's top-left corner comes before the element: higher, or as high and
    // left of it. The exporters write such an item before the element.
    static BOOL IsItemBefore(const CRect& bound, const CInlineElement* element);

    // RTF export (WordPageSetRtf.cpp). The tables start with the faces Times New Roman, Arial,
    // Lucida Sans Unicode, Symbol and SimSun (\f0..\f4) and with black (\cf1), then take
    // what the page text, the tables' cells and the text boxes use, and are written.
    void WriteRtfFontTable(FILE* file, CRtfFontTable& fonts);
    void WriteRtfColorTable(FILE* file, CRtfColorTable& colors);
    // The page text with the items interleaved by position: before an element, every item of
    // its page whose top-left corner comes before it is written (topmost first) as a floating
    // shape, or a table as table rows; items below the last text follow it. FALSE when
    // something could not be rendered as a picture (the rest is written all the same).
    BOOL WriteRtfBody(FILE* file, CRtfFontTable& fonts, CRtfColorTable& colors);
    // HTML export (WordPageSetHtml.cpp): the page text in a table as wide as the text area,
    // interrupted by the items placed among its lines (each with the text beside it), then the
    // items below the text. Pictures are saved in pictureFolder as "<name><8 digits>.jpg",
    // numbered by *counter. FALSE when a picture could not be saved.
    BOOL WriteHtmlBody(CArchive& ar, const CString& pictureFolder, const CString& name,
                       int* counter);

    int GetPageCount() const { return m_nPageCount; }
    // TRUE when the page count differs from the one at the previous call.
    BOOL PageCountChanged();
    // Whether the last layout left text past the last page the layout covers (kBoundPages),
    // where it cannot be shown.
    BOOL HasTextPastThePages() const { return m_bTextPastRegions ? TRUE : FALSE; }
    // Whether the lines on the page that holds y and after it stand in order, as
    // LinesStandInOrderFrom tells: then no element after a line on that page paints above the
    // line's top, but for a paragraph mark's picture.
    bool LinesStandInOrderAt(int y);
    CSize* GetTotalSize(CSize* out);
    CRect* GetPageRect(CRect* out, int page);
    CRect* GetPageTextRect(CRect* out, int page);
    // The flow area of a page: inside its text rectangle, 200 twips short at the right and
    // bottom.
    CFlowRegion* GetPageTextRegions(CFlowRegion* out, int page);
    CSize* GetTextAreaSize(CSize* out);
    // The column of page 0's flow area whose edges enclose x (left and right only).
    BOOL GetColumnAt(int x, CRect* out);
    // The first page holding the point; FALSE (out untouched) when it lies in none.
    BOOL PageFromPoint(CRect* out, int x, int y);
    // The first page whose bottom lies below y; -1 beyond the last page that has regions.
    int PageIndexFromY(int x, int y);
    // The lowest bottom of the text and of the items.
    int GetContentBottom();

    // Pages first to last; none when first > last. On page first every region from the first
    // that changed on lies from firstTop down, and on page last every region up to the last
    // that changed lies above lastBottom (the regions before and after them stand).
    struct PageSpan {
        int first = 0;
        int last = -1;
        int firstTop = INT_MIN;
        int lastBottom = INT_MAX;
        bool IsEmpty() const { return first > last; }
    };
    // Brings the flow regions up to the items: every page's columns, cut around every item by
    // its wrap mode in list order. Only the pages where an item's bound or wrap mode, or the
    // order of the items, changed since the last call are cut again; items added at the end
    // of the list cut the regions as they stand. The regions come out as a rebuild from
    // scratch makes them. Returns the pages whose regions may have changed: every page when
    // the page setup changed or no regions were cut before; after a change of items in the
    // list, the pages whose regions did change, with the bands that stand.
    PageSpan Reflow();
    // After a change of items alone, the text measured as it stands: the regions follow the
    // items, and the text flows again over the pages whose regions changed, from the paragraph
    // at the top of the first of them to the first paragraph below them found in place. The
    // text comes out as a layout from the start lays it out.
    void RelayoutItems();
    // After text was added at the end of the page text from element first on (an import
    // that fills the page from its start): the regions follow the items and the text flows
    // from the paragraph before first on; what lies before it keeps its place.
    void LayoutAppended(int first);
    void ClearRegions();
    const CFlowRegion* GetFirstRegion();
    const CFlowRegion* GetNextRegion();
    int GetRegionCount() const { return static_cast<int>(m_regions.size()); }

    // Pages in use: up to the last text element, item and ink stroke.
    void UpdatePageCount();
    // Text, items layer by layer and (drawInk) ink, for what lies in the visible rectangle
    // (twips); origin (dx, dy) in pixels.
    void DrawPages(CDC* dc, double zoom, int dx, int dy, int mode, const CRect& visible,
                   BOOL drawInk);
    // The items DrawPages draws for the visible rectangle, in the order it draws them.
    std::vector<CBoardItem*> ItemsShownIn(const CRect& visible);

private:
    // Whether the text's lines on the page and after it stand top to bottom in the text's
    // order with every element's top at or below its line's: the page's regions lie one below
    // the other, no text was left past the pages and no element was placed above its line.
    // Then no element after the first line below a visible bottom on that page stands above
    // that bottom.
    bool LinesStandInOrderFrom(int page);
    // Whether the items' share of the page count can be taken from the last walk.
    bool SameItemPages(int countBefore, int pageHeight) const;
    // The items' bounds and wraps in order, each kept from the last walk while its item
    // stayed; no walk while the list's stamp stands and every item's bounds follow it.
    void TakeItemBounds();
    // Pastes beyond what a page shows (ContentLimits.h) are refused and the user is told.
    void ShowTooMuchToPaste();
    BOOL RoomForPastedText();
    BOOL FitsAPaste(int code, const std::vector<BYTE>& data);
    BOOL AllTextShown();

    using RegionList = std::list<CFlowRegion>;

    // A stored part of a snapshot, shared by the steps that hold the same bytes.
    using SharedBytes = CStoredPart::Ref;
    // One undo step: the name of the state it holds and its snapshot. The items, the ink and
    // the stretch's elements, which most edits leave as they were but for a paragraph, are
    // kept apart from the rest of the snapshot and shared with the neighbouring steps that hold
    // the same ones.
    struct UndoEntry {
        CString stepId;
        // The snapshot's fields before the stretch's elements, then those after them.
        std::vector<BYTE> snapshot;
        // Where the elements stand among the snapshot's fields.
        UINT textAt = 0;
        // The stretch's elements, a part per paragraph.
        SharedBytes text;
        // Where each element of the stretch starts in text's bytes, then where the last ends.
        std::vector<UINT> elements;
        SharedBytes items;
        SharedBytes ink;
    };
    // The saved text of a snapshot as read, before it replaces anything.
    struct UndoRange;
    void ResetUndo();
    // The undo top, below the entry at the top when that entry names the page's state: after a
    // redo it is the snapshot the page came from, which misses what changed since without a
    // step of its own (a selection, an item the peer's command changed). Undo and SaveUndo
    // treat it as a redo entry, to be written anew or cut, so that no state name ever stands
    // for two different pages.
    int UndoTopBelowPageState() const;
    void SaveRedoState();
    // Restores a snapshot. current, when given, is a snapshot of the page as it is now over the
    // same stretch: only the elements in which the two differ are then read and replaced.
    void RestoreUndoEntry(const UndoEntry& entry, const UndoEntry* current);
    // A snapshot of the present state over the stretch from rangeStart to the mark named
    // rangeEndName: the stretch with the items and ink, the page attributes with the view's
    // scroll position, the step id.
    UndoEntry WriteSnapshot(int rangeStart, const CString& rangeEndName);
    // keepItemParts: the edit that follows changes no item but through the text that holds the
    // keyboard.
    void SaveUndoStep(const CTextPosition* reaching, bool keepItemParts);
    // A snapshot of the present state over the stretch entry holds.
    UndoEntry WriteSnapshotOver(const UndoEntry& entry);
    // The stretch around the selection, widened to take in reaching when given.
    void FindUndoRange(const CTextPosition* reaching, int* rangeStart, CString* rangeEndName);
    void WriteUndoRange(CArchive& ar, UndoEntry& entry, int rangeStart,
                        const CString& rangeEndName);
    // The stretch's elements into entry.text and entry.elements: a paragraph that comes out as
    // one of m_undoText's keeps that part.
    void WriteUndoText(UndoEntry& entry, int rangeStart, const CString& rangeEndName);
    void CheckStoredText(const UndoEntry& entry, int rangeStart, const CString& rangeEndName);
    // Brings m_undoItems and m_undoInk up to the page's items and ink: the ink is stored again
    // only when the stroke list changed since, and the parts that come out as they were keep
    // the shared bytes.
    void StoreUndoParts();
    void CheckStoredParts();
    // The items of a snapshot as the page will hold them: a record alike in place in the page's
    // stored items keeps the page's item (a null slot); the others are read.
    std::vector<std::unique_ptr<CBoardItem>> ReadUndoItems(const CStoredPart& items);
    // Reads everything up to the page attributes and only then changes the page. Returns the
    // part of the page (twips) that the restore changed when that is only text of the page,
    // nothing when the whole view has to be painted.
    std::optional<CRect> LoadUndoRange(const UndoEntry& entry, const UndoEntry* current);
    void ReadUndoElements(const UndoEntry& entry, const UndoEntry* current, UndoRange& range);
    std::optional<CRect> CommitUndoRange(UndoRange& range);
    // How many elements of the page the read elements replace.
    int ReplacedCount(const UndoRange& range);
    // Swaps the read elements in for count elements; returns the index after the last of them.
    int ReplaceUndoElements(UndoRange& range, int count);
    // Whether the replaced elements of the page from range.first on, or the read ones, hold a
    // break mark.
    bool HoldsBreakMark(const UndoRange& range, int replaced);
    // Whether the first element after the replaced ones lies on the first line of a paragraph
    // that they opened, which it opens when the restore only takes them out (no break mark
    // among them): it has a place to flow from.
    bool KeptOpensParagraph(const UndoRange& range, int replaced, bool marksReplaced);
    // The paragraph from which a restore that replaced elements from first on lays out the
    // text again, as a keystroke there does (InsertionFlowStart), and from the paragraph before
    // it when the restore replaced break marks: the format of the paragraph that holds first
    // may then have changed.
    int RestoredFlowStart(int first, bool marksReplaced);
    // Past the spaces from index on and the element after them, and the break marks after that
    // one when it is a mark: the end of what a change before index measures again.
    int MeasuredNeighbourEnd(int index);
    // The first element of the stretch around an element index, and the name of its last.
    int FindRangeStart(int index);
    CString FindRangeEndName(int index);
    // The index of the break mark with that name from start on, or -1.
    int FindBreakMark(int start, const CString& name);
    // A restored caret or anchor that names nothing here goes to the end of the text.
    void FitPosition(CTextPosition* position);
    // The item of the page's list that holds object (itself, or its text), or null.
    const CBoardObject* ListItemHolding(const CBoardObject* object) const;
    // Paints the area again when given, else the whole view.
    void AfterUndoRestored(const std::optional<CRect>& area);

    CTextBlock* GetEditedText();

    // Clipboard writers, run on an opened and emptied clipboard (WordPageSetCopy.cpp).
    void CopyTextNative(CClipboard& clipboard);
    void CopyTextPlainAndRtf(CClipboard& clipboard);
    void CopyItemsAsBlock(CClipboard& clipboard);
    void CopyItemsAsPicture(CClipboard& clipboard);
    void CopyItemAsUnit(CClipboard& clipboard, CBoardItem* item);
    void CopyTableAsRtf(CClipboard& clipboard, CBoardItem* item);
    void CopyCellsAsRtf(CClipboard& clipboard, CBoardItem* item);
    // An RTF document of the page's fonts and colours around the body, as the clipboard
    // carries it; empty when it cannot be written.
    std::vector<BYTE>
    WriteClipboardRtf(const CRect& margins,
                      const std::function<BOOL(FILE*, CRtfFontTable&, CRtfColorTable&)>& body);
    // Whether copying the selection puts the block form (which resets the paste offset).
    BOOL CopiesBlock();
    // Clipboard readers (WordPageSetPaste.cpp): each takes its form, pastes it and tells
    // the peer.
    BOOL PasteBlock(CClipboard& clipboard);
    BOOL PasteUnit(CClipboard& clipboard);
    BOOL PasteTextNative(CClipboard& clipboard);
    BOOL PasteBytes(CClipboard& clipboard, UINT format, int code,
                    BOOL (CWordPageSet::*paste)(const BYTE*, int));
    BOOL PastePicture(CClipboard& clipboard, BOOL bitmap);
    // Sends a paste command through the package path; TRUE when it went or nothing needs to go
    // (no peer, or the peer cannot be told because this is a replay).
    BOOL SendPaste(int format, const std::vector<BYTE>& data);
    BOOL CanSendPaste(const std::vector<BYTE>& data);
    // The block paste's placement (WordPageSetPasteBlock.cpp).
    CPoint BlockPlacement(const CString& source, const CString& copyId, CSize sourceCanvas,
                          const CRect& bounds);
    // Takes the item out of the list and deletes it, clearing what pointed at it.
    void DeleteItem(CBoardItem* item);
    // After items were deleted: the text flows back and the page text takes the caret.
    void AfterItemsDeleted();

    // The document's paper and margins in twips.
    struct PageSetup {
        int width;
        int height;
        CRect margins;
        int columns;
        int spacing;
        bool operator==(const PageSetup&) const = default;
    };
    PageSetup GetPageSetup() const;
    // The columns of a flow area, left to right.
    std::vector<CFlowRegion> SplitIntoColumns(const CFlowRegion& area) const;
    // The column of columns whose edges enclose x (left and right only), as GetColumnAt.
    static BOOL ColumnAt(const std::vector<CFlowRegion>& columns, int x, CRect* out);

    // An item as the regions were cut around it (WordPageSetRegions.cpp).
    struct RegionCut {
        CRect bound;
        int wrap = 0;
        bool operator==(const RegionCut&) const = default;
    };
    std::vector<RegionCut> CurrentRegionCuts();
    // Notes the items and the page setup the regions are now cut for.
    void KeepRegionCuts(std::vector<RegionCut> cuts, const PageSetup& setup);
    // The pages whose regions a rectangle may meet: first..last (none when first > last).
    void PagesUnder(const CRect& rect, int* first, int* last) const;
    // From the first region of a page at or after first to the first of a page after last.
    std::pair<RegionList::iterator, RegionList::iterator> RegionsOfPages(int first, int last);
    // Cuts the regions of the pages under the item that the list holds now.
    void CutPagesAround(const RegionCut& cut);
    // The marked pages' regions again from their columns, cut around every item in order.
    void RebuildPages(const std::vector<RegionCut>& cuts, const std::vector<bool>& dirty);
    // As RebuildPages when the page setup and the items but cuts[prefix, size - suffix) (in
    // place of m_regionCuts[prefix, size - suffix)) are those the regions were cut for: on the
    // marked pages (all before page marked) only the regions that those items overlap are cut
    // again. Returns the pages whose regions changed, as Reflow.
    PageSpan RecutPages(const std::vector<RegionCut>& cuts, size_t prefix, size_t suffix,
                        const std::vector<bool>& dirty, size_t marked);
    // As RecutPages for one page, whose regions run from first to last; none when its regions
    // came out as they were.
    PageSpan RecutPage(int page, RegionList::iterator first, RegionList::iterator last,
                       const std::vector<RegionCut>& cuts, size_t prefix, size_t suffix);
    class PageRecut;
    // Marks the pages under the items of cuts[first, end); returns one past the last it marked.
    size_t MarkPagesUnder(const std::vector<RegionCut>& cuts, size_t first, size_t end,
                          std::vector<bool>* dirty) const;
    // Every region of list from first up to last that the item overlaps gives way to the
    // pieces around the overlap.
    void CutRegionsAround(RegionList& list, RegionList::iterator first, RegionList::iterator last,
                          const CRect& item, int wrap);

    // Lays out the elements first .. end-1 and, unless fromStart, the text after them until a
    // line is found in place, measuring every line it places (LayoutUntilInPlace); first
    // starts a paragraph.
    void LayoutElements(int first, int end, BOOL fromStart);
    // As LayoutElements, with the elements' measures left as they are.
    void FlowElements(int first, int end, BOOL fromStart);
    // As FlowElements, up to the first paragraph from end on: -1 when the flow found it in
    // place (or the text ended), else that paragraph, of which it placed only the first line.
    int FlowToLimit(int first, int end);
    // The region that holds element index for a partial layout, or the end.
    RegionList::iterator FindRegionOf(int index);
    // Whether FindRegionOf finds the same for elements a and b (in one walk).
    bool InSameRegion(int a, int b);
    // What a change of items leaves to lay out once the regions follow them: the text from the
    // start, or the elements first..end-1 (none when first is the element count). A flow that
    // measures nothing may take the text up at lineFirst instead, with flowLimit as its limit:
    // lineFirst (first or later in its paragraph) starts a line that a flow from first places
    // where it stands, in a region that stands, and from flowLimit (a paragraph's start, up to
    // end) on, a paragraph's first line found in place lies in a region that stands. Without
    // fromLine, lineFirst is first and flowLimit end.
    struct TextMove {
        bool fromStart;
        int first;
        int end;
        int lineFirst;
        int flowLimit;
    };
    TextMove ReflowForItems(bool fromLine = false);
    // Measures and flows the paragraphs from first (a paragraph's start) to the one that holds
    // element end - 1, and on until the flow finds the rest of the text in place.
    // shiftMoved: the regions are those the text was last laid out in, so moved paragraphs
    // past the range may move as they stand (FlowUntilInPlace).
    void LayoutUntilInPlace(int first, int end, bool shiftMoved = false);
    // Flows the elements first..end-1 as they are measured, and on until the flow finds the
    // rest in place, measuring every line it places past them but for the paragraphs it
    // shifts (with shiftMoved).
    void FlowUntilInPlace(int first, int end, bool shiftMoved = false);
    // A region of the list as wide as like and at the same place across, like being as wide
    // as its column, that holds the line of element index where it stands (its top gap / 2
    // below the region's top), or the end.
    RegionList::iterator FindShiftRegion(const CFlowRegion& like, const CRect& column, int index,
                                         int gap);
    // Where paragraphs moved as they stand end, the line gap of the last one, and whether the
    // paragraph there holds only characters and started in the region the others lay in.
    struct ShiftedText {
        int end;
        int gap;
        bool keptMeasures;
    };
    // Whether the region after the running flow's one is as wide as region (or there is none).
    bool NextRegionAsWide(const CFlowRegion& region);
    // Moves the paragraphs from first on (gap its line gap) by the same distance, the first
    // line to lineTop, while each lies in one region as wide as this column-wide one where it
    // stands and fits into this one, and holds only characters: their lines are what the flow
    // would place there. end is first when not even the first one can move.
    ShiftedText ShiftParagraphs(int first, int lineTop, int gap, const CFlowRegion& region,
                                const CRect& column);
    // Moves the lines of the paragraph index .. end - 1, which starts a line at lineTop (gap
    // its line gap) in this column-wide region and does not fit into it whole, as they stand:
    // those that fit stay here, the others go on to the next region as the flow places them.
    // It holds only characters and a paragraph mark and lies in one region as wide as this
    // one and the next, so every line keeps its frame, breaks and measures. Gives the first
    // line that goes on (noted in m_linesMovedOn), or -1 when the lines cannot move so.
    int MoveLinesAsTheyStand(int index, int end, int lineTop, int gap, const CFlowRegion& region,
                             const CRect& column);
    // The run of elements moved as one that starts whole at element index, if any.
    CInlineElement::ShiftRun* WholeShiftRunAt(int index);
    // Takes the paragraphs index .. end - 1, about to be placed or moved on their own, off the
    // front of a whole run that starts with them, leaving the rest of the run whole: a moved
    // paragraph that crosses a region's end is laid out again without costing the paragraphs
    // after it their run.
    void TakeParagraphOffShiftRun(int index, int end);
    // Lets the moved paragraph the flow laid out again last join the front of run, moved as
    // one from first on, where it ends right before first and holds only characters: at a
    // region's start, it is then moved with the paragraphs after it by the next edit.
    void JoinRelaidParagraph(int first, CInlineElement::ShiftRun* run);
    // Moves the elements first .. end - 1 down by dy: whole runs inside as one, the front of a
    // whole run the move ends inside and the others one by one into new runs.
    void ShiftElements(int first, int end, int dy);
    // The element after the paragraph that holds element end - 1 (end itself at 0 and at the
    // element count): where whole paragraphs from a start up to end end.
    int ParagraphsEnd(int end);
    // Past the break marks that follow a break mark at end - 1: they take the format it takes
    // (that of the last other element before them), so a measure that reaches it reaches them.
    int MarkRunEnd(int end);
    // The start of the paragraphs just before paragraph start first whose marks hold no
    // paragraph format of their own when a mark from first on holds one: they take that format
    // at a layout from the start, so their lines are laid out again with it. first itself when
    // there are none, or no mark from first on holds a format (they keep theirs unset then, and
    // an edit at the end of a page of such marks does not lay the page out from its start).
    int UnsetMarksStart(int first);
    // InsertionFlowStart(index) from the text block's start for it.
    int FlowStartInRegion(int start, int index);
    // Whether element index started a continuation line of the last layout after element
    // before, its neighbour there.
    bool StartedLineAfter(int before, int index);
    // Measures the elements first..end-1 again, those from kept on having been measured before
    // the edit: where the run of those whose measures came out as they were, up to end, starts.
    int MeasureEdited(int first, int kept, int end);
    // Lays out the paragraphs first..end-1 of a text edit and the text after them until the
    // flow finds the rest in place: at a paragraph, or at a line past the elements measured
    // again that starts where it did. The elements from kept on are those the text held before
    // the edit, the first of them starting a continuation line there when keptStartsLine; those
    // from measuredEnd on keep their measures but for the spaces that placing a line left
    // without width.
    void FlowEdited(int first, int kept, bool keptStartsLine, int measuredEnd, int end);
    // The flow placed the line that ends before element next: whether next started a line
    // before, a line past the edit's measured elements (FlowEdited).
    void NoteLineEnd(int next);
    // Whether the line the flow starts at element start and lineTop lies as it lay, the rest
    // of the edit's range with it: the elements from there on get back what the flow gave
    // them before it reached them.
    bool EndsFlowInPlace(int start, int lineTop);
    // Where the flow of an edit whose first measured element is changed starts, start being
    // its paragraph's start, when the edit keeps the paragraph's marks: the line before the
    // one that holds the element before changed, unless that is the paragraph's first line.
    int EditedLineStart(int start, int changed);
    // The start of the line that holds element i of the text from start (a paragraph's start)
    // on, or of the line lines - 1 before it, when a flow may take the paragraph up there with
    // that line's place and region: that line is not the paragraph's first, starts in the
    // region of the line before it and with a word; else start.
    int LineStartBack(int start, int i, int lines);
    // The elements a flow over the pages has to lay out again: the paragraphs from the one that
    // holds the first element on them (past the band of the first page that stands) to the one
    // that holds the last (before that of the last page), and with fromLine the line before
    // that first element. Empty (first == end == the element count) when no line lies on or
    // below the pages.
    TextMove ElementsOverPages(const PageSpan& pages, bool fromLine);
    // The page of the element's line; past every page with regions, kLastRegionPage + 1.
    int PageOfLine(int index);
    // Fills one region with lines; TRUE when the text (or the layout) is finished. With
    // firstLineTop, the flow goes on with a line inside a paragraph at that top, as a flow
    // from the paragraph's start that reached it there would.
    BOOL FlowParagraph(int* index, int* paraStart, const CFlowRegion& region, const CRect& column,
                       BOOL fromStart, int firstLineTop = INT_MIN);
    CParaFormat ParagraphFormatAt(int index);
    void ShowOverflow();

    CItemList m_itemList;
    // What the items paint, for a repaint to find the items that show in its rows.
    CItemPaintIndex m_itemPaint;
    // The entry the next undo restores (-1: none); the entries above it are redo steps.
    int m_nUndoTop = -1;
    std::deque<UndoEntry> m_undoEntries;
    // The name of the state the page is in now.
    CString m_strStepId;
    // The items' and the ink's stored forms of the newest snapshot written or restored; the
    // ink's stand for the stroke list at m_undoInkRevision.
    SharedBytes m_undoItems;
    SharedBytes m_undoInk;
    // The stretch's elements of the newest snapshot written or restored, whose paragraphs the
    // next snapshot takes over where it holds them alike.
    SharedBytes m_undoText;
    // A paragraph of the newest stretch written: its part, its elements, where each one's record
    // starts in the part, and the stored clock read before it was written. A paragraph of the
    // same elements none of which changed what it stores since takes the part again without
    // being written.
    struct WrittenParagraph {
        SharedBytes part;
        std::vector<const CBoardObject*> elements;
        std::vector<UINT> offsets;
        uint64_t clock = 0;
    };
    // The newest stretch's paragraphs in order, and the room of the stretch's before, which the
    // next write fills: a paragraph taken again moves over with its lists, a paragraph written
    // fills lists it finds there.
    std::vector<WrittenParagraph> m_writtenText;
    std::vector<WrittenParagraph> m_spareText;
    WrittenParagraph* FindWrittenParagraph(int index, size_t& searchFrom);
    // Whether the page holds the paragraph's elements from index on, none of them changed.
    bool HoldsWrittenParagraph(int index, const WrittenParagraph& paragraph) const;
    // The elements a paragraph of the page shares, unchanged, at its start and its end with the
    // paragraph of the last stretch written at index of m_writtenText: their records are that
    // one's bytes, taken without a write (a key typed into a paragraph leaves the others).
    struct SharedRecords {
        const WrittenParagraph* earlier = nullptr;
        size_t index = 0;
        size_t front = 0;
        size_t back = 0;
    };
    // Of the paragraph of count elements from element index on, with the earlier paragraph
    // the search for kept ones goes on from.
    SharedRecords SharedWithWritten(int index, size_t count, size_t searchFrom) const;
    // Whether the items may keep the parts of their stored form they keep (a table's cells)
    // at the next store: only a store before typing or a restore, after which nothing changes
    // an item but through what forgets them (the keyboard's text, the mouse, a table edit),
    // leaves them; after any other step the edit may change any item.
    bool m_bKeepItemParts = false;
    unsigned long long m_undoInkRevision = ~0ull;
    // What the last SaveUndo cut from the list, kept until the list changes otherwise.
    struct UndoCut {
        int top = -1;
        CString stepId;
        std::vector<UndoEntry> redo;
        std::unique_ptr<UndoEntry> oldest;
    };
    std::unique_ptr<UndoCut> m_pLastUndoCut;
    WORD m_nPageCount = 1;
    // The page count after the ink strokes were counted in, for the strokes' revision, the
    // count before them and the page height it was worked out for.
    struct InkPageCount {
        unsigned long long revision = ~0ull;
        int countBefore = 0;
        int pageHeight = 0;
        int countAfter = 1;
    };
    InkPageCount m_inkPages;
    // The items in order keep the bounds and wrap they had at their revisions, taken at the
    // item list's stamp; valid when every item's bounds follow its revision. The page count
    // after the items were counted in holds for the count before them and the page height
    // while the bounds are not taken again.
    struct ItemBound {
        const CBoardItem* item = nullptr;
        unsigned long long revision = 0;
        CRect bound;
        int wrap = 0;
        bool follows = false;
    };
    struct ItemPageCount {
        CItemList::Stamp stamp;
        std::vector<ItemBound> items;
        int countBefore = 0;
        int pageHeight = 0;
        int countAfter = 1;
        bool valid = false;
        bool counted = false;
    };
    ItemPageCount m_itemPages;
    WORD m_nPrevPageCount = 0;
    RegionList m_regions;
    RegionList::iterator m_regionCursor;
    // What m_regions were cut for, when m_bRegionsCut: the page setup and the items in order.
    bool m_bRegionsCut = false;
    PageSetup m_regionSetup{};
    std::vector<RegionCut> m_regionCuts;
    // The page setup as last converted, and the document's values (millimetres, columns,
    // spacing) it was converted from: layout and region cuts ask for it many times per edit.
    mutable std::array<int, 8> m_setupSource{};
    mutable PageSetup m_setup{};
    mutable bool m_bSetupKnown = false;
    // The paragraph format found last and the element index of the mark that ends it.
    CParaFormat m_cachedFormat;
    int m_nCachedFormatEnd = -1;
    int m_nCachedFormatStart = -1;
    // The running flow's limit: it stops at the first paragraph from there on, there when the
    // paragraph is in place, else after its first line; the paragraph it moved (-1: none).
    // A paragraph the flow measures itself moves the limit past it.
    int m_nFlowLimit = INT_MAX;
    int m_nFlowStoppedAt = -1;
    // The first element of the moved paragraph the running flow laid out again last, which a
    // whole run moved right after it may take in (-1: none).
    int m_nRelaidParagraph = -1;
    // The running edit's flow (FlowEdited): its first element the text held before, whether
    // that started a line, its measured end (INT_MAX: none) and range end, the spaces past the
    // measured end given back their width and the break opportunities of cut words cleared,
    // and the element after the last line placed when it started a line before the flow (-1:
    // not known). A line found in place past the measured end, from the same state, has the
    // rest of the range after it as the flow would lay it out: the flow ends there and the
    // elements from there on get their widths and opportunities back.
    struct LineStop {
        int kept = 0;
        bool keptStartsLine = false;
        int measuredEnd = INT_MAX;
        int end = INT_MIN;
        std::vector<int> restoredSpaces;
        std::vector<int> clearedBreaks;
        // The measures (width, height, ascent) MeasureEdited found before it measured.
        std::vector<std::array<int, 3>> keptMeasures;
        int lineStart = -1;
        bool stopped = false;
    };
    LineStop m_lineStop;
    // Whether the running flow shifts moved paragraphs past its limit, and where
    // FindShiftRegion starts looking.
    bool m_bShiftMoved = false;
    RegionList::iterator m_shiftHint;
    // The region the running flow fills.
    RegionList::iterator m_flowRegion;
    // Lines MoveLinesAsTheyStand moved on to the region after the running one, from first to
    // the paragraph's end (first -1: none): the flow takes them as they stand there.
    struct LinesMovedOn {
        int first = -1;
        int end = -1;
        RegionList::iterator region;
    };
    LinesMovedOn m_linesMovedOn;
    // A flow ran out of regions with text left, which keeps old positions (out of page order,
    // or none): a flow after an item change cannot then find where the text it moves begins or
    // ends, and lays the text out from the start until a layout from the start places it all.
    bool m_bTextPastRegions = false;
};
