#include "BenchRatio.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace vzxbench {
namespace {

struct Ratio {
    std::string label;
    std::string numerator;
    std::string denominator; // empty for a counter of one benchmark
    std::string counter;
    double goal;
    Goal kind;
    bool realTime = false;
};

constexpr const char* kInstructions = "instructions";

bool g_keepFreedMemory = false;

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

struct Figures {
    double cpuNs = 0;
    double realNs = 0;
    std::map<std::string, double> counters;
};

double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return 1;
    case benchmark::kMicrosecond:
        return 1e3;
    case benchmark::kMillisecond:
        return 1e6;
    case benchmark::kSecond:
        return 1e9;
    }
    return 1;
}

// "Name/iterations:N/repeats:M/real_time" without the parts that say how it runs:
// "/iterations:N", "/repeats:M" and the clock ("/real_time", "/manual_time").
std::string WithoutRunOptions(std::string name) {
    for (const char* option : {"/iterations:", "/repeats:"}) {
        const size_t at = name.find(option);
        if (at != std::string::npos) {
            const size_t end = name.find('/', at + 1);
            name.erase(at, end == std::string::npos ? std::string::npos : end - at);
        }
    }
    for (const char* clock : {"/real_time", "/manual_time"}) {
        const size_t found = name.find(clock);
        if (found != std::string::npos)
            name.erase(found, std::strlen(clock));
    }
    return name;
}

// Keeps each benchmark's median (or its single run when there are no repetitions).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                skipped[WithoutRunOptions(run.run_name.str())] = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            Figures& f = figures[WithoutRunOptions(run.run_name.str())];
            f.cpuNs = run.GetAdjustedCPUTime() * NanosecondsPer(run.time_unit);
            f.realNs = run.GetAdjustedRealTime() * NanosecondsPer(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                f.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Figures> figures;
    // Why a benchmark gave no figures, by its name.
    std::map<std::string, std::string> skipped;
};

const Figures* Find(const CollectingReporter& reporter, const std::string& name) {
    const auto found = reporter.figures.find(name);
    return found == reporter.figures.end() ? nullptr : &found->second;
}

const double* Counter(const Figures* figures, const std::string& name) {
    if (!figures)
        return nullptr;
    const auto found = figures->counters.find(name);
    return found == figures->counters.end() ? nullptr : &found->second;
}

void PrintValue(const char* label, const char* how, double value, const Ratio& r) {
    const char* sign = r.kind == Goal::AtMost ? "<=" : ">=";
    const bool met = r.kind == Goal::AtMost ? value <= r.goal : value >= r.goal;
    std::printf("  %-58s %-13s %8.3f  (goal %s %g: %s)\n", label, how, value, sign, r.goal,
                met ? "met" : "NOT met");
}

// "(not run)", with the reason one of the benchmarks gave when it skipped.
void PrintNotRun(const CollectingReporter& reporter, const Ratio& r) {
    for (const std::string& name : {r.numerator, r.denominator}) {
        const auto found = reporter.skipped.find(name);
        if (found != reporter.skipped.end()) {
            std::printf("  %-58s (not run: %s)\n", r.label.c_str(), found->second.c_str());
            return;
        }
    }
    std::printf("  %-58s (not run)\n", r.label.c_str());
}

void PrintCountersRatio(const CollectingReporter& reporter, const Ratio& r) {
    const double* num = Counter(Find(reporter, r.numerator), r.counter);
    const double* den = Counter(Find(reporter, r.denominator), r.counter);
    if (!num || !den || *den <= 0) {
        PrintNotRun(reporter, r);
        return;
    }
    PrintValue(r.label.c_str(), r.counter.c_str(), *num / *den, r);
}

void PrintRatio(const CollectingReporter& reporter, const Ratio& r) {
    const Figures* num = Find(reporter, r.numerator);
    if (r.denominator.empty()) {
        if (const double* value = Counter(num, r.counter))
            PrintValue(r.label.c_str(), "", *value, r);
        else
            PrintNotRun(reporter, r);
        return;
    }
    if (!r.counter.empty()) {
        PrintCountersRatio(reporter, r);
        return;
    }
    const Figures* den = Find(reporter, r.denominator);
    if (!num || !den || (r.realTime ? den->realNs : den->cpuNs) <= 0) {
        PrintNotRun(reporter, r);
        return;
    }
    if (r.realTime) {
        PrintValue(r.label.c_str(), "real time", num->realNs / den->realNs, r);
        return;
    }
    PrintValue(r.label.c_str(), "CPU time", num->cpuNs / den->cpuNs, r);
    const double* numIr = Counter(num, kInstructions);
    const double* denIr = Counter(den, kInstructions);
    if (numIr && denIr && *denIr > 0)
        PrintValue("", "instructions", *numIr / *denIr, r);
}

