// A keystroke in a table cell on both sides of a session: the sender's key handling and
// repaint, then the receiver's replay of the message and its repaint. In the largest table a
// drag makes (60 rows x 40 columns, far more than the window shows) and in the smallest with
// more than one column (3 x 2); the first should stay within 2x of the second, so a keystroke
// may not draw or walk the cells it does not change. Each iteration types a character or
// takes it back with Backspace, so the cell keeps one line.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <memory>

namespace {

constexpr int kInsertTable = 50505;

void TableKeystroke(benchmark::State& state, QPoint dragTo) {
    auto sender = MakeFilledControl(0, 0);
    auto receiver = MakeFilledControl(0, 0);
    receiver->SetEnable(0);
    sender->GetActiveFrame()->OnCommand(kInsertTable);
    Drag(sender.get(), {QPoint(20, 20), QPoint(dragTo.x() / 2, dragTo.y() / 2), dragTo});
    RelayMessages(sender.get(), receiver.get());
    // The drag past the window's edge scrolled the view down with the pointer: back to the
    // top, as a person would, and into the first cell, where the caret then stands.
    sender->GetActiveWordView()->ScrollTo(0, 0);
    Drag(sender.get(), {QPoint(40, 30)});
    RelayMessages(sender.get(), receiver.get());
    if (!sender->GetActiveFrame()->GetActivePageSet()->HasActiveTextBlock()) {
        state.SkipWithError("the click did not reach the table's cell");
        return;
    }
    int typed = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        const bool back = ++typed % 2 == 0;
        QKeyEvent press(QEvent::KeyPress, back ? Qt::Key_Backspace : 0, Qt::NoModifier,
                        back ? QString() : QStringLiteral("字"));
        QCoreApplication::sendEvent(sender.get(), &press);
        RelayMessages(sender.get(), receiver.get());
    }
}

const int kRegistered = [] {
    // 60 x 40: a drag past 60 rows of 400 twips and 40 columns of 900 twips. 3 x 2: the
    // smallest box of 100 pixels, 130 pixels wide.
    benchmark::RegisterBenchmark("TableKeystroke/60x40", TableKeystroke, QPoint(2600, 1700))
        ->Iterations(vzxbench::Iterations(400))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TableKeystroke/3x2", TableKeystroke, QPoint(150, 120))
        ->Iterations(vzxbench::Iterations(400))
        ->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace

VZX_RATIO("a keystroke in a table cell, both sides with repaints: 60 x 40 / 3 x 2",
          "TableKeystroke/60x40", "TableKeystroke/3x2", 2.0);
