// The inner frame's character and paragraph format commands: the font dialog, bold, italic,
// the underline kinds, the character colour, line spacing, alignment, vertical alignment in
// text boxes and tables, and the indent steps. Each reads the current formats from the page
// attributes and calls one format operation of the board page set, which sends its own
// command; only the indent steps echo their ids. All need the operating right.
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/CommandIds.h"
#include "frame/DrawExtButtons.h"
#include "frame/FontDlg.h"
#include "frame/IkoMain.h"
#include "objects/items/PageAttributes.h"
#include "resources/ToolbarImages.h"

namespace {

// The alignment of 34060..34063 in id order: justify, left, centre, right.
constexpr BYTE kAlignments[] = {4, 1, 3, 2};

// The indent step of 34080..34089, two ids (more, less) per kind.
constexpr void (CPageSet::*kIndentSteps[])(BOOL) = {
    &CPageSet::StepIndent, &CPageSet::StepFirstLineIndent, &CPageSet::StepParagraphIndent,
    &CPageSet::StepLeftIndent, &CPageSet::StepRightIndent};

} // namespace

void CIkoMain::MapFormatCommands() {
    MapCommand(ID_FONT, [this](UINT) { OnFontDialog(); });
    MapCommand(ID_BOLD, [this](UINT) {
        FormatText([](CPageSet* p, CPageAttributes* a) { p->SetBold(!a->m_charFormat.m_bBold); });
    });
    MapCommand(ID_ITALIC, [this](UINT) {
        FormatText(
            [](CPageSet* p, CPageAttributes* a) { p->SetItalic(!a->m_charFormat.m_bItalic); });
    });
    MapCommand(ID_UNDERLINE, [this](UINT) {
        FormatText([](CPageSet* p, CPageAttributes* a) {
            p->SetUnderline(a->m_charFormat.m_nUnderline == 0 ? 1 : 0);
        });
    });
    MapCommandRange(ID_SINGLE_UNDERLINE, ID_DOTTED_UNDERLINE, [this](UINT id) {
        const int kind = static_cast<int>(id - ID_SINGLE_UNDERLINE) + 1;
        FormatText([kind](CPageSet* p, CPageAttributes* a) {
            p->SetUnderline(a->m_charFormat.m_nUnderline == kind ? 0 : kind);
        });
    });
    MapCommand(ID_CHAR_COLOR, [this](UINT) {
        FormatText([this](CPageSet* p, CPageAttributes*) { p->SetTextColor(m_crCharColor); });
    });
    MapCommand(ID_CHAR_COLOR_PICK, [this](UINT) { OnCharColorPick(); });
    MapCommandRange(ID_FIRST_SPACING, ID_LAST_SPACING, [this](UINT id) {
        const auto kind = static_cast<BYTE>(id - ID_FIRST_SPACING + 1);
        FormatText([kind](CPageSet* p, CPageAttributes*) { p->SetLineSpacing(kind); });
    });
    MapCommandRange(ID_JUSTIFY, ID_ALIGN_RIGHT, [this](UINT id) {
        const BYTE alignment = kAlignments[id - ID_JUSTIFY];
        FormatText([alignment](CPageSet* p, CPageAttributes*) { p->SetAlignment(alignment); });
    });
    MapCommandRange(ID_VALIGN_TOP, ID_VALIGN_BOTTOM, [this](UINT id) {
        if (CPageSet* pageSet = GetBoardPageSet())
            pageSet->SetVerticalAlignment(static_cast<BYTE>(16 << (id - ID_VALIGN_TOP)));
    });
    MapCommandRange(ID_FIRST_INDENT, ID_LAST_INDENT, [this](UINT id) {
        if (CPageSet* pageSet = GetBoardPageSet()) {
            const UINT step = id - ID_FIRST_INDENT;
            (pageSet->*kIndentSteps[step / 2])(step % 2 == 0);
        }
        SendMenuCommand(id);
    });
    MapUpdateCommandUIRange(ID_FONT, ID_LAST_INDENT, [this](CCmdUI* ui) { OnUpdateFormat(ui); });
}

// Whether the board page has text to format while this side holds the operating right.
BOOL CIkoMain::CanFormatText() const {
    CPageSet* pageSet = GetBoardPageSet();
    return pageSet && IsControlEnabled() && pageSet->CanTypeText();
}

void CIkoMain::FormatText(const std::function<void(CPageSet*, CPageAttributes*)>& apply) {
    CPageSet* pageSet = GetBoardPageSet();
    CPageAttributes* attributes = GetPageAttributes();
    if (pageSet && attributes && pageSet->CanTypeText())
        apply(pageSet, attributes);
}

void CIkoMain::OnUpdateFormat(CCmdUI* ui) {
    const UINT id = ui->m_nID;
    CPageSet* pageSet = GetBoardPageSet();
    const CPageAttributes* attributes = GetPageAttributes();
    if (!pageSet || !attributes || !IsControlEnabled()) {
        ui->Enable(FALSE);
        ui->SetCheck(0);
        return;
    }
    const CCharFormat& chars = attributes->m_charFormat;
    const CParaFormat& paragraph = attributes->m_paraFormat;
    if (id >= ID_FIRST_INDENT) {
        ui->Enable(pageSet->HasActiveTextBlock());
        return;
    }
    if (id >= ID_VALIGN_TOP) {
        const BOOL enabled = pageSet->CanFormatItemText();
        ui->Enable(enabled);
        ui->SetCheck(enabled && attributes->m_nVAlign == (16 << (id - ID_VALIGN_TOP)) ? 1 : 0);
        return;
    }
    const BOOL typing = pageSet->CanTypeText();
    ui->Enable(typing);
    int check = 0;
    if (id == ID_BOLD)
        check = chars.m_bBold != 0;
    else if (id == ID_ITALIC)
        check = chars.m_bItalic != 0;
    else if (id == ID_UNDERLINE)
        check = chars.m_nUnderline != 0;
    else if (id >= ID_SINGLE_UNDERLINE && id <= ID_DOTTED_UNDERLINE)
        check = chars.m_nUnderline == id - ID_SINGLE_UNDERLINE + 1;
    else if (id >= ID_FIRST_SPACING && id <= ID_LAST_SPACING)
        check = paragraph.m_nLineSpacing == id - ID_FIRST_SPACING + 1;
    else if (id >= ID_JUSTIFY && id <= ID_ALIGN_RIGHT)
        check = paragraph.m_nAlign == kAlignments[id - ID_JUSTIFY];
    ui->SetCheck(check);
    if (id == ID_UNDERLINE)
        ShowUnderlineImage(chars.m_nUnderline);
    if (id == ID_CHAR_COLOR || id == ID_CHAR_COLOR_PICK)
        UpdateColorButton(ui, ID_CHAR_COLOR, typing, m_crCharColor);
}

// The underline button shows the last underline kind that was current; after none, single.
void CIkoMain::ShowUnderlineImage(int kind) {
    if (kind == m_nLastUnderline)
        return;
    m_nLastUnderline = kind;
    const UINT image = kind == 2 ? 34032 : kind == 3 ? 34033 : ID_SINGLE_UNDERLINE;
    m_wndToolBar.SetButtonImage(ID_UNDERLINE, GetToolbarIcon(image));
}

// Face, size, bold, italic and underline from the dialog; the colour stays.
void CIkoMain::OnFontDialog() {
    CPageSet* pageSet = GetBoardPageSet();
    const CPageAttributes* attributes = GetPageAttributes();
    if (!pageSet || !attributes || !pageSet->CanTypeText())
        return;
    CFontDlg dialog(this);
    dialog.m_cf = attributes->m_charFormat;
    if (dialog.m_cf.m_strFace.CompareNoCase(u"SimSun") == 0)
        dialog.m_cf.m_strFace = u"宋体";
    bool confirmed = false;
    RunInactive([&] { confirmed = dialog.exec() == QDialog::Accepted; });
    if (!confirmed)
        return;
    const CCharFormat& chosen = dialog.m_cf;
    pageSet->ApplyFontDialog(chosen.m_strFace, chosen.m_nSize, chosen.m_bBold, chosen.m_bItalic,
                             chosen.m_nUnderline);
}

// The colour grid opens under the undo button; the chosen colour becomes the frame's
// character colour and goes to the text.
void CIkoMain::OnCharColorPick() {
    const CPoint at = PopupPointUnder(57643);
    if (!CanFormatText())
        return;
    COLORREF color = m_crCharColor;
    BOOL picked = FALSE;
    RunInactive([&] { picked = m_pickColor(&color, at); });
    if (!picked)
        return;
    m_crCharColor = color;
    FormatText([color](CPageSet* p, CPageAttributes*) { p->SetTextColor(color); });
    if (auto* button = dynamic_cast<CDrawExtColorButton*>(
            m_wndToolBar.GetButtonWidget(m_wndToolBar.CommandToIndex(ID_CHAR_COLOR))))
        button->SetColor(color);
}
