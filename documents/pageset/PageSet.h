// CPageSet: the body of a document: the rich text of its pages (the page set is itself a text
// block), the ink drawn over them and the editing state that ties them to the user (caret,
// selection, creation in progress). It answers the page-wide questions that the frame, the
// page window, the control and the page objects ask: hit tests and clicks, key movement,
// selection queries. The board and web page sets specialise it; the virtual operations from
// GetLayoutBounds to CanTypeText keep the base behaviour here (nothing, or FALSE).
#pragma once

#include "documents/pageset/CharFormatChange.h"
#include "objects/ink/InkStrokeList.h"
#include "objects/items/PageAttributes.h"
#include "platform/Rect.h"
#include "richtext/text/TextBlock.h"

#include <functional>
#include <memory>
#include <vector>

class CBoardItem;
class CBorderSet;
class CCreateTracker;
class CIkoMain;
class CImageItem;
class CItemList;
class CTableItem;
class CTextBoxItem;
class CTableModel;
class CTextEditArea;
class CShapeClosedCurve;
class CShapeRegularPolygon;
class CShapeItem;
class CVornaZxCtrl;
class CWordView;

class CPageSet : public CTextBlock {
public:
    // A shape's box grows by this much around what it paints after its pen or points changed.
    static constexpr int kShapeBoundsMargin = 200;

    // A page set without a document answers only its attributes (page-object tests use one).
    explicit CPageSet(CIkoDoc* document = nullptr);
    ~CPageSet() override;

    CPageAttributes* GetPageAttributes() override { return &m_pageAttributes; }
    // The container of the page's top-level items; the base has none.
    CBoardObject* GetParent() override { return nullptr; }
    // The item list answers first; else, on a board page, the text (the page set itself, code 0).
    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    // The mouse protocol's form of Press: non-zero when something took the click.
    int OnLButtonDown(int x, int y, int* hitCode) override;

    // The area in twips in which items may lie; the base gives (0, 0, 1, 1).
    virtual CRect* GetLayoutBounds(CRect* out);
    virtual void SaveUndo() {}
    // As SaveUndo, with the saved page text reaching the position too: for an edit that
    // changes the text there, away from the selection.
    virtual void SaveUndoReaching(const CTextPosition&) { SaveUndo(); }
    // As SaveUndo, before an edit that changes only the text that holds the keyboard (with
    // the layout of the table or text box it belongs to): typing, Backspace, Delete in text.
    virtual void SaveUndoBeforeTyping() { SaveUndo(); }
    virtual BOOL CanUndo() { return FALSE; }
    virtual void Undo() {}
    virtual BOOL CanRedo() { return FALSE; }
    virtual void Redo() {}
    virtual void ClearUndo() {}
    virtual BOOL DropLastUndo() { return FALSE; }
    // Takes back the step the last SaveUndo pushed together with every change made since:
    // the page is as it was at that save and the undo list as before it. FALSE when there is
    // no such step.
    virtual BOOL RevertLastStep() { return FALSE; }
    // The clipboard (a board page's, WordPageSetCopy.cpp and WordPageSetPaste.cpp; other pages
    // offer none). Each returns whether it did something.
    virtual BOOL CanCut() { return FALSE; }
    virtual BOOL Cut() { return FALSE; }
    // The peer's side of a cut: the deletion alone, since its user's clipboard is not the
    // sender's to fill.
    virtual void ReplayCut() {}
    virtual BOOL CanCopy() { return FALSE; }
    virtual BOOL Copy() { return FALSE; }
    virtual BOOL CanPaste() { return FALSE; }
    virtual BOOL Paste() { return FALSE; }
    virtual BOOL CanDelete() { return FALSE; }
    virtual BOOL Delete() { return FALSE; }
    virtual BOOL CanBackspace() { return FALSE; }
    virtual BOOL Backspace() { return FALSE; }
    virtual BOOL CanSelectAll() { return FALSE; }
    virtual void SelectAll() {}
    // With items selected: one of them takes the keyboard; else the caret is in the page
    // text of a board page.
    virtual BOOL CanTypeText();

