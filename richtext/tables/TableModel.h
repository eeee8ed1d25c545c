// CTableModel: the grid of a table: up to 60 rows by 40 columns of cells, each cell a text
// block of its own (CTableCell), and one border record for every segment of every grid line.
// A merged cell covers a rectangle of slots, every slot of which points to the same cell.
//
// The cell selection lives in the page attributes: the selection start (m_cellStart) is the
// current cell, the end that keys and drags move and whose text holds the caret; the
// selection end (m_cellEnd) is the fixed end of a range. Start equal to end means one cell.
//
// Geometry is in twips relative to the table's top-left corner; the grid starts 105 twips
// inside the table on every side. The operations live in topic files: TableModel.cpp (grid,
// stored form, accessors, import), TableLayout.cpp, TableEditing.cpp (rows, columns,
// merging), TableUnits.cpp (cell units), TableSelection.cpp (mouse and keys),
// TableSplit.cpp, TableFormatting.cpp (cell formats and borders) and TableRtf.cpp.
#pragma once

#include "objects/items/BoardObject.h"
#include "platform/Rect.h"
#include "platform/StoredPart.h"
#include "richtext/tables/BorderSet.h"
#include "richtext/tables/CellPos.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

class CArchive;
class CDC;
class CPageAttributes;
class CRtfColorTable;
class CRtfFontTable;
class CString;
class CTableAxis;
class CTableCell;
class CTextBlock;
class CTextMeasure;

class CTableModel : public CBoardObject {
public:
    static constexpr WORD typeTableModel = 3;
    static constexpr int kMaxRows = 60;
    static constexpr int kMaxColumns = 40;
    static constexpr int kMargin = 105;
    static constexpr int kDefaultColumnWidth = 900;
    static constexpr int kDefaultRowHeight = 400;
    // A cell is at least its text's width or height plus this (a 40 inset on each side).
    static constexpr int kTextClearance = 80;
    // Grid lines are drawn 5 twips up and left of the cell rectangles.
    static constexpr int kGridOrigin = 100;
    // A press closer than this to a grid line drags it.
    static constexpr int kLineTolerance = 60;
    // Smallest part made from new grid lines by a split.
    static constexpr int kMinSplitWidth = 290;
    static constexpr int kMinSplitHeight = 400;

    CTableModel(CIkoDoc* document, CBoardObject* parent);
    ~CTableModel() override;

    // ---- Grid, stored form and accessors (TableModel.cpp) ----

    // Replaces the grid with rows x columns single cells (counts brought into 1..60 and
    // 1..40), columns of the given widths (900 each without), rows of 400; then Relayout.
    void Build(int rows, int columns, const int* columnWidths);
    // Deletes every cell and border record; the grid has no rows afterwards.
    void DeleteAll();
    // Totals, counts, horizontal then vertical border records, then per slot a flag that is 1
    // at its cell's last slot, followed there by the cell's record. The same in every schema;
    // each cell's text takes the schema. Loading refuses counts outside the limits, cells
    // whose rectangles leave the grid, overlap or do not cover it, bad flags, alignments and
    // coordinates; the model changes only once the whole table has been read.
    void Load(CArchive& ar, int schema);
    void Store(CArchive& ar, int schema);
    // The same bytes as Store, cut into parts: the head, the borders, then a node per row of a
    // part per cell. The borders and the cells not touched since they were last stored this
    // way keep the parts they were stored as (the page's active text is stored every time).
    void StoreParts(CStoredPartWriter& writer, int schema);
    // Forgets what the model keeps of its cells between edits, since what gets at the grid may
    // change any of them: the next StoreParts stores every cell and the borders again, and the
    // next fit of an edited cell fits every cell.
    void ForgetKept();
    // The cell forgot its parts: its row is stored again.
    void CellChanged(const CTableCell* cell);
    void RegisterFormats(int mode);
    void MarkImagesUsed(int mode);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The cell covering a slot; null outside the grid.
    CTableCell* GetCellAt(int row, int column) const;
    CTableCell* GetCell(const CCellPos& position) const;
    // Border segments: horizontal line `line` over `column`, vertical line `line` beside
    // `row`; null where the grid has none.
    CTableBorder* GetHorzBorder(int line, int column) const;
    CTableBorder* GetVertBorder(int row, int line) const;
    // The selection rectangle spanned by the cells at the selection's two ends.
    void GetSelectionRect(CCellPos* topLeft, CCellPos* bottomRight) const;
    // Each column's width (each row's height); a column in which no cell ends has width 0.
    std::vector<int> GetColumnWidths() const;
    std::vector<int> GetRowHeights() const;
    // Total size from the bottom-right cell and the margins.
    void UpdateSize();
    // Import: merges the cells of a row whose flag is set into their left neighbours
    // (flags[0] is not used), and makes a cell current with its alignments or merges it into
    // the cell above.
    void MergeRowByFlags(int row, const char* flags);
    CTableCell* ImportCell(int row, int column, BYTE paragraphAlignment, BYTE verticalAlignment,
                           BOOL mergeUp);

