// CTextBoxItem: the page item (type 48) that holds a block of rich text inside a decorative
// frame: a rectangle, a rounded rectangle, an ellipse, a diamond, a bevelled panel, a label with
// a dot, or a callout with a tail or a leader line (18 frame kinds). It owns a box text block
// laid out in the frame's text rectangle, turns about its origin like the shapes, and hands
// mouse editing inside the text rectangle to its text block.
//
// The text block has type code 48 as well; where a bare object's code is read, TextBoxOf
// tells the two apart.
#pragma once

#include "objects/items/BoardItem.h"
#include "objects/items/ItemRotation.h"
#include "objects/items/LineAndFill.h"
#include "objects/items/PointList.h"

#include <memory>
#include <vector>

class CBoxTextBlock;
class CTextBlock;

class CTextBoxItem : public CBoardItem, public CLineAndFill<CTextBoxItem> {
public:
    // Frame kinds 1 to 18; any other kind draws no frame and uses the whole box for text.
    enum FrameKind : WORD {
        frameRectangle = 1,
        frameRectCallout = 2,
        frameRoundRect = 3,
        frameRoundCallout = 4,
        frameEllipse = 5,
        frameEllipseCallout = 6,
        frameDiamond = 7,
        frameBevel = 8,
        frameLabel = 9,
        // 10-12 framed, 13-15 with one side drawn, 16-18 unframed; a leader of 1 to 3
        // segments.
        frameLeaderFirst = 10,
        frameLeaderLast = 18,
    };

    CTextBoxItem(CIkoDoc* document, CBoardObject* parent);
    ~CTextBoxItem() override;

    // Handles in this order: rotation 0x3000002, point 0 (move) 0x3000001, point 1 (size)
    // 0x3000004, further points 0x30000000 | i; then the text rectangle 0x3000005. The frame
    // outside the text rectangle does not hit.
    CBoardObject* HitTest(int x, int y, int* hitCode) override;
    // Selects the box, makes its text the page's active text and places the caret.
    int OnLButtonDown(int x, int y, int* hitCode) override;
    int OnMouseMove(int x, int y, int hitCode) override;
    int OnLButtonUp(int x, int y, int hitCode) override;
    int OnLButtonDblClk(int x, int y, int* hitCode) override;
    void DeleteContent() override;
    // After the item base: frame kind, points, the two line-end bytes, line style, line
    // colour, fill code, fill colour, angle, text origin, vertical alignment and the text
    // block, the same in every schema. A non-finite angle or coordinates beyond the item
    // bound raise badClass; the box changes only once the whole record has been read.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    void RegisterFormats(int mode) override;
    void MarkImagesUsed(int mode) override;
    BOOL IsTextBox() override { return TRUE; }
    // Dragged out by its two corners.
    int GetPointCount() override { return 2; }
    void Draw(CDC* pDC, double scale, int dx, int dy, int flags, CTextMeasure* measure) override;
    BOOL IsUpright() override { return m_dAngle == 0.0; }
    void DrawRubberBand(CDC* pDC, double scale, CPointList* points) override;
    void DrawHandles(CDC* pDC, double scale, int dx, int dy) override;
    CPoint* RotatePoint(CPoint* out, int x, int y) override;
    // The bound box and the text, which runs on past the frame when it is taller than the
    // text rectangle (the bound box follows the text only when the box is moved or sized).
    CRect GetPaintedRect() override;
    bool IsTurned() const override { return m_dAngle != 0.0; }
    // 1 or 0 while the box's own text is being edited (whether it has a selection, whether
    // it can delete); otherwise 2, the whole item.
    int GetCopyMode() override;
    int GetDeleteMode() override;
    BOOL CanBackspace() override;
    BOOL IsEditingText() override;
    BOOL AcceptsKeyboard() override { return IsSelected(); }
    // Text boxes have no caption: only the wrap mode is set.
    void SetWrapAndCaption(BYTE wrap, CString caption) override;
    BOOL EditProperties() override;

    BOOL HasFrameLine() const { return m_nFrameKind != frameLabel; }
    // The text rectangle of points 0 and 1 in item-local twips.
    CRect GetTextRect() const;
    // After the frame kind changed: the line ends and the points the kind needs (tail tip,
    // dot or leader points), then Normalize and AlignText.
    void SetFrameKind();
    // Places the text origin in the text rectangle by the vertical alignment.
    void AlignText();
    // Gives the text block the size of the text rectangle, laying it out when that changed.
    void UpdateTextArea();
    // Moves the points to start at 0 (the box keeps its place), then RecalcBounds,
    // UpdateTextArea and AlignText.
    void Normalize();
    // The box of what the frame and text paint, 105 twips more on every side; the points
    // move with it and the item keeps its place on the page.
    void RecalcBounds();
    // The creation tracker's pixel points: a box of at least 20 by 20 twips.
    int SetPointsFromInput(CPointList* points);