    // Typing (PageSetText.cpp): the text goes to the control first, which merges it into the
    // last unsent typed-text command or queues a new one; an undo step is recorded only for a
    // new command (on the side without the operating right, for every call). Then the active
    // text inserts it at its caret, replacing the selection, and the page takes the text's
    // formats. Nothing happens without an active text.
    virtual void InsertText(const CString& text, const CString& latinFace,
                            const CString& eastAsianFace, const CCharFormat& format);
    // One character element at the caret of the block the caret names: a symbol (kind 0xFF21)
    // or a character drawn in "SimSun" (kind 0xFF20), in the active text's format; then the
    // command goes to the peer.
    void InsertSymbolChar(WORD code);
    void InsertSpecialChar(WORD code);
    // Elements stored in the text clipboard layout replace the active text's selection; a
    // damaged record inserts nothing and leaves the page and the undo list as they were
    // (FALSE). Sends nothing.
    BOOL InsertSerializedText(const BYTE* data, int length, int schema);
    // A picture of the image store replaces the active text's selection. Sends nothing and
    // saves no undo step: it is part of an edit that saved one.
    void InsertInlinePicture(const CString& pictureId, int width, int height, int flags);
    // After a text change: a table cell's table and a text box follow their text.
    void RelayoutTextOwner(CTextBlock* block, BOOL fit);

    // Formats (PageSetFormat.cpp). Each records an undo step and reaches the text chosen by
    // the selection: the whole text of selected text boxes and tables, or the selection of
    // the text being edited, or the page text's selection; then it sends its command.
    void ApplyFontDialog(const CString& face, WORD size, int bold, int italic, int underline);
    void ApplyCharFormat(const CCharFormatChange& change);
    void SetBold(BOOL bold);
    void SetItalic(BOOL italic);
    void SetUnderline(int kind);
    void SetTextColor(COLORREF color);
    // The colour of the text frames in the selection; 0 becomes white. The command goes first.
    void SetTextFrameColor(COLORREF color);
    void SetLineSpacing(BYTE kind);
    void SetAlignment(BYTE alignment);
    // Text of the selected text boxes and tables: 16 top, 32 centre, 64 bottom; also the
    // default for new item text.
    void SetVerticalAlignment(BYTE alignment);
    // The text area of the caret's paragraph (left and right edges, twips) and the page's
    // current indents; always TRUE.
    BOOL GetParagraphIndents(CRect* area, int* first, int* left, int* right);
    void SetParagraphIndents(int first, int left, int right);
    // Steps of 420 twips, never below 0 nor beyond the room the area leaves. They send
    // nothing: the frame sends its menu command.
    void StepIndent(BOOL increase);
    void StepFirstLineIndent(BOOL increase);
    void StepParagraphIndent(BOOL increase);
    void StepLeftIndent(BOOL increase);
    void StepRightIndent(BOOL increase);

    // An editing or navigation key (virtual key code) as the control and the peer's key
    // command carry it out; the callers check the operating right and the mouse first.
    void OnKey(UINT key, BOOL control, BOOL shift);
    // Tells the peer where the pointer and the view are (board pages, with the operating
    // right only); FALSE when nothing was sent.
    BOOL SendViewState(BOOL followInInputSync, BOOL followInAsync);

    CIkoMain* GetMainFrame() const;
    CVornaZxCtrl* GetControl() const;
    CWordView* GetWordView() const;
    CInkStrokeList* GetInkStrokes() { return &m_inkStrokes; }
    const CString& GetPageSetName() const { return m_strPageSetName; }
    // The peer's block paste takes the sender's name, so that both sides place it alike.
    void SetPageSetName(const CString& name) { m_strPageSetName = name; }

    // The text block that holds the caret, or null.
    CTextBlock* GetActiveTextBlock() const { return m_pageAttributes.GetActiveText(); }
    BOOL HasActiveTextBlock() const { return GetActiveTextBlock() != nullptr; }
    BOOL HasSingleSelection();
    BOOL HasMultiSelection();
    // Selected items take the keyboard (the vertical-alignment commands).
    BOOL CanFormatItemText();
    // The active text's selection holds a text frame of style 1, 2 or 8.
    BOOL HasTextSelection();

