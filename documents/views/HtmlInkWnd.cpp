/*
 * Paints ink over a browser page and decides which mouse and key input goes to the ink tools and
 * which to the page. Strokes are drawn into a white back buffer, shifted by the page's scroll
 * position, and paintEvent blends that buffer over the page. Mouse input for the page is rebuilt
 * as Qt events, sent to the browser's inner window and queued for the peer as commands. A page
 * click spans two handlers: the press keeps its point and sets m_bMouseDown, and the release sends
 * the click.
 */
#include "documents/views/HtmlInkWnd.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/BrowserWndFinder.h"
#include "documents/views/HtmlViewExt.h"
#include "frame/IkoMain.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/ink/CursorManager.h"
#include "objects/ink/InkStrokeList.h"
#include "objects/items/PageAttributes.h"
#include "platform/Bitmap.h"
#include "platform/WebBrowser.h"
#include "protocol/CmdWeb.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr COLORREF kOverlayWhite = 0xFFFFFF;

Qt::KeyboardModifiers ModifiersOfFlags(DWORD flags) {
    Qt::KeyboardModifiers modifiers;
    if (flags & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// The casts to short keep the sign, so a point left of or above the window survives: 0x0014FFFB
// gives x = -5, y = 20, where a plain LOWORD would give x = 65531.
QPoint PointOfLParam(DWORD lParam) {
    return QPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
}

// Reverses PointOfLParam. Each coordinate keeps 16 bits, so only values from -32768 to 32767 come
// back unchanged.
DWORD PackPoint(const CPoint& point) {
    return MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

} // namespace

CHtmlInkWnd::CHtmlInkWnd(CIkoMain* frame, QWidget* parent) : CPageWnd(frame, parent) {
    // The page shows through: only what paintEvent draws covers it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("HtmlInkWnd"));
}

CHtmlInkWnd::~CHtmlInkWnd() = default;

CHtmlViewExt* CHtmlInkWnd::GetHtmlView() const {
    CIkoMain* frame = GetMainFrame();
    return frame ? frame->GetHtmlView() : nullptr;
}

// Adds the scroll that DrawInk subtracts: with the page scrolled by 300, window y 50 becomes 350.
// Zoom is not applied, and without a view the scroll counts as 0.
CPoint* CHtmlInkWnd::WindowToDoc(CPoint* out, int x, int y) {
    CHtmlViewExt* view = GetHtmlView();
    out->SetPoint(x, y + (view ? view->GetScrollY() : 0));
    return out;
}

void CHtmlInkWnd::Refresh() {
    // update() only schedules a paint, and paintEvent reuses a buffer of the right size, so
    // without this redraw the old ink would show again.
    DrawInk();
    update();
    CPageWnd::Refresh();
}

CDC* CHtmlInkWnd::GetLiveDC() {
    if (!GetBackBuffer() || GetBackBuffer()->GetSize() != CSize(width(), height()))
        DrawInk();
    return GetBackBuffer();
}

void CHtmlInkWnd::DrawInk() {
    // A window without area leaves the buffer as it was, possibly null, so callers check for null.
    if (width() <= 0 || height() <= 0)
        return;
    CMemoryDC* buffer = GetBackBuffer();
    if (!buffer || buffer->GetSize() != CSize(width(), height()))
        buffer = CreateBackBuffer(width(), height(), kOverlayWhite);
    else
        buffer->FillSolidRect(0, 0, width(), height(), kOverlayWhite);
    // The buffer is already white here, so a missing page set or view shows no ink rather than
    // stale ink.
    CPageSet* pageSet = GetPageSet();
    CHtmlViewExt* view = GetHtmlView();
    if (!pageSet || !view)
        return;
    const double zoom = pageSet->GetPageAttributes()->m_dScale;
    pageSet->GetInkStrokes()->DrawAll(buffer, zoom, 0, -view->GetScrollY());
}

// Draws on top of what the buffer holds, so a growing stroke costs one segment per step instead of
// a redraw of every stored stroke.
void CHtmlInkWnd::DrawLiveStroke(CInkStroke& stroke, BOOL whole) {
    CDC* dc = GetLiveDC();
    CPageSet* pageSet = GetPageSet();
    CHtmlViewExt* view = GetHtmlView();
    if (!dc || !pageSet || !view)
        return;
    const double zoom = pageSet->GetPageAttributes()->m_dScale;
    if (whole)
        stroke.Draw(dc, zoom, 0, -view->GetScrollY());
    else
        stroke.DrawLastSegment(dc, zoom, 0, -view->GetScrollY());
    update();
}

void CHtmlInkWnd::EndLiveStroke(const CInkStroke&) {
    // Rebuilds the buffer from the stored strokes, replacing the live drawing; a stroke that is
    // not in the page set's list disappears here.
    DrawInk();
    update();
}

// The white buffer and its ink go over the page at a quarter of full opacity.
void CHtmlInkWnd::paintEvent(QPaintEvent*) {
    CMemoryDC* buffer = GetBackBuffer();
    if (!buffer || buffer->GetSize() != CSize(width(), height())) {
        DrawInk();
        buffer = GetBackBuffer();
    }
    if (!buffer)
        return;
    QPainter painter(this);
    // The 255.0 keeps the division in floating point; in integers, an alpha below 255 would become
    // 0 and hide the ink.
    painter.setOpacity(kAlpha / 255.0);
    painter.drawImage(0, 0, buffer->GetBitmap()->Image());
}

// The caller gives up the command in either case and must not use it afterwards.
void CHtmlInkWnd::QueueCommand(CPeerCommand* command) const {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(command);
    else
        delete command;
}

// Leaves out a strip along the right and bottom edges: at width 800, a strip of 20 would let x
// pass up to 779.
BOOL CHtmlInkWnd::IsPassThroughPoint(const CPoint& point) const {
    return point.x >= 0 && point.y >= 0 && point.x < width() - kEdgeStrip &&
           point.y < height() - kEdgeStrip;
}

void CHtmlInkWnd::ForwardToBrowser(UINT message, DWORD wParam, DWORD lParam) {
    CHtmlViewExt* view = GetHtmlView();
    if (!view)
        return;
    CWebBrowser* browser = view->GetBrowser();
    // Looked up for each event, so no pointer to an inner window is kept between events. A null
    // browser gives a null target, so the mapping below has a real ancestor to map from.
    QWidget* target = CBrowserWndFinder(browser).GetFound();
    if (!target)
        return;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    // Qt lists the held buttons after the change: a press includes the left button and a release
    // does not. Only a move takes its state from wParam.
    Qt::MouseButtons buttons = (wParam & MK_LBUTTON) ? Qt::LeftButton : Qt::NoButton;
    if (message == WM_LBUTTONDOWN) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        buttons = Qt::LeftButton;
    } else if (message == WM_LBUTTONUP) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        buttons = Qt::NoButton;
    } else if (message != WM_MOUSEMOVE) {
        return;
    }
    // The overlay lies exactly over the browser: its client points are the browser's.
    const QPoint local = target->mapFrom(browser, PointOfLParam(lParam));
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons,
                      ModifiersOfFlags(wParam));
    // sendEvent runs the target's handlers before it returns and does not take ownership, so the
    // event can live on the stack.
    QCoreApplication::sendEvent(target, &event);
}

