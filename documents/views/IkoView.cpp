/*
 * Turns what the user does to the scroll bars and the wheel into scroll messages for virtual
 * handlers, which derived views can override. Bar actions, thumb releases and jumps go through
 * OnHScroll and OnVScroll, whose base versions meet in Scroll and set the bar's value. A changed
 * value comes back from Qt as scrollContentsBy, which repaints the page window. The bars hold the
 * position; the total, page and line sizes set by SetScrollSizes determine their ranges and steps.
 */
#include "documents/views/IkoView.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/views/PageWnd.h"
#include "documents/views/ViewScrollBar.h"
#include "frame/IkoMain.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

// The flags are combined by OR: the left button with Shift gives 1 | 4 = 5. Other buttons and
// modifiers are dropped.
UINT MouseFlagsOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    const auto flag = [](bool on, MouseFlags value) { return on ? UINT(value) : 0u; };
    return flag(buttons & Qt::LeftButton, MK_LBUTTON) |
           flag(buttons & Qt::RightButton, MK_RBUTTON) |
           flag(modifiers & Qt::ShiftModifier, MK_SHIFT) |
           flag(modifiers & Qt::ControlModifier, MK_CONTROL);
}

CIkoView::CIkoView(CIkoMain* frame, QWidget* parent)
    : QAbstractScrollArea(parent), m_pMainFrame(frame) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The background around the pages.
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(grey);
    viewport()->setAutoFillBackground(true);
    for (bool horizontal : {true, false}) {
        auto* bar = new CViewScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
        // The scroll area takes ownership of the bar and deletes the one it replaces, so the
        // connections must be made on the new bar.
        horizontal ? setHorizontalScrollBar(bar) : setVerticalScrollBar(bar);
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, horizontal](int action) { OnBarAction(horizontal, action); });
        // Releasing the thumb ends the scroll: the view's handler then tells the peer.
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, horizontal] {
            horizontal ? OnHScroll(SB_ENDSCROLL, 0) : OnVScroll(SB_ENDSCROLL, 0);
        });
        // A wheel over a bar is mapped to viewport coordinates, so OnMouseWheel gets the same kind
        // of point as for a wheel over the view. The point can lie outside the viewport.
        connect(bar, &CViewScrollBar::wheeled, this, [this, bar](QWheelEvent* event) {
            TakeWheel(event,
                      viewport()->mapFromGlobal(bar->mapToGlobal(event->position())).toPoint());
        });
        // A jump has no thumb release to end it, so the end message is sent here right after the
        // new position.
        connect(bar, &CViewScrollBar::scrolledHere, this, [this, horizontal, bar] {
            horizontal ? OnHScroll(SB_THUMBPOSITION, bar->value())
                       : OnVScroll(SB_THUMBPOSITION, bar->value());
            horizontal ? OnHScroll(SB_ENDSCROLL, 0) : OnVScroll(SB_ENDSCROLL, 0);
        });
    }
}

// Fills and returns the caller's object, so out must not be null.
CPoint* CIkoView::GetScrollPos(CPoint* out) {
    out->SetPoint(0, 0);
    return out;
}

CSize* CIkoView::GetDocSize(CSize* out) {
    *out = m_totalSize;
    return out;
}

CSize CIkoView::GetClientSize() const {
    return CSize(viewport()->width(), viewport()->height());
}

// Ranges are the total less the client size at this moment: a total of 1000 in a client of 600
// scrolls from 0 to 400, and a total of 400 gives 0 to 0. The base does not redo this on a resize,
// so the ranges stay until the next call.
void CIkoView::SetScrollSizes(CSize total, CSize page, CSize line) {
    m_totalSize = total;
    m_pageSize = page;
    m_lineSize = line;
    const CSize client = GetClientSize();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max<int>(0, total.cx - client.cx));
    v->setRange(0, std::max<int>(0, total.cy - client.cy));
    // Steps are raised to at least 1 on the bars only; the members keep the sizes as given, so a
    // page of 0 is stored as 0 but steps by 1.
    h->setPageStep(std::max<int>(1, page.cx));
    v->setPageStep(std::max<int>(1, page.cy));
    h->setSingleStep(std::max<int>(1, line.cx));
    v->setSingleStep(std::max<int>(1, line.cy));
}

