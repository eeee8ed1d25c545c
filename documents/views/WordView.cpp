/*
 * Converts between document pixels and scroll units, fits the scroll range to the pages, and
 * reports finished scrolls to the peer. The vertical divisor ties this together:
 * SetScrollSizesScaled computes it and stores it in the page attributes, and GetDivisor reads it
 * back for GetScrollPos, GetDocSize and ScrollTo. On a resize, KeepScrollPosition takes the old
 * size and position, lets UpdateScrollSizes replace range and divisor, then scrolls to the same
 * proportion. The scroll handlers repaint the page window and, at SB_ENDSCROLL, call
 * SendScrollRatio, which sends the position or leaves it to the last RatioHold.
 */
#include "documents/views/WordView.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/WordPageWnd.h"
#include "frame/IkoMain.h"
#include "protocol/CmdScroll.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>

CWordView::CWordView(CIkoMain* frame, QWidget* parent) : CIkoView(frame, parent) {
    m_pPageWnd = new CWordPageWnd(frame, viewport());
    m_pPageWnd->setObjectName(QStringLiteral("CWordPageWnd"));
    m_pPageWnd->SetWindowRect(0, 0, 1, 1);
    m_pPageWnd->show();
}

CWordView::~CWordView() = default;

CPageWnd* CWordView::GetPageWnd() {
    return m_pPageWnd;
}

CIkoDoc* CWordView::GetDocument() const {
    return GetMainFrame() ? GetMainFrame()->GetDocument() : nullptr;
}

CPageSet* CWordView::GetPageSet() const {
    CIkoDoc* document = GetDocument();
    return document ? document->GetPageSet() : nullptr;
}

int CWordView::GetDivisor() {
    CPageSet* pageSet = GetPageSet();
    return pageSet ? std::max(1, pageSet->GetPageAttributes()->m_nScrollDivisor) : 1;
}

CPoint* CWordView::GetScrollPos(CPoint* out) {
    const CPoint position = GetScrollPosition();
    out->SetPoint(position.x, position.y * GetDivisor());
    return out;
}

CSize* CWordView::GetDocSize(CSize* out) {
    const CSize total = GetTotalSize();
    out->cx = total.cx;
    out->cy = total.cy * GetDivisor();
    return out;
}

void CWordView::ScrollTo(int x, int y) {
    // The division drops the remainder, so a position can read back lower: with divisor 3, y = 100
    // becomes unit 33, which GetScrollPos gives as 99.
    ScrollToPosition(CPoint(x, y / GetDivisor()));
}

CSize CWordView::GetPagesPixelSize() {
    auto* pageSet = dynamic_cast<CWordPageSet*>(GetPageSet());
    CIkoDoc* document = GetDocument();
    if (!pageSet || !document)
        return CSize(0, 0);
    CSize total;
    pageSet->GetTotalSize(&total);
    CPoint pixels;
    document->TwipsToPixelsPt(&pixels, total.cx, total.cy);
    return CSize(pixels.x, pixels.y);
}

void CWordView::SetScrollSizesScaled() {
    const CSize client = GetClientSize();
    const CSize doc = GetPagesPixelSize();
    // Rounded up: 30000 pixels give 1, 30001 give 2 and 70000 give 3. An empty document gives 0,
    // raised to 1.
    const int divisor = std::max(1, (doc.cy + kScrollLimit - 1) / kScrollLimit);
    if (CPageSet* pageSet = GetPageSet())
        pageSet->GetPageAttributes()->m_nScrollDivisor = divisor;
    // The window's height is not scaled by the divisor, so the range is enlarged to make its last
    // position meet the pages' end. With doc.cy 70000, client.cy 700 and divisor 3, height is
    // 23800; less 700 that leaves 23100 units, or 69300 pixels, which is 70000 - 700.
    const int height = (client.cy * (divisor - 1) + doc.cy) / divisor;
    SetScrollSizes(CSize(doc.cx, height), client, CSize(10, 10));
}

void CWordView::UpdateScrollSizes() {
    const CSize client = GetClientSize();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    SetScrollSizesScaled();
    const CSize doc = GetPagesPixelSize();
    const int pw = std::min<int>(client.cx, doc.cx);
    const int ph = std::min<int>(client.cy, doc.cy);
    int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (ph >= doc.cy)
        bar = -bar;
    // Half a bar's width shifts the window left when the pages are taller than the client, right
    // when they fit: client 1000, pages 800 and bar 16 give 92 or 108.
    const int x = std::max(0, (client.cx - bar - pw) / 2);
    const int y = std::max(0, (client.cy - ph) / 2);
    m_pPageWnd->SetWindowRect(x, y, pw, ph);
}

