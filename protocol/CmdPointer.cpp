#include "protocol/CmdPointer.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "objects/items/BoardItem.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

#include <QWidget>

#include <algorithm>

namespace {

// Below this on both axes the mapped cursor point is taken for no pointer at all.
constexpr int kCursorMargin = 10;

// a * b / c in 64-bit arithmetic, truncated to 32 bits: hostile values cannot overflow.
int Scaled(int a, int b, int c) {
    return static_cast<int>(static_cast<LONGLONG>(a) * b / c);
}

} // namespace

CCmdPointer::CCmdPointer(int clientX, int clientY, int docX, int docY, int scrollX, int scrollY,
                         int docWidth, int docHeight, int followInInputSync, int followInAsync)
    : m_nClientX(clientX), m_nClientY(clientY), m_nDocX(docX), m_nDocY(docY), m_nScrollX(scrollX),
      m_nScrollY(scrollY), m_nDocWidth(docWidth), m_nDocHeight(docHeight),
      m_bFollowInInputSync(followInInputSync), m_bFollowInAsync(followInAsync) {
    m_nType = cmdPointer;
}

void CCmdPointer::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    ar >> m_nClientX >> m_nClientY >> m_nDocX >> m_nDocY >> m_nScrollX >> m_nScrollY >>
        m_nDocWidth >> m_nDocHeight >> m_bFollowInInputSync >> m_bFollowInAsync;
}

void CCmdPointer::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nClientX << m_nClientY << m_nDocX << m_nDocY << m_nScrollX << m_nScrollY << m_nDocWidth
       << m_nDocHeight << m_bFollowInInputSync << m_bFollowInAsync;
}

int CCmdPointer::Execute(CVornaZxCtrl* ctrl) {
    CPageWnd* wnd = ctrl->GetActivePageWnd();
    if (!ctrl || ctrl->m_bCreatingFrame || !ctrl->GetBoardPageSet() || !wnd ||
        !wnd->HasBackBuffer())
        return 1;
    const BOOL follow = ctrl->IsFullSync() || (m_bFollowInInputSync && ctrl->IsInputSync()) ||
                        (m_bFollowInAsync && ctrl->IsAsyncMode());
    // The pointer is shown at its new place only, as an arrow or as a ring.
    ctrl->ForgetPeerPointer();
    follow ? Follow(ctrl) : Mark(ctrl);
    return 1;
}

void CCmdPointer::Follow(CVornaZxCtrl* ctrl) {
    CWordView* view = ctrl->GetActiveWordView();
    CPageWnd* wnd = ctrl->GetActivePageWnd();
    if (!view)
        return;
    CPoint scroll;
    view->GetScrollPos(&scroll);
    CSize size;
    view->GetDocSize(&size);
    if (m_nDocWidth != 0 && m_nDocHeight != 0) {
        const int x = Scaled(m_nScrollX, size.cx, m_nDocWidth);
        const int y = Scaled(m_nScrollY, size.cy, m_nDocHeight);
        if (x != scroll.x || y != scroll.y) {
            view->ScrollTo(x, y);
            wnd->Refresh();
        }
    }
    const CPoint device = view->GetScrollPosition();
    const QPoint local(static_cast<int>(static_cast<LONGLONG>(m_nClientX) + m_nScrollX - device.x),
                       static_cast<int>(static_cast<LONGLONG>(m_nClientY) + m_nScrollY - device.y));
    const QPoint screen = wnd->mapToGlobal(local);
    if (screen.x() > kCursorMargin || screen.y() > kCursorMargin)
        ctrl->MovePointer(wnd, local);
}

void CCmdPointer::Mark(CVornaZxCtrl* ctrl) {
    CWordView* view = ctrl->GetActiveWordView();
    CPageWnd* wnd = ctrl->GetActivePageWnd();
    CIkoDoc* document = ctrl->GetActiveDocument();
    if (!view || !document)
        return;
    CPoint scroll;
    view->GetScrollPos(&scroll);
    // Within the page items' bound, so the mark's corners cannot overflow.
    const int x = std::clamp(m_nDocX, -CBoardItem::kMaxCoordinate, CBoardItem::kMaxCoordinate);
    const int y = std::clamp(m_nDocY, -CBoardItem::kMaxCoordinate, CBoardItem::kMaxCoordinate);
    CPoint pixels;
    document->TwipsToPixelsPt(&pixels, x, y);
    const CRect mark(pixels.x - 3 - scroll.x, pixels.y - 3 - scroll.y, pixels.x + 4 - scroll.x,
                     pixels.y + 4 - scroll.y);
    CRect page;
    wnd->GetPageRect(&page);
    if (page.PtInRect(mark.CenterPoint()))
        wnd->ShowPointerMark(mark);
}
