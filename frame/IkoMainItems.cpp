// The inner frame's item commands: undo and redo, properties, grouping, layers, alignment, the
// table commands, line colour, fill, line style, text-box frame style and equal sizes. Each
// calls one operation of the board page set; most echo their id to the peer, whose frame runs
// the same handler.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "frame/ColorGridDlg.h"
#include "frame/CommandIds.h"
#include "frame/DrawExtButtons.h"
#include "frame/FillStyleDlg.h"
#include "frame/GridPopupDlg.h"
#include "frame/IkoMain.h"
#include "frame/StyleImages.h"
#include "platform/ImageList.h"

#include <QWidget>

#include <span>

namespace {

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
    {ID_EDIT_REDO, [](CPageSet* p) { p->Redo(); }, [](CPageSet* p) { return p->CanRedo(); }, true},
    {51004, [](CPageSet* p) { p->GroupSelection(TRUE); },
     [](CPageSet* p) { return p->CanGroupSelection(); }, true},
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
    // The fill popup also opens with nothing fillable selected: its choice then becomes the
    // fill of new shapes and text boxes.
    MapCommand(ID_FILL_PICK, [this](UINT) { OnFillPick(); });
    MapUpdateCommandUI(ID_FILL_PICK,
                       [this](CCmdUI* ui) { ui->Enable(GetBoardPageSet() && IsControlEnabled()); });
    MapCommand(ID_LINE_STYLE_PICK, [this](UINT) { OnLineStylePick(); });
    MapCommand(ID_TEXT_BOX_STYLE_PICK, [this](UINT) { OnTextBoxStylePick(); });
    // Like the item commands, the popups need the operating right: without it the chosen
    // style would change this side's page alone.
    MapUpdateCommandUI(ID_LINE_STYLE_PICK, [this](CCmdUI* ui) {
        CPageSet* pageSet = GetBoardPageSet();
        ui->Enable(pageSet && IsControlEnabled() && pageSet->CanSetLineStyle());
    });
    MapUpdateCommandUI(ID_TEXT_BOX_STYLE_PICK, [this](CCmdUI* ui) {
        CPageSet* pageSet = GetBoardPageSet();
        ui->Enable(pageSet && IsControlEnabled() && pageSet->HasSelectedTextBox());
    });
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
    // Undo and redo bring back the view each side had when it stored the step, and the peer
    // stores the step of a replayed drag only after it followed the scrolling the drag did: a
    // peer in full sync is given this side's view after them.
    if (id == ID_EDIT_UNDO || id == ID_EDIT_REDO)
        pageSet->SendViewState(FALSE, FALSE);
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

// A popup under a toolbar button opens 2 pixels below its bottom-left corner while the main
// toolbar shows; otherwise at (0, 0), which centres it.
CPoint CIkoMain::PopupPointUnder(UINT buttonId) {
    CDrawExtToolBar* bar = GetMainToolBar();
    const int index = bar->CommandToIndex(buttonId);
    QWidget* button = bar->isVisible() && index >= 0 ? bar->GetButtonWidget(index) : nullptr;
    if (!button)
        return CPoint(0, 0);
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    return CPoint(corner.x(), corner.y() + 2);
}

// Popups and dialogs run while the control is inactive.
void CIkoMain::RunInactive(const std::function<void()>& run) {
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->SetActiveState(FALSE);
    run();
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->SetActiveState(TRUE);
}

// The popup opens under the undo button with the selection's colour; the chosen colour becomes
// the frame's line colour and goes to the selection.
void CIkoMain::OnLineColorPick() {
    CPageSet* pageSet = GetBoardPageSet();
    COLORREF color = m_crLineColor;
    if (!pageSet || !pageSet->GetLineColor(&color))
        return;
    const CPoint at = PopupPointUnder(ID_EDIT_UNDO);
    BOOL chosen = FALSE;
    RunInactive([&] { chosen = m_pickColor(&color, at); });
    if (!chosen)
        return;
    m_crLineColor = color;
    pageSet->ApplyLineColor();
}

// The fill popup starts from the first fillable selected item's fill, else the frame's. The
// choice becomes the frame's fill, which new shapes and text boxes take, and goes to the
// selected fillable items when there are any.
void CIkoMain::OnFillPick() {
    CPageSet* pageSet = GetBoardPageSet();
    if (!pageSet)
        return;
    COLORREF line = 0;
    short style = m_nFillStyle;
    COLORREF color = m_crFillColor;
    const BOOL fillable = pageSet->GetFillFormat(&line, &style, &color);
    CFillStyleDlg dialog(this);
    dialog.m_nFillStyle = style;
    dialog.m_crColor = color;
    const CPoint at = PopupPointUnder(ID_EDIT_UNDO);
    dialog.m_nX = at.x;
    dialog.m_nY = at.y;
    int result = IDCANCEL;
    RunInactive([&] { result = dialog.DoModal(); });
    if (result != IDOK)
        return;
    m_nFillStyle = static_cast<short>(dialog.m_nFillStyle);
    m_crFillColor = dialog.m_crColor;
    if (fillable)
        pageSet->ApplyFillFormat();
}

// A cell of a style popup: the command it posts, its picture and its place.
struct CIkoMain::StyleCell {
    UINT id;
    int image;
    int column;
    int row;
};

// A popup of style cells: its grid, the pictures (one strip, a picture a cell wide for each
// style) and its cells.
struct CIkoMain::StyleGrid {
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
    const QImage* strip;
    std::span<const StyleCell> cells;
};

// A grid popup of style cells; the chosen cell's command is posted to this frame and arrives
// after the popup has closed.
void CIkoMain::ShowStylePopup(const StyleGrid& grid, UINT checkedId, CPoint at) {
    CImageList images;
    images.Create(*grid.strip, grid.cellWidth, 0, kStyleImageMask);
    CGridPopupDlg popup(grid.columns, grid.rows, grid.cellWidth, grid.cellHeight, this);
    const auto post = [this](UINT id) { PostCommand(id); };
    for (const StyleCell& cell : grid.cells)
        popup.SetCell(post, cell.id, &images, cell.image, cell.column, cell.row,
                      cell.id == checkedId, FALSE);
    RunInactive([&] { popup.ShowAt(at.x, at.y); });
}

// The selection's line style is checked when it has one, else the frame's.
void CIkoMain::OnLineStylePick() {
    // The line styles by rows: "no line" alone, the solid lines from thin to wide, the dashes.
    static constexpr StyleCell kLineStyleCells[] = {
        {51062, 0, 0, 0}, {51063, 1, 0, 1},  {51068, 6, 1, 1},  {51069, 7, 2, 1},  {51070, 8, 3, 1},
        {51071, 9, 0, 2}, {51072, 10, 1, 2}, {51073, 11, 2, 2}, {51074, 12, 3, 2}, {51064, 2, 0, 3},
        {51065, 3, 1, 3}, {51066, 4, 2, 3},  {51067, 5, 3, 3},
    };
    CPageSet* pageSet = GetBoardPageSet();
    const short current =
        pageSet && pageSet->CanSetLineStyle() ? pageSet->GetLineStyle() : m_nLineStyle;
    ShowStylePopup(
        {4, 4, kLineStyleImageWidth, kLineStyleImageHeight, &GetLineStyleStrip(), kLineStyleCells},
        static_cast<UINT>(current) + (ID_FIRST_LINE_STYLE - 1),
        PopupPointUnder(ID_LINE_STYLE_PICK));
}

// The first selected text box's style is checked; the popup opens centred.
void CIkoMain::OnTextBoxStylePick() {
    // The text-box styles; style 9 ends the third row, after styles 10 to 12.
    static constexpr StyleCell kTextBoxStyleCells[] = {
        {51081, 0, 0, 0},  {51082, 1, 1, 0},  {51083, 2, 2, 0},  {51084, 3, 3, 0},
        {51085, 4, 0, 1},  {51086, 5, 1, 1},  {51087, 6, 2, 1},  {51088, 7, 3, 1},
        {51089, 8, 3, 2},  {51090, 9, 0, 2},  {51091, 10, 1, 2}, {51092, 11, 2, 2},
        {51093, 12, 0, 3}, {51094, 13, 1, 3}, {51095, 14, 2, 3}, {51096, 15, 0, 4},
        {51097, 16, 1, 4}, {51098, 17, 2, 4},
    };
    CPageSet* pageSet = GetBoardPageSet();
    const WORD current = pageSet ? pageSet->GetTextBoxStyle() : 0;
    ShowStylePopup({4, 5, kTextBoxStyleImageSize, kTextBoxStyleImageSize, &GetTextBoxStyleStrip(),
                    kTextBoxStyleCells},
                   current + ID_TEXT_BOX_STYLE_PICK, CPoint(0, 0));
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