    // The selection's two ends, brought into the grid.
    CCellPos GetSelectionStart() const;
    CCellPos GetSelectionEnd() const;
    void SetSelection(const CCellPos& start, const CCellPos& end);
    // TRUE when the selection is one cell (start equal to end).
    BOOL IsSingleCellSelected() const;

    // ---- Layout and drawing (TableLayout.cpp) ----

    // Fits every cell to its text and recomputes the total size. Without force rows and
    // columns only grow; with force rows are first set to their fitted cells' text.
    void Relayout(BOOL force);
    // The same after an edit of one cell's text: the other cells keep the layout they were
    // given when they were built, loaded, resized or last fitted, so only the edited one is
    // laid out again before every cell is fitted.
    void RelayoutEditedCell(CTableCell* edited, BOOL force);
    void FitCellToText(int row, int column, BOOL force);
    void FitCellToTextAt(const CCellPos& position);
    void WidenColumn(int oldWidth, int newWidth, int row, int column);
    void ResizeRowBy(int oldHeight, int newHeight, int row);
    void GrowRowToText(int target, int line);
    void ResetAdjustFlags(int value);
    void SetAdjustFlags(int value, int firstRow, int firstColumn, int rowEnd, int columnEnd);
    // Cells and grid lines; origin in device pixels.
    void Draw(CDC* dc, double scale, int originX, int originY, int mode, CTextMeasure* measure);
    // The borders that slot (i, j) draws: its top and left unless a merged cell spans them,
    // and the table's bottom and right edges in the last row and column.
    void DrawSlotBorders(CDC* dc, double scale, int i, int j, const CRect& slot, int originX,
                         int originY);
    void DrawBorderSegment(CDC* dc, double scale, int x1, int y1, int x2, int y2,
                           const CTableBorder* border, int originX, int originY);

    // ---- Rows, columns and merging (TableEditing.cpp) ----
    // Each acts at the current cell and returns FALSE, changing nothing, where the grid's
    // limits forbid it: insertion needs rows + 1 < 60 (columns + 1 < 40), deletion at least
    // two rows (columns), merging a selection that CanMergeCells accepts.

    BOOL InsertRow();
    BOOL InsertColumn();
    BOOL DeleteRows();
    BOOL DeleteColumns();
    BOOL MergeCells();
    BOOL CanMergeCells() const;

    // ---- Cell units (TableUnits.cpp) ----

    // Writes the selection rectangle as a cell unit: range shape (1 cells, 2 whole rows,
    // 3 whole columns), row and column counts, then every slot's cell text (schema 3).
    void StoreCellUnit(CArchive& ar);
    // Paste the texts of a unit at the current cell, or into rows (columns) inserted below
    // (right of) it. All texts are read before anything changes; a damaged unit raises the
    // archive exception and changes nothing.
    void PasteCells(CArchive& ar, int rows, int columns);
    void PasteRows(CArchive& ar, int rows, int columns);
    void PasteColumns(CArchive& ar, int rows, int columns);

    // ---- Hit testing, mouse and keys (TableSelection.cpp) ----

    int HitTest(int x, int y);
    int HitTestBorder(int x, int y);
    // The press; returns its hit code.
    int OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    BOOL OnLButtonDblClk(int x, int y);
    void SelectRowAt(int x, int y);
    void SelectColumnAt(int x, int y);
    void BeginCellSelection(int x, int y);
    int BeginLineDrag(int x, int y);
    void ExtendRowSelection(int x, int y);
    void ExtendColumnSelection(int x, int y);
    void ExtendCellSelection(int x, int y);
    void EndCellSelection(int x, int y);
    void ResizeRow(int x, int y, int line);
    void ResizeColumn(int x, int y, int line);
    void SelectCell(CTableCell* cell);
    // The active text becomes the start cell's text when one cell is selected, else none.
    void UpdateFocusCell();
    void MoveToTextStart(BOOL extend);
    void MoveToTextEnd(BOOL extend);
    void MoveToLineStart(BOOL extend);
    void MoveToLineEnd(BOOL extend);
    void MoveLeft(BOOL extend);
    void MoveRight(BOOL extend);
    void MoveUp(BOOL extend);
    void MoveDown(BOOL extend);
    // The row (column) holding a coordinate; before the grid 0, past it the last.
    int RowAt(int y) const;
    int ColumnAt(int x) const;

