// Character and paragraph formats of the text the selection chooses, vertical alignment of item
// text, and paragraph indents.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/BoardItem.h"
#include "objects/items/ItemList.h"
#include "protocol/CmdCharFormat.h"
#include "protocol/CmdParaFormat.h"
#include "protocol/CmdSetFont.h"
#include "protocol/CmdTextColor.h"
#include "protocol/CommandChecks.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"

#include <algorithm>
#include <vector>

namespace {

// The indent steps change a value by this much, and keep this much room for the text.
constexpr int kIndentStep = 420;
constexpr int kIndentRoom = 210;

} // namespace

namespace {

// The selected items that take keyboard input, in list order.
std::vector<CBoardItem*> KeyboardItems(CItemList* items) {
    std::vector<CBoardItem*> chosen;
    for (int i = 0; i < items->GetSelectedCount(); ++i) {
        if (CBoardItem* item = items->GetSelectedAt(i); item->AcceptsKeyboard())
            chosen.push_back(item);
    }
    return chosen;
}

} // namespace

// One selected item: a text box changes its whole text unless it holds the caret, a table its
// selected cells. Several: every text box and table all of its text. None: the board page's
// own selection.
BOOL CPageSet::ApplyToChosenText(const TextChange& text, const TableChange& table) {
    CItemList* items = GetItemList();
    const int selected = items ? items->GetSelectedCount() : 0;
    if (selected == 0) {
        if (GetActiveTextBlock() == this && IsBoardPage()) {
            text(this, FALSE);
            Layout(TRUE);
        }
        return FALSE;
    }
    BOOL resized = FALSE;
    BOOL changed = FALSE;
    for (CBoardItem* item : KeyboardItems(items)) {
        if (auto* box = dynamic_cast<CTextBoxItem*>(item); box && box->GetText()) {
            CTextBlock* block = box->GetText();
            text(block, selected > 1 || block != GetActiveTextBlock());
            block->Layout(TRUE);
            box->AlignText();
            changed = TRUE;
        } else if (auto* tableItem = dynamic_cast<CTableItem*>(item)) {
            table(tableItem->GetModel(), selected > 1);
            resized = tableItem->TakeModelSize() || resized;
            changed = TRUE;
        }
    }
    if (selected > 1 || resized)
        RelayoutItems();
    return changed && selected == 1;
}

BOOL CPageSet::ApplyAttribute(const CCharFormatChange& change) {
    using commandchecks::OnOff;
    const auto kind = static_cast<WORD>(change.m_nKind);
    const auto size = static_cast<WORD>(change.m_nSize);
    const auto underline = static_cast<BYTE>(change.m_nUnderline);
    return ApplyToChosenText(
        [&](CTextBlock* text, BOOL whole) {
            text->ApplyCharFormat(whole, kind, change.m_strFace, size,
                                  OnOff(change.m_bLetterItalic), OnOff(change.m_bBold),
                                  OnOff(change.m_bItalic), underline, change.m_crColor);
        },
        [&](CTableModel* table, BOOL whole) {
            table->ApplyCharFormat(whole, kind, change.m_strFace, size,
                                   OnOff(change.m_bLetterItalic), OnOff(change.m_bBold),
                                   OnOff(change.m_bItalic), underline, change.m_crColor);
        });
}

void CPageSet::ApplyFontDialog(const CString& face, WORD size, int bold, int italic,
                               int underline) {
    SaveUndo();
    CCharFormatChange change;
    change.m_strFace = face;
    change.m_nSize = size;
    change.m_bBold = bold;
    change.m_bItalic = italic;
    change.m_nUnderline = underline;
    for (const int kind :
         {CCharFormatChange::kindFace, CCharFormatChange::kindSize, CCharFormatChange::kindBold,
          CCharFormatChange::kindItalic, CCharFormatChange::kindUnderline}) {
        change.m_nKind = kind;
        ApplyAttribute(change);
    }
    FinishTextEdit();
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdSetFont(face, size, bold, italic, underline));
}

void CPageSet::ApplyCharFormat(const CCharFormatChange& change) {
    SaveUndo();
    if (ApplyAttribute(change))
        RefreshPageWnd();
    FinishTextEdit();
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdCharFormat(change));
}

void CPageSet::SetBold(BOOL bold) {
    CCharFormatChange change;
    change.m_nKind = CCharFormatChange::kindBold;
    change.m_bBold = bold;
    ApplyCharFormat(change);
}

void CPageSet::SetItalic(BOOL italic) {
    CCharFormatChange change;
    change.m_nKind = CCharFormatChange::kindItalic;
    change.m_bItalic = italic;
    ApplyCharFormat(change);
}

void CPageSet::SetUnderline(int kind) {
    CCharFormatChange change;
    change.m_nKind = CCharFormatChange::kindUnderline;
    change.m_nUnderline = kind;
    ApplyCharFormat(change);
}

void CPageSet::SetTextColor(COLORREF color) {
    CCharFormatChange change;
    change.m_nKind = CCharFormatChange::kindColor;
    change.m_crColor = color;
    ApplyCharFormat(change);
}

