// The page set's ink edits: a finished stroke added, the eraser applied.
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/WordPageSet.h"

void CPageSet::AddInkStroke(std::unique_ptr<CInkStroke> stroke) {
    if (!stroke)
        return;
    SaveUndo();
    const CRect reach = stroke->GetReachRect();
    m_inkStrokes.Add(std::move(stroke));
    AfterInkChanged(&reach);
}

void CPageSet::EraseInk(const CRect& eraser) {
    SaveUndo();
    // The rectangle's corners lie within the page items' bound, so neither the sums nor the
    // differences overflow.
    const int x = (eraser.left + eraser.right) / 2;
    const int y = (eraser.top + eraser.bottom) / 2;
    m_inkStrokes.EraseAll(x, y, eraser.Width(), eraser.Height());
    AfterInkChanged();
}

void CPageSet::AfterInkChanged(const CRect* area) {
    if (auto* board = dynamic_cast<CWordPageSet*>(this))
        board->UpdatePageCount();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    if (area)
        RefreshPageWnd(*area);
    else
        RefreshPageWnd();
}
