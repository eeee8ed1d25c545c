// The twin host's random session (seed 1), both sides in one process: the peak of its resident
// memory (the larger of the host and the child that runs the session's script), against a fixed
// budget of 400 MB. A long session fills many pages' undo lists, some of them with large tables,
// so this is the memory those lists and what they share come to. The session runs its first
// 4,000 operations: seed 1 and seed 2 of 10,000 both find a difference between the sides before
// their end (at operation 4,300 and 1,300), and a session that fails spends its time reducing the
// difference. glibc's allocator keeps its default settings, as in the shipped program.
#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// A whole run of the program; its peak resident memory (of it and the children it waited for)
// in MB and its processor time in seconds, or false when it did not end well.
bool RunProgram(std::vector<std::string> args, double* peakMB, double* seconds) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    const auto toSeconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    *peakMB = static_cast<double>(usage.ru_maxrss) / 1024;
    *seconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    return true;
}

void RandomSession(benchmark::State& state, int operations) {
    char folder[] = "/tmp/vzx-random-memory-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no folder for the session");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!RunProgram({VZX_TWIN_PROGRAM, "--random", std::to_string(operations), "--seed", "1",
                         "--out", folder},
                        &peak, &seconds)) {
            state.SkipWithError("the session did not pass");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_MB"] = peak;
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("RandomSession/4000", RandomSession, 4000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    return 0;
}();

} // namespace

VZX_COUNTER_RATIO("a random session of 4,000 operations: the twin host's peak memory, MB",
                  "RandomSession/4000", "peak_MB", 400.0);