    void BeginTransform(CDC* pDC, int x, int y);
    void EndTransform(CDC* pDC);
    CPoint PageToLocal(int x, int y) const;

    CTextBlock* GetText() const;
    // Takes ownership of the box's text.
    void SetText(std::unique_ptr<CBoxTextBlock> text);

    // The frame painter. Points in the units to draw in: 0 and 1 opposite corners, then the
    // tail tip (kinds 2, 4, 6), the dot (9) or the leader points (10-18).
    void DrawFrame(CDC* pDC, double scale, CPointList* points, WORD lineStyle, COLORREF lineColor,
                   WORD fillCode, COLORREF fillColor);
    static CRect TextRectOf(WORD frameKind, const CRect& box);
    static void DrawPolygonPath(CDC* pDC, double scale, WORD lineStyle, COLORREF lineColor,
                                WORD fillCode, COLORREF fillColor, const POINT* points, int n);
    static void FillPolygon(CDC* pDC, double scale, COLORREF color, const POINT* points, int n);
    // Line-end marks of the leaders: the start mark (codes 2 to 4) at (x0, y0) pointing away
    // from (x1, y1); the end mark (codes 2 to 5) at (x1, y1) pointing away from (x0, y0).
    static void DrawLineStart(CDC* pDC, double scale, int x0, int y0, int x1, int y1, int code,
                              COLORREF color, int size);
    static void DrawLineEnd(CDC* pDC, double scale, int x0, int y0, int x1, int y1, int code,
                            COLORREF color, int size);

    CPoint m_ptRotateHandle{300, 0};

    // The stored fields (the line and the fill in CLineAndFill): read through these and changed
    // through the setters, which count the item's revision. So does every stored change of the
    // text (CountStoredChange) in the schema of the undo steps; the other schemas store what the
    // page decides as well (format table indexes, the pictures' private copies).
    bool CountsEveryChange(int schema) const override { return schema == 2; }
    bool BoundFollowsRevision() const override { return true; }
    WORD GetFrameKind() const { return m_nFrameKind; }
    void SetFrameKindValue(WORD kind) { SetStored(m_nFrameKind, kind); }
    const CPointList& GetPoints() const { return m_points; }
    // The points to change: counts the revision, so the change must be made before the item
    // is stored again (the reference is not kept).
    CPointList& ChangePoints() {
        Changed();
        return m_points;
    }
    BYTE GetStartLineEnd() const { return m_nStartLineEnd; }
    BYTE GetEndLineEnd() const { return m_nEndLineEnd; }
    void SetLineEnds(BYTE start, BYTE end) {
        SetStored(m_nStartLineEnd, start);
        SetStored(m_nEndLineEnd, end);
    }
    const CPoint& GetTextOrigin() const { return m_ptTextOrigin; }
    void SetTextOrigin(const CPoint& origin) { SetStored(m_ptTextOrigin, origin); }
    BYTE GetVAlign() const { return m_nVAlign; }
    void SetVAlign(BYTE align) { SetStored(m_nVAlign, align); }
    double GetAngle() const { return m_dAngle; }
    void SetAngle(double angle) { SetStored(m_dAngle, angle); }

private:
    // A mouse point in the text block's coordinates.
    CPoint TextPoint(int x, int y) const;
    void DrawCaret(CDC* pDC, double scale, int x, int y);
    void DrawLeader(CDC* pDC, double scale, const std::vector<CPoint>& pts, WORD lineStyle,
                    COLORREF lineColor);

    std::unique_ptr<CBoxTextBlock> m_pText;
    CItemRotation m_rotation;
    WORD m_nFrameKind = frameRectangle;
    CPointList m_points;
    BYTE m_nStartLineEnd = 0;
    BYTE m_nEndLineEnd = 0;
    CPoint m_ptTextOrigin;
    BYTE m_nVAlign = 32;
    double m_dAngle = 0.0;
};

// The text box whose own text the block is, or null: a text box's block and the text box item
// share the type code 48, so the code alone tells nothing.
CTextBoxItem* TextBoxOf(CTextBlock* block);
