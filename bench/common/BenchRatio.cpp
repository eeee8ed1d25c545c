#include "BenchRatio.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace vzxbench {
namespace {

struct Ratio {
    std::string label;
    std::string numerator;
    std::string denominator; // empty for a counter ratio
    std::string counter;
    double goal;
    Goal kind;
};

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

struct Figures {
    double cpuNs = 0;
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

// Keeps each benchmark's median (or its single run when there are no repetitions).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            Figures& f = figures[run.run_name.str()];
            f.cpuNs = run.GetAdjustedCPUTime() * NanosecondsPer(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                f.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Figures> figures;
};

void PrintRatios(const CollectingReporter& reporter) {
    if (Ratios().empty())
        return;
    std::printf("\nRatios (CPU time, medians):\n");
    for (const Ratio& r : Ratios()) {
        const auto num = reporter.figures.find(r.numerator);
        double value = 0;
        bool known = num != reporter.figures.end();
        if (known && r.denominator.empty()) {
            const auto c = num->second.counters.find(r.counter);
            known = c != num->second.counters.end();
            if (known)
                value = c->second;
        } else if (known) {
            const auto den = reporter.figures.find(r.denominator);
            known = den != reporter.figures.end() && den->second.cpuNs > 0;
            if (known)
                value = num->second.cpuNs / den->second.cpuNs;
        }
        const char* sign = r.kind == Goal::AtMost ? "<=" : ">=";
        if (!known) {
            std::printf("  %-58s (not run)\n", r.label.c_str());
            continue;
        }
        const bool met = r.kind == Goal::AtMost ? value <= r.goal : value >= r.goal;
        std::printf("  %-58s %8.3f  (goal %s %g: %s)\n", r.label.c_str(), value, sign, r.goal,
                    met ? "met" : "NOT met");
    }
}

bool HasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    }
    return false;
}

} // namespace

void AddRatio(const std::string& label, const std::string& numerator,
              const std::string& denominator, double goal, Goal kind) {
    Ratios().push_back({label, numerator, denominator, {}, goal, kind});
}

void AddCounterRatio(const std::string& label, const std::string& benchmark,
                     const std::string& counter, double goal, Goal kind) {
    Ratios().push_back({label, benchmark, {}, counter, goal, kind});
}

} // namespace vzxbench

int main(int argc, char** argv) {
    // A benchmark repeats one call many times: with the allocator's defaults, large blocks
    // freed by one call go back to the system and are faulted in again by the next, and the
    // figure measures page faults (expensive on a virtual machine) more than the code. The
    // heap keeps what it frees, for our code and the references alike, as in a running
    // control whose heap is warm. VZX_BENCH_DEFAULT_MALLOC=1 keeps the defaults.
    if (qEnvironmentVariableIsEmpty("VZX_BENCH_DEFAULT_MALLOC")) {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A widget application: some benchmarks drive a whole control.
    QApplication app(argc, argv);
    // The machine is shared: five repetitions and their median by default.
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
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
