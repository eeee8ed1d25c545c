// The page set's vertex edits of a shape: the frame's point commands edit the point handle the
// last hit named and send the edit; the peer's vertex commands name the shape by its id.
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemList.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "protocol/CmdVertex.h"

namespace {

CPeerCommand* NewVertexCommand(CPageSet::VertexEdit edit, const CString& id, int index) {
    switch (edit) {
    case CPageSet::VertexEdit::insert:
        return new CCmdInsertVertex(id, index);
    case CPageSet::VertexEdit::remove:
        return new CCmdDeleteVertex(id, index);
    case CPageSet::VertexEdit::toggle:
        break;
    }
    return new CCmdToggleVertex(id, index);
}

} // namespace

BOOL CPageSet::EditVertex(const CString& id, int index, VertexEdit edit) {
    CBoardItem* found = FindItemById(id);
    if (!found || !found->IsShape())
        return FALSE;
    EditShapeVertex(static_cast<CShapeItem*>(found), index, edit);
    return TRUE;
}

void CPageSet::InsertVertex() {
    EditHitVertex(VertexEdit::insert);
}

void CPageSet::DeleteVertex() {
    EditHitVertex(VertexEdit::remove);
}

void CPageSet::ToggleVertexKind() {
    EditHitVertex(VertexEdit::toggle);
}

// Only a shape's point handle counts, and only while the hit item is still a shape of this
// page: the hit item is kept between the click that named it and the command.
void CPageSet::EditHitVertex(VertexEdit edit) {
    const int code = m_pageAttributes.m_nHitCode;
    if (((code >> 24) & 0xFF) != (HitCode::shapePoint >> 24))
        return;
    CItemList* items = GetItemList();
    CShapeItem* shape = nullptr;
    for (int i = 0; items && i < items->GetCount() && !shape; ++i) {
        CBoardItem* item = items->GetAt(i);
        if (item == m_pageAttributes.m_pHitObject && item->IsShape())
            shape = static_cast<CShapeItem*>(item);
    }
    if (!shape)
        return;
    const int index = HitCode::PointIndex(code);
    EditShapeVertex(shape, index, edit);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(NewVertexCommand(edit, shape->GetId(), index));
}

void CPageSet::EditShapeVertex(CShapeItem* shape, int index, VertexEdit edit) {
    SaveUndo();
    if (shape->m_nKind == SHAPE_CURVE || shape->m_nKind == SHAPE_CLOSED_CURVE)
        EditCurvePoint(static_cast<CShapeClosedCurve*>(shape), index, edit);
    else if (shape->m_nKind == SHAPE_REGULAR_POLYGON || shape->m_nKind == SHAPE_STAR)
        EditCorners(static_cast<CShapeRegularPolygon*>(shape), edit);
    shape->RecalcBounds(kShapeBoundsMargin);
    AfterItemsChanged(TRUE);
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
