// The cost of one input event on a control that holds the operating right, from the Qt event
// to the queued command: a pen move inside the stroke's capture loop (a point added, its
// segment drawn, its command queued) and a typed character (the control's key handling, the
// typed-text command merge, the page's typing path). Each on an empty board page and on one
// that holds 500 paragraphs and 5,000 ink strokes; the two should stay within 1.5x of each
// other, so neither event may walk the page's text or strokes. And a typed character with the
// window's repaint at the end of 10 and of 10,000 paragraphs.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/IkoMain.h"
#include "objects/ink/InkStroke.h"
#include "objects/ink/InkStrokeList.h"
#include "protocol/CommandQueue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <memory>
#include <string>

namespace {

void SendMouse(QWidget* wnd, QEvent::Type type, int x, int y, Qt::MouseButtons held) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, wnd->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(wnd, &event);
}

// Each iteration is one move of the pen to a new position, inside the capture loop that the
// press started; the release after the last iteration ends the stroke.
void InkPointEvent(benchmark::State& state, int paragraphs, int strokes) {
    auto ctrl = MakeFilledControl(paragraphs, strokes);
    CIkoMain* frame = ctrl->GetActiveFrame();
    frame->OnCommand(32785);
    CPageWnd* wnd = frame->GetActivePageWnd();
    QTimer::singleShot(0, ctrl.get(), [&] {
        int step = 0;
        vzxbench::CountInstructions count(state);
        for (auto _ : state) {
            ++step;
            SendMouse(wnd, QEvent::MouseMove, 100 + step % 200, 100 + (step / 200) % 200,
                      Qt::LeftButton);
        }
        SendMouse(wnd, QEvent::MouseButtonRelease, 100, 100, Qt::NoButton);
    });
    SendMouse(wnd, QEvent::MouseButtonPress, 100, 100, Qt::LeftButton);
}

// Types one character through the control (every 40th a paragraph mark); the host takes the
// messages as they come, so that typing merges as it does live.
void TypeCharacter(CVornaZxCtrl* ctrl, int typed) {
    const QString text = typed % 40 ? QStringLiteral("字") : QStringLiteral("\r");
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(ctrl, &press);
    DrainMessages(ctrl);
}

// Each iteration types one character through the control.
void TypedCharacterEvent(benchmark::State& state, int paragraphs, int strokes) {
    auto ctrl = MakeFilledControl(paragraphs, strokes);
    int typed = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        TypeCharacter(ctrl.get(), ++typed);
}

// Each iteration types one character at the end of the text through the control and lets the
// page window repaint, as a person sees each key. One key before the count brings the view to
// the end of the text, as the person typing there sees it: the first paint down there finds
// its lines from the start of the text once, which is not a key's cost.
void TypedCharacterRepaint(benchmark::State& state, int paragraphs) {
    auto ctrl = MakeFilledControl(paragraphs, 0);
    int typed = 0;
    TypeCharacter(ctrl.get(), ++typed);
    QCoreApplication::processEvents();
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        TypeCharacter(ctrl.get(), ++typed);
        QCoreApplication::processEvents();
    }
}

const int kRegistered = [] {
    for (int paragraphs : {10, 10000}) {
        benchmark::RegisterBenchmark(("TypedCharRepaint/" + std::to_string(paragraphs)).c_str(),
                                     TypedCharacterRepaint, paragraphs)
            ->Iterations(vzxbench::Iterations(500))
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [label, paragraphs, strokes] :
         {std::tuple{"empty", 0, 0}, std::tuple{"full", 500, 5000}}) {
        benchmark::RegisterBenchmark((std::string("InkPoint/") + label).c_str(), InkPointEvent,
                                     paragraphs, strokes)
            ->Iterations(vzxbench::Iterations(4000))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("TypedChar/") + label).c_str(),
                                     TypedCharacterEvent, paragraphs, strokes)
            ->Iterations(vzxbench::Iterations(2000))
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

VZX_RATIO("one ink point event: full page / empty page", "InkPoint/full", "InkPoint/empty", 1.5);
VZX_RATIO("one typed character event: full page / empty page", "TypedChar/full", "TypedChar/empty",
          1.5);
VZX_RATIO("one typed character with its repaint: end of 10,000 paragraphs / end of 10",
          "TypedCharRepaint/10000", "TypedCharRepaint/10", 1.2);