// Shows the peer's pointer here without queueing a command, so the move is not echoed back. Only
// the plain pointer also hovers over the page.
void CHtmlInkWnd::ShowPeerMouse(DWORD kind, DWORD keyFlags, CPoint point) {
    GetCursorManager()->SetHitCursor(kind, TRUE);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->MovePointer(this, QPoint(point.x, point.y));
    if (kind == kWebCursorPointer)
        ForwardToBrowser(WM_MOUSEMOVE, keyFlags, PackPoint(point));
}

void CHtmlInkWnd::ReplayClick(CPoint point) {
    CVornaZxCtrl* ctrl = GetControl();
    CIkoMain* frame = ctrl ? ctrl->GetActiveFrame() : nullptr;
    ForwardToBrowser(WM_LBUTTONDOWN, 0, PackPoint(point));
    ForwardToBrowser(WM_LBUTTONUP, 0, PackPoint(point));
    // The click may have changed the active frame before returning. The remembered pointer is
    // compared before it is used, and nothing more is done if it no longer matches.
    if (!ctrl || ctrl->GetActiveFrame() != frame || !frame)
        return;
    Refresh();
    raise();
    frame->ReactivateControl();
}

void CHtmlInkWnd::OnLButtonDown(UINT flags, CPoint point) {
    CVornaZxCtrl* ctrl = GetControl();
    CIkoMain* frame = GetMainFrame();
    CPageAttributes* attributes = GetPageAttributes();
    if (!ctrl || !frame || !attributes || !ctrl->GetEnableMode())
        return;
    frame->ReactivateControl();
    // Outside full screen a press only switches the mode; it neither draws nor reaches the page.
    if (!ctrl->IsFullScreen()) {
        ctrl->SwitchToFullScreen();
        return;
    }
    const bool ctrlKey = (flags & MK_CONTROL) != 0;
    const BOOL penMode = frame->IsPenMode();
    // Control reverses the mode: in pen mode it lets the click through to the page, otherwise it
    // draws ink. Pen mode with neither pen nor eraser chosen swallows the press.
    if (penMode && !ctrlKey) {
        if (frame->IsDrawPenTool()) {
            GetCursorManager()->SetHitCursor(kWebCursorPen, TRUE);
            CaptureInkStroke(point);
        } else if (frame->IsEraserTool()) {
            GetCursorManager()->SetHitCursor(kWebCursorEraser, TRUE);
            CaptureEraserRect(point);
        }
        return;
    }
    if (!penMode && ctrlKey) {
        GetCursorManager()->SetHitCursor(kWebCursorPen, TRUE);
        CaptureInkStroke(point);
        return;
    }
    // A click for the page: passed on at the release.
    ctrl->m_nLastOpenKind = CHtmlViewExt::kKindClickedThrough;
    ctrl->m_strPendingLink.Empty();
    // Set even for a press in the edge strip, where no point is kept; the release then clears the
    // flag and refreshes without clicking.
    attributes->m_bMouseDown = 1;
    m_pKeptPoint.reset();
    if (IsPassThroughPoint(point))
        m_pKeptPoint = std::make_unique<CPoint>(point);
}

