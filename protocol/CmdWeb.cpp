#include "protocol/CmdWeb.h"

#include "control/VornaZxCtrl.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/HtmlViewExt.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

namespace {

void Require(bool condition) {
    if (!condition)
        AfxThrowArchiveException(CArchiveException::badClass);
}

} // namespace

CCmdWebMouseMove::CCmdWebMouseMove(DWORD kind, DWORD keyFlags, int x, int y)
    : m_nKind(kind), m_nKeyFlags(keyFlags), m_nX(x), m_nY(y) {
    m_nType = cmdWebMouseMove;
}

// Only the three cursor kinds the overlay sends, and a point within the bound of page
// coordinates.
void CCmdWebMouseMove::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nKind >> m_nKeyFlags >> m_nX >> m_nY;
    Require(m_nKind == kPointer || m_nKind == kPen || m_nKind == kEraser);
    commandchecks::CheckPoint(m_nX, m_nY);
}

void CCmdWebMouseMove::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nKind << m_nKeyFlags << m_nX << m_nY;
}

int CCmdWebMouseMove::Execute(CVornaZxCtrl* ctrl) {
    if (CHtmlInkWnd* overlay = ctrl->m_pInkWnd)
        overlay->ShowPeerMouse(m_nKind, m_nKeyFlags, CPoint(m_nX, m_nY));
    return 1;
}

CCmdWebClick::CCmdWebClick(int x, int y) : CCmdPoint(cmdWebClick, x, y) {}

// A link the click follows reaches the view's navigation control as a click passed through
// the overlay, which opens it as a page of its own.
int CCmdWebClick::Execute(CVornaZxCtrl* ctrl) {
    CHtmlInkWnd* overlay = ctrl->m_pInkWnd;
    if (!overlay)
        return 1;
    ctrl->m_nLastOpenKind = CHtmlViewExt::kKindClickedThrough;
    ctrl->m_strPendingLink.Empty();
    overlay->ReplayClick(CPoint(m_nX, m_nY));
    return 1;
}

CCmdWebScroll::CCmdWebScroll(int y) : m_nY(y) {
    m_nType = cmdWebScroll;
}

void CCmdWebScroll::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nY;
}

void CCmdWebScroll::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nY;
}

// The position may lie outside this side's page (a hostile peer, or a sender whose window is
// shorter); it is clamped to the page once the page's size is known.
int CCmdWebScroll::Execute(CVornaZxCtrl* ctrl) {
    if (CHtmlViewExt* view = ctrl->GetActiveHtmlView())
        view->ScrollToY(view->ClampScrollY(m_nY));
    return 1;
}

CCmdWebLoaded::CCmdWebLoaded(int width, int height) : CCmdPoint(cmdWebLoaded, width, height) {}

// A page body's size is never negative.
void CCmdWebLoaded::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CCmdPoint::Load(ar, ctrl);
    Require(m_nX >= 0 && m_nY >= 0);
}

int CCmdWebLoaded::Execute(CVornaZxCtrl* ctrl) {
    ctrl->m_bPeerPageLoading = 0;
    ctrl->m_ptPeerWeb = CPoint(m_nX, m_nY);
    return 1;
}
