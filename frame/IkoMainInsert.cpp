// The insert commands of a board page: a gallery shape, a table or a text box is built and
// armed as the page's pending creation; the page window then lets the user drag (or click)
// out its extent, and the finished item goes to the peer from there.
#include "control/VornaZxCtrl.h"
#include "documents/IkoDoc.h"
#include "documents/PageSet.h"
#include "documents/PageWnd.h"
#include "frame/GalleryShapes.h"
#include "frame/IkoMain.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeItem.h"

namespace {

constexpr UINT ID_INSERT_TABLE = 50505;
constexpr UINT ID_INSERT_TEXTBOX = 50509;

} // namespace

void CIkoMain::MapInsertCommands() {
    MapCommandRange(kFirstGalleryShapeId, kLastGalleryShapeId,
                    [this](UINT id) { OnInsertShape(id); });
    MapUpdateCommandUIRange(kFirstGalleryShapeId, kLastGalleryShapeId,
                            [this](CCmdUI* ui) { ui->Enable(IsControlEnabled()); });
    MapCommand(ID_INSERT_TABLE, [this](UINT) { OnInsertTable(); });
    MapUpdateCommandUI(ID_INSERT_TABLE,
                       [this](CCmdUI* ui) { OnUpdateInsertItem(ui, CBoardItem::typeTable); });
    MapCommand(ID_INSERT_TEXTBOX, [this](UINT) { OnInsertTextBox(); });
    MapUpdateCommandUI(ID_INSERT_TEXTBOX,
                       [this](CCmdUI* ui) { OnUpdateInsertItem(ui, CBoardItem::typeTextBox); });
}

void CIkoMain::OnInsertShape(UINT id) {
    CPageSet* pageSet = GetActivePageSet();
    if (!pageSet || !m_pDocument || !m_pDocument->IsWordDoc())
        return;
    pageSet->BeginCreateItem(NewGalleryShape(id, m_pDocument, pageSet->GetParent()));
}

void CIkoMain::OnInsertTable() {
    CPageSet* pageSet = GetActivePageSet();
    if (pageSet && m_pDocument && m_pDocument->IsWordDoc())
        pageSet->BeginInsertTable();
}

void CIkoMain::OnInsertTextBox() {
    CPageSet* pageSet = GetActivePageSet();
    if (!pageSet || !m_pDocument || !m_pDocument->IsWordDoc())
        return;
    pageSet->BeginInsertTextBox();
    if (CPageWnd* wnd = GetActivePageWnd()) {
        wnd->HideCaret();
        wnd->Refresh();
    }
}

// Checked while an item of the type is being created; only with the operating right.
void CIkoMain::OnUpdateInsertItem(CCmdUI* ui, WORD type) {
    const CPageAttributes* attributes = GetPageAttributes();
    if (!IsControlEnabled() || !attributes) {
        ui->Enable(FALSE);
        return;
    }
    ui->Enable(TRUE);
    ui->SetCheck(attributes->IsCreating(type) ? 1 : 0);
}
