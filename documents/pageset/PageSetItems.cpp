// The page set's operations on selected page items that the frame's item commands and the
// peer's item commands call: grouping, centring, equal text-box sizes, line colour, fill, line
// style, text-box frame style and item properties.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/GroupItem.h"
#include "objects/items/ItemList.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/ShapeItem.h"
#include "protocol/CmdItemProperties.h"
#include "protocol/CmdItemStyle.h"

#include <QUuid>

#include <algorithm>
#include <vector>

namespace {

// The peer groups the same items when the grouping command arrives, so the group's id comes
// from its members' ids rather than a fresh GUID: both sides then know the group by one id. An
// item is in one group at a time, so no two groups of a page get the same id.
CString GroupIdOf(const std::vector<CBoardItem*>& members) {
    QByteArray names;
    for (const CBoardItem* member : members)
        names += member->GetId().ToQString().toUtf8() + '\n';
    return CString::FromQString(QUuid::createUuidV5(QUuid(), names).toString(QUuid::WithoutBraces));
}

// Line styles 1 to 14 and text-box frame kinds 1 to 18, as the frame's popups offer them.
constexpr int kMaxLineStyle = 14;
constexpr int kMaxFrameKind = 18;
// The wrap mode that puts a picture into the text's line.
constexpr BYTE kWrapInline = 4;

CShapeItem* AsShape(CBoardItem* item) {
    return item->IsShape() ? dynamic_cast<CShapeItem*>(item) : nullptr;
}

CTextBoxItem* AsTextBox(CBoardItem* item) {
    return item->IsTextBox() ? dynamic_cast<CTextBoxItem*>(item) : nullptr;
}

CImageItem* AsImage(CBoardItem* item) {
    return item->IsImage() ? dynamic_cast<CImageItem*>(item) : nullptr;
}

} // namespace

std::vector<CBoardItem*> CPageSet::SelectedItems() {
    std::vector<CBoardItem*> selected;
    CItemList* items = GetItemList();
    for (int i = 0; items && i < items->GetSelectedCount(); ++i)
        selected.push_back(items->GetSelectedAt(i));
    return selected;
}

// ---- Groups --------------------------------------------------------------------------------

// The new group's members form a list one deeper than the page's; past the depth a stored
// form allows, the page could no longer be stored, loaded or undone.
BOOL CPageSet::CanGroupSelection() {
    if (!HasMultiSelection())
        return FALSE;
    int deepest = 0;
    for (CBoardItem* item : SelectedItems()) {
        if (item->IsGroup())
            deepest =
                std::max(deepest, static_cast<CGroupItem*>(item)->GetMembers().GetNestingDepth());
    }
    // The page's list, the group's members and the selected groups' lists below them.
    return 2 + deepest <= CItemList::kMaxNesting;
}

// The members keep their places on the page: their positions become relative to the group.
void CPageSet::GroupSelection(BOOL recordUndo) {
    if (!CanGroupSelection())
        return;
    if (recordUndo)
        SaveUndo();
    CItemList* items = GetItemList();
    const CRect all = SelectionUnion();
    auto group = std::make_unique<CGroupItem>(m_pDocument, items);
    group->SetId(GroupIdOf(SelectedItems()));
    group->SetRect(all.left, all.top, all.right, all.bottom);
    CItemList& members = group->GetMembers();
    for (CBoardItem* item : SelectedItems()) {
        std::unique_ptr<CBoardItem> member = items->Remove(item);
        member->SetSelected(0);
        member->Offset(-all.left, -all.top);
        member->SetParent(&members);
        members.Add(std::move(member));
    }
    group->SetSelected(1);
    items->Add(std::move(group));
    AfterItemsChanged(TRUE);
}

BOOL CPageSet::CanUngroup() {
    for (CBoardItem* item : SelectedItems()) {
        if (item->IsGroup())
            return TRUE;
    }
    return FALSE;
}

// Groups are opened from the last selected to the first; their members go back to page
// coordinates at the end of the list and end up selected.
void CPageSet::UngroupSelection() {
    if (!CanUngroup())
        return;
    SaveUndo();
    CItemList* items = GetItemList();
    std::vector<CBoardItem*> selected = SelectedItems();
    std::vector<CBoardItem*> freed;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        auto* group = (*it)->IsGroup() ? dynamic_cast<CGroupItem*>(*it) : nullptr;
        if (!group)
            continue;
        std::unique_ptr<CBoardItem> owned = items->Remove(group);
        CItemList& members = group->GetMembers();
        while (members.GetCount() > 0) {
            std::unique_ptr<CBoardItem> member = members.Remove(members.GetAt(0));
            member->SetParent(items);
            member->Offset(group->GetOrigin().x, group->GetOrigin().y);
            freed.push_back(member.get());
            items->Add(std::move(member));
        }
    }
    for (CBoardItem* item : freed)
        item->SetSelected(1);
    AfterItemsChanged(TRUE);
}

