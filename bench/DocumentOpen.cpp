// Opening documents as board pages, against LibreOffice's own work on the same files: the
// 26-page Word document with 65 tables (bench/data/tables-document.doc, made by
// bench/data/make-tables-document.py) and an RTF document of 1 MB as LibreOffice writes RTF,
// each beside LibreOffice's headless conversion of the file to PDF. LibreOffice's figures are
// per file: converting 21 copies less converting one, over 20, so that its start-up drops out.
// Each benchmark reports the processor time of all the processes that did the work (cpu_s: ours
// and the Word parser's child; LibreOffice's processes) and the wall time (wall_s), in seconds
// per file, and the ratios compare those. The benchmark's own time is the processor time.
// Without soffice the reference benchmarks are skipped and say so; bench/callgrind.sh then
// counts the opens' instructions (this process's; the parser child leaves a dump of its own).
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
#include <sys/resource.h>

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

// Processor and wall seconds of a piece of work, and the page faults it took (a first touch of
// memory costs much more than the code around it on a virtual machine).
struct Seconds {
    double cpu = 0;
    double wall = 0;
    double faults = 0;
};

// The processor seconds and minor page faults of this process and of every child process that
// has ended and been waited for (the Word parser's; LibreOffice's processes and theirs).
Seconds ProcessUsage() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    double cpu = 0;
    for (const rusage* usage : {&self, &children})
        cpu += seconds(usage->ru_utime) + seconds(usage->ru_stime);
    return {cpu, 0, static_cast<double>(self.ru_minflt + children.ru_minflt)};
}

// Measures the work from its construction to End.
class Stopwatch {
public:
    Stopwatch() : m_start(ProcessUsage()) { m_wall.start(); }
    Seconds End() const {
        const Seconds now = ProcessUsage();
        return {now.cpu - m_start.cpu, m_wall.nsecsElapsed() / 1e9, now.faults - m_start.faults};
    }

private:
    Seconds m_start;
    QElapsedTimer m_wall;
};

void Report(benchmark::State& state, const Seconds& perFile) {
    state.counters["cpu_s"] = perFile.cpu;
    state.counters["wall_s"] = perFile.wall;
    state.counters["faults"] = perFile.faults;
}

// Opens the file as a new board page, as the document menu does.
void Open(benchmark::State& state, const QString& path) {
    EnsureApplication();
    Seconds total;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        std::unique_ptr<CWordDoc> doc;
        {
            vzxbench::Paused paused(state, count);
            doc = std::make_unique<CWordDoc>();
        }
        const Stopwatch watch;
        if (!doc->OpenFile(CString::FromQString(path))) {
            state.SkipWithError("the document did not open");
            break;
        }
        const Seconds open = watch.End();
        state.SetIterationTime(open.cpu);
        total.cpu += open.cpu;
        total.wall += open.wall;
        total.faults += open.faults;
        benchmark::DoNotOptimize(doc->GetWordPageSet()->GetCount());
        vzxbench::Paused paused(state, count);
        doc.reset();
    }
    const double n = std::max<double>(static_cast<double>(state.iterations()), 1);
    Report(state, {total.cpu / n, total.wall / n, total.faults / n});
}

// LibreOffice's times to convert `copies` copies of the file to PDF in one run; negative when
// it cannot be run.
Seconds ConvertWithLibreOffice(const QString& soffice, const QString& path, int copies,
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
    const Stopwatch watch;
    QProcess process;
    process.start(soffice, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return {-1, -1, 0};
    return watch.End();
}

void LibreOfficePerFile(benchmark::State& state, const QString& path) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed, no reference to compare with");
        return;
    }
    QTemporaryDir work;
    // The first run makes the private profile.
    ConvertWithLibreOffice(soffice, path, 1, work);
    for (auto _ : state) {
        const Seconds one = ConvertWithLibreOffice(soffice, path, 1, work);
        const Seconds many = ConvertWithLibreOffice(soffice, path, 21, work);
        if (one.cpu < 0 || many.cpu < 0) {
            state.SkipWithError("LibreOffice could not convert the document");
            return;
        }
        const Seconds perFile = {(many.cpu - one.cpu) / 20, (many.wall - one.wall) / 20,
                                 (many.faults - one.faults) / 20};
        state.SetIterationTime(perFile.cpu);
        Report(state, perFile);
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
BENCHMARK(BM_OpenWordDocument)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LibreOfficeWordToPdf(benchmark::State& state) {
    LibreOfficePerFile(state, WordDocument());
}
BENCHMARK(BM_LibreOfficeWordToPdf)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

void BM_OpenRtf(benchmark::State& state) {
    Open(state, Rtf().path);
}
BENCHMARK(BM_OpenRtf)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LibreOfficeRtfToPdf(benchmark::State& state) {
    LibreOfficePerFile(state, Rtf().path);
}
BENCHMARK(BM_LibreOfficeRtfToPdf)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

VZX_COUNTERS_RATIO("26-page .doc, processor time: open / LibreOffice to PDF", "BM_OpenWordDocument",
                   "BM_LibreOfficeWordToPdf", "cpu_s", 0.5);
VZX_COUNTERS_RATIO("26-page .doc, wall time: open / LibreOffice to PDF", "BM_OpenWordDocument",
                   "BM_LibreOfficeWordToPdf", "wall_s", 0.5);
VZX_COUNTERS_RATIO("1 MB RTF, processor time: open / LibreOffice to PDF", "BM_OpenRtf",
                   "BM_LibreOfficeRtfToPdf", "cpu_s", 0.5);
VZX_COUNTERS_RATIO("1 MB RTF, wall time: open / LibreOffice to PDF", "BM_OpenRtf",
                   "BM_LibreOfficeRtfToPdf", "wall_s", 0.5);

} // namespace
