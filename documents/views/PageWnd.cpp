#include "documents/views/PageWnd.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/IkoView.h"
#include "frame/IkoMain.h"
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/PenSelector.h"

#include "documents/views/PageWndCapture.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

CPoint PointOf(const QPointF& p) {
    return CPoint(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

} // namespace

CPageWnd::CPageWnd(CIkoMain* frame, QWidget* parent) : QWidget(parent), m_pMainFrame(frame) {
    // Keys go to the control, which routes them to the page.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_caret.SetInvalidate([this](const CRect& r) { update(r.left, r.top, r.Width(), r.Height()); });
}

CPageWnd::~CPageWnd() = default;

CVornaZxCtrl* CPageWnd::GetControl() const {
    return m_pMainFrame ? m_pMainFrame->GetOwnerCtrl() : nullptr;
}

CWordView* CPageWnd::GetWordView() const {
    return m_pMainFrame ? m_pMainFrame->GetWordView() : nullptr;
}

CIkoDoc* CPageWnd::GetDocument() const {
    return m_pMainFrame ? m_pMainFrame->GetDocument() : nullptr;
}

CPageSet* CPageWnd::GetPageSet() const {
    CIkoDoc* document = GetDocument();
    return document ? document->GetPageSet() : nullptr;
}

CPageAttributes* CPageWnd::GetPageAttributes() const {
    CPageSet* pageSet = GetPageSet();
    return pageSet ? pageSet->GetPageAttributes() : nullptr;
}

CRect* CPageWnd::GetPageRect(CRect* out) {
    out->SetRect(0, 0, 1, 1);
    return out;
}

CPoint* CPageWnd::WindowToDoc(CPoint* out, int x, int y) {
    out->SetPoint(x, y);
    return out;
}

void CPageWnd::SetCaretPos(int x, int y) {
    m_caret.SetPos(x, y);
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CPageWnd::Refresh() {
    m_rcPointerMark.SetRectEmpty();
    if (m_pMainFrame)
        m_pMainFrame->ReactivateControl();
}

void CPageWnd::RefreshEdited(const CRect& changed) {
    if (!m_rcPointerMark.IsRectEmpty()) {
        Refresh();
        EnsureCaretVisible();
        return;
    }
    ShowEditedText(changed);
    CPageWnd::Refresh();
}

void CPageWnd::DrawPage(CDC*, CDC*, int, int, int, int, BOOL) {}

void CPageWnd::ShowPointerMark(const CRect& rect) {
    m_rcPointerMark = rect;
    update();
}

void CPageWnd::DrawPointerMark(CDC* dc) const {
    if (m_rcPointerMark.IsRectEmpty())
        return;
    // A red pen two pixels wide, no fill.
    CPenSelector pen(dc, PS_SOLID, 2, 0x0000FF);
    CBrushSelector brush(dc, 1000, 0);
    dc->Ellipse(&m_rcPointerMark);
    brush.Restore(dc);
    pen.Restore(dc);
}

CRect CPageWnd::GetOverlayRect() const {
    // The mark's two-pixel pen reaches past its rectangle; a few pixels more keep both figures
    // clear of the sides of whatever they are drawn into.
    constexpr int kMargin = 4;
    CRect cover;
    if (!m_rcPointerMark.IsRectEmpty()) {
        cover = m_rcPointerMark;
        cover.NormalizeRect();
    }
    if (m_caret.IsVisible()) {
        const CRect caret = m_caret.GetRect();
        if (cover.IsRectEmpty())
            cover = caret;
        else
            cover.UnionRect(cover, caret);
    }
    if (!cover.IsRectEmpty())
        cover.InflateRect(kMargin, kMargin);
    return cover;
}

CMemoryDC* CPageWnd::CreateBackBuffer(int cx, int cy, COLORREF fill) {
    m_pBackBuffer = std::make_unique<CMemoryDC>(cx, cy, fill);
    m_bPainted = true;
    return m_pBackBuffer.get();
}

BOOL CPageWnd::ReleaseBackBuffer() {
    if (m_pCapture)
        return FALSE;
    m_pBackBuffer.reset();
    return TRUE;
}

void CPageWnd::Default() {
    if (m_pCurrentEvent)
        m_pCurrentEvent->ignore();
}

// While a capture loop runs, the window's moves feed it and the left button's release ends it;
// every other press, double click and wheel on the window is eaten.
void CPageWnd::mousePressEvent(QMouseEvent* event) {
    m_ptLastMouse = PointOf(event->position());
    event->accept();
    if (m_pCapture)
        return;
    m_pCurrentEvent = event;
    const UINT flags = MouseFlagsOf(event->modifiers(), event->buttons());
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(flags, PointOf(event->position()));
    else if (event->button() == Qt::RightButton)
        OnRightButtonDown(flags, PointOf(event->position()));
    else
        Default();
    m_pCurrentEvent = nullptr;
}

void CPageWnd::mouseMoveEvent(QMouseEvent* event) {
    m_ptLastMouse = PointOf(event->position());
    event->accept();
    if (m_pCapture) {
        m_pCapture->Move(m_ptLastMouse);
        return;
    }
    m_pCurrentEvent = event;
    OnMouseMove(MouseFlagsOf(event->modifiers(), event->buttons()), PointOf(event->position()));
    m_pCurrentEvent = nullptr;
}

void CPageWnd::mouseReleaseEvent(QMouseEvent* event) {
    m_ptLastMouse = PointOf(event->position());
    event->accept();
    if (m_pCapture) {
        if (event->button() == Qt::LeftButton)
            m_pCapture->End();
        return;
    }
    m_pCurrentEvent = event;
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(MouseFlagsOf(event->modifiers(), event->buttons()), PointOf(event->position()));
    else
        Default();
    m_pCurrentEvent = nullptr;
}

void CPageWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    m_ptLastMouse = PointOf(event->position());
    event->accept();
    if (m_pCapture)
        return;
    m_pCurrentEvent = event;
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(MouseFlagsOf(event->modifiers(), event->buttons()),
                        PointOf(event->position()));
    else
        Default();
    m_pCurrentEvent = nullptr;
}

void CPageWnd::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (m_pCapture)
        return;
    m_pCurrentEvent = event;
    OnMouseWheel(MouseFlagsOf(event->modifiers(), event->buttons()),
                 static_cast<short>(event->angleDelta().y()), PointOf(event->position()));
    m_pCurrentEvent = nullptr;
}
