// Shapes that draw characters as vector outlines, so that they scale, rotate and fill like any
// other shape: a text outline (and its one-click filled form), a glyph on a bevelled key, and a
// writing-grid text of Chinese characters. Each records the outline of its text once, from the
// glyph paths of the substituted fonts, and afterwards stores, loads and draws only that
// outline mapped into its box: both sides draw the outline the creating side recorded.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <functional>
#include <memory>
#include <vector>

enum OutlineShapeKind : WORD {
    SHAPE_TEXT_OUTLINE = 0x1701,
    SHAPE_GLYPH = 0x1702,
    SHAPE_TEXT_PATH = 0x1706,
};

// The outline kinds with no outline, ready to be loaded; null for other codes.
std::unique_ptr<CShapeItem> CreateOutlineShape(WORD kind, CIkoDoc* document, CBoardObject* parent);

// A recorded path: points in outline units, one path point type each (6 move, 2 line, 3 line
// closing the figure, 4 Bezier point, 5 Bezier point closing the figure), and its box.
class CShapeTextOutline : public CAutoShape {
public:
    // With an empty face no outline is recorded (the form loading fills).
    CShapeTextOutline(CIkoDoc* document, CBoardObject* parent, const CString& face,
                      const CString& text);

    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }
    BOOL KeepsAspect() const override { return TRUE; }
    CSize GetAspectSize() const override { return m_rcOutline.Size(); }
    // The shape's record, then the outline, the type count and types, and the outline box.
    // Types that do not number exactly the points, and coordinates beyond the item bound,
    // raise badClass.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // Its own stored fields are not behind setters: stored again every time.
    bool CountsEveryChange(int) const override { return false; }
    // The outline stretched from point 0 to point 1 (a drag to the left or upward mirrors it).
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

    CPointList m_outline;
    std::vector<BYTE> m_types;
    CRect m_rcOutline; // left, top, right, bottom of the outline points

protected:
    CShapeTextOutline(CIkoDoc* document, CBoardObject* parent, WORD kind);
    // Records the text at a 1440-pixel font, leaving out the text's background cell.
    void RecordOutline(const CString& face, const CString& text);
    // The outline as one path (winding), outlined and filled with the selected pen and brush.
    void ReplayOutline(CDC* dc, const std::function<CPoint(const CPoint&)>& map) const;
    // Maps outline units onto the span from p0 to p1; false when the outline box is empty in
    // either direction (the mapping would divide by zero).
    bool StretchMap(const CPoint& p0, const CPoint& p1,
                    std::function<CPoint(const CPoint&)>* map) const;
    struct OutlineRecord {
        CPointList outline;
        std::vector<BYTE> types;
        CRect box;
    };
    // The outline fields read and checked, to be set once the whole record is read.
    static OutlineRecord LoadOutline(CArchive& ar);
    void SetOutline(OutlineRecord record);
    void StoreOutline(CArchive& ar);
};

// The text outline placed with one click, filled black.
class CShapeFilledGlyph : public CShapeTextOutline {
public:
    CShapeFilledGlyph(CIkoDoc* document, CBoardObject* parent, const CString& face,
                      const CString& text);
    int GetPointCount() override { return 1; }
    // The click point becomes a box of two thirds of the outline (taken as twips) around it.
    int SetPointsFromInput(CPointList* points) override;
};

// One symbol-font character on a raised bevelled key; point 2 sets the bevel.
class CShapeGlyph : public CShapeTextOutline {
public:
    CShapeGlyph(CIkoDoc* document, CBoardObject* parent, const CString& face, WCHAR character);

    BOOL CanFill() const override { return FALSE; }
    BOOL HasLineWidth() const override { return FALSE; }
    BOOL HasSizeHandle() const override { return TRUE; }
    CSize GetAspectSize() const override { return {1, 1}; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
};

// Chinese characters, each in a square cell of a writing grid with guide lines.
class CShapeTextPath : public CShapeTextOutline {
public:
    // The characters of the text that are laid out (at most this many are read).
    static constexpr int kMaxCharacters = 127;

    // With an empty text no outline is built (the form loading fills).
    CShapeTextPath(CIkoDoc* document, CBoardObject* parent, const CString& face, int bold,
                   const CString& text);

    BOOL HasLineWidth() const override { return FALSE; }
    // The outline record, then face, bold, text and the count of laid-out characters (0 to
    // 127, else badClass).
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    // Its own stored fields are not behind setters: stored again every time.
    bool CountsEveryChange(int) const override { return false; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    // Rebuilds outline, types, box and count from face, bold and text: every character from
    // U+4E00 up gets a cell of 3600 units; the others take none.
    void BuildOutline();

    CString m_strFace;
    int m_bBold;
    CString m_strText;
    int m_nCount = 0;
};
