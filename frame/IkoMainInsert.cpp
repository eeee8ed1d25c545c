// The insert commands of a board page: a gallery shape, a table or a text box is built and
// armed as the page's pending creation; the page window then lets the user drag (or click)
// out its extent, and the finished item goes to the peer from there. A picture file chosen in
// a file dialog is inserted at once.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/CommandIds.h"
#include "frame/GalleryShapes.h"
#include "frame/IkoMain.h"
#include "objects/gdi/FileUtils.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeItem.h"

namespace {

const CVornaZxCtrl::OpenFileRequest& PictureFileRequest() {
    static const CVornaZxCtrl::OpenFileRequest request{
        u"插入图像",
        {{u"所有文件(*.bmp,*.gif,*.emf,*.wmf,*.jpg,*.tif,*.tga,*.pcx,*.png)",
          u"*.bmp;*.gif;*.emf;*.wmf;*.jpg;*.tif;*.tga;*.pcx;*.png"},
         {u"Bitmaps文件(*.bmp)", u"*.bmp"},
         {u"GIF文件(*.gif)", u"*.gif"},
         {u"JPEG文件(*.jpg)", u"*.jpg"},
         {u"TIFF文件(*.tif)", u"*.tif"},
         {u"TGA文件(*.tga)", u"*.tga"},
         {u"PCX文件(*.pcx)", u"*.pcx"},
         {u"PNG文件(*.png)", u"*.png"},
         {u"Enhanced MetaFile (*.emf)", u"*.emf"},
         {u"Window MetaFile (*.wmf)", u"*.wmf"}}};
    return request;
}

} // namespace

void CIkoMain::MapInsertCommands() {
    MapCommand(ID_INSERT_PICTURE, [this](UINT) { OnInsertPicture(); });
    MapUpdateCommandUI(ID_INSERT_PICTURE, [this](CCmdUI* ui) { ui->Enable(IsControlEnabled()); });
    MapCommandRange(kFirstGalleryShapeId, kLastGalleryShapeId,
                    [this](UINT id) { OnInsertShape(id); });
    MapUpdateCommandUIRange(kFirstGalleryShapeId, kLastGalleryShapeId,
                            [this](CCmdUI* ui) { ui->Enable(IsControlEnabled()); });
    MapCommand(ID_INSERT_TABLE, [this](UINT) { OnInsertTable(); });
    MapUpdateCommandUI(ID_INSERT_TABLE,
                       [this](CCmdUI* ui) { OnUpdateInsertItem(ui, CBoardItem::typeTable); });
    MapCommand(ID_INSERT_TEXTBOX, [this](UINT) { OnInsertTextBox(); });
    MapCommand(ID_INSERT_VERTEX, [this](UINT) { OnVertexCommand(&CPageSet::InsertVertex); });
    MapCommand(ID_DELETE_VERTEX, [this](UINT) { OnVertexCommand(&CPageSet::DeleteVertex); });
    MapCommand(ID_TOGGLE_VERTEX, [this](UINT) { OnVertexCommand(&CPageSet::ToggleVertexKind); });
    MapUpdateCommandUI(ID_INSERT_TEXTBOX,
                       [this](CCmdUI* ui) { OnUpdateInsertItem(ui, CBoardItem::typeTextBox); });
}

void CIkoMain::OnInsertShape(UINT id) {
    CPageSet* pageSet = GetActivePageSet();
    if (!pageSet || !m_pDocument || !m_pDocument->IsWordDoc())
        return;
    pageSet->BeginCreateItem(NewGalleryShape(id, m_pDocument, pageSet->GetParent()));
}

// The page set is looked up again after the dialog, which may have run while the page changed.
void CIkoMain::OnInsertPicture() {
    if (!m_pOwnerCtrl || !GetBoardPageSet())
        return;
    m_pOwnerCtrl->SetActiveState(FALSE);
    CString path;
    const BOOL chosen = m_pOwnerCtrl->RunOpenFileDialog(PictureFileRequest(), &path);
    m_pOwnerCtrl->SetActiveState(TRUE);
    if (CPageWnd* wnd = GetActivePageWnd())
        wnd->Refresh();
    ReactivateControl();
    CPageSet* pageSet = GetBoardPageSet();
    if (chosen && pageSet)
        pageSet->InsertImageFile(path, FileNameOf(path));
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

void CIkoMain::OnVertexCommand(void (CPageSet::*edit)()) {
    if (CPageSet* pageSet = GetBoardPageSet())
        (pageSet->*edit)();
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