// ---- Centring ------------------------------------------------------------------------------

CRect CPageSet::BoundOf(CBoardItem* item) {
    CRect bound;
    item->GetBoundRect(&bound);
    return bound;
}

// The mean of the selected items' centres along one axis, each centre and the mean truncated
// toward zero.
int CPageSet::MeanCentre(LONG CRect::*low, LONG CRect::*high) {
    const std::vector<CBoardItem*> selected = SelectedItems();
    long long sum = 0;
    for (CBoardItem* item : selected) {
        const CRect bound = BoundOf(item);
        sum += (static_cast<long long>(bound.*low) + bound.*high) / 2;
    }
    return static_cast<int>(sum / static_cast<long long>(selected.size()));
}

void CPageSet::AlignCenterHorz() {
    if (!HasMultiSelection())
        return;
    SaveUndo();
    const int centre = MeanCentre(&CRect::left, &CRect::right);
    CRect bounds;
    GetLayoutBounds(&bounds);
    for (CBoardItem* item : SelectedItems()) {
        const CRect bound = BoundOf(item);
        item->Offset(centre - (bound.left + bound.right) / 2, 0);
        if (static_cast<long long>(item->GetOrigin().x) + item->GetSize().cx > bounds.right)
            item->SetOrigin(CPoint(bounds.right - item->GetSize().cx, item->GetOrigin().y));
        if (item->GetOrigin().x < bounds.left)
            item->SetOrigin(CPoint(bounds.left, item->GetOrigin().y));
    }
    AfterItemsChanged(TRUE);
}

void CPageSet::AlignCenterVert() {
    if (!HasMultiSelection())
        return;
    SaveUndo();
    const int centre = MeanCentre(&CRect::top, &CRect::bottom);
    for (CBoardItem* item : SelectedItems()) {
        const CRect bound = BoundOf(item);
        item->Offset(0, centre - (bound.top + bound.bottom) / 2);
    }
    AfterItemsChanged(TRUE);
}

// ---- Equal text-box sizes ------------------------------------------------------------------

std::vector<CTextBoxItem*> CPageSet::SelectedTextBoxes() {
    std::vector<CTextBoxItem*> boxes;
    for (CBoardItem* item : SelectedItems()) {
        if (CTextBoxItem* box = AsTextBox(item))
            boxes.push_back(box);
    }
    return boxes;
}

BOOL CPageSet::HasSeveralTextBoxes() {
    return SelectedTextBoxes().size() > 1;
}

// The last selected text box gives the size; every selected box moves its second frame point.
void CPageSet::MakeSameSizeAs(BOOL width, BOOL height) {
    const std::vector<CTextBoxItem*> boxes = SelectedTextBoxes();
    if (boxes.empty() || boxes.back()->GetPoints().GetCount() < 2)
        return;
    SaveUndo();
    CTextBoxItem* reference = boxes.back();
    CPoint first;
    CPoint second;
    reference->GetPoints().GetAt(&first, 0);
    reference->GetPoints().GetAt(&second, 1);
    const CSize size(second.x - first.x, second.y - first.y);
    for (CTextBoxItem* box : boxes) {
        if (box->GetPoints().GetCount() < 2)
            continue;
        CPoint origin;
        box->GetPoints().GetAt(&origin, 0);
        int* point = box->ChangePoints().GetPointPtr(1);
        if (width)
            point[0] = origin.x + size.cx;
        if (height)
            point[1] = origin.y + size.cy;
        box->Normalize();
    }
    AfterItemsChanged(TRUE);
}

void CPageSet::MakeSameSize() {
    MakeSameSizeAs(TRUE, TRUE);
}

void CPageSet::MakeSameWidth() {
    MakeSameSizeAs(TRUE, FALSE);
}

void CPageSet::MakeSameHeight() {
    MakeSameSizeAs(FALSE, TRUE);
}

// ---- Line colour and fill ------------------------------------------------------------------

