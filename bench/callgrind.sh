#!/bin/bash
# Runs one benchmark program under callgrind, pinned to one processor, and prints its table and
# its ratios by instructions (and by CPU time, which callgrind slows down evenly):
#   bash bench/callgrind.sh build/bench/bench_InputEventCost [--benchmark_filter=...]
# With VZX_CALLGRIND_KEEP=DIR the dumps are kept in DIR for callgrind_annotate (one per measured
# region, numbered in order: callgrind.out.PID.N; a child process the program forks, such as the
# Word parser, leaves its own at its end, callgrind.out.CHILDPID, which holds what its parent
# had counted before the fork as well). VZX_BENCH_CPU picks the processor (default 7). Only the regions that the benchmarks mark
# (vzxbench::CountInstructions) are instrumented and counted, so the set-up runs faster.
# Valgrind's own allocator replaces glibc's, so what the heap does (bench_MessageDefaultHeap)
# is not measured here: that program says so and runs nothing under valgrind.
set -euo pipefail
program=$(realpath "$1")
shift
if [ -n "${VZX_CALLGRIND_KEEP:-}" ]; then
    mkdir -p "$VZX_CALLGRIND_KEEP"
    out=$(realpath "$VZX_CALLGRIND_KEEP")
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
cd "$out"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
taskset -c "${VZX_BENCH_CPU:-7}" valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out.%p" \
    --instr-atstart=no --dump-instr=no --compress-strings=no --compress-pos=no -q "$program" "$@"
