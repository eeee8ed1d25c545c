// The flowchart symbols of the gallery: process variants, documents, terminator, preparation,
// manual input and operation, connectors, card and punched tape, summing junction and or,
// collate, sort, extract and merge, and the storage and display symbols. Every symbol depends
// only on the box of its two points, never on the direction of the drag.
#pragma once

#include "objects/shapes/AutoShape.h"

#include <memory>
#include <vector>

enum FlowchartKind : WORD {
    SHAPE_FLOW_PREDEFINED_PROCESS = 0x1501,
    SHAPE_FLOW_INTERNAL_STORAGE = 0x1502,
    SHAPE_FLOW_DOCUMENT = 0x1503,
    SHAPE_FLOW_MULTI_DOCUMENT = 0x1504,
    SHAPE_FLOW_TERMINATOR = 0x1505,
    SHAPE_FLOW_PREPARATION = 0x1506,
    SHAPE_FLOW_MANUAL_INPUT = 0x1507,
    SHAPE_FLOW_MANUAL_OPERATION = 0x1508,
    SHAPE_FLOW_OFF_PAGE_CONNECTOR = 0x1509,
    SHAPE_FLOW_CARD = 0x150A,
    SHAPE_FLOW_PUNCHED_TAPE = 0x150B,
    SHAPE_FLOW_SUMMING_JUNCTION = 0x150C,
    SHAPE_FLOW_OR = 0x150D,
    SHAPE_FLOW_COLLATE = 0x150E,
    SHAPE_FLOW_SORT = 0x150F,
    SHAPE_FLOW_EXTRACT = 0x1510,
    SHAPE_FLOW_MERGE = 0x1511,
    SHAPE_FLOW_STORED_DATA = 0x1512,
    SHAPE_FLOW_DELAY = 0x1513,
    SHAPE_FLOW_SEQUENTIAL_STORAGE = 0x1514,
    SHAPE_FLOW_DIRECT_STORAGE = 0x1515,
    SHAPE_FLOW_DISPLAY = 0x1516,
};

// The flowchart kind of that code, or null.
std::unique_ptr<CShapeItem> CreateFlowchartShape(WORD kind, CIkoDoc* document,
                                                 CBoardObject* parent);

// The closed polygons of the kinds drawn as polygons (none for the others).
std::vector<CPointVec> FlowchartPolygons(WORD kind, const ShapeBox& box);
// The outlines made of lines and Beziers: the document and the punched tape.
PathSteps FlowDocumentPath(const ShapeBox& box);
PathSteps FlowPunchedTapePath(const ShapeBox& box);

class CFlowchartShape : public CAutoShape {
public:
    BOOL CanFill() const override { return TRUE; }
    BOOL HasLineWidth() const override { return TRUE; }
    BOOL CanRotate() const override { return TRUE; }
    BOOL KeepsAspect() const override {
        return m_nKind == SHAPE_FLOW_SUMMING_JUNCTION || m_nKind == SHAPE_FLOW_OR;
    }
    void DrawShape(CDC*, double, CPointList*, WORD, COLORREF, WORD, COLORREF) override;

    // One document outline in the box of the list's two points, without labels.
    static void DrawDocument(CDC* dc, double zoom, CPointList* points, WORD lineStyle,
                             COLORREF lineColor, WORD fillCode, COLORREF fillColor);

protected:
    using CAutoShape::CAutoShape;

private:
    void DrawMultiDocument(CDC* dc, double zoom, const ShapeBox& b, WORD ls, COLORREF lc, WORD fc,
                           COLORREF fcol);
    // Ellipse of the box with the pen and brush; then its inner lines with the same pen.
    void DrawCircleSymbol(CDC* dc, double zoom, const ShapeBox& b, WORD ls, COLORREF lc, WORD fc,
                          COLORREF fcol);
    // The symbols whose outline has elliptic arcs.
    void DrawArcSymbol(CDC* dc, double zoom, const ShapeBox& b, WORD ls, COLORREF lc, WORD fc,
                       COLORREF fcol);
};

template <WORD Kind>
class CFlowchartKind : public CFlowchartShape {
public:
    CFlowchartKind(CIkoDoc* document, CBoardObject* parent)
        : CFlowchartShape(document, parent, Kind) {}
};

using CShapeFlowPredefinedProcess = CFlowchartKind<SHAPE_FLOW_PREDEFINED_PROCESS>;
using CShapeFlowInternalStorage = CFlowchartKind<SHAPE_FLOW_INTERNAL_STORAGE>;
using CShapeFlowDocument = CFlowchartKind<SHAPE_FLOW_DOCUMENT>;
using CShapeFlowMultiDocument = CFlowchartKind<SHAPE_FLOW_MULTI_DOCUMENT>;
using CShapeFlowTerminator = CFlowchartKind<SHAPE_FLOW_TERMINATOR>;
using CShapeFlowPreparation = CFlowchartKind<SHAPE_FLOW_PREPARATION>;
using CShapeFlowManualInput = CFlowchartKind<SHAPE_FLOW_MANUAL_INPUT>;
using CShapeFlowManualOperation = CFlowchartKind<SHAPE_FLOW_MANUAL_OPERATION>;
using CShapeFlowOffPageConnector = CFlowchartKind<SHAPE_FLOW_OFF_PAGE_CONNECTOR>;
using CShapeFlowCard = CFlowchartKind<SHAPE_FLOW_CARD>;
using CShapeFlowPunchedTape = CFlowchartKind<SHAPE_FLOW_PUNCHED_TAPE>;
using CShapeFlowSummingJunction = CFlowchartKind<SHAPE_FLOW_SUMMING_JUNCTION>;
using CShapeFlowOr = CFlowchartKind<SHAPE_FLOW_OR>;
using CShapeFlowCollate = CFlowchartKind<SHAPE_FLOW_COLLATE>;
using CShapeFlowSort = CFlowchartKind<SHAPE_FLOW_SORT>;
using CShapeFlowExtract = CFlowchartKind<SHAPE_FLOW_EXTRACT>;
using CShapeFlowMerge = CFlowchartKind<SHAPE_FLOW_MERGE>;
using CShapeFlowStoredData = CFlowchartKind<SHAPE_FLOW_STORED_DATA>;
using CShapeFlowDelay = CFlowchartKind<SHAPE_FLOW_DELAY>;
using CShapeFlowSequentialStorage = CFlowchartKind<SHAPE_FLOW_SEQUENTIAL_STORAGE>;
using CShapeFlowDirectStorage = CFlowchartKind<SHAPE_FLOW_DIRECT_STORAGE>;
using CShapeFlowDisplay = CFlowchartKind<SHAPE_FLOW_DISPLAY>;
