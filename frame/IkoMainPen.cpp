// The pen panel's commands: pen drawing mode, the pencil, the transparent pen and the eraser,
// the two colour slots and the width of the drawing tools, and recognition of finished
// strokes. The pen state belongs to the control and is shared by every page; these commands
// are local settings (each stroke's command tells the peer its tool, width and colour).
#include "control/VornaZxCtrl.h"
#include "frame/ColorGridDlg.h"
#include "frame/CommandIds.h"
#include "frame/DrawExtButtons.h"
#include "frame/IkoMain.h"

#include <QWindow>

namespace {

// The pen panel first floats this far left of the frame's right edge, at this height of the
// screen.
constexpr int kPanelFromRight = 250;
constexpr int kPanelTop = 200;
// The colour grid opens below the button, or left of the screen's right edge.
constexpr int kGridLeftOffset = 5;
constexpr int kGridTopOffset = 4;
constexpr int kGridRoom = 390;
constexpr int kGridRightOffset = 377;

template <class Button>
Button* PenButton(CDrawExtToolBar& bar, UINT id) {
    return dynamic_cast<Button*>(bar.GetButtonWidget(bar.CommandToIndex(id)));
}

} // namespace

void CIkoMain::MapPenCommands() {
    MapCommand(kPenModeCommand, [this](UINT) { OnPenMode(); });
    MapUpdateCommandUI(kPenModeCommand, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(IsPenMode() ? 1 : 0);
    });
    const std::pair<UINT, WORD> tools[] = {
        {ID_PEN_PENCIL, kPencil}, {ID_PEN_TRANSPARENT, kTransparentPen}, {ID_PEN_ERASER, kEraser}};
    // Named copies, not structured bindings: clang before 16 cannot capture a binding.
    for (const auto& entry : tools) {
        const UINT id = entry.first;
        const WORD tool = entry.second;
        MapCommand(id, [this, tool](UINT) { SelectPenTool(tool); });
        MapUpdateCommandUI(id, [this, tool](CCmdUI* ui) {
            ui->SetCheck(m_pOwnerCtrl && m_pOwnerCtrl->m_nPenTool == tool ? 1 : 0);
        });
    }
    for (const int slot : {0, 1}) {
        const UINT id = slot == 0 ? ID_PEN_COLOR1 : ID_PEN_COLOR2;
        MapCommand(id, [this, slot, id](UINT) { OnPenColor(GetBoardPen(), PenBar(), id, slot); });
        MapUpdateCommandUI(id, [this, slot, id](CCmdUI* ui) {
            OnUpdatePenColor(ui, GetBoardPen(), PenBar(), id, slot);
        });
    }
    // The width strip sets the width itself; the button's own command does nothing.
    MapCommand(ID_PEN_WIDTH, [](UINT) {});
    MapUpdateCommandUI(ID_PEN_WIDTH, [this](CCmdUI* ui) {
        OnUpdatePenWidth(ui, GetBoardPen(), PenBar(), ID_PEN_WIDTH);
    });
    MapCommand(ID_PEN_RECOGNIZE, [this](UINT) {
        if (m_pOwnerCtrl)
            m_pOwnerCtrl->m_bRecognize = !m_pOwnerCtrl->m_bRecognize;
    });
    MapUpdateCommandUI(ID_PEN_RECOGNIZE, [this](CCmdUI* ui) { OnUpdateRecognition(ui); });
}

// The first use in a frame makes the frame the panel's owner, so that the panel's own show and
// hide requests (its close box) come back here as this command, and floats the panel at its
// place near the frame's right edge; later it opens where the user left it.
void CIkoMain::OnPenMode() {
    if (IsPenPanelShown()) {
        m_pPenBar->hide();
        ReactivateControl();
        return;
    }
    CDrawExtPenBar& panel = PenBar();
    if (!panel.HasOwnerFrame()) {
        panel.SetOwnerFrame(this);
        const int right = mapToGlobal(QPoint(width(), 0)).x();
        panel.adjustSize();
        panel.move(right - kPanelFromRight, kPanelTop);
        if (m_pOwnerCtrl)
            ShowPenRecord(m_pOwnerCtrl->m_nPenTool);
    }
    panel.show();
    panel.raise();
    ReactivateControl();
}

// The window manager keeps a panel above the window it belongs to, in that window's layer (the
// full-screen window stays above all others). The panel is told its new window; the server
// learns it when the panel is shown, so a shown panel is shown again.
void CIkoMain::KeepPenPanelAbove() {
    QWindow* panel = m_pPenBar ? m_pPenBar->windowHandle() : nullptr;
    QWindow* owner = window()->windowHandle();
    if (!panel || !owner || panel->transientParent() == owner)
        return;
    panel->setTransientParent(owner);
    if (IsPenPanelShown()) {
        m_pPenBar->hide();
        m_pPenBar->show();
    }
}

