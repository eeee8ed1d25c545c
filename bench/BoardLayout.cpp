// Flow layout of a board page: N pages of text (the argument) with two items per page that
// the text wraps around, laid out from the start; and the layout after a one-character edit
// in the middle. The first should grow about linearly with the pages.
#include "BenchRatio.h"

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/GroupItem.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_BoardLayout";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// About a page of text per 3,500 characters, in paragraphs of a few lines.
std::unique_ptr<CWordDoc> MakeBoard(int pages, int items) {
    auto doc = std::make_unique<CWordDoc>();
    CWordPageSet* page = doc->GetWordPageSet();
    std::u16string text;
    for (int i = 0; text.size() < static_cast<size_t>(pages) * 3500; ++i) {
        text += u"The board lays out its text around the items on every page. ";
        if (i % 6 == 5)
            text += u"\n";
    }
    CRect pageRect;
    for (int i = 0; i < items; ++i) {
        page->GetPageRect(&pageRect, i % pages);
        auto item = std::make_unique<CGroupItem>(doc.get(), page->GetItems());
        const int x = 1500 + (i * 2711) % 7000;
        const int y = pageRect.top + 1500 + (i * 1789) % 12000;
        item->SetRect(x, y, x + 1800, y + 1400);
        item->SetWrap(static_cast<BYTE>(i % 4));
        page->GetItems()->Add(std::move(item));
    }
    page->Reflow();
    page->CTextBlock::InsertText(text.c_str(), CCharFormat(), u"SimSun", u"Times New Roman");
    page->SetCaret(page->GetCaret());
    return doc;
}

void BM_LayoutFromStart(benchmark::State& state) {
    EnsureApplication();
    const int pages = static_cast<int>(state.range(0));
    auto doc = MakeBoard(pages, 2 * pages);
    CWordPageSet* page = doc->GetWordPageSet();
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        // The regions are cut from scratch, not only where items changed.
        page->ClearRegions();
        page->Reflow();
        page->Layout(TRUE);
    }
    state.counters["pages"] = page->GetPageCount();
}
BENCHMARK(BM_LayoutFromStart)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LayoutAfterAnEdit(benchmark::State& state) {
    EnsureApplication();
    auto doc = MakeBoard(100, 200);
    CWordPageSet* page = doc->GetWordPageSet();
    page->SetCaret(CTextPosition(page->GetCount() / 2, page->GetName()));
    vzxbench::CountInstructions count(state);
    for (auto _ : state)
        page->CTextBlock::InsertText(u"x", CCharFormat(), u"SimSun", u"Times New Roman");
}
BENCHMARK(BM_LayoutAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace
