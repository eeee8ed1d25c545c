#include "documents/views/WordPageWnd.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "objects/ink/InkStroke.h"
#include "platform/Bitmap.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// The pages lie on grey; each casts a black shadow 5 pixels down and to the right.
constexpr COLORREF kBackground = 0x808080;
constexpr int kShadowOffset = 5;
// Length of the margin marks at zoom 1, in pixels.
constexpr int kMarkLength = 20;
// The margin kept around a point made visible, in pixels.
constexpr int kVisibleMargin = 32;
// Pixels painted again around a changed area: the caret, pens and letters at its edges.
constexpr int kRepaintMargin = 4;
// How far beyond a repainted area (pixels) lines and items are drawn into it, at zoom 1 and
// below.
constexpr int kLineReach = 16;
// The most pixels LineReach gives, for a zoom as large as a loaded page may hold.
constexpr double kMostLineReach = 1 << 20;

// What lines and items paint past their line or bounds (glyphs, underlines, pens) grows with
// the zoom, and so does the reach: at zoom 3 a double underline under a small size paints
// 24 pixels below its baseline.
int LineReach(const CPageAttributes* attributes) {
    const double zoom = attributes ? attributes->m_dScale : 1.0;
    return static_cast<int>(
        std::clamp(std::ceil(kLineReach * zoom), double{kLineReach}, kMostLineReach));
}

} // namespace

CWordPageWnd::CWordPageWnd(CIkoMain* frame, QWidget* parent) : CPageWnd(frame, parent) {}

CWordPageSet* CWordPageWnd::GetWordPageSet() const {
    return dynamic_cast<CWordPageSet*>(GetPageSet());
}

void CWordPageWnd::SetWindowRect(int x, int y, int cx, int cy) {
    m_rcWindow.SetRect(x, y, x + cx, y + cy);
    setGeometry(x, y, cx, cy);
    raise();
}

CRect* CWordPageWnd::GetPageRect(CRect* out) {
    out->SetRect(0, 0, m_rcWindow.Width(), m_rcWindow.Height());
    return out;
}

CPoint* CWordPageWnd::WindowToDoc(CPoint* out, int x, int y) {
    CPoint scroll;
    if (CWordView* view = GetWordView())
        view->GetScrollPos(&scroll);
    out->SetPoint(x + scroll.x, y + scroll.y);
    return out;
}