    // ---- Cell split (TableSplit.cpp) ----

    BOOL CanSplitCell() const;
    // The part counts offered for a span: 1..limit for a span of 1, else its divisors.
    static std::vector<WORD> GetSplitCounts(int span, int limit);
    // Offers the counts in the split-cell dialog, splits and sends the split to the peer.
    void OnSplitCell();
    // Splits the current cell; refuses (FALSE) counts below 1, counts that do not divide a
    // span of several rows (columns) and splits that would pass 60 rows or 40 columns.
    BOOL SplitCell(int rowParts, int columnParts);
    void DivideCellColumns(int rowParts, int columnParts);
    void SplitCellIntoNewColumns(int rowParts, int columnParts);
    void DivideCellRows(int rowParts, int columnParts);
    void SplitCellIntoNewRows(int rowParts, int columnParts);
    void DivideCellRowsAndColumns(int rowParts, int columnParts);
    void DivideRowsAddColumns(int rowParts, int columnParts);
    void AddRowsDivideColumns(int rowParts, int columnParts);
    void AddRowsAndColumns(int rowParts, int columnParts);
    void FillMissingBorders();

    // ---- Cell formats and borders (TableFormatting.cpp) ----
    // With wholeTable every cell; otherwise one selected cell (its text selection for the
    // text formats) or every cell of the selection rectangle.

    void ApplyCharFormat(BOOL wholeTable, WORD attribute, const CString& face, WORD size,
                         BYTE letterItalic, BYTE bold, BYTE italic, BYTE underline,
                         COLORREF colour);
    void SetLineSpacing(BOOL wholeTable, BYTE spacingKind);
    void SetAlignment(BOOL wholeTable, BYTE alignment);
    // 16 top, 32 centre, 64 bottom; any other value is refused.
    BOOL SetCellVerticalAlignment(BOOL wholeTable, BYTE alignment);
    // Whether the whole text of a cell concerned holds a text frame drawn in the frame colour
    // (styles 1, 2, 8), and the frame colour of every text frame in those cells' texts. A
    // single selected cell counts with its whole text too.
    BOOL HasTextFrame(BOOL wholeTable);
    void SetTextFrameColor(BOOL wholeTable, COLORREF colour);
    // The border settings of the selection, as the border dialog shows them.
    CBorderSet GetSelectionBorders();
    // Runs the border dialog and applies and sends a changed set.
    void OnTableBorders();
    void ApplyBorders(CBorderSet borders);

    // ---- RTF (TableRtf.cpp) ----

    // The whole table, or the rows and columns of a rectangle of slots (brought into the
    // grid), as RTF table rows: per row the cell definitions (vertical merge, vertical
    // alignment, four single borders, right edge), then each cell's text; a slot continued
    // from a row above holds its place with an empty cell. FALSE when an element of a cell
    // could not be rendered as a picture (the rest is written all the same).
    BOOL WriteRtf(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors);
    BOOL WriteRtfCells(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors,
                       const CCellPos& topLeft, const CCellPos& bottomRight);
    // Every cell's faces (colours), each cell once at its last slot, row by row.
    void CollectRtfFonts(CRtfFontTable* fonts);
    void CollectRtfColors(CRtfColorTable* colors);

private:
    friend class CTableAxis;

    void FitCells(CTableCell* edited, BOOL force);
    // The fit of an edited cell where a whole fit could change only its row; FALSE (with the
    // cell laid out) where the whole fit must run.
    bool FitEditedCell(CTableCell* cell, BOOL force);
    // What a whole fit of an edited cell left: whether every cell is as wide as its widest
    // element and as high as its text, and whether every row is as high as its highest text.
    // Fits that other edits run are followed by more changes and note nothing.
    void NoteFit();
    // The height the highest text of a row asks for.
    int RowTextHeight(int row) const;
    // Widens the cell's column or sets its row's height to its text as laid out; the total
    // size follows (FitCellSize leaves it).
    void FitLaidOutCell(CTableCell* cell, int row, int column, BOOL force);
    void FitCellSize(CTableCell* cell, int row, int column, BOOL force);
    int RowsBottom(int line) const;

    void StoreHead(CArchive& ar);
    void StoreBorders(CArchive& ar);
    // The flag of the slot and, at a cell's last slot, the cell's parts.
    void StoreSlotParts(CStoredPartWriter& writer, int r, int c, const CTextBlock* active,
                        int schema);

