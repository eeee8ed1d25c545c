#!/usr/bin/env bash
# Measures CI as it runs: `.ci/run` on a clean clone of a commit, with an empty ccache, pinned to
# two cores. Prints the stage lines (wall and processor seconds of install, Release build,
# Release tests, sanitizer build, sanitizer tests) and the whole run's figures.
# usage: scripts/ci-measure.sh [COMMIT] [CORES]   (defaults: HEAD, 0,1)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="${1:-HEAD}"
cores="${2:-0,1}"
work="$(mktemp -d "${TMPDIR:-/tmp}/vzx-ci-measure.XXXXXX")"
git clone -q "$root" "$work/src"
git -C "$work/src" checkout -q "$(git -C "$root" rev-parse "$commit")"
mkdir "$work/ccache"
echo "measuring $(git -C "$work/src" log --oneline -1) in $work on cores $cores"
status=0
CCACHE_DIR="$work/ccache" CI=true /usr/bin/time -f "whole run: wall %e s, cpu %U s user + %S s system" \
    taskset -c "$cores" bash "$work/src/.ci/run" >"$work/ci.log" 2>&1 || status=$?
grep -E '^stage |^whole run' "$work/ci.log" || true
echo "exit status $status; the whole log is $work/ci.log"
exit "$status"