void PrintRatios(const CollectingReporter& reporter) {
    if (Ratios().empty())
        return;
    std::printf("\nRatios (medians):\n");
    for (const Ratio& r : Ratios())
        PrintRatio(reporter, r);
}

// The total of the callgrind dump named by its number, or -1 when it cannot be read.
double ReadDumpTotal(int number) {
    const QByteArray base = qEnvironmentVariableIsEmpty("VZX_CALLGRIND_OUT")
                                ? QByteArray("callgrind.out.") + QByteArray::number(getpid())
                                : qgetenv("VZX_CALLGRIND_OUT");
    const std::string path = (base + '.' + QByteArray::number(number)).toStdString();
    double total = -1;
    {
        std::ifstream dump(path);
        std::string line;
        while (std::getline(dump, line)) {
            if (line.rfind("totals:", 0) == 0)
                total = std::strtod(line.c_str() + 7, nullptr);
        }
    }
    // VZX_CALLGRIND_KEEP=1 keeps the dumps for callgrind_annotate.
    if (qEnvironmentVariableIsEmpty("VZX_CALLGRIND_KEEP"))
        std::remove(path.c_str());
    return total;
}

bool HasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

} // namespace

CountInstructions::CountInstructions(benchmark::State& state) : m_state(state) {
    if (UnderValgrind()) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
}

CountInstructions::~CountInstructions() {
    if (!UnderValgrind())
        return;
    static int dumps = 0;
    CALLGRIND_DUMP_STATS_AT("vzxbench");
    CALLGRIND_STOP_INSTRUMENTATION;
    const double total = ReadDumpTotal(++dumps);
    if (total >= 0 && m_state.iterations() > 0)
        m_state.counters[kInstructions] = total / static_cast<double>(m_state.iterations());
}

void CountInstructions::Pause() {
    if (UnderValgrind())
        CALLGRIND_TOGGLE_COLLECT;
}

void CountInstructions::Resume() {
    if (UnderValgrind())
        CALLGRIND_TOGGLE_COLLECT;
}

Paused::Paused(benchmark::State& state, CountInstructions& count) : m_state(state), m_count(count) {
    m_state.PauseTiming();
    m_count.Pause();
}

Paused::~Paused() {
    m_count.Resume();
    m_state.ResumeTiming();
}

bool UnderValgrind() {
    return RUNNING_ON_VALGRIND != 0;
}

int Iterations(int n) {
    return UnderValgrind() ? std::max(1, n / 10) : n;
}

void KeepFreedMemory() {
    g_keepFreedMemory = true;
}

void AddRatio(const std::string& label, const std::string& numerator,
              const std::string& denominator, double goal, Goal kind) {
    Ratios().push_back({label, numerator, denominator, {}, goal, kind});
}

void AddRealTimeRatio(const std::string& label, const std::string& numerator,
                      const std::string& denominator, double goal, Goal kind) {
    Ratios().push_back({label, numerator, denominator, {}, goal, kind, true});
}

void AddCounterRatio(const std::string& label, const std::string& benchmark,
                     const std::string& counter, double goal, Goal kind) {
    Ratios().push_back({label, benchmark, {}, counter, goal, kind});
}

void AddCountersRatio(const std::string& label, const std::string& numerator,
                      const std::string& denominator, const std::string& counter, double goal,
                      Goal kind) {
    Ratios().push_back({label, numerator, denominator, counter, goal, kind});
}

} // namespace vzxbench

int main(int argc, char** argv) {
    // The benchmarks run with glibc's allocator settings, as the shipped program does: large
    // blocks freed go back to the system and are faulted in again, and that is part of what a
    // person waits for. A program that measures the code apart from the allocator keeps what
    // the heap frees, for our code and its reference alike; VZX_BENCH_KEEP_FREED=1 does that
    // for any program, to compare.
    if (vzxbench::g_keepFreedMemory || !qEnvironmentVariableIsEmpty("VZX_BENCH_KEEP_FREED")) {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application: some benchmarks drive a whole control.
    QApplication app(argc, argv);
    // The machine is shared: five repetitions and their median by default (one under
    // valgrind, whose instruction counts do not vary).
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    if (vzxbench::UnderValgrind())
        repetitions[std::strlen(repetitions) - 1] = '1';
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!vzxbench::HasFlag(argc, argv, "--benchmark_repetitions")) {
        args.push_back(repetitions);
        args.push_back(aggregates);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    vzxbench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    vzxbench::PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
