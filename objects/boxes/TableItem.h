// CTableItem: the page item that places a table on a board page. It owns the table's model
// (always one: a new item holds a one-cell grid until it is built or loaded), gives the grid
// its place on the page, forwards mouse input inside the table to it, shows the selected
// cells, and copies, pastes and deletes ranges of cells. It is never rotated; its size follows
// the model's after rows or columns are resized.
#pragma once

#include "objects/items/BoardItem.h"

#include <memory>

class CTableModel;
class CTextBlock;

class CTableItem : public CBoardItem {
public:
    // Wrap 0, layer 8.
    static constexpr BYTE kTableLayer = 8;

    CTableItem(CIkoDoc* document, CBoardObject* parent);
    ~CTableItem() override;

    // The model, to change it: its stored parts are forgotten, since the caller may change any
    // cell.
    CTableModel* GetModel();
    // The model, to read it.
    const CTableModel* ReadModel() const { return m_pModel.get(); }
    // The item takes a built model (a null one changes nothing); its size is not changed.
    void SetModel(std::unique_ptr<CTableModel> model);
    // The item takes the model's width and height when they differ, and lays its caption out
    // again for the new size; TRUE when the size changed.
    BOOL TakeModelSize();

    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    int OnLButtonDown(int x, int y, int* hitCode) override;
    int OnMouseMove(int x, int y, int hitCode) override;
    int OnLButtonUp(int x, int y, int hitCode) override;
    int OnLButtonDblClk(int x, int y, int* hitCode) override;
    // The item's record, then the model's, in the same schema. The item changes only when
    // both have been read.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // The item's record, then the model's parts.
    void StoreParts(CStoredPartWriter& writer, int schema) override;
    void ForgetStoredParts() override;
    void RegisterFormats(int mode) override;
    void MarkImagesUsed(int mode) override;
    BOOL IsTable() override { return TRUE; }
    bool BoundFollowsRevision() const override { return true; }
    // Dragged out by its two corners.
    int GetPointCount() override { return 2; }
    void Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) override;
    // Previews the grid of a drag: columns of 900 and rows of 400 twips.
    void DrawRubberBand(CDC* pDC, double scale, CPointList* points) override;
    // The move mark; the caret or selection of one cell, or the selected cells inverted; the
    // guide line of a row or column line being dragged.
    void DrawHandles(CDC* pDC, double scale, int dx, int dy) override;
    // 1 text of one cell, 3 a range of cells, 4 the whole table; 0 nothing.
    int GetCopyMode() override;
    // The cell unit of the selection rectangle.
    std::vector<BYTE> CopySelection() override;
    // Pastes a cell unit by its range shape (1 cells, 2 rows, 3 columns; any other pastes
    // nothing). A damaged unit raises the archive exception and changes nothing.
    void PasteSelection(const BYTE* data, size_t size) override;
    // 1 text of one cell, 2 the whole item, 3 the texts of a range of cells; 0 nothing.
    int GetDeleteMode() override;
    void DeleteSelection() override;
    BOOL CanBackspace() override;
    BOOL IsEditingText() override;
    BOOL AcceptsKeyboard() override { return IsSelected(); }
    void SetWrapAndCaption(BYTE wrap, CString caption) override;
    BOOL EditProperties() override;
    // Both RTF forms write the grid itself as RTF table rows at the item's place in the text;
    // 0 when a cell's element could not be rendered as a picture.
    int ExportRtfPicture(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors) override;
    int ExportRtfShape(FILE* file, int originX, int originY, CRtfFontTable* fonts,
                       CRtfColorTable* colors) override;

private:
    BOOL IsWholeTableSelected();
    // The page's active text (a cell of this table while one cell is selected).
    CTextBlock* ActiveText();

    std::unique_ptr<CTableModel> m_pModel; // never null
};