    // A press at a point (twips): the item list takes it first; else the item selection is
    // cleared and, on a board page, the caret goes to the point in the page text. Returns the
    // object the press drives, or null.
    CBoardObject* Press(int x, int y, int* hitCode);
    // TRUE when an item took the double click. An item that does not handle double clicks
    // itself is selected alone and its properties command goes to the board view.
    BOOL OnDoubleClick(int x, int y);
    // As above, but the properties command is left to the caller: *propertiesDue tells whether
    // it is due (then run OpenItemProperties).
    BOOL OnDoubleClick(int x, int y, BOOL* propertiesDue);
    // The object-properties command of the board view, for the selected item.
    void OpenItemProperties();
    // Rubber-band selection: items wholly inside the rectangle (right and bottom excluded).
    void SelectItemsInRect(const CRect& rect);

    // Keys: the active text moves its caret (extend keeps the anchor); without one the keys
    // act on the selected items (layers, alignment, one-pixel moves).
    void MoveToDocStart(BOOL extend);
    void MoveToDocEnd(BOOL extend);
    void MoveToLineStart(BOOL extend);
    void MoveToLineEnd(BOOL extend);
    void MoveLeft(BOOL extend);
    void MoveRight(BOOL extend);
    void MoveUp(BOOL extend);
    void MoveDown(BOOL extend);
    // Only the active text moves, by the distance in twips.
    void PageUp(BOOL extend, int distance);
    void PageDown(BOOL extend, int distance);
    // Moves the selected items by pixels, kept inside the layout bounds at the left, top and
    // right; no undo step.
    void MoveSelectedItems(int dx, int dy);

    // Layers of the single selected item.
    BOOL CanBringForward();
    BOOL CanBringToFront();
    BOOL CanSendBackward();
    void BringForward();
    void BringToFront();
    void SendBackward();
    void SendToBack();
    // Edges of several selected items brought into line.
    void AlignLeft();
    void AlignRight();
    void AlignTop();
    void AlignBottom();

    // Board pages reflow their text around the items and lay it out again.
    void Relayout();
    // The same after a change of items alone, the page text as it was laid out: only the text
    // over the pages where the items changed flows again.
    void RelayoutItems();

    // Selected items (PageSetItems.cpp). Each records an undo step before it changes the page.
    // Several selected items become one group in the places they had, unless the groups would
    // nest deeper than a stored page allows; the groups among the selected items give their
    // members back to the page, selected.
    BOOL CanGroupSelection();
    void GroupSelection(BOOL recordUndo);
    BOOL CanUngroup();
    void UngroupSelection();
    // Centres of several selected items moved to the mean of their centres; horizontally the
    // items stay inside the layout bounds.
    void AlignCenterHorz();
    void AlignCenterVert();
    // Selected text boxes take the size of the last one in list order.
    BOOL HasSeveralTextBoxes();
    void MakeSameSize();
    void MakeSameWidth();
    void MakeSameHeight();
    // The line colour of the selection: TRUE without a colour while framed text is selected,
    // else the first selected shape, bordered picture or text box gives it.
    BOOL GetLineColor(COLORREF* color);
    // The frame's current line colour to the selection (framed text first); without framed
    // text the colour then goes to the peer. The form with a colour (the peer's) makes it the
    // frame's current line colour first.
    void ApplyLineColor();
    void ApplyLineColor(COLORREF color);
    // The first selected fillable shape or text box gives its line colour and fill.
    BOOL GetFillFormat(COLORREF* lineColor, short* fillStyle, COLORREF* fillColor);
    // The frame's current fill to the selected fillable shapes and text boxes, then to the
    // peer. The form with values (the peer's) makes them the frame's current fill first.
    void ApplyFillFormat();
    void ApplyFillFormat(WORD fillStyle, COLORREF fillColor);
    // Line styles 1 to 14 of selected shapes whose line width can change and of text boxes
    // that have a frame line; 2 when none is selected.
    BOOL CanSetLineStyle();
    short GetLineStyle();
    void SetLineStyle(short style);
    // Frame kinds 1 to 18 of the selected text boxes; 0 when none is selected.
    BOOL HasSelectedTextBox();
    WORD GetTextBoxStyle();
    void SetTextBoxStyle(WORD kind);
    // Wrap mode and caption of the first selected item (the peer's properties); on a board
    // page a picture set in line with the text becomes a picture element of the page text.
    void SetItemProperties(BYTE wrap, const CString& caption);
    // The first selected item's own properties dialog, then as SetItemProperties; the wrap
    // mode and caption go to the peer. FALSE when it was cancelled or nothing is selected.
    BOOL EditSelectedItem();

