// Batch insertion of long text into the active text (file import and text paste): one
// begin, one call per chunk, one end.
#include "documents/IkoDoc.h"
#include "documents/PageSet.h"
#include "documents/PageWnd.h"

void CPageSet::BeginTextInsert(BOOL saveUndo) {
    // The undo step comes before the selection is deleted, so that undoing can bring the replaced
    // text back.
    if (saveUndo)
        SaveUndo();
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    if (text->HasSelection())
        text->DeleteSelection();
    // Both marks join the caret, so the first chunk meets an empty selection.
    text->m_dragStart = text->m_caret;
    text->m_anchor = text->m_caret;
}

void CPageSet::InsertTextChunk(const CString& chunk, const CString& latinFace,
                               const CString& eastAsianFace, const CCharFormat& format) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    text->InsertText(chunk.GetString(), format, eastAsianFace, latinFace);
    // The anchor follows the caret, or the chunk just inserted would count as selected.
    text->m_anchor = text->m_caret;
}

void CPageSet::EndTextInsert() {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    // The page's current formats follow those the active text ended with.
    m_pageAttributes.m_charFormat = text->m_charFormat;
    m_pageAttributes.m_paraFormat = text->m_paraFormat;
    text->SetCaret(text->m_caret);
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->EnsureCaretVisible();
}
