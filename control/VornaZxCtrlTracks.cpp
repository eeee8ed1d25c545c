// The control's drag tracking and the peer's live ink stroke.
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/PointList.h"
#include "protocol/CmdMouseDrag.h"

void CVornaZxCtrl::BeginDragTrack(int x, int y) {
    m_pDragPoints.reset();
    if (!CanSend())
        return;
    m_pDragPoints = std::make_unique<CPointList>();
    m_pDragPoints->Add(x, y);
}

void CVornaZxCtrl::AddDragPoint(int x, int y) {
    if (m_pDragPoints)
        m_pDragPoints->Add(x, y);
}

void CVornaZxCtrl::EndDragTrack(int x, int y) {
    std::unique_ptr<CPointList> points = std::move(m_pDragPoints);
    if (!points)
        return;
    points->Add(x, y);
    SendCommand(new CCmdMouseDrag(*points));
}

// A press the peer will never hear of (the right went before the release) is taken back on
// this page too, before any command of the new holder of the right can run on it.
void CVornaZxCtrl::CancelDragTrack() {
    m_pDragPoints.reset();
    if (CPageSet* pageSet = GetBoardPageSet())
        pageSet->CancelPress();
}

void CVornaZxCtrl::SetRemoteStroke(std::unique_ptr<CInkStroke> stroke) {
    EndRemoteStroke();
    CPageWnd* wnd = GetBoardPageSet() ? GetActivePageWnd() : nullptr;
    if (!wnd || !stroke)
        return;
    m_pRemoteStroke = std::move(stroke);
    m_pRemoteStrokeWnd = wnd;
    wnd->DrawLiveStroke(*m_pRemoteStroke, TRUE);
}

void CVornaZxCtrl::AddRemoteStrokePoint(int x, int y) {
    if (!m_pRemoteStroke)
        return;
    m_pRemoteStroke->AddPoint(CPointEntry(x, y));
    if (m_pRemoteStrokeWnd)
        m_pRemoteStrokeWnd->DrawLiveStroke(*m_pRemoteStroke, FALSE);
}

void CVornaZxCtrl::EndRemoteStroke() {
    const std::unique_ptr<CInkStroke> stroke = std::move(m_pRemoteStroke);
    if (!stroke)
        return;
    if (m_pRemoteStrokeWnd)
        m_pRemoteStrokeWnd->EndLiveStroke(*stroke);
    m_pRemoteStrokeWnd = nullptr;
}

CInkStroke* CVornaZxCtrl::GetRemoteStroke(const CPageWnd* wnd) const {
    return m_pRemoteStrokeWnd == wnd ? m_pRemoteStroke.get() : nullptr;
}