BOOL CWordPageWnd::ScrollToShow(int x, int y) {
    CWordView* view = GetWordView();
    CWordPageSet* pageSet = GetWordPageSet();
    CVornaZxCtrl* ctrl = GetControl();
    if (!view || !pageSet || (ctrl && !ctrl->GetEnableMode() && ctrl->IsAsyncMode()))
        return FALSE;
    // The caret's row and the window are compared in document pixels; only the position the
    // bar moves to is in scroll units (pixels / divisor), so that on a long page the window's
    // edges are not taken for the divisor's multiple of them.
    const CSize client = view->GetClientSize();
    const int divisor = view->GetDivisor();
    const CPoint position = view->GetScrollPosition();
    CPoint shown;
    view->GetScrollPos(&shown);
    CSize total;
    pageSet->GetTotalSize(&total);
    CPoint pixels;
    GetDocument()->TwipsToPixelsPt(&pixels, total.cx, total.cy);
    if (y < 2 * kVisibleMargin) {
        if (position.y != 0) {
            view->OnVScroll(SB_TOP, 0);
            view->OnVScroll(SB_ENDSCROLL, 0);
        }
    } else if (y - kVisibleMargin < shown.y) {
        // Rounded down: the window's top comes to the margin above the row or higher.
        const int top = (y - kVisibleMargin) / divisor;
        view->OnVScroll(SB_THUMBTRACK, top);
        view->OnVScroll(SB_THUMBPOSITION, top);
        view->OnVScroll(SB_ENDSCROLL, 0);
    } else if (y + 2 * kVisibleMargin >= pixels.y) {
        view->OnVScroll(SB_BOTTOM, 0);
        view->OnVScroll(SB_ENDSCROLL, 0);
    } else if (y + 2 * kVisibleMargin > shown.y + client.cy) {
        // Rounded up: the window's bottom comes to the margin below the row or lower.
        const int top = (y + 2 * kVisibleMargin - client.cy + divisor - 1) / divisor;
        view->OnVScroll(SB_THUMBTRACK, top);
        view->OnVScroll(SB_THUMBPOSITION, top);
        view->OnVScroll(SB_ENDSCROLL, 0);
    }
    if (x <= kVisibleMargin) {
        if (position.x != 0) {
            view->OnHScroll(SB_LEFT, 0);
            view->OnHScroll(SB_ENDSCROLL, 0);
        }
    } else if (x < position.x || x - kVisibleMargin < position.x) {
        view->OnHScroll(SB_THUMBTRACK, x - kVisibleMargin);
        view->OnHScroll(SB_THUMBPOSITION, x - kVisibleMargin);
        view->OnHScroll(SB_ENDSCROLL, 0);
    } else if (x + 2 * kVisibleMargin >= pixels.x) {
        view->OnHScroll(SB_RIGHT, 0);
        view->OnHScroll(SB_ENDSCROLL, 0);
    } else if (x + 2 * kVisibleMargin > position.x + client.cx) {
        view->OnHScroll(SB_THUMBTRACK, x - client.cx + 2 * kVisibleMargin);
        view->OnHScroll(SB_THUMBPOSITION, x - client.cx + 2 * kVisibleMargin);
        view->OnHScroll(SB_ENDSCROLL, 0);
    }
    return TRUE;
}

void CWordPageWnd::EnsureVisible(int x, int y) {
    const BOOL scrolls = ScrollToShow(x, y);
    Refresh();
    if (scrolls && GetMainFrame())
        GetMainFrame()->ReactivateControl();
}

void CWordPageWnd::EnsureCaretVisible() {
    CPageAttributes* attributes = GetPageAttributes();
    if (!attributes)
        return;
    CTextBlock* text = attributes->GetActiveText();
    if (!text) {
        Refresh();
        return;
    }
    const CPoint caret = text->GetCaretPoint(text->GetCaret());
    CPoint pixels;
    GetDocument()->TwipsToPixelsPt(&pixels, caret.x, caret.y);
    EnsureVisible(pixels.x, pixels.y);
}

void CWordPageWnd::ShowEditedText(const CRect& changed) {
    CPageAttributes* attributes = GetPageAttributes();
    CTextBlock* text = attributes ? attributes->GetActiveText() : nullptr;
    CWordView* view = GetWordView();
    if (!text || !view) {
        EnsureCaretVisible();
        return;
    }
    const CPoint caret = text->GetCaretPoint(text->GetCaret());
    CPoint pixels;
    GetDocument()->TwipsToPixelsPt(&pixels, caret.x, caret.y);
    const CPoint before = view->GetScrollPosition();
    const BOOL scrolls = ScrollToShow(pixels.x, pixels.y);
    if (view->GetScrollPosition() == before) {
        RefreshArea(changed);
        // The edit hid the caret, and only a repaint places and shows it again: the caret's
        // place is painted again as well when the area leaves it out (it may miss the window).
        if (!changed.PtInRect(caret))
            MarkDirty(CRect(caret.x, caret.y, caret.x + 1, caret.y + 1));
    } else {
        Refresh();
    }
    if (scrolls && GetMainFrame())
        GetMainFrame()->ReactivateControl();
}

void CWordPageWnd::RefreshArea(const CRect& twips) {
    if (!GetWordPageSet())
        return;
    MarkDirty(twips);
    // As with a whole refresh, the peer's pointer mark goes.
    const CRect overlay = GetOverlayRect();
    CPageWnd::Refresh();
    if (!overlay.IsRectEmpty())
        update(overlay.left, overlay.top, overlay.Width(), overlay.Height());
}