BOOL CPageSet::GetLineColor(COLORREF* color) {
    if (HasTextSelection())
        return TRUE;
    for (CBoardItem* item : SelectedItems()) {
        if (CShapeItem* shape = AsShape(item); shape && shape->HasLineColor()) {
            *color = shape->GetLineColor();
            return TRUE;
        }
        if (CImageItem* image = AsImage(item); image && image->GetBorder()) {
            *color = image->GetBorderColor();
            return TRUE;
        }
        if (CTextBoxItem* box = AsTextBox(item)) {
            *color = box->GetLineColor();
            return TRUE;
        }
    }
    return FALSE;
}

// The frame's current line colour goes to the framed text of the selection (which sends its
// own text-frame command), or else to the lines of the selected shapes and text boxes and the
// borders of the selected pictures, and then to the peer.
void CPageSet::ApplyLineColor() {
    CIkoDoc::DrawingAttributes current;
    if (!m_pDocument || !m_pDocument->GetDrawingAttributes(&current))
        return;
    if (HasTextSelection()) {
        // The text-frame colour saves its own undo step, as its replay on the peer does, so
        // both sides keep the same steps.
        SetTextFrameColor(current.lineColor);
        AfterItemsChanged(FALSE);
        return;
    }
    SaveUndo();
    for (CBoardItem* item : SelectedItems()) {
        if (CShapeItem* shape = AsShape(item))
            shape->SetLineColor(current.lineColor);
        else if (CTextBoxItem* box = AsTextBox(item))
            box->SetLineColor(current.lineColor);
        else if (CImageItem* image = AsImage(item))
            image->SetBorderColor(current.lineColor);
    }
    AfterItemsChanged(FALSE);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdLineColor(current.lineColor));
}

void CPageSet::ApplyLineColor(COLORREF color) {
    CIkoDoc::DrawingAttributes current;
    if (!m_pDocument || !m_pDocument->GetDrawingAttributes(&current))
        return;
    current.lineColor = color;
    m_pDocument->SetDrawingAttributes(current);
    ApplyLineColor();
}

BOOL CPageSet::GetFillFormat(COLORREF* lineColor, short* fillStyle, COLORREF* fillColor) {
    for (CBoardItem* item : SelectedItems()) {
        if (CShapeItem* shape = AsShape(item); shape && shape->CanFill()) {
            *lineColor = shape->GetLineColor();
            *fillStyle = static_cast<short>(shape->GetFillStyle());
            *fillColor = shape->GetFillColor();
            return TRUE;
        }
        if (CTextBoxItem* box = AsTextBox(item)) {
            *lineColor = box->GetLineColor();
            *fillStyle = static_cast<short>(box->GetFillStyle());
            *fillColor = box->GetFillColor();
            return TRUE;
        }
    }
    return FALSE;
}

void CPageSet::ApplyFillFormat() {
    CIkoDoc::DrawingAttributes current;
    if (!m_pDocument || !m_pDocument->GetDrawingAttributes(&current))
        return;
    SaveUndo();
    for (CBoardItem* item : SelectedItems()) {
        if (CShapeItem* shape = AsShape(item); shape && shape->CanFill()) {
            shape->SetFillStyle(current.fillStyle);
            shape->SetFillColor(current.fillColor);
        } else if (CTextBoxItem* box = AsTextBox(item)) {
            box->SetFillStyle(current.fillStyle);
            box->SetFillColor(current.fillColor);
        }
    }
    AfterItemsChanged(FALSE);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdFillStyle(current.fillStyle, current.fillColor));
}

void CPageSet::ApplyFillFormat(WORD fillStyle, COLORREF fillColor) {
    CIkoDoc::DrawingAttributes current;
    if (!m_pDocument || !m_pDocument->GetDrawingAttributes(&current))
        return;
    current.fillStyle = fillStyle;
    current.fillColor = fillColor;
    m_pDocument->SetDrawingAttributes(current);
    ApplyFillFormat();
}

// ---- Line style and text-box frames --------------------------------------------------------

namespace {

BOOL HasSettableLine(CBoardItem* item) {
    if (CShapeItem* shape = AsShape(item))
        return shape->HasLineWidth();
    CTextBoxItem* box = AsTextBox(item);
    return box && box->HasFrameLine();
}

} // namespace

BOOL CPageSet::CanSetLineStyle() {
    for (CBoardItem* item : SelectedItems()) {
        if (HasSettableLine(item))
            return TRUE;
    }
    return FALSE;
}