void CHtmlInkWnd::OnMouseMove(UINT flags, CPoint point) {
    CVornaZxCtrl* ctrl = GetControl();
    CIkoMain* frame = GetMainFrame();
    CPageAttributes* attributes = GetPageAttributes();
    // Moves between the press and release of a page click are dropped, so the page sees no drag.
    if (!ctrl || !frame || !attributes || !ctrl->GetEnableMode() || attributes->m_bMouseDown)
        return;
    const bool ctrlKey = (flags & MK_CONTROL) != 0;
    const BOOL penMode = frame->IsPenMode();
    DWORD kind = kWebCursorPointer;
    // Follows the same choice as OnLButtonDown, so the cursor shows what a press would do. The
    // edge strip matters only to the plain pointer.
    if (penMode && !ctrlKey) {
        if (frame->IsDrawPenTool())
            kind = kWebCursorPen;
        else if (frame->IsEraserTool())
            kind = kWebCursorEraser;
        else
            return;
    } else if (!penMode && ctrlKey) {
        kind = kWebCursorPen;
    } else if (!IsPassThroughPoint(point)) {
        return;
    }
    GetCursorManager()->SetHitCursor(kind, TRUE);
    QueueCommand(new CCmdWebMouseMove(kind, flags, point.x, point.y));
    if (kind == kWebCursorPointer)
        ForwardToBrowser(WM_MOUSEMOVE, flags, PackPoint(point));
}

void CHtmlInkWnd::OnLButtonUp(UINT, CPoint) {
    CPageAttributes* attributes = GetPageAttributes();
    if (!attributes || !attributes->m_bMouseDown)
        return;
    attributes->m_bMouseDown = 0;
    // Moving the point out empties the member, so one press gives at most one click. The click
    // lands where the press was: down at (100, 50) and up at (130, 60) clicks (100, 50).
    if (std::unique_ptr<CPoint> kept = std::move(m_pKeptPoint)) {
        CVornaZxCtrl* ctrl = GetControl();
        CIkoMain* frame = GetMainFrame();
        ForwardToBrowser(WM_LBUTTONDOWN, 0, PackPoint(*kept));
        ForwardToBrowser(WM_LBUTTONUP, 0, PackPoint(*kept));
        QueueCommand(new CCmdWebClick(kept->x, kept->y));
        if (ctrl && frame && ctrl->GetActiveFrame() == frame) {
            raise();
            frame->ReactivateControl();
        }
    }
    Refresh();
}

BOOL CHtmlInkWnd::OnMouseWheel(UINT, short delta, CPoint) {
    CVornaZxCtrl* ctrl = GetControl();
    CHtmlViewExt* view = GetHtmlView();
    if (!ctrl || !view || !ctrl->GetEnableMode())
        return TRUE;
    if (!ctrl->IsFullScreen()) {
        ctrl->SwitchToFullScreen();
        return TRUE;
    }
    // A positive delta scrolls up: from 500, a delta of 120 asks for 380. The peer is sent the
    // clamped position, not the delta, so differences in scroll do not add up.
    const int y = view->ClampScrollY(view->GetScrollY() - delta);
    view->ScrollToY(y);
    QueueCommand(new CCmdWebScroll(y));
    return TRUE;
}

// Keys go to the page as they came, whatever the operating right: typing into a page is each
// side's own business and never goes to the peer.
void CHtmlInkWnd::ForwardKey(QKeyEvent* event) {
    CHtmlViewExt* view = GetHtmlView();
    QWidget* target = view ? CBrowserWndFinder(view->GetBrowser()).GetFound() : nullptr;
    if (target) {
        // The target accepts or ignores the copy, leaving the state of the event still being
        // delivered here unchanged.
        std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(target, copy.get());
    }
    raise();
    if (CIkoMain* frame = GetMainFrame())
        frame->ReactivateControl();
}

void CHtmlInkWnd::keyPressEvent(QKeyEvent* event) {
    ForwardKey(event);
}

void CHtmlInkWnd::keyReleaseEvent(QKeyEvent* event) {
    ForwardKey(event);
}
