// The inner frame's item commands: undo and redo, properties, grouping, layers, alignment, the
// table commands, line colour, fill, line style, text-box frame style and equal sizes. Each
// calls one operation of the board page set; most echo their id to the peer, whose frame runs
// the same handler.
#include "control/VornaZxCtrl.h"
#include "documents/IkoDoc.h"
#include "documents/PageSet.h"
#include "frame/ColorGridDlg.h"
#include "frame/DrawExtButtons.h"
#include "frame/IkoMain.h"

#include <QWidget>

namespace {

// The undo button, under which the colour popups open.
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_LINE_COLOR = 51040;
constexpr UINT ID_LINE_COLOR_PICK = 51042;
constexpr UINT ID_FILL = 51043;
constexpr UINT ID_FIRST_LINE_STYLE = 51062;
constexpr UINT ID_LAST_LINE_STYLE = 51075;
constexpr UINT ID_FIRST_TEXT_BOX_STYLE = 51081;
constexpr UINT ID_LAST_TEXT_BOX_STYLE = 51098;
constexpr UINT ID_OBJECT_PROPERTIES = 51001;

// A command that runs one page-set operation: enabled by a query of the page set and the
// operating right, echoed to the peer where it says so. Every one of them changes the page, and
// a side without the right cannot send the change (its echo or command is dropped), so there
// it is disabled: the peer's replay runs the handlers without the enabled check.
struct ItemCommand {
    UINT id;
    void (*run)(CPageSet*);
    BOOL (*enabled)(CPageSet*);
    bool echo;
};

BOOL Single(CPageSet* p) {
    return p->HasSingleSelection();
}
BOOL Several(CPageSet* p) {
    return p->HasMultiSelection();
}

const ItemCommand kItemCommands[] = {
    // Undo and redo: the peer repeats them on its own list, which holds the same steps.
    {ID_EDIT_UNDO, [](CPageSet* p) { p->Undo(); }, [](CPageSet* p) { return p->CanUndo(); }, true},
    {57644, [](CPageSet* p) { p->Redo(); }, [](CPageSet* p) { return p->CanRedo(); }, true},
    {51004, [](CPageSet* p) { p->GroupSelection(TRUE); }, Several, true},
    {51005, [](CPageSet* p) { p->UngroupSelection(); }, [](CPageSet* p) { return p->CanUngroup(); },
     true},
    {51006, [](CPageSet* p) { p->BringForward(); },
     [](CPageSet* p) { return p->CanBringForward(); }, true},
    {51007, [](CPageSet* p) { p->SendBackward(); },
     [](CPageSet* p) { return p->CanSendBackward(); }, true},
    {51008, [](CPageSet* p) { p->BringToFront(); },
     [](CPageSet* p) { return p->CanBringToFront(); }, true},
    {51009, [](CPageSet* p) { p->SendToBack(); }, [](CPageSet* p) { return p->CanSendBackward(); },
     true},
    {51010, [](CPageSet* p) { p->AlignLeft(); }, Several, true},
    {51011, [](CPageSet* p) { p->AlignRight(); }, Several, true},
    {51012, [](CPageSet* p) { p->AlignTop(); }, Several, true},
    {51013, [](CPageSet* p) { p->AlignBottom(); }, Several, true},
    {51014, [](CPageSet* p) { p->AlignCenterHorz(); }, Several, true},
    {51015, [](CPageSet* p) { p->AlignCenterVert(); }, Several, true},
    {51020, [](CPageSet* p) { p->InsertTableRow(); },
     [](CPageSet* p) { return p->CanInsertTableRow(); }, true},
    {51021, [](CPageSet* p) { p->InsertTableColumn(); },
     [](CPageSet* p) { return p->CanInsertTableColumn(); }, true},
    {51022, [](CPageSet* p) { p->DeleteTableRow(); },
     [](CPageSet* p) { return p->CanDeleteTableRow(); }, true},
    {51023, [](CPageSet* p) { p->DeleteTableColumn(); },
     [](CPageSet* p) { return p->CanDeleteTableColumn(); }, true},
    {51026, [](CPageSet* p) { p->MergeTableCells(); },
     [](CPageSet* p) { return p->CanMergeTableCells(); }, true},
    // The split and border dialogs send their own commands.
    {51027, [](CPageSet* p) { p->SplitTableCell(); },
     [](CPageSet* p) { return p->CanSplitTableCell(); }, false},
    {51028, [](CPageSet* p) { p->EditTableBorders(); },
     [](CPageSet* p) { return p->HasSelectedTable(); }, false},
    {51100, [](CPageSet* p) { p->MakeSameWidth(); },
     [](CPageSet* p) { return p->HasSeveralTextBoxes(); }, true},
    {51101, [](CPageSet* p) { p->MakeSameHeight(); },
     [](CPageSet* p) { return p->HasSeveralTextBoxes(); }, true},
    {51102, [](CPageSet* p) { p->MakeSameSize(); },
     [](CPageSet* p) { return p->HasSeveralTextBoxes(); }, true},
};

} // namespace