    // Tables (PageSetTable.cpp). Each acts on the single selected table (exactly one selected
    // item, a table) and checks its own condition, since the peer's replay skips the frame's
    // enabled state; rows and columns are inserted and deleted only while the selection is one
    // cell. After a change the table item takes the table's size and the page lays out again.
    // The table to change: its stored parts are forgotten.
    CTableModel* GetSelectedTable();
    // The table to read.
    const CTableModel* ReadSelectedTable();
    BOOL HasSelectedTable() { return ReadSelectedTable() != nullptr; }
    BOOL CanInsertTableRow();
    void InsertTableRow();
    BOOL CanInsertTableColumn();
    void InsertTableColumn();
    BOOL CanDeleteTableRow();
    void DeleteTableRow();
    BOOL CanDeleteTableColumn();
    void DeleteTableColumn();
    BOOL CanMergeTableCells();
    void MergeTableCells();
    BOOL CanSplitTableCell();
    // The split-cell dialog; a confirmed split goes to the peer.
    void SplitTableCell();
    // The peer's split of the current cell; refused counts change nothing.
    void SplitTableCellBy(int rows, int columns);
    // The border dialog; a changed set is applied and goes to the peer.
    void EditTableBorders();
    // The peer's border set, applied to the cell selection.
    void SetTableBorders(const CBorderSet& borders);

    // Long text into the active text: Begin (an undo step when asked; the selection goes),
    // one InsertTextChunk per chunk, End (the page takes the text's formats). Sends nothing.
    void BeginTextInsert(BOOL saveUndo);
    void InsertTextChunk(const CString& chunk, const CString& latinFace,
                         const CString& eastAsianFace, const CCharFormat& format);
    void EndTextInsert();
    // Lays the text out once over the paragraphs from where an insertion began to the caret,
    // then its owner.
    void LayOutInsertion(CTextBlock* text, const CTextPosition& start);

    // Pictures (PageSetPicture.cpp). A picture file becomes a picture item placed by
    // PlaceNewImageItem and added by AddItemSelected; with the operating right it goes to the
    // peer as a package. A picture wider than a standard page asks first: Yes opens it as a
    // board page of its own (the peer opens it too), Cancel inserts nothing. FALSE when
    // nothing was inserted.
    BOOL InsertImageFile(const CString& path, const CString& displayName);
    // A new picture's place (board pages only): its natural size fitted into two thirds of the
    // text area and the visible window, 200 twips right of the first page's text and 105 twips
    // below the first selected item, or below the page-text element at the caret.
    void PlaceNewImageItem(int width, int height, CBoardItem* item);
    // The item becomes the only selected one (an undo step first); the page flows around it
    // and the window scrolls it into view.
    void AddItemSelected(std::unique_ptr<CBoardItem> item);

    // Creations (PageSetCreate.cpp). The new item becomes the pending creation: the page
    // window lets the user drag or click out its extent. BeginCreateItem (nothing with null)
    // also marks the item measuring. None of them changes the selection or the active text:
    // the peer learns of a creation only when the item is placed, so a caret that went here
    // alone would make the next keys move the peer's caret only. A text box starts with the
    // item selection dropped (DropItemSelection).
    void BeginCreateItem(std::unique_ptr<CBoardItem> item);
    CCreateTracker* BeginInsertTable();
    void BeginInsertTextBox();
    // A symbol chosen in the gallery: the text outline of the one character in that face
    // (dragged out), or the filled glyphs of a text (placed with one click).
    void BeginInsertSymbol(const CString& face, WCHAR character);
    void BeginInsertSymbolText(const CString& face, const CString& text);
    // Lets every item go and gives the caret to the page text on a board page, here and on
    // the peer (an empty rubber band, which the peer repeats).
    void DropItemSelection();

