// Shared entry point of the benchmark programs. Besides the usual table it prints, after the
// run, the ratios registered here: the CPU time of one benchmark over another's (medians when
// the run has repetitions), and their instructions under callgrind, or a counter that a
// benchmark reports, each beside its goal.
#pragma once

#include <string>

namespace benchmark {
class State;
}

namespace vzxbench {

enum class Goal { AtMost, AtLeast };

// numerator's time / denominator's time, to be compared with goal.
void AddRatio(const std::string& label, const std::string& numerator,
              const std::string& denominator, double goal, Goal kind = Goal::AtMost);
// numerator's real (wall-clock) time / denominator's, for work spread over threads, whose
// main-thread CPU time says nothing; the benchmarks use UseRealTime or UseManualTime.
void AddRealTimeRatio(const std::string& label, const std::string& numerator,
                      const std::string& denominator, double goal, Goal kind = Goal::AtMost);
// A counter of one benchmark, printed as a ratio beside its goal.
void AddCounterRatio(const std::string& label, const std::string& benchmark,
                     const std::string& counter, double goal, Goal kind = Goal::AtMost);
// A counter that both benchmarks report (a time they measure themselves, say), numerator's
// over denominator's.
void AddCountersRatio(const std::string& label, const std::string& numerator,
                      const std::string& denominator, const std::string& counter, double goal,
                      Goal kind = Goal::AtMost);

// Counts the instructions run from its construction to its destruction when the program runs
// under callgrind (bench/callgrind.sh), and reports them per iteration as the benchmark's
// counter "instructions"; a ratio between two benchmarks that both report it is then printed
// by instructions as well as by CPU time. Outside callgrind it does nothing. The region is
// usually the benchmark's loop: construct it just before `for (auto _ : state)`.
class CountInstructions {
public:
    explicit CountInstructions(benchmark::State& state);
    ~CountInstructions();
    CountInstructions(const CountInstructions&) = delete;
    CountInstructions& operator=(const CountInstructions&) = delete;

    // Leaves out what runs between Pause and Resume.
    void Pause();
    void Resume();

private:
    benchmark::State& m_state;
};

// Pauses the benchmark's timing and the instruction count for its lifetime: the part of an
// iteration that sets the measured step up.
class Paused {
public:
    Paused(benchmark::State& state, CountInstructions& count);
    ~Paused();
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

private:
    benchmark::State& m_state;
    CountInstructions& m_count;
};

// Whether the program runs under valgrind (its benchmarks then run about 50 times slower).
bool UnderValgrind();
// n, or a tenth of it (at least 1) under valgrind: fixed iteration counts for the loops that
// would take minutes there. Ratios name benchmarks without their "/iterations:N" part
// (nor "/real_time" or "/manual_time").
int Iterations(int n);

// Makes the heap keep what it frees for this program (mallopt), instead of glibc's defaults
// that the shipped program runs with: only for a figure that measures the code apart from the
// allocator, which the program says.
void KeepFreedMemory();

} // namespace vzxbench

#define VZX_BENCH_CONCAT2(a, b) a##b
#define VZX_BENCH_CONCAT(a, b) VZX_BENCH_CONCAT2(a, b)
// Registers a ratio at start-up, next to the benchmarks it compares.
#define VZX_RATIO(...)                                                                             \
    [[maybe_unused]] static const int VZX_BENCH_CONCAT(vzx_ratio_, __LINE__) =                     \
        (vzxbench::AddRatio(__VA_ARGS__), 0)
#define VZX_REAL_TIME_RATIO(...)                                                                   \
    [[maybe_unused]] static const int VZX_BENCH_CONCAT(vzx_real_time_ratio_, __LINE__) =           \
        (vzxbench::AddRealTimeRatio(__VA_ARGS__), 0)
#define VZX_COUNTER_RATIO(...)                                                                     \
    [[maybe_unused]] static const int VZX_BENCH_CONCAT(vzx_counter_ratio_, __LINE__) =             \
        (vzxbench::AddCounterRatio(__VA_ARGS__), 0)
#define VZX_COUNTERS_RATIO(...)                                                                    \
    [[maybe_unused]] static const int VZX_BENCH_CONCAT(vzx_counters_ratio_, __LINE__) =            \
        (vzxbench::AddCountersRatio(__VA_ARGS__), 0)
// Makes the program's heap keep what it frees (see KeepFreedMemory).
#define VZX_KEEP_FREED_MEMORY()                                                                    \
    [[maybe_unused]] static const int vzx_keep_freed_memory = (vzxbench::KeepFreedMemory(), 0)
