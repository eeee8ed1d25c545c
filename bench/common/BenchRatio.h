// Shared entry point of the benchmark programs. Besides the usual table it prints, after the
// run, the ratios registered here: the CPU time of one benchmark over another's (medians when
// the run has repetitions), or a counter that a benchmark reports, each beside its goal.
#pragma once

#include <string>

namespace vzxbench {

enum class Goal { AtMost, AtLeast };

// numerator's time / denominator's time, to be compared with goal.
void AddRatio(const std::string& label, const std::string& numerator,
              const std::string& denominator, double goal, Goal kind = Goal::AtMost);
// A counter of one benchmark, printed as a ratio beside its goal.
void AddCounterRatio(const std::string& label, const std::string& benchmark,
                     const std::string& counter, double goal, Goal kind = Goal::AtMost);

} // namespace vzxbench

#define VZX_BENCH_CONCAT2(a, b) a##b
#define VZX_BENCH_CONCAT(a, b) VZX_BENCH_CONCAT2(a, b)
// Registers a ratio at start-up, next to the benchmarks it compares.
#define VZX_RATIO(...)                                                                             \
    [[maybe_unused]] static const int VZX_BENCH_CONCAT(vzx_ratio_, __LINE__) =                     \
        (vzxbench::AddRatio(__VA_ARGS__), 0)
#define VZX_COUNTER_RATIO(...)                                                                     \
    [[maybe_unused]] static const int VZX_BENCH_CONCAT(vzx_counter_ratio_, __LINE__) =             \
        (vzxbench::AddCounterRatio(__VA_ARGS__), 0)