void CWordView::KeepScrollPosition() {
    CSize old;
    GetDocSize(&old);
    if (old.cx == 0 || old.cy == 0)
        return;
    // Like the old size, the position must be read before UpdateScrollSizes changes the divisor
    // that scales it.
    CPoint position;
    GetScrollPos(&position);
    UpdateScrollSizes();
    if (GetClientSize().cy >= GetPagesPixelSize().cy)
        position.y = 0;
    CSize now;
    GetDocSize(&now);
    // Wider types are needed here because the product of two long lengths overflows an int: 71400
    // * 69300 is about 4.9 billion.
    const int x = static_cast<int>(static_cast<LONGLONG>(now.cx) * position.x / old.cx);
    const int y = static_cast<int>(static_cast<double>(now.cy) * position.y / old.cy);
    ScrollTo(x, y);
}

void CWordView::OnInitialUpdate() {
    CIkoView::OnInitialUpdate();
    ScrollTo(0, 0);
    const CSize client = GetClientSize();
    if (client.cx > 0 && client.cy > 0)
        UpdateScrollSizes();
}

// A size change (also the scroll bars coming or going) places the page window again; the
// sizes it sets may change the client area once more, which runs in the same pass.
void CWordView::OnSize() {
    if (m_bSizing)
        return;
    m_bSizing = true;
    // The limit ends the loop even if scroll bars coming and going keep changing the client size.
    for (int pass = 0; pass < 3; ++pass) {
        const CSize client = GetClientSize();
        if (client.cx <= 0 || client.cy <= 0)
            break;
        KeepScrollPosition();
        if (GetClientSize() == client)
            break;
    }
    m_bSizing = false;
    if (GetMainFrame())
        GetMainFrame()->ReactivateControl();
}

BOOL CWordView::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Within the scroll range: the command carries the position's low 16 bits, so a position
    // above the top would reach the peer as one near the bottom.
    const int y = std::clamp(GetScrollPosition().y - delta, 0, verticalScrollBar()->maximum());
    CVornaZxCtrl* ctrl = GetMainFrame() ? GetMainFrame()->GetOwnerCtrl() : nullptr;
    if (ctrl && !ctrl->GetEnableMode() && ctrl->IsFullSync())
        return TRUE;
    OnVScroll(SB_THUMBTRACK, y);
    OnVScroll(SB_THUMBPOSITION, y);
    OnVScroll(SB_ENDSCROLL, 0);
    if (ctrl)
        ctrl->SendCommand(new CCmdVScroll(y));
    CIkoView::OnMouseWheel(flags, delta, point);
    return TRUE;
}

void CWordView::OnHScroll(UINT code, int position) {
    // Refresh drops the cached drawing and queues a paint, so it can come before the move.
    m_pPageWnd->Refresh();
    CIkoView::OnHScroll(code, position);
    if (code == SB_ENDSCROLL)
        SendScrollRatio(true);
}

void CWordView::OnVScroll(UINT code, int position) {
    m_pPageWnd->Refresh();
    CIkoView::OnVScroll(code, position);
    if (code == SB_ENDSCROLL)
        SendScrollRatio(false);
}

CWordView::RatioHold::RatioHold(CWordView* view) : m_pView(view) {
    if (m_pView)
        ++m_pView->m_nRatioHolds;
}

CWordView::RatioHold::~RatioHold() {
    // Nested holds count down, and only the one that brings the count to 0 sends.
    if (!m_pView || --m_pView->m_nRatioHolds > 0)
        return;
    CWordView* view = m_pView;
    for (const bool horizontal : {false, true}) {
        bool& held = horizontal ? view->m_bHRatioHeld : view->m_bVRatioHeld;
        if (held) {
            // Cleared first; with the count at 0 the call below no longer sets it again.
            held = false;
            view->SendScrollRatio(horizontal);
        }
    }
}

void CWordView::SendScrollRatio(bool horizontal) {
    // Tested before the right to send, which therefore counts as it stands when the hold ends.
    // Several scrolls under one hold leave a single flag, and the position is read at release.
    if (m_nRatioHolds > 0) {
        (horizontal ? m_bHRatioHeld : m_bVRatioHeld) = true;
        return;
    }
    CVornaZxCtrl* ctrl = GetMainFrame() ? GetMainFrame()->GetOwnerCtrl() : nullptr;
    if (!ctrl || !ctrl->CanSend())
        return;
    const CPoint position = GetScrollPosition();
    const CSize total = GetTotalSize();
    if (horizontal)
        ctrl->SendCommand(new CCmdHScrollRatio(position.x, total.cx, total.cy));
    else
        ctrl->SendCommand(new CCmdVScrollRatio(position.y, total.cx, total.cy));
}
