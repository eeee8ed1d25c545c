// Opening documents as board pages, against LibreOffice's own work on the same files: the
// 26-page Word document with 65 tables (bench/data/tables-document.doc, made by
// bench/data/make-tables-document.py) and an RTF document of 1 MB as LibreOffice writes RTF,
// each beside LibreOffice's headless conversion of the file to PDF. LibreOffice's time is per
// file: converting 21 copies less converting one, over 20, so that its start-up drops out.
// Without soffice the reference benchmarks are skipped; bench/callgrind.sh then counts the
// opens' instructions. Every time is wall-clock time: the Word parser runs in a process of its
// own, and LibreOffice is one.
#include "BenchRatio.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void EnsureApplication() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

QString WordDocument() {
    return QStringLiteral(VZX_BENCH_DATA_DIR "/tables-document.doc");
}

// About 1 MB of RTF as LibreOffice writes it: each run in a group of its own, Latin runs with
// their size and face, Chinese runs as \u characters with the double-byte size and bold.
QByteArray LibreOfficeStyleRtf() {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
                     "Roman;}{\\f1\\fnil\\fprq2\\fcharset0 SimSun;}}\n";
    for (int i = 0; rtf.size() < (1 << 20); ++i) {
        rtf += "\\pard\\plain \\s0\\ql\\ltrpar";
        if (i % 7 == 0)
            rtf += "\\li720\\fi-360";
        rtf += "{\\loch\\f0\\fs24 A paragraph of the board's benchmark document with some words "
               "in it, number " +
               QByteArray::number(i) +
               ", }{\\hich\\af1\\loch\\f1\\dbch\\afs28\\ab\\dbch \\u20013\\'3f\\u25991\\'3f"
               "\\u27573\\'3f\\u33853\\'3f}{\\loch\\f0\\fs24\\b0  and more Latin text after "
               "it.}\\par\n";
    }
    return rtf + "}";
}

// Opens the file as a new board page, as the document menu does.
void Open(benchmark::State& state, const QString& path) {
    EnsureApplication();
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        std::unique_ptr<CWordDoc> doc;
        {
            vzxbench::Paused paused(state, count);
            doc = std::make_unique<CWordDoc>();
        }
        if (!doc->OpenFile(CString::FromQString(path))) {
            state.SkipWithError("the document did not open");
            break;
        }
        benchmark::DoNotOptimize(doc->GetWordPageSet()->GetCount());
        vzxbench::Paused paused(state, count);
        doc.reset();
    }
}

// LibreOffice's wall time to convert `copies` copies of the file to PDF in one run; -1 when it
// cannot be run.
double ConvertWithLibreOffice(const QString& soffice, const QString& path, int copies,
                              const QTemporaryDir& work) {
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("-env:UserInstallation=file://") + work.path() +
                                 QStringLiteral("/profile"),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("pdf"),
                             QStringLiteral("--outdir"),
                             work.path() + QStringLiteral("/pdf")};
    const QString suffix = path.mid(path.lastIndexOf(QLatin1Char('.')));
    for (int i = 0; i < copies; ++i) {
        const QString copy = work.path() + QStringLiteral("/copy-%1").arg(i) + suffix;
        QFile::remove(copy);
        QFile::copy(path, copy);
        arguments << copy;
    }
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(soffice, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void LibreOfficePerFile(benchmark::State& state, const QString& path) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    QTemporaryDir work;
    // The first run makes the private profile.
    ConvertWithLibreOffice(soffice, path, 1, work);
    for (auto _ : state) {
        const double one = ConvertWithLibreOffice(soffice, path, 1, work);
        const double many = ConvertWithLibreOffice(soffice, path, 21, work);
        if (one < 0 || many < 0) {
            state.SkipWithError("LibreOffice could not convert the document");
            return;
        }
        state.SetIterationTime((many - one) / 20);
    }
}

struct RtfFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("libreoffice-style.rtf"));
    RtfFile() {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(LibreOfficeStyleRtf());
    }
};

const RtfFile& Rtf() {
    static const RtfFile file;
    return file;
}

void BM_OpenWordDocument(benchmark::State& state) {
    Open(state, WordDocument());
}
BENCHMARK(BM_OpenWordDocument)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LibreOfficeWordToPdf(benchmark::State& state) {
    LibreOfficePerFile(state, WordDocument());
}
BENCHMARK(BM_LibreOfficeWordToPdf)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

void BM_OpenRtf(benchmark::State& state) {
    Open(state, Rtf().path);
}
BENCHMARK(BM_OpenRtf)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LibreOfficeRtfToPdf(benchmark::State& state) {
    LibreOfficePerFile(state, Rtf().path);
}
BENCHMARK(BM_LibreOfficeRtfToPdf)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

VZX_REAL_TIME_RATIO("26-page .doc: open over LibreOffice's conversion to PDF",
                    "BM_OpenWordDocument", "BM_LibreOfficeWordToPdf", 0.5);
VZX_REAL_TIME_RATIO("1 MB RTF: open over LibreOffice's conversion to PDF", "BM_OpenRtf",
                    "BM_LibreOfficeRtfToPdf", 0.5);

} // namespace
