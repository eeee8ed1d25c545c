#include "protocol/CmdScroll.h"

#include "control/VornaZxCtrl.h"
#include "documents/views/WordView.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

namespace {

// The board view of the current page when this side follows its peer in full sync.
CWordView* FollowingBoardView(CVornaZxCtrl* ctrl) {
    if (!ctrl->GetBoardPageSet() || !ctrl->IsFullSync())
        return nullptr;
    return ctrl->GetActiveWordView();
}

// A scroll to a position as the scroll messages carry it: the low 16 bits.
void ScrollBy(CWordView* view, bool horizontal, DWORD position) {
    const int carried = static_cast<int>(position & 0xFFFF);
    auto scroll = [&](UINT code, int value) {
        horizontal ? view->OnHScroll(code, value) : view->OnVScroll(code, value);
    };
    scroll(SB_THUMBTRACK, carried);
    scroll(SB_THUMBPOSITION, carried);
    scroll(SB_ENDSCROLL, 0);
}

} // namespace

CCmdVScroll::CCmdVScroll(int position) : m_nPosition(position) {
    m_nType = cmdVScroll;
}

void CCmdVScroll::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nPosition;
}

void CCmdVScroll::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nPosition;
}

int CCmdVScroll::Execute(CVornaZxCtrl* ctrl) {
    if (CWordView* view = FollowingBoardView(ctrl))
        ScrollBy(view, false, static_cast<DWORD>(m_nPosition));
    return 1;
}

CCmdScrollRatio::CCmdScrollRatio(WORD type, int position, int width, int height)
    : m_nPosition(position), m_nTotalWidth(width), m_nTotalHeight(height) {
    m_nType = type;
}

void CCmdScrollRatio::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nPosition >> m_nTotalWidth >> m_nTotalHeight;
}

void CCmdScrollRatio::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nPosition << m_nTotalWidth << m_nTotalHeight;
}

// The position scaled to this side's range in unsigned 32-bit arithmetic, as both sides
// compute it.
int CCmdScrollRatio::Execute(CVornaZxCtrl* ctrl) {
    CWordView* view = FollowingBoardView(ctrl);
    if (!view)
        return 1;
    const bool horizontal = m_nType == cmdHScrollRatio;
    const DWORD senderTotal = static_cast<DWORD>(horizontal ? m_nTotalWidth : m_nTotalHeight);
    if (senderTotal == 0)
        return 1;
    const CSize own = view->GetTotalSize();
    const DWORD ownTotal = static_cast<DWORD>(horizontal ? own.cx : own.cy);
    ScrollBy(view, horizontal, static_cast<DWORD>(m_nPosition) * ownTotal / senderTotal);
    return 1;
}

CCmdVScrollRatio::CCmdVScrollRatio(int position, int width, int height)
    : CCmdScrollRatio(cmdVScrollRatio, position, width, height) {}

CCmdHScrollRatio::CCmdHScrollRatio(int position, int width, int height)
    : CCmdScrollRatio(cmdHScrollRatio, position, width, height) {}
