// The page set's vertex edits of a shape named by its id, as the frame's node commands and the
// peer's vertex commands make them.
#include "documents/PageSet.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"

namespace {

// A shape's box grows by this much around what it paints after its points changed.
constexpr int kShapeBoundsMargin = 200;

} // namespace

BOOL CPageSet::EditVertex(const CString& id, int index, VertexEdit edit) {
    CBoardItem* found = FindItemById(id);
    if (!found || !found->IsShape())
        return FALSE;
    auto* shape = static_cast<CShapeItem*>(found);
    SaveUndo();
    if (shape->m_nKind == SHAPE_CURVE || shape->m_nKind == SHAPE_CLOSED_CURVE)
        EditCurvePoint(static_cast<CShapeClosedCurve*>(shape), index, edit);
    else if (shape->m_nKind == SHAPE_REGULAR_POLYGON || shape->m_nKind == SHAPE_STAR)
        EditCorners(static_cast<CShapeRegularPolygon*>(shape), edit);
    shape->RecalcBounds(kShapeBoundsMargin);
    AfterItemsChanged(TRUE);
    return TRUE;
}

// Point operations refuse an index outside the points themselves.
void CPageSet::EditCurvePoint(CShapeClosedCurve* curve, int index, VertexEdit edit) {
    switch (edit) {
    case VertexEdit::insert:
        curve->InsertPoint(index);
        break;
    case VertexEdit::remove:
        curve->DeletePoint(index);
        break;
    case VertexEdit::toggle:
        curve->SetSmoothPoint(index, curve->IsSmoothPoint(index) ? 0 : 1);
        break;
    }
}

// Polygons and stars gain or lose one corner whatever the index; they have no point kinds.
void CPageSet::EditCorners(CShapeRegularPolygon* polygon, VertexEdit edit) {
    if (edit == VertexEdit::insert)
        polygon->AddVertex();
    else if (edit == VertexEdit::remove)
        polygon->RemoveVertex();
}
