// Text that goes in at the caret of the active text: typing, single characters from the peer,
// pasted element ranges and pictures, and batch insertion of long text (file import and text
// paste: one begin, one call per chunk, one end).
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/TextEditArea.h"
#include "documents/views/PageWnd.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "protocol/CmdInsertChar.h"
#include "richtext/elements/CharElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <QtGlobal>

#include <optional>

void CPageSet::FinishTextEdit() {
    if (!m_pDocument)
        return;
    m_pDocument->SetModifiedFlag();
    if (CPageWnd* wnd = m_pDocument->GetPageWnd())
        wnd->EnsureCaretVisible();
}

void CPageSet::FinishTextEdit(const CTextEditArea& edit) {
    if (!m_pDocument)
        return;
    m_pDocument->SetModifiedFlag();
    CPageWnd* wnd = m_pDocument->GetPageWnd();
    if (!wnd)
        return;
    if (const std::optional<CRect> changed = edit.Changed())
        wnd->ShowEditedText(*changed);
    else
        wnd->EnsureCaretVisible();
}

// Characters typed together (keystrokes merged into one command while the messenger was busy,
// an input method's commit) go in one by one, as they went in on the side that typed them: each
// takes the format the one before it left (a paragraph mark typed after Chinese takes the
// Chinese face). A table cell is laid out with its table after each (its row grows to the text
// of every step and does not shrink back); any other text lays out the same whatever the steps,
// so it is laid out once, over the paragraphs the text went into: a layout per character would
// walk the paragraph again for every one. A CR LF pair is one paragraph mark, as in a single
// insertion.
void CPageSet::InsertText(const CString& text, const CString& latinFace,
                          const CString& eastAsianFace, const CCharFormat& format) {
    CTextBlock* active = GetActiveTextBlock();
    if (!active)
        return;
    CVornaZxCtrl* ctrl = GetControl();
    if (!ctrl || ctrl->SendTypedText(text))
        SaveUndoBeforeTyping();
    const CTextEditArea edit(this, active, true);
    const bool stepwise = dynamic_cast<CTableCell*>(active) != nullptr;
    std::optional<CTextPosition> start;
    // The first character takes the format as given: a selection it replaces may set it.
    const CCharFormat* typing = &format;
    for (const char16_t* p = text.GetString(); *p && active;) {
        const int units = p[0] == 13 && p[1] == 10 ? 2 : 1;
        const int inserted = active->InsertText(CString(p, units).GetString(), *typing,
                                                eastAsianFace, latinFace, stepwise ? TRUE : FALSE);
        if (!start) {
            start = active->GetCaret();
            start->m_nIndex -= inserted;
        }
        active->SetCaret(active->GetCaret());
        m_pageAttributes.m_charFormat = active->GetCharFormat();
        m_pageAttributes.m_paraFormat = active->GetParaFormat();
        if (stepwise)
            RelayoutTextOwner(active, FALSE);
        typing = &m_pageAttributes.m_charFormat;
        p += units;
        active = GetActiveTextBlock();
    }
    if (!stepwise && active && start)
        LayOutInsertion(active, *start);
    FinishTextEdit(edit);
}

namespace {

// A character element of the kind at the caret of the block the caret names, in the active
// text's format; FALSE when the caret names no block of the text.
BOOL InsertCharElement(CTextBlock* text, WORD kind, WORD code) {
    CElementBlock* block = text->FindBlock(text->GetCaret());
    if (!block || text->GetCaret().m_nIndex < 0 || text->GetCaret().m_nIndex >= block->GetCount())
        return FALSE;
    auto element = std::make_unique<CCharElement>(text->GetDocument(), block);
    element->SetKind(kind);
    element->SetCode(code);
    element->SetFormat(text->GetCharFormat());
    if (kind == kElemPinyin)
        element->ChangeFormat().m_strFace = u"SimSun";
    block->InsertAt(text->GetCaret().m_nIndex, std::move(element));
    ++text->ChangeCaret().m_nIndex;
    text->SetAnchor(text->GetCaret());
    return TRUE;
}

} // namespace

