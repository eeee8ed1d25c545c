// The twin host's random session of 10,000 operations (seed 1), both sides in one process: the
// peak of its resident memory (the larger of the host and the child that runs the session's
// script), against a fixed budget of 400 MB. A long session opens many pages, web pages among
// them, and fills their undo lists, some with large tables, so this is what the pages, their
// windows and what the undo steps share come to. glibc's allocator keeps its default settings,
// as in the shipped program.
#include "BenchRatio.h"
#include "ProgramRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void RandomSession(benchmark::State& state, int operations) {
    char folder[] = "/tmp/vzx-random-memory-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no folder for the session");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        ProgramUsage usage;
        if (!RunProgram({VZX_TWIN_PROGRAM, "--random", std::to_string(operations), "--seed", "1",
                         "--out", folder},
                        &usage)) {
            state.SkipWithError("the session did not pass");
            break;
        }
        peak = usage.peakMB;
        state.SetIterationTime(usage.seconds);
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_MB"] = peak;
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("RandomSession/10000", RandomSession, 10000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return 0;
}();

} // namespace

VZX_COUNTER_RATIO("a random session of 10,000 operations: the twin host's peak memory, MB",
                  "RandomSession/10000", "peak_MB", 400.0);
