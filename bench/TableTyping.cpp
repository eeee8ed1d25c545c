// A keystroke in a table cell on both sides of a session: the sender's key handling and
// repaint, then the receiver's replay of the message and its repaint. In the largest table a
// drag makes (60 rows x 40 columns, far more than the window shows) and in the smallest with
// more than one column (3 x 2); the first should stay within 2x of the second, so a keystroke
// may not draw, store or walk the cells it does not change. Each iteration types a character
// or takes it back with Backspace, so the cell keeps one line. And the memory that 100
// keystrokes in the large table add to each side's undo list and to the heap of both sides.
// glibc's allocator keeps its default settings, as in the shipped program.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <malloc.h>

#include <memory>

namespace {

constexpr int kInsertTable = 50505;

struct TableSession {
    std::unique_ptr<CVornaZxCtrl> sender;
    std::unique_ptr<CVornaZxCtrl> receiver;
};

// Both sides with a table dragged out to dragTo and the caret in its first cell; null sides
// when the click did not reach the cell.
TableSession MakeTableSession(QPoint dragTo) {
    TableSession session{MakeFilledControl(0, 0), MakeFilledControl(0, 0)};
    CVornaZxCtrl* sender = session.sender.get();
    session.receiver->SetEnable(0);
    sender->GetActiveFrame()->OnCommand(kInsertTable);
    Drag(sender, {QPoint(20, 20), QPoint(dragTo.x() / 2, dragTo.y() / 2), dragTo});
    RelayMessages(sender, session.receiver.get());
    // The drag past the window's edge scrolled the view down with the pointer: back to the
    // top, as a person would, and into the first cell, where the caret then stands.
    sender->GetActiveWordView()->ScrollTo(0, 0);
    Drag(sender, {QPoint(40, 30)});
    RelayMessages(sender, session.receiver.get());
    if (!sender->GetActiveFrame()->GetActivePageSet()->HasActiveTextBlock())
        return {};
    return session;
}

// A keystroke on the sender, carried to the receiver, both sides repainted.
void Keystroke(const TableSession& session, bool backspace) {
    QKeyEvent press(QEvent::KeyPress, backspace ? Qt::Key_Backspace : 0, Qt::NoModifier,
                    backspace ? QString() : QStringLiteral("字"));
    QCoreApplication::sendEvent(session.sender.get(), &press);
    RelayMessages(session.sender.get(), session.receiver.get());
}

void TableKeystroke(benchmark::State& state, QPoint dragTo) {
    const TableSession session = MakeTableSession(dragTo);
    if (!session.sender) {
        state.SkipWithError("the click did not reach the table's cell");
        return;
    }
    // Two characters and their Backspaces before the count: the first forced relayout of a
    // new table sets every row to its text once, and the undo step after it stores the moved
    // cells once, which is no keystroke's cost.
    for (int i = 0; i < 4; ++i)
        Keystroke(session, i % 2 == 1);
    int typed = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        Keystroke(session, ++typed % 2 == 0);
}

CWordPageSet* BoardPage(const std::unique_ptr<CVornaZxCtrl>& ctrl) {
    return static_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
}

// The heap's bytes in use (glibc: the arenas' chunks and the mapped blocks).
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// 100 characters typed into the first cell of the large table. Counters: what they add to each
// side's undo list and to the heap of both sides, in MiB.
void TableUndoMemory(benchmark::State& state) {
    constexpr double kMiB = 1 << 20;
    double senderList = 0;
    double receiverList = 0;
    double heap = 0;
    for (auto _ : state) {
        const TableSession session = MakeTableSession(QPoint(2600, 1700));
        if (!session.sender) {
            state.SkipWithError("the click did not reach the table's cell");
            return;
        }
        const double sender = static_cast<double>(BoardPage(session.sender)->GetUndoBytes());
        const double receiver = static_cast<double>(BoardPage(session.receiver)->GetUndoBytes());
        const double heapBefore = HeapBytes();
        for (int i = 0; i < 100; ++i)
            Keystroke(session, false);
        heap = HeapBytes() - heapBefore;
        senderList = static_cast<double>(BoardPage(session.sender)->GetUndoBytes()) - sender;
        receiverList = static_cast<double>(BoardPage(session.receiver)->GetUndoBytes()) - receiver;
    }
    state.counters["sender_undo_MiB"] = senderList / kMiB;
    state.counters["receiver_undo_MiB"] = receiverList / kMiB;
    state.counters["heap_per_side_MiB"] = heap / 2 / kMiB;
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
    benchmark::RegisterBenchmark("TableUndoMemory/60x40", TableUndoMemory)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

VZX_RATIO("a keystroke in a table cell, both sides with repaints: 60 x 40 / 3 x 2",
          "TableKeystroke/60x40", "TableKeystroke/3x2", 2.0);
VZX_COUNTER_RATIO("100 keystrokes in a 60 x 40 table: the sender's undo list grows by, MiB",
                  "TableUndoMemory/60x40", "sender_undo_MiB", 5.0);
VZX_COUNTER_RATIO("100 keystrokes in a 60 x 40 table: the receiver's undo list grows by, MiB",
                  "TableUndoMemory/60x40", "receiver_undo_MiB", 5.0);
VZX_COUNTER_RATIO("100 keystrokes in a 60 x 40 table: the heap grows by, MiB per side",
                  "TableUndoMemory/60x40", "heap_per_side_MiB", 5.0);