void CPageSet::InsertSymbolChar(WORD code) {
    if (InsertCodeChar(kElemSymbol, code)) {
        if (CVornaZxCtrl* ctrl = GetControl())
            ctrl->SendCommand(new CCmdInsertChar(code));
    }
}

void CPageSet::InsertSpecialChar(WORD code) {
    if (InsertCodeChar(kElemPinyin, code)) {
        if (CVornaZxCtrl* ctrl = GetControl())
            ctrl->SendCommand(new CCmdInsertWideChar(code));
    }
}

BOOL CPageSet::InsertCodeChar(WORD kind, WORD code) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return FALSE;
    SaveUndo();
    if (text->HasSelection())
        text->DeleteSelection();
    if (!InsertCharElement(text, kind, code)) {
        qWarning("VornaZx: the caret names no text; the character 0x%04x is not inserted", code);
        return FALSE;
    }
    text->Layout(FALSE);
    RelayoutTextOwner(text, FALSE);
    FinishTextEdit();
    return TRUE;
}

BOOL CPageSet::InsertSerializedText(const BYTE* data, int length, int schema) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return FALSE;
    SaveUndo();
    try {
        text->PasteElements(data, length, schema);
    } catch (const CException&) {
        // The selection the paste replaced comes back too.
        qWarning("VornaZx: the pasted text is damaged; nothing is inserted");
        RevertLastStep();
        return FALSE;
    }
    m_pageAttributes.m_charFormat = text->GetCharFormat();
    m_pageAttributes.m_paraFormat = text->GetParaFormat();
    text->SetCaret(text->GetCaret());
    RelayoutTextOwner(text, FALSE);
    FinishTextEdit();
    return TRUE;
}

void CPageSet::InsertInlinePicture(const CString& pictureId, int width, int height, int flags) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    text->InsertPicture(pictureId, width, height, flags);
    RelayoutTextOwner(text, FALSE);
    FinishTextEdit();
}

void CPageSet::RelayoutTextOwner(CTextBlock* block, BOOL fit) {
    if (auto* cell = dynamic_cast<CTableCell*>(block)) {
        auto* table = dynamic_cast<CTableModel*>(cell->GetParentObject());
        auto* item = table ? dynamic_cast<CTableItem*>(table->GetParentObject()) : nullptr;
        if (!item)
            return;
        table->RelayoutEditedCell(cell, fit);
        if (item->TakeModelSize())
            RelayoutItems();
    } else if (CTextBoxItem* box = TextBoxOf(block)) {
        box->AlignText();
    }
}

// The chunks go in without a layout; the end lays out once the whole stretch from where the
// text began to the caret, which a layout per chunk would walk again for every chunk when the
// text is one long paragraph.
void CPageSet::BeginTextInsert(BOOL saveUndo) {
    if (saveUndo)
        SaveUndo();
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    if (text->HasSelection())
        text->DeleteSelection();
    text->m_dragStart = text->GetCaret();
    text->SetAnchor(text->GetCaret());
    m_textInsertStart = text->GetCaret();
}

void CPageSet::InsertTextChunk(const CString& chunk, const CString& latinFace,
                               const CString& eastAsianFace, const CCharFormat& format) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    text->InsertText(chunk.GetString(), format, eastAsianFace, latinFace, FALSE);
    text->SetAnchor(text->GetCaret());
}

void CPageSet::EndTextInsert() {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    m_pageAttributes.m_charFormat = text->GetCharFormat();
    m_pageAttributes.m_paraFormat = text->GetParaFormat();
    LayOutInsertion(text, m_textInsertStart);
    FinishTextEdit();
}

void CPageSet::LayOutInsertion(CTextBlock* text, const CTextPosition& start) {
    // The layout covers the paragraphs from the anchor's to the caret's.
    CElementBlock* block = text->FindBlock(start);
    const bool inOneBlock =
        block == text->FindBlock(text->GetCaret()) && start.m_nIndex <= text->GetCaret().m_nIndex;
    if (inOneBlock)
        text->SetAnchor(start);
    if (inOneBlock && block == text)
        text->LayoutInserted();
    else
        text->Layout(0);
    text->SetAnchor(text->GetCaret());
    text->SetCaret(text->GetCaret());
    RelayoutTextOwner(text, FALSE);
}
