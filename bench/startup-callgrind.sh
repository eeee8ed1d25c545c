#!/bin/bash
# Counts the instructions of two whole programs from their start to the end of their first paint
# under callgrind, pinned to one processor, and prints their ratio: the twin host against the
# plain Qt program with a label and a button in a window of the same size (the start-up goal is
# 1.5):
#   bash bench/startup-callgrind.sh [BUILD_DIR]
# Loading the libraries, making the application object and the font database are counted too,
# which the in-process benchmark (bench_StartUp) leaves out. Both programs end after their first
# paint the same way (bench/programs/FirstPaintEnd.h): callgrind writes its counts when
# vzx_first_paint_done is called, once the first paint is done, and those are the figures; what
# the programs do after it (closing the window, the exit) is not counted. VZX_BENCH_CPU picks
# the processor (default 7); with VZX_CALLGRIND_KEEP=DIR the profiles are kept there for
# callgrind_annotate (callgrind.out.NAME.1: to the first paint; callgrind.out.NAME: the rest).
set -euo pipefail
build=$(realpath "${1:-build}")
out=${VZX_CALLGRIND_KEEP:-$(mktemp -d)}
mkdir -p "$out"
[ -n "${VZX_CALLGRIND_KEEP:-}" ] || trap 'rm -rf "$out"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
count() {
    local name=$1
    shift
    taskset -c "${VZX_BENCH_CPU:-7}" valgrind --tool=callgrind -q \
        --dump-before=vzx_first_paint_done --callgrind-out-file="$out/callgrind.out.$name" \
        "$@" >/dev/null 2>&1
    if [ ! -f "$out/callgrind.out.$name.1" ]; then
        echo "startup-callgrind: $name never called vzx_first_paint_done (built before it?)" >&2
        exit 1
    fi
    awk '/^summary:/ {print $2}' "$out/callgrind.out.$name.1"
}
twin=$(count twin "$build/host/vornazx-twin" --quit-after-first-paint)
reference=$(count label-and-button "$build/bench/vzx_bare_window" 1420 500)
awk -v t="$twin" -v r="$reference" 'BEGIN {
    printf "twin host to its first paint:    %12d instructions\n", t
    printf "label-and-button program:        %12d instructions\n", r
    printf "ratio: %.2f (goal 1.5: %s)\n", t / r, t / r <= 1.5 ? "met" : "NOT met"
}'
