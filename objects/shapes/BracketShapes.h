// Open figures for annotating text and formulas: a curly brace, a square bracket and a
// parenthesis, each upright or lying, and a pair of matching brackets of one of the three forms
// around a box, whose adjust point (point 2) sets the depth of its brackets. Pen only, no fill.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <memory>

enum BracketShapeKind : WORD {
    SHAPE_BRACE = 0x3001,
    SHAPE_BRACE_HORZ = 0x3002,
    SHAPE_BRACKET = 0x3003,
    SHAPE_BRACKET_HORZ = 0x3004,
    SHAPE_PAREN = 0x3005,
    SHAPE_PAREN_HORZ = 0x3006,
    SHAPE_BRACKET_PAIR = 0x3007,
};

// The bracket kinds (a pair without a form, ready to be loaded); null for other codes.
std::unique_ptr<CShapeItem> CreateBracketShape(WORD kind, CIkoDoc* document, CBoardObject* parent);

// One figure from p0 to p1 as one open line: its back (the point of a brace, the spine of a
// bracket) stands at p0.x, its two ends reach to p1.x at the top and bottom of the span.
// Lying figures exchange x and y throughout. `form` is SHAPE_BRACE, SHAPE_BRACKET or
// SHAPE_PAREN; any other form gives no steps.
PathSteps BracketFigure(WORD form, bool lying, const CPoint& p0, const CPoint& p1);

// The six single figures, drawn from points 0 and 1 as they are.
class CBracketShape : public CAutoShape {
public:
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

protected:
    using CAutoShape::CAutoShape;
};

template <WORD Kind>
class CBracketKind : public CBracketShape {
public:
    CBracketKind(CIkoDoc* document, CBoardObject* parent) : CBracketShape(document, parent, Kind) {}
};

using CShapeBrace = CBracketKind<SHAPE_BRACE>;
using CShapeBraceHorz = CBracketKind<SHAPE_BRACE_HORZ>;
using CShapeBracket = CBracketKind<SHAPE_BRACKET>;
using CShapeBracketHorz = CBracketKind<SHAPE_BRACKET_HORZ>;
using CShapeParen = CBracketKind<SHAPE_PAREN>;
using CShapeParenHorz = CBracketKind<SHAPE_PAREN_HORZ>;

class CShapeBracketPair : public CAutoShape {
public:
    // form: SHAPE_BRACE, SHAPE_BRACKET or SHAPE_PAREN; other forms draw no figure.
    CShapeBracketPair(CIkoDoc* document, CBoardObject* parent, short form)
        : CAutoShape(document, parent, SHAPE_BRACKET_PAIR), m_nForm(form) {}

    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }
    BOOL HasSizeHandle() const override { return TRUE; }
    // The shape's record, then the form (16-bit).
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar, int schema) override;
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;
    int SetPointsFromInput(CPointList* points) override;
    int Normalize() override;
    short GetForm() const { return m_nForm; }

    // One upright figure from the list's two points, with its own pen.
    static void DrawBrace(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                          COLORREF lineColor);
    static void DrawBracket(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                            COLORREF lineColor);
    static void DrawParen(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                          COLORREF lineColor);

private:
    static void DrawFigure(CDC* dc, double zoom, WORD form, CPointList* points, WORD lineStyle,
                           COLORREF lineColor);

    // Stored: changed only through SetStored, which counts the revision.
    short m_nForm;
};
