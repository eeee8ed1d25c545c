// The twin host's start-up against a Qt widgets window of the same size holding a label and a
// button. The start-up goal is the whole programs': the twin host started as a process of its
// own to the end of its first paint, against a plain Qt widgets program that opens one such
// window, libraries loaded and application object made, within 1.5x of it (here by the processor
// time, user and system, each process has used when its first paint ends; by instructions with
// bench/startup-callgrind.sh). The same two
// windows opened, shown and processed to their first paint in a running program, each opened
// once before it is measured, show what a second window costs: two whole controls against three
// widgets, so that pair is a figure beside the goal, not held to it. The gallery's shape strips,
// drawn once per program, are measured on their own.
#include "BenchRatio.h"
#include "ProgramRun.h"

#include "frame/GalleryImages.h"
#include "host/TwinWindow.h"
#include "programs/LabelAndButton.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The group bitmap ids of the gallery's shape strips.
constexpr UINT kStripIds[] = {8204, 8197, 8196, 8194, 8205, 8202};

// Notes the first paint of any top-level window: the window may paint inside show() as well
// as from the event loop.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstPaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    void WaitForPaint() const {
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            m_painted = true;
        return false;
    }

private:
    bool m_painted = false;
};

// Opens a window, shown and painted once; it is closed outside the measurement.
using Opener = std::function<std::unique_ptr<QWidget>()>;

std::unique_ptr<QWidget> OpenToFirstPaint(const Opener& open) {
    const FirstPaintWatch watch;
    auto window = open();
    if (window)
        watch.WaitForPaint();
    return window;
}

void Close(std::unique_ptr<QWidget> window) {
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void OpenWindow(benchmark::State& state, const Opener& open) {
    Close(OpenToFirstPaint(open));
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        auto window = OpenToFirstPaint(open);
        if (!window) {
            state.SkipWithError("the window could not be opened");
            return;
        }
        const vzxbench::Paused closing(state, count);
        Close(std::move(window));
    }
}

std::unique_ptr<QWidget> LabelAndButtonWindow() {
    auto window = std::make_unique<QWidget>();
    AddLabelAndButton(window.get());
    window->resize(2 * CTwinWindow::kControlWidth, CTwinWindow::kControlHeight);
    window->show();
    return window;
}

std::unique_ptr<QWidget> TwinHost() {
    return CTwinWindow::Open();
}

void GalleryStrips(benchmark::State& state) {
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        for (UINT id : kStripIds)
            benchmark::DoNotOptimize(DrawGalleryStrip(id));
    }
}

// The processor time a program has used by the end of its first paint, which it writes to the
// file timeFile names; what it does after (closing, its exit) is not counted. Nothing when it
// did not run to its end or wrote no time.
std::optional<double> FirstPaintSeconds(const std::vector<std::string>& args,
                                        const QString& timeFile) {
    QFile::remove(timeFile);
    ProgramUsage usage;
    QFile written(timeFile);
    bool read = false;
    double seconds = 0;
    if (RunProgram(args, &usage) && written.open(QIODevice::ReadOnly))
        seconds = written.readAll().trimmed().toDouble(&read);
    return read ? std::optional(seconds) : std::nullopt;
}

// Both programs, one after the other in each iteration (the reference first), so that a change
// of the machine's load between iterations weighs on both alike. The iteration's time is the
// twin host's; the counters give the reference's time and the ratio of the two programs' total
// times.
void StartPrograms(benchmark::State& state, const std::vector<std::string>& reference,
                   const std::vector<std::string>& twin) {
    QTemporaryDir folder;
    const QString timeFile = folder.filePath(QStringLiteral("first-paint-time"));
    qputenv("VZX_FIRST_PAINT_TIME", QFile::encodeName(timeFile));
    double referenceTotal = 0;
    double twinTotal = 0;
    for (auto _ : state) {
        const std::optional<double> referenceSeconds = FirstPaintSeconds(reference, timeFile);
        const std::optional<double> twinSeconds =
            referenceSeconds ? FirstPaintSeconds(twin, timeFile) : std::nullopt;
        if (!twinSeconds) {
            state.SkipWithError("a program did not run to its end or wrote no first paint time");
            break;
        }
        referenceTotal += *referenceSeconds;
        twinTotal += *twinSeconds;
        state.SetIterationTime(*twinSeconds);
    }
    qunsetenv("VZX_FIRST_PAINT_TIME");
    if (referenceTotal > 0) {
        state.counters["reference_ms"] =
            benchmark::Counter(referenceTotal * 1e3, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = twinTotal / referenceTotal;
    }
}

const int kRegistered = [] {
    const std::vector<std::string> reference = {VZX_BARE_WINDOW_PROGRAM,
                                                std::to_string(2 * CTwinWindow::kControlWidth),
                                                std::to_string(CTwinWindow::kControlHeight)};
    const std::vector<std::string> twin = {VZX_TWIN_PROGRAM, "--quit-after-first-paint"};
    // The programs run outside valgrind, so their counts need no shortening there.
    benchmark::RegisterBenchmark("StartProgram/twin-host-after-label-and-button", StartPrograms,
                                 reference, twin)
        ->Iterations(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StartUp/label-and-button", OpenWindow,
                                 Opener(LabelAndButtonWindow))
        ->Iterations(vzxbench::Iterations(200))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StartUp/twin-host", OpenWindow, Opener(TwinHost))
        ->Iterations(vzxbench::Iterations(20))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GalleryStrips", GalleryStrips)
        ->Iterations(vzxbench::Iterations(20))
        ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

VZX_COUNTER_RATIO("program start-up to first paint, processor time: twin host / Qt program "
                  "with a label and a button",
                  "StartProgram/twin-host-after-label-and-button", "ratio", 1.5);
