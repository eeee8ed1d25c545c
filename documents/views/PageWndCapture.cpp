// The pen's and the eraser's capture: a nested event loop from the press to the release of the
// left button, fed by the page window's own mouse events. The loop runs through the control,
// so received commands and the control's deletion wait until it has ended; everything else
// (timers, host calls) runs as usual.
#include "documents/views/PageWndCapture.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "frame/IkoMain.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/ink/InkStroke.h"
#include "objects/ink/ShapeRecognizer.h"
#include "platform/RectTracker.h"
#include "protocol/CmdInk.h"

#include <QPointer>

#include <utility>

namespace {

// The eraser's band is drawn over a copy of the page taken at the press.
constexpr COLORREF kSnapshotFill = 0xFEFEFE;

// The context's surface copied into a new one of its size; null without a surface.
std::unique_ptr<CMemoryDC> Snapshot(CDC* dc) {
    auto* memory = dynamic_cast<CMemoryDC*>(dc);
    if (!memory)
        return nullptr;
    const CSize size = memory->GetSize();
    auto copy = std::make_unique<CMemoryDC>(size.cx, size.cy, kSnapshotFill);
    copy->BitBlt(0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    return copy;
}

} // namespace

void CPageWnd::RunCapture(CCaptureLoop& capture) {
    m_pCapture = &capture;
    QPointer<CPageWnd> alive(this);
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->RunNestedLoop(capture.loop);
    else
        capture.loop.exec();
    if (alive)
        m_pCapture = nullptr;
}

void CPageWnd::CaptureInkStroke(const CPoint& start) {
    CIkoDoc* document = GetDocument();
    CPageSet* pageSet = GetPageSet();
    if (!document || !pageSet || !m_pMainFrame)
        return;
    const BOOL board = document->IsWordDoc();
    const double zoom = pageSet->GetPageAttributes()->m_dScale;
    const int type = m_pMainFrame->GetPenTool();
    const int width = m_pMainFrame->GetPenWidth();
    const COLORREF color = m_pMainFrame->GetPenColor();
    std::unique_ptr<CInkStroke> stroke = CreateInkStroke(type, width, color);
    if (!stroke)
        return;
    const CPoint first = ClampToInkBounds(WindowToTwips(start));
    stroke->AddPoint(CPointEntry(first.x, first.y));
    CDC* dc = GetLiveDC();
    if (dc) {
        stroke->BeginDraw(dc, zoom, start.x, start.y);
        update();
    }
    if (board)
        SendViewState();
    SendCommand(new CCmdInkBegin(*stroke));

    // Each move to a new window position adds a point, draws the new segment and goes to the
    // peer. The surface is asked for again each time: a resize replaces it.
    CPoint last = start;
    CCaptureLoop capture;
    capture.onMove = [&](const CPoint& point) {
        if (point == last)
            return;
        const CPoint twips = ClampToInkBounds(WindowToTwips(point));
        stroke->AddPoint(CPointEntry(twips.x, twips.y));
        CDC* live = GetLiveDC();
        if (live != dc && live)
            stroke->BeginDraw(live, zoom, last.x, last.y);
        dc = live;
        if (dc) {
            stroke->DrawTo(dc, point.x, point.y);
            update();
        }
        last = point;
        SendCommand(new CCmdInkPoint(twips.x, twips.y));
    };
    QPointer<CPageWnd> alive(this);
    RunCapture(capture);
    if (!alive)
        return;
    SendCommand(new CCmdInkEnd);
    if (dc && dc == GetLiveDC())
        stroke->EndDraw(dc);
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl && !ctrl->GetEnableMode()) {
        // The right went while the pen was down: the peer will never get this stroke.
        Refresh();
        return;
    }
    // What the live drawing covered is drawn again with the stroke as the page keeps it (a
    // recognised figure may lie elsewhere).
    CRect drawn = stroke->GetReachRect();
    RecognizeStroke(stroke.get());
    drawn.UnionRect(drawn, stroke->GetReachRect());
    auto command = std::make_unique<CCmdInkStroke>(type, width, color, *stroke);
    pageSet->AddInkStroke(std::move(stroke));
    if (board)
        SendViewState();
    RefreshArea(drawn);
    SendCommand(command.release());
}

// The recogniser works in document pixels; a figure it finds replaces the stroke's points.
void CPageWnd::RecognizeStroke(CInkStroke* stroke) {
    if (!m_pMainFrame || !m_pMainFrame->IsRecognitionOn())
        return;
    CIkoDoc* document = GetDocument();
    const CPointList& points = std::as_const(*stroke).GetPoints();
    CPointList pixels;
    for (int i = 0; i < points.GetCount(); ++i) {
        const CPoint& p = points.GetData()[i];
        CPoint q;
        document->TwipsToPixelsPt(&q, p.x, p.y);
        pixels.Add(q.x, q.y);
    }
    CPointList figure;
    if (!CShapeRecognizer().Recognize(pixels, figure))
        return;
    CPointList& target = stroke->GetPoints();
    target.RemoveAll();
    for (int i = 0; i < figure.GetCount(); ++i) {
        const CPoint twips = ClampToInkBounds(DocToTwips(figure.GetData()[i]));
        target.Add(twips.x, twips.y);
    }
}

void CPageWnd::CaptureEraserRect(const CPoint& start) {
    CIkoDoc* document = GetDocument();
    CPageSet* pageSet = GetPageSet();
    if (!document || !pageSet)
        return;
    const BOOL board = document->IsWordDoc();
    const CPoint first = ClampToInkBounds(WindowToTwips(start));
    CPoint end = first;
    CPoint last = start;
    std::unique_ptr<CMemoryDC> snapshot = Snapshot(GetLiveDC());
    CCaptureLoop capture;
    capture.onMove = [&](const CPoint& point) {
        if (point == last)
            return;
        last = point;
        end = ClampToInkBounds(WindowToTwips(point));
        CDC* live = GetLiveDC();
        if (!snapshot || !live)
            return;
        const CSize size = snapshot->GetSize();
        live->BitBlt(0, 0, size.cx, size.cy, snapshot.get(), 0, 0, SRCCOPY);
        CRect band(start, point);
        band.NormalizeRect();
        CRectTracker(band, CRectTracker::solidLine | CRectTracker::hatchedBorder |
                               CRectTracker::resizeOutside)
            .Draw(live);
        update();
    };
    QPointer<CPageWnd> alive(this);
    RunCapture(capture);
    if (!alive)
        return;
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl && !ctrl->GetEnableMode()) {
        Refresh();
        return;
    }
    CRect eraser(first, end);
    eraser.NormalizeRect();
    pageSet->EraseInk(eraser);
    if (board)
        SendViewState();
    Refresh();
    SendCommand(new CCmdInkErase(eraser));
}