void CIkoMain::MapItemCommands() {
    for (const ItemCommand& command : kItemCommands) {
        MapCommand(command.id, [this](UINT id) { OnItemCommand(id); });
        MapUpdateCommandUI(command.id, [this](CCmdUI* ui) { OnUpdateItemCommand(ui); });
    }
    MapCommand(ID_OBJECT_PROPERTIES, [this](UINT) { OnObjectProperties(); });
    MapUpdateCommandUI(ID_OBJECT_PROPERTIES, [this](CCmdUI* ui) { OnUpdateItemCommand(ui); });
    MapCommand(ID_LINE_COLOR, [this](UINT) { OnLineColor(); });
    MapCommand(ID_LINE_COLOR_PICK, [this](UINT) { OnLineColorPick(); });
    MapUpdateCommandUIRange(ID_LINE_COLOR, ID_LINE_COLOR_PICK,
                            [this](CCmdUI* ui) { OnUpdateLineColor(ui); });
    // The page set sends the fill to the peer itself.
    MapCommand(ID_FILL, [this](UINT) {
        if (CPageSet* pageSet = GetBoardPageSet())
            pageSet->ApplyFillFormat();
    });
    MapUpdateCommandUI(ID_FILL, [this](CCmdUI* ui) { OnUpdateFill(ui); });
    MapCommandRange(ID_FIRST_LINE_STYLE, ID_LAST_LINE_STYLE, [this](UINT id) { OnLineStyle(id); });
    MapCommandRange(ID_FIRST_TEXT_BOX_STYLE, ID_LAST_TEXT_BOX_STYLE,
                    [this](UINT id) { OnTextBoxStyle(id); });
}

CPageSet* CIkoMain::GetBoardPageSet() const {
    return m_pDocument && m_pDocument->IsWordDoc() ? GetActivePageSet() : nullptr;
}

void CIkoMain::SendMenuCommand(UINT id) {
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->SendMenuCommand(id);
}

namespace {

const ItemCommand* FindItemCommand(UINT id) {
    for (const ItemCommand& command : kItemCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

} // namespace

void CIkoMain::OnItemCommand(UINT id) {
    const ItemCommand* command = FindItemCommand(id);
    CPageSet* pageSet = GetBoardPageSet();
    if (!command || !pageSet)
        return;
    command->run(pageSet);
    if (command->echo)
        SendMenuCommand(id);
}

void CIkoMain::OnUpdateItemCommand(CCmdUI* ui) {
    CPageSet* pageSet = GetBoardPageSet();
    if (ui->m_nID == ID_OBJECT_PROPERTIES) {
        ui->Enable(pageSet && IsControlEnabled() && Single(pageSet));
        return;
    }
    const ItemCommand* command = FindItemCommand(ui->m_nID);
    ui->Enable(command && pageSet && IsControlEnabled() && command->enabled(pageSet));
}

// The properties dialog's change goes to the peer as the item's wrap mode and caption.
void CIkoMain::OnObjectProperties() {
    CPageSet* pageSet = GetBoardPageSet();
    if (pageSet)
        pageSet->EditSelectedItem();
}

// ---- Line colour, fill, styles -------------------------------------------------------------

void CIkoMain::OnLineColor() {
    CPageSet* pageSet = GetBoardPageSet();
    COLORREF color = m_crLineColor;
    if (pageSet && pageSet->GetLineColor(&color))
        pageSet->ApplyLineColor();
}

// The popup opens under the undo button with the selection's colour; the chosen colour becomes
// the frame's line colour and goes to the selection.
void CIkoMain::OnLineColorPick() {
    CPageSet* pageSet = GetBoardPageSet();
    COLORREF color = m_crLineColor;
    if (!pageSet || !pageSet->GetLineColor(&color))
        return;
    CPoint at(0, 0);
    CDrawExtToolBar* bar = GetMainToolBar();
    const int undo = bar->CommandToIndex(ID_EDIT_UNDO);
    if (bar->isVisible() && undo >= 0) {
        if (QWidget* button = bar->GetButtonWidget(undo)) {
            const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
            at = CPoint(corner.x(), corner.y() + 2);
        }
    }
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->SetActiveState(FALSE);
    const BOOL chosen = m_pickColor(&color, at);
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->SetActiveState(TRUE);
    if (!chosen)
        return;
    m_crLineColor = color;
    pageSet->ApplyLineColor();
}

// The swatch of a colour button shows the frame's colour while the selection has something
// to colour.
void CIkoMain::UpdateColorButton(CCmdUI* ui, UINT buttonId, BOOL hasTarget, COLORREF color) {
    if (!IsControlEnabled()) {
        ui->Enable(FALSE);
        return;
    }
    ui->Enable(hasTarget);
    CDrawExtToolBar* bar = GetMainToolBar();
    const int index = bar->CommandToIndex(buttonId);
    auto* button =
        index >= 0 ? dynamic_cast<CDrawExtColorButton*>(bar->GetButtonWidget(index)) : nullptr;
    if (!button)
        return;
    button->SetColorEnabled(hasTarget);
    if (hasTarget)
        button->SetColor(color);
}

void CIkoMain::OnUpdateLineColor(CCmdUI* ui) {
    CPageSet* pageSet = GetBoardPageSet();
    COLORREF color = m_crLineColor;
    UpdateColorButton(ui, ID_LINE_COLOR, pageSet && pageSet->GetLineColor(&color), m_crLineColor);
}

void CIkoMain::OnUpdateFill(CCmdUI* ui) {
    CPageSet* pageSet = GetBoardPageSet();
    COLORREF line = 0;
    short style = 0;
    COLORREF fill = 0;
    UpdateColorButton(ui, ID_FILL, pageSet && pageSet->GetFillFormat(&line, &style, &fill),
                      m_crFillColor);
}

// The chosen style becomes the frame's line style whatever is selected.
void CIkoMain::OnLineStyle(UINT id) {
    m_nLineStyle = static_cast<short>(id - (ID_FIRST_LINE_STYLE - 1));
    if (CPageSet* pageSet = GetBoardPageSet())
        pageSet->SetLineStyle(m_nLineStyle);
    SendMenuCommand(id);
}

void CIkoMain::OnTextBoxStyle(UINT id) {
    if (CPageSet* pageSet = GetBoardPageSet())
        pageSet->SetTextBoxStyle(static_cast<WORD>(id - (ID_FIRST_TEXT_BOX_STYLE - 1)));
    SendMenuCommand(id);
}
