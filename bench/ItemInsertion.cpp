// Adding one item to a board page as a person does: the rectangle command of the gallery, then
// a drag on the page window that places it, through to the command queued for the peer. The
// page holds 40 paragraphs and either 9 or 999 items spread down its pages; adding the 1,000th
// item should cost at most 1.5 times adding the 10th, so an addition may not work through every
// item of the page. The repaint that follows is left out: it draws what the view shows, which
// the drawing benchmarks measure.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/GalleryShapes.h"
#include "frame/IkoMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>
#include <string>

namespace {

constexpr int kParagraphs = 40;
// The gallery's rectangle.
constexpr UINT kRectangleCommand = kFirstGalleryShapeId + 20;
constexpr UINT kUndoCommand = 57643;

void SendMouse(QWidget* wnd, QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, wnd->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(wnd, &event);
}

// Each iteration arms the rectangle and drags it out on the page window; then (not measured)
// the window repaints and the undo command takes the item away again, so that every addition
// meets a page of the same number of items.
void AddItem(benchmark::State& state, int items) {
    auto ctrl = MakeFilledControl(kParagraphs, 0, items);
    CIkoMain* frame = ctrl->GetActiveFrame();
    CPageWnd* wnd = frame->GetActivePageWnd();
    CItemList* list = static_cast<CWordPageSet*>(ctrl->GetBoardPageSet())->GetItems();
    const int before = list->GetCount();
    bool added = true;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        frame->OnCommand(kRectangleCommand);
        SendMouse(wnd, QEvent::MouseButtonPress, 120, 90);
        SendMouse(wnd, QEvent::MouseMove, 180, 130);
        SendMouse(wnd, QEvent::MouseButtonRelease, 240, 170);
        DrainMessages(ctrl.get());
        vzxbench::Paused paused(state, count);
        added = added && list->GetCount() == before + 1;
        QCoreApplication::processEvents();
        frame->OnCommand(kUndoCommand);
        DrainMessages(ctrl.get());
        QCoreApplication::processEvents();
    }
    if (!added || list->GetCount() != before)
        state.SkipWithError("an item was not added, or its undo did not take it away");
    state.counters["items"] = before + 1;
}

const int kRegistered = [] {
    for (int items : {9, 999}) {
        benchmark::RegisterBenchmark(("AddItem/" + std::to_string(items + 1)).c_str(), AddItem,
                                     items)
            ->Iterations(vzxbench::Iterations(200))
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

VZX_RATIO("adding the 1,000th item / adding the 10th", "AddItem/1000", "AddItem/10", 1.5);
