// The undo list of a board page with 1,000 paragraphs, 200 items and 5,000 ink strokes: the
// memory a typing step adds to the list (against the stored bytes of the stretch of text it
// keeps), the memory of 100 typing steps, and one undo of a typed character, or of an item's
// move, there against one on an empty page.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/IkoMain.h"
#include "objects/items/BoardItem.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <memory>
#include <string>

namespace {

constexpr int kSteps = 100;
// An item of the filled page on its first page, with the text on both its sides.
constexpr int kMovedItem = 1;

std::unique_ptr<CWordDoc> MakeBoard(int paragraphs, int items, int strokes) {
    auto doc = std::make_unique<CWordDoc>();
    CWordPageSet* page = doc->GetWordPageSet();
    FillBoardPage(page, paragraphs, strokes);
    AddBoardItems(page, items);
    // The caret in the middle of the text, where a person edits.
    const int middle = page->GetCount() / 2;
    page->SetCaret(CTextPosition(middle, page->GetName()));
    return doc;
}

// One key in kEnterEvery is an Enter.
constexpr int kEnterEvery = 40;

void TypeOne(CWordPageSet* page, int typed) {
    const CPageAttributes* attributes = page->GetPageAttributes();
    page->InsertText(typed % kEnterEvery ? CString(u"字") : CString(u"\r"),
                     attributes->m_strLatinFace, attributes->m_strEastAsianFace,
                     attributes->m_charFormat);
}

// 100 characters typed one step each. Counters: the bytes a step adds after the first (which
// keeps the items and the ink) over the bytes of its stretch, and the whole list in MiB.
void UndoMemory(benchmark::State& state) {
    auto doc = MakeBoard(1000, 200, 5000);
    CWordPageSet* page = doc->GetWordPageSet();
    size_t first = 0;
    size_t stretch = 0;
    for (auto _ : state) {
        page->ClearUndo();
        TypeOne(page, 1);
        first = page->GetUndoBytes();
        for (int i = 2; i <= kSteps; ++i)
            TypeOne(page, i);
        stretch = UndoStretchBytes(page);
    }
    const double list = static_cast<double>(page->GetUndoBytes());
    state.counters["first_step_KiB"] = static_cast<double>(first) / 1024;
    state.counters["step_over_stretch"] =
        (list - static_cast<double>(first)) / (kSteps - 1) / static_cast<double>(stretch);
    state.counters["list_MiB"] = list / (1 << 20);
}
BENCHMARK(UndoMemory)->Name("UndoMemory/large")->Iterations(1)->Unit(benchmark::kMillisecond);
VZX_COUNTER_RATIO("a typing step's undo bytes / its stretch's bytes", "UndoMemory/large",
                  "step_over_stretch", 2.0);
VZX_COUNTER_RATIO("100 typing steps' undo list, MiB", "UndoMemory/large", "list_MiB", 5.0);

// Each iteration types a character (not measured) and undoes it. The iterations are a whole
// number of kEnterEvery under callgrind as well, so both runs count Enters undone in the same
// share.
void UndoTyping(benchmark::State& state, int paragraphs, int items, int strokes) {
    auto doc = MakeBoard(paragraphs, items, strokes);
    CWordPageSet* page = doc->GetWordPageSet();
    int typed = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        {
            vzxbench::Paused paused(state, count);
            TypeOne(page, ++typed);
        }
        page->Undo();
    }
}

// Each iteration moves an item ten pixels down its page in a step of its own (not measured:
// saved, moved and laid out as an item edit does) and undoes the move. The text beside the item
// takes as many lines as before, so only the text of its page flows again; the pages below
// keep their lines.
void UndoItemMove(benchmark::State& state, int paragraphs, int items, int strokes) {
    auto doc = MakeBoard(paragraphs, items, strokes);
    CWordPageSet* page = doc->GetWordPageSet();
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        {
            vzxbench::Paused paused(state, count);
            page->SaveUndo();
            // An undo that brings the items back makes new ones: the item is looked up again.
            page->GetItems()->GetAt(kMovedItem)->Offset(0, 150);
            page->RelayoutItems();
        }
        page->Undo();
    }
}

// The same through a control: each iteration types a character through the keyboard (not
// measured), then the undo command runs as the toolbar sends it, with the message to the peer
// and the repaint. As with UndoTyping, the iterations are a whole number of kEnterEvery under
// callgrind as well, so both runs count Enters undone in the same share.
void UndoCommand(benchmark::State& state, int paragraphs, int items, int strokes) {
    auto ctrl = MakeFilledControl(paragraphs, strokes, items);
    auto* page = static_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    page->SetCaret(CTextPosition(page->GetCount() / 2, page->GetName()));
    ShowCaretMidWindow(page);
    CIkoMain* frame = ctrl->GetActiveFrame();
    int typed = 0;
    const auto type = [&] {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier,
                        ++typed % kEnterEvery ? QStringLiteral("字") : QStringLiteral("\r"));
        QCoreApplication::sendEvent(ctrl.get(), &press);
        DrainMessages(ctrl.get());
        QCoreApplication::processEvents();
    };
    const auto undo = [&] {
        frame->OnCommand(57643);
        DrainMessages(ctrl.get());
        QCoreApplication::processEvents();
    };
    // One typed key and its undo before the count: the first time the undo and redo buttons
    // change state, Qt makes their icons' disabled pictures, which is no part of an undo.
    type();
    undo();
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        {
            vzxbench::Paused paused(state, count);
            type();
        }
        undo();
    }
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("Undo/empty", UndoTyping, 0, 0, 0)
        ->Iterations(vzxbench::Iterations(10 * kEnterEvery))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Undo/large", UndoTyping, 1000, 200, 5000)
        ->Iterations(vzxbench::Iterations(10 * kEnterEvery))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UndoItemMove/empty", UndoItemMove, 0, kMovedItem + 1, 0)
        ->Iterations(vzxbench::Iterations(300))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UndoItemMove/large", UndoItemMove, 1000, 200, 5000)
        ->Iterations(vzxbench::Iterations(300))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UndoCommand/empty", UndoCommand, 0, 0, 0)
        ->Iterations(vzxbench::Iterations(10 * kEnterEvery))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UndoCommand/large", UndoCommand, 1000, 200, 5000)
        ->Iterations(vzxbench::Iterations(10 * kEnterEvery))
        ->Unit(benchmark::kMicrosecond);
    return 0;
}();
VZX_RATIO("one undo of typing: large page / empty page", "Undo/large", "Undo/empty", 3.0);
VZX_RATIO("one undo of an item move: large page / empty page with two items", "UndoItemMove/large",
          "UndoItemMove/empty", 3.0);
VZX_RATIO("undo command with its repaint: large page / empty page", "UndoCommand/large",
          "UndoCommand/empty", 3.0);

} // namespace
