// CTableCell: the text of one table cell: the grid slots it covers, its rectangle in the
// table's space, and its text placed inside the rectangle with a 40-twip inset on every side
// and a vertical alignment. The table stores the span, rectangles and alignment around the
// cell's box block record.
#pragma once

#include "platform/Rect.h"
#include "platform/StoredPart.h"
#include "richtext/text/BoxTextBlock.h"

class CTableModel;

class CTableCell : public CBoxTextBlock {
public:
    static constexpr int kInset = 40;
    // The smallest width a cell's content asks for.
    static constexpr int kMinContentWidth = 210;

    // The empty cell that the table's load fills. table is the owning table model.
    CTableCell(CIkoDoc* document, CTableModel* table);
    // A new cell with an empty text, laid out and vertically centred.
    CTableCell(CIkoDoc* document, CTableModel* table, int firstRow, int firstColumn, int lastRow,
               int lastColumn, int x, int y, int width, int height);
    ~CTableCell() override;

    // The text drawn at the text origin.
    void Draw(CDC* dc, double scale, int originX, int originY, int mode,
              CTextMeasure* measure) override;
    // Box layout, then the text rectangle follows the content and the vertical alignment.
    void Layout(int mode) override;
    // The cell's top-left; the text origin follows with the inset and vertical alignment.
    void SetPosition(int x, int y) override;
    void SetSize(int width, int height);

    CRect GetTextRect() const;
    CSize GetTextSize() const { return CSize(m_nTextWidth, m_nTextHeight); }
    // The widest and the tallest element (at least 210 wide).
    CSize GetMinContentSize() const;
    // Moves the other cell's text before this cell's end-of-text mark.
    void AppendContentOf(CTableCell* other);
    // Leaves only the end-of-text mark.
    void ClearText();
    // Takes the other cell's whole text and current formats, leaving it without elements;
    // the caret goes to the start. The cell keeps its own box.
    void TakeTextFrom(CTableCell* other);
    // The table that holds the cell.
    CTableModel* GetTable() const;

    // The whole text as RTF; the end-of-text mark ends the RTF cell. FALSE when an element
    // could not be rendered as a picture.
    BOOL WriteRtf(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors);

    // Whether the caret can move within the cell (the table's keyboard handling).
    BOOL CanMoveLeft();
    BOOL CanMoveRight();
    BOOL CanMoveUp();
    BOOL CanMoveDown();

    // The cell's record as the table last stored it in parts, kept until the cell moves, is
    // laid out or is forgotten by whatever gets at it otherwise (the table, the keyboard).
    const CStoredPart::Ref& GetStoredParts() const { return m_storedParts; }
    void KeepStoredParts(CStoredPart::Ref parts) { m_storedParts = std::move(parts); }
    void ForgetStoredPart() override;

    int m_nFirstRow = 0;
    int m_nFirstColumn = 0;
    int m_nLastRow = 0;
    int m_nLastColumn = 0;
    int m_x = 0;
    int m_y = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_bAdjusted = 0; // scratch value of the table's passes; never stored
    int m_nTextX = 0;
    int m_nTextY = 0;
    int m_nTextWidth = 0;
    int m_nTextHeight = 0;
    BYTE m_nVAlign = 32; // 16 top, 32 centre, 64 bottom

private:
    CStoredPart::Ref m_storedParts;
};
