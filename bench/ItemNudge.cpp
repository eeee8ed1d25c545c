// Nudging a selected item with an arrow key on both sides of a session, as a person moves an item
// a pixel at a time: the sender's key handling, the receiver's replay of the message, and both
// repaints. The page holds 200 items and either 40 or 1,000 paragraphs; the item sits on the
// first page with the text flowing around it. Only the text around the item moves, so a nudge
// on the long page should cost about what it costs on the short one: a keystroke may not lay out
// the text of pages it does not change (the same goal as a typed key at the end of a long text).
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/BoardItem.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include <memory>
#include <string>

namespace {

constexpr int kItems = 200;
// An item of the filled page that lies on its first page and keeps the text on both its sides.
constexpr int kNudgedItem = 1;

// The item selected on both sides, with no text taking the keys.
bool SelectItem(CVornaZxCtrl* ctrl) {
    auto* page = static_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    CItemList* items = page->GetItems();
    if (items->GetCount() <= kNudgedItem)
        return false;
    page->GetPageAttributes()->SetActiveText(nullptr);
    items->ClearSelection();
    items->GetAt(kNudgedItem)->SetSelected(1);
    return true;
}

void NudgeItem(benchmark::State& state, int paragraphs) {
    auto sender = MakeFilledControl(paragraphs, 0, kItems);
    auto receiver = MakeFilledControl(paragraphs, 0, kItems);
    receiver->SetEnable(0);
    if (!SelectItem(sender.get()) || !SelectItem(receiver.get())) {
        state.SkipWithError("the page has no item to nudge");
        return;
    }
    CBoardItem* item =
        static_cast<CWordPageSet*>(sender->GetBoardPageSet())->GetItems()->GetAt(kNudgedItem);
    const CPoint start = item->GetOrigin();
    int pressed = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        // Right and left in turn, so the item stays where it started.
        QKeyEvent press(QEvent::KeyPress, ++pressed % 2 ? Qt::Key_Right : Qt::Key_Left,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(sender.get(), &press);
        RelayMessages(sender.get(), receiver.get());
    }
    if (pressed % 2 == 0 && item->GetOrigin() != start)
        state.SkipWithError("the arrow keys did not move the item back and forth");
}

const int kRegistered = [] {
    for (int paragraphs : {40, 1000}) {
        benchmark::RegisterBenchmark(("NudgeItem/" + std::to_string(paragraphs)).c_str(), NudgeItem,
                                     paragraphs)
            ->Iterations(vzxbench::Iterations(200))
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

VZX_RATIO("nudging an item, both sides with repaints: 1,000 paragraphs / 40 paragraphs",
          "NudgeItem/1000", "NudgeItem/40", 1.2);
