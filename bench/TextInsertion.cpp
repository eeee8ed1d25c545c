// Long text pasted into a board page as the peer's paste command and a text file import insert
// it: one line of N letters without a break point (each line of the page is cut out of one
// long word), and N characters of ordinary words; and a text file of one 1 MB line opened. Doubling
// N should about double the time: the insertion and the line scan must not walk the text before the
// caret again for every chunk or every line. And a typed text of N characters (an input method's
// long commit, the peer's merged keystrokes) into one paragraph: each benchmark types 16,000
// characters in all, as texts of N into fresh pages, so its time is 16,000 times the cost of one
// character, which must not grow with N.
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/items/PageAttributes.h"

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

// 16,000 characters typed as texts of N characters, each into a page of its own.
void BM_TypeTextIntoOneParagraph(benchmark::State& state) {
    EnsureApplication();
    constexpr int kTotal = 16000;
    const int length = static_cast<int>(state.range(0));
    std::u16string text;
    for (int i = 0; i < length; ++i)
        text += i % 6 == 5 ? u' ' : static_cast<char16_t>(u'a' + i % 26);
    const CString typed(text.c_str());
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        for (int done = 0; done < kTotal; done += length) {
            std::unique_ptr<CWordDoc> doc;
            {
                vzxbench::Paused paused(state, count);
                doc = std::make_unique<CWordDoc>();
            }
            CPageSet* page = doc->GetWordPageSet();
            const CPageAttributes* attributes = page->GetPageAttributes();
            page->InsertText(typed, attributes->m_strLatinFace, attributes->m_strEastAsianFace,
                             attributes->m_charFormat);
            benchmark::DoNotOptimize(page->GetCount());
            vzxbench::Paused paused(state, count);
            doc.reset();
        }
    }
}
BENCHMARK(BM_TypeTextIntoOneParagraph)
    ->Arg(1000)
    ->Arg(16000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

VZX_RATIO("typing, per character: texts of 16,000 over texts of 1,000",
          "BM_TypeTextIntoOneParagraph/16000", "BM_TypeTextIntoOneParagraph/1000", 1.5);
VZX_RATIO("one word: 200k over 100k characters", "BM_PasteOneWord/200000", "BM_PasteOneWord/100000",
          2.5);
VZX_RATIO("one word: 100k over 50k characters", "BM_PasteOneWord/100000", "BM_PasteOneWord/50000",
          2.5);
VZX_RATIO("words: 200k over 100k characters", "BM_PasteWords/200000", "BM_PasteWords/100000", 2.5);

} // namespace
