// PDF export of a 50-page board (text, shapes, text boxes and ink on every page) as the export
// command runs it, against the work it cannot leave out: rendering each page and encoding its
// picture as JPEG, one page after the other, divided by the cores the export uses. The export
// spreads over threads, so both sides are measured by the wall clock (real time), not by the
// CPU time of the main thread.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/ImageFileWriter.h"
#include "platform/DC.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kPages = 50;
constexpr int kParagraphs = 1480;
// Twips down the board over which ink and items are spread: within the 50 pages.
constexpr int kBoardHeight = 48 * 16800;

std::unique_ptr<CWordDoc> MakeBoard(benchmark::State& state) {
    auto doc = std::make_unique<CWordDoc>();
    CWordPageSet* page = doc->GetWordPageSet();
    FillBoardPage(page, kParagraphs, 40 * kPages, kBoardHeight);
    AddBoardItems(page, 4 * kPages, kBoardHeight);
    page->UpdatePageCount();
    if (page->GetPageCount() != kPages)
        state.SkipWithError(
            ("the board has " + std::to_string(page->GetPageCount()) + " pages").c_str());
    return doc;
}

void Export(benchmark::State& state) {
    auto doc = MakeBoard(state);
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.filePath(QStringLiteral("board.pdf")));
    for (auto _ : state) {
        if (!doc->ExportPdf(path))
            state.SkipWithError("the export failed");
    }
}
BENCHMARK(Export)
    ->Name("PdfExport/export")
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Manual time: the pages' render and JPEG time over the export's cores. Counter: those cores.
void PagesPerCore(benchmark::State& state) {
    auto doc = MakeBoard(state);
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    // The export's rendering thread and its picture writers, on as many cores as there are.
    const int cores = std::min(QThread::idealThreadCount(), 1 + CWordDoc::kPdfPictureWriters);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kPages; ++i) {
            const std::unique_ptr<CMemoryDC> surface = doc->RenderPrintedPage(&desktop, i);
            QByteArray jpeg;
            if (!surface || !CImageFileWriter::EncodeJpeg(surface->GetBitmap(), &jpeg))
                state.SkipWithError("a page did not render");
            benchmark::DoNotOptimize(jpeg.data());
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9 / cores);
    }
    state.counters["cores"] = cores;
}
BENCHMARK(PagesPerCore)
    ->Name("PdfExport/pagesRenderedAndEncodedPerCore")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

VZX_REAL_TIME_RATIO("PDF export / (page renders + JPEG encodings) / cores", "PdfExport/export",
                    "PdfExport/pagesRenderedAndEncodedPerCore", 1.3);

} // namespace