void CWordPageWnd::MarkDirty(const CRect& twips) {
    CWordPageSet* pageSet = GetWordPageSet();
    CWordView* view = GetWordView();
    CIkoDoc* document = GetDocument();
    const bool pagesChanged = pageSet && pageSet->PageCountChanged();
    if (pagesChanged && view)
        view->KeepScrollPosition();
    if (!pageSet || !view || !document || m_bBufferDirty || pagesChanged) {
        m_bBufferDirty = true;
        m_rcDirty.SetRectEmpty();
        update();
        return;
    }
    CPoint scroll;
    view->GetScrollPos(&scroll);
    CRect window;
    GetPageRect(&window);
    // Clamped to the view first, so that an area reaching to the end of the pages converts.
    const CRect shown(document->PixelsToTwips(scroll.x - kRepaintMargin),
                      document->PixelsToTwips(scroll.y - kRepaintMargin),
                      document->PixelsToTwips(window.right + scroll.x + kRepaintMargin),
                      document->PixelsToTwips(window.bottom + scroll.y + kRepaintMargin));
    CRect area;
    if (area.IntersectRect(twips, shown)) {
        CRect pixels;
        document->TwipsToPixelsRect(&pixels, area.left, area.top, area.right, area.bottom);
        pixels.OffsetRect(-scroll.x, -scroll.y);
        pixels.InflateRect(kRepaintMargin, kRepaintMargin);
        if (pixels.IntersectRect(pixels, window)) {
            if (m_rcDirty.IsRectEmpty())
                m_rcDirty = pixels;
            else
                m_rcDirty.UnionRect(m_rcDirty, pixels);
            update(pixels.left, pixels.top, pixels.Width(), pixels.Height());
        }
    }
}

void CWordPageWnd::Refresh() {
    CWordPageSet* pageSet = GetWordPageSet();
    if (!pageSet)
        return;
    if (pageSet->PageCountChanged()) {
        if (CWordView* view = GetWordView())
            view->KeepScrollPosition();
    }
    m_bBufferDirty = true;
    m_rcDirty.SetRectEmpty();
    m_inkLayer.Clear();
    update();
    CPageWnd::Refresh();
}

