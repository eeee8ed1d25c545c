// The page set's ink edits: a finished stroke added, the eraser applied.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/WordPageSet.h"

void CPageSet::AddInkStroke(std::unique_ptr<CInkStroke> stroke) {
    if (!stroke)
        return;
    SaveUndo();
    m_inkStrokes.Add(std::move(stroke));
    AfterInkChanged();
}

void CPageSet::EraseInk(const CRect& eraser) {
    SaveUndo();
    // The rectangle's corners lie within the page items' bound, so neither the sums nor the
    // differences overflow.
    const int x = (eraser.left + eraser.right) / 2;
    const int y = (eraser.top + eraser.bottom) / 2;
    while (m_inkStrokes.EraseAt(x, y, eraser.Width(), eraser.Height())) {
    }
    AfterInkChanged();
}

void CPageSet::AfterInkChanged() {
    if (auto* board = dynamic_cast<CWordPageSet*>(this))
        board->UpdatePageCount();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    RefreshPageWnd();
}
