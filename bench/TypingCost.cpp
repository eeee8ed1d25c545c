// The cost of one typed character on a board page: the page set's typing path (insert at the
// caret, page formats, owner relayout, modified flag) on an empty page and on a page that
// already holds 500 paragraphs of text and 5,000 ink strokes. The two should stay within 1.5x
// of each other: neither the text before the caret nor the strokes may be walked per key.
#include "BoardPageFill.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/ink/InkStroke.h"
#include "objects/ink/InkStrokeList.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_TypingCost";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

std::unique_ptr<CWordDoc> MakeBoard(int paragraphs, int strokes) {
    auto doc = std::make_unique<CWordDoc>();
    CWordPageSet* page = doc->GetWordPageSet();
    FillBoardPage(page, paragraphs, strokes);
    return doc;
}

// Arguments: paragraphs, strokes. Each iteration types one character at the end of the text
// and, every 40 characters, starts a new paragraph so that the text does not pile up in one.
void BM_TypeOneCharacter(benchmark::State& state) {
    EnsureApplication();
    auto doc = MakeBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CPageSet* page = doc->GetWordPageSet();
    const CPageAttributes* attributes = page->GetPageAttributes();
    int typed = 0;
    for (auto _ : state) {
        const CString character = ++typed % 40 ? CString(u"字") : CString(u"\r");
        page->InsertText(character, attributes->m_strLatinFace, attributes->m_strEastAsianFace,
                         attributes->m_charFormat);
    }
}
BENCHMARK(BM_TypeOneCharacter)
    ->Args({0, 0})
    ->Args({500, 0})
    ->Args({0, 5000})
    ->Args({500, 5000})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