void CPageSet::SetTextFrameColor(COLORREF color) {
    SaveUndo();
    if (color == 0)
        color = 0xFFFFFF;
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdTextColor(color));
    if (CTextBlock* text = GetActiveTextBlock()) {
        text->SetTextFrameColor(FALSE, color);
        return;
    }
    if (CItemList* items = GetItemList()) {
        const BOOL several = items->GetSelectedCount() > 1;
        for (int i = 0; i < items->GetSelectedCount(); ++i) {
            if (auto* table = dynamic_cast<CTableItem*>(items->GetSelectedAt(i)))
                table->GetModel()->SetTextFrameColor(several, color);
        }
    }
    FinishTextEdit();
}

void CPageSet::SetLineSpacing(BYTE kind) {
    SaveUndo();
    ApplyToChosenText(
        [kind](CTextBlock* text, BOOL whole) { text->SetLineSpacing(whole, kind); },
        [kind](CTableModel* table, BOOL whole) { table->SetLineSpacing(whole, kind); });
    FinishTextEdit();
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdLineSpacing(kind));
}

void CPageSet::SetAlignment(BYTE alignment) {
    SaveUndo();
    ApplyToChosenText(
        [alignment](CTextBlock* text, BOOL whole) { text->SetAlignment(whole, alignment); },
        [alignment](CTableModel* table, BOOL whole) { table->SetAlignment(whole, alignment); });
    FinishTextEdit();
    if (!HasActiveTextBlock())
        RefreshPageWnd();
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdParaAlign(alignment));
}

void CPageSet::SetVerticalAlignment(BYTE alignment) {
    SaveUndo();
    if (CItemList* items = GetItemList())
        AlignSelectedItemTexts(items, alignment);
    m_pageAttributes.m_nVAlign = alignment;
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    RefreshPageWnd();
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdVertAlign(alignment));
}

// Text boxes and tables take only the three stored values (top, centre, bottom).
void CPageSet::AlignSelectedItemTexts(CItemList* items, BYTE alignment) {
    if (alignment != 16 && alignment != 32 && alignment != 64)
        return;
    const BOOL several = items->GetSelectedCount() > 1;
    for (CBoardItem* item : KeyboardItems(items)) {
        if (auto* box = dynamic_cast<CTextBoxItem*>(item)) {
            box->SetVAlign(alignment);
            box->AlignText();
        } else if (auto* table = dynamic_cast<CTableItem*>(item)) {
            table->GetModel()->SetCellVerticalAlignment(several, alignment);
        }
    }
}

BOOL CPageSet::GetParagraphIndents(CRect* area, int* first, int* left, int* right) {
    area->SetRectEmpty();
    if (auto* board = dynamic_cast<CWordPageSet*>(this)) {
        CTextPosition caret = GetCaret();
        LiftToTopLevel(&caret);
        if (caret.m_nIndex >= 0 && caret.m_nIndex < GetCount())
            board->GetColumnAt(GetElement(caret.m_nIndex)->m_x, area);
    }
    *first = m_pageAttributes.m_paraFormat.m_nFirstIndent;
    *left = m_pageAttributes.m_paraFormat.m_nLeftIndent;
    *right = m_pageAttributes.m_paraFormat.m_nRightIndent;
    return TRUE;
}

void CPageSet::SetParagraphIndents(int first, int left, int right) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    SaveUndo();
    text->SetIndents(first, left, right);
    text->Layout(TRUE);
    RelayoutTextOwner(text, TRUE);
    FinishTextEdit();
}

void CPageSet::SetIndentsBy(
    const std::function<void(int width, int* first, int* left, int* right)>& step) {
    if (!HasActiveTextBlock())
        return;
    CRect area;
    int first = 0;
    int left = 0;
    int right = 0;
    GetParagraphIndents(&area, &first, &left, &right);
    step(area.Width(), &first, &left, &right);
    SetParagraphIndents(first, left, right);
}

namespace {

// One step up to the limit, or down to 0; never below 0, also when the area leaves no room.
int Stepped(int value, BOOL increase, int limit) {
    return std::max(increase ? std::min(value + kIndentStep, limit) : value - kIndentStep, 0);
}

} // namespace

void CPageSet::StepIndent(BOOL increase) {
    const BOOL firstLine =
        GetActiveTextBlock() && GetActiveTextBlock()->IsCaretOnParagraphFirstLine();
    SetIndentsBy([=](int width, int* first, int* left, int* right) {
        int* value = firstLine ? first : left;
        *value = Stepped(*value, increase, width - *right - kIndentRoom);
    });
}

void CPageSet::StepFirstLineIndent(BOOL increase) {
    SetIndentsBy([=](int width, int* first, int*, int* right) {
        *first = Stepped(*first, increase, width - *right - kIndentRoom);
    });
}

void CPageSet::StepParagraphIndent(BOOL increase) {
    SetIndentsBy([=](int width, int*, int* left, int* right) {
        *left = Stepped(*left, increase, width - *right - kIndentRoom);
    });
}

void CPageSet::StepLeftIndent(BOOL increase) {
    SetIndentsBy([=](int width, int* first, int* left, int* right) {
        const int limit = width - *right - kIndentRoom;
        *first = Stepped(*first, increase, limit);
        *left = Stepped(*left, increase, limit);
    });
}

void CPageSet::StepRightIndent(BOOL increase) {
    SetIndentsBy([=](int width, int* first, int* left, int* right) {
        *right = Stepped(*right, increase, width - std::max(*first, *left) - kIndentRoom);
    });
}