CPoint CIkoView::GetScrollPosition() const {
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Each bar limits its coordinate to its own range, so the position reached can differ from the one
// asked for.
void CIkoView::ScrollToPosition(CPoint position) {
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

void CIkoView::OnHScroll(UINT code, int position) {
    Scroll(true, code, position);
}

void CIkoView::OnVScroll(UINT code, int position) {
    Scroll(false, code, position);
}

// The platform's part of a scroll message: the bar moves by a line, a page, to a position or
// to an end.
void CIkoView::Scroll(bool horizontal, UINT code, int position) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The line comes from the stored size, the page from the bar, where it is at least 1. No case
    // checks the limits because setValue does: a line up of 10 from 5 ends at 0.
    const int line = horizontal ? m_lineSize.cx : m_lineSize.cy;
    const int page = bar->pageStep();
    switch (code) {
    case SB_LINEUP:
        bar->setValue(bar->value() - line);
        break;
    case SB_LINEDOWN:
        bar->setValue(bar->value() + line);
        break;
    case SB_PAGEUP:
        bar->setValue(bar->value() - page);
        break;
    case SB_PAGEDOWN:
        bar->setValue(bar->value() + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        bar->setValue(position);
        break;
    case SB_TOP:
        bar->setValue(bar->minimum());
        break;
    case SB_BOTTOM:
        bar->setValue(bar->maximum());
        break;
    // SB_ENDSCROLL lands here: it moves nothing and only tells overriding handlers that the scroll
    // is over.
    default:
        break;
    }
}

// What the user did to a scroll bar reaches the view as the scroll message it stands for,
// followed by the end of the scroll unless the thumb is still held.
void CIkoView::OnBarAction(bool horizontal, int action) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    UINT code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINEUP;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        // Other actions stand for no movement, so no message is sent, not even an end.
        return;
    }
    // The bar applies the move itself; the message carries the position it is moving to.
    const int target = bar->sliderPosition();
    // Qt has already worked out the target but not yet applied it as the value. A line down from
    // 40 with a step of 10 thus arrives as SB_THUMBPOSITION with 50, then SB_ENDSCROLL. Only a
    // drag keeps its own code, and its end comes from sliderReleased.
    horizontal ? OnHScroll(SB_THUMBTRACK == code ? code : SB_THUMBPOSITION, target)
               : OnVScroll(SB_THUMBTRACK == code ? code : SB_THUMBPOSITION, target);
    if (code != SB_THUMBTRACK)
        horizontal ? OnHScroll(SB_ENDSCROLL, 0) : OnVScroll(SB_ENDSCROLL, 0);
}

BOOL CIkoView::OnMouseWheel(UINT, short, CPoint) {
    // FALSE makes TakeWheel ignore the event, so Qt can offer it to the parent widget.
    return FALSE;
}

void CIkoView::OnInitialUpdate() {
    SetScrollSizes(CSize(100, 100), CSize(0, 0), CSize(10, 10));
}

void CIkoView::OnSize() {}

void CIkoView::SendCommand(UINT id) {
    if (m_pMainFrame)
        m_pMainFrame->OnCommand(id);
}

void CIkoView::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so OnSize overrides run after Qt's own handling of the resize.
    QAbstractScrollArea::resizeEvent(event);
    OnSize();
}

void CIkoView::wheelEvent(QWheelEvent* event) {
    TakeWheel(event, event->position().toPoint());
}

void CIkoView::TakeWheel(QWheelEvent* event, const QPoint& at) {
    const UINT flags = MouseFlagsOf(event->modifiers(), event->buttons());
    if (OnMouseWheel(flags, static_cast<short>(event->angleDelta().y()), CPoint(at.x(), at.y())))
        event->accept();
    else
        event->ignore();
}

// The page moved under the peer's pointer shown on it.
void CIkoView::scrollContentsBy(int, int) {
    // Only the active frame's scrolling forgets the peer's pointer; a page scrolled in the
    // background leaves it alone. Without a frame or a control this step is skipped, but the page
    // window is still repainted.
    CVornaZxCtrl* ctrl = m_pMainFrame ? m_pMainFrame->GetOwnerCtrl() : nullptr;
    if (ctrl && ctrl->GetActiveFrame() == m_pMainFrame)
        ctrl->ForgetPeerPointer();
    if (CPageWnd* wnd = GetPageWnd())
        wnd->update();
}