void CWordPageWnd::paintEvent(QPaintEvent* event) {
    const QRect r = event->rect();
    OnPaint(CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
}

void CWordPageWnd::hideEvent(QHideEvent* event) {
    CPageWnd::hideEvent(event);
    if (!ReleaseBackBuffer())
        return;
    m_bBufferDirty = true;
    m_rcDirty.SetRectEmpty();
    m_inkLayer.Release();
}

CMemoryDC* CWordPageWnd::PrepareBackBuffer() {
    CRect page;
    GetPageRect(&page);
    const int w = page.Width();
    const int h = page.Height();
    if (w <= 0 || h <= 0)
        return nullptr;
    CMemoryDC* buffer = GetBackBuffer();
    // A new buffer starts filled with the background.
    const bool blank = !buffer || buffer->GetSize() != CSize(w, h);
    if (blank) {
        buffer = CreateBackBuffer(w, h, kBackground);
        m_bBufferDirty = true;
    }
    if (m_bBufferDirty) {
        if (!blank)
            buffer->FillSolidRect(0, 0, w, h, kBackground);
        // The lines and items just past the window reach into it as they do into a partial
        // repaint near its edge.
        const int reach = LineReach(GetPageAttributes());
        DrawPage(nullptr, buffer, -reach, -reach, w + reach, h + reach, TRUE);
        m_bBufferDirty = false;
        m_rcDirty.SetRectEmpty();
        // A repaint in the middle of the peer's stroke keeps what the stroke has drawn so far.
        if (CInkStroke* live = GetControl() ? GetControl()->GetRemoteStroke(this) : nullptr)
            DrawLiveStroke(*live, TRUE);
    } else if (!m_rcDirty.IsRectEmpty()) {
        RepaintArea(buffer, m_rcDirty);
        m_rcDirty.SetRectEmpty();
    }
    return buffer;
}

// Everything drawn through a clip of the area gives there the pixels of a whole repaint. The
// lines and items are looked for a little beyond it, for letters and pens that reach past
// their line or bounds into it.
void CWordPageWnd::RepaintArea(CMemoryDC* buffer, const CRect& area) {
    buffer->IntersectClipRect(&area);
    buffer->FillSolidRect(&area, kBackground);
    CRect reach = area;
    const int lineReach = LineReach(GetPageAttributes());
    reach.InflateRect(lineReach, lineReach);
    DrawPage(nullptr, buffer, reach.left, reach.top, reach.right, reach.bottom, TRUE);
    double zoom = 1.0;
    CPoint origin;
    CInkStroke* live = GetControl() ? GetControl()->GetRemoteStroke(this) : nullptr;
    if (live && GetInkOrigin(&zoom, &origin))
        live->Draw(buffer, zoom, origin.x, origin.y);
    buffer->SelectClipRgn(nullptr);
}

CDC* CWordPageWnd::GetLiveDC() {
    return PrepareBackBuffer();
}

void CWordPageWnd::OnPaint(const CRect& area) {
    CMemoryDC* buffer = PrepareBackBuffer();
    if (!buffer)
        return;
    const QImage& image = buffer->GetBitmap()->Image();
    QPainter painter(this);
    const QRect copied = QRect(area.left, area.top, area.Width(), area.Height()) & image.rect();
    painter.drawImage(copied.topLeft(), image, copied);
    // The pointer mark and the caret go over a copy of only the pixels they cover, so the
    // buffer keeps the page as drawn and no paint copies all of it.
    CRect cover = GetOverlayRect();
    if (!cover.IntersectRect(cover, CRect(0, 0, image.width(), image.height())))
        return;
    QImage patch = image.copy(cover.left, cover.top, cover.Width(), cover.Height());
    CDC overlay;
    overlay.AttachImage(&patch);
    overlay.SetViewportOrg(-cover.left, -cover.top);
    DrawPointerMark(&overlay);
    if (GetCaret().IsVisible())
        DrawCaret(&overlay);
    overlay.DetachImage();
    painter.drawImage(cover.left, cover.top, patch);
}

BOOL CWordPageWnd::GetInkOrigin(double* zoom, CPoint* origin) const {
    CWordView* view = GetWordView();
    CPageAttributes* attributes = GetPageAttributes();
    if (!view || !attributes)
        return FALSE;
    CPoint scroll;
    view->GetScrollPos(&scroll);
    origin->SetPoint(-scroll.x, -scroll.y);
    *zoom = attributes->m_dScale;
    return TRUE;
}

// Straight into the back buffer: only the new segment is drawn per point, and the next paint
// copies the buffer to the window. A buffer waiting to be painted again gets the whole stroke
// when it is.
void CWordPageWnd::DrawLiveStroke(CInkStroke& stroke, BOOL whole) {
    CMemoryDC* buffer = GetBackBuffer();
    double zoom = 1.0;
    CPoint origin;
    if (!buffer || m_bBufferDirty || !GetInkOrigin(&zoom, &origin))
        return;
    if (whole)
        stroke.Draw(buffer, zoom, origin.x, origin.y);
    else
        stroke.DrawLastSegment(buffer, zoom, origin.x, origin.y);
    update();
}

void CWordPageWnd::EndLiveStroke(const CInkStroke& stroke) {
    MarkDirty(stroke.GetReachRect());
}

void CWordPageWnd::DrawPage(CDC*, CDC* target, int left, int top, int right, int bottom,
                            BOOL full) {
    CWordPageSet* pageSet = GetWordPageSet();
    auto* document = dynamic_cast<CWordDoc*>(GetDocument());
    CWordView* view = GetWordView();
    if (!pageSet || !document || !view)
        return;
    CPoint scroll;
    view->GetScrollPos(&scroll);
    const double zoom = pageSet->GetPageAttributes()->m_dScale;
    const int n = static_cast<int>(zoom * kMarkLength);
    CPenSelector pen(target, PS_SOLID, 1, CIkoDoc::GetGridColor());
    const auto pageInPixels = [&](int page) {
        CRect twips;
        pageSet->GetPageRect(&twips, page);
        CRect rect;
        document->TwipsToPixelsRect(&rect, twips.left, twips.top, twips.right, twips.bottom);
        rect.OffsetRect(-scroll.x, -scroll.y);
        return rect;
    };
    // The pages stand one below the other, so those above the area come first: a page far down
    // a long board is found without measuring every page before it.
    const int count = pageSet->GetPageCount();
    int first = 0;
    for (int end = std::max(count, 0); first < end;) {
        const int middle = first + (end - first) / 2;
        const CRect rect = pageInPixels(middle);
        if (rect.bottom < 0 || rect.bottom < top)
            first = middle + 1;
        else
            end = middle;
    }
    for (int i = first; i < count; ++i) {
        const CRect rect = pageInPixels(i);
        if (rect.top > bottom)
            break;
        CRect shadow = rect;
        shadow.OffsetRect(kShadowOffset, kShadowOffset);
        target->FillSolidRect(&shadow, 0x000000);
        target->FillSolidRect(&rect, 0xFFFFFF);
        CRect textTwips;
        pageSet->GetPageTextRect(&textTwips, i);
        CRect text;
        document->TwipsToPixelsRect(&text, textTwips.left, textTwips.top, textTwips.right,
                                    textTwips.bottom);
        text.OffsetRect(-scroll.x, -scroll.y);
        const POINT marks[4][3] = {
            {{text.left, text.top - n}, {text.left, text.top}, {text.left - n, text.top}},
            {{text.left, text.bottom + n}, {text.left, text.bottom}, {text.left - n, text.bottom}},
            {{text.right, text.top - n}, {text.right, text.top}, {text.right + n, text.top}},
            {{text.right, text.bottom + n},
             {text.right, text.bottom},
             {text.right + n, text.bottom}},
        };
        for (const auto& mark : marks) {
            target->MoveTo(mark[0]);
            target->LineTo(mark[1]);
            target->LineTo(mark[2]);
        }
        document->DrawHeaderFooter(target, i, zoom, -scroll.x, -scroll.y);
    }
    pen.Restore(target);
    const CRect visible(
        document->PixelsToTwips(left + scroll.x), document->PixelsToTwips(top + scroll.y),
        document->PixelsToTwips(right + scroll.x), document->PixelsToTwips(bottom + scroll.y));
    const BOOL layered = full && ApplyInkLayer(target, pageSet, zoom, scroll);
    pageSet->DrawPages(target, zoom, -scroll.x, -scroll.y, TRUE, visible, full && !layered);
    if (layered) {
        CRect clip;
        target->GetClipBox(&clip);
        m_inkLayer.Apply(target->GetSurface(),
                         QRect(clip.left, clip.top, clip.Width(), clip.Height()));
    }
    pageSet->DrawSelection(target, zoom, -scroll.x, -scroll.y);
}

BOOL CWordPageWnd::ApplyInkLayer(CDC* target, CWordPageSet* pageSet, double zoom,
                                 const CPoint& scroll) {
    CMemoryDC* buffer = GetBackBuffer();
    // A page without ink has nothing to put back: no pictures kept, no compositing.
    if (target != buffer || !target->GetSurface() || target->GetSurface()->depth() != 32 ||
        pageSet->GetInkStrokes()->GetCount() == 0)
        return FALSE;
    const QSize size(buffer->GetSize().cx, buffer->GetSize().cy);
    const CInkLayer::Placement placement{size, zoom, -scroll.x, -scroll.y};
    return m_inkLayer.Update(*pageSet->GetInkStrokes(), placement) ? TRUE : FALSE;
}