short CPageSet::GetLineStyle() {
    for (CBoardItem* item : SelectedItems()) {
        if (!HasSettableLine(item))
            continue;
        if (CShapeItem* shape = AsShape(item))
            return static_cast<short>(shape->GetLineStyle());
        return static_cast<short>(AsTextBox(item)->GetLineStyle());
    }
    return 2;
}

void CPageSet::SetLineStyle(short style) {
    if (style < 1 || style > kMaxLineStyle)
        return;
    SaveUndo();
    for (CBoardItem* item : SelectedItems()) {
        if (CShapeItem* shape = AsShape(item)) {
            if (shape->HasLineWidth())
                shape->SetLineStyle(static_cast<WORD>(style));
            shape->RecalcBounds(kShapeBoundsMargin);
        } else if (CTextBoxItem* box = AsTextBox(item); box && box->HasFrameLine()) {
            box->SetLineStyle(static_cast<WORD>(style));
        }
    }
    AfterItemsChanged(TRUE);
}

BOOL CPageSet::HasSelectedTextBox() {
    return !SelectedTextBoxes().empty();
}

WORD CPageSet::GetTextBoxStyle() {
    const std::vector<CTextBoxItem*> boxes = SelectedTextBoxes();
    return boxes.empty() ? 0 : boxes.front()->GetFrameKind();
}

void CPageSet::SetTextBoxStyle(WORD kind) {
    if (kind < 1 || kind > kMaxFrameKind)
        return;
    SaveUndo();
    for (CTextBoxItem* box : SelectedTextBoxes()) {
        box->SetFrameKindValue(kind);
        box->UpdateTextArea();
        box->AlignText();
        box->SetFrameKind();
    }
    AfterItemsChanged(TRUE);
    if (m_pDocument)
        m_pDocument->ReactivateControl();
}

// ---- Item properties -----------------------------------------------------------------------

// Only a picture on a board page may go in line with the text (wrap 4); any other item keeps
// its wrap mode then, since a stored item with that mode could not be loaded again.
void CPageSet::SetItemProperties(BYTE wrap, const CString& caption) {
    CItemList* items = GetItemList();
    CBoardItem* item = items ? items->GetSelectedAt(0) : nullptr;
    if (!item)
        return;
    if (wrap > CBoardItem::kMaxWrap && !(wrap == kWrapInline && item->IsImage() && IsBoardPage()))
        wrap = item->GetWrap();
    // The sender saved an undo step when its dialog was confirmed; this side saves the same.
    // A picture going in line changes the page text where it lands, which that one step must
    // reach as well.
    if (wrap == kWrapInline && IsBoardPage())
        SaveUndoReaching(InlineSpotOf(item));
    else
        SaveUndo();
    item->SetWrapAndCaption(wrap, caption);
    AfterPropertiesChanged(item);
}

BOOL CPageSet::EditSelectedItem() {
    CItemList* items = GetItemList();
    CBoardItem* item = items ? items->GetSelectedAt(0) : nullptr;
    if (!item || !item->EditProperties())
        return FALSE;
    // Taken before a picture set in line with the text leaves the item list.
    const BYTE wrap = item->GetWrap();
    const CString caption = item->GetCaption();
    AfterPropertiesChanged(item);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdItemProperties(wrap, caption));
    return TRUE;
}

// On a board page a picture now in line with the text becomes a picture element of the page
// text at the place of its top-left corner; the text flows around the items again.
void CPageSet::AfterPropertiesChanged(CBoardItem* item) {
    if (IsBoardPage()) {
        if (CImageItem* image = AsImage(item); image && image->GetWrap() == kWrapInline)
            MakePictureInline(image);
        Relayout();
    }
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    RefreshPageWnd();
}

// Belongs to the properties change: the undo step saved before it covers the picture's landing
// place, so the insertion saves none of its own.
void CPageSet::MakePictureInline(CImageItem* image) {
    const CTextPosition position = InlineSpotOf(image);
    CItemList* items = GetItemList();
    std::unique_ptr<CBoardItem> owned = items->Remove(image);
    items->ClearSelection();
    m_pageAttributes.SetActiveText(this);
    SetSelection(position, position);
    InsertInlinePicture(image->GetId(), image->GetSize().cx, image->GetSize().cy,
                        image->GetTransparentWhite());
}

CTextPosition CPageSet::InlineSpotOf(CBoardItem* item) {
    const CRect bound = BoundOf(item);
    CTextPosition position;
    HitTestElements(bound.left, bound.top, &position);
    LiftToTopLevel(&position);
    return position;
}