    // Ink (PageSetInk.cpp), as the pen, the eraser and the peer's ink commands change it:
    // each records an undo step, then the page count follows the strokes on a board page, the
    // document is modified and the page window refreshed (for a stroke added, only where the
    // stroke lies).
    void AddInkStroke(std::unique_ptr<CInkStroke> stroke);
    // Erases under the rectangle (twips, normalised) until nothing more is erased.
    void EraseInk(const CRect& eraser);

    // Items as the mouse and the peer's item commands change them (PageSetItemInput.cpp).
    // A created item becomes the only selected one: an undo step, the text box's text takes
    // the caret, a table's first cell becomes its current cell; then the page flows around it.
    void AddCreatedItem(std::unique_ptr<CBoardItem> item);
    // The rubber band: the items wholly inside the rectangle (twips) are selected; with none on
    // a board page the page text takes the caret.
    void SelectBoxItems(const CRect& rect);
    // The selection is cleared; the first item whose id equals id exactly becomes the only
    // selected one (a table with its whole grid).
    void SelectItemById(const CString& id);
    // A drag through the page's own mouse handling (twips): the press records what it hit in
    // the page attributes (an undo step when the hit can change geometry), every move drives
    // the hit object, the release ends it and lays the page out when something moved.
    CBoardObject* BeginItemDrag(int x, int y);
    void DragItemTo(int x, int y);
    void EndItemDrag(int x, int y);
    // The whole drag of a point list: press at the first point, moves through the inner
    // points, release at the last. An empty list changes nothing.
    void ReplayDrag(const CPointList& points);
    // Whether a press with the hit code can change the geometry of the page (an undo step is
    // recorded before such a drag).
    static BOOL HitChangesGeometry(int hitCode);
    // A vertex edit of the shape with the id (PageSetVertex.cpp): curves insert (a copy of the
    // point moved by 60 twips), delete or toggle the smoothness of the point at index; polygons
    // and stars gain or lose a corner whatever the index; other shapes only recompute their
    // box. FALSE (and no undo step) when no shape has the id.
    enum class VertexEdit { insert, remove, toggle };
    BOOL EditVertex(const CString& id, int index, VertexEdit edit);
    // The frame's point commands: the same edits of the shape point handle that the page
    // attributes' hit code and hit item name (the context menu sets them), then the vertex
    // command to the peer. Nothing at all without a shape point handle there.
    void InsertVertex();
    void DeleteVertex();
    void ToggleVertexKind();
    // A press that the peer hears of only at its release (a drag, a Ctrl rubber band), and so
    // may never see: KeepForPressCancel keeps, before the press changes anything, all that a
    // press can change on this page: every item's record, the page text's formats, caret and
    // anchor, the page attributes' editing state (the formats new text takes, with both faces,
    // the table cell range, the vertical alignment) and the text that holds the caret. The
    // release forgets it (EndItemDrag, ForgetPressBackup). CancelPress, when the operating
    // right goes before the release, puts all of it back, takes back the undo step the press
    // saved (the peer's list never had it), ends the drag and the rubber band: the page is
    // then as the peer has it. Nothing without a kept press.
    void KeepForPressCancel();
    void ForgetPressBackup() { m_pPressBackup.reset(); }
    void CancelPress();
    // The end of an item edit received from the peer: layout, modified, caret hidden, refresh.
    void FinishItemEdit();

    // The page's item list on a board page, else null.
    CItemList* GetItemList();

protected:
    BOOL IsBoardPage() const;
    std::vector<CBoardItem*> SelectedItems();
    CTableItem* GetSelectedTableItem();
    // A table item selects its whole grid; other items nothing.
    static void SelectWholeTable(CBoardItem* item);
    // Refreshes the document's page window, when it has one: all of it, or what the area
    // (twips) covers.
    void RefreshPageWnd();
    void RefreshPageWnd(const CRect& area);
    // Modified flag and a visible caret, the end of most edits; after an edit at the caret
    // whose area is known, only that area is painted again.
    void FinishTextEdit();
    void FinishTextEdit(const CTextEditArea& edit);

private:
    // The text a format change reaches (see Formats above): apply gets each text block with
    // whether its whole text changes. TRUE when exactly one selected item took the change.
    // A character element of the kind with the code replaces the active text's selection
    // (symbol and special characters); FALSE when nothing was inserted.
    BOOL InsertCodeChar(WORD kind, WORD code);
    // A format change reaches the text the selection chooses: a text block's selection or
    // (all TRUE) its whole text, a table's selected cells or (whole TRUE) all of them. TRUE when
    // the one selected item took it.
    using TextChange = std::function<void(CTextBlock*, BOOL all)>;
    using TableChange = std::function<void(CTableModel*, BOOL whole)>;
    BOOL ApplyToChosenText(const TextChange& text, const TableChange& table);
    void AlignSelectedItemTexts(CItemList* items, BYTE alignment);
    BOOL ApplyAttribute(const CCharFormatChange& change);
    void
    SetIndentsBy(const std::function<void(int width, int* first, int* left, int* right)>& step);

