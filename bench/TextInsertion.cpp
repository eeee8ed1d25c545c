// Long text pasted into a board page as the peer's paste command and a text file import insert
// it: one line of N letters without a break point (each line of the page is cut out of one
// long word), and N characters of ordinary words; and a text file of one 1 MB line opened. Doubling
// N should about double the time: the insertion and the line scan must not walk the text before the
// caret again for every chunk or every line.
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_TextInsertion";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(argc, argv);
    }
}

// The UTF-16 bytes of the clipboard's Unicode text: one word, or words of five letters.
std::vector<BYTE> TextBytes(int length, bool words) {
    std::vector<BYTE> bytes;
    bytes.reserve(2 * static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const char16_t c = words && i % 6 == 5 ? u' ' : static_cast<char16_t>(u'a' + i % 26);
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}

void Paste(benchmark::State& state, bool words) {
    EnsureApplication();
    const int length = static_cast<int>(state.range(0));
    const std::vector<BYTE> bytes = TextBytes(length, words);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CWordDoc>();
        CWordPageSet* page = doc->GetWordPageSet();
        state.ResumeTiming();
        page->PasteUnicodeTextData(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(page->GetCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_PasteOneWord(benchmark::State& state) {
    Paste(state, false);
}
BENCHMARK(BM_PasteOneWord)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_PasteWords(benchmark::State& state) {
    Paste(state, true);
}
BENCHMARK(BM_PasteWords)->Arg(50000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A text file of one line as the document menu and the peer's open-file command open it.
void BM_ImportTextFileOfOneWord(benchmark::State& state) {
    EnsureApplication();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one-line.txt"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(static_cast<qsizetype>(state.range(0)), 'x'));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CWordDoc>();
        state.ResumeTiming();
        doc->OpenFile(CString::FromQString(path));
        benchmark::DoNotOptimize(doc->GetWordPageSet()->GetCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportTextFileOfOneWord)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

VZX_RATIO("one word: 200k over 100k characters", "BM_PasteOneWord/200000", "BM_PasteOneWord/100000",
          2.5);
VZX_RATIO("one word: 100k over 50k characters", "BM_PasteOneWord/100000", "BM_PasteOneWord/50000",
          2.5);
VZX_RATIO("words: 200k over 100k characters", "BM_PasteWords/200000", "BM_PasteWords/100000", 2.5);

} // namespace