    static constexpr int kSlotCount = kMaxRows * kMaxColumns;
    static constexpr int kBorderCount = (kMaxRows + 1) * (kMaxColumns + 1);
    static int SlotIndex(int row, int column) { return row * kMaxColumns + column; }
    static int BorderIndex(int i, int j) { return i * (kMaxColumns + 1) + j; }

    CTableCell*& Slot(int row, int column) { return m_cells[SlotIndex(row, column)]; }
    std::unique_ptr<CTableBorder>& Horz(int line, int column) {
        return m_horz[BorderIndex(line, column)];
    }
    std::unique_ptr<CTableBorder>& Vert(int row, int line) {
        return m_vert[BorderIndex(row, line)];
    }

    // Cells are owned by m_ownedCells; slots only point at them.
    CTableCell* NewCell(int firstRow, int firstColumn, int lastRow, int lastColumn, int x, int y,
                        int width, int height);
    CTableCell* AdoptCell(std::unique_ptr<CTableCell> cell);
    // Deletes a cell that no slot refers to any more; the page's active text lets go of it.
    void DeleteCell(CTableCell* cell);
    void ReleaseActiveText(const CTableCell* cell);
    void SwapGrid(CTableModel& other);

    CPageAttributes* Attributes();
    // The page attributes for reading the cell selection (finding them changes nothing).
    const CPageAttributes* Attributes() const;
    CCellPos ClampToGrid(const CCellPos& position) const;
    // The cells of a formatting command, each once.
    std::vector<std::pair<CCellPos, CTableCell*>> CellsConcerned(BOOL wholeTable);
    void ChangeCellTexts(BOOL wholeTable, const std::function<void(CTableCell*, BOOL all)>& change);

    // Structural helpers of editing and splitting, each told once for rows and columns.
    BOOL InsertAlong(const CTableAxis& axis);
    BOOL DeleteAlong(const CTableAxis& axis);
    void Collapse(const CTableAxis& axis);
    void SetCellSpan(CTableCell* cell, int firstRow, int firstColumn, int lastRow, int lastColumn);
    void SetSlots(CTableCell* cell);
    CTableAxis Rows();
    CTableAxis Columns();
    // Splitting: one direction of a split of a cell.
    std::vector<CTableCell*> DivideAlong(const CTableAxis& axis, CTableCell* cell, int parts);
    std::vector<CTableCell*> AddAlong(const CTableAxis& axis, CTableCell* cell, int parts);
    void BeginSplit(CTableCell* cell);
    void FinishSplit(BOOL addedLines);

    // Cell units: texts read into scratch cells, then written into their target slots.
    std::vector<std::unique_ptr<CTableCell>> ReadCellTexts(CArchive& ar, int rows, int columns);
    void WriteCellTexts(std::vector<std::unique_ptr<CTableCell>>& texts, int rows, int columns);
    void PasteAlong(const CTableAxis& axis, CArchive& ar, int rows, int columns);

    // Keys: a step to the neighbouring cell, or a move inside the current cell.
    enum class Step { left, right, up, down };
    void StepCell(Step step, BOOL extend);
    CCellPos Neighbour(Step step, const CCellPos& from);
    void MoveInsideCell(void (CTextBlock::*move)(BOOL), BOOL extend);
    void ResizeAlong(const CTableAxis& axis, int position, int line);
    int LineNear(const CTableAxis& axis, int coordinate);
    static int UnitAt(const std::vector<int>& sizes, int coordinate);

    int m_nRows = 0;
    int m_nColumns = 0;
    std::array<CTableCell*, kSlotCount> m_cells{};
    std::array<std::unique_ptr<CTableBorder>, kBorderCount> m_horz;
    std::array<std::unique_ptr<CTableBorder>, kBorderCount> m_vert;
    std::vector<std::unique_ptr<CTableCell>> m_ownedCells;
    // The borders as StoreParts last stored them, until anything gets at the grid.
    CStoredPart::Ref m_bordersPart;
    // Each row as StoreParts last stored it (none where a cell of it changed since).
    std::vector<CStoredPart::Ref> m_rowParts;
    // Since the last whole fit of an edited cell, only fits of edited cells changed the grid,
    // and every cell is as wide as its widest element and as high as its text.
    bool m_bFitted = false;
    // With that, the grid has no merged cells and every row is as high as its highest text,
    // but m_nRowAboveText (-1: none), which may be higher.
    bool m_bRowsAtText = false;
    int m_nRowAboveText = -1;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