CPenSetting* CIkoMain::GetBoardPen() {
    if (!m_pOwnerCtrl || m_pOwnerCtrl->m_nPenTool >= 17)
        return nullptr;
    return &m_pOwnerCtrl->m_aPenSettings[m_pOwnerCtrl->m_nPenTool];
}

void CIkoMain::SelectPenTool(WORD tool) {
    if (!m_pOwnerCtrl)
        return;
    m_pOwnerCtrl->m_nPenTool = tool;
    if (tool != kEraser)
        ShowPenRecord(tool);
}

void CIkoMain::ShowPenRecord(int tool) {
    if (!m_pOwnerCtrl || tool < 0 || tool >= 17)
        return;
    const CPenSetting& pen = m_pOwnerCtrl->m_aPenSettings[tool];
    const std::pair<UINT, COLORREF> colors[] = {{ID_PEN_COLOR1, pen.crColor1},
                                                {ID_PEN_COLOR2, pen.crColor2}};
    for (const auto& [id, color] : colors) {
        if (auto* button = PenButton<CDrawExtPenColorButton>(PenBar(), id)) {
            button->SetColor(color);
            button->update();
        }
    }
    if (auto* width = PenButton<CDrawExtPenWidthButton>(PenBar(), ID_PEN_WIDTH))
        width->SetWidth(pen.nWidth);
}

// A first click on a slot makes the pen use it; a click on the slot in use opens the colour
// grid for it, under the bar that holds the button.
void CIkoMain::OnPenColor(CPenSetting* pen, CDrawExtToolBar& bar, UINT buttonId, int slot) {
    if (!pen)
        return;
    if (pen->nSlot != slot) {
        pen->nSlot = slot;
        return;
    }
    const QRect area(bar.mapToGlobal(QPoint(0, 0)), bar.size());
    // The frame's dialog, as its other colour grids are: it opens above the frame's window.
    CColorGridDlg grid(this);
    grid.m_nX = area.left() - kGridLeftOffset;
    grid.m_nY = area.bottom() + 1 + kGridTopOffset;
    if (grid.m_nX > CVornaZxCtrl::GetScreenSize().cx - kGridRoom)
        grid.m_nX = area.right() + 1 - kGridRightOffset;
    COLORREF& color = slot == 0 ? pen->crColor1 : pen->crColor2;
    grid.m_crColor = color;
    m_pOwnerCtrl->SetActiveState(FALSE);
    const int result = grid.DoModal();
    m_pOwnerCtrl->SetActiveState(TRUE);
    if (result != IDOK)
        return;
    color = grid.m_crColor;
    if (auto* button = PenButton<CDrawExtPenColorButton>(bar, buttonId)) {
        button->SetColor(color);
        button->update();
    }
}

void CIkoMain::OnUpdatePenColor(CCmdUI* ui, const CPenSetting* pen, CDrawExtToolBar& bar,
                                UINT buttonId, int slot) {
    auto* button = PenButton<CDrawExtPenColorButton>(bar, buttonId);
    if (!pen || !IsDrawPenTool()) {
        if (button && button->IsSelected()) {
            button->SetSelected(FALSE);
            button->update();
        }
        ui->Enable(FALSE);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(TRUE);
    ui->SetCheck(pen->nSlot == slot ? 1 : 0);
    if (!button)
        return;
    const COLORREF color = slot == 0 ? pen->crColor1 : pen->crColor2;
    if (button->IsSelected() && button->GetColor() == color)
        return;
    button->SetSelected(TRUE);
    button->SetColor(color);
    button->update();
}

void CIkoMain::OnUpdatePenWidth(CCmdUI* ui, const CPenSetting* pen, CDrawExtToolBar& bar,
                                UINT buttonId) {
    auto* button = PenButton<CDrawExtPenWidthButton>(bar, buttonId);
    const BOOL drawing = pen && IsDrawPenTool();
    if (button)
        button->SetStripVisible(drawing);
    ui->Enable(drawing);
    if (!drawing) {
        ui->SetCheck(0);
        return;
    }
    if (button && button->GetWidth() != pen->nWidth) {
        button->SetWidth(pen->nWidth);
        button->update();
    }
}

void CIkoMain::OnUpdateRecognition(CCmdUI* ui) {
    const BOOL drawing = IsDrawPenTool();
    ui->Enable(drawing);
    ui->SetCheck(drawing && m_pOwnerCtrl && m_pOwnerCtrl->m_bRecognize ? 1 : 0);
}