    enum class KeyMove { docStart, docEnd, lineStart, lineEnd, left, right, up, down };
    void RouteKey(KeyMove move, BOOL extend);
    void MoveActiveText(CTextBlock* text, KeyMove move, BOOL extend);
    void MoveInTable(CTableModel* table, KeyMove move, BOOL extend);
    void MoveLayer(void (CBoardItem::*move)(), BOOL allowed);
    // Moves the selected items so that one edge of each bounding rectangle lies on the
    // smallest (or largest) such edge, limited by limit.
    void AlignSelection(LONG CRect::*edge, bool largest, int limit);
    // Moves every selected item by (dx, dy) twips.
    void OffsetSelection(int dx, int dy);
    CRect SelectionUnion();
    // After an operation that changed items alone: the text flows around them again when
    // relayout is set, the document is modified and the window repainted.
    void AfterItemsChanged(BOOL relayout);
    // With the area the change covered (twips), only that part of the window is repainted.
    void AfterInkChanged(const CRect* area = nullptr);
    // FALSE, nothing changed, when no page can be added or its file cannot go to the peer.
    BOOL OpenPictureAsPage(CVornaZxCtrl* ctrl, const CString& path);
    int PictureTopBelow();
    void EditHitVertex(VertexEdit edit);
    void EditShapeVertex(CShapeItem* shape, int index, VertexEdit edit);
    static void EditCurvePoint(CShapeClosedCurve* curve, int index, VertexEdit edit);
    static void EditCorners(CShapeRegularPolygon* polygon, VertexEdit edit);
    // The first top-level item with exactly that id, or null.
    CBoardItem* FindItemById(const CString& id);

    std::vector<CTextBoxItem*> SelectedTextBoxes();
    static CRect BoundOf(CBoardItem* item);
    int MeanCentre(LONG CRect::*low, LONG CRect::*high);
    void MakeSameSizeAs(BOOL width, BOOL height);
    void AfterPropertiesChanged(CBoardItem* item);
    void MakePictureInline(CImageItem* image);
    // Where a picture item set in line with the text goes: the page text's position at its
    // top-left corner.
    CTextPosition InlineSpotOf(CBoardItem* item);

    // The single selected table with all its cells selected (a click on its frame, a rubber
    // band around it alone).
    void SelectWholeTable(CTableModel* table);
    // The table item follows its table's size, the page lays out again, modified, refreshed.
    void AfterTableChanged(CTableItem* item);
    void EditTable(BOOL allowed, BOOL (CTableModel::*edit)(), BOOL inserts);

    // What a local press can change, kept from the press until it ends.
    struct PressBackup {
        std::vector<std::vector<BYTE>> items;
        CCharFormat charFormat;
        CParaFormat paraFormat;
        CTextPosition caret;
        CTextPosition anchor;
        std::vector<BYTE> attributes;
        CString latinFace;
        CString eastAsianFace;
        CTextBlock* activeText = nullptr;
        bool savedUndo = false;
    };
    void RestoreItems(const std::vector<std::vector<BYTE>>& records);
    void RestoreAttributes(const PressBackup& backup);
    std::unique_ptr<PressBackup> m_pPressBackup;
    CString m_strPageSetName;
    CPageAttributes m_pageAttributes;
    // Where the text of a batch insertion began (BeginTextInsert).
    CTextPosition m_textInsertStart;
    CInkStrokeList m_inkStrokes;
};
