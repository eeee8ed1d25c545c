// CWordPageWnd: the page window of a board document, placed by the board view over its client
// area. It maps window points to the document through the view's scroll position, scrolls the
// view to keep a point or the caret visible, and paints the pages (shadow, paper, margin marks,
// header and footer) and the page set's text, items, ink and selection through its back
// buffer.
#pragma once

#include "documents/views/PageWnd.h"
#include "objects/ink/InkLayer.h"

class CWordDoc;
class CWordPageSet;

class CWordPageWnd : public CPageWnd {
public:
    explicit CWordPageWnd(CIkoMain* frame, QWidget* parent = nullptr);

    CWordPageSet* GetWordPageSet() const;
    // Stores the rectangle (x, y, x + cx, y + cy) in the view's client coordinates and moves the
    // window there, on top of its siblings.
    void SetWindowRect(int x, int y, int cx, int cy);
    CRect GetWindowRect() const { return m_rcWindow; }

    CRect* GetPageRect(CRect* out) override;
    CPoint* WindowToDoc(CPoint* out, int x, int y) override;
    void EnsureVisible(int x, int y) override;
    void EnsureCaretVisible() override;
    void ShowEditedText(const CRect& changed) override;
    // Resizes the view's scroll range when the page count changed, then repaints.
    void Refresh() override;
    // Paints again only the part of the view that the area (page twips) covers; the whole view
    // when the page count changed.
    void RefreshArea(const CRect& twips) override;
    void DrawLiveStroke(CInkStroke& stroke, BOOL whole) override;
    // Paints again what the stroke covered.
    void EndLiveStroke(const CInkStroke& stroke) override;
    void DrawPage(CDC* paintDC, CDC* target, int left, int top, int right, int bottom,
                  BOOL full) override;

    // Brings the back buffer up to date and copies its area (window pixels) to the window.
    void OnPaint(const CRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A page that is not shown keeps no pictures: the back buffer and the ink layer go, and
    // the page is drawn whole when it shows again.
    void hideEvent(QHideEvent* event) override;
    CDC* GetLiveDC() override;

private:
    // The zoom and the drawing origin (the view's scroll position negated, pixels) of ink.
    BOOL GetInkOrigin(double* zoom, CPoint* origin) const;
    // The back buffer of the window's size showing the page (drawn again when it no longer
    // does); null while the window has no area.
    CMemoryDC* PrepareBackBuffer();
    // Draws the area of the buffer (pixels) again, and nothing outside it.
    void RepaintArea(CMemoryDC* buffer, const CRect& area);
    // Has the next paint draw again what the area (page twips) covers: only that part of the
    // buffer, or all of it when the page count changed.
    void MarkDirty(const CRect& twips);
    // Puts the page set's ink onto target when it is the back buffer and the ink layer shows
    // the ink; FALSE when the caller draws the strokes.
    BOOL ApplyInkLayer(CDC* target, CWordPageSet* pageSet, double zoom, const CPoint& scroll);
    // Scrolls the view to show a document-pixel point; FALSE when this window does not scroll
    // (no view, or a follower in asynchronous mode).
    BOOL ScrollToShow(int x, int y);

    CRect m_rcWindow;
    // The back buffer no longer shows the page: the next paint draws it again. Drawings made
    // straight into the buffer (live ink, marks) only ask for a copy to the window.
    bool m_bBufferDirty = true;
    // The buffer pixels the next paint draws again, when the whole buffer is not dirty.
    CRect m_rcDirty;
    // The ink as the back buffer shows it, put back over a partial repaint.
    CInkLayer m_inkLayer;
};
